#include "CountingWindow.h"

#include <vector>

namespace builtins {
namespace {
// Number of true bars before each bar: window counts in constant time.
std::vector<int32_t> TrueBarsBefore(const Argument& x, int32_t length)
{
    std::vector<int32_t> before(size_t(length) + 1, 0);
    for (int32_t i = 0; i < length; ++i)
        before[size_t(i) + 1] = before[size_t(i)] + (IsTrue(x.At(i)) ? 1 : 0);
    return before;
}

// The value of bar i for the window [start, i]; a window that would start
// before the first bar is decided without looking at it.
double Verdict(WindowVerdict verdict, const std::vector<int32_t>& before, int64_t start, int32_t i)
{
    if (start < 0)
        return verdict == WindowVerdict::kAll ? 1 : 0;
    const int32_t count = before[size_t(i) + 1] - before[size_t(start)];
    switch (verdict) {
    case WindowVerdict::kAll:
        return count == i - start + 1 ? 1 : 0;
    case WindowVerdict::kAny:
        return count > 0 ? 1 : 0;
    case WindowVerdict::kCount:
        break;
    }
    return count;
}
}  // namespace

void CountOfBarPeriods(const Argument& x, const Argument& n, SeriesValue* out, int32_t length,
                       WindowVerdict verdict)
{
    const std::vector<int32_t> before = TrueBarsBefore(x, length);
    for (int32_t i = n.FirstValid(); i < length; ++i) {
        const double period = n.At(i);
        const int32_t bars = Trunc(period);
        const int64_t start = !IsValid(period) || bars < 1 ? 0 : int64_t(i) - bars + 1;
        out[i].value = Verdict(verdict, before, start, i);
    }
}

void Count(const Argument& data, double n, SeriesValue* out, WindowVerdict verdict)
{
    const int32_t length = data.Length();
    const std::vector<int32_t> before = TrueBarsBefore(data, length);
    const double t = n < 1 ? 1 : n;
    for (int64_t i = Trunc64(t - 1 + data.FirstValid()); i < length; ++i) {
        const int64_t start = n < 1 ? 0 : Trunc64(double(i) - (n - 1));
        out[i].value = Verdict(verdict, before, start, int32_t(i));
    }
}

}  // namespace builtins
