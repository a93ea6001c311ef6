/*
 * Shows a print preview under a bar of buttons and edits, and turns what the user types there into
 * print page settings. OnCreate empties the title, lets the base class make the preview, then
 * CreatePreviewBar registers the bar's template, creates the bar on the parent frame and fills in
 * the margins. From then on the bar is found by its id: OnPageFieldChanged reads the changed edit,
 * writes the record from GetPrintPageSettings and repaints. Printing, the close button and Escape
 * all end in OnPreviewClose.
 */
#include "QuorNewsPreView.h"

#include <PrintPageSettings.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DialogBar.h>
#include <kxplat/Input.h>
#include <kxplat/Resources.h>
#include <kxplat/WinApp.h>

#include <cstdio>
#include <cstdlib>

namespace newspreview {

constexpr UINT kFilePrintCommand = 57607;

const KxResourceTable& BarTable()
{
    static const KxResourceTable table = [] {
        const DWORD child = WS_CHILD | WS_VISIBLE;
        const DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
        const DWORD edit = child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        // Without WS_VISIBLE and WS_TABSTOP the right and bottom margin edits exist but can't be
        // seen or reached by Tab; their y of 30 also puts them at the lower edge of a bar 30 units
        // high.
        const DWORD hiddenEdit = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL;
        KxDialogResource bar;
        bar.id = CQuorNewsPreView::kBarTemplate;
        bar.style = WS_CHILD;
        bar.fontFace = "宋体";
        bar.cx = 490;
        bar.cy = 30;
        bar.items = {
            {"Button", AFX_ID_PREVIEW_PRINT, "打印", 4, 8, 32, 14, button},
            {"Button", AFX_ID_PREVIEW_NEXT, "下一页", 38, 8, 36, 14, button},
            {"Button", AFX_ID_PREVIEW_PREV, "前一页", 76, 8, 36, 14, button},
            {"Button", AFX_ID_PREVIEW_ZOOMIN, "放大", 114, 8, 32, 14, button},
            {"Button", AFX_ID_PREVIEW_ZOOMOUT, "缩小", 148, 8, 32, 14, button},
            {"Button", AFX_ID_PREVIEW_CLOSE, "关闭", 182, 8, 32, 14, button},
            {"Static", UINT(IDC_STATIC), "左边距:", 220, 10, 30, 10, child | SS_RIGHT},
            {"Edit", CQuorNewsPreView::kLeftMarginEdit, "", 251, 8, 24, 13, edit},
            {"Static", UINT(IDC_STATIC), "上边距:", 278, 10, 30, 10, child | SS_RIGHT},
            {"Edit", CQuorNewsPreView::kTopMarginEdit, "", 309, 8, 24, 13, edit},
            {"Static", UINT(IDC_STATIC), "我自己输入打印标题:", 336, 10, 78, 10, child | SS_RIGHT},
            {"Edit", CQuorNewsPreView::kTitleEdit, "", 415, 8, 71, 13, edit},
            {"Static", UINT(IDC_STATIC), "右边距:", 0, 30, 30, 10, WS_CHILD | SS_RIGHT},
            {"Edit", CQuorNewsPreView::kRightMarginEdit, "", 31, 30, 24, 13, hiddenEdit},
            {"Static", UINT(IDC_STATIC), "下边距:", 58, 30, 30, 10, WS_CHILD | SS_RIGHT},
            {"Edit", CQuorNewsPreView::kBottomMarginEdit, "", 89, 30, 24, 13, hiddenEdit},
        };
        KxResourceTable t;
        t.module = "PrintPreview";
        t.dialogs = {bar};
        return t;
    }();
    return table;
}

std::string MarginText(int32_t margin)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", margin);
    return text;
}

}  // namespace newspreview

void RegisterPreviewBarResources()
{
    // The static's initialiser runs on the first call only; the comma turns the registration into
    // a true to store. The table is itself a static, so the pointer handed over stays valid until
    // program exit.
    static const bool registered = (KxRegisterResources(&newspreview::BarTable()), true);
    (void)registered;
}

IMPLEMENT_DYNCREATE(CQuorNewsPreView, CPreviewView)

BEGIN_MESSAGE_MAP(CQuorNewsPreView, CPreviewView)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CQuorNewsPreView::OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CQuorNewsPreView::OnPreviewPrint)
    // The layer's edits report each change of their text as EN_CHANGE.
    ON_CONTROL_RANGE(EN_CHANGE, CQuorNewsPreView::kTitleEdit, CQuorNewsPreView::kBottomMarginEdit,
                     &CQuorNewsPreView::OnPageFieldChanged)
END_MESSAGE_MAP()

int CQuorNewsPreView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Cleared before the base class creates anything, so each preview starts with no title, while
    // the margins stay as they stand in the record.
    GetPrintPageSettings()->title.clear();
    if (CPreviewView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreatePreviewBar();
    return 0;
}

void CQuorNewsPreView::CreatePreviewBar()
{
    RegisterPreviewBarResources();
    CFrameWnd* frame = GetParentFrame();
    auto* bar = new CDialogBar;
    // The bar deletes itself along with its window, so no pointer is kept; the delete below is for
    // a bar that got no window.
    bar->m_bAutoDelete = TRUE;
    // Without a bar the preview still shows its pages.
    if (!frame || !bar->Create(frame, kBarTemplate, CBRS_TOP | CBRS_TOOLTIPS, AFX_IDW_PREVIEW_BAR)) {
        delete bar;
        return;
    }
    const PrintPageSettings& settings = *GetPrintPageSettings();
    bar->SetDlgItemText(kLeftMarginEdit, newspreview::MarginText(settings.leftMargin).c_str());
    bar->SetDlgItemText(kTopMarginEdit, newspreview::MarginText(settings.topMargin).c_str());
    for (UINT id : {kTitleEdit, kLeftMarginEdit, kTopMarginEdit})
        if (CWnd* field = bar->GetDlgItem(int(id)))
            field->EnableWindow(m_bSettingsEditable != 0);
    frame->RecalcLayout();
}

void CQuorNewsPreView::OnPreviewClose()
{
    if (CWnd* top = GetTopLevelParent())
        top->SetFocus();
    // Both closes are posted, not sent, so this handler and its callers return before either
    // window is torn down.
    PostMessage(WM_CLOSE);
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_CLOSE);
}

void CQuorNewsPreView::OnPreviewPrint()
{
    // Sent, not posted: the main window has dealt with the command before the preview starts to
    // close.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, newspreview::kFilePrintCommand, 0);
    OnPreviewClose();
}

void CQuorNewsPreView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        OnPreviewClose();
        return;
    }
    CPreviewView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQuorNewsPreView::OnPageFieldChanged(UINT nID)
{
    CFrameWnd* frame = GetParentFrame();
    auto* bar = frame ? DYNAMIC_DOWNCAST(CDialogBar, frame->GetDlgItem(int(AFX_IDW_PREVIEW_BAR))) : nullptr;
    if (!bar)
        return;
    std::string text;
    bar->GetDlgItemText(int(nID), text);
    PrintPageSettings& settings = *GetPrintPageSettings();
    if (nID == kTitleEdit) {
        settings.title = text;
    } else {
        // The order must follow the edit ids: 26104 - 26102 = 2 picks the right margin. The
        // title's id lies below kLeftMarginEdit, so it has to be branched off first. atoi yields 0
        // for empty or non-numeric text, so clearing an edit sets its margin to 0.
        int32_t* const margins[] = {&settings.leftMargin, &settings.topMargin, &settings.rightMargin,
                                    &settings.bottomMargin};
        *margins[nID - kLeftMarginEdit] = std::atoi(text.c_str());
    }
    Invalidate();
}
