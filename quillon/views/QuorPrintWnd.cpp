/*
 * Runs the print preview in a frame window of its own. Open makes the frame, puts a
 * CQuorNewsPreView in it and returns it without writing the owner's slot; the frame only clears
 * the slot, in PostNcDestroy or the destructor. Closing goes through OnDestroy, which tells the
 * previewed view and returns the focus, then PostNcDestroy, which frees the object, so the frame
 * must live on the heap.
 */
#include "QuorPrintWnd.h"

#include "QuorNewsPreView.h"

#include <RegisteredMessages.h>

#include <kxplat/Input.h>
#include <kxplat/Resources.h>

namespace quorprintwnd {

constexpr UINT kAppTitleString = 57344;
const CRect kInitialPlace(60, 60, 960, 820);

}  // namespace quorprintwnd

IMPLEMENT_DYNCREATE(CQuorPrintWnd, CFrameWnd)

CQuorPrintWnd::CQuorPrintWnd(CWnd* pageFrame, CQuorPrintWnd** slot, CView* view)
    : m_pageFrame(pageFrame), m_slot(slot), m_view(view)
{
}

CQuorPrintWnd::~CQuorPrintWnd()
{
    // The comparison leaves the slot alone when it already holds another window.
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
}

CQuorPrintWnd* CQuorPrintWnd::Open(CWnd* pageFrame, CQuorPrintWnd** slot, CView* view, bool settingsEditable)
{
    auto* frame = new CQuorPrintWnd(pageFrame, slot, view);
    if (!frame->CreateFrame()) {
        delete frame;
        return nullptr;
    }
    if (!frame->CreatePreviewView(settingsEditable)) {
        frame->DestroyWindow();  // deletes the window object
        return nullptr;
    }
    return frame;
}

BOOL CQuorPrintWnd::CreateFrame()
{
    std::string caption;
    if (!KxLoadString(quorprintwnd::kAppTitleString, caption))
        caption = "打印预览";
    return Create(nullptr, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, quorprintwnd::kInitialPlace,
                  m_pageFrame, 0);
}

BOOL CQuorPrintWnd::CreatePreviewView(bool settingsEditable)
{
    auto* preview = new CQuorNewsPreView;
    // Must precede Create, whose OnCreate builds the bar and reads the flag.
    preview->m_bSettingsEditable = settingsEditable ? 1 : 0;
    if (!preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST,
                         nullptr))
        return FALSE;
    preview->SetPrintView(m_view);
    // GetPreviewView looks for the preview as the active view, so it finds it only after this
    // call. The layout then stretches the preview from its empty rectangle.
    SetActiveView(preview);
    RecalcLayout();
    return TRUE;
}

CQuorNewsPreView* CQuorPrintWnd::GetPreviewView() const { return DYNAMIC_DOWNCAST(CQuorNewsPreView, GetActiveView()); }

void CQuorPrintWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        PostMessage(WM_CLOSE);
        return;
    }
    CFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQuorPrintWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
    // The previewed view learns that its preview is over.
    if (m_view && ::IsWindow(m_view->GetSafeHwnd()))
        m_view->SendMessage(g_msgPrintOnPrint, 0, 0);
    if (m_pageFrame && ::IsWindow(m_pageFrame->GetSafeHwnd()))
        m_pageFrame->SetFocus();
}

void CQuorPrintWnd::PostNcDestroy()
{
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
    delete this;
}
