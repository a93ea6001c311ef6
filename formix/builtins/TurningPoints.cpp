// PEAK, TROUGH, PEAKBARS and TROUGHBARS: the price of, or the bars since, the
// M-th most recent zigzag high or low of a price series.
#include "BuiltinFamilies.h"

#include <vector>

namespace builtins {
namespace {
// The price is a float so that later comparisons between points use the same precision as the
// running high.
struct TurningPoint {
    int32_t bar;
    float price;
};
using TurningPointList = std::vector<TurningPoint>;

// The turning points of s from bar 0 by the zigzag confirmation rule, in
// single precision. Bars whose price is 0 or a marker are passed over.
TurningPointList ZigTurningPoints(const SeriesValue* s, int32_t n, float percent)
{
    // Bar 0 seeds the list without any confirmation. The series must not be empty, which the
    // caller checks.
    TurningPointList points{{0, float(s[0].value)}};
    const float threshold = percent * 0.01f;
    float high = float(s[0].value);
    double low = s[0].value;
    int32_t highBar = 0, lowBar = 0, direction = 0;
    // A first price of 0 stops the scan at once, leaving just the first and last bars as points.
    for (int32_t i = 1; i < n && s[0].value != 0; ++i) {
        const double price = s[i].value;
        if (price == 0 || IsMarker(price))
            continue;
        // Direction 1 means a high was confirmed last, 2 a low, and 0 neither yet, so highs and
        // lows alternate. The move is measured against the current price: at 10 percent, a high of
        // 110 is confirmed by 99 (11 / 99 = 0.111) but not by 101 (9 / 101 = 0.089).
        if (threshold < (high - price) / price && high > price && direction != 1) {
            points.push_back({highBar, high});
            // Both extremes restart at the confirming bar, so the next leg is measured from there
            // and not from the old high.
            high = float(price), low = price, highBar = lowBar = i, direction = 1;
        } else if (threshold < (price - low) / price && low < price && direction != 2) {
            points.push_back({lowBar, float(low)});
            high = float(price), low = price, highBar = lowBar = i, direction = 2;
        }
        if (high < price)
            high = float(price), highBar = i;
        if (low > price)
            low = price, lowBar = i;
    }
    // The last bar closes the list although nothing confirmed it as a turn. With a single bar, bar
    // 0 already plays that part.
    if (points.back().bar < n - 1)
        points.push_back({n - 1, float(s[n - 1].value)});
    return points;
}

enum class Report { Price, Bars };

template <bool Highs, Report What>
KX_BUILTIN(TurningPointHandler)
{
    if (!HasArguments(args, 3, code))
        return Answer(result, 0);
    if (!HasNodes(args, 3))
        return Answer(result, 0);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!dataSource)
        return Answer(result, kInvalidValue);
    const int32_t n = dataSource->GetBarCount();
    // The arguments are read at bar 0 only: price kind, percentage and M hold for the whole series
    // even if they are given as series.
    const double firstBar[3] = {Argument(formula, args, 0, param).ValueAt(0),
                                Argument(formula, args, 1, param).ValueAt(0),
                                Argument(formula, args, 2, param).ValueAt(0)};
    const int32_t kind = Trunc(firstBar[0]);
    const float percent = float(firstBar[1]), m = float(firstBar[2]);
    const SeriesValue* s = kind >= 0 && kind <= 3 ? dataSource->GetSeries(uint16_t(kSeriesOpen + kind)) : nullptr;
    if (!s || n <= 0 || m < 1)
        return Answer(result, kInvalidValue);
    const TurningPointList points = ZigTurningPoints(s, n, percent);
    SeriesValue* out = BeginSeries(param, n);
    if (!out)
        return Answer(result, kInvalidValue);
    TurningPointList kept;
    // A point is a high if the next one is lower and a low if it is higher; between equal prices
    // neither is kept.
    for (size_t i = 1; i < points.size(); ++i)
        if (Highs ? points[i].price < points[i - 1].price : points[i].price > points[i - 1].price)
            kept.push_back(points[i - 1]);
    // The final point is added as the end of the last segment. It bounds the loop below but is
    // never the reported source, as the source index is at most q.
    if (!kept.empty() && points.back().bar > kept.back().bar)
        kept.push_back(points.back());
    if (float(kept.size()) < m)
        return Answer(result, kInvalidValue);
    for (int64_t q = Trunc64(m - 1); q + 1 < int64_t(kept.size()); ++q) {
        // Each segment between kept points reports the one M - 1 places before its start. With M =
        // 2 and kept bars 5, 12, 20 and end 29, bars 12 to 20 report bar 5 and bars 20 to 29
        // report bar 12. The shared bar 20 is written twice and the later segment wins, except for
        // PEAKBARS, whose later segment starts at 21.
        const TurningPoint& source = kept[size_t(Trunc64(double(q) - m + 1))];
        // The bar count of a high starts the bar after it: never 0 at a high.
        const int32_t first = kept[size_t(q)].bar + (Highs && What == Report::Bars ? 1 : 0);
        for (int32_t j = first; j <= kept[size_t(q + 1)].bar; ++j)
            out[j].value = What == Report::Price ? double(source.price) : double(j - source.bar);
    }
    return Answer(result, kSeriesMarker);
}

const Binding kBindings[] = {
    {"PEAK", &TurningPointHandler<true, Report::Price>},
    {"PEAKBARS", &TurningPointHandler<true, Report::Bars>},
    {"TROUGH", &TurningPointHandler<false, Report::Price>},
    {"TROUGHBARS", &TurningPointHandler<false, Report::Bars>},
};
}  // namespace

std::span<const Binding> TurningPointBindings() { return kBindings; }
}  // namespace builtins
