// CFrameWnd: creation, layout, the menu bar, accelerators and command routing.
#include "kxplat/Frame.h"

#include <algorithm>

#include "MenuBar.h"
#include "kxplat/ControlBar.h"
#include "kxplat/Resources.h"
#include "kxplat/StatusBar.h"
#include "kxplat/View.h"
#include "kxplat/WinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_INITMENU()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateMessage)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// Records what an update handler asks without touching any item: whether a
// command is enabled right now.
class EnabledProbe final : public CCmdUI {
public:
    // Stays TRUE when no update handler calls Enable, so OnCommand lets a command without such a
    // handler through.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

}  // namespace

CFrameWnd::CFrameWnd() = default;

// The frame owns the menu it loaded itself. A menu given to SetMenu is merely shown and remains
// the caller's to destroy.
CFrameWnd::~CFrameWnd()
{
    if (m_hMenuDefault)
        ::DestroyMenu(m_hMenuDefault);
}

// The menu and title are stored before CreateEx because OnCreate runs during that call and builds
// the menu bar from m_hMenuShown. FWS_ADDTOTITLE is remembered in m_bAddToTitle and taken out of
// the style passed on.
BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nIDMenu, DWORD dwExStyle, CCreateContext* pContext)
{
    if (nIDMenu && !m_hMenuDefault)
        m_hMenuDefault = ::LoadMenu(nIDMenu);
    m_hMenuShown = m_hMenuDefault;
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    m_bAddToTitle = (dwStyle & FWS_ADDTOTITLE) ? TRUE : FALSE;
    // The left edge alone decides. With rectDefault all four values are passed as CW_USEDEFAULT;
    // otherwise edges become a size, so left 10 and right 210 give a width of 200.
    const bool byDefault = rect.left == CW_USEDEFAULT;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle & ~FWS_ADDTOTITLE,
                          byDefault ? CW_USEDEFAULT : rect.left, byDefault ? CW_USEDEFAULT : rect.top,
                          byDefault ? CW_USEDEFAULT : rect.right - rect.left,
                          byDefault ? CW_USEDEFAULT : rect.bottom - rect.top, KxSafeHwnd(pParentWnd), 0, pContext);
}

// One resource id serves for the title string, the accelerator table and the menu. A missing
// accelerator table does not stop the frame, as the result of LoadAccelTable is not checked.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    std::string title;
    KxLoadString(nIDResource, title);
    // The title ends at the first line break: "Editor\nDocument" gives "Editor". Without a break,
    // find returns npos and the whole string stays.
    title = title.substr(0, title.find('\n'));
    LoadAccelTable(nIDResource);
    return Create(nullptr, title.c_str(), dwDefaultStyle, rectDefault, pParentWnd, nIDResource, 0, pContext);
}

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource)
{
    m_hAccelTable = LoadAccelerators(nIDResource);
    return m_hAccelTable ? TRUE : FALSE;
}

// The menu bar and the client view must exist before RecalcLayout places them. Returning -1 makes
// the window creation fail.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (m_hMenuShown)
        UpdateMenuBar();
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, context))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a view class is valid: it simply starts with an empty pane.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) ? TRUE : FALSE;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    // The class is chosen at run time, so the new object may turn out not to be a window; it is
    // then deleted here, since nobody else holds it.
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = DYNAMIC_DOWNCAST(CWnd, object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) {
        delete view;  // a window that never came up cannot delete itself
        return nullptr;
    }
    // Becomes null when the created window is not a CView; the window is still returned and used
    // as the pane.
    pContext->m_pLastView = DYNAMIC_DOWNCAST(CView, view);
    return view;
}

// Sends WM_INITIALUPDATE to the child views before one is activated and before the frame is shown.
// The first view in window order becomes active unless an active view was already set.
void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    CView* first = nullptr;
    for (CWnd* child = GetTopWindow(); child; child = child->GetNextWindow())
        if (CView* view = DYNAMIC_DOWNCAST(CView, child)) {
            view->SendMessage(WM_INITIALUPDATE);
            first = first ? first : view;
        }
    if (first && !m_pViewActive)
        SetActiveView(first);
    RecalcLayout();
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible)
        ShowWindow(SW_SHOW);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 stands for "no preference": a minimized frame is restored, another one is shown as it is.
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

// Does nothing unless both the frame style and the caller ask for it. A title "Editor" with a
// document "Plan" gives "Editor - Plan"; without a document or with an untitled one it is
// "Editor".
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!m_bAddToTitle || !bAddToTitle)
        return;
    CDocument* doc = GetActiveDocument();
    const std::string title = doc && !doc->GetTitle().empty() ? m_strTitle + " - " + doc->GetTitle() : m_strTitle;
    SetWindowText(title.c_str());
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (old == pViewNew)
        return;
    // Switched before the notifications, so a handler that asks for the active view already gets
    // the new one. The old view is told first, then the new one; either may be null.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (old)
        old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    // Goes through the active frame, whose view may differ from this frame's own m_pViewActive.
    CView* view = GetActiveFrame()->GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

// Offers a command or an update request to the active view, then the frame, then the application,
// and stops at the first that handles it. RoutesToApp lets a frame keep the last step out.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = RoutesToApp() ? AfxGetApp() : nullptr;
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A command from a menu or an accelerator whose update handler disables
    // it is dropped: a key must not run what the menu shows grayed.
    if (lParam == 0 && HIWORD(wParam) <= 1) {
        // With lParam zero, a high word of 0 means a menu and 1 an accelerator. Control
        // notifications carry a window in lParam and skip this probe.
        EnabledProbe probe;
        probe.m_nID = LOWORD(wParam);
        // Runs the update handlers along the same route as the command itself; FALSE keeps a
        // command without a handler from being disabled by default.
        probe.DoUpdate(this, FALSE);
        if (!probe.m_bEnabled)
            return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The frame's accelerators see key messages before the base class does; other messages skip
    // the table lookup.
    if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- menus
CMenu* CFrameWnd::GetMenu() const { return CMenu::FromHandle(m_hMenuShown); }

// A null menu hides the bar. The layout must follow, because the pane gains or loses the strip
// that the bar occupies.
BOOL CFrameWnd::SetMenu(CMenu* pMenu)
{
    m_hMenuShown = pMenu ? pMenu->m_hMenu : HMENU();
    UpdateMenuBar();
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::DrawMenuBar()
{
    if (m_pMenuBar)
        m_pMenuBar->Invalidate();
}

// The bar window is made when there is first a menu to show; later calls swap its menu or hide it.
// Before the frame has a window this returns at once, and OnCreate calls it again.
void CFrameWnd::UpdateMenuBar()
{
    if (!m_hWnd)
        return;
    if (!m_pMenuBar && m_hMenuShown) {
        auto* bar = new kx::MenuBarWnd(*this);
        if (!bar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_MENUBAR)) {
            // Without a window the bar is not deleted through window destruction. m_pMenuBar stays
            // null, so a later call tries again.
            delete bar;
            return;
        }
        m_pMenuBar = bar;
    }
    if (m_pMenuBar) {
        static_cast<kx::MenuBarWnd*>(m_pMenuBar)->SetMenu(m_hMenuShown);
        m_pMenuBar->ShowWindow(m_hMenuShown ? SW_SHOW : SW_HIDE);
    }
}

void CFrameWnd::OnInitMenu(CMenu*) {}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (!bSysMenu)
        KxUpdateMenuCmdUI(pPopupMenu, this, m_bAutoMenuEnable);
}

// The status bar that shows the prompts of this frame's menus: its own, else
// that of the frame it lies in (a page frame's menus prompt in the main frame's bar).
static CStatusBar* MessageBarOf(CWnd* window)
{
    // A frame that has no bar with this id, or whose bar is not a CStatusBar, is passed over and
    // the search goes on with its parent.
    for (; window; window = window->GetParent())
        if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, window))
            if (auto* bar = dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR)))
                return bar;
    return nullptr;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU)
{
    CStatusBar* bar = MessageBarOf(this);
    if (!bar || bar->GetCount() == 0)
        return;
    // A command's prompt is its string up to the line break; a pop-up, a
    // separator or the menu's closing (flags 0xFFFF) clears the pane.
    std::string prompt;
    const bool command = nFlags != 0xFFFF && !(nFlags & (MF_POPUP | MF_SEPARATOR)) && nItemID != 0;
    // For a string such as "Opens a file\nOpen" the pane shows "Opens a file".
    if (command && KxLoadString(nItemID, prompt))
        prompt = prompt.substr(0, prompt.find('\n'));
    bar->SetPaneText(0, prompt.c_str());
}

// ---------------------------------------------------------------- idle updates
LRESULT CFrameWnd::OnIdleUpdateMessage(WPARAM, LPARAM)
{
    OnIdleUpdateCmdUI();
    return 0;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // Walks a copy, because an update handler may add or remove a bar and so invalidate iterators
    // of m_listControlBars.
    const std::vector<CControlBar*> bars = m_listControlBars;
    for (CControlBar* bar : bars)
        if (bar->IsVisible())
            bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
}

// ---------------------------------------------------------------- layout
CRect CFrameWnd::RepositionBars()
{
    // rest starts as the client area, and the menu bar and each docked bar cut a strip from it;
    // what remains goes to the pane. Top and bottom bars come first and get the full width. With
    // 800 by 600, a menu of 20, a toolbar of 30 and a status bar of 20, a left bar runs from 50 to
    // 580.
    CRect rest;
    GetClientRect(&rest);
    if (m_pMenuBar && m_hMenuShown) {
        const int height = static_cast<kx::MenuBarWnd*>(m_pMenuBar)->Height();
        m_pMenuBar->MoveWindow(rest.left, rest.top, rest.Width(), height);
        rest.top += height;
    }
    for (UINT side : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
        std::vector<CControlBar*> bars;
        // The bar's own WS_VISIBLE style is tested, so bars are also laid out while the frame
        // itself is still hidden, as in InitialUpdateFrame.
        for (CControlBar* bar : m_listControlBars)
            if (bar->m_nDockBarID == side && bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE))
                bars.push_back(bar);
        // Bars with the same m_nDockOrder keep the order in which they were added.
        std::stable_sort(bars.begin(), bars.end(),
                         [](const CControlBar* a, const CControlBar* b) { return a->m_nDockOrder < b->m_nDockOrder; });
        const bool horz = side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
        for (CControlBar* bar : bars) {
            const CSize size = bar->CalcDynamicLayout(-1, LM_STRETCH | (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK));
            switch (side) {
            case AFX_IDW_DOCKBAR_TOP:
                bar->MoveWindow(rest.left, rest.top, rest.Width(), size.cy);
                rest.top += size.cy;
                break;
            case AFX_IDW_DOCKBAR_BOTTOM:
                // Bottom bars stack upwards: the first in order lies lowest.
                bar->MoveWindow(rest.left, rest.bottom - size.cy, rest.Width(), size.cy);
                rest.bottom -= size.cy;
                break;
            case AFX_IDW_DOCKBAR_LEFT:
                bar->MoveWindow(rest.left, rest.top, size.cx, rest.Height());
                rest.left += size.cx;
                break;
            default:
                bar->MoveWindow(rest.right - size.cx, rest.top, size.cx, rest.Height());
                rest.right -= size.cx;
                break;
            }
        }
    }
    // Bars that need more room than the client area has would turn the rectangle inside out; it is
    // made empty instead.
    if (rest.bottom < rest.top)
        rest.bottom = rest.top;
    if (rest.right < rest.left)
        rest.right = rest.left;
    return rest;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    const CRect rest = RepositionBars();
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pane->MoveWindow(&rest);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The layout is left alone while minimized, and the size message on restoring computes it
    // again.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnDestroy()
{
    // Cleared first, so that commands arriving while the children are torn down are not routed to
    // a view that is going away.
    m_pViewActive = nullptr;
    // Bars that stay alive (not auto-deleting) forget the frame.
    for (CControlBar* bar : m_listControlBars)
        bar->m_pDockSite = nullptr;
    m_listControlBars.clear();
    m_pMenuBar = nullptr;  // a child: destroyed (and deleted) with the frame
    CWnd::OnDestroy();
}

// The last step of window destruction deletes the object, so a frame must come from new and must
// not be used after its window is gone.
void CFrameWnd::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------- control bars
void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // Adding a bar twice has no effect; a second entry would make RepositionBars cut its strip
    // twice.
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), pBar),
                            m_listControlBars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    // Bars whose window does not exist are skipped, as they have no control id to compare.
    for (CControlBar* bar : m_listControlBars)
        if (bar->m_hWnd && UINT(bar->GetDlgCtrlID()) == nID)
            return bar;
    return nullptr;
}

// ---------------------------------------------------------------- flat menu-bar functions
static CFrameWnd* FrameOf(HWND hwnd) { return DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandle(hwnd)); }

// Returns a null handle both for a window that is not a CFrameWnd and for a frame without a menu.
HMENU GetMenu(HWND hwnd)
{
    CFrameWnd* frame = FrameOf(hwnd);
    CMenu* menu = frame ? frame->GetMenu() : nullptr;
    return menu ? menu->m_hMenu : HMENU();
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    CFrameWnd* frame = FrameOf(hwnd);
    return frame ? frame->SetMenu(CMenu::FromHandle(menu)) : FALSE;
}

BOOL DrawMenuBar(HWND hwnd)
{
    CFrameWnd* frame = FrameOf(hwnd);
    if (!frame)
        return FALSE;
    frame->DrawMenuBar();
    return TRUE;
}
