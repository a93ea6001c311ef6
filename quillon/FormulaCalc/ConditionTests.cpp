/*
 * Counts how often one condition item holds on the bars loaded for a stock and records hits in the
 * entry as pairs of date and bar index. RunConditionTest sends a stock-information item to a plain
 * number comparison; any other item is evaluated first and then judged by the test its operator
 * selects from the table. Outside history mode only the last bar is tested, in history mode the
 * whole loaded range.
 */
#include "ConditionTests.h"

#include <UnionCondition.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <string>

namespace {
struct ConditionRun {
    CalcWorker& worker;
    UnionItem& item;
    CalcEntry& entry;
    int32_t start;
    int32_t count;
    const char* valueText;
};

// A missing line and a missing value differ: without a line the fallback applies at every bar,
// while a line that lacks bar i gives the invalid value. So operand text "5.5" with no line B
// makes X 5.5 throughout, but a line B that is too short makes the bar fail.
double LineValue(const FormulaLine* line, int32_t i, double otherwise)
{
    if (!line)
        return otherwise;
    return line->values && i >= 0 && i < line->count ? line->values[i].value : kInvalidValue;
}

// The operands of a formula item at one bar: A, X and Y.
struct Operands {
    double a, x, y;
    bool Valid(bool withY) const { return !IsInvalidValue(a) && !IsInvalidValue(x) && (!withY || !IsInvalidValue(y)); }
};

Operands OperandsAt(const ConditionRun& run, int32_t i)
{
    const CalcEntry& entry = run.entry;
    return {LineValue(entry.lineA, i, kInvalidValue), LineValue(entry.lineB, i, std::atof(run.item.compare.operand1.c_str())),
            LineValue(entry.lineC, i, std::atof(run.item.compare.operand2.c_str()))};
}

// The bounds may come in either order and are themselves excluded: with 20 and 5, the value 10
// lies between and 5 does not.
bool StrictlyBetween(double v, double bound1, double bound2)
{
    return v > std::min(bound1, bound2) && v < std::max(bound1, bound2);
}

// Hits of one bar: 0 or 1, for op 9 the number of signals.
using BarTest = int (*)(const ConditionRun& run, int32_t i);

int GreaterAt(const ConditionRun& run, int32_t i)
{
    const Operands o = OperandsAt(run, i);
    return o.Valid(false) && o.a > o.x;
}
int LessAt(const ConditionRun& run, int32_t i)
{
    const Operands o = OperandsAt(run, i);
    return o.Valid(false) && o.a < o.x;
}
int EqualAt(const ConditionRun& run, int32_t i)
{
    const Operands o = OperandsAt(run, i);
    return o.Valid(false) && o.a == o.x;
}
int BetweenAt(const ConditionRun& run, int32_t i)
{
    const Operands o = OperandsAt(run, i);
    return o.Valid(true) && StrictlyBetween(o.a, o.x, o.y);
}
// Both bars must be strictly on their side of X. With X at 2, A going from 1 to 3 is a hit, while
// 1 to 2 is none. Bar 0 has no predecessor and never hits.
int CrossAboveAt(const ConditionRun& run, int32_t i)
{
    const Operands before = OperandsAt(run, i - 1), now = OperandsAt(run, i);
    return i >= 1 && before.Valid(false) && now.Valid(false) && before.a < before.x && now.a > now.x;
}
int FallBelowAt(const ConditionRun& run, int32_t i)
{
    const Operands before = OperandsAt(run, i - 1), now = OperandsAt(run, i);
    return i >= 1 && before.Valid(false) && now.Valid(false) && before.a > before.x && now.a < now.x;
}
int TrueAt(const ConditionRun& run, int32_t i)
{
    const double a = LineValue(run.entry.lineA, i, kInvalidValue);
    return !IsInvalidValue(a) && a != 0;
}
// Lines A and B are counted separately, so a bar where both are valid and non-zero gives 2, and
// the caller then adds the same pair twice.
int SignalsAt(const ConditionRun& run, int32_t i)
{
    int signals = 0;
    for (const FormulaLine* line : {run.entry.lineA, run.entry.lineB}) {
        const double v = LineValue(line, i, kInvalidValue);
        signals += !IsInvalidValue(v) && v != 0;
    }
    return signals;
}

// How a last-bar hit is counted when the date series is missing.
enum class MissingDates { NoHit, CountWithoutPair };

// A null test marks an operator that RunConditionTest answers with 0 before anything is evaluated.
// The missingDates rule matters for the last-bar test only.
struct OperatorTest {
    BarTest test;
    bool cross;
    MissingDates missingDates;
};

// Indexed by the operator byte; ops 6 and 7 (crossing after N periods) never hit.
constexpr std::array<OperatorTest, kConditionOperatorCount> kOperatorTests{{
    {&GreaterAt, false, MissingDates::NoHit},
    {&LessAt, false, MissingDates::NoHit},
    {&EqualAt, false, MissingDates::NoHit},
    {&BetweenAt, false, MissingDates::NoHit},
    {&CrossAboveAt, true, MissingDates::CountWithoutPair},
    {&FallBelowAt, true, MissingDates::CountWithoutPair},
    {nullptr, false, MissingDates::NoHit},
    {nullptr, false, MissingDates::NoHit},
    {&TrueAt, false, MissingDates::CountWithoutPair},
    {&SignalsAt, false, MissingDates::CountWithoutPair},
    {&TrueAt, false, MissingDates::NoHit},
}};

int32_t DateAt(const SeriesValue* dates, int32_t i)
{
    return dates ? int32_t(dates[i].value) : 0;
}

int TestFormulaItem(ConditionRun& run, const OperatorTest& op)
{
    // The default names are written into the item itself, and before EvaluateItem, so that the
    // evaluation already sees them.
    if (run.item.compare.op == 9) {
        // A trading system's signals by their conventional names.
        if (run.item.lineName.empty())
            run.item.lineName = "ENTERLONG";
        if (run.item.compare.operand1.empty())
            run.item.compare.operand1 = "EXITLONG";
    }
    if (EvaluateItem(run.worker, run.entry, run.start, run.count) < 1)
        return 0;
    const SeriesValue* dates = run.worker.GetWorkerDateSeries();
    const int32_t n = run.count;
    if (!run.worker.HistoryMode()) {
        const int hits = op.test(run, n - 1);
        if (hits == 0)
            return 0;
        // With CountWithoutPair the hits are returned although the entry gets no pair.
        if (!dates)
            return op.missingDates == MissingDates::NoHit ? 0 : hits;
        for (int k = 0; k < hits; ++k)
            run.entry.AddHit(DateAt(dates, n - 1), n - 1);
        return hits;
    }
    int total = 0;
    // Crossings start at bar 1 because they compare with the bar before. Without a date series the
    // pairs are still added here, with date 0.
    for (int32_t i = op.cross ? 1 : 0; i < n; ++i) {
        const int hits = op.test(run, i);
        for (int k = 0; k < hits; ++k)
            run.entry.AddHit(DateAt(dates, i), i);
        total += hits;
    }
    return total;
}

// A stock-information item: the stock's value against the operand texts.
int TestInfoItem(ConditionRun& run)
{
    const UnionCompare& compare = run.item.compare;
    const double value = std::atof(run.valueText ? run.valueText : "");
    const double first = std::atof(compare.operand1.c_str());
    const double second = std::atof(compare.operand2.c_str());
    bool hit = false;
    switch (compare.op) {
    case UnionCompare::kGreater: hit = value > first; break;
    case UnionCompare::kLess: hit = value < first; break;
    case UnionCompare::kEqual: hit = value == first; break;
    case UnionCompare::kBetween: hit = StrictlyBetween(value, first, second); break;
    default: return 0;
    }
    if (!hit)
        return 0;
    // The stock's value belongs to no bar, so a fixed marker pair stands in for date and index;
    // the date filter of the selections lets it pass.
    run.entry.AddHit(kInfoHit.first, kInfoHit.second);
    return 1;
}
}  // namespace

int RunConditionTest(CalcWorker& worker, UnionItem& item, CalcEntry& entry, int32_t startIndex, int32_t count,
                     const char* valueText)
{
    // The range check has to come first, since the operator byte is used directly as the table
    // index.
    const uint8_t op = item.compare.op;
    if (op >= kConditionOperatorCount || !kOperatorTests[op].test)
        return 0;
    ConditionRun run{worker, item, entry, startIndex, count, valueText};
    try {
        if (item.kind == kStockInfoItemKind)
            return TestInfoItem(run);
        return TestFormulaItem(run, kOperatorTests[op]);
    } catch (const std::exception&) {
        return 0;
    }
}
