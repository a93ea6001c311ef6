/*
 * Picks a unit for a number by walking a list of thresholds and formatting with the first one the
 * value exceeds. The public functions differ just in the list they pass to one shared helper, so
 * each list must run from the largest threshold down and end with a catch-all step.
 */
#include "ValueFormat.h"

#include <initializer_list>
#include <limits>

namespace valueformat {

// Values above `above` are shown times `scale`, divided by `divisor`.
struct MagnitudeStep {
    double above;
    double scale;
    int divisor;
    int16_t decimals;
    const char* suffix;
};

constexpr double kAlways = -std::numeric_limits<double>::infinity();

// The comparison is strict: a stock volume of 10000 stays a whole number, while 20000 is divided
// by 10000 and gets 万. A NaN exceeds no threshold, not even minus infinity, and yields the empty
// text.
std::string MagnitudeText(double value, std::initializer_list<MagnitudeStep> steps)
{
    for (const MagnitudeStep& step : steps)
        if (value > step.above)
            return FormatValueText(value * step.scale, 0, step.divisor, step.decimals, kValueNoPlusSign) + step.suffix;
    return GetEmptyValueText();
}

}  // namespace valueformat

std::string IndexVolumeText(int32_t volume)
{
    using valueformat::MagnitudeText;
    return MagnitudeText(volume, {{100000000, 1, 100000000, 2, "亿"}, {10000, 1, 10000, 0, "万"},
                                  {valueformat::kAlways, 1, 1, 0, ""}});
}

std::string IndexAmountText(double amount)
{
    using valueformat::MagnitudeText;
    // Amounts count in hundreds here: 50 is shown as 5000, 300 as 3 万 and 2500000 as 2.50 亿.
    return MagnitudeText(amount, {{1000000, 1, 1000000, 2, "亿"}, {100, 1, 100, 0, "万"},
                                  {valueformat::kAlways, 100, 1, 0, ""}});
}

std::string StockVolumeText(uint32_t volume)
{
    using valueformat::MagnitudeText;
    return MagnitudeText(volume, {{100000000, 1, 100000000, 2, "亿"}, {10000, 1, 10000, 2, "万"},
                                  {valueformat::kAlways, 1, 1, 0, ""}});
}

std::string StockAmountText(double amount)
{
    using valueformat::MagnitudeText;
    return MagnitudeText(amount, {{100000000, 1, 100000000, 2, "亿"}, {10000, 1, 10000, 0, "万"},
                                  {valueformat::kAlways, 1, 1, 0, ""}});
}

std::string KiloMegaText(double value)
{
    using valueformat::MagnitudeText;
    return MagnitudeText(value, {{1000000, 1, 1000000, 2, "M"}, {1000, 1, 1000, 2, "K"},
                                 {valueformat::kAlways, 1, 1, 0, ""}});
}
