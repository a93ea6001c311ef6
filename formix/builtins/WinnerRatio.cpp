// WINNER: the share of the tradable capital bought below a price, read from a
// chip distribution that each bar's turnover moves into the bar's range.
#include "BuiltinFamilies.h"
#include "StockInfo.h"

#include <vector>

namespace builtins {
namespace {
// The ends start inverted, so that the first positive high and the first low under 90000000
// replace them; without such prices they stay as they are here.
struct PriceRange {
    double highest = 0;
    double lowest = 90000000;
};

// Stored markers take no part in the range.
PriceRange RangeOf(const SeriesValue* high, const SeriesValue* low, int32_t n)
{
    PriceRange range;
    for (int32_t i = 0; i < n; ++i) {
        if (!IsMarker(high[i].value))
            range.highest = std::max<double>(range.highest, float(high[i].value));
        if (!IsMarker(low[i].value))
            range.lowest = std::min<double>(range.lowest, float(low[i].value));
    }
    // Keeps the ends within 0.001 and 200000: a low of 0 becomes 0.001.
    range.highest = std::min(range.highest, 200000.0);
    range.lowest = std::max(range.lowest, 0.001);
    return range;
}

double ShareBelow(const std::vector<float>& buckets, double price, const PriceRange& range, double scale,
                  double capital)
{
    if (price > range.highest)
        return 1;
    // The lowest price was narrowed to float, so the price is too. Compared as a double, 10.1
    // would fall below float(10.1), which is about 10.1000004.
    if (float(price) < range.lowest)
        return 0;
    // Each price is truncated to its step before the subtraction. With a scale of 100, a lowest of
    // 10 and a price of 10.5, last is 1050 - 1000 = 50 and buckets 0 to 50 are summed.
    const int64_t last = Trunc64(price * scale) - Trunc64(range.lowest * scale);
    double sum = 0;
    for (int64_t j = 0; j <= last && j < int64_t(buckets.size()); ++j)
        sum += buckets[size_t(j)];
    // Caps the share at 1: a sum of 120 on a capital of 100 gives 1, a sum of 30 gives 0.3.
    return 1 - std::max(1 - sum / capital, 0.0);
}

KX_BUILTIN(WinnerHandler)
{
    if (!HasArguments(args, 1, code) || !HasNodes(args, 1)) {
        *code = 0;
        return Answer(result, 0);
    }
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!dataSource || dataSource->GetBarCount() <= 0)
        return Answer(result, kInvalidValue);
    const int32_t n = dataSource->GetBarCount();
    const Argument price(formula, args, 0, param);
    const float capital = float(StockInfoPercent(*dataSource));
    const SeriesValue* high = dataSource->GetSeries(kSeriesHigh);
    const SeriesValue* low = dataSource->GetSeries(kSeriesLow);
    const SeriesValue* volume = dataSource->GetSeries(kSeriesVolume);
    if (!high || !low || !volume)
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginSeries(param, n);
    // The range covers all n bars, later ones included, so that a bucket stands for the same
    // prices throughout the scan.
    const PriceRange range = RangeOf(high, low, n);
    double scale = 0;
    const int32_t bucketCount = CostBinScale(range.highest, range.lowest, scale);
    if (!out || bucketCount < 1 || capital <= 0 || capital == float(kMissingData))
        return Answer(result, kInvalidValue);
    std::vector<float> buckets(size_t(bucketCount), 0.0f);
    // Bars must run in order: the buckets carry over from bar to bar, and a bar's own volume is
    // spread before its share is read.
    for (int32_t i = 0; i < n; ++i) {
        // A bar without a price or volume moves no chips.
        if (!IsMarker(high[i].value) && !IsMarker(low[i].value) && !IsMarker(volume[i].value))
            SpreadCostDistribution(high[i].value, low[i].value, volume[i].value, buckets.data(), capital,
                                   range.highest, range.lowest, i != 0, 1.0);
        const double p = price.ValueAt(i);
        if (!IsMarker(p))
            out[i].value = ShareBelow(buckets, p, range, scale, capital);
    }
    return Answer(result, kSeriesMarker);
}

const Binding kBindings[] = {{"WINNER", &WinnerHandler}};
}  // namespace

std::span<const Binding> WinnerBindings() { return kBindings; }
}  // namespace builtins
