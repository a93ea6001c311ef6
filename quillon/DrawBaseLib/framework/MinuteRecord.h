// One minute slot of a minute-trend region: the price, the information-mark
// flag and the slot's information group (a tick's time in the tick chart).
// A slot without trades repeats the record of the slot before it.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct MinuteRecord {
    int32_t price;   // in the sub-market's price unit; 0x7FFFFFFF: no value
    uint16_t flags;  // bit 0: an information item falls in this minute
    int32_t info;
};
#pragma pack(pop)
static_assert(sizeof(MinuteRecord) == 10);

constexpr uint16_t kMinuteHasInfo = 0x1;

// A volume as a slot keeps it: the server's volumes are uint32, the slots
// int32, so a larger one saturates.
inline int32_t SlotVolume(double volume)
{
    return volume >= double(INT32_MAX) ? INT32_MAX : int32_t(volume);
}
