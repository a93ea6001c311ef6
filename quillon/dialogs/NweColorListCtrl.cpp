#include "NweColorListCtrl.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Messages.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WindowDc.h>

#include <algorithm>

namespace nwecolorlist {

constexpr UINT kHeaderId = 1;
constexpr UINT kHorizontalBarId = 2;
constexpr UINT kVerticalBarId = 3;
constexpr int kRowPadding = 6;
constexpr int kCellMargin = 2;
constexpr int kLineStep = 20;
constexpr int kWheelStep = 120;
constexpr int kNoteMargin = 8;
// The dialogs' face, for a parent that gives no font.
constexpr int kDefaultPointSize10 = 90;
constexpr const char* kDefaultFace = "宋体";

NweColumnLook WindowLook()
{
    return {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)};
}

}  // namespace nwecolorlist

BEGIN_MESSAGE_MAP(CNweColorListCtrl, CNweFontWnd)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

// The heading and the row heights follow the list's font.
void CNweColorListCtrl::OnFontChanged()
{
    if (m_header.m_hWnd)
        m_header.SetFont(GetFont(), FALSE);
    m_nRowHeight = m_nHeaderHeight = 0;
    Layout();
}

BOOL CNweColorListCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    using namespace nwecolorlist;
    if (!CNweFontWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParentWnd, nID))
        return FALSE;
    const CRect none(0, 0, 0, 0);
    if (!m_header.Create(none, this, kHeaderId) || !m_hScroll.Create(WS_CHILD | SBS_HORZ, none, this, kHorizontalBarId) ||
        !m_vScroll.Create(WS_CHILD | SBS_VERT, none, this, kVerticalBarId))
        return FALSE;
    CFont* font = pParentWnd->GetFont();
    if (!font && m_ownFont.CreatePointFont(kDefaultPointSize10, kDefaultFace))
        font = &m_ownFont;
    SetFont(font, FALSE);
    return TRUE;
}

int CNweColorListCtrl::RowHeight()
{
    if (m_nRowHeight == 0 && m_hWnd) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        m_nRowHeight = dc.GetTextExtent("买入价").cy + nwecolorlist::kRowPadding;
        dc.SelectObject(old);
    }
    return std::max(m_nRowHeight, 1);
}

int CNweColorListCtrl::HeaderHeight()
{
    if (m_nHeaderHeight == 0 && m_header.m_hWnd)
        m_nHeaderHeight = m_header.PreferredHeight();
    return m_nHeaderHeight;
}

void CNweColorListCtrl::SetColumns(std::vector<NweHeaderItem> columns)
{
    m_looks.resize(columns.size(), nwecolorlist::WindowLook());
    m_header.SetItems(std::move(columns));
    Layout();
}

void CNweColorListCtrl::SetColumnLook(int column, const NweColumnLook& look)
{
    if (column < 0 || size_t(column) >= m_looks.size())
        return;
    m_looks[size_t(column)] = look;
    Invalidate();
}

void CNweColorListCtrl::SetRows(std::vector<std::vector<std::string>> rows)
{
    m_rows = std::move(rows);
    m_nSelected = -1;
    m_nTopRow = 0;
    Layout();
}

std::string CNweColorListCtrl::GetItemText(int row, int column) const
{
    if (row < 0 || row >= GetItemCount() || column < 0 || size_t(column) >= m_rows[size_t(row)].size())
        return {};
    return m_rows[size_t(row)][size_t(column)];
}

CRect CNweColorListCtrl::BodyRect()
{
    CRect body;
    GetClientRect(&body);
    body.top = std::min(body.bottom, body.top + HeaderHeight());
    if (m_vScroll.m_hWnd && m_vScroll.IsWindowVisible())
        body.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (m_hScroll.m_hWnd && m_hScroll.IsWindowVisible())
        body.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    return body;
}

int CNweColorListCtrl::VisibleRows()
{
    return std::max(1, BodyRect().Height() / RowHeight());
}

// Shows the bars the content needs and keeps the positions inside them.
void CNweColorListCtrl::Layout()
{
    if (!m_hWnd || !m_header.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int contentWidth = m_header.TotalWidth();
    const int bodyHeight = client.Height() - HeaderHeight();
    bool horizontal = contentWidth > client.Width();
    bool vertical = GetItemCount() * RowHeight() > bodyHeight - (horizontal ? barHeight : 0);
    horizontal = contentWidth > client.Width() - (vertical ? barWidth : 0);
    const int width = client.Width() - (vertical ? barWidth : 0);
    const int height = client.Height() - (horizontal ? barHeight : 0);
    m_header.MoveWindow(CRect(0, 0, width, HeaderHeight()));
    m_hScroll.MoveWindow(CRect(0, height, width, client.bottom));
    m_vScroll.MoveWindow(CRect(width, 0, client.right, height));
    m_hScroll.ShowWindow(horizontal ? SW_SHOW : SW_HIDE);
    m_vScroll.ShowWindow(vertical ? SW_SHOW : SW_HIDE);

    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = std::max(contentWidth - 1, 0);
    info.nPage = UINT(std::max(width, 1));
    info.nPos = std::clamp(m_header.ScrollOffset(), 0, std::max(contentWidth - width, 0));
    m_hScroll.SetScrollInfo(&info);
    const int columnOffset = horizontal ? info.nPos : 0;
    info.nMax = std::max(GetItemCount() - 1, 0);
    info.nPage = UINT(VisibleRows());
    info.nPos = std::clamp(m_nTopRow, 0, std::max(GetItemCount() - VisibleRows(), 0));
    m_vScroll.SetScrollInfo(&info);
    m_nTopRow = vertical ? info.nPos : 0;
    m_header.SetScrollOffset(columnOffset);
    Invalidate();
    if (columnsMoved)
        columnsMoved();
}

void CNweColorListCtrl::ScrollTo(int column, int row)
{
    m_header.SetScrollOffset(column);
    m_nTopRow = row;
    Layout();
}

void CNweColorListCtrl::OnSize(UINT nType, int cx, int cy)
{
    CNweFontWnd::OnSize(nType, cx, cy);
    Layout();
}

int CNweColorListCtrl::NewPosition(UINT code, UINT thumb, int current, int line, int page)
{
    switch (code) {
    case SB_LINELEFT: return current - line;
    case SB_LINERIGHT: return current + line;
    case SB_PAGELEFT: return current - page;
    case SB_PAGERIGHT: return current + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return int(thumb);
    case SB_LEFT: return 0;
    case SB_RIGHT: return 1 << 30;
    default: return current;
    }
}

void CNweColorListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    ScrollTo(NewPosition(nSBCode, nPos, HorizontalScroll(), nwecolorlist::kLineStep, BodyRect().Width()), m_nTopRow);
}

void CNweColorListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    ScrollTo(HorizontalScroll(), NewPosition(nSBCode, nPos, m_nTopRow, 1, VisibleRows()));
}

BOOL CNweColorListCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    ScrollTo(HorizontalScroll(), m_nTopRow - 3 * zDelta / nwecolorlist::kWheelStep);
    return TRUE;
}

void CNweColorListCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CNweFontWnd::OnLButtonDown(nFlags, point);
    SetFocus();
    const CRect body = BodyRect();
    if (!body.PtInRect(point))
        return;
    const int row = m_nTopRow + (point.y - body.top) / RowHeight();
    m_nSelected = row < GetItemCount() ? row : -1;
    Invalidate();
}

void CNweColorListCtrl::PaintRows(CDC& dc, const CRect& body)
{
    using namespace nwecolorlist;
    CPen dotted(PS_DOT, 1, kRowPairLineColor);
    const int rowHeight = RowHeight();
    for (int row = m_nTopRow, top = body.top; row < GetItemCount() && top < body.bottom; ++row, top += rowHeight) {
        const bool selected = row == m_nSelected;
        for (int column = 0; column < GetColumnCount(); ++column) {
            CRect cell = m_header.GetItemRect(column);
            cell.top = top;
            cell.bottom = top + rowHeight;
            if (cell.right <= body.left || cell.left >= body.right)
                continue;
            const NweColumnLook& look = m_looks[size_t(column)];
            dc.FillSolidRect(&cell, selected ? GetSysColor(COLOR_HIGHLIGHT) : look.background);
            dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : look.text);
            CFont* old = dc.SelectObject(GetFont());
            const std::string value = GetItemText(row, column);
            CRect text = cell;
            text.DeflateRect(kCellMargin, 0);
            if (dc.GetTextExtent(value).cx > text.Width())
                text = cell;  // a long number keeps its digits rather than its margins
            dc.DrawText(value, &text,
                        NweTextAlignment(m_header.Items()[size_t(column)].format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            dc.SelectObject(old);
        }
        if (row % 2 == 1) {
            CPen* old = dc.SelectObject(&dotted);
            dc.MoveTo(body.left, top + rowHeight - 1);
            dc.LineTo(body.right, top + rowHeight - 1);
            dc.SelectObject(old);
        }
    }
}

void CNweColorListCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect body = BodyRect();
    CRect under = client;
    under.top = body.top;
    dc.FillSolidRect(&under, GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    if (GetItemCount() == 0) {
        CFont* old = dc.SelectObject(GetFont());
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        CRect note = body;
        note.DeflateRect(nwecolorlist::kNoteMargin, nwecolorlist::kNoteMargin);
        dc.DrawText(m_strEmpty, &note, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(old);
        return;
    }
    PaintRows(dc, body);
}

BOOL CNweColorListCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
