// The display options and the page's table kind of the K-line's cost
// distribution, which the cut's data, cursor and painting code all read.
#pragma once

#include <cstdint>

namespace kxmovecost {

constexpr uint32_t kOptionCostInMainPane = 0x200000;  // drawn in the main pane
constexpr uint32_t kOptionMoveCost = 0x400000;        // the distribution is shown
constexpr int kCostTableOfPage = 40008;               // the page's cost table

}  // namespace kxmovecost
