// Functions that sum up the bars of the formula's own data source as one
// interval and answer one number: QIANGDU, LIANGBIFUDU, the BETWEEN... values
// and CENTERPRICE. They ignore the calculation's data source.
#include "BuiltinFamilies.h"

namespace builtins {
namespace {
// The interval dates go to the caller as texts.
constexpr int32_t kDateCode = -30000;

struct Interval {
    CKxDataSource* data;
    int32_t bars;
};

bool OwnInterval(const CExpression* formula, Interval& interval)
{
    CKxDataSource* own = formula ? formula->GetDataSource() : nullptr;
    interval = {own, own ? own->GetBarCount() : 0};
    return own != nullptr;
}

// The count written as a number in the first argument; any other argument
// reads as 0, and no argument gives the default.
int32_t WrittenCount(const FunArgList* args, int32_t fallback)
{
    const ExpNode* node = args ? args->GetAt(0) : nullptr;
    if (!node)
        return fallback;
    return node->code == kOpNumber ? Trunc(node->number) : 0;
}

const SeriesValue* SeriesOf(const Interval& interval, uint16_t type)
{
    return interval.data->GetSeries(type);
}

KX_BUILTIN(StrengthHandler)
{
    (void)param;
    (void)code;
    Interval interval;
    if (!OwnInterval(formula, interval))
        return Answer(result, kInvalidValue);
    const SeriesValue* close = SeriesOf(interval, kSeriesClose);
    const int64_t count = WrittenCount(args, 5);
    double up = 0, down = 0, previous = kInvalidValue;
    for (int64_t i = std::max<int64_t>(interval.bars - count, 0); close && i < interval.bars; ++i) {
        if (!close[i].IsValid())
            continue;
        if (IsValid(previous)) {
            const double change = close[i].value - previous;
            (change > 0 ? up : down) += change;
        }
        previous = close[i].value;
    }
    if (std::fabs(up - down) < 0.0001)
        return Answer(result, kInvalidValue);
    return Answer(result, (up + down) / (up - down) * 100);
}

KX_BUILTIN(VolumeRatioHandler)
{
    (void)param;
    (void)code;
    Interval interval;
    if (!OwnInterval(formula, interval))
        return Answer(result, kInvalidValue);
    const int64_t m = std::min(WrittenCount(args, interval.bars), interval.bars);
    double sum = 0;
    int32_t counted = 0;
    for (int64_t k = interval.bars - 1; k >= interval.bars - m; --k) {
        SeriesValue ratio;
        VolumeRatio(ratio, interval.data, int32_t(k));
        if (ratio.value != 0) {
            sum += ratio.value;
            ++counted;
        }
    }
    return Answer(result, counted > 0 ? sum / counted : kInvalidValue);
}

// The value at the bar that is a bars before the end (a defaults to all).
template <uint16_t Type>
KX_BUILTIN(FirstOfIntervalHandler)
{
    (void)param;
    (void)code;
    Interval interval;
    if (!OwnInterval(formula, interval) || !SeriesOf(interval, Type))
        return Answer(result, kInvalidValue);
    const int64_t bar = int64_t(interval.bars) - WrittenCount(args, interval.bars);
    if (bar < 0 || bar >= interval.bars)
        return Answer(result, kInvalidValue);
    return Answer(result, SeriesOf(interval, Type)[bar].value);
}

template <uint16_t Type>
KX_BUILTIN(LastOfIntervalHandler)
{
    (void)args;
    (void)param;
    (void)code;
    Interval interval;
    if (!OwnInterval(formula, interval) || interval.bars < 1 || !SeriesOf(interval, Type))
        return Answer(result, kInvalidValue);
    return Answer(result, SeriesOf(interval, Type)[interval.bars - 1].value);
}

template <uint16_t Type, bool Highest>
KX_BUILTIN(ExtremeOfIntervalHandler)
{
    (void)param;
    (void)code;
    Interval interval;
    if (!OwnInterval(formula, interval) || !SeriesOf(interval, Type))
        return Answer(result, kInvalidValue);
    const SeriesValue* series = SeriesOf(interval, Type);
    const int64_t c = std::min(interval.bars, WrittenCount(args, interval.bars));
    double best = kInvalidValue;
    for (int64_t i = interval.bars - c; i < interval.bars; ++i) {
        const double v = series[i].value;
        if (IsValid(v) && (!IsValid(best) || (Highest ? v > best : v < best)))
            best = v;
    }
    return Answer(result, best);
}

template <uint16_t Type>
KX_BUILTIN(SumOfIntervalHandler)
{
    (void)param;
    (void)code;
    Interval interval;
    if (!OwnInterval(formula, interval) || !SeriesOf(interval, Type))
        return Answer(result, kInvalidValue);
    const SeriesValue* series = SeriesOf(interval, Type);
    double sum = 0;
    for (int64_t i = std::max<int64_t>(int64_t(interval.bars) - WrittenCount(args, interval.bars), 0);
         i < interval.bars; ++i)
        if (series[i].IsValid())
            sum += series[i].value;
    return Answer(result, sum);
}

KX_BUILTIN(BeginDateHandler)
{
    (void)param;
    Interval interval;
    if (!OwnInterval(formula, interval) || !SeriesOf(interval, kSeriesDate))
        return Answer(result, kInvalidValue);
    *code = kDateCode;
    const int64_t bar = std::max<int64_t>(int64_t(interval.bars) - WrittenCount(args, interval.bars), 0);
    return Answer(result, bar < interval.bars ? SeriesOf(interval, kSeriesDate)[bar].value : kInvalidValue);
}

KX_BUILTIN(EndDateHandler)
{
    (void)args;
    (void)param;
    Interval interval;
    if (!OwnInterval(formula, interval) || interval.bars < 1 || !SeriesOf(interval, kSeriesDate))
        return Answer(result, kInvalidValue);
    *code = kDateCode;
    return Answer(result, SeriesOf(interval, kSeriesDate)[interval.bars - 1].value);
}

KX_BUILTIN(CenterPriceHandler)
{
    (void)formula;
    (void)args;
    (void)param;
    (void)code;
    return Answer(result, kInvalidValue);
}

const Binding kBindings[] = {
    {"QIANGDU", &StrengthHandler},
    {"LIANGBIFUDU", &VolumeRatioHandler},
    {"BETWEENOPEN", &FirstOfIntervalHandler<kSeriesOpen>},
    {"BETWEENCLOSE", &LastOfIntervalHandler<kSeriesClose>},
    {"BETWEENHIGH", &ExtremeOfIntervalHandler<kSeriesHigh, true>},
    {"BETWEENLOW", &ExtremeOfIntervalHandler<kSeriesLow, false>},
    {"BETWEENVOL", &SumOfIntervalHandler<kSeriesVolume>},
    {"BETWEENAMOUNT", &SumOfIntervalHandler<kSeriesAmount>},
    {"BETWEENBEGINDATE", &BeginDateHandler},
    {"BETWEENENDDATE", &EndDateHandler},
    {"CENTERPRICE", &CenterPriceHandler},
};
}  // namespace

std::span<const Binding> IntervalBindings() { return kBindings; }
}  // namespace builtins
