#include "KindNames.h"

#include "ApplicationProfile.h"
#include "MarketRecords.h"

#include <kxplat/Text.h>

namespace {

struct PeriodEntry {
    int type;
    int16_t units;
    int16_t base;
    const char* name;
};

constexpr int kMultiPeriodType = 9;

constexpr PeriodEntry kPeriods[] = {
    {1, 1, BaseMinute, "1分钟"},      {2, 1, BaseFiveMinutes, "5分钟"},  {3, 3, BaseFiveMinutes, "15分钟"},
    {4, 6, BaseFiveMinutes, "30分钟"}, {5, 12, BaseFiveMinutes, "60分钟"}, {6, 1, BaseDay, "日线"},
    {7, 7, BaseDay, "周线"},           {8, 30, BaseDay, "月线"},          {10, 36, BaseFiveMinutes, "180分"},
};

struct MultiPeriodEntry {
    int kind;
    int16_t base;
    const char* countKey;
    int defaultCount;
    const char* nameFormat;
};

constexpr MultiPeriodEntry kSeconds = {2, BaseSecond, "多秒钟", 3, "%d秒钟"};
constexpr MultiPeriodEntry kMinutes = {1, BaseMinute, "多分钟", 3, "%d分钟"};
constexpr MultiPeriodEntry kDays = {0, BaseDay, "多日线天数", 10, "%d日线"};
constexpr const char* kMultiPeriodSection = "多日线天数";

int ProfileInt(const char* key, int defaultValue)
{
    ApplicationProfile* profile = GetApplicationProfile();
    return profile ? profile->GetProfileInt(kMultiPeriodSection, key, defaultValue) : defaultValue;
}

}  // namespace

bool GetPeriodInfo(int type, int16_t* units, int16_t* base, std::string* name, int* multiKind)
{
    if (type == kMultiPeriodType) {
        const int kind = ProfileInt("多周期类型", 0);
        const MultiPeriodEntry& entry = kind == kSeconds.kind ? kSeconds : kind == kMinutes.kind ? kMinutes : kDays;
        const int count = ProfileInt(entry.countKey, entry.defaultCount);
        if (units)
            *units = static_cast<int16_t>(count);
        if (base)
            *base = entry.base;
        if (name)
            *name = kx::Format(entry.nameFormat, count);
        if (multiKind)
            *multiKind = kind;
        return true;
    }
    for (const auto& entry : kPeriods) {
        if (entry.type != type)
            continue;
        if (units)
            *units = entry.units;
        if (base)
            *base = entry.base;
        if (name)
            *name = entry.name;
        return true;
    }
    return false;
}

std::string GetSecurityKindName(uint16_t marketType)
{
    switch (MarketType::ClassOf(marketType)) {
    case MarketType::Futures:
    case MarketType::Foreign: return "合约";
    case MarketType::Forex: return "货币";
    default: return "股票";
    }
}

std::string GetFuturesActionName(int volume, int interestChange, bool buying)
{
    if (volume + interestChange == 0)
        return "双平";
    if (volume == interestChange)
        return "双开";
    if (interestChange == 0)
        return "换手";
    if (interestChange < 0)
        return buying ? "空平" : "多平";
    return buying ? "多开" : "空开";
}
