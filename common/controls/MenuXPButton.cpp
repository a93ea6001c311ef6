#include "MenuXPButton.h"

#include "ColorHLS.h"
#include "kxplat/SystemMetrics.h"

namespace menuxpbutton {

constexpr int kFirstIndicatorMenu = 28775, kLastIndicatorMenu = 28777, kPageMenu = 30259;
constexpr COLORREF kPressedText = 0xF0F0F0;
constexpr COLORREF kHoverShadow = 0xB4B4B4;

bool OpensMenu(int id) { return (id >= kFirstIndicatorMenu && id <= kLastIndicatorMenu) || id == kPageMenu; }

}  // namespace menuxpbutton

BEGIN_MESSAGE_MAP(CMenuXPButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

std::function<void(CMenuXPButton&, int, CPoint)>& CMenuXPButton::MenuOpener()
{
    static std::function<void(CMenuXPButton&, int, CPoint)> opener;
    return opener;
}

void CMenuXPButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CMenuXPButton::OnMouseMove(UINT nFlags, CPoint point)
{
    m_hover.OnMouseMove(m_hWnd);
    CButton::OnMouseMove(nFlags, point);
}

void CMenuXPButton::OnMouseLeave()
{
    m_hover.OnMouseLeave(m_hWnd);
    CButton::OnMouseLeave();
}

void CMenuXPButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!menuxpbutton::OpensMenu(m_nCommandId) || !MenuOpener()) {
        CButton::OnLButtonDown(nFlags, point);
        return;
    }
    CRect rect;
    GetWindowRect(&rect);
    MenuOpener()(*this, m_nCommandId, CPoint(rect.left, rect.bottom));
}

void CMenuXPButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace menuxpbutton;
    CBufferDC dc(CDC::FromHandle(lpDrawItemStruct->hDC), lpDrawItemStruct->rcItem);
    const CRect rect(lpDrawItemStruct->rcItem);
    const bool disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const bool hover = IsHovering();
    {
        const bool lit = (hover || selected) && !disabled;
        const COLORREF face = AdjustHLS(GetSysColor(COLOR_BTNFACE), 20, 0);
        CScopedPen pen(&dc, lit ? GetSysColor(COLOR_HIGHLIGHT) : face);
        CScopedBrush brush(&dc, !lit     ? face
                                : selected ? AdjustHLS(GetSysColor(COLOR_HIGHLIGHT), 50, -50)
                                           : AdjustHLS(GetSysColor(COLOR_HIGHLIGHT), 80, -66));
        dc.Rectangle(&rect);
    }
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    if (disabled)
        text = GetSysColor(COLOR_GRAYTEXT);
    else if (selected)
        text = kPressedText;
    else if (hover)
        text = RGB(0, 0, 0);
    CScopedStockFont font(&dc, DEFAULT_GUI_FONT, text);
    dc.SetBkMode(TRANSPARENT);
    char caption[256] = {};
    GetWindowText(caption, sizeof(caption));
    constexpr UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (hover) {
        CRect shadow = rect;
        shadow.OffsetRect(1, 1);
        font.Color(kHoverShadow);
        dc.DrawText(caption, -1, &shadow, format);
        font.Color(text);
    }
    CRect area = rect;
    dc.DrawText(caption, -1, &area, format);
}
