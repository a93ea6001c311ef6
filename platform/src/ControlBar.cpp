// CControlBar: creation in a frame, borders, and re-creation when it floats or docks.
#include "kxplat/ControlBar.h"

#include <utility>

#include "kxplat/SystemMetrics.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
END_MESSAGE_MAP()

namespace {

// The first match wins, in the order bottom, left, right. A style with all alignment bits gives
// the bottom, one with none the top.
UINT SideOfStyle(DWORD barStyle)
{
    if (barStyle & CBRS_ALIGN_BOTTOM)
        return AFX_IDW_DOCKBAR_BOTTOM;
    if (barStyle & CBRS_ALIGN_LEFT)
        return AFX_IDW_DOCKBAR_LEFT;
    if (barStyle & CBRS_ALIGN_RIGHT)
        return AFX_IDW_DOCKBAR_RIGHT;
    return AFX_IDW_DOCKBAR_TOP;
}

}  // namespace

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // Still set just when OnDestroy did not already sign the bar off, so the frame keeps no
    // pointer to a deleted bar.
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

BOOL CControlBar::CreateBar(LPCSTR lpszClassName, DWORD dwStyle, DWORD dwBarStyle, CWnd* pParentWnd, UINT nID,
                            CSize sizeDefault)
{
    // Class name and style are kept for Recreate. WS_VISIBLE is left out of the stored style
    // because Recreate takes it from the window's current state.
    m_className = lpszClassName ? lpszClassName : "";
    m_dwWindowStyle = (dwStyle | WS_CHILD) & ~WS_VISIBLE;
    m_dwStyle = dwBarStyle;
    m_sizeDefault = sizeDefault;
    // Null when the parent is not a frame window; the bar is then created without being registered
    // or laid out.
    m_pDockSite = DYNAMIC_DOWNCAST(CFrameWnd, pParentWnd);
    if (!CreateEx(0, lpszClassName, nullptr, dwStyle | WS_CHILD, CRect(0, 0, sizeDefault.cx, sizeDefault.cy),
                  pParentWnd, nID))
        return FALSE;
    if (m_pDockSite) {
        m_nDockBarID = SideOfStyle(dwBarStyle);
        // Taken before the bar is added, so it lands behind the present ones: with two bars there,
        // it gets order 2.
        m_nDockOrder = static_cast<int>(m_pDockSite->GetControlBars().size());
        m_pDockSite->AddControlBar(this);
        m_pDockSite->RecalcLayout();
    }
    return TRUE;
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    m_dwStyle = dwStyle;
    Invalidate();
}

void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

BOOL CControlBar::IsVisible() const
{
    if (!m_hWnd)
        return FALSE;
    // A floating bar is seen only when the frame around it is, so that window is asked and not the
    // bar's own style.
    if (IsFloating() && m_pFloatingFrame)
        return m_pFloatingFrame->IsWindowVisible();
    return (GetStyle() & WS_VISIBLE) != 0;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // 32767 stands for as long as possible when stretched. A default of 200 by 30 gives 32767 by
    // 30 when horizontal and stretched, and 200 by 30 when not.
    const int along = bStretch ? 32767 : (bHorz ? m_sizeDefault.cx : m_sizeDefault.cy);
    return bHorz ? CSize(along, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, along);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

BOOL CControlBar::Recreate(CWnd* pParent, const CRect& rect)
{
    // The id and visibility are read first, since they go with the old window.
    const UINT id = static_cast<UINT>(GetDlgCtrlID());
    const DWORD style = (GetStyle() & WS_VISIBLE) | m_dwWindowStyle;
    // While set, the flag keeps OnDestroy from signing the bar off its frame and PostNcDestroy
    // from deleting the object.
    m_bRecreating = TRUE;
    DestroyWindow();
    const BOOL created = CreateEx(0, m_className.empty() ? nullptr : m_className.c_str(), nullptr, style, rect,
                                  pParent, id);
    m_bRecreating = FALSE;
    if (created)
        OnRecreated();
    return created;
}

void CControlBar::OnDestroy()
{
    if (!m_bRecreating) {
        if (m_pDockSite)
            m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
        if (CWnd* floating = m_pFloatingFrame) {
            // Cleared before the call, so a nested OnDestroy finds no frame left to destroy.
            m_pFloatingFrame = nullptr;
            floating->DestroyWindow();
        }
    }
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete && !m_bRecreating)
        delete this;
}

// Reports the background as erased without drawing; OnPaint fills the whole client area itself,
// which avoids flicker.
BOOL CControlBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    // Must come before the dock background: it fills the whole rectangle and shrinks it to the
    // part inside the borders.
    DrawBorders(&dc, rect);
    PaintDockBackground(&dc, rect);
}

namespace {
KxDockBarBackgroundPainter g_dockBarBackgroundPainter = nullptr;
}  // namespace

KxDockBarBackgroundPainter KxSetDockBarBackgroundPainter(KxDockBarBackgroundPainter painter)
{
    return std::exchange(g_dockBarBackgroundPainter, painter);
}

void CControlBar::PaintDockBackground(CDC* pDC, const CRect& rect)
{
    // Relies on the four dock bar ids being consecutive, from top to bottom; a floating bar's id
    // lies outside them.
    const bool docked = m_nDockBarID >= AFX_IDW_DOCKBAR_TOP && m_nDockBarID <= AFX_IDW_DOCKBAR_BOTTOM;
    if (g_dockBarBackgroundPainter && docked)
        g_dockBarBackgroundPainter(*pDC, rect);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode)
{
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    pDC->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    if (IsFloating())
        return;
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // Each border takes one pixel off the caller's rectangle, so later lines do not overlap
    // earlier ones. A height of 30 with top and bottom borders leaves 28.
    if (m_dwStyle & CBRS_BORDER_TOP)
        pDC->FillSolidRect(rect.left, rect.top++, rect.Width(), 1, shadow);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        pDC->FillSolidRect(rect.left, --rect.bottom, rect.Width(), 1, shadow);
    if (m_dwStyle & CBRS_BORDER_LEFT)
        pDC->FillSolidRect(rect.left++, rect.top, 1, rect.Height(), shadow);
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        pDC->FillSolidRect(--rect.right, rect.top, 1, rect.Height(), shadow);
}
