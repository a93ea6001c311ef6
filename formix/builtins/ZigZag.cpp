// ZIG: the zigzag line through the highs and lows that a move of more than N
// percent confirms, joined bar by bar.
#include "BuiltinFamilies.h"

#include <vector>

namespace builtins {
namespace {
// A price of 0 or a stored marker has no relative move: such a bar takes no
// part in the scan and stays invalid in the line.
bool Usable(double price) { return price != 0 && !IsMarker(price); }

// The bar of the last confirmed point; marks the confirmed points in z.
int32_t ConfirmTurns(const SeriesValue* s, int32_t start, int32_t n, double threshold, std::vector<double>& z)
{
    double high = s[start].value, low = high;
    int32_t highBar = start, lowBar = start, last = start, direction = 0;
    z[size_t(start)] = high;
    for (int32_t i = start + 1; i < n; ++i) {
        const double price = s[i].value;
        if (!Usable(price))
            continue;
        const bool highConfirmed = price < high && direction != 1 && (high - price) / price > threshold;
        const bool lowConfirmed = !highConfirmed && low < price && direction != 2 && (price - low) / price > threshold;
        if (highConfirmed || lowConfirmed) {
            last = highConfirmed ? highBar : lowBar;
            z[size_t(last)] = highConfirmed ? high : low;
            direction = highConfirmed ? 1 : 2;
            high = low = price;
            highBar = lowBar = i;
            continue;
        }
        if (price > high)
            high = price, highBar = i;
        if (price < low)
            low = price, lowBar = i;
    }
    return last;
}

// The last bar after the last confirmed point that reached a new extreme
// (ties included) before the final bar.
void MarkPendingExtreme(const SeriesValue* s, int32_t last, int32_t n, std::vector<double>& z)
{
    double top = s[last].value, bottom = top;
    int32_t candidate = -1;
    for (int32_t j = last + 1; j <= n - 2; ++j) {
        const double price = s[j].value;
        if (!Usable(price))
            continue;
        if (price >= top)
            top = price, candidate = j;
        else if (price <= bottom)
            bottom = price, candidate = j;
    }
    if (candidate >= 0 && s[candidate].value != s[last].value)
        z[size_t(candidate)] = s[candidate].value;
}

KX_BUILTIN(ZigHandler)
{
    (void)code;
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!dataSource || !args || args->GetSize() < 2 || !HasNodes(args, 2) || !formula)
        return Answer(result, kInvalidValue);
    const int32_t n = dataSource->GetBarCount();
    if (n <= 0)
        return Answer(result, kInvalidValue);
    const int32_t kind = std::clamp(Trunc(Argument(formula, args, 0, param).Number()), 0, 3);
    const double percent = Argument(formula, args, 1, param).Number();
    const SeriesValue* s = dataSource->GetSeries(uint16_t(kSeriesOpen + kind));
    if (!s)
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginSeries(param, n);
    if (!out)
        return Answer(result, kInvalidValue);
    // A start bar outside the data starts the line at bar 0.
    int32_t start = param->nIndex >= 0 && param->nIndex < n ? param->nIndex : 0;
    while (start < n && !Usable(s[start].value))
        ++start;
    if (start >= n)
        return Answer(result, kSeriesMarker);
    std::vector<double> z(size_t(n), kInvalidValue);
    const int32_t last = ConfirmTurns(s, start, n, percent * 0.01, z);
    if (last < n - 1 && Usable(s[n - 1].value))
        z[size_t(n - 1)] = s[n - 1].value;
    MarkPendingExtreme(s, last, n, z);
    int32_t previous = -1;
    for (int32_t b = 0; b < n; ++b) {
        if (z[size_t(b)] == kInvalidValue)
            continue;
        if (previous >= 0) {
            const double from = z[size_t(previous)], to = z[size_t(b)];
            for (int32_t i = previous; i <= b; ++i)
                out[i].value = from + (to - from) * (i - previous) / (b - previous);
        }
        previous = b;
    }
    for (int32_t i = 0; i < n; ++i)
        if (!Usable(s[i].value))
            out[i].value = kInvalidValue;
    return Answer(result, kSeriesMarker);
}

const Binding kBindings[] = {{"ZIG", &ZigHandler}};
}  // namespace

std::span<const Binding> ZigZagBindings() { return kBindings; }
}  // namespace builtins
