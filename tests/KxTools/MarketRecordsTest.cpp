#include "MarketRecords.h"

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

StockCode Code(uint16_t type, const char* text)
{
    StockCode code{};
    code.marketType = type;
    std::memcpy(code.code, text, std::min<size_t>(std::strlen(text), 6));
    return code;
}

TEST(MarketRecords, RealTimeDataLengthByClass)
{
    struct Case {
        uint16_t type;
        int base;
        int expected;
    } cases[] = {
        {0x1101, 0, 112}, {0x1100, 0, 80}, {0x110E, 0, 80},  {0x1001, 0, 112}, {0x1000, 0, 112},
        {0x2101, 32, 140}, {0x4101, 0, 104}, {0x5101, 0, 104}, {0x6101, 0, 92}, {0x7101, 0, 56},
        {0x8123, 0, 24},  {0x3000, 5, 0},   {0x0000, 5, 0},   {0xF000, 5, 0},
    };
    for (const Case& c : cases) {
        const StockCode code = Code(c.type, "600000");
        EXPECT_EQ(GetRealTimeDataLength(&code, c.base), c.expected) << std::hex << c.type;
    }
    EXPECT_EQ(GetRealTimeDataLength(nullptr, 5), 0);
}

TEST(MarketRecords, MarketKeysAndPermissions)
{
    const StockCode hk = Code(0x2101, "00001");
    EXPECT_EQ(GetMarketKeyOfCode(&hk), HongKongMarketKey);
    EXPECT_EQ(GetMarketKeyOfCode(nullptr), NoMarketKey);
    EXPECT_EQ(GetMarketMenuBaseId(0x8100), 26937);
    EXPECT_EQ(GetMarketMenuBaseId(0x3100), -1);
    EXPECT_TRUE(IsMarketClass(0x8100, 0x8FFF));
    EXPECT_FALSE(IsMarketClass(0x8100, 0x9100));
    EXPECT_NE(MarketKeyEnabled(ForexMarketKey, 0x10), 0);
    EXPECT_EQ(MarketKeyEnabled(ForexMarketKey, 0xEF), 0);
    EXPECT_EQ(MarketKeyEnabled(InfoMarketKey, 0xFF), 0);
}

// A request with one code in its list, as the senders build it.
std::vector<uint8_t> Request(uint16_t type, uint8_t op, StockCode headerCode, StockCode listCode)
{
    RequestPacket packet{};
    packet.header.type = type;
    packet.header.op = op;
    packet.header.code = headerCode;
    packet.count = 1;
    packet.codes[0] = listCode;
    std::vector<uint8_t> bytes(sizeof packet);
    std::memcpy(bytes.data(), &packet, sizeof packet);
    return bytes;
}

TEST(MarketRecords, PacketMarketKey)
{
    const StockCode none{};
    const StockCode futures = Code(0x4101, "cu0801");
    const StockCode forex = Code(0x8101, "USD");

    auto packet = Request(0x0301, 0x00, none, futures);
    EXPECT_EQ(GetPacketMarketKey(packet.data(), 20), NoMarketKey);  // too short for the list
    packet[3] = 0x08;
    EXPECT_EQ(GetPacketMarketKey(packet.data(), 20), FuturesMarketKey);
    packet[3] = 0x00;
    EXPECT_EQ(GetPacketMarketKey(packet.data(), packet.size()), FuturesMarketKey);  // from the list
    EXPECT_EQ(GetPacketMarketKey(packet.data(), 15), NoMarketKey);

    packet = Request(0x0301, 0x00, forex, futures);
    EXPECT_EQ(GetPacketMarketKey(packet.data(), packet.size()), ForexMarketKey);  // header code first

    packet = Request(CombinedPacketType, 0x00, forex, futures);
    EXPECT_EQ(GetPacketMarketKey(packet.data(), packet.size()), NoMarketKey);
}

TEST(MarketRecords, SetPacketMarketWritesKeyBits)
{
    auto packet = Request(0x0301, 0x03, StockCode{}, StockCode{});
    SetPacketMarket(packet.data(), 27, 263);
    EXPECT_EQ(packet[3], 0x03);  // too short: unchanged
    SetPacketMarket(packet.data(), packet.size(), 263);
    EXPECT_EQ(packet[3], 0x17);
    SetPacketMarket(packet.data(), packet.size(), 300);
    EXPECT_EQ(packet[3], 0x03);
    SetPacketMarket(packet.data(), packet.size(), 0x010A);
    EXPECT_EQ(GetPacketMarketKey(packet.data(), packet.size()), ForeignMarketKey);
}

TEST(MarketRecords, SixCharacterCodeStopsAtItsField)
{
    struct {
        StockCode code;
        char next[8];
    } bytes;
    bytes.code = Code(0x1101, "600000");
    std::memcpy(bytes.next, "XYZXYZX", 8);
    EXPECT_EQ(bytes.code.GetCodeString(), "600000");
    EXPECT_EQ(Code(0x1101, "0001").GetCodeString(), "0001");
    EXPECT_TRUE(Code(0x1101, "1") == Code(0x1101, "1"));
    EXPECT_FALSE(Code(0x1101, "1") == Code(0x1201, "1"));
}

TEST(MarketRecords, BlockLengthAndNames)
{
    EXPECT_EQ(MarketBlockLength(0, 0), 36u);
    EXPECT_EQ(MarketBlockLength(2, 3), 36u + 160 + 96);

    StockCodeInfo stock;
    std::memcpy(stock.name, "  蒲帆银行 \0\0\0", 14);
    EXPECT_EQ(stock.GetName(), "蒲帆银行");
    std::memcpy(stock.name, "ABCDEFGHIJKLMNOP", 16);  // full field, no NUL
    EXPECT_EQ(stock.GetName(), "ABCDEFGHIJKLMNOP");
}

TEST(MarketRecords, CopyAndCompare)
{
    StockCodeInfoEx source;
    source.code = Code(0x1401, "430001");
    std::strcpy(source.name, "N");
    std::strcpy(source.longName, "A long name of thirty-two bytes");
    source.prevClose = 1234;
    StockCodeInfoEx copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.GetName(), source.GetName());
    EXPECT_EQ(copy.prevClose, 1234);
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.prevClose, 1234);

    EXPECT_EQ(StockCode::FromStock(nullptr), StockCode{});
    EXPECT_EQ(StockCode::FromStock(&source), source.code);
    EXPECT_EQ(source.code.CompareWith(source), 0);
    EXPECT_EQ(Code(0x1401, "430000").CompareWith(source), -1);
    EXPECT_EQ(Code(0x1401, "430000").CompareWith(nullptr), 0);
}

template <class Stock>
Stock RoundTrip(Stock& stored)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
    }
    file.SeekToBegin();
    Stock loaded;
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    return loaded;
}

TEST(MarketRecords, ArchiveFormRoundTrips)
{
    StockCodeInfo stock;
    stock.code = Code(0x1101, "600000");
    std::memcpy(stock.name, " 蒲帆 ", 6);
    std::strcpy(stock.pinyin, "PFYH");
    stock.prevClose = 1050;
    stock.extra = 77;
    const StockCodeInfo loaded = RoundTrip(stock);
    EXPECT_EQ(loaded.code, stock.code);
    EXPECT_EQ(loaded.GetName(), "蒲帆");
    EXPECT_STREQ(loaded.pinyin, "PFYH");
    EXPECT_EQ(loaded.prevClose, 1050);
    EXPECT_EQ(loaded.extra, 77);

    StockCodeInfoEx ex;
    ex.code = Code(0x1401, "430001");
    std::memcpy(ex.longName, "A name longer than sixteen bytes", 32);  // full field, no NUL
    const StockCodeInfoEx loadedEx = RoundTrip(ex);
    EXPECT_EQ(loadedEx.GetName(), ex.GetName());
    EXPECT_EQ(std::string(loadedEx.name, 16), std::string(ex.longName, 16));  // cut to its field
}

}  // namespace
