/*
 * Checks the conversions between clock times, minute indexes and dates, then units and decimals,
 * and finally three text tables read from files. The fixture applies one Shanghai block per test,
 * and its date, 20240103, is the day that converted times fall on. Tests of other markets release
 * it and apply their own block. The table tests need no market and use no fixture, so they load
 * and unload their process-wide tables themselves, from files written to the scratch folder.
 */
#include "StocksTestSupport.h"

#include <BrokerTable.h>
#include <IndexValueTexts.h>
#include <PinyinTable.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TradingSessions.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

namespace {

// Fills a structure of its own instead of the shared one that localtime returns.
std::tm LocalFields(time_t time)
{
    std::tm fields{};
    localtime_r(&time, &fields);
    return fields;
}

// yyyymmdd hhmm of a local time.
std::pair<int, int> DateAndClock(time_t time)
{
    // tm counts years from 1900 and months from 0. The clock is a plain number, so 09:30 gives 930
    // and 00:20 gives just 20.
    const std::tm f = LocalFields(time);
    return {(f.tm_year + 1900) * 10000 + (f.tm_mon + 1) * 100 + f.tm_mday, f.tm_hour * 100 + f.tm_min};
}

// The sessions of this market are minutes 570 to 690 and 780 to 900 of the day, which together
// make the 240 minutes the tests count with.
class TradingSessionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240103, {{"1A0001", "指数", 0x1100}, {"600000", "股票", 0x1101}}));
    }
    void TearDown() override { ReleaseAllMarkets(); }
};

TEST_F(TradingSessionsTest, ClockTimesAndMinuteIndexes)
{
    // The afternoon continues the count of the morning, so 11:30 and 13:00 both give 120 and 13:01
    // gives 121. Times in the lunch break, before the opening, after the close or not on the clock
    // at all give 0, the same value as the opening minute.
    const struct {
        int hhmm;
        int index;
    } times[] = {{930, 0}, {1130, 120}, {1200, 0}, {1300, 120}, {1301, 121},
                 {1500, 240}, {900, 0}, {1501, 0}, {2530, 0}};
    for (const auto& t : times)
        EXPECT_EQ(TimeToMinuteIndex(0x1101, t.hhmm), t.index) << t.hhmm;

    // The way back has to choose one side of the break: offset 120 is 690, the morning close, and
    // 121 is 780 + 1. An offset past the end stays at the close, 900.
    const struct {
        int offset;
        int minute;
    } offsets[] = {{0, 570}, {120, 690}, {121, 781}, {240, 900}, {300, 900}};
    for (const auto& o : offsets) {
        // A value that is neither 0 nor 1, to show that the flag is left alone for a market with
        // ordinary sessions.
        int roundTheClock = 7;
        EXPECT_EQ(MapTradeMinute(0x1101, o.offset, &roundTheClock), o.minute) << o.offset;
        EXPECT_EQ(roundTheClock, 7);
    }
    // Offsets 0 to 240 inclusive, hence one more than the 240 traded minutes.
    EXPECT_EQ(GetTradeMinuteCount(0x1101), 241);
    EXPECT_EQ(GetTradeMinuteCount(0), 0);
    EXPECT_EQ(TimeToMinuteIndex(0x2101, 1000), 0);  // no market
}

TEST_F(TradingSessionsTest, MinuteIndexesToDateAndTime)
{
    // Index 241 is one past the end: the time stays at the close, and the mode decides whether the
    // result is 0 or 2. Index 231 would be 14:51, but with clamp it becomes the close. Mode 1
    // gives the date alone, at midnight.
    const struct {
        int index;
        bool clamp;
        int mode;
        int result;
        int hhmm;
    } cases[] = {
        {0, false, 0, 1, 930},    {120, false, 0, 1, 1130}, {121, false, 0, 1, 1301},
        {241, false, 0, 0, 1500}, {241, false, 2, 2, 1500}, {231, true, 0, 1, 1500},
        {121, false, 1, 1, 0},
    };
    for (const auto& c : cases) {
        time_t time = 0;
        EXPECT_EQ(MinuteIndexToTime(time, 0x1101, c.index, c.clamp, c.mode), c.result) << c.index;
        EXPECT_EQ(DateAndClock(time), std::make_pair(20240103, c.hhmm)) << c.index;
    }
}

TEST_F(TradingSessionsTest, NightSessionsFallOnTheNextDay)
{
    // The sessions are 21:00 to 24:00, 00:00 to 02:30 and 09:00 to 11:30, so 180 + 150 + 150 = 480
    // minutes. The second starts at a lower minute than the first, which is where the date moves
    // on.
    TestSubMarket night{"夜盘", 0x4101, 0, 1, {{1260, 1440}, {0, 150}, {540, 690}}, 480};
    ReleaseAllMarkets();
    const auto block = BuildMarketBlock(0x4100, "期货", 20240105, {night}, {{"CU01", "铜", 0x4101}});
    ASSERT_EQ(ApplyMarketBlock(block.data(), 1, nullptr, nullptr, true), 1);
    time_t time = 0;
    // The first session uses up 180 of the 200 minutes, which leaves 20 after midnight: 00:20 on
    // the day after the block's date. Index 10 below is still 21:10 on the date itself.
    EXPECT_EQ(MinuteIndexToTime(time, 0x4101, 200, false, 0), 1);
    EXPECT_EQ(DateAndClock(time), std::make_pair(20240106, 20));
    EXPECT_EQ(MinuteIndexToTime(time, 0x4101, 10, false, 0), 1);
    EXPECT_EQ(DateAndClock(time), std::make_pair(20240105, 2110));
}

TEST_F(TradingSessionsTest, UnitsAndDecimals)
{
    EXPECT_EQ(GetHandUnit(0x1103, 0), 1);
    EXPECT_EQ(GetHandUnit(0x1101, 0), 100);
    // A hand unit that is not zero replaces the 100 a share has by default.
    EXPECT_EQ(GetHandUnit(0x1101, 200), 200);
    EXPECT_EQ(GetHandUnit(0x1100, 0), 1);  // index
    const StockCode fund = MakeCode(0x1101, "500001");
    const StockCode share = MakeCode(0x1101, "600000");
    EXPECT_EQ(DecimalsByCodePrefix(&fund), 3);
    // No prefix rule covers this code, and -1 says so; GetCodeDecimals then gives 2 for it.
    EXPECT_EQ(DecimalsByCodePrefix(&share), -1);
    EXPECT_EQ(GetCodeDecimals(&fund), 3);
    EXPECT_EQ(GetCodeDecimals(&share), 2);

    ReleaseAllMarkets();
    const auto forex =
        BuildMarketBlock(0x8100, "外汇", 20240105, {{"外汇", 0x8101, 0, 1}}, {{"USDJPY", "美元", 0x8101}});
    ASSERT_EQ(ApplyMarketBlock(forex.data(), 1, nullptr, nullptr, true), 1);
    // Set in the applied record, because the block builder has no field for the price unit.
    GetMarketInfo(0x8100)->subMarkets[0].priceUnit = 10000;
    StockCodeInfo record;
    record.code = MakeCode(0x8101, "USDJPY");
    // q is the whole part of the previous close divided by the price unit of 10000. The more
    // digits q has, the fewer decimals are shown.
    record.prevClose = 78123;  // 7.8123: q = 7
    EXPECT_EQ(GetStockDecimals(&record), 4);
    record.prevClose = 1234567;  // q = 123
    EXPECT_EQ(GetStockDecimals(&record), 2);
    EXPECT_EQ(GetStockPriceUnit(&record.code), 10000);
}

TEST(PinyinInitials, GroupsFollowTheReadingsOfEachCharacter)
{
    const std::string table = StocksProgramFolder() + "pyjc_test.dat";
    // 长 reads C and Z, 行 reads H and X, 银 Y and 中 Z.
    WriteBytes(table, "[C]\nC=长\n[Z]\nZ=中,长\n[H]\nH=行\n[X]\nX=行\n[Y]\nY=银\n[S]\nS=沙\n");
    LoadPinyinTableFrom(table);
    const struct {
        const char* name;
        // Four groups of four letters, padded with zeros. The first group takes the first reading
        // of every character and the second the other readings; with two such characters, the
        // third and fourth hold the mixed pairs.
        const char groups[16];
    } cases[] = {
        {"ABC", {}},                                                       // no letters at all
        {"中长", {'Z', 'C', 0, 0, 'Z', 'Z'}},                              // one multi-reading character
        {"长行银", {'C', 'H', 'Y', 0, 'Z', 'X', 'Y', 0, 'C', 'X', 'Y', 0, 'Z', 'H', 'Y'}},  // two: all four groups
    };
    for (const auto& c : cases) {
        char out[16];
        // Filled with a value other than zero, so the comparison also proves that the unused bytes
        // of the groups are cleared.
        std::memset(out, 0x55, sizeof out);
        MakePinyinInitials(c.name, out, 16);
        EXPECT_EQ(std::memcmp(out, c.groups, 16), 0) << c.name << " " << std::string(out, 16);
    }
    ClearPinyinTable();
}

TEST(BrokerTable, RangesOtherNumbersAndDuplicateNames)
{
    const std::string file = StocksProgramFolder() + "broker_test.ini";
    WriteBytes(file,
               "[BROKER]\nNUM=4\n[DETAIL]\n"
               "NC0=甲证券\nNE0=Alpha\nCS0=1234\nCE0=1236\nCO0=2001,2002\nTEL0=123\n"
               "NC1=甲证券\nNE1=Alpha2\nCS1=3000\nCE1=3000\n"
               "NC2=乙证券\nNE2=Beta\nCS2=4000\nCE2=4200\n"
               "NC3=丙证券\nNE3=Gamma\nCS3=5000\nCE3=5000\n");
    // The table is shared by the whole program, so it is emptied before the count is checked.
    ReleaseBrokerTable(false);
    EXPECT_EQ(LoadBrokerTable(file), 2);  // the duplicate name and the 201-number range are skipped
    // 1235 does not appear in the file; it comes from expanding the range 1234 to 1236. The single
    // numbers of CO0 follow after the range.
    const BrokerRecord* alpha = GetBrokerInfo("1235");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->numbers, (std::vector<std::string>{"1234", "1235", "1236", "2001", "2002"}));
    EXPECT_EQ(GetBrokerInfo("Alpha"), alpha);
    // This number belonged to the entry with the duplicate name, which is dropped together with
    // its numbers.
    EXPECT_EQ(GetBrokerInfo("3000"), nullptr);
    EXPECT_EQ(GetBrokerInfo(""), nullptr);
    EXPECT_EQ(LoadBrokerTable(StocksProgramFolder() + "missing.ini"), -1);
    ReleaseBrokerTable(true);
}

TEST(IndexValueTexts, GroupsLoadOnceAndUnload)
{
    const std::string setting = GetSysPath(SysPathSetting);
    WriteBytes(setting + "NegativeIndex.ini", "[SHOWVALUE]\n1100=\n");
    // Pairs are separated by the byte 2, and the last one has an empty key. The literal is split
    // because the letter b would otherwise be read as part of the hex escape.
    WriteBytes(setting + "1100.ini", "[INFO]\nK=a=甲\x02" "b=乙\x02=x\n");
    LoadIndexValueSettings();
    EXPECT_EQ(GetIndexValueText("K-a", 0x1101), "");  // never loaded
    // 0x1101 and 0x1100 share the group 1100, so a load through one type serves lookups through
    // the other.
    EXPECT_EQ(LoadIndexValueTable(0x1101, 1), 1);
    EXPECT_EQ(GetIndexValueText("K-a", 0x1101), "甲");
    EXPECT_EQ(GetIndexValueText("K-b", 0x1100), "乙");
    // With the file changed, a second read would show up as a different text for a.
    WriteBytes(setting + "1100.ini", "[INFO]\nK=a=丙\n");
    EXPECT_EQ(LoadIndexValueTable(0x1100, 1), 1);  // already loaded: nothing read
    EXPECT_EQ(GetIndexValueText("K-a", 0x1100), "甲");
    // A second argument of 0 unloads the group. One such call is enough after two loads, so loads
    // are not counted.
    EXPECT_EQ(LoadIndexValueTable(0x1100, 0), 0);
    EXPECT_EQ(GetIndexValueText("K-a", 0x1100), "");
    EXPECT_EQ(IndexValueGroupKey(0x110A), "1100");
}

}  // namespace
