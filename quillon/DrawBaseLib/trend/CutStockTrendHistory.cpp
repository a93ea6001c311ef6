// Past days of the minute trend: one day shown alone, and the earlier days
// merged in front of today in the multi-day chart.
#include "CutStockTrend.h"

#include <KxView.h>
#include <StockManager.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace trendhistory {

// Brings answers for past days into the region, either as the single day shown or as one of
// several days side by side. ApplyHistoryAnswer picks the path: a multi-day chart goes to
// MergeHistoryDay, other history modes load m_currentDay and retitle the price figure. In the
// multi-day chart m_days holds the earlier days in ascending date order, today's block stays in
// m_currentDay, and a day's position times m_dayMinutes is its first slot. Blocks and slots
// therefore have to be moved together.
constexpr size_t kAnswerDayOffset = 16;
constexpr size_t kDayRecordBytes = 124;
constexpr int16_t kEmptyDayMinutes = 241;

// "2026/01/02 五": the date and its weekday name.
std::string HistoryTitle(int32_t date)
{
    tm day{};
    day.tm_year = date / 10000 - 1900;
    day.tm_mon = date / 100 % 100 - 1;
    day.tm_mday = date % 100;
    // Noon keeps a daylight saving shift from moving the time into a neighbouring date.
    day.tm_hour = 12;
    // mktime fills in tm_wday, counted from 0 for Sunday. For 20260102 it is 5, so 6 is passed on
    // for the name.
    mktime(&day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %s", date / 10000, date / 100 % 100, date % 100,
                  GetWeekdayName(day.tm_wday + 1).c_str());
    return text;
}

}  // namespace trendhistory

using namespace trendhistory;

void CCutStockTrend::SetHistoryDay(const DayBlock* record)
{
    // Null clears the stored day and leaves the title and the slots alone.
    if (!record) {
        m_currentDay = DayBlock{};
        return;
    }
    ResetForOwnStock();
    std::memcpy(static_cast<void*>(&m_currentDay), record, kDayRecordBytes);
    SetHistoryTitle(m_currentDay.date);
}

void CCutStockTrend::SetHistoryTitle(int32_t date)
{
    if (date < 1)
        if (const MarketRecord* market = GetMarketInfoOfType(MarketType()))
            date = market->date;
    m_historyTitle = HistoryTitle(date);
    m_figures[kPriceFigure]->SetTitle(m_historyTitle.c_str());
}

MinuteChange CCutStockTrend::ApplyHistoryAnswer(MinuteDataPath& path, const uint8_t* packet, int length)
{
    if (!TestFlags(kTrendHistoryDay | kTrendMultiDay | kTrendSingleDate))
        return {};
    // A positive record count is required before the date is read from the packet.
    const int32_t count = MinuteDataPath::HistoryRecordCount(packet, size_t(length));
    if (count <= 0)
        return {};
    const auto date = kx::ReadAt<int32_t>(packet, kAnswerDayOffset);
    if (TestFlags(kTrendMultiDay)) {
        MergeHistoryDay(packet, length);
        return {true, 0};
    }
    m_currentDay.date = date;
    const MinuteChange change = path.ApplyHistoryAnswer(packet, size_t(length));
    if (!change.applied)
        return change;
    SetHistoryTitle(date);
    TakeHandUnit(m_currentDay.Quote());
    return change;
}

void CCutStockTrend::MergeHistoryDay(const uint8_t* packet, int length)
{
    const int32_t count = MinuteDataPath::HistoryRecordCount(packet, size_t(length));
    const MarketRecord* market = GetMarketInfoOfType(MarketType());
    if (!m_stock || count <= 0 || !market)
        return;
    DayBlock answerDay;
    std::memcpy(static_cast<void*>(&answerDay), packet + kAnswerDayOffset, kDayRecordBytes);
    const int32_t date = answerDay.date < 1 ? market->date : answerDay.date;
    const int32_t perDay = std::max(0, m_dayMinutes);
    int32_t firstSlot = 0;
    // Three cases follow: a day already held is overwritten in place, the market's date or later
    // counts as today behind the earlier days, and an older date gets a place among them.
    const auto same = std::find_if(m_days.begin(), m_days.end(), [date](const auto& day) { return day->date == date; });
    if (same != m_days.end()) {
        std::memcpy(static_cast<void*>(same->get()), &answerDay, kDayRecordBytes);
        firstSlot = int32_t(same - m_days.begin()) * perDay;
    } else if (date >= market->date) {
        // With 3 earlier days of 241 minutes today starts at slot 723.
        firstSlot = int32_t(m_days.size()) * perDay;
        if (m_days.empty())
            ResizeSlots(perDay);
        else
            GrowSlots(perDay, perDay, firstSlot);
        std::memcpy(static_cast<void*>(&m_currentDay), &answerDay, kDayRecordBytes);
    } else {
        firstSlot = PlaceEarlierDay(date);
    }
    // Capping at one day's minutes keeps the rebuild out of the next day's slots.
    const int32_t rebuilt = std::min(count, perDay);
    // This also turns away the huge slot PlaceEarlierDay returns when it has no place to give.
    if (firstSlot + rebuilt > m_series.SlotCount())
        return;
    const int32_t base = answerDay.previousClose != 0 ? answerDay.previousClose : m_security.previousClose;
    MinuteDataPath path(m_series, m_currentDay, m_security);
    path.RebuildHistoryDay(packet, rebuilt, firstSlot, base);
    m_series.filled = std::min(m_series.filled + rebuilt, m_series.SlotCount());
}

int32_t CCutStockTrend::PlaceEarlierDay(int32_t date)
{
    const int32_t perDay = std::max(0, m_dayMinutes);
    // The number of older days held is the insertion index. With the 5th and 7th held, the 6th
    // gets index 1 and, at 241 minutes a day, slot 241.
    auto place = int32_t(std::count_if(m_days.begin(), m_days.end(), [date](const auto& day) { return day->date < date; }));
    std::unique_ptr<DayBlock> block;
    if (int32_t(m_days.size()) < m_earlierDays) {
        block = std::make_unique<DayBlock>();
        block->minuteCount = kEmptyDayMinutes;
        m_series.Grow(perDay, INT_MAX, place * perDay);
        OnSlotsReallocated();
    } else if (!m_days.empty()) {
        // The oldest day's block and slots make room for the new one.
        block = std::move(m_days.front());
        m_days.erase(m_days.begin());
        m_series.DropFront(perDay);
        // Removing the front day moves the others down by one, so a place of 3 becomes 2; block
        // and slots must use the same lowered index.
        m_series.Grow(perDay, INT_MAX, std::max(0, place - 1) * perDay);
        OnSlotsReallocated();
        place = std::max(0, place - 1);
    } else {
        // Half of INT_MAX lies beyond the slots yet leaves room for the caller to add a day's
        // minutes without overflow.
        return INT_MAX / 2;
    }
    block->date = date;
    m_days.insert(m_days.begin() + place, std::move(block));
    return place * perDay;
}
