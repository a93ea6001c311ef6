// CMDIChildWnd: a child frame inside the MDI client.
#include "kxplat/MdiChild.h"

#include "kxplat/SystemMetrics.h"
#include "kxplat/View.h"
#include "kxplat/WinApp.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_MESSAGE(WM_MDIACTIVATE, &CMDIChildWnd::OnMDIActivateMessage)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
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
        const int offset = step * static_cast<int>(m_pMDIFrame->m_children.size() % 8);
        place = CRect(offset, offset, offset + area.Width() * 3 / 4, offset + area.Height() * 3 / 4);
    }
    const UINT id = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(m_pMDIFrame->m_children.size());
    return CWnd::CreateEx(0, lpszClassName, lpszWindowName, (dwStyle | WS_CHILD) & ~FWS_ADDTOTITLE, place, client, id,
                          pContext);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    m_pMDIFrame->AddChild(this);
    m_pMDIFrame->MDIActivate(this);
    return 0;
}

void CMDIChildWnd::OnDestroy()
{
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
    const HWND deactivated(static_cast<uint32_t>(wParam));
    const HWND activated(static_cast<uint32_t>(lParam));
    OnMDIActivate(activated == m_hWnd, CWnd::FromHandle(activated), CWnd::FromHandle(deactivated));
    return 0;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*)
{
    if (bActivate && m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // A click anywhere in a child brings it to the front and makes it active.
    const bool press = pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN ||
                       pMsg->message == WM_MBUTTONDOWN || pMsg->message == WM_NCLBUTTONDOWN;
    if (press && m_pMDIFrame && m_pMDIFrame->MDIGetActive() != this)
        MDIActivate();
    return CFrameWnd::PreTranslateMessage(pMsg);
}
