// The minute trend's text export and the interval statistics over a range
// of its minutes.
#include "CutStockTrend.h"

#include "TrendMarket.h"

#include <ChartServices.h>
#include <FinanceData.h>
#include <MainDataManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/FileSystem.h>

#include <algorithm>
#include <cstring>

namespace trendexport {

// Writes the filled minutes as tab-separated text and sums up a range of them into an
// IntervalStatistics record. ExportToFile takes its text from ExportText, which adds one SlotLine
// per filled slot; pictures are left to the base class. GetIntervalStatistics first settles a slot
// range, from the hovered figure's selection or from two clock times, and then makes one pass over
// it. Both paths read the arrays of m_series and need a stock and allocated arrays.
constexpr int kPictureExport = 2;
constexpr const char* kSaveFailed = "保存失败";

// Blanks and plus signs are dropped; the minus of a fall stays.
std::string ExportNumber(int32_t value, int32_t divisor, int16_t decimals)
{
    std::string text = FormatIntValueText(value, 0, divisor, decimals, 0);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '+' || c == ' '; }), text.end());
    return text;
}

}  // namespace trendexport

using namespace trendexport;

int32_t CCutStockTrend::VolumeUnit() const
{
    // The lower bound of 1 keeps SlotLine's division by the unit from dividing by zero.
    return IsMarketKind0OrE(MarketType()) ? 1 : std::max(1, m_handUnit);
}

std::string CCutStockTrend::SlotLine(int32_t slot) const
{
    const int32_t divisor = int32_t(m_priceUnit);
    const int16_t decimals = int16_t(m_priceDecimals);
    const int32_t price = m_series.Records()[slot].price;
    // A minute without a price shows no change; otherwise it would appear as a fall by the whole
    // previous close.
    const int32_t change = price > 0 ? price - m_security.previousClose : 0;
    const int32_t unit = VolumeUnit();
    std::string line = const_cast<CCutStockTrend*>(this)->FormatTimeAt(slot, 0) + "\t";
    // The order must match the headings in ExportText. Volume is cut to whole units: 1250 shares
    // at a unit of 100 give 12.
    for (const std::string& column : {ExportNumber(price, divisor, decimals), ExportNumber(change, divisor, decimals),
                                      ExportNumber(m_series.Averages()[slot], divisor, decimals),
                                      ExportNumber(m_series.Volumes()[slot] / unit, 1, 0)})
        line += column + "\t";
    return line + "\r\n";
}

std::string CCutStockTrend::ExportText(int mode) const
{
    if (!m_stock || !m_series.HasArrays())
        return {};
    const std::string name = m_stock->GetName();
    const std::string code = m_stock->code.GetCodeString();
    std::string text = mode == 0 ? "股票名称:" + name + "\t股票代码:" + code + "\r\n\r\n"
                                 : "股票名称:\t" + name + "\t股票代码:\t" + code + "\r\n\r\n";
    text += "时间\t最新价\t涨跌幅\t均价\t量\t\r\n";
    const int32_t filled = std::min(m_series.filled, m_series.SlotCount());
    for (int32_t slot = 0; slot < filled; ++slot)
        text += SlotLine(slot);
    return text;
}

int CCutStockTrend::ExportToFile(const std::string& path, int mode, CWnd* window)
{
    if (mode == kPictureExport)
        return CCutBase::ExportToFile(path, mode, window);
    // A failed write leaves any earlier file whole.
    if (!m_stock || !GetMainDataManager(m_pView) || !kx::ReplaceFileAtomically(path, ExportText(mode))) {
        ShowChartMessage(kSaveFailed);
        return 0;
    }
    return 1;
}

BOOL CCutStockTrend::GetIntervalStatistics(IntervalStatistics* record)
{
    // Until the record is reset further down, a FALSE return leaves the caller's record as it was.
    if (!record || !m_stock || !m_series.HasArrays())
        return FALSE;
    const uint16_t type = MarketType();
    int32_t first = 0;
    int32_t last = 0;
    // Two dates of -1 ask for the selection on the hovered figure; otherwise the record's start
    // and end times name the range.
    if (record->startDate == -1 && record->endDate == -1) {
        const auto* figure = dynamic_cast<const CDrawTechKLine*>(m_hoverFigure);
        if (!figure)
            return FALSE;
        // The selection's end lies one before its last minute; the range
        // holds as many minutes as were selected.
        const RangeSelection& selection = figure->GetSelection();
        const int32_t visible =
            std::min(figure->GetTotalCount(), figure->GetFirstVisible() + figure->GetVisibleCount());
        // With an end of 99 and 10 minutes selected, last is 101 and first is 91; the count of 10
        // then pulls last back to 100, giving slots 91 to 100.
        last = int32_t(selection.second + 2);
        first = int32_t(float(last) - selection.first);
        if (first >= visible)
            return FALSE;
        // A selection reaching past the left edge shrinks: with first at -5 and last at 5 it
        // becomes slots 0 to 5, 6 minutes.
        first = std::max(first, 0);
        last = std::min(last, visible - 1);
        const int32_t count = std::min({int32_t(selection.first), last - first + 1, m_series.SlotCount()});
        if (count <= 0)
            return FALSE;
        last = first + count - 1;
    } else {
        // A time outside the sessions places no slot.
        first = SessionSlotOf(type, record->startTime);
        last = SessionSlotOf(type, record->endTime);
        if (first < 0 || last < 0)
            return FALSE;
    }
    // Minutes not yet filled are cut off, so a range that starts after the last filled one is
    // refused below.
    last = std::min(last, m_series.filled - 1);
    if (first < 0 || first > last)
        return FALSE;
    // The request's dates and times are kept aside because the reset clears them, and the sums in
    // the loop need a cleared record to start from.
    const IntervalStatistics range = *record;
    *record = IntervalStatistics{};
    record->startDate = range.startDate;
    record->endDate = range.endDate;
    record->code = m_stock->code;
    record->count = last - first + 1;
    const MinuteRecord* records = m_series.Records();
    // Stamps are clock times hhmm of the slots' own times (a tick's trade
    // time in the tick chart).
    const auto stamp = [this, type](int32_t slot) {
        const time_t at = GetSlotTime(slot);
        struct tm local {};
        // Without a usable time the session clock stands in. A local time of 14:05 gives 14 * 100
        // + 5 = 1405.
        if (!at || !localtime_r(&at, &local))
            return SlotClockTime(type, slot);
        return int32_t(local.tm_hour * 100 + local.tm_min);
    };
    record->open = record->high = record->low = records[first].price;
    record->startStamp = record->highStamp = record->lowStamp = stamp(first);
    // The price just before the range; a range starting at slot 0 has none and takes the previous
    // close.
    record->previous = first > 0 ? records[first - 1].price : m_security.previousClose;
    double amount = 0;
    for (int32_t slot = first; slot <= last; ++slot) {
        const int32_t price = records[slot].price;
        // The strict comparison keeps the stamp of the first minute that reached the high; the low
        // works the same way.
        if (price > record->high) {
            record->high = price;
            record->highStamp = stamp(slot);
        }
        if (price < record->low) {
            record->low = price;
            record->lowStamp = stamp(slot);
        }
        record->volume += m_series.Volumes()[slot];
        record->averageSum += m_series.Averages()[slot];
        // The cast comes before the multiplication, so a large product is formed in double and
        // cannot overflow an integer.
        amount += double(m_series.Volumes()[slot]) * price;
    }
    record->close = records[last].price;
    record->endStamp = stamp(last);
    // Times given in the request are returned unchanged; negative ones are replaced by the stamps
    // of the slots used.
    record->startTime = range.startTime >= 0 ? range.startTime : record->startStamp;
    record->endTime = range.endTime >= 0 ? range.endTime : record->endStamp;
    record->amount = HasNoAverageLine(type) ? 0 : amount * 0.0001;
    record->shares = GetStockInfoPercent(GetFinanceData(&m_stock->code), &m_stock->code);
    return TRUE;
}
