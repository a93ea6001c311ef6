// What a chart object hands its view with object command 40003 to show a
// security's past day in the history window; it lives in memory only.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>

class StockCodeInfo;

constexpr UINT kHistoryCommand = 40003;

struct HistoryRecord {
    int32_t command = kHistoryCommand;
    int32_t date = 0;         // yyyymmdd
    int32_t cursorIndex = -1;  // the chart's bar of the day; not read by the window
    int32_t* step = nullptr;  // the chart's step value; null after a day step
    StockCodeInfo* stock = nullptr;
    uint8_t reserved[16]{};
};

// The record a command's argument points at, when its first value is the command.
inline const HistoryRecord* AsHistoryRecord(const void* data)
{
    const auto* record = static_cast<const HistoryRecord*>(data);
    return record && record->command == int32_t(kHistoryCommand) ? record : nullptr;
}
