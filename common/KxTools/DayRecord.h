// One bar of every K-line file and of the day series handed to formula
// calculations; files hold records oldest first, no header.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

struct DayRecord {
    int32_t date;  // YYYYMMDD (minute files: the bar's date-time number)
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t close;
    int32_t amount;   // traded amount (AMOUNT)
    uint32_t volume;  // traded volume (VOL)
    int32_t extraPrice;  // adjusted with the prices; kNoExtraPrice = none
    uint16_t flags;      // 0x2000 | 0x0080 on an ex-rights date
    uint16_t reserved34;
    int32_t reserved36;  // a note list of the K-line chart in memory
};
static_assert(sizeof(DayRecord) == 40);

#pragma pack(pop)

constexpr int32_t kNoExtraPrice = 2147483647;
