/*
 * Draws a small text tip on a chart and finds its place. MoveTo stores the rectangle and asks the
 * view for a redraw; Draw then measures the text, places the box and writes the painted area back
 * to m_rect, which the next erase uses. A delayed tip goes through a timer cycle instead of
 * showing at once: MoveTo hides it and starts the Show phase, and OnTimer shows it if the cursor
 * has rested, then starts the Hide phase. One timer serves both phases, with m_phase telling them
 * apart.
 */
#include "HoverTip.h"

#include "ChartDC.h"
#include "KxView.h"

#include <PublicData.h>

#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Window.h>

namespace hovertip {

constexpr int kDelayedTipOffset = 10;
constexpr int kBackgroundColorId = 4;
constexpr int kTipFontId = 2014;
constexpr uint32_t kOptionTextLeft = 0x100000;
constexpr COLORREF kWhite = 0xFFFFFF;

// The settings' own tip font wins over the font table's entry. On null, Draw keeps the font
// already selected in the context.
CFont* TipFont()
{
    CPublicData* settings = GetPublicData();
    if (!settings)
        return nullptr;
    if (settings->m_pTipFont && settings->m_pTipFont->m_font)
        return settings->m_pTipFont->m_font.get();
    FontItem* item = settings->GetFontItem(kTipFontId);
    return item ? item->m_font.get() : nullptr;
}

COLORREF BackgroundColor()
{
    CPublicData* settings = GetPublicData();
    const ColorItem* item = settings ? settings->GetColorItem(kBackgroundColorId) : nullptr;
    return item ? item->GetColor() : 0;
}

}  // namespace hovertip

CHoverTip::CHoverTip(const RECT& rect) : CKxDrawObj(rect) {}

CHoverTip::~CHoverTip()
{
    StopTimer();
}

void CHoverTip::StartTimer(TimerPhase phase, UINT delay)
{
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    if (!window)
        return;
    // One timer id per tip, so the running phase ends before the next begins. Without a window the
    // method has already returned and a running timer goes on.
    StopTimer();
    m_timerWindow = window->m_hWnd;
    m_phase = phase;
    SetTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(this), delay, &CHoverTip::TimerProc);
}

void CHoverTip::StopTimer()
{
    // m_timerWindow has no value before the first StartTimer, so it may be read only while a phase
    // is set.
    if (m_phase != TimerPhase::None)
        KillTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(this));
    m_phase = TimerPhase::None;
}

void CHoverTip::TimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    // The timer id is the tip's address, so the tip must outlive its timer; the destructor stops
    // it for that reason.
    reinterpret_cast<CHoverTip*>(id)->OnTimer();
}

void CHoverTip::OnTimer()
{
    // Copied first, because StopTimer resets m_phase to None. Stopping here also makes each timer
    // fire once.
    const TimerPhase phase = m_phase;
    StopTimer();
    if (phase == TimerPhase::Show) {
        POINT cursor{};
        GetCursorPos(&cursor);
        if (cursor.x == m_cursorAtMove.x && cursor.y == m_cursorAtMove.y)
            SetState(1, GetView());
        // Started even if the cursor moved and the tip stayed hidden; the Hide phase then finds
        // state 0 and changes nothing.
        StartTimer(TimerPhase::Hide, kTipHideDelayMs);
    } else if (phase == TimerPhase::Hide) {
        SetState(0, m_pView);
    }
}

int CHoverTip::MoveTo(const RECT* rect, CKxView* view)
{
    if (!view) {
        CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
        if (window) {
            CClientDC dc(window);
            // m_rect is in logical units, so the view must set up the context before the fill.
            m_pView->OnPrepareDC(&dc);
            dc.FillSolidRect(&m_rect, hovertip::BackgroundColor());
        }
        return 0;
    }
    if (!rect)
        return 0;
    CRect placed = *rect;
    if (TestFlags(kFlagDelayedTip)) {
        // StartTimer takes its window from m_pView, so the view is stored before the timer starts.
        m_pView = view;
        if (view->GetWnd()) {
            GetCursorPos(&m_cursorAtMove);
            SetState(0, view);
            StartTimer(TimerPhase::Show, kTipShowDelayMs);
        }
        // Keeps the tip clear of the cursor: a rectangle at (100, 50) goes to (110, 60).
        placed.OffsetRect(hovertip::kDelayedTipOffset, hovertip::kDelayedTipOffset);
    }
    // The old place is painted over too, else the tip stays drawn there.
    if (GetState() != 0)
        InvalidateRect(m_rect);
    m_rect = placed;
    m_invalidRect = placed;
    view->RedrawObject(this);
    return 1;
}

CRect CHoverTip::PlaceValueBox(CRect box) const
{
    box.left = m_rect.left;
    box.right = m_rect.right;
    // No room below: the box opens upward from the tip's top.
    if (m_rect.bottom < box.bottom)
        box.bottom = 2 * box.top - box.bottom;
    // The flip leaves bottom above top. With top 100, text bottom 130 and tip bottom 120, bottom
    // becomes 70, and normalising gives 70 to 100.
    box.NormalizeRect();
    return box;
}

CRect CHoverTip::PlaceTimeBox(CRect box) const
{
    if (TestFlags(kFlagTipRightAligned))
        box.OffsetRect(m_rect.right - box.right, 0);
    // No room to the right: the box opens leftward from the tip's left.
    if (m_rect.right < box.right)
        box.right = 2 * box.left - box.right;
    // Text from 200 to 280 in a tip ending at 250 flips to 120 to 200. A right-aligned tip has
    // been shifted to 170 to 250 already, so it does not flip.
    box.NormalizeRect();
    return box;
}

void CHoverTip::Draw(CChartDC* dc, const RECT*)
{
    if (!dc || GetState() == 0 || m_text.empty())
        return;
    const bool timeTip = TestFlags(kFlagTimeTip) != 0;
    const bool valueTip = TestFlags(kFlagValueTip) != 0;
    const bool axisTip = timeTip || valueTip;

    CFont* oldFont = nullptr;
    if (CFont* font = hovertip::TipFont())
        oldFont = dc->SelectObject(font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    CRect box = m_rect;
    // DT_CALCRECT draws nothing; it resizes box to the text and keeps its top left corner.
    dc->DrawText(m_text, &box, DT_CALCRECT | (axisTip ? DT_SINGLELINE : DT_WORDBREAK));
    UINT format = axisTip ? DT_SINGLELINE : DT_WORDBREAK;
    if (valueTip) {
        box = PlaceValueBox(box);
        m_rect = box;
        const uint32_t options = GetPublicData() ? GetPublicData()->m_dwOptions : 0;
        format = DT_WORDBREAK | ((options & hovertip::kOptionTextLeft) ? DT_LEFT : DT_RIGHT);
    } else if (timeTip) {
        if (TestFlags(kFlagTipRightAligned))
            format |= DT_RIGHT;
        box = PlaceTimeBox(box);
        m_rect = box;
    }

    dc->FillSolidRect(&box, axisTip ? kAxisTipFill : kHoverTipFill);
    CPen framePen(PS_SOLID, 1, hovertip::kWhite);
    CPen* oldPen = dc->SelectPen(&framePen);
    // A rectangle's right and bottom lie just outside it, so the last painted column and row are
    // one less.
    const int right = box.right - 1;
    const int bottom = box.bottom - 1;
    if (timeTip) {
        dc->MoveTo(box.left, box.top);
        dc->LineTo(right, box.top);
        dc->LineTo(right, bottom);
        dc->LineTo(box.left, bottom);
        dc->LineTo(box.left, box.top);
    } else if (valueTip) {
        dc->MoveTo(box.left, box.top);
        // LineTo leaves out its end point, so the line stops at the box's last column.
        dc->LineTo(box.right, box.top);
        dc->MoveTo(box.left, bottom);
        dc->LineTo(box.right, bottom);
    }
    // framePen dies when Draw returns, so it must leave the context before then.
    dc->SelectPen(oldPen);

    const COLORREF oldColor = dc->SetTextColor(hovertip::kWhite);
    dc->DrawText(m_text, &box, format);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    if (oldFont)
        dc->SelectObject(oldFont);

    // The next erase covers the frame too.
    m_rect = box;
    if (timeTip) {
        m_rect.left -= 1;
        m_rect.right += 2;
        m_rect.bottom += 1;
    } else {
        m_rect.top -= 1;
        m_rect.bottom += 2;
    }
}
