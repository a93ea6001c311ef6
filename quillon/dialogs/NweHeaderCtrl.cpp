/*
 * Draws the ladder's heading and keeps the font and scroll offset that the drawing depends on. A
 * font message stores the handle and calls OnFontChanged, which the heading overrides to repaint.
 * SetItems and SetScrollOffset change the state and invalidate the window, and OnPaint then places
 * each cell through GetItemRect. Both setters also work before the window exists, since they
 * repaint only when there is a handle.
 */
#include "NweHeaderCtrl.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Messages.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WindowDc.h>

#include <numeric>

namespace nweheader {

constexpr int kTextMargin = 4;
constexpr int kHeightPadding = 8;

}  // namespace nweheader

UINT NweTextAlignment(int format)
{
    // The centre bit is tested before the right bit; a format with neither, such as LVCFMT_LEFT,
    // gives DT_LEFT.
    if (format & LVCFMT_CENTER)
        return DT_CENTER;
    return (format & LVCFMT_RIGHT) ? DT_RIGHT : DT_LEFT;
}

BEGIN_MESSAGE_MAP(CNweFontWnd, CWnd)
    ON_MESSAGE(WM_SETFONT, &CNweFontWnd::OnSetFontMessage)
    ON_MESSAGE(WM_GETFONT, &CNweFontWnd::OnGetFontMessage)
END_MESSAGE_MAP()

LRESULT CNweFontWnd::OnSetFontMessage(WPARAM wParam, LPARAM)
{
    m_hFont = HFONT(uint32_t(wParam));
    if (m_hWnd)
        OnFontChanged();
    return 0;
}

LRESULT CNweFontWnd::OnGetFontMessage(WPARAM, LPARAM)
{
    return LRESULT(m_hFont.id);
}

BOOL CNweHeaderCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CNweFontWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

void CNweHeaderCtrl::SetItems(std::vector<NweHeaderItem> items)
{
    m_items = std::move(items);
    if (m_hWnd)
        Invalidate();
}

CRect CNweHeaderCtrl::GetItemRect(int item) const
{
    if (item < 0 || item >= GetItemCount())
        return CRect();
    CRect client;
    GetClientRect(&client);
    // With widths 70 and 50 and an offset of 30, item 0 starts at -30 and item 1 runs from -30 +
    // 70 = 40 to 90.
    int left = -m_nOffset;
    for (int i = 0; i < item; ++i)
        left += m_items[size_t(i)].width;
    return CRect(left, 0, left + m_items[size_t(item)].width, client.bottom);
}

int CNweHeaderCtrl::TotalWidth() const
{
    return std::accumulate(m_items.begin(), m_items.end(), 0,
                           [](int sum, const NweHeaderItem& item) { return sum + item.width; });
}

void CNweHeaderCtrl::SetScrollOffset(int offset)
{
    if (offset == m_nOffset)
        return;
    m_nOffset = offset;
    if (m_hWnd)
        Invalidate();
}

int CNweHeaderCtrl::PreferredHeight()
{
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    // The sample text lends only its height, so it must be measured with the window's font
    // selected; the padding is shared by top and bottom.
    const int height = dc.GetTextExtent("行使价").cy + nweheader::kHeightPadding;
    dc.SelectObject(old);
    return height;
}

void CNweHeaderCtrl::OnPaint()
{
    using namespace nweheader;
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(&client, face);
    CFont* oldFont = dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (int item = 0; item < GetItemCount(); ++item) {
        CRect cell = GetItemRect(item);
        cell.bottom = client.bottom;
        if (cell.right <= client.left || cell.left >= client.right)
            continue;
        dc.Draw3dRect(&cell, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        CRect text = cell;
        text.DeflateRect(kTextMargin, 0);
        const NweHeaderItem& header = m_items[size_t(item)];
        dc.DrawText(header.text, &text, NweTextAlignment(header.format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.SelectObject(oldFont);
}

BOOL CNweHeaderCtrl::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area itself, so erasing first would only add flicker.
    return TRUE;
}
