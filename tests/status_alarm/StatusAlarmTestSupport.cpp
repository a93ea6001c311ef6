/*
 * Fills the global market tables with a small fixed set of stocks and packs quotes into the raw
 * bytes a quote server would send. MakeStockTables comes first, since the lookup by code searches
 * the tables it rebuilds from nothing. A quote starts from QuietQuote, the test changes the fields
 * it cares about, Bytes lays them out at fixed offsets, and QuoteAnswer puts the finished records
 * behind a 20-byte header.
 */
#include "StatusAlarmTestSupport.h"

#include <StockManager.h>
#include <TestMarkets.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace alarmtest {

namespace {

template <class T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace

StockCode Code(uint16_t type, const std::string& text)
{
    StockCode code{};
    code.marketType = type;
    // Shorter codes keep the zeros of the initialiser as padding; longer ones are cut to the
    // field.
    std::memcpy(code.code, text.data(), std::min(text.size(), sizeof code.code));
    return code;
}

const StockCodeInfo* Stock(uint16_t type, const std::string& text)
{
    const StockCode code = Code(type, text);
    return GetStock(&code, false);
}

void MakeStockTables()
{
    ReleaseAllMarkets();
    CreateDefaultMarkets();
    kxtest::AddTestMarket(0x1100, "上海", 1000,
                          {{kShanghaiIndex, "1A0001", "上证指数", "", 3000000},
                           {kShanghaiIndex, "1B0007", "上证180", "", 8000000},
                           {kShares, "600000", "蒲帆银行", "", 10000, 1000},
                           {kShares, "600001", "邯郸钢铁"}});
    kxtest::AddTestMarket(
        0x1200, "深圳", 1000,
        {{kShenzhenIndex, "2A01", "深证成指", "", 10000000}, {kShenzhenIndex, "2A02", "深证综指", "", 900000}});
    kxtest::AddTestMarket(0x8100, "外汇", 10000, {{kForex, "EURUSD", "欧元美元", "", 12000}});
    // This market is filled in place, not added: the dereference relies on CreateDefaultMarkets
    // having made it.
    kxtest::FillTestMarket(*GetMarketInfo(0x1400), 0x1400, "板块", 1000,
                           {{kBlockMarket, "880001", "板块指数", "", 1000}});
}

std::vector<uint8_t> QuoteRecord::Bytes() const
{
    std::vector<uint8_t> bytes(size_t(GetRealTimeDataLength(&code, 32)), 0);
    // A field that would pass the end of the record is dropped, so the length asked for above
    // decides what fits.
    auto put = [&](size_t at, auto value) {
        if (at + sizeof value <= bytes.size())
            Put(bytes, at, value);
    };
    put(0, code);
    put(8, minute);
    put(12, latestVolume);
    put(32, open);
    put(40, low);
    put(44, latest);
    put(48, totalVolume);
    put(52, turnover);
    for (size_t level = 0; level < 5; ++level) {
        // With latest 10600 the buy prices run from 10599 down to 10595 and the sell prices from
        // 10601 up to 10605, each followed by its volume.
        put(56 + level * 8, latest - int32_t(level) - 1);
        put(60 + level * 8, buyVolumes[level]);
        put(96 + level * 8, latest + int32_t(level) + 1);
        put(100 + level * 8, sellVolumes[level]);
    }
    put(136, lot);
    return bytes;
}

QuoteRecord QuietQuote(const std::string& code, int32_t latest)
{
    QuoteRecord quote;
    quote.code = Code(kShares, code);
    quote.minute = 30;
    quote.open = quote.low = latest;
    quote.latest = latest;
    quote.latestVolume = 100;
    quote.totalVolume = 1;  // a volume ratio below 1
    quote.turnover = 1000.0f;
    for (int32_t& volume : quote.sellVolumes)
        volume = 100;
    for (int32_t& volume : quote.buyVolumes)
        volume = 100;
    return quote;
}

std::vector<uint8_t> QuoteAnswer(uint16_t type, const std::vector<std::vector<uint8_t>>& records, int declaredCount)
{
    std::vector<uint8_t> bytes(20, 0);
    Put(bytes, 0, type);
    // A negative count stands for the real number of records; any other is written as given, even
    // if it disagrees with them.
    Put(bytes, 16, uint16_t(declaredCount < 0 ? records.size() : size_t(declaredCount)));
    for (const auto& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

}  // namespace alarmtest
