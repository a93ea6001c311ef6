// The scroll arithmetic of the ticker strip, kept apart from the window so it
// can be checked on its own.
#pragma once

#include <cstdint>

// One scroll tick: direction 2 adds the step and wraps to 1 past the extent;
// direction 3 subtracts it and wraps to the extent below 1; any other
// direction leaves the offset.
int32_t AdvanceTickerOffset(int32_t offset, int32_t extent, int32_t step, int32_t direction);

// The slices of a strip of the given extent that fill a view of the given
// length from the offset on: the strip from the offset, then once more from
// its start; what is left stays background.
struct TickerSlice {
    int32_t source;  // position in the strip
    int32_t target;  // position in the view
    int32_t length;
};
struct TickerSlices {
    TickerSlice first;
    TickerSlice second;  // length 0 when the first fills the view
};
TickerSlices TickerViewSlices(int32_t offset, int32_t extent, int32_t viewLength);
