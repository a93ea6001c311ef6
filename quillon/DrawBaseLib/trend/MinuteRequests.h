// The request packets of a security's minute chart: the day's minutes and
// its lower indicators (28 bytes), a history day (36 bytes), one day of the
// multi-day view (40 bytes) and the line lists of the fund view.
#pragma once

#include <KxBase.h>
#include <MarketRecords.h>

#include <cstdint>

class TrendLineMap;

struct MinuteRequestTarget {
    int serial = 0;
    uint32_t requester = 0;
    StockCode code{};
};

// Each answers the packet with its length, or null with length 0.
PacketBuffer BuildMinuteRequest(uint16_t type, const MinuteRequestTarget& target, int16_t* length);
// dateOrOffset: the date of a single-date view, 0 for the history day.
PacketBuffer BuildHistoryDayRequest(uint16_t type, const MinuteRequestTarget& target, int32_t dateOrOffset,
                                    int16_t* length);
// dayOffset: 0 today, -1 the day before, ...
PacketBuffer BuildMultiDayRequest(uint16_t type, const MinuteRequestTarget& target, int32_t dayOffset,
                                  int16_t* length);
// 0x0306 asks for the map's lines, 0x0308 for its four shown keys.
PacketBuffer BuildLineListRequest(uint16_t type, const MinuteRequestTarget& target, const TrendLineMap& lines,
                                  int16_t* length);
