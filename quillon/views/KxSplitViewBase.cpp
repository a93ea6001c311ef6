#include "KxSplitViewBase.h"

#include "StSplitterWnd.h"

#include <KxChildFrame.h>


IMPLEMENT_DYNCREATE(CKxTabManagerView, CViewCutPage)

BEGIN_MESSAGE_MAP(CKxTabManagerView, CViewCutPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CViewCutPage* CKxTabManagerView::CreateChildView(CRuntimeClass* viewClass, const std::string& text, int flag,
                                                 int value)
{
    (void)text, (void)flag, (void)value;
    if (!viewClass || !GetSafeHwnd())
        return nullptr;
    CObject* object = viewClass->CreateObject();
    auto* view = dynamic_cast<CViewCutPage*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    CRect client;
    GetClientRect(&client);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST, nullptr)) {
        delete view;
        return nullptr;
    }
    view->OnInitialUpdate();
    if (m_currentTab && ::IsWindow(m_currentTab->GetSafeHwnd()))
        m_currentTab->ShowWindow(SW_HIDE);
    m_currentTab = view;
    return view;
}

void CKxTabManagerView::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    if (m_currentTab && ::IsWindow(m_currentTab->GetSafeHwnd()) && !HasSplitter())
        m_currentTab->MoveWindow(0, 0, cx, cy);
}

IMPLEMENT_DYNCREATE(CKxSplitViewBase, CKxTabManagerView)

int CKxSplitViewBase::ToggleUnitZoom()
{
    if (!dynamic_cast<ST_SplitterWnd*>(GetParent()))
        return 0;
    CKxChildFrame* frame = GetParentChildFrame();
    if (!frame)
        return 0;
    frame->SendMessage(WM_COMMAND, kUnitZoomCommand, 0);
    return 1;
}
