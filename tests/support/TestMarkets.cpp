/*
 * Builds a market record from a list of test securities and can hand it to the stock tables.
 * FillTestMarket works on a record the caller owns, in one pass that sets up sub-markets as their
 * first security turns up. AddTestMarket makes a new record, fills it and gives up ownership to
 * AddMarketInfo, so filling has to come first.
 */
#include "TestMarkets.h"


#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kxtest {

void FillTestMarket(MarketRecord& market, uint16_t group, const char* name, int16_t priceUnit,
                    const std::vector<TestSecurity>& securities)
{
    kx::CopyTruncated(market.name, sizeof market.name, name);
    market.marketType = group;
    market.ResizeStockList(int(securities.size()));
    int16_t places = 0;
    for (size_t i = 0; i < securities.size(); ++i) {
        const TestSecurity& security = securities[i];
        const size_t place = security.type & 0xF;
        SubMarketInfo& sub = market.subMarkets[place];
        // A count of zero marks the first security of this place, which sets firstStock. Keep the
        // securities of one sub-market next to each other in the list, since a start and a count
        // can describe a single run.
        if (sub.stockCount == 0) {
            sub.marketType = security.type;
            sub.firstStock = int16_t(i);
            sub.priceUnit = priceUnit;
            sub.totalMinutes = 240;
            sub.sessions[0][0] = 570;
            sub.sessions[0][1] = 690;
            sub.sessions[1][0] = 780;
            sub.sessions[1][1] = 900;
            sub.sessions[2][0] = -1;
            kx::CopyTruncated(sub.name, sizeof sub.name, name);
        }
        ++sub.stockCount;
        // The highest place used plus one, not the number of places in use: types 0x1101 and
        // 0x1103 give 4.
        places = std::max<int16_t>(places, int16_t(place + 1));
        StockCodeInfo& record = *market.stocks[i];
        record.code = StockCode{};
        record.code.marketType = security.type;
        std::memcpy(record.code.code, security.code, std::min(std::strlen(security.code), sizeof record.code.code));
        kx::CopyTruncated(record.name, sizeof record.name, security.name);
        kx::CopyTruncated(record.pinyin, sizeof record.pinyin, security.pinyin);
        record.prevClose = security.prevClose;
        record.extra = security.extra;
        market.AddStockToIndexes(security.code, record.GetName(), security.pinyin, int(i));
    }
    market.subMarketCount = places;
}

void AddTestMarket(uint16_t group, const char* name, int16_t priceUnit, const std::vector<TestSecurity>& securities)
{
    auto market = std::make_unique<MarketRecord>(group);
    FillTestMarket(*market, group, name, priceUnit, securities);
    AddMarketInfo(std::move(market));
}

}  // namespace kxtest
