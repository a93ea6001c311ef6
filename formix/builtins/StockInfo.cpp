/*
 * Turns report column ids into item numbers of the stock's finance record, and picks from these
 * the share count that suits the stock's market subtype for the capital figure.
 */
#include "StockInfo.h"

namespace builtins {
namespace column {
inline constexpr int32_t kBShares = 11155;
inline constexpr int32_t kTradableA = 11157;
}  // namespace column

double StockInfoValue(CKxDataSource& dataSource, int32_t columnId)
{
    // The first nine columns are items 1 to 9 of the record, the rest items
    // 10 to 37.
    if (columnId >= 11151 && columnId <= 11159)
        return dataSource.GetStockInfoByIndex(columnId - 11150).value;
    // The ids jump from 11159 to 11172 while the items run on, hence the other offset: 11172 is
    // item 10.
    if (columnId >= 11172 && columnId <= 11199)
        return dataSource.GetStockInfoByIndex(columnId - 11162).value;
    return kMissingData;
}

double StockInfoPercent(CKxDataSource& dataSource)
{
    const StockCode& stock = dataSource.GetStock().stock;
    if (stock.marketType == 0 && dataSource.GetStock().GetCode().empty())
        return 0;
    const uint16_t subType = stock.marketType & MarketType::SubTypeMask;
    if (MarketType::ClassOf(stock.marketType) == MarketType::Securities && (subType == 0x0 || subType == 0xE))
        return 0;
    const double shares = StockInfoValue(dataSource, subType == 2 ? column::kBShares : column::kTradableA);
    // Testing before scaling lets callers still recognise the missing-data value by comparison.
    return shares == kMissingData ? shares : shares * 100;
}
}  // namespace builtins
