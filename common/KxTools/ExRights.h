// Ex-rights events of every stock (bonus shares, rights issues, dividends),
// the ex-rights file Setting\default.PWR, and the adjustment of K-line
// records to today's terms (forward), to the terms of the first listing
// (backward) or only the marking of ex-rights days.
#pragma once

#include "DayRecord.h"
#include "MarketRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LinkedItemArray;
struct LinkedItem;

#pragma pack(push, 1)

struct ExRightRecord {
    uint8_t kind;  // kExRightEvent: the only kind the adjustment uses
    int32_t date;  // yyyymmdd
    float factor;  // 1 + bonusRatio + rightsRatio, 1 when that is 0
    float addend;  // rightsPrice x rightsRatio - dividend
    float bonusRatio;
    float rightsRatio;
    float rightsPrice;
    float dividend;
};
static_assert(sizeof(ExRightRecord) == 29);

// An entry of the ex-rights file.
struct ExRightFileEntry {
    int32_t time;  // local midnight of the date, seconds since 1970
    float bonusRatio;
    float rightsRatio;
    float rightsPrice;
    float dividend;
};
static_assert(sizeof(ExRightFileEntry) == 20);

#pragma pack(pop)

constexpr uint8_t kExRightEvent = 1;
constexpr int kForwardExRights = 0x20000;
constexpr int kBackwardExRights = 0x40000;
constexpr int kWeekPeriod = 7;
constexpr int kMonthPeriod = 8;
constexpr uint16_t kExRightMarkFlags = 0x2080;

using ExRightList = std::vector<ExRightRecord*>;

// The record with its factor and addend derived from the four values.
ExRightRecord MakeExRightRecord(int32_t date, float bonusRatio, float rightsRatio, float rightsPrice, float dividend);

// A path other than the default file is imported (empty: the default file
// is read) and copied to the default file; gives the number of codes. The
// default path itself saves the table there; gives 0.
int LoadExRightFile(const std::string& path);
std::string DefaultExRightPath();
void ClearExRightData(bool deleteTable);
// Replaces the whole table; each code keeps the first list given for it.
void ReplaceExRightTable(std::vector<std::pair<std::string, std::vector<ExRightRecord>>> lists);
// The code's records in file order (an empty list is made for a new code);
// none without a table or code. Valid until the next import or clear.
const ExRightList* GetExRightList(const StockCode* code);
int CopyExRightList(const StockCode* code, ExRightList& out);
int CopyExRightListOf(const StockCode* code, ExRightList& out);

// -1 for null arguments, mode 0 or no table; else adjusts the records and
// gives count.
int ApplyExRights(DayRecord* records, int count, const StockCode* code, int mode);
// One record: mode kForwardExRights, kBackwardExRights or neither (marking
// only); period kWeekPeriod, kMonthPeriod or any other value. Records on an
// ex-rights day are marked and, with an attach target, get the event in
// their extension chain. Always 1.
int AdjustRecord(DayRecord* record, const ExRightList& list, int mode, int unit, LinkedItemArray* attachTarget,
                 int period);
// The chain AdjustRecord attached to a record, or null.
LinkedItem* ExtensionChainOf(const DayRecord& record, const LinkedItemArray& attachTarget);
int IsSameWeek(int32_t date1, int32_t date2);
