// What the extra indicator functions (TVSWA to TVSWAZ) share: the call frame
// that checks the arguments, reads each parameter once as a number and hands
// the price series to one computation, and the smoothing and window building
// blocks those computations are made of.
#pragma once

#include "HandlerSupport.h"

#include <optional>
#include <vector>

namespace builtins::indicator {

// One value per bar, bar 0 the oldest; intermediate lines start invalid.
using Line = std::vector<double>;

inline Line InvalidLine(int32_t n) { return Line(size_t(std::max(n, 0)), kInvalidValue); }
inline bool Valid(double v) { return v != kInvalidValue; }

// A bar count asked for as P = 2L + 1.
inline int32_t LengthOf(double p) { return Trunc((p - 1) * 0.5); }
inline int32_t SelectorOf(double p) { return Trunc(p); }

int32_t FirstValid(const Line& x);

// The price series of the calculation by data type; a series the data source
// lacks is empty.
struct Prices {
    int32_t n = 0;
    Line open, high, low, close, volume, amount;
};

enum Needs : uint32_t {
    kNeedOpen = 1u << kSeriesOpen,
    kNeedHigh = 1u << kSeriesHigh,
    kNeedLow = 1u << kSeriesLow,
    kNeedClose = 1u << kSeriesClose,
    kNeedVolume = 1u << kSeriesVolume,
    kNeedAmount = 1u << kSeriesAmount,
    kNeedHlc = kNeedHigh | kNeedLow | kNeedClose,
    kNeedOhlc = kNeedOpen | kNeedHlc,
};

// The member's line, or nothing when a parameter fails its test (the call
// is then invalid and the result array is left alone).
using Computation = std::optional<Line> (*)(const Prices& prices, const double* params);

// Reads the needed series; false when one is missing.
bool ReadPrices(const CKxDataSource& dataSource, uint32_t needs, Prices& prices);
// The common frame of every member.
SeriesValue* RunIndicator(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param,
                          int32_t* code, int32_t paramCount, uint32_t needs, Computation compute);

template <Computation Compute, int32_t ParamCount, uint32_t Needs>
KX_BUILTIN(IndicatorHandler)
{
    return RunIndicator(result, formula, args, param, code, ParamCount, Needs, Compute);
}

// Smoothing with a member's own update of the state; the first valid value
// seeds the state and is output (hidden when hideSeed); an invalid value gives
// an invalid bar and keeps the state.
template <class Update>
Line Smooth(const Line& x, Update update, bool hideSeed = false)
{
    Line out = InvalidLine(int32_t(x.size()));
    bool seeded = false;
    double state = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Valid(x[i]))
            continue;
        if (!seeded) {
            seeded = true;
            state = x[i];
            if (!hideSeed)
                out[i] = state;
            continue;
        }
        state = update(state, x[i]);
        out[i] = state;
    }
    return out;
}

Line Ema(const Line& x, int32_t length, bool hideSeed = false);
Line Sma(const Line& x, double n, double m);

// The highest over bars max(0, i - L + 1) to i: an invalid value in the
// window wins; the lowest skips invalid values. Empty windows are invalid.
double HighestIn(const Line& x, int32_t first, int32_t last);
double LowestIn(const Line& x, int32_t first, int32_t last);
// The lines of the highest and the lowest over L bars, from bar `from` on.
Line Highest(const Line& x, int32_t length, int32_t from = 0);
Line Lowest(const Line& x, int32_t length, int32_t from = 0);

// Sum of the valid values of bars first..last (clamped to the line).
double ValidSum(const Line& x, int32_t first, int32_t last);
// The bar-valid mean over L bars: invalid when x[i] is; the valid values of
// the window summed and divided by L.
double BarValidMean(const Line& x, int32_t i, int32_t length);

// a / b, invalid when either is invalid or b is 0.
inline double Ratio(double a, double b) { return Valid(a) && Valid(b) && b != 0 ? a / b : kInvalidValue; }

}  // namespace builtins::indicator
