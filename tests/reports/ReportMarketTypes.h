// The market types the report tests register their securities under.
#pragma once

#include <cstdint>

inline constexpr uint16_t kShanghaiIndex = 0x1100;
inline constexpr uint16_t kShanghaiA = 0x1101;
inline constexpr uint16_t kForex = 0x8101;
