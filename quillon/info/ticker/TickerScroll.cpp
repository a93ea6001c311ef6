/*
 * Does the wrap-around arithmetic of a circular strip: moving the offset, and cutting the visible
 * part into two pieces. No state is kept.
 */
#include "TickerScroll.h"

#include "DynNewsSetting.h"

#include <algorithm>

int32_t AdvanceTickerOffset(int32_t offset, int32_t extent, int32_t step, int32_t direction)
{
    if (direction == kTickerScrollForward) {
        offset += step;
        if (offset > extent)
            offset = 1;
    } else if (direction == kTickerScrollBackward) {
        offset -= step;
        if (offset < 1)
            offset = extent;
    }
    return offset;
}

TickerSlices TickerViewSlices(int32_t offset, int32_t extent, int32_t viewLength)
{
    TickerSlices slices{};
    const int32_t start = std::clamp(offset, 0, std::max(extent, 0));
    // With extent 100, offset 70 and view 50, first is {70, 0, 30} and second {0, 30, 20}.
    slices.first = {start, 0, std::clamp(extent - start, 0, std::max(viewLength, 0))};
    const int32_t left = viewLength - slices.first.length;
    if (left > 0)
        slices.second = {0, slices.first.length, std::min(left, std::max(extent, 0))};
    return slices;
}
