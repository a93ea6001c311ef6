// What every built-in handler shares: answering, checking its arguments,
// evaluating an argument in a context of its own, and starting a result series.
#pragma once

#include <BuiltinTable.h>
#include <CalcParam.h>
#include <CalcRoutines.h>
#include <Expression.h>
#include <KxDataSource.h>

#include <algorithm>
#include <cmath>
#include <span>

#define KX_BUILTIN(name) \
    SeriesValue* name(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param, int32_t* code)

namespace builtins {

struct Binding {
    const char* name;
    BuiltinHandler handler;
};

inline bool IsValid(double v) { return v != kInvalidValue; }
// A condition holds at a bar when its value there is valid and not 0.
inline bool IsTrue(double v) { return v != 0 && v != kInvalidValue; }
// Either marker of absent data: the invalid value or the missing-data value.
inline bool IsMarker(double v) { return v == kInvalidValue || v == kMissingData; }

SeriesValue* Answer(SeriesValue* result, double value);

// False, with the code set to 0, when fewer than needed arguments were given.
bool HasArguments(const FunArgList* args, int32_t needed, int32_t* code);
// The calculation's data source when it holds at least one bar.
CKxDataSource* DataWithBars(const CalcParam* param, const CExpression* formula);
// True when every one of the first n argument nodes is present.
bool HasNodes(const FunArgList* args, int32_t n);

// Makes the param's result n invalid elements and returns it (null when n is
// not positive or nothing could be allocated). A result lent to the param is
// dropped first, so the lender's array is never written.
SeriesValue* BeginSeries(CalcParam* param, int32_t n);
// As BeginSeries, for a caller that writes every element itself: the numbers
// are left as they are.
SeriesValue* BeginWrittenSeries(CalcParam* param, int32_t n);

// An argument's value at the bar of a one-bar request, evaluated in a context
// of its own: a node that yields a whole series all the same (an operator, a
// window function) gives its element at that bar.
double ValueAtBar(CExpression* formula, const FunArgList* args, int32_t index, const CalcParam& request);

// One argument evaluated as a whole series in a context of its own; the
// context releases what the evaluation produced when the argument goes.
class Argument {
public:
    Argument(CExpression* formula, const FunArgList* args, int32_t index, const CalcParam* parent);
    Argument(const Argument&) = delete;
    Argument& operator=(const Argument&) = delete;

    double Number() const { return m_number; }
    bool IsSeries() const { return m_param.pResult != nullptr; }
    int32_t Length() const { return IsSeries() ? m_param.nCount : 0; }
    const SeriesValue* Data() const { return m_param.pResult; }
    // The element at i; the invalid value beyond the series.
    double At(int32_t i) const { return i >= 0 && i < Length() ? m_param.pResult[i].value : kInvalidValue; }
    // The element at i of a series, else the number at every bar.
    double ValueAt(int32_t i) const { return IsSeries() ? At(i) : m_number; }
    int32_t FirstValid() const { return FindFirstValid(Data(), Length()); }
    // The newest element of a series (invalid for an empty one), else the number.
    double Last() const { return IsSeries() ? At(Length() - 1) : m_number; }
    CalcParam& Param() { return m_param; }

private:
    CalcParam m_param;
    double m_number = kInvalidValue;
};

// A call F(X, N) with exactly one series argument: that series is the data
// and the other argument's number is N, whichever position each holds.
struct DataAndNumber {
    const Argument& data;
    double number;  // the series marker when no usable number was given

    static DataAndNumber Of(const Argument& x, const Argument& n)
    {
        const Argument& data = x.IsSeries() ? x : n;
        return {data, IsSeriesMarker(n.Number()) ? x.Number() : n.Number()};
    }
    bool HasNumber() const { return !IsSeriesMarker(number); }
};

// The computations of a call F(X, N) that follows the series-and-number rule:
// with both arguments series N is read bar by bar; with one series that is
// the data and the other argument's number is N.
struct SeriesAndNumberRule {
    void (*bothSeries)(const Argument& x, const Argument& n, SeriesValue* out, int32_t length);
    void (*oneSeries)(const Argument& data, double n, SeriesValue* out);
    // oneSeries writes every element, so the result is not filled beforehand.
    bool oneSeriesWritesAll = false;
};
// Checks the call (at least one argument, bars, both nodes), evaluates X and
// N, and runs the rule's computation into a result of the larger length.
SeriesValue* ApplySeriesAndNumber(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param,
                                  int32_t* code, const SeriesAndNumberRule& rule);

// Truncation toward zero, saturating at the int32 range.
inline int32_t Trunc(double v) { return TruncToInt32(v); }
inline int64_t Trunc64(double v)
{
    if (!(v == v))
        return 0;
    return v >= 9.2e18 ? INT64_MAX : v <= -9.2e18 ? INT64_MIN : int64_t(v);
}

// A bar range clamped to [0, length).
inline int32_t ClampBar(int64_t bar, int32_t length) { return int32_t(std::clamp<int64_t>(bar, 0, length)); }

}  // namespace builtins
