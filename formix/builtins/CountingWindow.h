// The counting window shared by COUNT, ALL/EVERY and ANY/EXIST: how many bars
// of the window are true (valid and not 0).
#pragma once

#include "HandlerSupport.h"

namespace builtins {

enum class WindowVerdict { kCount, kAll, kAny };

// A per-bar N looks at N bars; an N below 1 (or invalid) at every bar from
// the first.
void CountOfBarPeriods(const Argument& x, const Argument& n, SeriesValue* out, int32_t length,
                       WindowVerdict verdict);
// A constant N looks at N bars; 1 is the current bar alone, below 1 every bar
// from the first.
void Count(const Argument& data, double n, SeriesValue* out, WindowVerdict verdict);

}  // namespace builtins
