// A K-line pane's statistics of a range of bars, its window in percent and
// the texts of its main-chart data tip.
#include "DrawTechKLine.h"

#include "KLineCut.h"
#include "OverlayStock.h"
#include "RangeStatistics.h"

#include <DateTools.h>
#include <DayRecord.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace kxpanestats {

// Dates below this are not real dates of a range and take the record's.
constexpr int32_t kFirstRealDate = 20100101;
// WriteRangeStats compares the volume, amount and close sums with this value and leaves the
// matching text unwritten when they are equal.
constexpr double kNoSum = -2147483648.0;
constexpr int32_t kInvalidPrice = 2147483647;
// Kinds of the figure's record operations.
constexpr int kHighField = 2, kLowField = 3, kCloseField = 4, kVolumeField = 5, kAmountField = 6;

// Text beyond 255 bytes is cut off. The arguments go straight to snprintf, so strings have to be
// passed as c_str() and not as std::string.
std::string Printf(const char* format, auto... args)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// "%s%-10.2lf  \r\n" for two decimals: the label, then the value.
std::string NumberLine(const char* label, double value, int decimals)
{
    // The doubled percent signs survive this first pass as single ones, so the result is itself a
    // format for the label and the value.
    const std::string format = Printf("%%s%%-10.%dlf  \r\n", decimals);
    return Printf(format.c_str(), label, value);
}

int32_t TimeOfDate(int32_t date)
{
    return int32_t(DateToTime(date));
}

}  // namespace kxpanestats

// The sum is in thousands, so dividing by 10 gives 万. With two decimals 250000 is above 99999 and
// becomes "2.50亿"; 5000 passes neither limit and, with wanDecimals 0, becomes "500万".
std::string FormatRangeAmount(double amountSum, int decimals, int wanDecimals)
{
    struct Unit {
        double above;
        double divisor;
        const char* name;
    };
    // The larger unit has to come first, because the loop returns at the first limit exceeded and
    // a sum above 99999999 exceeds both.
    static constexpr Unit kUnits[] = {{99999999, 100000000, "千亿"}, {99999, 100000, "亿"}};
    for (const Unit& unit : kUnits) {
        if (amountSum > unit.above)
            return kxpanestats::Printf("%.*f%s", decimals, amountSum / unit.divisor, unit.name);
    }
    return kxpanestats::Printf("%.*f%s", wanDecimals, amountSum / 10, "万");
}

// Turns the selection, a width in first and a position in second, into bar indexes. Width 5 at
// position 10 gives last 12, first 7 and n 5. Callers work with first and n; they must still test
// n, since a width of 0 returns true with n 0.
bool CDrawTechKLine::SelectionStatsRange(int32_t& first, int32_t& last, int32_t& n) const
{
    const int32_t total = m_pDataList ? m_pDataList->count : 0;
    // One past the last visible bar, never beyond the data. Without a data list it cannot exceed
    // 0.
    const int32_t w = std::min(total, m_nFirstVisible + m_nBarCount);
    last = int32_t(m_selection.second + 2);
    first = int32_t(float(last) - m_selection.first);
    if (first >= w)
        return false;
    first = std::max(first, 0);
    if (last >= w)
        last = w - 1;
    n = int32_t(m_selection.first);
    // Shortens the count after the ends were clamped. In the example above with w 10, last becomes
    // 9 and n drops from 5 to 3.
    if (n > last - first + 1)
        n = std::min(last - first + 1, total);
    return true;
}

// Resolves two dates to bars, taking the nearest record where a date has none. The data list must
// exist; GetRangeStatistics checks that before the call.
bool CDrawTechKLine::DateStatsRange(int32_t startDate, int32_t endDate, int32_t& first, int32_t& last,
                                    int32_t& n) const
{
    if (endDate < startDate)
        return false;
    const int32_t total = m_pDataList->count;
    const int32_t w = std::min(total, m_nFirstVisible + m_nBarCount);
    int32_t nearest = -1;
    last = FindRecordByDate(endDate, &nearest);
    // With no nearest record either, the end falls back to w, which can be one past the last
    // record. The count is cut to the data further down.
    if (last < 0)
        last = nearest >= 0 ? nearest : w;
    // Reset so that the answer for the end date cannot be taken for the start date's.
    nearest = -1;
    first = FindRecordByDate(startDate, &nearest);
    if (first < 0)
        first = std::max(nearest, 0);
    if (first >= w)
        return false;
    n = last - first + 1;
    if (n < 1)
        return false;
    // An end past the data must not make the sums read past the records.
    n = std::min(n, total - first);
    // This comes after n was computed, so the limit of the visible bars applies to last but does
    // not shorten n.
    last = std::min(last, w);
    return true;
}

// Fills the record from n bars starting at first. It needs n of at least 1 and first + n within
// the data, because both end bars are read without a check.
void CDrawTechKLine::FillStatistics(int32_t first, int32_t n, RangeStatistics& record) const
{
    using namespace kxpanestats;
    const DayRecord* days = m_pDataList->records.get();
    const DayRecord& start = days[first];
    const DayRecord& end = days[first + n - 1];
    // Clearing starts at stock, so the two dates and the bytes after them keep what the caller put
    // there. GetRangeStatistics relies on this, as it settles the dates before the call.
    std::memset(reinterpret_cast<uint8_t*>(&record) + offsetof(RangeStatistics, stock), 0,
                sizeof(RangeStatistics) - offsetof(RangeStatistics, stock));
    record.stock = m_pDataList->code;
    record.count = n;
    record.open = start.open;
    record.openTime = TimeOfDate(start.date);

    int highIndex = -1, lowIndex = -1, unusedIndex = -1;
    int32_t high = 0, low = 0, unused = 0;
    // Two passes are needed because the highest price comes from the high field and the lowest
    // from the low field; the other result of each pass is dropped. The search is given first + n
    // as its end, while the sums below are given the last bar itself.
    FindHighLow(kHighField, days, first, first + n, highIndex, unusedIndex, high, unused);
    FindHighLow(kLowField, days, first, first + n, unusedIndex, lowIndex, unused, low);
    // An index still at -1 means no bar was found, and the price and time then stay at the zero
    // set above.
    if (highIndex >= 0) {
        record.high = high;
        record.highTime = TimeOfDate(days[highIndex].date);
    }
    if (lowIndex >= 0) {
        record.low = low;
        record.lowTime = TimeOfDate(days[lowIndex].date);
    }
    record.close = end.close;
    record.closeTime = TimeOfDate(end.date);

    // The mark word and the word after it hold a stored base price.
    int32_t base = 0;
    std::memcpy(&base, &start.flags, sizeof base);
    // Without a positive stored price the close of the bar before the range serves as the base. A
    // range starting at bar 0 has no such bar and uses its own open.
    if (base <= 0)
        base = first == 0 ? start.open : days[first - 1].close;
    record.base = base;

    SumDayField(kAmountField, days, first, first + n - 1, record.amountSum);
    SumDayField(kVolumeField, days, first, first + n - 1, record.volumeSum);
    SumDayField(kCloseField, days, first, first + n - 1, record.closeSum);
    const IKLineCut* cut = GetCut();
    record.capital = cut ? cut->GetTradableCapital() : 0;
}

// The record is both input and output: its dates choose the range and the rest is filled in. On
// false nothing in it has been changed.
bool CDrawTechKLine::GetRangeStatistics(RangeStatistics* record)
{
    if (!record || !m_pDataList || m_pDataList->count <= 0 || !m_pDataList->records)
        return false;
    int32_t first = 0, last = 0, n = 0;
    // Both dates must be -1 to use the selection. If just one is -1, the pair is handled as dates.
    const bool found = record->startDate == -1 && record->endDate == -1
                           ? SelectionStatsRange(first, last, n)
                           : DateStatsRange(record->startDate, record->endDate, first, last, n);
    if (!found || last < first || n <= 0)
        return false;

    // Done after the range is resolved, since that step reads the dates as given. A date from
    // 20100101 on is kept even when the range really begins or ends on another bar.
    if (record->startDate < kxpanestats::kFirstRealDate)
        record->startDate = m_pDataList->records[first].date;
    if (record->endDate < kxpanestats::kFirstRealDate)
        record->endDate = m_pDataList->records[first + n - 1].date;
    FillStatistics(first, n, *record);
    return true;
}

// Expresses the highest and lowest visible price as percent distance from the first visible open.
// A reference of 1000 with extremes 1100 and 950 gives 10 and -5. Both pointers are written
// unconditionally and must be valid.
bool CDrawTechKLine::GetPercentRange(double* high, double* low) const
{
    const double reference = GetFirstVisibleOpen();
    // A reference close to zero would blow up the divisions below, so it is handled like the
    // invalid price: both results are 0.
    if (reference == kxpanestats::kInvalidPrice || std::fabs(reference) < 0.001) {
        *high = 0;
        *low = 0;
        return false;
    }
    int32_t lowest = 0;
    const int32_t highest = FindMaxHighMinLow(m_nFirstVisible, VisibleEnd(), &lowest);
    *high = (highest - reference) * 100 / reference;
    *low = (lowest - reference) * 100 / reference;
    return true;
}

// Builds the tip's lines for one bar. The texts are emptied first, so a false return leaves them
// blank rather than showing an earlier bar.
bool CDrawTechKLine::BuildMainChartTip(int index, PaneTipTexts& texts) const
{
    using namespace kxpanestats;
    texts = {};
    if (!m_pDataList || index < 0 || index >= m_pDataList->count || IsSimpleMode())
        return false;
    const DayRecord* days = m_pDataList->records.get();
    const DayRecord& bar = days[index];
    const int decimals = GetCodeDecimals(&m_pDataList->code);
    const int unit = GetStockPriceUnit(&m_pDataList->code);
    // Stored prices are integers scaled by the unit. A unit of 0 counts as 1 to keep the divisions
    // below valid.
    const double divisor = unit == 0 ? 1 : unit;
    const IKLineCut* cut = GetCut();
    const bool minutes = cut && IsMinuteLikePeriod(cut->GetPeriod());

    if (m_pIndicator)
        texts.title = m_pIndicator->GetName();
    std::string& body = texts.body;
    // For minute-like periods the last six digits are shown: 1403150935 becomes 150935. Leading
    // zeros of the remainder are lost because %i does not pad.
    body = Printf("日   期:  %i \r\n", minutes ? bar.date % 1000000 : bar.date);
    body += NumberLine("开   盘: ", bar.open / divisor, decimals);
    body += NumberLine("最   高: ", bar.high / divisor, decimals);
    body += NumberLine("最   低: ", bar.low / divisor, decimals);
    body += NumberLine("收   盘: ", bar.close / divisor, decimals);
    body += Printf("%s%d  \r\n", "成交量: ", int(bar.volume));
    body += NumberLine("成交额(万): ", double(bar.amount / 10), decimals);

    const int32_t previousClose = index > 0 ? days[index - 1].close : 0;
    // The difference is multiplied by 100 and the previous close is passed as the unit: from 1000
    // to 1050 that is 5000 over 1000, or 5 percent. The first bar, or a previous close of 0, gets
    // a plain zero percent instead of a division by zero.
    const std::string change = previousClose == 0
                                   ? FormatIntValueText(0, 0, 100, 2, kValuePercent)
                                   : FormatIntValueText((bar.close - previousClose) * 100, 0, previousClose, 2,
                                                        kValuePercent);
    body += Printf("%s%s  \r\n", "涨跌幅: ", change.c_str());
    const double capital = cut ? cut->GetTradableCapital() : 0;
    // Without a positive capital the value stays empty and the line shows its label alone.
    const std::string turnover = capital > 0 ? Printf("%.3f%%", bar.volume / capital * 100) : std::string();
    body += Printf("%s%s  \r\n", "换手率: ", turnover.c_str());
    // Removes the line break of the last line, so the tip does not end in an empty row.
    body.resize(body.size() - 2);
    texts.footer = Printf("%i", bar.date);
    return true;
}

// The comparison ignores case. Any name other than EXITLONG, an unknown one included, yields the
// buying text.
const char* TradingSignalText(const std::string& lineName)
{
    return strcasecmp(lineName.c_str(), "EXITLONG") == 0 ? "多头/空头卖出" : "多头/空头买入";
}

namespace kxpanestats {

// The values are positions in the caller's vector of controls, so they must match the order in
// which the dialog fills it. Positions 17 and 18 have no name here.
enum RangeStatsControlIndex : size_t {
    kOpenControl = 0, kHighControl = 1, kLowControl = 2, kCloseControl = 3, kVolumeControl = 4, kAmountControl = 5,
    kCapitalControl = 6, kChangePercentControl = 7, kAmplitudeControl = 8, kChangeControl = 9,
    kAverageCloseControl = 10, kAveragePriceControl = 11, kTurnoverControl = 12, kOpenDateControl = 13,
    kHighDateControl = 14, kLowDateControl = 15, kCloseDateControl = 16, kCountControl = 19,
    kStartPicker = 20, kEndPicker = 21,
};
// Texts occupy positions 0 to 19 and the date pickers follow. UpdateRangeStatsDialog clears up to
// this limit and so keeps the picked dates.
constexpr size_t kTextControls = 20;

std::string DashedDate(int32_t date)
{
    // 20240105 splits into 2024, 1 and 5 and gives "2024-01-05".
    return Printf("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

// "%.3f" without trailing zeros or a trailing point.
std::string TrimmedThousandths(double value)
{
    std::string text = Printf("%.3f", value);
    // The three decimals guarantee a point in the text, which stops the trimming: 100.000 becomes
    // "100." and then "100", while 12.500 becomes "12.5".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Sets controls by index; an index past the dialog's array stops the fill
// and leaves the controls set so far.
class RangeStatsWriter {
public:
    explicit RangeStatsWriter(std::vector<RangeStatsControl>& controls) : m_controls(controls) {}
    // The comma expression yields true after the assignment, so callers can chain a price and its
    // date with && and skip the date when the price had no slot.
    bool Text(size_t index, const std::string& text) { return Slot(index) && (m_controls[index].text = text, true); }
    bool Date(size_t index, int32_t date) { return Slot(index) && (m_controls[index].date = date, true); }
    bool Failed() const { return m_failed; }

private:
    bool Slot(size_t index)
    {
        // The failure sticks: after one index out of range, later calls are refused even if their
        // own index would fit.
        m_failed = m_failed || index >= m_controls.size();
        return !m_failed;
    }
    std::vector<RangeStatsControl>& m_controls;
    bool m_failed = false;
};

}  // namespace kxpanestats

// Writes the statistics of n bars from first into the controls. The range must already be valid
// and n at least 1. False means that some index did not fit; without a view just the count text is
// set and the result is true.
bool CDrawTechKLine::WriteRangeStats(std::vector<RangeStatsControl>& controls, int32_t first, int32_t n,
                                     bool wholeWan) const
{
    using namespace kxpanestats;
    RangeStatsWriter set(controls);
    if (controls.size() >= kTextControls)
        set.Text(kCountControl, Printf("共%d组数据", n));
    if (!m_pView)
        return true;
    RangeStatistics stats;
    FillStatistics(first, n, stats);
    const DayRecord* days = m_pDataList->records.get();
    const int32_t unit = GetStockPriceUnit(&m_pDataList->code);
    const int16_t decimals = int16_t(GetCodeDecimals(&m_pDataList->code));
    const auto price = [&](double value) { return FormatValueText(value, 0, unit, decimals, kValueNoPlusSign); };
    const auto dateOf = [&](int32_t index) { return days[index].date; };
    // The extremes are searched again because the record keeps their times but not their bars, and
    // the dialog needs the bar dates.
    int highIndex = -1, lowIndex = -1, unusedIndex = -1;
    int32_t unused = 0, high = 0, low = 0;
    FindHighLow(kHighField, days, first, first + n, highIndex, unusedIndex, high, unused);
    FindHighLow(kLowField, days, first, first + n, unusedIndex, lowIndex, unused, low);

    set.Text(kOpenControl, price(stats.open)) && set.Text(kOpenDateControl, DashedDate(dateOf(first)));
    if (highIndex >= 0)
        set.Text(kHighControl, price(high)) && set.Text(kHighDateControl, DashedDate(dateOf(highIndex)));
    if (lowIndex >= 0)
        set.Text(kLowControl, price(low)) && set.Text(kLowDateControl, DashedDate(dateOf(lowIndex)));
    set.Text(kCloseControl, price(stats.close)) && set.Text(kCloseDateControl, DashedDate(dateOf(first + n - 1)));
    if (stats.volumeSum != kNoSum)
        set.Text(kVolumeControl, FormatValueText(stats.volumeSum, 0, 1, 0, kValueNoPlusSign));
    if (stats.amountSum != kNoSum)
        set.Text(kAmountControl, FormatRangeAmount(stats.amountSum, decimals, wholeWan ? 0 : decimals));
    // The average close divides by the number of bars, the average price by the volume, hence the
    // test for zero volume.
    if (stats.closeSum != kNoSum && stats.volumeSum != kNoSum && stats.volumeSum != 0) {
        set.Text(kAverageCloseControl, price(stats.closeSum / n));
        set.Text(kAveragePriceControl, price(stats.amountSum / stats.volumeSum * 10000));
    }
    // The pickers receive the dates of the bars actually used, so a picked day without a bar moves
    // to the bar found for it. If the vector ends before the pickers, the texts below are refused
    // as well.
    set.Date(kStartPicker, dateOf(first)) && set.Date(kEndPicker, dateOf(first + n - 1));
    if (stats.capital > 0) {
        set.Text(kCapitalControl, TrimmedThousandths(stats.capital));
        set.Text(kTurnoverControl, Printf("%.3f%%", stats.volumeSum / stats.capital * 100));
    }
    // Both percentages relate to the first bar's open. With open 1000, close 1100, high 1150 and
    // low 950 the change is 10 percent and the amplitude 20.
    if (stats.open != 0) {
        set.Text(kChangePercentControl,
                 FormatIntValueText((stats.close - stats.open) * 100, 0, stats.open, 2, kValuePercent));
        set.Text(kAmplitudeControl, FormatIntValueText((high - low) * 100, 0, stats.open, 3, 0));
    }
    set.Text(kChangeControl, FormatIntValueText(stats.close - stats.open, 0, unit, decimals, 0));
    return !set.Failed();
}

// Returns true with the controls untouched when there is no usable selection; false comes solely
// from a control index that did not fit.
bool CDrawTechKLine::FillRangeStatsDialog(std::vector<RangeStatsControl>& controls) const
{
    if (!m_pDataList || m_pDataList->count <= 0 || m_selection.first < 1)
        return true;
    int32_t first = 0, last = 0, n = 0;
    if (!SelectionStatsRange(first, last, n) || n <= 0)
        return true;
    return WriteRangeStats(controls, first, n, false);
}

// Recomputes the dialog from the dates in its two pickers. A vector too short to hold both pickers
// is left alone.
bool CDrawTechKLine::UpdateRangeStatsDialog(std::vector<RangeStatsControl>& controls) const
{
    using namespace kxpanestats;
    if (!m_pDataList || m_pDataList->count <= 0 || controls.size() < kEndPicker + 1)
        return true;
    const auto clear = [&controls] {
        for (size_t i = 0; i < kTextControls; ++i)
            controls[i].text.clear();
        return true;
    };
    int32_t nearest = -1;
    int32_t end = FindRecordByDate(controls[kEndPicker].date, &nearest);
    if (end < 0)
        end = nearest;
    // No bar matches or lies near the end date, so old figures are cleared rather than left beside
    // dates they do not belong to.
    if (end < 0)
        return clear();
    nearest = -1;
    int32_t start = FindRecordByDate(controls[kStartPicker].date, &nearest);
    if (start < 0)
        start = std::max(nearest, 0);
    // Just the start has to lie before the end of the visible bars; the end may be a later bar.
    if (start >= VisibleEnd() || end < start)
        return clear();
    // The final true prints amounts in 万 without decimals, unlike the fill from the selection.
    return WriteRangeStats(controls, start, end - start + 1, true);
}
