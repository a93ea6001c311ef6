#include "SkinScrollBar.h"

#include <algorithm>
#include <utility>

#include "kxplat/Dc.h"
#include "kxplat/Input.h"
#include "kxplat/WidgetWindow.h"
#include "kxplat/WindowDc.h"

IMPLEMENT_DYNAMIC(CSkinScrollBar, CScrollBar)

namespace skinscroll {

constexpr int kColumns = 9;
constexpr int kRows = 3;
constexpr int kThumbEnds = 3;  // pixels copied whole at each end of the thumb
enum Row : int { kNormal = 0, kHot = 1, kPressed = 2 };

// The skin column of a part: vertical bars use columns 0-3, horizontal 4-7.
int ColumnOf(int part, bool vertical)
{
    int column = 0;
    switch (part) {
    case CSkinScrollBar::kLineUp: column = 0; break;
    case CSkinScrollBar::kLineDown: column = 1; break;
    case CSkinScrollBar::kThumb: column = 2; break;
    default: column = 3; break;
    }
    return vertical ? column : column + 4;
}

// Fills the destination with copies of the cell, clipping the last ones.
void TileBlt(CDC& dc, const CRect& dest, CDC& skin, const CRect& cell)
{
    for (int y = dest.top; y < dest.bottom; y += cell.Height())
        for (int x = dest.left; x < dest.right; x += cell.Width())
            dc.BitBlt(x, y, std::min(cell.Width(), dest.right - x), std::min(cell.Height(), dest.bottom - y), &skin,
                      cell.left, cell.top, SRCCOPY);
}

// The thumb: its ends copied whole from the cell's ends, the middle tiled.
void DrawThumb(CDC& dc, const CRect& dest, CDC& skin, const CRect& cell, bool vertical)
{
    if (dest.IsRectEmpty())
        return;
    const int ends = kThumbEnds;
    if (vertical) {
        dc.BitBlt(dest.left, dest.top, dest.Width(), ends, &skin, cell.left, cell.top, SRCCOPY);
        dc.BitBlt(dest.left, dest.bottom - ends, dest.Width(), ends, &skin, cell.left, cell.bottom - ends, SRCCOPY);
        TileBlt(dc, CRect(dest.left, dest.top + ends, dest.right, dest.bottom - ends), skin,
                CRect(cell.left, cell.top + ends, cell.right, cell.bottom - ends));
    } else {
        dc.BitBlt(dest.left, dest.top, ends, dest.Height(), &skin, cell.left, cell.top, SRCCOPY);
        dc.BitBlt(dest.right - ends, dest.top, ends, dest.Height(), &skin, cell.right - ends, cell.top, SRCCOPY);
        TileBlt(dc, CRect(dest.left + ends, dest.top, dest.right - ends, dest.bottom), skin,
                CRect(cell.left + ends, cell.top, cell.right - ends, cell.bottom));
    }
}

}  // namespace skinscroll

CSkinScrollBar::CSkinScrollBar() { m_info.nTrackPos = -1; }
CSkinScrollBar::~CSkinScrollBar() = default;

BOOL CSkinScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CScrollBar::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ShowOwnFace();
    CRect client;
    GetClientRect(&client);
    m_nLength = IsVertical() ? client.Height() : client.Width();
    return TRUE;
}

void CSkinScrollBar::PreSubclassWindow()
{
    ShowOwnFace();
    CRect client;
    GetClientRect(&client);
    m_nLength = IsVertical() ? client.Height() : client.Width();
}

CRect CSkinScrollBar::SetSkin(HBITMAP hSkin)
{
    m_hSkin = hSkin;
    BITMAP info{};
    if (hSkin && ::GetObject(hSkin, sizeof info, &info)) {
        m_nCell = info.bmWidth / skinscroll::kColumns;
        m_nRowHeight = info.bmHeight / skinscroll::kRows;
    }
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    if (IsVertical())
        rect.right = rect.left + m_nCell;
    else
        rect.bottom = rect.top + m_nCell;
    return rect;
}

int CSkinScrollBar::ThumbLength(int track, int range) const
{
    if (track <= 5 || range == 0)
        return 0;
    const int span = m_info.nMax - m_info.nMin + 1;
    return std::max(span > 0 ? int(m_info.nPage) * track / span : 0, 6);
}

CSkinScrollBar::Layout CSkinScrollBar::Measure() const
{
    Layout l{};
    l.length = m_nLength;
    l.track = std::max(l.length - 2 * m_nCell, 0);
    l.range = std::max(m_info.nMax - m_info.nMin - int(m_info.nPage) + 1, 0);
    l.arrow = l.track == 0 ? l.length / 2 : m_nCell;
    l.thumb = ThumbLength(l.track, l.range);
    const int position = m_info.nTrackPos != -1 && m_bDragging ? m_info.nTrackPos : m_info.nPos;
    l.thumbStart = l.arrow + (l.range != 0 ? position * (l.track - l.thumb) / l.range : (l.track - l.thumb) / 2);
    return l;
}

CRect CSkinScrollBar::GetPartRect(int nPart) const
{
    const Layout l = Measure();
    int from = 0, to = 0;
    switch (nPart) {
    case kLineUp: from = 0, to = l.arrow; break;
    case kPageUp: from = l.arrow, to = l.thumbStart; break;
    case kThumb: from = l.thumbStart, to = l.thumbStart + l.thumb; break;
    case kPageDown: from = l.thumbStart + l.thumb, to = l.length - l.arrow; break;
    case kLineDown: from = l.length - l.arrow, to = l.length; break;
    default: return CRect();
    }
    return IsVertical() ? CRect(0, from, m_nCell, to) : CRect(from, 0, to, m_nCell);
}

int CSkinScrollBar::HitTest(int x, int y) const
{
    const int along = IsVertical() ? y : x;
    if (along < 0)
        return kNone;
    for (int part : {kLineUp, kPageUp, kThumb, kPageDown, kLineDown}) {
        const CRect r = GetPartRect(part);
        const int from = IsVertical() ? r.top : r.left, to = IsVertical() ? r.bottom : r.right;
        if (along >= from && along < to)
            return part;
    }
    return kNone;
}

LRESULT CSkinScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
    if (message == SBM_SETSCROLLINFO && info) {
        if (info->fMask & SIF_PAGE)
            m_info.nPage = info->nPage;
        if (info->fMask & SIF_POS)
            m_info.nPos = info->nPos;
        if (info->fMask & SIF_RANGE) {
            m_info.nMin = info->nMin;
            m_info.nMax = info->nMax;
        }
        if (wParam)
            Invalidate(FALSE);
        return 1;
    }
    if (message == SBM_GETSCROLLINFO && info) {
        if (info->fMask & SIF_PAGE)
            info->nPage = m_info.nPage;
        if (info->fMask & SIF_POS)
            info->nPos = m_info.nPos;
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = m_info.nTrackPos;
        if (info->fMask & SIF_RANGE) {
            info->nMin = m_info.nMin;
            info->nMax = m_info.nMax;
        }
        return 1;
    }
    // The position and range calls answer from the same information, so a
    // window that sets the position moves the thumb that is drawn.
    switch (message) {
    case SBM_GETPOS: return m_info.nPos;
    case SBM_SETPOS: {
        const int previous = std::exchange(m_info.nPos, int(wParam));
        if (lParam)
            Invalidate(FALSE);
        return previous;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_info.nMin;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_info.nMax;
        return TRUE;
    case SBM_SETRANGE:
        m_info.nMin = int(wParam);
        m_info.nMax = std::max(int(lParam), m_info.nMin);
        Invalidate(FALSE);
        return m_info.nPos;
    default: break;
    }
    return CScrollBar::WindowProc(message, wParam, lParam);
}

void CSkinScrollBar::SendScroll(UINT nCode, int nPos)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(WORD(nCode), WORD(nPos)), LPARAM(m_hWnd.id));
}

void CSkinScrollBar::OnSize(UINT nType, int cx, int cy)
{
    CScrollBar::OnSize(nType, cx, cy);
    m_nLength = IsVertical() ? cy : cx;
}

BOOL CSkinScrollBar::OnEraseBkgnd(CDC*) { return TRUE; }

int CSkinScrollBar::RowOf(int nPart) const
{
    using namespace skinscroll;
    if (nPart == kPageUp || nPart == kPageDown)
        return kNormal;  // the track has one row
    if ((nPart == m_nPressed && !m_bOutside) || (nPart == kThumb && m_bDragging))
        return kPressed;
    return nPart == m_nHot ? kHot : kNormal;
}

void CSkinScrollBar::DrawPart(CDC& dc, CDC& skin, int nPart, int nRow) const
{
    using namespace skinscroll;
    const CRect dest = GetPartRect(nPart);
    const int column = ColumnOf(nPart, IsVertical());
    const CRect cell(column * m_nCell, nRow * m_nRowHeight, (column + 1) * m_nCell, nRow * m_nRowHeight + m_nCell);
    if (nPart == kThumb)
        DrawThumb(dc, dest, skin, cell, IsVertical());
    else if (nPart == kPageUp || nPart == kPageDown)
        TileBlt(dc, dest, skin, cell);
    else if (dest.Size() == cell.Size())
        dc.BitBlt(dest.left, dest.top, dest.Width(), dest.Height(), &skin, cell.left, cell.top, SRCCOPY);
    else
        dc.StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), &skin, cell.left, cell.top, cell.Width(),
                      cell.Height(), SRCCOPY);
}

void CSkinScrollBar::OnPaint()
{
    CPaintDC dc(this);
    if (!m_hSkin || m_nCell <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    CDC skin;
    skin.CreateCompatibleDC(&dc);
    CBitmap* old = skin.SelectObject(CBitmap::FromHandle(m_hSkin));
    for (int part : {kLineUp, kLineDown, kThumb, kPageUp, kPageDown})
        DrawPart(dc, skin, part, RowOf(part));
    skin.SelectObject(old);
}

void CSkinScrollBar::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    const int part = HitTest(point.x, point.y);
    if (part == kThumb) {
        m_bDragging = true;
        m_ptDragStart = point;
        m_nDragStartPos = m_info.nPos;
        m_info.nTrackPos = m_info.nPos;
    } else if (part != kNone) {
        m_nPressed = part;
        SendScroll(UINT(part), 0);
        SetTimer(kFirstRepeatTimer, kFirstRepeatDelay, nullptr);
        m_bOutside = false;
    }
    Invalidate(FALSE);
}

void CSkinScrollBar::OnLButtonDblClk(UINT, CPoint) {}

void CSkinScrollBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFirstRepeatTimer) {
        KillTimer(kFirstRepeatTimer);
        m_bRepeating = true;
        SetTimer(kRepeatTimer, kRepeatDelay, nullptr);
        Repeat();
    } else if (nIDEvent == kRepeatTimer) {
        Repeat();
    } else {
        CScrollBar::OnTimer(nIDEvent);
    }
}

void CSkinScrollBar::StopRepeat()
{
    KillTimer(m_bRepeating ? kRepeatTimer : kFirstRepeatTimer);
    m_bRepeating = false;
}

void CSkinScrollBar::Repeat()
{
    if (m_bOutside || m_nPressed == kNone)
        return;
    bool stop = false;
    if (m_nPressed == kLineUp)
        stop = m_info.nPos == m_info.nMin;
    else if (m_nPressed == kLineDown)
        stop = m_info.nPos == m_info.nMax;
    else {
        // Paging stops once the thumb has come to the mouse.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        const CRect thumb = GetPartRect(kThumb);
        const int along = Along(cursor);
        stop = IsVertical() ? (along >= thumb.top && along < thumb.bottom) : (along >= thumb.left && along < thumb.right);
    }
    if (stop)
        StopRepeat();
    else
        SendScroll(UINT(m_nPressed), 0);
}

void CSkinScrollBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        m_bTracking = TrackMouseEvent(&track) != FALSE;
    }
    if (m_bDragging) {
        const Layout l = Measure();
        const int thumb = ThumbLength(l.track, l.range);
        int position = m_nDragStartPos
                       + (l.track != thumb ? l.range * (Along(point) - Along(m_ptDragStart)) / (l.track - thumb) : 0);
        if (position < m_info.nMin)
            position = m_info.nMin;
        else if (position > l.range)
            position = l.range;
        if (position != m_info.nTrackPos) {
            m_info.nTrackPos = position;
            Invalidate(FALSE);
            SendScroll(SB_THUMBTRACK, position);
        }
    } else if (m_nPressed == kNone) {
        const int hot = HitTest(point.x, point.y);
        if (hot != m_nHot) {
            m_nHot = hot;
            Invalidate(FALSE);
        }
    } else {
        const bool outside = !GetPartRect(m_nPressed).PtInRect(point);
        if (outside != m_bOutside) {
            m_bOutside = outside;
            Invalidate(FALSE);
        }
    }
    CScrollBar::OnMouseMove(nFlags, point);
}

void CSkinScrollBar::OnMouseLeave()
{
    m_bTracking = false;
    if (m_nPressed == kNone && !m_bDragging && m_nHot != kNone) {
        m_nHot = kNone;
        Invalidate(FALSE);
    }
}

void CSkinScrollBar::OnLButtonUp(UINT, CPoint point)
{
    ::ReleaseCapture();
    if (m_bDragging) {
        m_bDragging = false;
        SendScroll(SB_THUMBPOSITION, m_info.nTrackPos);
        m_info.nTrackPos = -1;
        m_nHot = HitTest(point.x, point.y);
    } else if (m_nPressed != kNone) {
        StopRepeat();
        m_nPressed = kNone;
    }
    Invalidate(FALSE);
}

// ---------------------------------------------------------------- CNotifyScrollBar

void CNotifyScrollBar::SetNotifyWindow(HWND hWnd)
{
    if (hWnd != m_hNotify || !hWnd)
        m_hNotify = hWnd;
}

void CNotifyScrollBar::SendScroll(UINT nCode, int nPos)
{
    if (m_hNotify)
        ::SendMessage(m_hNotify, IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(WORD(nCode), WORD(nPos)),
                      reinterpret_cast<LPARAM>(this));
}

void CNotifyScrollBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CSkinScrollBar::OnLButtonDown(nFlags, point);
    OnBarClick(nFlags, point.x, point.y);
}

int CNotifyScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    const int old = GetInfo().nPos;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = nPos;
    SetScrollInfo(&info, bRedraw);
    return old;
}

void CNotifyScrollBar::SetScrollRange(int nMin, int nMax, BOOL bRedraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = nMin;
    info.nMax = nMax;
    SetScrollInfo(&info, bRedraw);
}

void CNotifyScrollBar::ShowScrollBar(BOOL bShow) { ShowWindow(bShow ? SW_SHOW : SW_HIDE); }

BOOL CNotifyScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    return BOOL(SendMessage(SBM_SETSCROLLINFO, WPARAM(bRedraw), reinterpret_cast<LPARAM>(lpScrollInfo)));
}

BOOL CNotifyScrollBar::EnableScrollBar(UINT nArrowFlags) { return EnableWindow(nArrowFlags == 0); }
