#include "MenuXPToolBar.h"

#include "ColorHLS.h"
#include "DrawingAids.h"
#include "kxplat/Input.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WindowDc.h"

namespace menuxptoolbar {

constexpr int kArrowPart = 13;   // the drop-down part at a button's right
constexpr int kArrowIndent = 14;

COLORREF Sys(int index) { return ::GetSysColor(index); }
COLORREF Highlight(int lightness, int saturation) { return AdjustHLS(Sys(COLOR_HIGHLIGHT), lightness, saturation); }
COLORREF Face(int lightness) { return AdjustHLS(Sys(COLOR_BTNFACE), lightness, 0); }

// The small arrow of a drop-down button: two lines and a pixel.
void DrawDropArrow(CDC& dc, const CRect& rect, COLORREF color)
{
    const int y = rect.top + rect.Height() / 2 - 1;
    dc.FillSolidRect(rect.right - 9, y, 5, 1, color);
    dc.FillSolidRect(rect.right - 8, y + 1, 3, 1, color);
    dc.SetPixel(rect.right - 7, y + 2, color);
}

}  // namespace menuxptoolbar

int CMenuXPToolBar::LoadToolBarEx(UINT nID) { return LoadToolBar(nID) ? 1 : 0; }

CSize CMenuXPToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    m_nLayoutMode = (dwMode & LM_VERTDOCK) ? kVerticalLayout : kOtherLayout;
    const CSize size = CToolBar::CalcDynamicLayout(nLength, dwMode);
    m_nLayoutMode = kIdle;
    return size;
}

UINT CMenuXPToolBar::GetLayoutStyle(int nIndex) const
{
    const UINT style = CToolBar::GetLayoutStyle(nIndex);
    if (m_nLayoutMode == kIdle || !(style & TBBS_SEPARATOR) || GetItemID(nIndex) == 0)
        return style;
    return m_nLayoutMode == kVerticalLayout ? (style | TBBS_HIDDEN) : (style & ~TBBS_HIDDEN);
}

void CMenuXPToolBar::OnPaint()
{
    CPaintDC paint(this);
    CBufferDC dc(&paint);
    CScopedStockFont font(&dc, DEFAULT_GUI_FONT);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(&dc.Area(), menuxptoolbar::Face(20));
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const bool leftDown = ::GetKeyState(VK_LBUTTON) < 0;
    for (int i = 0; i < GetCount(); ++i)
        PaintButton(dc, dc.Area(), i, cursor, leftDown);
}

void CMenuXPToolBar::PaintButton(CDC& dc, const CRect& clip, int nIndex, CPoint cursor, bool leftDown) const
{
    using namespace menuxptoolbar;
    const UINT style = GetButtonStyle(nIndex);
    CRect rect;
    GetItemRect(nIndex, &rect);
    CRect visible;
    if ((style & TBBS_HIDDEN) || !visible.IntersectRect(&rect, &clip))
        return;
    const bool enabled = !(style & TBBS_DISABLED);
    const bool hotItem = nIndex == GetHotItem() && enabled;
    const bool checked = style & TBBS_CHECKED;
    const bool dropDown = style & TBBS_DROPDOWN;
    bool hot = hotItem;
    bool pressed = false;
    if (style & TBBS_INDETERMINATE) {
        CScopedPen pen(&dc, Sys(COLOR_3DDKSHADOW));
        CScopedBrush brush(&dc, CLR_INVALID);
        dc.Rectangle(&rect);
        hot = true;
    } else if (hot || checked) {
        pressed = leftDown && rect.PtInRect(cursor);
        CRect main = rect;
        if (dropDown) {
            pressed = pressed && cursor.x < rect.right - kArrowPart;
            main.right = rect.right - kArrowPart;
        }
        const COLORREF fill = pressed || (hot && checked) ? Highlight(50, -50) : hot ? Highlight(70, -57) : Highlight(80, -66);
        CScopedPen pen(&dc, Sys(COLOR_HIGHLIGHT));
        CScopedBrush brush(&dc, fill);
        dc.Rectangle(&main);
        if (dropDown && pressed) {
            brush.Color(Highlight(70, -66));
            dc.Rectangle(main.right - 1, rect.top, main.right + kArrowPart, rect.bottom);
        } else if (dropDown) {
            dc.MoveTo(rect.right - kArrowIndent, rect.top);
            dc.LineTo(rect.right - kArrowIndent, rect.bottom);
        }
    }
    if (style & TBBS_SEPARATOR) {
        // Placeholders of controls (a command id) show their control instead.
        if (GetItemID(nIndex) == 0) {
            CScopedPen pen(&dc, Face(-15));
            const int x = rect.CenterPoint().x - 1;
            dc.MoveTo(x, rect.top + 2);
            dc.LineTo(x, rect.bottom - 2);
        }
        return;
    }
    if (dropDown) {
        DrawDropArrow(dc, rect, hot ? RGB(0, 0, 0) : Sys(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        rect.right -= kArrowIndent;
    }
    UINT id = 0, buttonStyle = 0;
    int image = -1;
    GetButtonInfo(nIndex, id, buttonStyle, image);
    if (!GetImageList() || image < 0)
        return;
    FlatPictureLook look;
    look.silhouette = !enabled || (hot && !pressed);
    look.silhouetteOffset = hot ? 4 : 3;
    look.silhouetteColor = hotItem ? Highlight(50, -66) : (style & TBBS_INDETERMINATE) ? Face(-20) : Face(-27);
    look.picture = enabled;
    look.pictureOffset = hot && !pressed ? 2 : 3;
    DrawFlatPicture(dc, GetImageList(), image, rect.TopLeft(), GetImageSize(), look);
}
