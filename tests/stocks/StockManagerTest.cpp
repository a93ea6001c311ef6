/*
 * Feeds hand-built market blocks and market files to the stock manager and reads the result back
 * through its lookups. The market tables outlive a single test, so the fixture releases them on
 * both sides of each one, and a test that releases them midway fetches its pointers again. Most
 * tests start from ApplyFreshBlock; those that check a second or refused block call
 * ApplyMarketBlock directly, because the existing records must stay in place. The last two tests
 * go through files in the scratch program folder, which stays the same for the whole run.
 */
#include "StocksTestSupport.h"

#include <PinyinTable.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The position in this list is the stock index that tests expect, so 600000 is 1. The index record
// comes first because ShanghaiBlock gives the leading positions to type 0x1100. The two equal
// names and the extra value 77 are relied on by tests below.
std::vector<TestStock> SampleStocks()
{
    return {{"1A0001", "上证指数", 0x1100, 300000},
            {"600000", "蒲帆银行", 0x1101, 1050, 77},
            {"600001", "ABC", 0x1101, 900},
            {"600002", "ABC", 0x1101, 800}};
}

// Releasing in SetUp as well as in TearDown gives a test empty tables whichever suite ran before
// it.
class StockManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseAllMarkets(); }
    void TearDown() override { ReleaseAllMarkets(); }
};

TEST_F(StockManagerTest, MarketLookupFallsBackToTheClassAndNeverFindsZero)
{
    AddMarketInfo(std::make_unique<MarketRecord>(0x1000));
    AddMarketInfo(std::make_unique<MarketRecord>(0x1100));
    // 0x1300 has no market of its own, so the answer is the market of its class, the key with just
    // the top four bits kept: 0x1000.
    EXPECT_EQ(GetMarketInfo(0x1300)->groupKey, 0x1000);
    EXPECT_EQ(GetMarketInfo(0x1100)->groupKey, 0x1100);
    EXPECT_EQ(GetMarketInfoOfType(0x1101)->groupKey, 0x1100);
    EXPECT_EQ(GetMarketInfo(0), nullptr);
    // Neither 0x2100 nor its class 0x2000 was added, so there is nothing to fall back to.
    EXPECT_EQ(GetMarketInfo(0x2100), nullptr);
    // A market keyed 0 is refused, in keeping with the lookup of 0 above that finds nothing.
    EXPECT_EQ(AddMarketInfo(std::make_unique<MarketRecord>(0)), 0);
}

TEST_F(StockManagerTest, TextLookupsTrimCaseAndKeyLength)
{
    ClearPinyinTable();
    const std::string table = StocksProgramFolder() + "pinyin.dat";
    // One letter for each character of the name of 600000, which therefore gets the initials PFYH.
    // The table is loaded before the block is applied, so the letters are available when the
    // records are made.
    WriteBytes(table, "[P]\nP=蒲\n[F]\nF=帆\n[Y]\nY=银\n[H]\nH=行\n");
    LoadPinyinTableFrom(table);
    std::vector<TestStock> stocks = SampleStocks();
    stocks.push_back({"2A01  ", "深证成指", 0x1100, 0});  // stored with blanks, as the Shenzhen indexes are
    stocks.push_back({"600000", "重复代码", 0x1101, 0});   // a code already indexed
    ApplyFreshBlock(ShanghaiBlock(20240102, stocks));

    struct Case {
        const char* text;
        int flags;
        int index;  // -1: not found
    } cases[] = {
        {"600000  ", LookupByCode, 1},   // trailing blanks of the text are dropped
        {"1a0001", LookupByCode, 0},     // case does not matter
        {"2A01", LookupByCode, -1},      // stored with blanks: found only with them
        {"2A01  ", LookupByCode, 4},
        {"PFYHX", LookupByPinyin, 1},    // only the first four letters count
        {"pfyh", LookupByPinyin, 1},
        {"ABC", LookupByName, 2},        // the first of two equal names
        {"重复代码", LookupByName, -1},   // a duplicate code is not indexed at all
        {"600000", 0, -1},               // no index chosen
        {"", LookupByCode, -1},
    };
    for (const Case& c : cases) {
        // Starts as null for each case, so the check below shows that the lookup sets the market
        // just when it finds a stock.
        MarketRecord* market = nullptr;
        const uint16_t index = FindStockIndex(&market, c.text, 0x1101, c.flags);
        // The lookup returns an unsigned 16-bit index, so the -1 of the case table has to be
        // turned into kStockNotFound before comparing.
        EXPECT_EQ(index, c.index < 0 ? kStockNotFound : c.index) << c.text;
        EXPECT_EQ(market != nullptr, c.index >= 0) << c.text;
    }
    // The fixture releases markets but not the pinyin table, so it is cleared here to keep it out
    // of later tests.
    ClearPinyinTable();
}

TEST_F(StockManagerTest, ReapplyingABlockKeepsTheRecordsOfUnchangedCodes)
{
    const std::vector<uint8_t> block = ShanghaiBlock(20240102, SampleStocks());
    MarketRecord* market = ApplyFreshBlock(block);
    const StockCode code = MakeCode(0x1101, "600000");
    StockCodeInfo* before = GetStock(&code, false);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->extra, 77);

    std::vector<TestStock> changed = SampleStocks();
    changed[1].prevClose = 1111;
    changed[3] = {"600009", "新股", 0x1101, 0};
    const std::vector<uint8_t> second = ShanghaiBlock(20240103, changed);
    // Applied on top of the first block. ApplyFreshBlock would release the tables, and the record
    // that before points to could no longer be compared.
    ASSERT_EQ(ApplyMarketBlock(second.data(), 4, nullptr, nullptr, false), 1);
    EXPECT_EQ(GetStock(&code, false), before);
    EXPECT_EQ(before->prevClose, 1111);
    // The second block still carries 77 for this stock, so the 0 is the effect of the false last
    // argument and not of the data.
    EXPECT_EQ(before->extra, 0);  // without keepExtra
    // The unary plus hands the macro a copy of the value. The macro takes references, and date
    // lies at offset 26 of the fixed part, which is not a multiple of 4.
    EXPECT_EQ(+market->date, 20240103);
    EXPECT_EQ(market->GetMarketStockCount(), 4);
    const StockCode gone = MakeCode(0x1101, "600002");
    // The second argument decides what a missing code gives: null for false, the shared default
    // record for true.
    EXPECT_EQ(GetStock(&gone, false), nullptr);
    EXPECT_EQ(GetStock(&gone, true), GetDefaultStock());
    EXPECT_EQ(GetDefaultStock()->code.marketType, 0x5C00);
}

TEST_F(StockManagerTest, InvalidBlocksChangeNothing)
{
    MarketRecord* market = ApplyFreshBlock(ShanghaiBlock(20240102, SampleStocks()));
    const StockCode code = MakeCode(0x1101, "600000");
    StockCodeInfo* before = GetStock(&code, false);

    std::vector<TestSubMarket> sixty(60, TestSubMarket{"板块", 0x1101, 0, 4});
    std::vector<TestSubMarket> empty = {{"空", 0x1101, 0, 0}};
    // One reason for refusal per block: date 0, sixty sub-markets, a single sub-market without
    // stocks, and no sub-markets at all. The stock records are good in all four, and the dates
    // differ from 20240102, so a block that was partly applied would show.
    const std::vector<std::vector<uint8_t>> blocks = {
        BuildMarketBlock(0x1100, "上海", 0, {{"A股", 0x1101, 0, 4}}, SampleStocks()),
        BuildMarketBlock(0x1100, "上海", 20240105, sixty, SampleStocks()),
        BuildMarketBlock(0x1100, "上海", 20240105, empty, SampleStocks()),
        BuildMarketBlock(0x1100, "上海", 20240105, {}, SampleStocks()),
    };
    for (const auto& block : blocks) {
        // A result of 0 is not enough: the date, the address of a known record and the stock count
        // must also be as they were.
        EXPECT_EQ(ApplyMarketBlock(block.data(), 4, nullptr, nullptr, true), 0);
        EXPECT_EQ(+market->date, 20240102);
        EXPECT_EQ(GetStock(&code, false), before);
        EXPECT_EQ(market->GetMarketStockCount(), 4);
    }
}

TEST_F(StockManagerTest, SubMarketCountsFirstStocksAndStepping)
{
    std::vector<TestSubMarket> subs;
    // Sub-market i covers two stocks from position 3 + 2 * i: number 0 has 3 and 4, number 7 has
    // 17 and 18. Positions 0 to 2 belong to no sub-market, so a first stock of 0 would be noticed.
    for (int i = 0; i < 8; ++i)
        subs.push_back({"板块" + std::to_string(i), uint16_t(0x1100 + i), int16_t(3 + 2 * i), 2});
    std::vector<TestStock> stocks;
    // The type follows the ranges above: position 5 gives (5 - 3) / 2 = 1 and so 0x1101, position
    // 18 gives 0x1107. The max keeps positions 0 to 2 at 0x1100.
    for (int i = 0; i < 19; ++i)
        stocks.push_back({std::to_string(600000 + i), "股票", uint16_t(0x1100 + std::max(0, (i - 3) / 2))});
    stocks[4].code = " ";  // a blank record is skipped when stepping
    ApplyFreshBlock(BuildMarketBlock(0x1100, "上海", 20240102, subs, stocks));

    EXPECT_EQ(GetSubMarketStockCount(0x110F), 2);   // empty entry 15: sub-market 7's count
    EXPECT_EQ(GetSubMarketFirstStock(0x110F), 3);   // index 15 >= 8 falls back to entry 0
    EXPECT_EQ(GetSubMarketStockCount(0x1103), 2);
    EXPECT_EQ(GetSubMarketFirstStock(0x1103), 9);
    EXPECT_EQ(+GetSubMarketInfo(0x110F)->marketType, 0x1100);

    // 600003 and 600004 form sub-market 0; 600004 is blank, so both directions
    // wrap back to 600003's neighbour set.
    EXPECT_EQ(GetNextStock("600005", 0x1101, LookupByCode)->code.GetCodeString(), "600006");
    // Stepping stays inside the sub-market. 0x1101 holds positions 5 and 6, so the stock after the
    // last is the first, and the one before the first is the last.
    EXPECT_EQ(GetNextStock("600006", 0x1101, LookupByCode)->code.GetCodeString(), "600005");
    EXPECT_EQ(GetPrevStock("600005", 0x1101, LookupByCode)->code.GetCodeString(), "600006");
    EXPECT_EQ(GetNextStock("600003", 0x1100, LookupByCode), nullptr);  // only a blank besides it
}

TEST_F(StockManagerTest, CommandIdsContinueAcrossTheMarketsOfAClass)
{
    ReleaseAllMarkets();
    const auto sh = BuildMarketBlock(0x1100, "上海", 20240102, {{"指数", 0x1100, 0, 1}, {"A股", 0x1101, 1, 1}},
                                     {{"1A0001", "指数", 0x1100}, {"600000", "股票", 0x1101}});
    const auto sz = BuildMarketBlock(0x1200, "深圳", 20240102, {{"A股", 0x1201, 0, 1}}, {{"000001", "股票", 0x1201}});
    for (const auto& block : {sh, sz})
        ASSERT_EQ(ApplyMarketBlock(block.data(), 2, nullptr, nullptr, true), 1);
    // One call with 0x1100 is enough for the whole class: its two sub-markets take 26637 and
    // 26638, and the numbering runs on into 0x1200 with 26639.
    AssignSubMarketCommandIds(0x1100);
    EXPECT_EQ(GetSubMarketCommandId(0x1100, 0), 26637);
    EXPECT_EQ(GetSubMarketCommandId(0x1100, 1), 26638);
    // The second argument is the low digit of the sub-market type and not its place in the block:
    // 0x1201 is the first entry there but is asked for as 1.
    EXPECT_EQ(GetSubMarketCommandId(0x1200, 1), 26639);
    EXPECT_EQ(GetSubMarketTypeByCommand(26639), 0x1201);

    ASSERT_EQ(AddAllCategories(0x1140), 1);
    // Category ids stand apart from the run above, which would have gone on with 26640.
    EXPECT_EQ(FindSubMarketCommand(GetMarketInfo(0x1100), 0x1140), 26707);  // beyond the entries in use
    EXPECT_EQ(GetSubMarketTypeByCommand(26712), 0x114A);
    EXPECT_EQ(GetIndexStock(18)->code.GetCodeString(), "1A0001");
    // The reverse of the lookup before it: the code of index stock 18 must lead back to 18.
    EXPECT_EQ(GetIndexKind(&GetIndexStock(18)->code), 18);
}

// The market file of a two-stock market, as bytes: version, fixed part,
// count and 52-byte images whose first four bytes are 0.
std::string ExpectedMarketFile(const MarketRecord& market)
{
    std::string bytes;
    // The count is fixed at 2 while the loop writes one image per stock, so the market passed in
    // must hold exactly two.
    const int32_t version = 1000, count = 2;
    bytes.append(reinterpret_cast<const char*>(&version), 4);
    // The cast selects the fixed part inside the record, so the 6272 bytes start there wherever it
    // lies in the object.
    bytes.append(reinterpret_cast<const char*>(static_cast<const MarketInfoFixed*>(&market)), 6272);
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& stock : market.stocks) {
        // Zeroed first, so that the four leading bytes, which nothing below fills, compare as 0.
        StockRecordImage image{};
        image.code = stock->code;
        std::memcpy(image.name, stock->name, 16);
        std::memcpy(image.pinyin, stock->pinyin, 16);
        image.prevClose = stock->prevClose;
        image.extra = stock->extra;
        bytes.append(reinterpret_cast<const char*>(&image), sizeof image);
    }
    return bytes;
}

TEST_F(StockManagerTest, MarketFileRoundTripsAndHasTheStoredLayout)
{
    MarketRecord* market = ApplyFreshBlock(
        ShanghaiBlock(20240102, {{"1A0001", "上证指数", 0x1100, 300000, 5}, {"600000", "蒲帆银行", 0x1101, 1050, 77}}));
    AssignSubMarketCommandIds(0x1100);
    ASSERT_EQ(SaveMarketFile(market), 1);
    // The file is named after the market type in decimal: 0x1100 is 4352.
    const std::string path = GetSysPath(SysPathInitDat) + "4352.int";
    const std::string stored = ReadBytes(path);
    // 4 bytes of version, 6272 of fixed part and 4 of count make 6280; two images of 52 bytes
    // follow, 6384 in total.
    ASSERT_EQ(stored.size(), 6280u + 2 * 52);
    EXPECT_EQ(stored, ExpectedMarketFile(*market));
    // The stored offsets themselves: version, type and date of the fixed
    // part, then the second record image.
    const auto at = [&](size_t offset, size_t size) { return stored.substr(offset, size); };
    // ExpectedMarketFile uses the same structures as the program and would follow a change of
    // their layout; these literal bytes would not. The length is given because the bytes contain
    // zeros: E8 03 00 00 is 1000, low byte first.
    EXPECT_EQ(at(0, 4), std::string("\xE8\x03\0\0", 4));
    EXPECT_EQ(at(4 + 20, 2), std::string("\x00\x11", 2));
    EXPECT_EQ(at(4 + 26, 4), std::string("\xE6\xD6\x34\x01", 4));  // 20240102
    const size_t second = 6280 + 52;
    EXPECT_EQ(at(second, 4), std::string(4, '\0'));
    // The literal is split so that the hex escape ends before the digits of the code.
    EXPECT_EQ(at(second + 4, 8), std::string("\x01\x11" "600000", 8));
    // Four characters of two bytes each, then the terminator.
    EXPECT_EQ(at(second + 12, 9), std::string("蒲帆银行") + '\0');
    EXPECT_EQ(at(second + 44, 8), std::string("\x1A\x04\0\0\x4D\0\0\0", 8));  // 1050, 77

    ReleaseAllMarkets();
    // LoadMarketFile fills a record that already exists, so an empty market is added first.
    AddMarketInfo(std::make_unique<MarketRecord>(0x1100));
    MarketRecord* loaded = GetMarketInfo(0x1100);
    ASSERT_EQ(LoadMarketFile(loaded), 1);
    EXPECT_EQ(ExpectedMarketFile(*loaded), stored);
    const StockCode code = MakeCode(0x1101, "600000");
    const StockCodeInfo* stock = GetStock(&code, false);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetName(), "蒲帆银行");
    EXPECT_EQ(stock->extra, 77);

    // This time no market is added beforehand: loading the folder has to create it from the file
    // name.
    ReleaseAllMarkets();
    LoadAllMarketFiles("");
    EXPECT_EQ(+GetMarketInfo(0x1100)->subMarkets[30].marketType, 0x1140);  // categories added after loading
    EXPECT_EQ(GetMarketInfo(0x1100)->GetMarketStockCount(), 2);
}

TEST_F(StockManagerTest, DamagedOrMisnamedMarketFilesAreIgnored)
{
    MarketRecord* market =
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"600000", "蒲帆银行", 0x1101}, {"600001", "邯郸钢铁", 0x1101}}));
    ASSERT_EQ(SaveMarketFile(market), 1);
    const std::string folder = GetSysPath(SysPathInitDat);
    const std::string whole = ReadBytes(folder + "4352.int");
    // Cutting 10 bytes leaves 42 of the 52 in the last image, while the count still says two.
    WriteBytes(folder + "4352.int", whole.substr(0, whole.size() - 10));  // ends inside the last record
    // These three files have good contents, so their names alone must keep them from being loaded.
    WriteBytes(folder + "abc.int", whole);
    WriteBytes(folder + "0.int", whole);
    WriteBytes(folder + "65536.int", whole);  // low 16 bits 0

    // A date that is in no file: still finding it after the failed load shows that the record was
    // not overwritten halfway.
    market->date = 20990101;
    EXPECT_EQ(LoadMarketFile(market), 0);
    EXPECT_EQ(+market->date, 20990101);  // kept what it had
    ReleaseAllMarkets();
    LoadAllMarketFiles("");
    std::vector<uint16_t> types;
    GetMarketTypesOfClass(0x1000, types);
    EXPECT_EQ(types, std::vector<uint16_t>{0x1100});  // an empty market, made for the damaged file
    EXPECT_EQ(GetMarketInfo(0x1100)->GetMarketStockCount(), 0);
    // The folder is shared by the whole run, so files left here would be picked up by a later load
    // of all markets.
    kx::DeleteFilePath(folder + "abc.int");
    kx::DeleteFilePath(folder + "0.int");
    kx::DeleteFilePath(folder + "65536.int");
    kx::DeleteFilePath(folder + "4352.int");
}

}  // namespace
