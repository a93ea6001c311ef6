// The row fillers: one per market class, each walking its list of report
// fields and writing the values of a real-time quote record into the
// columns the table shows. A configured text for (security, field) wins
// over the computed value.
#include "KxGridTable.h"

#include <FinanceData.h>
#include <HkStatic.h>
#include <IndexValueTexts.h>
#include <MarketHelpers.h>
#include <TradingSessions.h>
#include <kxplat/Text.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace tablefillers {

// What a numeric cell gets: the value, the value its sign is taken
// against, the divisor and the decimals.
struct CellValue {
    // Kept undivided: the helpers below put a scaled integer here and leave the division to the
    // table, so 1050 with divisor 100 stands for 10.50.
    int64_t value;
    // Prices pass the previous close here; values that already carry their own sign, such as
    // changes, pass 0.
    int64_t compare;
    // Percentages put the reference price here instead of a power of ten. Several helpers use 0
    // when there is no usable reference, so code that reads a cell must expect a zero divisor.
    int32_t divisor;
    int32_t decimals;
};
using MaybeCell = std::optional<CellValue>;

// Saturates at the 32-bit limits, where a plain cast would drop the high bits and could flip the
// sign.
int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// llround sends halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The clamp works on its
// 64-bit result, so a value just past the 32-bit range sticks at the limit.
int32_t RoundHalfAway(double v) { return Clamp32(static_cast<int64_t>(std::llround(v))); }

// Copies the record out of the raw bytes, since casting the pointer would break alignment and
// aliasing rules. Body must be trivially copyable, and the caller must guarantee sizeof(Body)
// readable bytes because no length is passed in.
template <class Body>
Body ReadBody(const uint8_t* body)
{
    Body b;
    std::memcpy(&b, body, sizeof(Body));
    return b;
}

// Writes one row: resolves each field's column and configured text once.
class RowWriter {
public:
    // Keeps references to the table and the arguments, so a writer must not outlive the filler
    // call that made it. args.stock is dereferenced here; UpdateRowByMarket has already rejected
    // null.
    RowWriter(CKxGridTable& table, const FillerArgs& args)
        : m_table(table), m_args(args), m_code(args.stock->code.GetCodeString()), m_type(args.stock->code.marketType)
    {
    }

    // The column to compute a value for, or -1 when the field is not shown
    // or a configured text was written instead.
    int Column(int field)
    {
        m_text.clear();
        const int col = m_table.LookupColumnText(field, m_code, m_type, m_text);
        if (col < 0)
            return -1;
        // An empty text means nothing is configured. Otherwise the text is written here and -1
        // tells the caller to stop, exactly as for a hidden column, so the computed value cannot
        // overwrite it.
        if (!m_text.empty()) {
            m_table.SetCellString(m_args.row, col, m_text, m_args.flags, m_args.highlight);
            return -1;
        }
        return col;
    }

    // Calls compute only once the column is known to be shown and free of configured text, so
    // costly lookups belong inside the callable. A result of nullopt leaves the cell unwritten,
    // which is different from writing a zero.
    template <class Compute>
    void Long(int field, Compute compute)
    {
        const int col = Column(field);
        if (col < 0)
            return;
        if (const MaybeCell cell = compute())
            m_table.SetCellLong(m_args.row, col, cell->value, cell->compare, cell->divisor, cell->decimals,
                                m_args.flags, m_args.highlight);
    }
    // For values that are cheap to build up front. A CellValue argument picks this overload over
    // the template, and the lambda then forwards to the template, so both follow the same column
    // rules.
    void Long(int field, CellValue cell)
    {
        Long(field, [&] { return MaybeCell(cell); });
    }
    // The cell setter gets the address of this call's own parameter, which is valid only until the
    // method returns.
    void Double(int field, float value, int32_t compare, int32_t divisor, int32_t decimals)
    {
        if (const int col = Column(field); col >= 0)
            m_table.SetCellDouble(m_args.row, col, &value, compare, divisor, decimals, m_args.flags,
                                  m_args.highlight);
    }
    void Text(int field, const std::string& text)
    {
        if (const int col = Column(field); col >= 0)
            m_table.SetCellString(m_args.row, col, text, m_args.flags, m_args.highlight);
    }
    // A field that only takes a configured text.
    void ConfiguredOnly(int field) { Column(field); }
    // Writes a zero rather than a blank, and goes through Long, so a configured text still
    // replaces it. Price fields pass the previous close as compare to match how real prices are
    // written.
    void Empty(int field, int32_t divisor, int32_t decimals, int32_t compare = 0)
    {
        Long(field, CellValue{0, compare, divisor, decimals});
    }

private:
    CKxGridTable& m_table;
    const FillerArgs& m_args;
    std::string m_code;
    uint16_t m_type;
    std::string m_text;
};

// Equal values give a single space, not an empty string.
std::string SignMarker(int32_t now, int32_t prev) { return now > prev ? "+" : now < prev ? "-" : " "; }

// One divided by the price, in the same fixed-point unit. With unit 1000 and now 8000 (8.000),
// 1000000 / 8000 gives 125, or 0.125. The square is taken in 64 bits because a unit of 100000
// would already overflow 32, and a zero price yields 0 instead of a division by zero.
CellValue Reciprocal(int32_t now, int32_t prev, int unit, int dec)
{
    const int64_t square = static_cast<int64_t>(unit) * unit;
    return CellValue{now == 0 ? 0 : square / now, prev, unit, dec};
}

// A now of 0 gives a change of 0; without that test the cell would show the whole reference as a
// loss. With now 1050, reference 1000 and unit 100, the result is 50 / 100, or 0.50.
CellValue Change(int32_t now, int32_t reference, int unit, int dec)
{
    return CellValue{now != 0 ? int64_t(now) - reference : 0, 0, unit, dec};
}

// Leaves the division to the cell by using prev as the divisor: now 1050 against prev 1000 gives
// 5000 / 1000, or 5.00 percent. Widening comes before the multiplication so that the factor 100
// cannot overflow. Only a zero prev is caught here; callers that must also exclude negative ones
// test for that themselves.
CellValue ChangePercent(int32_t now, int32_t prev, int dec)
{
    if (prev == 0)
        return CellValue{0, 0, 0, dec};
    return CellValue{now != 0 ? (int64_t(now) - prev) * 100 : 0, 0, prev, dec};
}

// The day's range as a percentage of the previous close: high 1080, low 1020 and close 1000 give
// 6000 / 1000, or 6.00. It takes no decimals argument and uses two throughout.
CellValue Amplitude(int32_t high, int32_t low, int32_t prevClose)
{
    if (prevClose <= 0)
        return CellValue{0, 0, 0, 2};
    return CellValue{(int64_t(high) - low) * 100, 0, prevClose, 2};
}

// Volume per minute today against the 5-day average per minute.
MaybeCell VolumeRatio(uint32_t volume, uint32_t average, uint16_t type, int minute)
{
    // Without an average there is no ratio, so the cell is left as it was rather than set to 0.
    if (average == 0)
        return std::nullopt;
    // Both sides are brought to a per-minute rate: volume over the minutes elapsed, average over
    // the session's minute count. The minute index starts at 0, so adding 1 counts the current
    // minute and keeps the divisor above zero at the open. Volume 600000, 240 minutes, index 59
    // and average 5000 give 144000000 / 300000 = 480, shown as 4.80.
    const double t = GetTradeMinuteCount(type);
    return CellValue{RoundHalfAway(double(volume) * t / ((minute + 1.0) * double(average))), 0, 100, 2};
}

// Totals are 64-bit so that adding up the volumes of several levels cannot overflow.
struct OrderSums {
    int64_t bid = 0;
    int64_t ask = 0;
    // The surplus of bids over asks as a percentage of both, from -100.00 to 100.00 for
    // non-negative volumes. Bid 600 and ask 200 give 400 / 800, scaled to 5000 and shown as 50.00.
    // An empty book would divide by zero, so it returns 0.
    CellValue Imbalance() const
    {
        const int64_t diff = bid - ask;
        const int64_t total = bid + ask;
        const int32_t v = (total == 0 || diff == 0) ? 0 : RoundHalfAway(double(diff) * 10000.0 / double(total));
        return CellValue{v, 0, 100, 2};
    }
};

// Returns 0 when the finance block is absent or its figure is missing or zero, so the caller
// always has a number to write.
int64_t Turnover(const StockCodeInfo& stock, uint32_t volume)
{
    const FinanceBlock* block = GetFinanceData(&stock.code);
    if (!block)
        return 0;
    const double s = GetStockInfoPercent(block, &stock.code);
    if (s == kMissingFinanceValue || s == 0.0)
        return 0;
    // The base figure can come in two scales, and values above 10000 are reduced by that factor
    // first. With volume 1000000, a base of 5000 and a base of 50000000 both give 200. The caller
    // supplies the divisor for display.
    const double v = s <= 10000.0 ? volume / s : volume / (s * 0.0001);
    return static_cast<int64_t>(v);
}

// Brings the per-share figure to the price's fixed-point unit, divides, then scales the ratio by
// unit again for the cell. With unit 100, now 1000 and eps 0.5, e is 50, the ratio 20 and the
// value 2000, shown as 20.00. Missing, zero or negative earnings and a zero price give a plain
// 0.00 with divisor 1.
CellValue PriceEarnings(const StockCodeInfo& stock, int32_t now, int unit)
{
    constexpr CellValue kNone{0, 0, 1, 2};
    const FinanceBlock* block = GetFinanceData(&stock.code);
    if (!block)
        return kNone;
    const double eps = GetFinanceField(block, 11195);
    if (eps == kMissingFinanceValue || eps == 0.0)
        return kNone;
    const double e = eps * unit;
    if (e <= 0.0 || now == 0)
        return kNone;
    return CellValue{static_cast<int64_t>(now / e * unit), 0, unit, 2};
}

}  // namespace tablefillers

using namespace tablefillers;

// Returns the column, or -1 range when the field is not shown, and fills out only for shown
// fields. The key joins code and field with a hyphen, so code 123456 and field 10049 look up
// 123456-10049. An empty out tells the caller to compute the value itself.
int CKxGridTable::LookupColumnText(int field, const std::string& code, int marketType, std::string& out)
{
    out.clear();
    const int col = FindColumnById(field);
    if (col >= 0)
        out = GetIndexValueText(code + "-" + std::to_string(field), static_cast<uint16_t>(marketType));
    return col;
}

void CKxGridTable::UpdateRowByMarket(const FillerArgs& args)
{
    // The fillers and RowWriter dereference these three pointers without testing them, so this is
    // the check they depend on.
    if (!args.stock || !args.body || !args.common)
        return;
    const uint16_t type = args.stock->code.marketType;
    // A class without a body length has nothing to fill from.
    if (GetRealTimeDataLength(&args.stock->code, 0) == 0)
        return;
    // The class bits alone choose the record layout that the filler copies from args.body, so a
    // new class must be routed to a filler whose record type matches its data.
    switch (type & MarketType::ClassMask) {
    case MarketType::Futures:
    case MarketType::Foreign:
        FillFuturesRow(args);
        break;
    case MarketType::Forex:
        FillForexRow(args);
        break;
    case MarketType::HongKong:
        FillHKStockRow(args);
        break;
    case MarketType::QuoteClass6:
        FillClass6000Row(args);
        break;
    case MarketType::QuoteClass7:
        FillClass7000Row(args);
        break;
    default:
        // Indexes and stocks both reach the default branch. They are told apart by the full type,
        // not the masked class, because their records have different layouts.
        if (MarketType::IsIndexType(type))
            FillIndexRow(args);
        else
            FillStockRow(args);
        break;
    }
}

void CKxGridTable::FillStockRow(const FillerArgs& a)
{
    const auto b = ReadBody<StockRealtime>(a.body);
    const StockCodeInfo& stock = *a.stock;
    const int unit = a.unit;
    const int dec = a.decimals;
    // Prices are compared with the close passed in the arguments, while fields 10059 and 10070
    // read stock.prevClose. The two are separate inputs and are not checked for equality.
    const int32_t prev = a.prevClose;
    // The hand size becomes a divisor, so a zero in the record is replaced with 100.
    const int hand = b.handSize ? b.handSize : 100;
    RowWriter w(*this, a);
    auto price = [&](int32_t v) { return CellValue{v, prev, unit, dec}; };
    // The value stays in shares and the divisor turns it into hands, so 12300 shares with a hand
    // of 100 show as 123.
    auto hands = [&](int64_t v) { return CellValue{v, 0, hand, 0}; };

    w.Text(10076, SignMarker(b.now, prev));
    w.Long(10077, Reciprocal(b.now, prev, unit, dec));
    w.Long(10048, price(b.open));
    w.Long(10049, price(b.now));
    w.Long(10050, Change(b.now, prev, unit, dec));
    w.Long(10051, hands(b.volume));
    w.Long(10052, hands(a.common->currentVolume));
    w.Long(10053, price(b.high));
    w.Long(10054, price(b.low));
    w.Long(10055, price(b.bid[0].price));
    w.Long(10056, price(b.ask[0].price));
    w.Long(10057, ChangePercent(b.now, prev, dec));
    w.Long(10059, price(stock.prevClose));
    // Passed as a callable because the ratio may have no value. stock.extra serves as the average
    // volume and is read as unsigned.
    w.Long(10060, [&] {
        return VolumeRatio(b.volume, static_cast<uint32_t>(stock.extra), stock.code.marketType, a.common->minuteIndex);
    });
    w.Long(10062, hands(b.bid[0].volume));
    w.Long(10061, price(b.bid[0].price));
    w.Long(10063, price(b.ask[0].price));
    w.Long(10064, hands(b.ask[0].volume));
    w.Long(10065, hands(a.common->innerVolume));
    w.Long(10066, hands(a.common->outerVolume));
    w.Double(10067, b.amount, 0, 10000, 2);
    // Average traded price, amount over volume, in the price's fixed-point unit: amount 1050000,
    // unit 100 and volume 100000 give 1050, or 10.50. Before the first trade the volume is 0 and
    // so is the result.
    w.Long(10069, price(b.volume ? static_cast<int64_t>(double(b.amount) * unit / b.volume) : 0));
    w.Long(10070, Amplitude(b.high, b.low, stock.prevClose));
    OrderSums sums;
    for (int i = 0; i < 5; ++i) {
        sums.bid += b.bid[i].volume;
        sums.ask += b.ask[i].volume;
    }
    w.Long(10071, sums.Imbalance());
    w.Long(10072, hands(sums.bid - sums.ask));
    // Each level takes two neighbouring ids, price then volume, so bids fill 10102 to 10111 and
    // asks 10112 to 10121. Level 2 of the bids, counted from 0, lands on 10106 and 10107.
    for (int i = 0; i < 5; ++i) {
        w.Long(10102 + 2 * i, price(b.bid[i].price));
        w.Long(10103 + 2 * i, hands(b.bid[i].volume));
    }
    for (int i = 0; i < 5; ++i) {
        w.Long(10112 + 2 * i, price(b.ask[i].price));
        w.Long(10113 + 2 * i, hands(b.ask[i].volume));
    }
    w.Long(10126, CellValue{b.supplementary, 0, 10000, dec});
    w.Long(10127, CellValue{b.supplementary, 0, 100, dec});
    // Wrapped in a callable so that the finance lookup runs only when the column needs a computed
    // value. The same holds for 10124.
    w.Long(10122, [&] { return MaybeCell(CellValue{Turnover(stock, b.volume), 0, 10000, 2}); });
    w.Long(10123, CellValue{static_cast<uint32_t>(stock.extra), 0, 1, 0});
    w.Long(10124, [&] { return MaybeCell(PriceEarnings(stock, b.now, unit)); });
}

void CKxGridTable::FillIndexRow(const FillerArgs& a)
{
    const auto b = ReadBody<IndexRealtime>(a.body);
    const int unit = a.unit;
    const int dec = a.decimals;
    const int32_t prev = a.prevClose;
    const int hand = b.handSize ? b.handSize : 100;
    RowWriter w(*this, a);
    auto price = [&](int32_t v) { return CellValue{v, prev, unit, dec}; };

    w.Text(10076, SignMarker(b.now, prev));
    w.Long(10077, Reciprocal(b.now, prev, unit, dec));
    w.Long(10048, price(b.open));
    // Several values go out under two field ids, here 10048 and 10154, so a change to one usually
    // has to be made to its twin as well.
    w.Long(10154, price(b.open));
    w.Long(10049, price(b.now));
    w.Long(10170, price(b.now));
    w.Long(10050, Change(b.now, prev, unit, dec));
    // Unlike 10050, this field shows 0 when there is no positive previous close. Field 10050 would
    // then subtract a zero close and show the whole index value as the change.
    w.Long(10177, prev <= 0 ? CellValue{0, 0, unit, dec} : Change(b.now, prev, unit, dec));
    w.Long(10051, CellValue{b.volume, 0, hand, 0});
    // Falls back to a divisor of 1, not the 100 that 10051 uses, so the two fields differ when the
    // record has no hand size.
    w.Long(10171, CellValue{b.volume, 0, b.handSize ? b.handSize : 1, 0});
    w.Long(10052, CellValue{a.common->currentVolume, 0, hand, 0});
    w.Long(10053, price(b.high));
    w.Long(10156, price(b.high));
    w.Long(10054, price(b.low));
    w.Long(10157, price(b.low));
    w.Empty(10055, unit, dec, prev);
    w.Empty(10056, unit, dec, prev);
    w.Long(10057, ChangePercent(b.now, prev, dec));
    w.Long(10059, price(a.stock->prevClose));
    w.Empty(10060, 100, 2);
    w.Long(10062, CellValue{b.totalBidVolume, 0, hand, 0});
    w.Empty(10061, unit, dec, prev);
    w.Empty(10063, unit, dec, prev);
    w.Long(10064, CellValue{b.totalAskVolume, 0, hand, 0});
    w.Empty(10065, 1, 0);
    w.Empty(10066, 1, 0);
    // Written as a whole number with divisor 100, whereas the stock filler writes the amount as a
    // float with divisor 10000.
    w.Long(10067, CellValue{static_cast<int64_t>(b.amount), 0, 100, 2});
    w.Long(10070, Amplitude(b.high, b.low, a.stock->prevClose));
    w.Empty(10071, 100, 2);
    w.Empty(10072, 1, 0);
    // Zeros the order book ids in the stock filler's layout: even offsets are prices and compare
    // with the previous close, odd offsets are volumes and compare with 0.
    for (int field = 10102; field <= 10121; ++field)
        if ((field - 10102) % 2 == 0)
            w.Empty(field, unit, dec, prev);
        else
            w.Empty(field, 1, 0);
    w.Empty(10122, 10000, 2);
    w.Empty(10123, 1, 0);
    w.Empty(10124, 1, 2);
    w.Empty(10126, 100, 0);
    w.Empty(10127, 100, 0);
}

void CKxGridTable::FillFuturesRow(const FillerArgs& a)
{
    const auto b = ReadBody<FuturesRealtime>(a.body);
    const int unit = a.unit;
    const int dec = a.decimals;
    int32_t prev = a.prevClose;
    int32_t reference = prev;
    // Picks two bases: reference for the absolute change, prev for the percentage and price
    // comparison. Types 0x5900 to 0x590F measure change from the settlement but percentage from
    // the close. Others use the settlement for both if it is positive, else the close passed in.
    // With close 5000, settlement 4980 and now 5010, change is 30 either way, but the percentage
    // is 0.20 in the first case and 0.60 in the second.
    if ((a.stock->code.marketType & 0xFFF0) == 0x5900) {
        reference = b.prevSettlement;
        prev = a.stock->prevClose;
    } else if (b.prevSettlement > 0) {
        reference = prev = b.prevSettlement;
    }
    // The fallback is 1, so without a hand size the per-hand fields equal the plain counts.
    const int hand = b.handSize ? b.handSize : 1;
    RowWriter w(*this, a);
    auto price = [&](int32_t v, int decimals) { return CellValue{v, prev, unit, decimals}; };
    auto count = [&](int64_t v, int divisor) { return CellValue{v, 0, divisor, 0}; };
    // Computed once because the change goes to both 10050 and 10177, and the percentage to both
    // 10057 and 10178. Each tests its own base, since the two can differ.
    const CellValue change = reference <= 0 ? CellValue{0, 0, 0, 0} : Change(b.now, reference, unit, dec);
    const CellValue percent = prev <= 0 ? CellValue{0, 0, 0, 2} : ChangePercent(b.now, prev, 2);

    w.Text(10076, SignMarker(b.now, prev));
    w.Long(10048, price(b.open, dec));
    w.Long(10049, price(b.now, 2));
    w.Long(10050, change);
    w.Long(10051, count(b.volume, 1));
    w.Long(10052, count(a.common->currentVolume, 1));
    w.Long(10053, price(b.high, dec));
    w.Long(10054, price(b.low, dec));
    w.Long(10055, price(b.bidPrice, dec));
    w.Long(10061, price(b.bidPrice, dec));
    w.Long(10056, price(b.askPrice, dec));
    w.Long(10063, price(b.askPrice, dec));
    w.Long(10057, percent);
    // Shows the base chosen above, which may be the settlement; 10155 shows the actual previous
    // close.
    w.Long(10059, price(prev, dec));
    w.Empty(10060, 1, 2);
    w.Long(10062, count(b.bidVolume, 1));
    w.Long(10064, count(b.askVolume, 1));
    w.Long(10065, count(a.common->innerVolume, 1));
    w.Long(10066, count(a.common->outerVolume, 1));
    w.Empty(10067, 1, 2);
    w.Long(10069, price(b.averagePrice, dec));
    // Amplitude's formula, with the chosen base as its reference and the same test for a base that
    // is not positive.
    w.Long(10070, prev <= 0 ? CellValue{0, 0, 0, 2} : CellValue{(int64_t(b.high) - b.low) * 100, 0, prev, 2});
    w.Long(10154, price(b.open, dec));
    w.Long(10155, price(a.stock->prevClose, dec));
    w.Long(10170, price(b.now, 2));
    w.Long(10177, change);
    w.Long(10171, count(b.volume, hand));
    w.Long(10175, count(a.common->currentVolume, hand));
    w.Long(10156, price(b.high, dec));
    w.Long(10157, price(b.low, dec));
    w.Long(10158, price(b.bidPrice, 2));
    w.Long(10160, count(b.bidVolume, hand));
    w.Long(10159, price(b.askPrice, 2));
    w.Long(10161, count(b.askVolume, hand));
    w.Long(10178, percent);
    w.Long(10176, count(b.openInterest, 1));
    w.Long(10180, price(b.prevSettlement, dec));
    w.Long(10186, price(b.historicalHigh, dec));
    w.Long(10187, price(b.historicalLow, dec));
    w.Long(10188, price(b.upperLimit, dec));
    w.Long(10189, price(b.lowerLimit, dec));
    // Tells whether a previous settlement exists, not whether today's is known. It also keeps the
    // divisor of 10191 positive. While today's settlement is 0, both fields show 0; with 5020
    // against 4980 they show a difference of 40 and 0.80 percent.
    const bool settled = b.prevSettlement > 0;
    w.Long(10190, settled ? CellValue{b.settlement ? int64_t(b.settlement) - b.prevSettlement : 0, 0, unit, dec}
                          : CellValue{0, 0, 0, 0});
    w.Long(10191, settled ? CellValue{b.settlement ? (int64_t(b.settlement) - b.prevSettlement) * 100 : 0, 0,
                                      b.prevSettlement, 2}
                          : CellValue{0, 0, 0, 2});
    w.Empty(10126, 100, 0);
    w.Empty(10127, 100, 0);
}

void CKxGridTable::FillForexRow(const FillerArgs& a)
{
    const auto b = ReadBody<ForexRealtime>(a.body);
    const int unit = a.unit;
    const int dec = a.decimals;
    const int32_t prev = a.prevClose;
    RowWriter w(*this, a);
    auto price = [&](int32_t v) { return CellValue{v, prev, unit, dec}; };

    w.Text(10076, SignMarker(b.now, prev));
    // The reciprocal again, with decimals that shrink as the result grows. Unit 10000 and now 67
    // give a ratio of 149, hence two decimals, and a value of 100000000 / 67 = 1492537, shown as
    // 149.25. The zero test has to come before both divisions.
    w.Long(10077, [&] {
        if (b.now == 0)
            return MaybeCell(CellValue{0, prev, unit, dec});
        const int64_t ratio = unit / b.now;
        const int decimals = ratio < 100 ? 3 : ratio < 1000 ? 2 : ratio < 10000 ? 1 : 0;
        return MaybeCell(CellValue{static_cast<int64_t>(unit) * unit / b.now, prev, unit, decimals});
    });
    w.Long(10048, price(b.open));
    w.Long(10049, price(b.now));
    w.Long(10053, price(b.high));
    w.Long(10054, price(b.low));
    w.Long(10050, prev <= 0 ? CellValue{0, 0, 0, 0} : Change(b.now, prev, unit, dec));
    w.Empty(10051, 1, 0);
    w.Empty(10052, 1, 0);
    w.Long(10055, price(b.bidPrice));
    w.Long(10061, price(b.bidPrice));
    w.Long(10056, price(b.askPrice));
    w.Long(10063, price(b.askPrice));
    w.Long(10057, prev <= 0 ? CellValue{0, 0, 0, 2} : ChangePercent(b.now, prev, 2));
    w.Long(10059, price(a.stock->prevClose));
    // This record supplies nothing for these fields, so they get an explicit zero instead of
    // keeping whatever the cell held.
    for (const int field : {10060, 10062, 10064, 10065, 10066, 10067, 10069})
        w.Empty(field, 1, 0);
    w.Long(10070, prev <= 0 || a.stock->prevClose <= 0 ? CellValue{0, 0, 0, 2}
                                                        : Amplitude(b.high, b.low, a.stock->prevClose));
    w.Empty(10071, 1, 0);
    w.Empty(10072, 1, 0);
    for (int field = 10102; field <= 10121; ++field)
        w.Empty(field, 1, 0);
    for (const int field : {10126, 10127, 10122, 10123, 10124})
        w.Empty(field, 1, 0);
}

void CKxGridTable::FillHKStockRow(const FillerArgs& a)
{
    const auto b = ReadBody<HKRealtime>(a.body);
    const StockCodeInfo& stock = *a.stock;
    const int unit = a.unit;
    const int dec = a.decimals;
    const int32_t prev = a.prevClose;
    const uint16_t type = stock.code.marketType;
    // A side effect beyond the row: the record's static value is handed on for this code at every
    // fill, whether or not any column is shown.
    SetHKStaticValue(&stock.code, b.staticValue);
    // Stands in for a zero unit only where the price is divided; the multiplications below keep
    // the real unit.
    const double divisor = unit ? unit : 1;
    // The spread is looked up by decimal price and then turned back into fixed point, so a spread
    // of 0.5 with unit 1000 becomes 500. Bid and ask are looked up separately because the tick
    // size depends on the price and the two can fall in different bands.
    const auto bidStep = static_cast<int64_t>(GetHKPriceSpread(static_cast<float>(b.bidPrice / divisor), type) * unit);
    const auto askStep = static_cast<int64_t>(GetHKPriceSpread(static_cast<float>(b.askPrice / divisor), type) * unit);
    RowWriter w(*this, a);
    auto price = [&](int64_t v) { return CellValue{v, prev, unit, dec}; };
    auto shares = [&](int64_t v) { return CellValue{v, 0, 1, 0}; };

    w.Text(10076, SignMarker(b.now, prev));
    w.Long(10077, Reciprocal(b.now, prev, unit, dec));
    w.Long(10048, price(b.open));
    w.Long(10049, price(b.now));
    w.Long(10050, Change(b.now, prev, unit, dec));
    w.Long(10053, price(b.high));
    w.Long(10054, price(b.low));
    w.Long(10057, ChangePercent(b.now, prev, dec));
    w.Long(10059, price(stock.prevClose));
    w.Long(10060, [&] {
        return VolumeRatio(b.volume, static_cast<uint32_t>(stock.extra), type, a.common->minuteIndex);
    });
    w.Long(10069, price(b.volume ? static_cast<int64_t>(double(b.amount) * unit / b.volume) : 0));
    w.Long(10070, Amplitude(b.high, b.low, stock.prevClose));
    w.Long(10051, shares(b.volume));
    w.Long(10052, shares(a.common->currentVolume));
    w.Long(10065, shares(a.common->innerVolume));
    w.Long(10066, shares(a.common->outerVolume));
    for (const int field : {10055, 10061, 10102})
        w.Long(field, price(b.bidPrice));
    for (const int field : {10056, 10063, 10112})
        w.Long(field, price(b.askPrice));
    for (const int field : {10062, 10103})
        w.Long(field, shares(b.bidVolume[0]));
    for (const int field : {10064, 10113})
        w.Long(field, shares(b.askVolume[0]));
    // Only the best bid and ask prices are read from the record, so deeper levels are derived by
    // stepping down from the bid and up from the ask. With bid 100000 and step 500, level 2 gives
    // 99000 in field 10106. The volumes are real per-level values. Level 0 was written above,
    // hence the start at 1.
    for (int level = 1; level < 5; ++level) {
        w.Long(10103 + 2 * level, shares(b.bidVolume[level]));
        w.Long(10113 + 2 * level, shares(b.askVolume[level]));
        w.Long(10102 + 2 * level, price(b.bidPrice - bidStep * level));
        w.Long(10112 + 2 * level, price(b.askPrice + askStep * level));
    }
    w.Long(10067, CellValue{static_cast<int64_t>(b.amount), 0, 10000, 2});
    OrderSums sums;
    for (int i = 0; i < 5; ++i) {
        sums.bid += b.bidVolume[i];
        sums.ask += b.askVolume[i];
    }
    w.Long(10071, sums.Imbalance());
    w.Long(10072, shares(sums.bid - sums.ask));
    w.Empty(10126, 1, 0);
    w.Empty(10127, 1, 0);
    w.Long(10122, CellValue{b.turnoverValue, 0, unit, dec});
    w.Long(10123, CellValue{static_cast<uint32_t>(stock.extra), 0, 1, 0});
    // The ratio arrives already multiplied by 100, so 1234 shows as 12.34 and no finance lookup is
    // needed, unlike in the stock filler.
    w.Long(10124, CellValue{a.common->peRatio100, 0, 100, 2});
}

void CKxGridTable::FillClass6000Row(const FillerArgs& a)
{
    const auto b = ReadBody<Class6000Realtime>(a.body);
    const StockCodeInfo& stock = *a.stock;
    const int unit = a.unit;
    const int dec = a.decimals;
    const int32_t prev = a.prevClose;
    RowWriter w(*this, a);
    auto price = [&](int32_t v) { return CellValue{v, prev, unit, dec}; };

    w.Text(10076, SignMarker(b.now, prev));
    w.Long(10077, Reciprocal(b.now, prev, unit, dec));
    w.Long(10048, price(b.open));
    w.Long(10049, price(b.now));
    w.Long(10050, Change(b.now, prev, unit, dec));
    w.Long(10053, price(b.high));
    w.Long(10054, price(b.low));
    w.Long(10055, price(b.bidPrice));
    w.Long(10056, price(b.askPrice));
    w.Long(10057, ChangePercent(b.now, prev, dec));
    w.Long(10059, price(stock.prevClose));
    w.Long(10060, [&] {
        return VolumeRatio(b.volume, static_cast<uint32_t>(stock.extra), stock.code.marketType,
                           a.common->minuteIndex);
    });
    w.Long(10070, Amplitude(b.high, b.low, stock.prevClose));
    // The best level is stored apart from the other four, so the sums start from it and the loop
    // adds the rest, five levels in all.
    OrderSums sums{b.bidVolume, b.askVolume};
    for (int i = 0; i < 4; ++i) {
        sums.bid += b.bidLevels[i].volume;
        sums.ask += b.askLevels[i].volume;
    }
    w.Long(10071, sums.Imbalance());
    w.Long(10102, price(b.bidPrice));
    // No value is computed for these ids and no zero is written either; without a configured text
    // the cells stay untouched.
    for (int field = 10103; field <= 10121; ++field)
        w.ConfiguredOnly(field);
}

void CKxGridTable::FillClass7000Row(const FillerArgs& a)
{
    const auto b = ReadBody<Class7000Realtime>(a.body);
    const int unit = a.unit;
    const int dec = a.decimals;
    // The record's own reference price takes precedence when positive. Every comparison, the
    // change fields and 10059 use this choice, so they stay consistent with each other.
    const int32_t prev = b.referencePrice > 0 ? b.referencePrice : a.prevClose;
    RowWriter w(*this, a);
    auto price = [&](int32_t v, int decimals) { return CellValue{v, prev, unit, decimals}; };

    w.Text(10076, SignMarker(b.now, prev));
    w.Long(10048, price(b.open, dec));
    w.Long(10049, price(b.now, 2));
    w.Long(10050, prev <= 0 ? CellValue{0, 0, 0, 0} : Change(b.now, prev, unit, dec));
    w.Long(10053, price(b.high, dec));
    w.Long(10054, price(b.low, dec));
    w.Long(10055, price(b.bidPrice, dec));
    w.Long(10056, price(b.askPrice, dec));
    w.Long(10057, prev <= 0 ? CellValue{0, 0, 0, 2} : ChangePercent(b.now, prev, 2));
    w.Long(10059, price(prev, dec));
    const auto amount = static_cast<int64_t>(b.amount);
    // The amount is also its own compare value, so it never counts as up or down.
    w.Long(10067, CellValue{amount, amount, 1, 2});
}

// The kind decides which layout entry is read as, so the two must match; other kinds return
// without touching entry. These writes bypass RowWriter, so configured texts do not apply to them.
void CKxGridTable::FillExtraFields(const FillerArgs& a, int kind, const uint8_t* entry)
{
    auto put = [&](int field, int value) {
        if (const int col = FindColumnById(field); col >= 0)
            SetCellString(a.row, col, kx::Format("%i", value), a.flags | kWriteByIndex, a.highlight);
    };
    if (kind == 100) {
        const auto e = ReadBody<ExtraEntry100>(entry);
        put(10138, e.values[0]);
        put(10141, e.values[1]);
        put(10144, e.values[2]);
        return;
    }
    if (kind != 101)
        return;
    const auto e = ReadBody<ExtraEntry101>(entry);
    const int16_t arrow = e.values[0];
    const int16_t block = e.values[1];
    // The sign chooses the column: positive values go to one field, negative ones to another with
    // their minus sign kept. Zero writes neither, and the opposite column is not cleared.
    if (arrow > 0)
        put(10128, arrow);
    else if (arrow < 0)
        put(10130, arrow);
    if (block > 0)
        put(10129, block);
    else if (block < 0)
        put(10131, block);
    // The same split for three more values, with positives in 10132 to 10134 and negatives in
    // 10135 to 10137. A -3 in values[3] has i = 1 and is written to 10136.
    for (int i = 0; i < 3; ++i) {
        const int16_t v = e.values[2 + i];
        if (v > 0)
            put(10132 + i, v);
        else if (v < 0)
            put(10135 + i, v);
    }
}
