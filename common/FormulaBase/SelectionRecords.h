// The stock range of a selection job and the progress row the calculation
// thread reports after each security. In memory only, like CalcRequest.
#pragma once

#include "CalcRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// One entry of a stock range: a market type such as 0x1101, or a code the
// host's range dialog hands back, with its display name.
struct RangeItem {
    std::string name;
    int32_t rangeCode = 0;
};
using RangeList = std::vector<RangeItem>;

// "Compile Data" code 4 of a condition selection: hits so far, the number
// of securities, the index just done and its hit (null when it failed).
using SelectionProgress = SelectionRow;
