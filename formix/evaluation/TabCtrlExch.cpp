/*
 * Draws a row of text cells and turns mouse moves and clicks on them into tab states. Each item
 * carries its caption, state and cell rectangle: Layout measures the captions and sets the
 * rectangles, OnPaint draws them, and the mouse handlers test points against them. So a caption
 * change has to be followed by Layout, and a state change by Invalidate. A click goes to the
 * owner's callback first and reaches SelectIndex only when that answers 0.
 */
#include "TabCtrlExch.h"

#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WindowDc.h>

namespace exch_tabs {
// COLORREF holds blue, green, red from the high byte down, so 0x0000FF paints red and 0xFF0000
// blue.
constexpr COLORREF kNormalText = 0x000000;
constexpr COLORREF kSelectedText = 0x0000FF;
constexpr COLORREF kHoverText = 0xFF0000;
constexpr int kTextGap = 2;

// Captions are measured and drawn with the same font, so they always fit their cells.
CFont* StripFont() { return CFont::FromHandle(HFONT(::GetStockObject(SYSTEM_FIXED_FONT))); }
}  // namespace exch_tabs

IMPLEMENT_DYNAMIC(CTabCtrlExch, CWnd)

CTabCtrlExch::CTabCtrlExch() : m_background(::GetSysColor(COLOR_MENU)) {}

CTabCtrlExch::~CTabCtrlExch()
{
    RemoveAll();
    if (m_hWnd)
        DestroyWindow();
}

int CTabCtrlExch::Create(CWnd* parent, UINT id, int count, const CRect& rect)
{
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id))
        return 0;
    // Items of an earlier Create go only once the new window exists; a failed call leaves them as
    // they were.
    RemoveAll();
    for (int i = 0; i < count; ++i)
        m_items.push_back(std::make_unique<Item>());
    Layout();
    return 1;
}

int CTabCtrlExch::SetItem(int index, const std::string& text, int32_t key, int32_t extra)
{
    if (index < 0 || index >= ItemCount())
        return 0;
    Item& item = *m_items[size_t(index)];
    if (!text.empty())
        item.text = text;
    item.key = key;
    item.extra = extra;
    Layout();
    return 1;
}

void CTabCtrlExch::SelectIndex(int index)
{
    // An index outside the list matches no item and so clears the selection.
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->state = int(i) == index ? kSelected : kNormal;
    Invalidate();
}

void CTabCtrlExch::SelectKey(int32_t key)
{
    // Items sharing the key are all selected, and an unknown key leaves none selected.
    for (const auto& item : m_items)
        item->state = item->key == key ? kSelected : kNormal;
    Invalidate();
}

const CTabCtrlExch::Item* CTabCtrlExch::GetItem(int index) const
{
    return index >= 0 && index < ItemCount() ? m_items[size_t(index)].get() : nullptr;
}

COLORREF CTabCtrlExch::StateColour(uint8_t state)
{
    switch (state) {
    case kSelected: return exch_tabs::kSelectedText;
    case kHover: return exch_tabs::kHoverText;
    default: return exch_tabs::kNormalText;
    }
}

void CTabCtrlExch::Layout(const CRect& rect)
{
    if (!m_hWnd)
        return;
    if (!rect.IsRectEmpty()) {
        // The resize may come back through OnSize, which calls Layout with an empty rectangle, so
        // it does not resize again.
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(SW_SHOW);
    }
    GetClientRect(&m_client);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(exch_tabs::StripFont());
    int x = m_client.left;
    for (const auto& item : m_items) {
        const int width = dc.GetTextExtent(item->text).cx;
        // The gap is added before the cell and once more inside it: from x = 0, a caption 8 pixels
        // wide gets the cell 2 to 12, and the next one starts at 14.
        item->rect = CRect(x + exch_tabs::kTextGap, m_client.top, x + exch_tabs::kTextGap + width + exch_tabs::kTextGap,
                           m_client.bottom);
        x = item->rect.right;
    }
    m_client.right = x;
    dc.SelectObject(old);
}

void CTabCtrlExch::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout();
}

void CTabCtrlExch::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CFont* old = dc.SelectObject(exch_tabs::StripFont());
    dc.FillSolidRect(&client, m_background);
    dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.GetTextColor();
    for (const auto& item : m_items) {
        dc.SetTextColor(StateColour(item->state));
        CRect cell = item->rect;
        dc.DrawText(item->text.c_str(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SetTextColor(oldColour);
    dc.SelectObject(old);
}

// A highlighted item counts as a hit even when the point has just left it. The first move outside
// therefore returns true and gets the repaint that removes the highlight; the next one returns
// false and lets OnMouseMove release the capture.
bool CTabCtrlExch::TrackHover(CPoint point)
{
    int remembered = -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = *m_items[i];
        if (item.state == kHover)
            remembered = int(i);
        if (item.rect.PtInRect(point)) {
            if (item.state != kSelected)
                item.state = kHover;
            remembered = int(i);
        } else if (item.state == kHover) {
            item.state = kNormal;
        }
    }
    return remembered != -1;
}

void CTabCtrlExch::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (!TrackHover(point)) {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        return;
    }
    // Held while a tab is lit, so that leaving the strip reaches it.
    Invalidate();
    SetCapture();
}

void CTabCtrlExch::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    int index = -1;
    for (size_t i = 0; i < m_items.size() && index == -1; ++i) {
        if (m_items[i]->rect.PtInRect(point))
            index = int(i);
    }
    // A click beside the cells stands for the selected tab, or for the first when none is
    // selected, and the callback is asked about it too.
    for (size_t i = 0; i < m_items.size() && index == -1; ++i) {
        if (m_items[i]->state == kSelected)
            index = int(i);
    }
    if (index == -1 && !m_items.empty())
        index = 0;
    if (index == -1 || !m_callback)
        return;
    if (m_callback(m_userData, index, m_items[size_t(index)]->key) != 0) {
        TrackHover(CPoint(-1, -1));  // outside every cell
        Invalidate();
        return;
    }
    SelectIndex(index);
}
