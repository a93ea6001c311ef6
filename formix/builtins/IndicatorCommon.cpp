/*
 * Runs indicators over plain lines of numbers instead of result series. RunIndicator checks the
 * call, reads its number parameters, copies the price series asked for, hands both to the
 * computation and writes the returned line into the param's result. The smoothing and window
 * helpers below are building blocks for such computations.
 */
#include "IndicatorCommon.h"

namespace builtins::indicator {

// Without a valid element the answer is the size, so a loop starting there does not run.
int32_t FirstValid(const Line& x)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (Valid(x[i]))
            return int32_t(i);
    return int32_t(x.size());
}

bool ReadPrices(const CKxDataSource& dataSource, uint32_t needs, Prices& prices)
{
    prices.n = dataSource.GetBarCount();
    // Indexed by series type, so the order of these pointers must match the type constants.
    Line* lines[] = {nullptr, &prices.open, &prices.high, &prices.low, &prices.close, &prices.volume, &prices.amount};
    for (uint16_t type = kSeriesOpen; type <= kSeriesAmount; ++type) {
        // A line that was not requested stays empty; a computation may index only the prices named
        // in its needs mask.
        if (!(needs & (1u << type)))
            continue;
        const SeriesValue* series = dataSource.GetSeries(type);
        if (!series)
            return false;
        Line& line = *lines[type];
        line.resize(size_t(prices.n));
        for (int32_t i = 0; i < prices.n; ++i)
            line[size_t(i)] = series[i].value;
    }
    return true;
}

SeriesValue* RunIndicator(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param,
                          int32_t* code, int32_t paramCount, uint32_t needs, Computation compute)
{
    if (paramCount > 0 && !HasArguments(args, paramCount, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = DataWithBars(param, formula);
    if (!dataSource || !formula || !HasNodes(args, paramCount))
        return Answer(result, kInvalidValue);
    // Room for four parameters; those not given stay 0.
    double params[4] = {};
    for (int32_t i = 0; i < paramCount && i < 4; ++i)
        params[i] = Argument(formula, args, i, param).Number();
    Prices prices;
    if (!ReadPrices(*dataSource, needs, prices))
        return Answer(result, kInvalidValue);
    // An empty optional makes the whole call invalid, whereas a line may hold single invalid bars.
    const std::optional<Line> line = compute(prices, params);
    if (!line)
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginSeries(param, prices.n);
    // A line shorter than the bar count leaves the remaining bars invalid, and extra elements are
    // ignored.
    for (int32_t i = 0; out && i < prices.n && i < int32_t(line->size()); ++i)
        out[i].value = (*line)[size_t(i)];
    return Answer(result, kSeriesMarker);
}

Line Ema(const Line& x, int32_t length, bool hideSeed)
{
    // A length of -1 would divide by zero: every smoothed bar is invalid.
    if (length == -1)
        return InvalidLine(int32_t(x.size()));
    const double l = length;
    // With length 9, a previous value of 10 and a new one of 20 give (8 * 10 + 2 * 20) / 10 = 12.
    return Smooth(x, [l](double s, double v) { return ((l - 1) * s + 2 * v) / (l + 1); }, hideSeed);
}

Line Sma(const Line& x, double n, double m)
{
    if (n == 0)
        return InvalidLine(int32_t(x.size()));
    // With n 3 and m 1, a previous value of 9 and a new one of 12 give (2 * 9 + 12) / 3 = 10.
    return Smooth(x, [n, m](double s, double v) { return ((n - m) * s + m * v) / n; });
}

double HighestIn(const Line& x, int32_t first, int32_t last)
{
    first = std::max(first, 0);
    last = std::min(last, int32_t(x.size()) - 1);
    // The missing-data value doubles as the sign that nothing was found, and is answered as
    // invalid.
    double best = kMissingData;
    for (int32_t j = first; j <= last; ++j)
        if (x[size_t(j)] != kMissingData && x[size_t(j)] > best)
            best = x[size_t(j)];
    return best == kMissingData ? kInvalidValue : best;
}

double LowestIn(const Line& x, int32_t first, int32_t last)
{
    first = std::max(first, 0);
    last = std::min(last, int32_t(x.size()) - 1);
    // Starting from the invalid value means a window without valid elements returns it unchanged.
    double best = kInvalidValue;
    for (int32_t j = first; j <= last; ++j)
        if (Valid(x[size_t(j)]) && x[size_t(j)] < best)
            best = x[size_t(j)];
    return best;
}

Line Highest(const Line& x, int32_t length, int32_t from)
{
    Line out = InvalidLine(int32_t(x.size()));
    if (length <= 0)
        return out;
    // Windows are cut at the first bar: with length 5, bar 2 looks at bars 0 to 2. A caller
    // wanting only full windows passes a from of 4.
    for (int32_t i = std::max(from, 0); i < int32_t(x.size()); ++i)
        out[size_t(i)] = HighestIn(x, i - length + 1, i);
    return out;
}

Line Lowest(const Line& x, int32_t length, int32_t from)
{
    Line out = InvalidLine(int32_t(x.size()));
    if (length <= 0)
        return out;
    for (int32_t i = std::max(from, 0); i < int32_t(x.size()); ++i)
        out[size_t(i)] = LowestIn(x, i - length + 1, i);
    return out;
}

double ValidSum(const Line& x, int32_t first, int32_t last)
{
    double sum = 0;
    for (int32_t j = std::max(first, 0); j <= last && j < int32_t(x.size()); ++j)
        if (Valid(x[size_t(j)]))
            sum += x[size_t(j)];
    return sum;
}

double BarValidMean(const Line& x, int32_t i, int32_t length)
{
    if (i < 0 || i >= int32_t(x.size()) || !Valid(x[size_t(i)]) || length <= 0)
        return kInvalidValue;
    // The divisor is the length, not the number of valid bars: 10 and 20 as the first two bars
    // give 30 / 5 = 6 at bar 1 for length 5.
    return ValidSum(x, i - length + 1, i) / length;
}

}  // namespace builtins::indicator
