/*
 * Supplies the Hong Kong panel tests with a small market, the data files behind it and ready-made
 * messages. EnsureHongKong comes first in a test: it writes the static file and the broker table
 * once per process and applies the market block when the market is absent. The sample functions
 * then give a stock, a quote and a trade state whose numbers the tests expect as literal texts,
 * and the answer and push builders wrap such records into messages for the page. MainWindow stands
 * in as the application's main window and lets a test pick up what was posted to it.
 */
#include "HKTestSupport.h"

#include <StocksTestSupport.h>

#include <BrokerTable.h>
#include <HkStatic.h>
#include <MarketRecords.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Messages.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstring>

namespace hktest {

namespace {

using rpaneltest::Append;

// Prices are whole thousandths, so 30400 stands for 30.400.
constexpr int16_t kHKPriceUnit = 1000;

void ApplyHongKongMarket()
{
    // The last two numbers of a sub-market are the index of its first security and their count.
    // The four stocks take 0 to 3 and the warrant starts at 4, so a security added to the list
    // below must also move these numbers.
    std::vector<uint8_t> block =
        BuildMarketBlock(0x2000, "香港", rpaneltest::kMarketDate,
                         {{"港股指数", 0x2000, 0, 0}, {"港股主板", kHKStocks, 0, 4}, {"创业板", 0x2002, 4, 0},
                          {"港股权证", kHKWarrants, 4, 1}},
                         {{"00700", "港股样本", kHKStocks, kSampleHKPrevClose, 400000},
                          {"00005", "汇丰样本", kHKStocks, 60000},
                          {"00011", "恒生样本", kHKStocks, 100000},
                          {"00388", "交易所样本", kHKStocks, 250000},
                          {"12345", "认购样本", kHKWarrants, 250}});
    const auto& head = *reinterpret_cast<const MarketBlockHead*>(block.data());
    // Writes the price unit into each sub-market in place, before the block is applied. Entry i
    // lies i whole records behind the head; memcpy writes the field without relying on its
    // alignment.
    for (int i = 0; i < head.subMarketCount; ++i)
        std::memcpy(block.data() + sizeof(MarketBlockHead) + size_t(i) * sizeof(SubMarketInfo) +
                        offsetof(SubMarketInfo, priceUnit),
                    &kHKPriceUnit, sizeof kHKPriceUnit);
    MarketRecord* market = nullptr;
    ASSERT_EQ(ApplyMarketBlock(block.data(), 5, &market, nullptr, true), 1);
}

struct StaticRecord {
    std::string code;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> RecordBytes(const char* note, int32_t lot, float strike, float implied,
                                 std::vector<uint16_t> counts, const std::vector<StockCode>& codes)
{
    // A fixed part of 152 bytes with the related codes behind it. Everything starts as zero, so a
    // short note is padded and fields that are not set read as 0.
    std::vector<uint8_t> bytes(152 + codes.size() * sizeof(StockCode), 0);
    // Cuts the note by bytes; one that fills the field has no terminator.
    std::memcpy(bytes.data() + hkstatic::kNoteAt, note, std::min<size_t>(std::strlen(note), hkstatic::kNoteLength));
    std::memcpy(bytes.data() + 124, &lot, sizeof lot);
    std::memcpy(bytes.data() + hkstatic::kStrikeAt, &strike, sizeof strike);
    std::memcpy(bytes.data() + hkstatic::kImpliedVolatilityAt, &implied, sizeof implied);
    std::memcpy(bytes.data() + hkstatic::kRelatedCountsAt, counts.data(), counts.size() * sizeof(uint16_t));
    // The data pointer of an empty vector may be null, which memcpy does not allow even for a
    // length of zero.
    if (!codes.empty())
        std::memcpy(bytes.data() + hkstatic::kRelatedCodesAt, codes.data(), codes.size() * sizeof(StockCode));
    return bytes;
}

// 00700: two related stocks and one put warrant; 12345: a warrant with a
// strike and an implied volatility; 00388: counts far beyond its codes.
void WriteStaticFile()
{
    const std::vector<StaticRecord> records = {
        {"00700",
         RecordBytes("港股样本的说明：主板上市的科技公司，业务广泛", 100, 0, 0, {2, 0, 1},
                     {MakeCode(kHKStocks, "00005"), MakeCode(kHKStocks, "00011"), MakeCode(kHKWarrants, "12345")})},
        {"12345", RecordBytes("认购证", 1000, 35.5f, 12345.0f, {0, 0, 0}, {})},
        {"00388", RecordBytes("", 100, 0, 0, {5, 5, 5}, {MakeCode(kHKStocks, "00005"), MakeCode(kHKStocks, "00011")})},
    };
    std::string file;
    const auto put = [&file](const auto& value) { file.append(reinterpret_cast<const char*>(&value), sizeof value); };
    put(HkStaticHeader{kHkStaticMagic, 0, 0, int32_t(records.size())});
    // The record bodies begin after the header and all entries. With three records the first body
    // lies at the header size plus three entry sizes, and the second follows 152 bytes and three
    // codes later.
    int32_t offset = int32_t(sizeof(HkStaticHeader) + records.size() * sizeof(HkStaticEntry));
    for (const StaticRecord& record : records) {
        // Every entry carries the stock type, even that of the warrant 12345, and the warrant page
        // test still reads its strike through this entry.
        put(HkStaticEntry{MakeCode(kHKStocks, record.code), offset, int32_t(record.bytes.size())});
        offset += int32_t(record.bytes.size());
    }
    // Must keep the order of the loop above, since the offsets were added up in that order.
    for (const StaticRecord& record : records)
        file.append(record.bytes.begin(), record.bytes.end());
    WriteBytes(GetSysPath(SysPathSetting) + "hkstatic.dat", file);
}

void WriteBrokerTable()
{
    // CS and CE bound a broker's codes, both ends included: 1001 and 1002 belong to the first
    // name. 4321 falls into no range, which the broker picture uses as its unknown code.
    WriteBytes(GetSysPath(SysPathSetting) + "broker.ini",
               "[BROKER]\r\nNUM=3\r\n[DETAIL]\r\n"
               "NE0=Alpha Securities\r\nNC0=甲证券\r\nCS0=1001\r\nCE0=1002\r\n"
               "NE1=Beta Brokers\r\nNC1=乙证券\r\nCS1=2001\r\nCE1=2001\r\n"
               "NE2=Gamma Capital\r\nNC2=丙证券\r\nCS2=3001\r\nCE2=3001\r\n");
    ReleaseBrokerTable(true);
}

CWinApp& Application()
{
    static CWinApp* app = new CWinApp("港股测试");  // lives to process exit
    return *app;
}

}  // namespace

void EnsureHongKong()
{
    // The static initializer runs on the first call only, so later calls leave the files alone.
    // The market is checked on each call instead and applied again if it is gone.
    static const bool files = [] {
        WriteStaticFile();
        WriteBrokerTable();
        return true;
    }();
    (void)files;
    if (!GetMarketInfo(0x2000))
        ApplyHongKongMarket();
}

StockCodeInfo HKRecord(uint16_t type, const std::string& code)
{
    return rpaneltest::RecordOf(type, code);
}

StockCodeInfo SampleHK()
{
    return HKRecord(kHKStocks, "00700");
}

HKQuoteBody SampleHKQuote()
{
    HKQuoteBody body{};
    body.open = 30100;
    body.high = 30800;
    body.low = 29800;
    body.latest = 30400;
    body.volume = 12345678;
    body.amount = 375000000.0f;
    body.bid = 30350;
    body.ask = 30400;
    body.yield = 1250;
    // Bid volumes run from 40000 to 100000 and ask volumes from 25000 to 61000. The levels all
    // differ, so a mix-up of levels or sides shows in the texts.
    for (int k = 0; k < 5; ++k) {
        body.bidVolumes[k] = 40000 + 15000 * k;
        body.askVolumes[k] = 25000 + 9000 * k;
        body.bidOrders[k] = uint16_t(8 + 3 * k);
        body.askOrders[k] = uint16_t(5 + 2 * k);
    }
    body.iep = 30350;
    body.iev = 2500;
    body.lotSize = 100;
    return body;
}

TradeStateRecord SampleHKTrade()
{
    TradeStateRecord trade{};
    trade.minuteIndex = 120;
    trade.currentVolume = 3000;
    trade.outerVolume = 50;   // ask-side price difference
    trade.innerVolume = 50;   // bid-side price difference
    trade.tradeCount = 4321;
    // The earnings figure travels in the status bytes, in hundredths: 2345 appears as 23.45 in the
    // text quote.
    const uint32_t earnings = 2345;
    std::memcpy(trade.status, &earnings, sizeof earnings);
    return trade;
}

rpaneltest::Answer HKQuoteAnswer(const StockCodeInfo& stock, const TradeStateRecord& trade, const HKQuoteBody& body)
{
    return rpaneltest::QuoteAnswer(stock.code, {{stock.code, trade, rpaneltest::BodyBytes(body)}});
}

rpaneltest::Answer HKQuotePush(const StockCodeInfo& stock, const TradeStateRecord& trade, const HKQuoteBody& body)
{
    return rpaneltest::QuotePush({{stock.code, trade, rpaneltest::BodyBytes(body)}});
}

HKBrokerItem Broker(const char* code, int16_t side, int16_t level)
{
    HKBrokerItem item{};
    // Copies at most the size of the field; a shorter code is followed by the zeros set above.
    std::memcpy(item.code, code, std::min<size_t>(std::strlen(code), sizeof item.code));
    item.side = side;
    item.level = level;
    return item;
}

rpaneltest::Answer BrokerPush(const StockCode& headCode, const StockCode& entryCode,
                              const std::vector<HKBrokerItem>& items, int32_t declared)
{
    std::vector<uint8_t> bytes = rpaneltest::Head(0x0A05, headCode);
    Append(bytes, int32_t(1));
    // A declared count of -1 means the real number of items. Any other value is sent as given, so
    // a test can announce more or fewer items than follow.
    Append(bytes, HKBrokerEntry{entryCode, 30350, 30400, declared == -1 ? int32_t(items.size()) : declared});
    for (const HKBrokerItem& item : items)
        Append(bytes, item);
    return rpaneltest::Answer(bytes);
}

// Takes the values by copy because the header inside them is overwritten before they are sent.
rpaneltest::Answer ValuesAnswer(const StockCode& code, HKValuesRecord values)
{
    std::vector<uint8_t> head = rpaneltest::Head(0x0609, code);
    std::memcpy(&values.header, head.data(), sizeof values.header);
    std::vector<uint8_t> bytes;
    Append(bytes, values);
    return rpaneltest::Answer(bytes);
}

MainWindow::MainWindow()
{
    // A constructor cannot use the ASSERT macros, which return from the function, so a failure is
    // recorded and the test goes on.
    EXPECT_TRUE(m_window.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    Application().m_pMainWnd = &m_window;
}

MainWindow::~MainWindow()
{
    // Cleared before the window goes, so the application does not point to a destroyed window.
    Application().m_pMainWnd = nullptr;
    m_window.DestroyWindow();
}

std::optional<MSG> MainWindow::TakePosted(UINT message)
{
    MSG msg{};
    // Looks for this one message and takes it out of the queue without waiting. If it was not
    // posted, the result is empty, and a second call does not find the same message again.
    if (!::PeekMessage(&msg, m_window.m_hWnd, message, message, PM_REMOVE))
        return std::nullopt;
    return msg;
}

}  // namespace hktest
