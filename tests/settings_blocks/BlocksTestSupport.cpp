/*
 * Fills the global stock tables with a few small markets and produces the bytes of block files.
 * Code is the base of the rest: AddTestMarket stores its records, Stock looks them up and
 * BlockBytes writes them out. The tables are shared by the whole process, so they must be made
 * before Stock is used.
 */
#include "BlocksTestSupport.h"

#include "BlockLists.h"

#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

StockCode Code(uint16_t type, const std::string& text)
{
    // Zeroed first, so a short text is padded with zeros; a long one is cut to the field.
    StockCode code{};
    code.marketType = type;
    std::memcpy(code.code, text.data(), std::min(text.size(), sizeof code.code));
    return code;
}

MarketRecord* AddTestMarket(uint16_t group, const char* name, const std::vector<TestSubMarket>& subMarkets)
{
    auto market = std::make_unique<MarketRecord>(group);
    kx::CopyTruncated(market->name, sizeof market->name, name);
    market->marketType = group;
    int total = 0;
    for (const TestSubMarket& sub : subMarkets)
        total += int(sub.codes.size());
    market->ResizeStockList(total);
    // The stock tables find a sub-market at the place of its sub-type.
    int index = 0;
    int16_t places = 0;
    for (const TestSubMarket& sub : subMarkets) {
        // Places may have gaps: 0x1201 goes to 1 and 0x1206 to 6.
        const size_t i = sub.type & MarketType::SubTypeMask;
        places = std::max<int16_t>(places, int16_t(i + 1));
        SubMarketInfo& info = market->subMarkets[i];
        info.marketType = sub.type;
        info.firstStock = int16_t(index);
        info.stockCount = int16_t(sub.codes.size());
        kx::CopyTruncated(info.name, sizeof info.name, sub.name);
        kx::CopyTruncated(market->displayNames[i], sizeof market->displayNames[i], sub.name);
        for (const std::string& code : sub.codes) {
            StockCodeInfo& stock = *market->stocks[size_t(index)];
            stock.code = Code(sub.type, code);
            kx::CopyTruncated(stock.name, sizeof stock.name, "名" + code);
            // Without this the stock would be in the list but not be found by code or name.
            market->AddStockToIndexes(code, stock.GetName(), "", index);
            ++index;
        }
    }
    // The highest place plus one, not the number of sub-markets: places 1 and 6 give 7.
    market->subMarketCount = places;
    // Taken before the move, which leaves market empty.
    MarketRecord* added = market.get();
    AddMarketInfo(std::move(market));
    return added;
}

void MakeTestStockTables()
{
    ReleaseAllMarkets();
    CreateDefaultMarkets();
    AddTestMarket(MarketType::Shanghai, "上海", {{0x1101, {"600000", "600001", "600002"}, "上证A股"}});
    AddTestMarket(MarketType::Shenzhen, "深圳", {{0x1201, {"000001"}, "深证A股"}, {0x1206, {"300001"}, "创业板"}});
}

StockCodeInfo* Stock(uint16_t type, const std::string& text)
{
    const StockCode code = Code(type, text);
    // Points into the tables, so it is good until they are released.
    return GetStock(&code, false);
}

void ClearBlockFolder()
{
    kx::RemoveFolderTree(GetBlockFolder());
    kx::CreateFolderChain(GetBlockFolder());
    // Otherwise entries of deleted definition files could still be answered from memory.
    kx::FlushProfileCache();
}

std::string BlockBytes(const std::vector<StockCode>& codes)
{
    // The length is given because the head holds zero bytes.
    std::string bytes("\x78\x03\0\0", 4);
    for (const StockCode& code : codes)
        bytes.append(reinterpret_cast<const char*>(&code), sizeof code);
    return bytes;
}

int FakeChartPage::SelectStocks(std::vector<StockCodeInfo*>& stocks, int kind)
{
    askedKind = kind;
    stocks.insert(stocks.end(), selected.begin(), selected.end());
    return int(selected.size());
}
