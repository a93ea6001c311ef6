// CMDIChildWnd: a child frame inside the MDI client.
#include "kxplat/MdiChild.h"

#include "kxplat/DocTemplate.h"
#include "kxplat/Resources.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/View.h"
#include "kxplat/WinApp.h"

// Ties a child frame to its MDI frame: Create finds the frame and places the window in its client,
// OnCreate joins the frame's list, and OnDestroy leaves it. Activation, maximising and restoring
// are passed to the frame, which holds the shared list and the active child. The frame answers an
// activation with WM_MDIACTIVATE, and the handler here then switches the menu and focuses the
// view.
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_MESSAGE(WM_MDIACTIVATE, &CMDIChildWnd::OnMDIActivateMessage)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // Set before CreateEx, because OnCreate registers the child through this pointer. Without a
    // parent the main window serves, if it is a CMDIFrameWnd.
    m_pMDIFrame = pParentWnd ? pParentWnd : DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    CWnd* client = m_pMDIFrame ? CWnd::FromHandle(m_pMDIFrame->m_hWndMDIClient) : nullptr;
    if (!client)
        return FALSE;
    CRect place(rect);
    if (rect.left == CW_USEDEFAULT) {
        // New children cascade from the client's corner.
        CRect area;
        client->GetClientRect(&area);
        const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        // The size does not count this child yet, and the cascade starts over after eight: with a
        // step of 25, three existing children give 75 and eight give 0.
        const int offset = step * static_cast<int>(m_pMDIFrame->m_children.size() % 8);
        place = CRect(offset, offset, offset + area.Width() * 3 / 4, offset + area.Height() * 3 / 4);
    }
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    m_bAddToTitle = (dwStyle & FWS_ADDTOTITLE) ? TRUE : FALSE;
    const UINT id = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(m_pMDIFrame->m_children.size());
    return CWnd::CreateEx(0, lpszClassName, lpszWindowName, (dwStyle | WS_CHILD) & ~FWS_ADDTOTITLE, place, client, id,
                          pContext);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // Taken over before the window exists, since the activation inside OnCreate may already need
    // m_hMenuShared.
    if (pContext && pContext->m_pNewDocTemplate) {
        m_hMenuShared = pContext->m_pNewDocTemplate->m_hMenuShared;
        m_hAccelTable = pContext->m_pNewDocTemplate->m_hAccelTable;
    }
    std::string title;
    // Only the part before the first newline is the title: "Chart\nDoc" gives "Chart". Without a
    // newline the whole string stays.
    if (KxLoadString(nIDResource, title))
        title = title.substr(0, title.find('\n'));
    auto* parent = DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd);
    return Create(nullptr, title.c_str(), dwDefaultStyle | WS_CHILD, rectDefault, parent, pContext);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (!m_pMDIFrame)
        return;
    // -1 leaves the choice to this method. The state is read before MDIActivate, which may change
    // the active child.
    if (nCmdShow == -1) {
        BOOL activeMaximized = FALSE;
        m_pMDIFrame->MDIGetActive(&activeMaximized);
        nCmdShow = activeMaximized || (GetStyle() & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW;
    }
    ShowWindow(SW_SHOW);
    MDIActivate();
    if (nCmdShow == SW_SHOWMAXIMIZED)
        MDIMaximize();
    m_pMDIFrame->RefreshWindowMenu();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (m_pMDIFrame)
        m_pMDIFrame->OnUpdateFrameTitle(bAddToTitle);
    CDocument* doc = GetActiveDocument();
    if (m_bAddToTitle && bAddToTitle && doc)
        SetWindowText(doc->GetTitle().c_str());
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    if (!m_pMDIFrame)
        return;
    const HWND client = m_pMDIFrame->m_hWndMDIClient;
    // The caller's menu wins, then the document's default, then the shared one. The document is
    // asked only on activation.
    if (!hMenuAlt && bActive) {
        CDocument* doc = GetActiveDocument();
        hMenuAlt = doc ? doc->GetDefaultMenu() : HMENU();
    }
    if (!hMenuAlt)
        hMenuAlt = m_hMenuShared;
    // A child that loses the activation to another window only refreshes, because the other one
    // sets its own menu. With no successor the frame's default menu returns.
    if (hMenuAlt && bActive)
        ::SendMessage(client, WM_MDISETMENU, hMenuAlt.id, m_pMDIFrame->GetWindowMenuPopup(hMenuAlt).id);
    else if (hMenuAlt && !pActivateWnd)
        ::SendMessage(client, WM_MDISETMENU, m_pMDIFrame->m_hMenuDefault.id, 0);
    else
        ::SendMessage(client, WM_MDIREFRESHMENU, 0, 0);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // Adding comes first, as the frame refuses to activate a child outside its list.
    m_pMDIFrame->AddChild(this);
    m_pMDIFrame->MDIActivate(this);
    return 0;
}

void CMDIChildWnd::OnDestroy()
{
    // The pointer is null when the frame itself is being destroyed; there is then no list to
    // leave.
    if (m_pMDIFrame)
        m_pMDIFrame->RemoveChild(this);
    CFrameWnd::OnDestroy();
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }

void CMDIChildWnd::MDIMaximize()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIRestore(this);
}

LRESULT CMDIChildWnd::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam)
{
    // Both children receive the same pair of handles, so each learns its role by comparing the
    // activated one with its own.
    const HWND deactivated(static_cast<uint32_t>(wParam));
    const HWND activated(static_cast<uint32_t>(lParam));
    OnMDIActivate(activated == m_hWnd, CWnd::FromHandle(activated), CWnd::FromHandle(deactivated));
    return 0;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    OnUpdateFrameMenu(bActivate, pActivateWnd, HMENU());
    if (bActivate && m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // A click anywhere in a child brings it to the front and makes it active.
    const bool press = pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN ||
                       pMsg->message == WM_MBUTTONDOWN || pMsg->message == WM_NCLBUTTONDOWN;
    // The press is not consumed: the base class still translates it after the switch.
    if (press && m_pMDIFrame && m_pMDIFrame->MDIGetActive() != this)
        MDIActivate();
    return CFrameWnd::PreTranslateMessage(pMsg);
}
