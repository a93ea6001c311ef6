// Short marks for the expected series in the tables of the builtin tests, and
// the table row of one formula over a close series.
#pragma once

#include "BuiltinTestSupport.h"

#include <vector>

inline constexpr double I = kInvalid;      // the bar has no value
inline constexpr double M = kMissingData;  // the data source does not have it

struct CloseSeriesCase {
    const char* text;
    std::vector<double> closes;
    std::vector<double> expected;
};
