/*
 * Computes a report field from a table of rules, each pairing a field id with the quote bits it
 * reads and the function that yields its value. GetQuoteFieldMask collects those bits for a set of
 * ids, and GetQuoteFieldValue runs the function of one id over a QuoteInputs bundle. Both go
 * through FindQuoteFieldRule, so the needs and the calculation of a field stay in one row. Finance
 * ids bypass the table and are answered from the stock's finance record alone.
 */
#include "QuoteFieldValues.h"

#include "FinanceData.h"
#include "TradingSessions.h"

#include <cmath>

namespace {

// What a field's value is computed from; the quote, the extra values and the
// stock are present and the price unit and hand unit are not 0.
struct QuoteInputs {
    const RealTimeQuote& quote;
    const QuoteExtra& extra;
    const StockCodeInfo& stock;
    double priceUnit;
    uint32_t handUnit;

    // The division is in double, so 1234 with a price unit of 100 gives 12.34.
    double Price(int32_t value) const { return value / priceUnit; }
    // Integer division drops an incomplete lot: a volume of 1250 with a hand unit of 100 gives 12.
    double Lots(uint32_t volume) const { return static_cast<double>(volume / handUnit); }
    uint32_t Extra(QuoteExtraSlot slot) const { return static_cast<uint32_t>(extra.values[slot]); }
    int64_t BuyVolumes() const { return SumVolumes(quote.buy); }
    int64_t SellVolumes() const { return SumVolumes(quote.sell); }

    static int64_t SumVolumes(const QuoteLevel (&levels)[RealTimeQuote::kLevels])
    {
        // Summed in 64 bits so that adding the levels cannot wrap a 32-bit total, and so that buy
        // minus sell can be negative.
        int64_t sum = 0;
        for (const QuoteLevel& level : levels)
            sum += level.volume;
        return sum;
    }
};

double FinanceValue(double value) { return value == kMissingFinanceValue ? 0.0 : value; }

double ChangeValue(const QuoteInputs& in)
{
    // With a last price of 0, the subtraction would report a fall of the whole previous close.
    return in.quote.last == 0 ? 0.0 : in.Price(in.quote.last - in.stock.prevClose);
}

double ChangePercent(const QuoteInputs& in)
{
    // A previous close of 1000 and a last price of 1050 give 5.0. The close is the divisor, so 0
    // is caught first.
    const int32_t close = in.stock.prevClose;
    return in.quote.last == 0 || close == 0 ? 0.0 : (in.quote.last - close) * 100.0 / close;
}

double VolumeRatio(const QuoteInputs& in)
{
    const uint32_t average = static_cast<uint32_t>(in.stock.extra);
    if (average == 0)
        return 0.0;
    const uint16_t type = in.stock.code.marketType;
    const double dayMinutes = GetTradeMinuteCount(type);
    const double elapsed = GetElapsedTradeMinutes(type);
    // Adding 1 to the elapsed minutes keeps the divisor above 0 at the start of a session. The
    // ratio is cut, not rounded, to two decimals: volume 6170, 240 day minutes, 119 elapsed and
    // average 10000 give 123.4, then 123, then 1.23.
    return std::trunc(in.quote.volume * dayMinutes * 100 / ((elapsed + 1) * average)) * 0.01;
}

double AveragePrice(const QuoteInputs& in) { return in.quote.volume == 0 ? 0.0 : in.quote.amount / in.quote.volume; }

double Amplitude(const QuoteInputs& in)
{
    const int32_t close = in.stock.prevClose;
    // The result is a fraction, unlike ChangePercent: high 1050, low 1000 and close 1000 give
    // 0.05.
    return close == 0 ? 0.0 : static_cast<double>(in.quote.high - in.quote.low) / close;
}

double OrderRatio(const QuoteInputs& in)
{
    const int64_t buy = in.BuyVolumes(), sell = in.SellVolumes();
    if (buy + sell == 0 || buy == sell)
        return 0.0;
    // A percentage cut to two decimals: buy 2000 and sell 1000 give 3333.3, then 3333, then 33.33.
    // More selling than buying makes it negative.
    return std::trunc(static_cast<double>(buy - sell) * 10000 / static_cast<double>(buy + sell)) * 0.01;
}

double OrderDifference(const QuoteInputs& in)
{
    // The volumes are subtracted before the division into lots, which truncates toward zero: a
    // difference of -250 with a hand unit of 100 gives -2.
    return static_cast<double>((in.BuyVolumes() - in.SellVolumes()) / static_cast<int64_t>(in.handUnit));
}

double Turnover(const QuoteInputs& in)
{
    const double base = GetStockInfoPercent(GetFinanceData(&in.stock.code), &in.stock.code);
    if (base == kMissingFinanceValue || base == 0)
        return 0.0;
    const double turnover = base > 10000 ? in.quote.volume / (base * 0.0001) : in.quote.volume / base;
    return turnover * 0.0001;
}

double PriceEarnings(const QuoteInputs& in)
{
    constexpr int kEarningsPerShare = 11195;
    const double earnings = GetFinanceField(GetFinanceData(&in.stock.code), kEarningsPerShare);
    if (earnings == kMissingFinanceValue || earnings == 0)
        return 0.0;
    // The price unit brings the last price to the scale of the earnings: last 1250, unit 100 and
    // earnings 0.5 give 25.
    return in.quote.last / (in.priceUnit * earnings);
}

// These templates turn a slot or level into a plain function whose address fits the rule table.
// Levels count from 1, the quote arrays from 0.
template <QuoteExtraSlot Slot>
double ExtraVolume(const QuoteInputs& in) { return in.Lots(in.Extra(Slot)); }
template <int Level>
double BuyPrice(const QuoteInputs& in) { return in.Price(in.quote.buy[Level - 1].price); }
template <int Level>
double SellPrice(const QuoteInputs& in) { return in.Price(in.quote.sell[Level - 1].price); }
template <int Level>
double BuyVolume(const QuoteInputs& in) { return in.Lots(in.quote.buy[Level - 1].volume); }
template <int Level>
double SellVolume(const QuoteInputs& in) { return in.Lots(in.quote.sell[Level - 1].volume); }

// Bits of the fields of RealTimeQuote.
constexpr uint32_t kOpen = 1u << 0, kHigh = 1u << 1, kLow = 1u << 2, kLast = 1u << 3, kVolume = 1u << 4,
                   kAmount = 1u << 5;
// Each level takes two neighbouring bits, price then volume: buy levels 1 to 5 fill bits 6 to 15
// and sell levels bits 16 to 25. Bit 26 is kHandUnitFieldBit, so the layout has no room for a
// sixth level.
constexpr uint32_t BuyPriceBit(int level) { return 1u << (6 + 2 * (level - 1)); }
constexpr uint32_t BuyVolumeBit(int level) { return 1u << (7 + 2 * (level - 1)); }
constexpr uint32_t SellPriceBit(int level) { return 1u << (16 + 2 * (level - 1)); }
constexpr uint32_t SellVolumeBit(int level) { return 1u << (17 + 2 * (level - 1)); }
constexpr uint32_t AllOrderVolumes()
{
    uint32_t bits = 0;
    for (int level = 1; level <= RealTimeQuote::kLevels; ++level)
        bits |= BuyVolumeBit(level) | SellVolumeBit(level);
    return bits;
}
constexpr uint32_t ExtraBit(QuoteExtraSlot slot) { return 1u << slot; }
constexpr uint32_t kHand = kHandUnitFieldBit;

// The masks must name each quote field and extra slot that the value function reads, because
// GetQuoteFieldMask reports only what stands here.
struct QuoteFieldRule {
    unsigned id;
    uint32_t mask;
    uint32_t extraMask;
    double (*value)(const QuoteInputs&);
};

// Makes the four rows of one level. The volume rows also need the hand unit, since Lots divides by
// it.
#define KX_LEVEL_RULES(level, buyPriceId, sellPriceId, buyVolumeId, sellVolumeId)           \
    {buyPriceId, BuyPriceBit(level), 0, BuyPrice<level>},                                     \
    {sellPriceId, SellPriceBit(level), 0, SellPrice<level>},                                  \
    {buyVolumeId, BuyVolumeBit(level) | kHand, 0, BuyVolume<level>},                          \
    {sellVolumeId, SellVolumeBit(level) | kHand, 0, SellVolume<level>}

// Rows with both masks 0, such as 10059 and 10123, read only the stock. The search takes the first
// match, so a new row needs an id not yet listed.
const QuoteFieldRule kQuoteFieldRules[] = {
    {10048, kOpen, 0, [](const QuoteInputs& in) { return in.Price(in.quote.open); }},
    {10053, kHigh, 0, [](const QuoteInputs& in) { return in.Price(in.quote.high); }},
    {10054, kLow, 0, [](const QuoteInputs& in) { return in.Price(in.quote.low); }},
    {10049, kLast, 0, [](const QuoteInputs& in) { return in.Price(in.quote.last); }},
    {10059, 0, 0, [](const QuoteInputs& in) { return in.Price(in.stock.prevClose); }},
    {10050, kLast, 0, ChangeValue},
    {10057, kLast, 0, ChangePercent},
    {10051, kVolume | kHand, 0, [](const QuoteInputs& in) { return in.Lots(in.quote.volume); }},
    {10052, kHand, ExtraBit(kCurrentVolumeSlot), ExtraVolume<kCurrentVolumeSlot>},
    {10065, kHand, ExtraBit(kInnerVolumeSlot), ExtraVolume<kInnerVolumeSlot>},
    {10066, kHand, ExtraBit(kOuterVolumeSlot), ExtraVolume<kOuterVolumeSlot>},
    // Level 1 under its three names, then levels 2-5.
    KX_LEVEL_RULES(1, 10055, 10056, 10062, 10064),
    KX_LEVEL_RULES(1, 10061, 10063, 10103, 10113),
    {10102, BuyPriceBit(1), 0, BuyPrice<1>},
    {10112, SellPriceBit(1), 0, SellPrice<1>},
    KX_LEVEL_RULES(2, 10104, 10114, 10105, 10115),
    KX_LEVEL_RULES(3, 10106, 10116, 10107, 10117),
    KX_LEVEL_RULES(4, 10108, 10118, 10109, 10119),
    KX_LEVEL_RULES(5, 10110, 10120, 10111, 10121),
    {10060, kVolume, 0, VolumeRatio},
    {10067, kAmount, 0, [](const QuoteInputs& in) { return in.quote.amount * 0.0001; }},
    {10069, kVolume | kAmount, 0, AveragePrice},
    {10070, kHigh | kLow, 0, Amplitude},
    {10071, AllOrderVolumes(), 0, OrderRatio},
    {10072, AllOrderVolumes() | kHand, 0, OrderDifference},
    {10122, kVolume, 0, Turnover},
    {10123, 0, 0, [](const QuoteInputs& in) { return static_cast<double>(static_cast<uint32_t>(in.stock.extra)); }},
    {10124, kLast, 0, PriceEarnings},
};
#undef KX_LEVEL_RULES

const QuoteFieldRule* FindQuoteFieldRule(unsigned id)
{
    for (const QuoteFieldRule& rule : kQuoteFieldRules)
        if (rule.id == id)
            return &rule;
    return nullptr;
}

// Id 11171 lies between the two ranges and is not a finance field.
bool IsFinanceField(unsigned id) { return (id >= 11151 && id <= 11170) || (id >= 11172 && id <= 11221); }

double FinanceFieldValue(const StockCodeInfo& stock, unsigned id)
{
    const FinanceBlock* finance = GetFinanceData(&stock.code);
    if (!finance)
        return 0.0;
    // These two ids come from GetStockInfoPercent and are scaled by 0.01; the others are returned
    // as the record holds them. A missing value becomes 0.0 before the scaling.
    if (id == 11155 || id == 11157)
        return FinanceValue(GetStockInfoPercent(finance, &stock.code)) * 0.01;
    return FinanceValue(GetFinanceField(finance, static_cast<int>(id)));
}

}  // namespace

double GetQuoteFieldValue(const RealTimeQuote* quote, const QuoteExtra* extra, const StockCodeInfo* stock,
                          int priceUnit, int /*unused*/, unsigned fieldId)
{
    if (!stock)
        return 0.0;
    // Finance fields are answered before the quote checks, so they work with a null quote or a
    // price unit of 0.
    if (IsFinanceField(fieldId))
        return FinanceFieldValue(*stock, fieldId);
    const QuoteFieldRule* rule = FindQuoteFieldRule(fieldId);
    if (!rule || !quote || !extra || priceUnit == 0)
        return 0.0;
    // QuoteInputs requires a hand unit above 0, so a lower one gives 0.0 for every table field,
    // prices included.
    const int handUnit = GetStockHandUnit(&stock->code, quote->handUnitValue);
    if (handUnit <= 0)
        return 0.0;
    const QuoteInputs inputs{*quote, *extra, *stock, static_cast<double>(priceUnit), static_cast<uint32_t>(handUnit)};
    return rule->value(inputs);
}

int GetQuoteFieldMask(uint32_t* mask, uint32_t* extraMask, std::initializer_list<unsigned> fieldIds)
{
    if (!mask || !extraMask)
        return 0;
    // Bits are added to what the caller passed in, so the masks should start at 0 unless several
    // lists are being merged. Ids without a rule, finance ids among them, add nothing. The ids
    // 10051 and 10052 together give mask 0x4000010 and extra mask 2.
    for (unsigned id : fieldIds) {
        if (id == 0)
            break;
        if (const QuoteFieldRule* rule = FindQuoteFieldRule(id)) {
            *mask |= rule->mask;
            *extraMask |= rule->extraMask;
        }
    }
    return *mask != 0 || *extraMask != 0 ? 1 : 0;
}
