/*
 * Turns market types into display names, keeps the one current stock and the one chosen object,
 * and packs times into decimal numbers. GetCodeTypeName answers the "all of a kind" group from a
 * fixed table and sends other types to GetMarketName, which searches the market's sub-market
 * slots. The two shared objects are function-local statics, so they are built on first use, and
 * the setters and getters work on the same instances.
 */
#include "StockLookups.h"

#include "MainDataManager.h"
#include "SettingsServices.h"

#include <StockManager.h>
#include <TextTools.h>

#include <cstring>
#include <limits>

namespace stocklookups {

constexpr uint16_t kAllKindsGroup = 0x1140;
constexpr char kGoldMarketName[] = "上海黄金";

StockCode& CurrentStockCode()
{
    static StockCode code{};
    return code;
}

DragDataRecord& ChosenObject()
{
    static DragDataRecord record;
    return record;
}

std::string FieldText(const char* field, size_t size)
{
    // strnlen bounds the read, because a name that fills its whole field has no terminator.
    return TrimBlanks(std::string_view(field, strnlen(field, size)));
}

const char* AllKindsName(uint16_t type)
{
    switch (type & MarketType::SubTypeMask) {
    case 0x0: return "所有指数";
    case 0x1: return "所有A股";
    case 0x2: return "所有B股";
    case 0x3: return "所有债券";
    case 0x4: return "所有基金";
    case 0xA: return "所有权证";
    default: return "";
    }
}

}  // namespace stocklookups

std::string GetMarketName(uint16_t marketType, int subMarket)
{
    if (!GetMainDataManager())
        return {};
    // Stays in scope until the return value has been built, so the names are copied into strings
    // while the lock object still exists.
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfoOfType(marketType);
    if (!market)
        return {};
    for (int i = 0; i < MarketInfoFixed::MaxSubMarkets; ++i) {
        const SubMarketInfo& entry = market->subMarkets[i];
        // A slot with no stocks and a zero type is unused; without this test it would match
        // sub-market 0.
        const bool inUse = entry.stockCount > 0 || entry.marketType != 0;
        if (!inUse || (entry.marketType & MarketType::SubTypeMask) != subMarket)
            continue;
        const std::string marketName = stocklookups::FieldText(market->name, sizeof market->name);
        // This market goes by its own name whatever the sub-market, instead of the slot's display
        // name.
        if (marketName == stocklookups::kGoldMarketName)
            return marketName;
        return stocklookups::FieldText(market->displayNames[i], sizeof market->displayNames[i]);
    }
    return {};
}

std::string GetCodeTypeName(const PageItem* node)
{
    if (!node)
        return {};
    const uint16_t type = node->code.marketType;
    if (MarketType::GroupOf(type) == stocklookups::kAllKindsGroup)
        return stocklookups::AllKindsName(type);
    return GetMarketName(MarketType::GroupOf(type), type & MarketType::SubTypeMask);
}

void HideDataTip()
{
    if (const auto showDataTip = GetSettingsServices().showDataTip)
        showDataTip(0, 0, "", "", 0, nullptr, TRUE);
}

void SetChosenObject(const DragDataRecord* record)
{
    DragDataRecord& chosen = stocklookups::ChosenObject();
    if (!record) {
        chosen.Clear();
        return;
    }
    // The parts are copied one by one, so the command already in the chosen object stays as it
    // was.
    std::memcpy(chosen.text, record->text, sizeof chosen.text);
    chosen.stock = record->stock;
    std::memcpy(chosen.pageItem, record->pageItem, sizeof chosen.pageItem);
}

const DragDataRecord& GetChosenObject()
{
    return stocklookups::ChosenObject();
}

void SetCurrentStockCode(const StockCode& code)
{
    stocklookups::CurrentStockCode() = code;
}

StockCodeInfo* GetStockInfoByCode(const StockCode* code, bool useDefault)
{
    if (!code) {
        code = &stocklookups::CurrentStockCode();
        // Only the fallback is tested for emptiness: with no current stock the result is null even
        // if useDefault is set.
        if (code->GetCodeString().empty())
            return nullptr;
    }
    return GetStock(code, useDefault);
}

int32_t TimeToMonthDayTime(const time_t* when)
{
    if (!when)
        return 0;
    tm local{};
    // If localtime_r fails, these starting values give -10101, which stays distinct from the 0 for
    // a null pointer. The largest ordinary result, 1231235959 for 31 December 23:59:59, fits in 32
    // bits.
    int month = 0, day = 0, hour = -1, minute = -1, second = -1;
    if (localtime_r(when, &local)) {
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
        second = local.tm_sec;
    }
    return month * 100000000 + day * 1000000 + hour * 10000 + minute * 100 + second;
}

uint32_t PackDateTimeNumber(int year, int month, int day, int hour, int minute)
{
    if (year <= 0)
        return 0;
    // 1995 gives 5 and 2024 gives 34, so 2024-03-15 09:30 becomes 3403150930. The sum is made in
    // 64 bits so that the range check can catch an overflow: 2033 gives 43, and 4300000000 no
    // longer fits.
    const int64_t yy = year / 100 > 19 ? year % 100 + 10 : (year % 100) % 10;
    const int64_t packed = yy * 100000000 + int64_t(month) * 1000000 + int64_t(day) * 10000 + int64_t(hour) * 100 + minute;
    if (packed < 0 || packed > std::numeric_limits<uint32_t>::max())
        return 0;
    return uint32_t(packed);
}
