// Doubles that become pixels or indexes: a value no int32 can hold (a
// logarithm of 0, an empty range's quotient) lands on the edge given for
// its side instead of converting with undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>

namespace kxpixel {

// Truncates toward zero; NaN and values below the int32 range give low,
// values above it give high.
inline int32_t Truncate(double value, int32_t low, int32_t high)
{
    if (std::isnan(value) || value <= -2147483648.0)
        return low;
    if (value >= 2147483647.0)
        return high;
    return static_cast<int32_t>(value);
}

// Truncates toward zero; anything no int32 holds gives fallback.
inline int32_t TruncateOr(double value, int32_t fallback)
{
    if (std::isnan(value) || value <= -2147483648.0 || value >= 2147483647.0)
        return fallback;
    return static_cast<int32_t>(value);
}

}  // namespace kxpixel
