// The minute trend region's commands: the day count, today, the 10% scale
// and the overlays' removal.
#include "CutStockTrend.h"

#include <KxView.h>

#include <algorithm>
#include <optional>

namespace trendcommands {

// Turns command ids into changes of the region's day range, price scale and overlays. OnCommand
// tries the day commands first, then the fixed ids, and passes what is left to the hovered figure
// if its state is not 0. A smaller day count trims held days through DropOldestDays; the scale
// command goes through ToggleScaleMode, which parks a held ratio in g_heldRatio until it is
// restored.
constexpr UINT kTodayCommand = 30068;
constexpr UINT kDayCountCommandBase = 30146;  // + n: n earlier days
constexpr UINT kFirstDayCountCommand = 30147;
constexpr UINT kLastDayCountCommand = 30157;
constexpr UINT kTenPercentCommand = 30091;
constexpr UINT kRemoveSelectedOverlayCommand = 28722;
constexpr UINT kRangeStatisticsCommand = 28716;
constexpr double kTenPercentRatio = 0.1;

// The held ratio the 10% scale replaced, shared by every region.
std::optional<double> g_heldRatio;

}  // namespace trendcommands

using namespace trendcommands;

int CCutStockTrend::OnCommand(UINT id, LPARAM value)
{
    if (id == kTodayCommand) {
        m_earlierDays = 0;
        m_days.clear();
        RemoveFlags(kTrendMultiDay);
        ResetForOwnStock();
        return 1;
    }
    if (id >= kFirstDayCountCommand && id <= kLastDayCountCommand) {
        m_earlierDays = int32_t(id - kDayCountCommandBase);
        AddFlags(kTrendMultiDay);
        if (TestFlags(kTrendTickChart)) {
            RemoveFlags(kTrendTickChart);
            m_days.clear();
            ResetForOwnStock();
            m_wantToday = true;
        } else {
            m_wantToday = false;
        }
        RemoveAllOverlays(false);
        // With 5 days held and 3 wanted this drops 2; with 3 held and 5 wanted the count is -2 and
        // nothing is dropped.
        DropOldestDays(int32_t(m_days.size()) - m_earlierDays);
        return 1;
    }
    switch (id) {
    case kTenPercentCommand:
        // The command's own id as value is a query for whether the 10% scale is on. It must be
        // caught before the cast below, which would cut 30091 to 139.
        if (value == LPARAM(kTenPercentCommand))
            return m_scale.mode == kTrendScaleTenPercent;
        ToggleScaleMode(uint8_t(value));
        if (m_pView)
            m_pView->RedrawObject(this);
        return 1;
    case kRemoveSelectedOverlayCommand:
        RemoveSelectedOverlay(true);
        return 1;
    case kRangeStatisticsCommand:
        if (m_pView)
            m_pView->ExecuteCommand(id, this, nullptr);
        return 1;
    default:
        break;
    }
    if (m_hoverFigure && m_hoverFigure->GetState() != 0)
        return m_hoverFigure->OnCommand(id, value) ? 1 : 0;
    return 0;
}

void CCutStockTrend::ToggleScaleMode(uint8_t wanted)
{
    if (wanted == kTrendScaleTenPercent && m_scale.mode == kTrendScaleHeldRatio) {
        g_heldRatio = m_scale.ratio;
        m_scale = TrendScaleState{kTenPercentRatio, kTrendScaleTenPercent};
    } else if (wanted == kTrendScaleTenPercent && g_heldRatio) {
        m_scale = TrendScaleState{*g_heldRatio, kTrendScaleHeldRatio};
        g_heldRatio.reset();
    } else if (m_scale.mode == kTrendScaleTenPercent) {
        // Leaving the 10% scale without restoring a ratio goes to the default state, even when
        // another mode was wanted.
        m_scale = TrendScaleState{};
    } else {
        m_scale = TrendScaleState{wanted == kTrendScaleTenPercent ? kTenPercentRatio : 0.0, wanted};
    }
}

void CCutStockTrend::DropOldestDays(int32_t count)
{
    if (count <= 0)
        return;
    count = std::min(count, int32_t(m_days.size()));
    m_days.erase(m_days.begin(), m_days.begin() + count);
    // Slots run oldest day first like m_days, so 2 days of 241 minutes take 482 slots off the
    // front.
    m_series.DropFront(count * std::max(0, m_dayMinutes));
    OnSlotsReallocated();
    if (m_pView)
        m_pView->RedrawObject(this);
}
