#include "TabManagerWnd.h"

#include <KxChildFrame.h>
#include <PublicData.h>
#include <SysPath.h>

#include <kxplat/MdiFrame.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Profile.h>

#include <algorithm>

BEGIN_MESSAGE_MAP(CTabManagerWnd, CControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_NOTIFY(TCN_SELCHANGE, CTabManagerWnd::kTabsId, &CTabManagerWnd::OnTabSelChange)
END_MESSAGE_MAP()

namespace {

constexpr int kStripHeight = 24;
constexpr UINT kShowTabsBit = 1;

CTabManagerWnd* g_pTabManagerWnd = nullptr;

bool StripWanted()
{
    const bool pageTabsOn =
        GetPrivateProfileInt("Tab设置", "页面管理是否显示", 1, GetAdvanceFilePath().c_str()) != 0;
    const CPublicData* settings = GetPublicData();
    return pageTabsOn && (!settings || (settings->m_style.m_showWindowTab & kShowTabsBit));
}

// The open page frames that stand in the main window, in their opening order.
std::vector<CKxChildFrame*> OpenPageFrames()
{
    std::vector<CKxChildFrame*> frames;
    for (CKxChildFrame* frame : AllKxFrames())
        if (frame->m_hWnd)
            frames.push_back(frame);
    return frames;
}

// A tab's frame may have closed since the last refresh, so it is looked up
// among the live frames, by its address alone, before it is read.
bool IsOpenPageFrame(CKxChildFrame* frame)
{
    const std::vector<CKxChildFrame*> live = AllKxFrames();
    return std::find(live.begin(), live.end(), frame) != live.end() && frame->m_hWnd;
}

std::string PageTitle(CKxChildFrame& frame)
{
    if (!frame.GetPageInfo().name.empty())
        return frame.GetPageInfo().name;
    std::string text;
    frame.GetWindowText(text);
    return text;
}

}  // namespace

CTabManagerWnd* CTabManagerWnd::Current() { return g_pTabManagerWnd; }

void CTabManagerWnd::Rebuild(CMDIFrameWnd* main)
{
    if (g_pTabManagerWnd)
        g_pTabManagerWnd->DestroyWindow();  // deletes itself
    if (!main || !main->m_hWnd || !StripWanted())
        return;
    auto* strip = new CTabManagerWnd;
    strip->m_bAutoDelete = TRUE;
    if (!strip->CreateBar(nullptr, WS_CHILD | WS_VISIBLE, CBRS_ALIGN_TOP, main, kBarId, CSize(0, kStripHeight))) {
        delete strip;
        return;
    }
    g_pTabManagerWnd = strip;
    strip->RefreshTabs();
}

int CTabManagerWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    return m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, kStripHeight), this, kTabsId) ? 0 : -1;
}

void CTabManagerWnd::PostNcDestroy()
{
    if (g_pTabManagerWnd == this)
        g_pTabManagerWnd = nullptr;
    CControlBar::PostNcDestroy();
}

CSize CTabManagerWnd::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return bHorz ? CSize(bStretch ? 32767 : 0, kStripHeight) : CSize(0, 0);
}

void CTabManagerWnd::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    if (m_tabs.m_hWnd)
        m_tabs.MoveWindow(0, 0, cx, cy);
}

std::string CTabManagerWnd::TabTitle(int tab) const
{
    char text[256] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    return m_tabs.GetItem(tab, &item) ? std::string(text) : std::string();
}

void CTabManagerWnd::SetTab(int tab, const std::string& title, CKxChildFrame* frame)
{
    if (tab == TabCount()) {
        m_tabs.InsertItem(tab, title.c_str());
        m_frames.push_back(frame);
        return;
    }
    m_frames[size_t(tab)] = frame;
    if (TabTitle(tab) != title) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(title.c_str());
        m_tabs.SetItem(tab, &item);
    }
}

void CTabManagerWnd::AddPageTab(const std::string& title, CKxChildFrame* frame)
{
    if (!frame)
        return;
    const auto known = std::find(m_frames.begin(), m_frames.end(), frame);
    const int tab = known == m_frames.end() ? TabCount() : int(known - m_frames.begin());
    SetTab(tab, title, frame);
    m_tabs.SetCurSel(tab);
}

void CTabManagerWnd::RefreshTabs()
{
    const std::vector<CKxChildFrame*> frames = OpenPageFrames();
    for (size_t i = 0; i < frames.size(); ++i)
        SetTab(int(i), PageTitle(*frames[i]), frames[i]);
    while (TabCount() > int(frames.size())) {
        m_tabs.DeleteItem(TabCount() - 1);
        m_frames.pop_back();
    }
    ChooseActiveFrame();
}

void CTabManagerWnd::ChooseActiveFrame()
{
    auto* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, GetParent());
    CWnd* active = main ? main->MDIGetActive() : nullptr;
    const auto found = std::find(m_frames.begin(), m_frames.end(), active);
    if (found != m_frames.end())
        m_tabs.SetCurSel(int(found - m_frames.begin()));
}

void CTabManagerWnd::StartRefresh()
{
    if (m_refreshRunning)
        return;
    m_refreshRunning = SetTimer(kRefreshTimerId, kRefreshMs, nullptr) != 0;
}

void CTabManagerWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRefreshTimerId) {
        CControlBar::OnTimer(nIDEvent);
        return;
    }
    if (!m_refreshSuspended)
        RefreshTabs();
}

void CTabManagerWnd::OnTabSelChange(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int tab = m_tabs.GetCurSel();
    if (tab < 0 || tab >= TabCount())
        return;
    CKxChildFrame* frame = m_frames[size_t(tab)];
    auto* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, GetParent());
    // A page closed since the last refresh: the tabs catch up instead.
    if (!main || !IsOpenPageFrame(frame)) {
        RefreshTabs();
        return;
    }
    main->MDIActivate(frame);
    // Pages fill the frame: after 层叠 or 平铺 a page's tab maximises it again.
    if (!frame->IsMaximized())
        frame->MDIMaximize();
}

void SuspendWindowTabs(bool suspended)
{
    if (CTabManagerWnd* strip = CTabManagerWnd::Current())
        strip->SuspendRefresh(suspended);
}
