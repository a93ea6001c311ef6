// Numbers typed into the system test's edits, read whole and checked against
// the type that stores them, so that an input the type cannot hold is
// refused instead of being cut or wrapped.
#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

// Blanks around the number are allowed and an empty text reads as 0; any
// other text that is not a finite decimal number (exponents allowed) gives
// none. An integral type takes the value cut toward zero; every type
// refuses a value outside its range.
template <class Number>
std::optional<Number> ReadTypedNumber(const std::string& text)
{
    static_assert(std::is_arithmetic_v<Number>);
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return Number(0);
    const std::string trimmed = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    char* end = nullptr;
    double value = std::strtod(trimmed.c_str(), &end);
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value))
        return std::nullopt;
    if constexpr (std::is_integral_v<Number>) {
        value = std::trunc(value);
        // 2^digits is the first value past the range, exact as a double.
        const double pastHighest = std::ldexp(1.0, std::numeric_limits<Number>::digits);
        if (value < double(std::numeric_limits<Number>::lowest()) || value >= pastHighest)
            return std::nullopt;
    } else if (std::fabs(value) > double(std::numeric_limits<Number>::max())) {
        return std::nullopt;
    }
    return Number(value);
}
