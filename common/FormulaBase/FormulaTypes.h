// The special numbers that travel inside the doubles of formula results, and
// the small forward declarations every formula header needs.
#pragma once

#include <kxplat/Types.h>

// No value at this bar. Fresh series elements hold it; operators skip it.
inline constexpr double kInvalidValue = 2147483647.0;
// Returned by an evaluation step whose real result is the CalcParam's array.
inline constexpr double kSeriesMarker = 1610612735.0;
// A finance or stock-information item the host could not deliver.
inline constexpr double kMissingData = -2147483648.0;

inline bool IsInvalidValue(double v) { return v == kInvalidValue; }

// Truncation toward zero into the int32 range (out-of-range numbers saturate,
// NaN gives 0), for numbers that become counts, styles or texts.
inline int32_t TruncToInt32(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(v);
}
inline bool IsSeriesMarker(double v) { return v == kSeriesMarker; }

class CExpression;
class CExpressionBase;
class CExpressionMap;
class CKxDataSource;
class CValue;
class CExpValue;
class CNumericValue;
class CFunExpresion;
struct ExpNode;
struct SeriesValue;
struct SeriesValueExt;
struct CalcParam;
struct FunArgList;
struct FormulaLine;
