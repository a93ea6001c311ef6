#include "KxSplitViewBase.h"

#include "StSplitterWnd.h"

#include <DlgDisplayFields.h>
#include <FieldDialogResources.h>
#include <PageFrame.h>

#include <kxplat/Menu.h>
#include <kxplat/WinApp.h>


IMPLEMENT_DYNCREATE(CKxTabManagerView, CViewCutPage)

namespace {

constexpr char kTabOptionSection[] = "QuorViewTab";
constexpr char kTabOptionKey[] = "ActiveNewWnd";
constexpr int kTabStripHeight = 24;
constexpr UINT kFirstTabViewId = AFX_IDW_PANE_FIRST;
constexpr UINT kRelatedPagesCommand = 40509;

}  // namespace

BEGIN_MESSAGE_MAP(CKxTabManagerView, CViewCutPage)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_NOTIFY(TCN_SELCHANGE, CKxTabManagerView::kTabStripId, &CKxTabManagerView::OnTabSelChange)
END_MESSAGE_MAP()

CKxTabManagerView::CKxTabManagerView()
{
    if (CWinApp* app = AfxGetApp())
        m_bActivateNewTab = app->GetProfileInt(kTabOptionSection, kTabOptionKey, 0) != 0;
}

CKxTabManagerView::~CKxTabManagerView() = default;

CViewCutPage* CKxTabManagerView::CreateChildView(CRuntimeClass* viewClass, const std::string& text, int flag,
                                                 int value)
{
    (void)flag, (void)value;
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
    AddTab(view, text, TRUE);
    return view;
}

CWnd* CKxTabManagerView::CreateTabView(CRuntimeClass* viewClass, const std::string& caption, BOOL activate)
{
    if (!viewClass || !GetSafeHwnd())
        return nullptr;
    CObject* object = viewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    CRect client;
    GetClientRect(&client);
    if (!view->Create(nullptr, nullptr, WS_CHILD, client, this, kFirstTabViewId + UINT(m_tabs.size()), nullptr)) {
        if (!view->GetSafeHwnd())
            delete view;
        return nullptr;
    }
    if (auto* page = dynamic_cast<CView*>(view))
        page->OnInitialUpdate();
    AddTab(view, caption, activate);
    return view;
}

int CKxTabManagerView::AddTab(CWnd* view, const std::string& caption, BOOL activate)
{
    m_tabs.push_back(TabPage{view, caption});
    const int index = int(m_tabs.size()) - 1;
    EnsureTabStrip();
    if (m_strip && m_strip->GetSafeHwnd())
        m_strip->InsertItem(index, caption.c_str());
    if (activate || m_current < 0)
        ActivateTab(index);
    else
        view->ShowWindow(SW_HIDE);
    return index;
}

void CKxTabManagerView::EnsureTabStrip()
{
    if (m_strip || !GetSafeHwnd())
        return;
    auto strip = std::make_unique<CTabCtrl>();
    if (!strip->Create(WS_CHILD, CRect(0, 0, 10, kTabStripHeight), this, kTabStripId))
        return;
    strip->SetFont(CFont::FromHandle(HFONT(GetStockObject(DEFAULT_GUI_FONT))));
    m_strip = std::move(strip);
}

int CKxTabManagerView::FindTab(const CWnd* view) const
{
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (view && m_tabs[i].view == view)
            return int(i);
    return -1;
}

CWnd* CKxTabManagerView::GetCurrentTabView() const { return GetTabView(m_current); }

CWnd* CKxTabManagerView::GetTabView(int index) const
{
    return index >= 0 && index < int(m_tabs.size()) ? m_tabs[size_t(index)].view : nullptr;
}

const std::string& CKxTabManagerView::GetTabText(int index) const
{
    static const std::string none;
    return index >= 0 && index < int(m_tabs.size()) ? m_tabs[size_t(index)].text : none;
}

BOOL CKxTabManagerView::ActivateTab(int index)
{
    CWnd* view = GetTabView(index);
    if (!view)
        return FALSE;
    if (CWnd* old = GetCurrentTabView(); old && old != view && ::IsWindow(old->GetSafeHwnd()))
        old->ShowWindow(SW_HIDE);
    m_current = index;
    if (m_strip && m_strip->GetSafeHwnd())
        m_strip->SetCurSel(index);
    if (GetSafeHwnd())
        LayoutTabPages();
    view->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CKxTabManagerView::SelectViewTab(CWnd* view)
{
    const int index = FindTab(view);
    return index >= 0 && (index == m_current || ActivateTab(index));
}

BOOL CKxTabManagerView::SetViewTabText(const std::string& text, CWnd* view)
{
    const int index = FindTab(view);
    if (index < 0)
        return FALSE;
    m_tabs[size_t(index)].text = text;
    if (m_strip && m_strip->GetSafeHwnd()) {
        m_strip->DeleteItem(index);
        m_strip->InsertItem(index, text.c_str());
        m_strip->SetCurSel(m_current);
    }
    return TRUE;
}

BOOL CKxTabManagerView::CloseCurrentTab()
{
    if (m_tabs.size() < 2 || m_current < 0)
        return FALSE;
    const int closing = m_current;
    CWnd* view = m_tabs[size_t(closing)].view;
    m_tabs.erase(m_tabs.begin() + closing);
    if (m_strip && m_strip->GetSafeHwnd())
        m_strip->DeleteItem(closing);
    m_current = -1;
    ActivateTab(std::min(closing, int(m_tabs.size()) - 1));
    if (::IsWindow(view->GetSafeHwnd()))
        view->DestroyWindow();  // the view deletes itself
    return TRUE;
}

void CKxTabManagerView::SetActivateNewTab(BOOL on)
{
    m_bActivateNewTab = on ? TRUE : FALSE;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kTabOptionSection, kTabOptionKey, on ? 1 : 0);
}

BOOL CKxTabManagerView::ShowTabPageMenu(CPoint) { return FALSE; }

int CKxTabManagerView::LayoutTabStrip(const CRect& rect)
{
    if (!m_strip || !m_strip->GetSafeHwnd())
        return 0;
    if (!TestViewFlags(kTabStripOption)) {
        m_strip->ShowWindow(SW_HIDE);
        return 0;
    }
    m_strip->MoveWindow(rect.left, rect.top, rect.Width(), kTabStripHeight);
    m_strip->ShowWindow(SW_SHOW);
    return kTabStripHeight;
}

void CKxTabManagerView::LayoutTabPages()
{
    CRect client;
    GetClientRect(&client);
    const int top = LayoutTabStrip(client);
    CWnd* view = GetCurrentTabView();
    if (view && ::IsWindow(view->GetSafeHwnd()) && !HasSplitter())
        view->MoveWindow(0, top, client.Width(), client.Height() - top);
}

void CKxTabManagerView::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    LayoutTabPages();
}

void CKxTabManagerView::OnDestroy()
{
    m_tabs.clear();
    m_current = -1;
    CViewCutPage::OnDestroy();
}

void CKxTabManagerView::OnTabSelChange(NMHDR*, LRESULT* result)
{
    if (m_strip && ActivateTab(m_strip->GetCurSel()))
        OnTabChosen(m_current);
    *result = 0;
}

IMPLEMENT_DYNCREATE(CKxSplitViewBase, CKxTabManagerView)

int CKxSplitViewBase::ToggleUnitZoom()
{
    if (!dynamic_cast<ST_SplitterWnd*>(GetParent()))
        return 0;
    CPageFrame* frame = GetParentChildFrame();
    if (!frame)
        return 0;
    frame->SendMessage(WM_COMMAND, kUnitZoomCommand, 0);
    return 1;
}

int CKxSplitViewBase::OnUnitCommand(UINT id, int, int)
{
    // "关联设置...": the pages related to this unit.
    if (id == kRelatedPagesCommand) {
        CDlgDisplayFields related(this, IDD_RELATED_PAGES);
        related.DoModal();
        return 1;
    }
    const SplitPageContent* content = FindSplitPageContent(id);
    CRuntimeClass* viewClass = content ? CRuntimeClass::FromName(content->viewClass) : nullptr;
    return viewClass && CreateChildView(viewClass, content->name, 0, 0) ? 1 : 0;
}

const std::vector<SplitPageContent>& SplitPageContents()
{
    static const std::vector<SplitPageContent> contents = {
        {40538, "资讯索引", "CViewInfoIndex"},
        {40539, "大字行情", "CViewXKxSmall"},
        {40540, "热门板块首页", "CPvHomeView"},
    };
    return contents;
}

const SplitPageContent* FindSplitPageContent(UINT id)
{
    for (const SplitPageContent& content : SplitPageContents())
        if (content.id == id)
            return &content;
    return nullptr;
}

HMENU BuildInsertContentMenu()
{
    CMenu popup;
    if (SplitPageContents().empty() || !popup.CreatePopupMenu())
        return HMENU();
    for (const SplitPageContent& content : SplitPageContents())
        popup.AppendMenu(MF_STRING, content.id, content.name);
    return popup.Detach();
}
