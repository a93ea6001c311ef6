// News items of the day marked on their minutes, their titles on hover and
// the browser on a double click; the time texts of slots.
#include "CutStockTrend.h"

#include "TrendMarket.h"

#include <BarMarks.h>
#include <DateTools.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstdio>

namespace trendinfo {

// Marks the minutes that have news, answers hover, double click and cursor requests from those
// marks, and turns slots into times and labels. OnCommDataAlt parses an answer into m_infoList,
// and MarkInfoMines writes each item's group number into the minute records. InfoSlotUnder and
// InfoGroupAt lead back from a mouse point to the group, so the marks and the list must always
// belong together. The time functions choose their source by the region's mode flags.
constexpr int32_t kLookBehind = 3;
constexpr int32_t kLookAhead = 2;
constexpr int kInfoListKind = 45;
// Past-day, multi-day, tick and single-date regions take no information
// answers.
constexpr uint32_t kNoInfoModes = 0x4000 | 0x200000 | 0x400000 | 0x800000;
constexpr size_t kAnswerTypeBytes = 2;

// Minute information answers: type xx3 with 1 in bits 8-11.
bool IsMinuteInfoAnswerType(uint16_t type)
{
    // The middle digit is free: 0x0153 passes, while 0x0253 fails on bits 8-11.
    return (type & 0x000F) == 3 && (type & 0x0F00) == 0x0100;
}

time_t TimeOnDate(int32_t date, int32_t minuteOfDay)
{
    const time_t midnight = DateToTime(date);
    // Minute 570 adds 34200 seconds and gives 09:30. A midnight of 0 means no date and is handed
    // on as 0, which callers test for.
    return midnight ? midnight + time_t(minuteOfDay) * 60 : 0;
}

TrendInfoBrowser g_infoBrowser;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace trendinfo

using namespace trendinfo;

void SetTrendInfoBrowser(TrendInfoBrowser browser)
{
    g_infoBrowser = std::move(browser);
}

bool OpenTrendInfoBrowser(const TrendInfoOpen& open)
{
    // Without a browser set this returns false, as the empty function is tested before the call.
    return g_infoBrowser && g_infoBrowser(open);
}

int32_t CCutStockTrend::InfoSlotOf(const InfoRecord& item) const
{
    if (!m_stock)
        return 0;
    // The division drops the last two digits, so a key of 93015 looks up 930.
    return SessionSlotOf(MarketType(), item.SecondKey() / 100);
}

void CCutStockTrend::MarkInfoMines(MinuteRecord* records, int32_t count)
{
    if (!m_infoList || !records)
        return;
    // Old marks go first, since a new list may leave minutes without news that had some before.
    for (int32_t slot = 0; slot < count; ++slot) {
        records[slot].flags = 0;
        records[slot].info = 0;
    }
    for (size_t group = 0; group < m_infoList->size(); ++group)
        for (const InfoRecord& item : (*m_infoList)[group].records) {
            const int32_t slot = InfoSlotOf(item);
            // Items outside the sessions or past the given count have no record to mark.
            if (slot < 0 || slot >= count)
                continue;
            records[slot].flags |= kMinuteHasInfo;
            // Stored one higher than the index, so 0 can mean no news. When items of two groups
            // fall in one minute, the later group's number stays.
            records[slot].info = int32_t(group) + 1;
        }
    if (m_pView)
        m_pView->RedrawObject(this);
}

int32_t CCutStockTrend::InfoSlotNear(int32_t slot) const
{
    const MinuteRecord* records = m_series.Records();
    const int32_t last = std::min(slot + kLookAhead, m_series.filled - 1);
    // The search runs from left to right and takes the first mark: for slot 50 it tries 47 to 52.
    // The slack makes a narrow mark easier to hit, and the limits keep it within filled records.
    for (int32_t each = std::max(0, slot - kLookBehind); each <= last; ++each)
        if (records[each].info != 0 && (records[each].flags & kMinuteHasInfo))
            return each;
    return -1;
}

const InfoDateGroup* CCutStockTrend::InfoGroupAt(int32_t slot) const
{
    if (!m_infoList || slot < 0)
        return nullptr;
    // Undoes the offset of MarkInfoMines: an unmarked 0 becomes -1 and is refused below. The slot
    // has no upper check here, so callers must pass one within the records.
    const int32_t group = m_series.Records()[slot].info - 1;
    // Refusing an empty group lets the double click take the first record without a test of its
    // own.
    if (group < 0 || size_t(group) >= m_infoList->size() || (*m_infoList)[size_t(group)].records.empty())
        return nullptr;
    return &(*m_infoList)[size_t(group)];
}

int32_t CCutStockTrend::InfoSlotUnder(int x, int y) const
{
    CKxMinuteFigure* price = m_figures[kPriceFigure];
    const CFigurePainter* painter = price ? price->GetPainter() : nullptr;
    if (!m_pView || !painter || !m_series.HasArrays())
        return -1;
    const RECT plot = painter->GetPlotRect();
    // Points outside the price figure's plot, such as over its axes, find no news.
    if (!PtInRect(&plot, POINT{x, y}))
        return -1;
    const int32_t slot = std::max(0, price->PointToIndex(x, y, false));
    return InfoSlotNear(slot);
}

std::string CCutStockTrend::InfoTipText(int32_t slot) const
{
    const InfoDateGroup* group = InfoGroupAt(slot);
    if (!group)
        return {};
    const int32_t shown = TestFlags(kTrendMultiDay) ? slot % (m_dayMinutes + 1) : slot;
    std::string text;
    int number = 0;
    for (const InfoRecord& item : group->records) {
        // A group can hold items of several minutes, so those of other minutes are passed over and
        // the numbering counts just the listed ones.
        if (InfoSlotOf(item) != shown)
            continue;
        char line[96];
        std::snprintf(line, sizeof line, "%i、%s", ++number, Trimmed(item.Title()).c_str());
        text += (text.empty() ? "" : "\r\n") + std::string(line);
    }
    return text;
}

int CCutStockTrend::OnMouseHover(UINT, int x, int y, CKxView* view, LPARAM)
{
    const int32_t slot = InfoSlotUnder(x, y);
    const std::string text = slot < 0 ? std::string() : InfoTipText(slot);
    if (text.empty())
        return 0;
    // Text at this point implies a slot from InfoSlotUnder, which needs m_pView, so the fallback
    // view below is not null. The tip's text travels in the address field.
    OpenPageRequest tip;
    tip.title = "个股信息地雷";
    tip.address = text;
    (view ? view : m_pView)->ExecuteCommand(kViewCommandShowTip, this, &tip);
    return 1;
}

int CCutStockTrend::OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra)
{
    const int32_t slot = InfoSlotUnder(x, y);
    const InfoDateGroup* group = InfoGroupAt(slot);
    // Without news under the mouse, or without a browser to show it, the double click keeps its
    // base class meaning.
    if (!group || !g_infoBrowser)
        return CCutBase::OnLButtonDblClk(flags, x, y, extra);
    // The pointers lead into the region's own stock and list. The next answer replaces the list in
    // OnCommDataAlt, so they must not be kept beyond that.
    TrendInfoOpen open{"infopath.ini", "%s分时资讯路径", m_stock.get(), m_infoList.get(), &group->records.front(),
                       kInfoListKind};
    return g_infoBrowser(open) ? 1 : 0;
}

// Ctrl+Enter: the first news item of the cursor's minute; 2 whether or not
// the minute has one.
int CCutStockTrend::OpenCursorMinuteInformation()
{
    constexpr int kHandled = 2;
    // InfoGroupAt reads the record without an upper bound, so the cursor has to be checked against
    // the filled minutes first.
    if (m_cursorMinute < 0 || m_cursorMinute >= m_series.filled)
        return kHandled;
    const InfoDateGroup* group = InfoGroupAt(m_cursorMinute);
    if (!group)
        return kHandled;
    const int32_t shown = TestFlags(kTrendMultiDay) ? m_cursorMinute % (m_dayMinutes + 1) : m_cursorMinute;
    for (const InfoRecord& item : group->records)
        if (InfoSlotOf(item) == shown) {
            OpenTrendInfoBrowser(TrendInfoOpen{"infopath.ini", "%s分时资讯路径", m_stock.get(), m_infoList.get(), &item,
                                               trendinfo::kInfoListKind});
            break;
        }
    return kHandled;
}

void CCutStockTrend::OnCommDataAlt(const CommNotify* notify, CKxView* view)
{
    CCutBase::OnCommDataAlt(notify, view);
    CKxView* owner = view ? view : m_pView;
    if (!notify || notify->event != kEventComplete || !notify->data || TestFlags(kNoInfoModes))
        return;
    // The serial test checks the header's length before anything is read.
    if (!IsCurrentReply(notify->data, notify->currentLength) || size_t(notify->currentLength) < kAnswerTypeBytes)
        return;
    if ((owner && owner->IsLinked()) || !IsMinuteInfoAnswerType(kx::ReadAt<uint16_t>(notify->data, 0)))
        return;
    // Parsing into a separate list keeps the present news and marks when the answer cannot be
    // read.
    auto list = std::make_unique<InfoIndexList>();
    if (!ParseInfoIndexAnswer(notify->data, notify->currentLength, *list))
        return;
    // The list must be in place before marking, because MarkInfoMines reads m_infoList.
    m_infoList = std::move(list);
    MarkInfoMines(m_series.Records(), m_series.filled);
}

int32_t CCutStockTrend::MarketDate() const
{
    const MarketRecord* market = m_stock ? GetMarketInfoOfType(MarketType()) : nullptr;
    return market ? market->date : 0;
}

// Gives the local time at which a slot's minute falls, or 0 when there is no stock, the slot is
// negative or a tick is not filled. Slots beyond the held earlier days belong to the market's
// current date.
time_t CCutStockTrend::GetSlotTime(int32_t slot) const
{
    if (!m_stock || slot < 0)
        return 0;
    const uint16_t type = MarketType();
    // Tick slots are numbered by trade, not by minute, so the time cannot be worked out from the
    // slot itself. In this mode the info field holds the trading minute, not a news group.
    if (TestFlags(kTrendTickChart)) {
        if (slot >= m_series.filled || slot >= m_series.SlotCount())
            return 0;
        // A tick carries its trading minute; the market's hours give the clock.
        return TimeOnDate(MarketDate(), MapTradeMinute(type, m_series.Records()[slot].info, nullptr));
    }
    if (TestFlags(kTrendMultiDay)) {
        const int32_t perDay = std::max(1, m_dayMinutes);
        const int32_t shifted = slot + slot / perDay;
        const size_t day = size_t(shifted / perDay);
        if (day < m_days.size())
            return TimeOnDate(m_days[day]->date, MapTradeMinute(type, shifted % perDay, nullptr));
        return TimeOnDate(MarketDate(), MapTradeMinute(type, slot % perDay, nullptr));
    }
    return TimeOnDate(MarketDate(), MapTradeMinute(type, slot, nullptr));
}

// Type 2 gives the bare slot number. For 2 January, 09:35, type 1 gives "01/02-09:35" and other
// types give "01020935"; a slot without a time gives empty text.
std::string CCutStockTrend::TickTimeText(int32_t slot, int type) const
{
    char text[32];
    if (type == 2) {
        std::snprintf(text, sizeof text, "%i", slot);
        return text;
    }
    const time_t at = GetSlotTime(slot);
    struct tm local {};
    if (!at || !localtime_r(&at, &local))
        return {};
    const char* format = type == 1 ? "%02d/%02d-%02d:%02d" : "%02d%02d%02d%02d";
    std::snprintf(text, sizeof text, format, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

// The modes are tested in a fixed order: ticks first, then a single past day, then several days. A
// region in none of them, or without a stock, gets the base class's text.
std::string CCutStockTrend::FormatTimeAt(int slot, int type)
{
    if (slot < 0)
        return {};
    if (TestFlags(kTrendTickChart) && m_stock)
        return TickTimeText(slot, type);
    if (TestFlags(kTrendHistoryDay | kTrendSingleDate) && m_stock) {
        const int32_t hhmm = SlotClockTime(MarketType(), slot);
        char text[16];
        // A clock value of 935 splits into 9 and 35 and prints as "09:35".
        std::snprintf(text, sizeof text, "%02d:%02d", hhmm / 100, hhmm % 100);
        return text;
    }
    if (TestFlags(kTrendMultiDay) && m_stock)
        return MultiDayTimeText(slot, type);
    return CCutBase::FormatTimeAt(slot, type);
}

std::string CCutStockTrend::MultiDayTimeText(int32_t slot, int type) const
{
    const int32_t perDay = std::max(1, m_dayMinutes);
    if (type != 0 && type != 1)
        slot += slot / perDay;
    const size_t day = size_t(slot / perDay);
    const int32_t minute = slot % perDay;
    const MarketRecord* market = GetMarketInfoOfType(MarketType());
    // Positions past the held earlier days are today's and take the market's date; without a
    // market record the date is 0.
    const int32_t date = day < m_days.size() ? m_days[day]->date : (market ? market->date : 0);
    const int32_t hhmm = SlotClockTime(MarketType(), minute);
    const int month = date / 100 % 100;
    const int dayOfMonth = date % 100;
    char text[32];
    if (type == 0) {
        std::snprintf(text, sizeof text, "%02d%02d%02d%02d", month, dayOfMonth, hhmm / 100, hhmm % 100);
    } else if (type == 1) {
        std::snprintf(text, sizeof text, "%02d/%02d-%02d:%02d", month, dayOfMonth, hhmm / 100, hhmm % 100);
    } else {
        // Axis labels: the date near either edge of an earlier day, the
        // time near today's.
        const int32_t tenth = perDay / 10;
        // With 241 minutes a tenth is 24, so minutes 0 to 23 and 217 to 240 get a label and the
        // rest stay blank. A day of fewer than 10 minutes has a tenth of 0 and gets no labels.
        const bool nearEdge = minute < tenth || minute >= perDay - tenth;
        if (!nearEdge)
            return {};
        if (day < m_days.size())
            std::snprintf(text, sizeof text, "%02d/%02d", month, dayOfMonth);
        else
            std::snprintf(text, sizeof text, "%02d:%02d", hhmm / 100, hhmm % 100);
    }
    return text;
}
