// CMDIFrameWnd: the MDI client, the children's activation, arrangement and
// the window menu.
#include "kxplat/MdiFrame.h"

#include <algorithm>
#include <string>

#include "kxplat/Document.h"
#include "kxplat/MdiChild.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/View.h"

namespace {
// Limits both the entries RefreshWindowMenu lists and the ids OnCommand accepts, so the two stay
// in step. Nine also keeps each mnemonic to one digit.
constexpr int kMaxListedChildren = 9;  // the window menu lists the first nine
}

// The client window of an MDI frame: the children's parent.
class KxMDIClient final : public CWnd {
public:
    explicit KxMDIClient(CMDIFrameWnd& frame) : frame_(frame) {}

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        pDC->FillSolidRect(&rect, GetSysColor(COLOR_APPWORKSPACE));
        return TRUE;
    }
    void OnSize(UINT nType, int cx, int cy) override
    {
        CWnd::OnSize(nType, cx, cy);
        // A maximised child is sized from the client area, so it has to be fitted again after each
        // resize.
        frame_.FitMaximized();
    }
    // The object belongs to its window: after a successful CreateClient nobody else deletes it.
    void PostNcDestroy() override { delete this; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_MDISETMENU:
            // Handles travel through the message parameters as 32-bit ids, and the result is the
            // id of the menu bar that was replaced.
            return frame_.SetMDIMenu(HMENU(uint32_t(wParam)), HMENU(uint32_t(lParam))).id;
        case WM_MDINEXT:  // lParam non-zero: the previous child
            if (lParam)
                frame_.MDIPrev();
            else
                frame_.MDINext();
            return 0;
        // Installs nothing: it rebuilds the child list in the window pop-up, redraws the bar and
        // answers with the current menu's id, or 0 without a menu.
        case WM_MDIREFRESHMENU:
            frame_.RefreshWindowMenu();
            frame_.DrawMenuBar();
            return frame_.GetMenu() ? frame_.GetMenu()->m_hMenu.id : 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }

private:
    // Used on every resize and MDI message, so the frame object must outlive this window.
    CMDIFrameWnd& frame_;
};

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateWindowCommand)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    return CreateClient(lpcs, nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu)
{
    auto* client = new KxMDIClient(*this);
    if (!client->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                          CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST)) {
        delete client;
        return FALSE;
    }
    m_hWndMDIClient = client->m_hWnd;
    // A pop-up given by the caller wins over the search in the current menu bar. If neither yields
    // one, m_hWindowMenu keeps its value, and RefreshWindowMenu does nothing while that is null.
    if (pWindowMenu)
        m_hWindowMenu = pWindowMenu->m_hMenu;
    else if (CMenu* bar = GetMenu())
        m_hWindowMenu = GetWindowMenuPopup(bar->m_hMenu);
    return TRUE;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) const
{
    // A null handle gives a null bar, and an unknown menu reports a count of -1, so in both cases
    // the loop below does not run.
    CMenu* bar = CMenu::FromHandle(hMenuBar);
    // The last pop-up that holds a window command.
    for (int pos = bar ? static_cast<int>(bar->GetMenuItemCount()) - 1 : -1; pos >= 0; --pos) {
        CMenu* popup = bar->GetSubMenu(pos);
        // GetMenuState answers 0xFFFFFFFF when the command is missing. It also searches nested
        // pop-ups, but a hit there still returns the pop-up that sits directly on the bar.
        for (UINT id = ID_WINDOW_NEW; popup && id <= ID_WINDOW_SPLIT; ++id)
            if (popup->GetMenuState(id, MF_BYCOMMAND) != 0xFFFFFFFFu)
                return popup->m_hMenu;
    }
    return HMENU();
}

CRect CMDIFrameWnd::ClientArea() const
{
    CRect rect(0, 0, 0, 0);
    ::GetClientRect(m_hWndMDIClient, &rect);
    return rect;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // Written even when no child is active, so the caller then reads FALSE and not an old value.
    if (pbMaximized)
        *pbMaximized = m_pActiveChild && m_pActiveChild->m_bMaximized;
    return m_pActiveChild;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    // Without an active child the frame stands in for it, so the result is never null.
    return m_pActiveChild ? static_cast<CFrameWnd*>(m_pActiveChild) : this;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!m_bAddToTitle || !bAddToTitle)
        return;
    std::string child;
    // The document's title comes first; a child without a document gives its window caption
    // instead, provided it has a window.
    if (CDocument* doc = m_pActiveChild ? m_pActiveChild->GetActiveDocument() : nullptr)
        child = doc->GetTitle();
    else if (m_pActiveChild && m_pActiveChild->m_hWnd)
        m_pActiveChild->GetWindowText(child);
    // The dash appears only between two non-empty parts: "Studio" and "Chart" give "Studio -
    // Chart", while a missing part leaves the other one alone.
    const std::string title = child.empty() ? m_strTitle : m_strTitle.empty() ? child : m_strTitle + " - " + child;
    SetWindowText(title.c_str());
}

HMENU CMDIFrameWnd::SetMDIMenu(HMENU hMenuFrame, HMENU hMenuWindow)
{
    CMenu* old = GetMenu();
    // Read before SetMenu, because the caller gets the handle that was replaced. A null argument
    // leaves the matching menu as it is.
    const HMENU previous = old ? old->m_hMenu : HMENU();
    if (hMenuWindow)
        m_hWindowMenu = hMenuWindow;
    if (hMenuFrame && hMenuFrame != previous)
        SetMenu(CMenu::FromHandle(hMenuFrame));
    return previous;
}

// The list is in creation order, which MDINext, tiling and the window menu follow.
void CMDIFrameWnd::AddChild(CMDIChildWnd* pChild) { m_children.push_back(pChild); }

void CMDIFrameWnd::RemoveChild(CMDIChildWnd* pChild)
{
    const auto it = std::find(m_children.begin(), m_children.end(), pChild);
    if (it == m_children.end())
        return;
    // Taken before the erase invalidates the iterator. Afterwards the same index names the child
    // that followed the removed one.
    const size_t index = size_t(it - m_children.begin());
    m_children.erase(it);
    if (m_pActiveChild != pChild)
        return;
    // The active pointer is cleared before the next activation, so the leaving child is neither
    // restored nor sent WM_MDIACTIVATE. MDIActivate then sees no old child to take the maximised
    // state from, and it is passed on by hand below.
    const bool maximized = pChild->m_bMaximized;
    m_pActiveChild = nullptr;
    if (m_children.empty()) {
        // The last child took its menu with it.
        if (m_hWnd && m_hMenuDefault)
            SetMDIMenu(m_hMenuDefault, HMENU());
        return;
    }
    // The following child takes over, or the new last one if the end was removed: dropping index 2
    // of three leaves two, and min(2, 1) picks index 1.
    CMDIChildWnd* next = m_children[std::min(index, m_children.size() - 1)];
    MDIActivate(next);
    if (maximized)
        MDIMaximize(next);
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, pWndActivate);
    // An already active child stops here, so no second pair of WM_MDIACTIVATE is sent, and a child
    // that has left the list cannot become active again.
    if (!child || child == m_pActiveChild ||
        std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        return;
    CMDIChildWnd* old = m_pActiveChild;
    const bool maximized = old && old->m_bMaximized;
    // Recorded before any message goes out, so a handler that calls MDIGetActive during the switch
    // sees the new child.
    m_pActiveChild = child;
    child->BringWindowToTop();
    // Restoring the old child clears its flag; otherwise FitMaximized would keep sizing it to the
    // client area as well.
    if (maximized) {
        // The maximised state passes to the child that comes to the front.
        MDIRestore(old);
        MDIMaximize(child);
    }
    const WPARAM deactivated = KxSafeHwnd(old).id;
    const LPARAM activated = static_cast<LPARAM>(child->m_hWnd.id);
    // The old child is told first and only refreshes the menu; the new one follows and installs
    // its own, which is the one that stays.
    if (old && old->m_hWnd)
        old->SendMessage(WM_MDIACTIVATE, deactivated, activated);
    child->SendMessage(WM_MDIACTIVATE, deactivated, activated);
}

void CMDIFrameWnd::MDINext()
{
    if (m_children.size() < 2 || !m_pActiveChild)
        return;
    // The search succeeds because MDIActivate accepts only listed children and RemoveChild clears
    // the pointer when the active one leaves.
    const auto it = std::find(m_children.begin(), m_children.end(), m_pActiveChild);
    // Wraps at the end: with three children, index 2 leads to (2 + 1) % 3 = 0.
    const size_t next = (size_t(it - m_children.begin()) + 1) % m_children.size();
    MDIActivate(m_children[next]);
}

void CMDIFrameWnd::MDIPrev()
{
    if (m_children.size() < 2 || !m_pActiveChild)
        return;
    const auto it = std::find(m_children.begin(), m_children.end(), m_pActiveChild);
    const size_t index = size_t(it - m_children.begin());
    // The size is added before 1 is subtracted, so the unsigned value cannot drop below zero: with
    // three children, index 0 leads to (0 + 3 - 1) % 3 = 2.
    MDIActivate(m_children[(index + m_children.size() - 1) % m_children.size()]);
}

void CMDIFrameWnd::MDICascade()
{
    const CRect area = ClientArea();
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const int width = area.Width() * 3 / 4, height = area.Height() * 3 / 4;
    int offset = 0;
    for (CMDIChildWnd* child : m_children) {
        // Clears the flag before the move; with it set, the next resize of the client would
        // stretch the child over the whole area again.
        if (child->m_bMaximized)
            MDIRestore(child);
        // Starts over before a window would pass the bottom edge. With a client height of 400 the
        // windows are 300 high; a step of 30 gives offsets 0, 30, 60 and 90, and 120 + 300 exceeds
        // 400, so the fifth goes back to 0.
        if (offset + height > area.Height())
            offset = 0;
        child->MoveWindow(offset, offset, width, height);
        offset += step;
    }
    // The loop runs in creation order, so the active child is raised last to stay in front.
    if (m_pActiveChild)
        m_pActiveChild->BringWindowToTop();
}

void CMDIFrameWnd::MDITile(UINT nType)
{
    // The number of children is a divisor below, so an empty list must not get that far.
    if (m_children.empty())
        return;
    const CRect area = ClientArea();
    const int n = static_cast<int>(m_children.size());
    for (int i = 0; i < n; ++i) {
        CMDIChildWnd* child = m_children[size_t(i)];
        if (child->m_bMaximized)
            MDIRestore(child);
        // Both edges are computed from the full size, so rounding leaves no gaps: three children
        // in a height of 100 get tops 0, 33 and 66 and heights 33, 33 and 34. The horizontal type
        // stacks full-width strips; otherwise the children stand side by side.
        if (nType & MDITILE_HORIZONTAL)
            child->MoveWindow(0, area.Height() * i / n, area.Width(), area.Height() * (i + 1) / n - area.Height() * i / n);
        else
            child->MoveWindow(area.Width() * i / n, 0, area.Width() * (i + 1) / n - area.Width() * i / n, area.Height());
    }
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, pWnd);
    // A second call must stop here, or the maximised rectangle would overwrite the saved one and
    // MDIRestore could not bring the old place back.
    if (!child || child->m_bMaximized)
        return;
    CRect rect;
    // GetWindowRect gives screen coordinates, while MoveWindow places a child relative to the
    // client. Each corner is converted as a POINT, which relies on left/top and right/bottom being
    // adjacent in the rectangle.
    child->GetWindowRect(&rect);
    ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&rect.left));
    ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&rect.right));
    child->m_rectRestore = rect;
    child->m_bMaximized = TRUE;
    // Works on flagged children only, so the flag has to be set before this call.
    FitMaximized();
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, pWnd);
    if (!child || !child->m_bMaximized)
        return;
    child->m_bMaximized = FALSE;
    child->MoveWindow(&child->m_rectRestore);
}

// A maximised child covers the client area with its frame and caption just
// outside it, so only its client area shows.
void CMDIFrameWnd::FitMaximized()
{
    for (CMDIChildWnd* child : m_children) {
        if (!child->m_bMaximized || !child->m_hWnd)
            continue;
        CRect rect = ClientArea();
        // Grows the client rectangle by the child's borders and caption: with borders of 4 and a
        // caption of 20, (0, 0, 800, 600) becomes (-4, -24, 804, 604).
        AdjustWindowRectEx(&rect, child->GetStyle(), FALSE, child->GetExStyle());
        child->MoveWindow(&rect);
    }
}

// ---------------------------------------------------------------- commands
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child has the first chance at each command; the frame's own handlers see only
    // what it leaves unhandled.
    if (m_pActiveChild && m_pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A zero lParam excludes control notifications. The id carries the index:
    // AFX_IDM_FIRST_MDICHILD + 2 activates the third child.
    if (lParam == 0 && id >= AFX_IDM_FIRST_MDICHILD && id < AFX_IDM_FIRST_MDICHILD + kMaxListedChildren) {
        const size_t index = id - AFX_IDM_FIRST_MDICHILD;
        // An id beyond the current list activates nothing but still counts as handled.
        if (index < m_children.size())
            MDIActivate(m_children[index]);
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

void CMDIFrameWnd::OnWindowCommand(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    default: break;
    }
}

void CMDIFrameWnd::OnUpdateWindowCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_children.empty()); }

void CMDIFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    // Rebuilt as the pop-up opens, so captions that changed since the last refresh show up.
    if (pPopupMenu && pPopupMenu->m_hMenu == m_hWindowMenu)
        RefreshWindowMenu();
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}

void CMDIFrameWnd::RefreshWindowMenu()
{
    CMenu* menu = CMenu::FromHandle(m_hWindowMenu);
    if (!menu)
        return;
    // Drop the old list and the separator before it.
    for (int pos = static_cast<int>(menu->GetMenuItemCount()) - 1; pos >= 0; --pos) {
        const UINT id = menu->GetMenuItemID(pos);
        // Pop-ups report 0xFFFFFFFF as their id, which would pass the lower bound, so it is
        // excluded. The loop runs backwards because a removal shifts only positions already
        // visited.
        if (id >= AFX_IDM_FIRST_MDICHILD && id != 0xFFFFFFFFu) {
            menu->RemoveMenu(UINT(pos), MF_BYPOSITION);
            // Only a separator directly before a removed entry goes with it, and --pos accounts
            // for the extra removal.
            if (pos > 0 && (menu->GetMenuState(UINT(pos - 1), MF_BYPOSITION) & MF_SEPARATOR))
                menu->RemoveMenu(UINT(--pos), MF_BYPOSITION);
        }
    }
    // Tested after the cleanup, so the old entries also disappear when the last child has gone or
    // listing is turned off.
    if (m_children.empty() || !m_bListChildWindows)
        return;
    menu->AppendMenu(MF_SEPARATOR);
    for (size_t i = 0; i < m_children.size() && i < size_t(kMaxListedChildren); ++i) {
        std::string title;
        m_children[i]->GetWindowText(title);
        // A first child captioned "Chart" becomes "&1 Chart", so the digit selects it.
        const std::string text = "&" + std::to_string(i + 1) + " " + title;
        const UINT flags = MF_STRING | (m_children[i] == m_pActiveChild ? MF_CHECKED : MF_UNCHECKED);
        menu->AppendMenu(flags, AFX_IDM_FIRST_MDICHILD + i, text.c_str());
    }
}

void CMDIFrameWnd::OnIdleUpdateCmdUI()
{
    CFrameWnd::OnIdleUpdateCmdUI();
    // Only the active child is passed the update, and only while it has a window.
    if (m_pActiveChild && m_pActiveChild->m_hWnd)
        m_pActiveChild->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
}

void CMDIFrameWnd::OnDestroy()
{
    // The children go with the frame: none of them is activated on the way.
    for (CMDIChildWnd* child : m_children)
        child->m_pMDIFrame = nullptr;
    // With its frame pointer cleared, a child's OnDestroy skips RemoveChild, so nothing reaches
    // back into this list. This has to happen before the base class handles the destruction.
    m_children.clear();
    m_pActiveChild = nullptr;
    CFrameWnd::OnDestroy();
}
