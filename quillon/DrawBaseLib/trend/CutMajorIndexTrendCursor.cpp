/*
 * Moves the cross cursor over the index's minute figures by keys and mouse, and switches the price
 * figure's percentage column. Key presses and mouse hits both end in DrawCrossCursor, which erases
 * the old line, stores the new minute, moves the figures' own cursors and fills the data box. The
 * line is XORed onto the window, so the stored minute has to stay the one last drawn. HitTest
 * remembers the figure under the mouse, and the handle methods work on that figure.
 */
#include "CutMajorIndexTrend.h"

#include "CutStockTrend.h"
#include "MajorIndexTrend.h"
#include "MinuteFigures.h"
#include "TrendMarket.h"

#include <ChartDC.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <memory>

namespace majorindexcursor {

constexpr int kIndexCursorLineItem = 55;
constexpr UINT kIndexEnterKey = 13;
constexpr UINT kIndexEscapeKey = 27;
constexpr UINT kIndexShiftEnterCommand = 30085;
constexpr UINT kIndexEndKey = 35;
constexpr UINT kIndexHomeKey = 36;
constexpr UINT kIndexLeftKey = 37;
constexpr UINT kIndexRightKey = 39;
constexpr UINT kIndexChartCursorId = 28550;
constexpr int kIndexInfoKindOfBrowser = 96;
// The price figure's percentage column and its right-hand texts.
constexpr uint32_t kIndexPercentFlags = 0x20020;

bool IndexControlDown()
{
    // The high bit tells that the key is down; the low bit is only its toggle state.
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool IndexShiftDown()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

}  // namespace majorindexcursor

using namespace majorindexcursor;

std::vector<std::string> CCutMajorIndexTrend::CursorTexts(int32_t slot) const
{
    if (!m_stock || slot < 0 || slot >= m_series.Filled())
        return {};
    // The clock time is hours times 100 plus minutes, so 1305 is shown as "+13:05".
    const int32_t hhmm = SlotClockTime(m_stock->code.marketType, slot);
    const int32_t price = m_series.Records()[slot].price;
    const int32_t previous = PrevClose();
    const int unit = GetStockPriceUnit(&m_stock->code);
    const auto decimals = int16_t(GetCodeDecimals(&m_stock->code));
    // A price of 0 is not set against the previous close, since the change would read as a fall by
    // the whole close.
    return {
        kx::Format("+%02d:%02d", hhmm / 100, hhmm % 100),
        FormatIntValueText(price, previous, unit, decimals, 0),
        price > 0 ? FormatIntValueText(price - previous, 0, unit, decimals, 0) : FormatIntValueText(0, 0, 0, 0, 0),
        FormatUIntValueText(unsigned(m_series.Volumes()[slot]), 0, 1, 0, 0),
    };
}

void CCutMajorIndexTrend::DrawCursorLine(CDC& dc) const
{
    const CKxMinuteFigure* volume = m_volumeFigure;
    // The line takes its x from the volume figure's bars, so a minute without a bar, or the -1 of
    // no cursor, draws nothing.
    if (m_cursorMinute < 0 || m_cursorMinute >= int32_t(volume->m_pBarPos.size()))
        return;
    const ColorItem* item = GetChartColorItem(kIndexCursorLineItem);
    CPen pen(PS_SOLID, 1, item ? item->GetColor() : RGB(128, 128, 128));
    CPen* oldPen = dc.SelectObject(&pen);
    const int oldMode = dc.SetROP2(R2_XORPEN);
    const int x = int(volume->m_pBarPos[size_t(m_cursorMinute)].x);
    dc.MoveTo(x, m_rect.top + m_priceFigure->GetPainter()->m_margins[1] + 1);
    // The line ends at the last of MinuteFigures, which is virtual, so it also crosses figures
    // that a derived region adds.
    dc.LineTo(x, m_rect.bottom - MinuteFigures().back()->GetPainter()->m_margins[3]);
    dc.SetROP2(oldMode);
    // The old pen goes back before the local pen is destroyed, since GDI can't delete a pen that
    // is still selected.
    dc.SelectObject(oldPen);
}

void CCutMajorIndexTrend::Draw(CChartDC* dc, const RECT*)
{
    if (dc && m_cursorMode != kCursorModeNone)
        DrawCursorLine(*dc);
}

void CCutMajorIndexTrend::DrawCrossCursor(int slot, int, CKxView* view)
{
    if (slot == m_cursorMinute)
        return;
    CWnd* window = view ? view->GetWnd() : nullptr;
    // Without a window nothing is drawn, but the cursor's state, the figures' cursors and the data
    // box still follow the slot.
    std::unique_ptr<CClientDC> dc(window ? new CClientDC(window) : nullptr);
    // Drawing the old line again erases it: the pen XORs.
    if (dc)
        DrawCursorLine(*dc);
    if (slot < 0) {
        m_cursorMode = kCursorModeNone;
        if (view)
            view->ShowHoverTip(0);
    } else if (m_cursorMode == kCursorModeNone) {
        // Only a hidden cursor switches to mode 1; a mode set through SetCursorMode is kept.
        m_cursorMode = 1;
        if (view)
            view->ShowHoverTip(1);
    }
    // The erasing above must come before this, since DrawCursorLine reads the minute from here.
    m_cursorMinute = slot;
    if (slot < 0)
        return;
    // The figures move before the new line is drawn, because a scroll changes the bar positions
    // that give its x.
    MoveFigureCursors(slot, view);
    if (dc)
        DrawCursorLine(*dc);
    m_cursorTexts = CursorTexts(slot);
    ShowDetailTable(&m_cursorTexts, 0, 1, view != nullptr, 0);
}

void CCutMajorIndexTrend::MoveFigureCursors(int slot, CKxView* view)
{
    m_priceFigure->SetCursorIndex(slot, view, nullptr);
    m_volumeFigure->SetCursorIndex(slot, view, nullptr);
}

void CCutMajorIndexTrend::SetCursorMode(int mode)
{
    if (mode != 0) {
        m_cursorMode = mode;
        return;
    }
    m_cursorMode = kCursorModeNone;
    ShowHoverTip(0, RECT{});
}

// Turns the key into a target minute and leaves the move to DrawCrossCursor. Keys that don't
// concern the cursor go to the base class.
int CCutMajorIndexTrend::OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view)
{
    const int32_t last = m_series.Filled() - 1;
    const int32_t first = m_priceFigure->GetFirstVisible();
    const int32_t visible = std::max(1, m_priceFigure->GetVisibleCount());
    // The right end stops at the last filled minute: with 100 filled, the first visible at 60 and
    // 120 visible, it is min(99, 179) = 99.
    const int32_t visibleEnd = std::min(last, first + visible - 1);
    const bool control = IndexControlDown();
    const bool shown = m_cursorMode != kCursorModeNone;
    int32_t target = m_cursorMinute;
    switch (key) {
    case kIndexEnterKey:
        return OnEnterKey(repeat, flags, view);
    case kIndexEscapeKey:
        if (!shown)
            return 0;
        // A target of -1 makes DrawCrossCursor hide the cursor and its tip.
        target = -1;
        break;
    case kIndexEndKey:
        if (!shown && last < 0)
            return 1;
        // Ctrl reaches the last filled minute even when it is scrolled out of sight, but only with
        // the cursor already shown.
        target = shown && control ? last : visibleEnd;
        break;
    case kIndexHomeKey:
        if (!shown && last < 0)
            return 1;
        target = shown && control ? 0 : first;
        break;
    case kIndexLeftKey:
        if (!shown) {
            if (last < 0)
                return 1;
            target = visibleEnd;
            break;
        }
        // With Ctrl the step is a quarter of the visible minutes, 60 of 240.
        target = m_cursorMinute - (control ? visible / 4 : 1);
        // A step past the start stops at minute 0 while the plot is scrolled; otherwise the cursor
        // stays and the key returns 0.
        if (target < 0) {
            if (first == 0)
                return 0;
            target = 0;
        }
        break;
    case kIndexRightKey:
        if (!shown) {
            if (last < 0)
                return 1;
            // A hidden cursor enters at the left edge with the right key, and at the right edge
            // with the left key.
            target = first;
            break;
        }
        target = std::min(last, m_cursorMinute + (control ? visible / 4 : 1));
        break;
    default:
        return CCutBase::OnKeyDown(key, repeat, flags, view);
    }
    DrawCrossCursor(target, -1, view);
    // Moving the cursor can scroll the price figure; then the whole region has to be redrawn, not
    // just the line.
    if (m_priceFigure->GetFirstVisible() != first && view)
        view->RedrawObject(this);
    return 1;
}

int CCutMajorIndexTrend::OnEnterKey(UINT repeat, UINT flags, CKxView* view)
{
    // Shift is tested first, so Ctrl+Shift+Enter runs the page command.
    if (IndexShiftDown()) {
        if (CMainDataManager* manager = GetMainDataManager(m_pView))
            manager->RunPageCommand(kIndexShiftEnterCommand, 0);
        return 1;
    }
    if (!IndexControlDown())
        return CCutBase::OnKeyDown(kIndexEnterKey, repeat, flags, view);
    // Ctrl+Enter opens the cursor minute's first information item.
    if (const InfoDateGroup* group = InfoGroupAt(m_cursorMinute))
        OpenTrendInfoBrowser(TrendInfoOpen{"infopath.ini", "%s分时资讯路径", m_stock.get(), m_infoList.get(),
                                           &group->records.front(), kIndexInfoKindOfBrowser});
    // The result is the same when the minute has no information and nothing was opened.
    return 2;
}

// ---------------------------------------------------------------- mouse and display mode

void CCutMajorIndexTrend::FollowHit(int hit, CKxView* view)
{
    // With 240 minutes filled, a hit of 31 moves the cursor to minute 30. Hits of 0 or below,
    // minutes not yet filled and the cursor's own minute change nothing.
    if (hit >= 1 && hit <= m_series.Filled() && hit != m_cursorMinute + 1)
        DrawCrossCursor(hit - 1, -1, view);
}

int CCutMajorIndexTrend::HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM)
{
    // If no shown figure holds the point, the figure of the last hit stays and is asked instead.
    for (CDrawTechKLine* figure : MinuteFigures())
        if (figure->GetState() != 0 && figure->Rect().PtInRect(POINT{x, y})) {
            m_hoverFigure = figure;
            break;
        }
    if (!m_hoverFigure)
        return 0;
    const int hit = m_hoverFigure->HitTest(x, y, view, selected, 0);
    if (selected)
        FollowHit(hit, view);
    return hit;
}

void CCutMajorIndexTrend::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    if (!m_hoverFigure)
        return;
    // Negative handles belong to the figure; for others the hit test is repeated so that the
    // cursor follows the mouse.
    if (handle < 0) {
        m_hoverFigure->MoveHandleTo(handle, x, y, view);
        return;
    }
    FollowHit(m_hoverFigure->HitTest(x, y, view, TRUE, 0), view);
}

HCURSOR CCutMajorIndexTrend::GetHandleCursor(int handle)
{
    if (handle < 0 && m_hoverFigure)
        return m_hoverFigure->GetHandleCursor(handle);
    return KxLoadCursorResource(kIndexChartCursorId);
}

void CCutMajorIndexTrend::OnOpen(BOOL handle, CKxView* view)
{
    // The BOOL carries a handle number here, which works because BOOL is an int.
    if (handle < 0 && m_hoverFigure)
        m_hoverFigure->OnOpen(handle, view);
}

int CCutMajorIndexTrend::GetDisplayMode()
{
    return IsLeadPage() ? 1 : m_displayMode;
}

void CCutMajorIndexTrend::SetDisplayMode(int mode)
{
    if (IsLeadPage() || mode == m_displayMode || !m_priceFigure)
        return;
    m_displayMode = mode;
    // This is a reference, so the assignment below changes the painter's own flags.
    uint32_t& style = m_priceFigure->GetPainter()->m_dwStyle;
    style = mode != 0 ? style | kIndexPercentFlags : style & ~kIndexPercentFlags;
    // Layout takes a writable rectangle, so it gets a copy and not the region's own.
    RECT area = m_rect;
    Layout(&area, m_pView, 1);
}
