// The period table of the charts and the names of security kinds and
// futures trades.
#pragma once

#include <cstdint>
#include <string>

// Base period codes: the bar a request is built from.
enum BasePeriod : int16_t {
    BaseDay = 0x10,
    BaseFiveMinutes = 0x30,
    BaseMinute = 0xC0,
    BaseSecond = 0xE0,
};

// Unit count and base code of a period type 1..10; the name and, for type 9,
// the multi-period kind (2 seconds, 1 minutes, other days) when asked for.
// False for types outside the table.
bool GetPeriodInfo(int type, int16_t* units, int16_t* base, std::string* name, int* multiKind);

// "合约", "货币" or "股票" by market class.
std::string GetSecurityKindName(uint16_t marketType);
// The trade of a futures tick from its volume, open-interest change and side.
std::string GetFuturesActionName(int volume, int interestChange, bool buying);
