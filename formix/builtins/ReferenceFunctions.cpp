// Functions that look back (or forward) over the bars of a series: REF, REFX,
// HHV, LLV, HHVBARS, LLVBARS, SUM, COUNT, SUMBARS, BACKSET and CONST.
#include "BuiltinFamilies.h"
#include "CountingWindow.h"
#include "WindowKernels.h"

#include <functional>

namespace builtins {
namespace {
// ---- REF and REFX ----

void RefOfBarPeriods(const Argument& x, const Argument& n, SeriesValue* out, int32_t length)
{
    // Bars without a usable source bar are not written and keep the value the result started with.
    for (int32_t j = 0; j < length; ++j) {
        const double shift = n.At(j);
        // Bar 10 with a shift of 3 reads bar 7, and a negative shift reads ahead. An invalid shift
        // becomes bar -1, which the range test below rejects together with sources before the
        // first or after the last bar.
        const int64_t d = IsValid(shift) ? j - Trunc64(shift) : -1;
        if (d >= 0 && d < length)
            out[j].value = x.At(int32_t(d));
    }
}

// The shift is the same at every bar, so the bars with a source form one run and the loop needs no
// test per bar. The two fills and the loop together cover all of out, which RefHandler promises by
// setting oneSeriesWritesAll.
void Ref(const Argument& data, double n, SeriesValue* out)
{
    const int64_t shift = Trunc64(n);
    const int32_t length = data.Length();
    // With 10 bars, a shift of 3 gives the run 3 to 9, and a shift of -2 gives 0 to 7 with bars 8
    // and 9 invalid. The sum is formed in 64 bits so that a large shift doesn't overflow before it
    // is clamped.
    const int32_t first = ClampBar(shift, length), last = ClampBar(int64_t(length) + shift, length);
    const SeriesValue* x = data.Data();
    FillSeries(out, first, kInvalidValue);
    for (int32_t j = first; j < last; ++j)
        out[j].value = x[j - shift].value;
    FillSeries(out + last, length - last, kInvalidValue);
}

KX_BUILTIN(RefHandler)
{
    // The flag covers only Ref. RefOfBarPeriods leaves gaps and relies on a result that was filled
    // beforehand.
    return ApplySeriesAndNumber(result, formula, args, param, code,
                                {.bothSeries = &RefOfBarPeriods,
                                 .oneSeries = &Ref,
                                 .oneSeriesWritesAll = true});
}

KX_BUILTIN(RefxHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 2))
        return Answer(result, kInvalidValue);
    const Argument x(formula, args, 0, param), n(formula, args, 1, param);
    if (!x.IsSeries())
        return Answer(result, kInvalidValue);
    // Either argument may be the longer one, and the result covers both.
    const int32_t length = std::max(x.Length(), n.Length());
    SeriesValue* out = BeginSeries(param, length);
    for (int32_t j = 0; out && j < length; ++j) {
        const double ahead = n.ValueAt(j);
        // The sum is truncated, not the shift alone: bar 3 with a shift of -0.5 reads bar 2, since
        // 2.5 is cut to 2. REF truncates its shift first and would stay on bar 3.
        const int64_t d = IsValid(ahead) ? Trunc64(ahead + j) : -1;
        if (d >= 0 && d < length)
            out[j].value = x.At(int32_t(d));
    }
    return Answer(result, kSeriesMarker);
}

// ---- HHV and LLV ----

// The first bar of the extreme's window at bar h for a period n.
int64_t ExtremeWindowStart(int64_t h, double n)
{
    // Bar 9 with a period of 3 starts at bar 7. A period longer than the bars so far is shortened
    // to start at bar 0, so early bars still get an extreme, unlike in BarsWindowStart. A
    // fractional period widens the window: 2.5 at bar 9 gives 7.5, cut to 7, which is three bars.
    return n <= 0 || n > h ? 0 : Trunc64(h - n + 1);
}

// Neither marker of absent data ever wins an extreme.
template <class Better>
void ExtremeOfBarPeriods(const Argument& x, const Argument& n, SeriesValue* out, int32_t length)
{
    const Better better;
    // The window is scanned anew at each bar because the period may change from bar to bar, and
    // its start may then move backwards. The cost grows with bars times period.
    for (int32_t h = 0; h < length; ++h) {
        const double period = n.At(h);
        if (!IsValid(period))
            continue;
        bool found = false;
        double best = 0;
        for (auto k = int32_t(ExtremeWindowStart(h, period)); k <= h; ++k) {
            const double v = x.At(k);
            // The found flag lets the first real value in whatever its size. Comparing with the
            // initial 0 instead would hide an all-negative maximum or an all-positive minimum.
            if (!IsMarker(v) && (!found || better(v, best))) {
                best = v;
                found = true;
            }
        }
        if (found)
            out[h].value = best;
    }
}

// BlockExtremes gets the first chance, and SlidingExtreme does the work when it returns false.
// Both paths must use the same windows, so the width here and ExtremeWindowStart have to be
// changed together.
template <class Better>
void Extreme(const Argument& data, double n, SeriesValue* out)
{
    // The window of bar h starts at h + 1 - ceil(n) once h reaches n; before,
    // and for any n that is not positive, at bar 0.
    const int64_t width = n > 0 && n < data.Length() ? int64_t(std::ceil(n)) : data.Length();
    if (BlockExtremes(data.Data(), data.Length(), width, Better(), [](double v) { return IsMarker(v); }, out))
        return;
    // This path skips the bars before the first valid one and empty windows, yet ExtremeHandler
    // declares that every element is written, so the gaps are filled first.
    FillSeries(out, data.Length(), kInvalidValue);
    SlidingExtreme window(data.Data(), data.Length(), Better(), [](double v) { return IsMarker(v); });
    for (int32_t h = data.FirstValid(); h < data.Length(); ++h) {
        // For a fixed period the start doesn't decrease as h grows, so the window only slides
        // forward.
        window.MoveTo(int32_t(ExtremeWindowStart(h, n)), h);
        if (!window.Empty())
            out[h].value = window.Best();
    }
}

template <class Better>
KX_BUILTIN(ExtremeHandler)
{
    return ApplySeriesAndNumber(result, formula, args, param, code,
                                {.bothSeries = &ExtremeOfBarPeriods<Better>,
                                 .oneSeries = &Extreme<Better>,
                                 .oneSeriesWritesAll = true});
}

// ---- HHVBARS and LLVBARS ----

int64_t BarsWindowStart(int64_t h, double n)
{
    // The start isn't raised to bar 0. Bar 1 with a period of 3 gives -1, and the callers skip
    // such a bar, so a bar without a full window gets no distance.
    return n <= 0 ? 0 : Trunc64(h - n + 1);
}

// The highest window skips only the invalid value (the missing-data value can
// never be strictly above its start); the lowest lets the missing-data value
// compete, as an ordinary number.
bool SkipInvalid(double v) { return v == kInvalidValue; }

template <class Better, bool (*Skip)(double)>
void BarsSinceExtremeOfBarPeriods(const Argument& x, const Argument& n, SeriesValue* out, int32_t length)
{
    const Better better;
    for (int32_t h = 0; h < length; ++h) {
        const double period = n.At(h);
        const int64_t start = IsValid(period) ? BarsWindowStart(h, period) : -1;
        if (start < 0)
            continue;
        int32_t bestBar = -1;
        for (auto k = int32_t(start); k <= h; ++k) {
            const double v = x.At(k);
            // Better is a strict comparison, so the earliest of equal extremes is kept: for 5, 7,
            // 7 HHVBARS counts from the first 7 and gives 1 at the last bar. The result is 0 when
            // the current bar is itself the extreme.
            if (!Skip(v) && (bestBar < 0 || better(v, x.At(bestBar))))
                bestBar = k;
        }
        if (bestBar >= 0)
            out[h].value = h - bestBar;
    }
}

template <class Better, bool (*Skip)(double)>
void BarsSinceExtreme(const Argument& data, double n, SeriesValue* out)
{
    SlidingExtreme window(data.Data(), data.Length(), Better(), [](double v) { return Skip(v); });
    for (int32_t h = data.FirstValid(); h < data.Length(); ++h) {
        const int64_t start = BarsWindowStart(h, n);
        if (start < 0)
            continue;
        window.MoveTo(int32_t(start), h);
        if (!window.Empty())
            out[h].value = h - window.BestBar();
    }
}

template <class Better, bool (*Skip)(double)>
KX_BUILTIN(BarsSinceExtremeHandler)
{
    // The flag oneSeriesWritesAll is left unset because BarsSinceExtreme skips bars with a short
    // or empty window and needs a filled result.
    return ApplySeriesAndNumber(result, formula, args, param, code,
                                {.bothSeries = &BarsSinceExtremeOfBarPeriods<Better, Skip>,
                                 .oneSeries = &BarsSinceExtreme<Better, Skip>});
}

// ---- SUM ----

void SumOfBarPeriods(const Argument& x, const Argument& n, SeriesValue* out, int32_t length)
{
    SlidingWindow<> window(x.Data());
    for (int32_t i = n.FirstValid(); i < length; ++i) {
        const double period = n.At(i);
        const int32_t p = Trunc(period);
        // A period that is invalid or below 1 means every bar so far, so it doesn't skip the bar
        // as in the extreme functions. Bar 9 with a period of 4 starts at bar 6.
        const int64_t start = !IsValid(period) || p < 1 ? 0 : int64_t(i) - p + 1;
        // Bars beyond X's own length count as invalid.
        const int32_t end = std::min(i, x.Length() - 1);
        // The start lies past the end when X stops before the window begins. Nothing is summed
        // then, and the same holds for a window reaching before bar 0.
        if (start < 0 || start > end)
            continue;
        window.Cover(int32_t(start), end);
        if (window.ValidCount() > 0)
            out[i].value = window.Sum();
    }
}

// Writes every element of out.
void Sum(const Argument& data, double t, SeriesValue* out)
{
    const int32_t length = data.Length();
    // The first bar whose window holds no bar before the first valid one: first valid bar 2 and
    // period 3 give bar 4. A period below 1 counts as 1 here and begins at the first valid bar.
    const int64_t first = Trunc64(data.FirstValid() + std::max(t, 1.0) - 1);
    // The clamp keeps a period longer than the series from filling past the end of out.
    FillSeries(out, int32_t(std::clamp<int64_t>(first, 0, length)), kInvalidValue);
    auto write = [out](int32_t i, const auto& window) {
        out[i].value = window.ValidCount() > 0 ? window.Sum() : kInvalidValue;
    };
    // Whole periods that fit the series take the fixed-width path. The bound by length also keeps
    // the cast to 32 bits in range.
    if (t >= 1 && t == std::trunc(t) && t <= length) {
        ForEachWindow(data.Data(), length, int32_t(t), first, write);
        return;
    }
    // Every bar so far, or a window whose start moves by a fractional period.
    SlidingWindow<> window(data.Data());
    for (int64_t i = first; i < length; ++i) {
        // A period of 2.5 at bar 4 gives 4 - 1.5 = 2.5, cut to 2, so bars 2 to 4 are summed.
        const int64_t start = t < 1 ? 0 : Trunc64(double(i) - (t - 1));
        if (start < 0) {
            // Written explicitly because the fill above stops at first and SumHandler promises a
            // complete result.
            out[i].value = kInvalidValue;
            continue;
        }
        window.Cover(int32_t(start), int32_t(i));
        write(int32_t(i), window);
    }
}

KX_BUILTIN(SumHandler)
{
    return ApplySeriesAndNumber(result, formula, args, param, code,
                                {.bothSeries = &SumOfBarPeriods,
                                 .oneSeries = &Sum,
                                 .oneSeriesWritesAll = true});
}

// ---- COUNT ----

KX_BUILTIN(CountHandler)
{
    // The counting functions take a verdict that ApplySeriesAndNumber doesn't pass, so the two
    // lambdas fix it to the plain count.
    return ApplySeriesAndNumber(
        result, formula, args, param, code,
        {[](const Argument& x, const Argument& n, SeriesValue* out, int32_t length) {
             CountOfBarPeriods(x, n, out, length, WindowVerdict::kCount);
         },
         [](const Argument& data, double n, SeriesValue* out) { Count(data, n, out, WindowVerdict::kCount); }});
}

// ---- SUMBARS ----

void SumBarsAt(const Argument& x, int32_t i, double target, SeriesValue* out)
{
    double sum = 0;
    int32_t count = 0;
    // Walks back from bar i until the sum reaches the target. With 5, 3, 4 and a target of 7 the
    // last bar gives 2, since 4 + 3 is enough. Invalid bars add neither to the sum nor to the
    // count. If bar 0 is passed first, the bar is not written.
    for (int32_t k = i; k >= 0; --k) {
        const double v = x.At(k);
        if (IsValid(v)) {
            ++count;
            sum += v;
        }
        // Tested after invalid bars too, so a target of 0 or below on an invalid bar ends at once
        // with a count of 0.
        if (sum >= target) {
            out[i].value = count;
            return;
        }
    }
}

KX_BUILTIN(SumBarsHandler)
{
    return ApplySeriesAndNumber(result, formula, args, param, code,
                                {[](const Argument& x, const Argument& a, SeriesValue* out, int32_t length) {
                                     for (int32_t i = 0; i < length; ++i)
                                         if (IsValid(a.At(i)))
                                             SumBarsAt(x, i, a.At(i), out);
                                 },
                                 [](const Argument& data, double a, SeriesValue* out) {
                                     for (int32_t i = data.FirstValid(); i < data.Length(); ++i)
                                         SumBarsAt(data, i, a, out);
                                 }});
}

// ---- BACKSET ----

void BackSet(const Argument& x, const std::function<double(int32_t)>& periodAt, SeriesValue* out, int32_t length)
{
    // The ascending order matters. A zero writes only its own bar, and a later nonzero bar may
    // then overwrite it with 1. For 0, 0, 0, 1 and a period of 3 the result is 0, 1, 1, 1, and
    // going backwards would put the zeros back.
    for (int32_t i = 0; i < length; ++i) {
        const double v = x.At(i), n = periodAt(i);
        if (!IsValid(v) || !IsValid(n))
            continue;
        if (v == 0) {
            out[i].value = 0;
            continue;
        }
        // The window must fit completely: bar 1 with a period of 3 gives -1, and then not even bar
        // 1 is marked. A period of 0 starts past bar i and marks nothing.
        const int64_t from = int64_t(i) - Trunc(n) + 1;
        for (int64_t j = from; from >= 0 && j <= i; ++j)
            if (IsValid(x.At(int32_t(j))))
                out[j].value = 1;
    }
}

KX_BUILTIN(BackSetHandler)
{
    return ApplySeriesAndNumber(result, formula, args, param, code,
                                {[](const Argument& x, const Argument& n, SeriesValue* out, int32_t length) {
                                     // Wrapping the period in a function lets both argument shapes
                                     // share one loop.
                                     BackSet(x, [&](int32_t i) { return n.At(i); }, out, length);
                                 },
                                 [](const Argument& data, double n, SeriesValue* out) {
                                     BackSet(data, [n](int32_t) { return n; }, out, data.Length());
                                 }});
}

// ---- CONST ----

KX_BUILTIN(ConstHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = DataWithBars(param, formula);
    if (!dataSource || !HasNodes(args, 1))
        return Answer(result, kInvalidValue);
    const Argument x(formula, args, 0, param);
    const double value = x.Last();
    // The result has one element per bar of the data source, even when X is shorter, and repeats
    // X's last value throughout.
    SeriesValue* out = BeginSeries(param, dataSource->GetBarCount());
    // The count is read from param only when BeginSeries gave a buffer. Otherwise it is 0 and
    // nothing is written.
    FillSeries(out, out ? param->nCount : 0, value);
    return Answer(result, kSeriesMarker);
}

// The comparison selects highest or lowest. The two BARS rows also differ in the values they skip,
// so the skip rule can't be derived from the comparison alone.
const Binding kBindings[] = {
    {"REF", &RefHandler},
    {"REFX", &RefxHandler},
    {"HHV", &ExtremeHandler<std::greater<double>>},
    {"LLV", &ExtremeHandler<std::less<double>>},
    {"HHVBARS", &BarsSinceExtremeHandler<std::greater<double>, &IsMarker>},
    {"LLVBARS", &BarsSinceExtremeHandler<std::less<double>, &SkipInvalid>},
    {"SUM", &SumHandler},
    {"COUNT", &CountHandler},
    {"SUMBARS", &SumBarsHandler},
    {"BACKSET", &BackSetHandler},
    {"CONST", &ConstHandler},
};
}  // namespace

std::span<const Binding> ReferenceBindings() { return kBindings; }
}  // namespace builtins
