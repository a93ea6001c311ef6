// The alarm files: byte layout both ways, stocks the host no longer knows,
// the shared period, hits and their time text, damaged files.
#include "AlarmTestSupport.h"

#include <AlarmRecords.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

using namespace alarm_test;

namespace {

// The single byte 4 is joined by hand because the builder has no call for one byte, and Str would
// put a length byte in front of it.
std::string MacdItemBytes()
{
    return AlarmBytes().Str("MACD").I32(1).U16(6).Str("DIF").text + std::string(1, '\x04') +
           AlarmBytes().Str("DEA").Str("").text;
}

// "MACD金叉系统": sound, pop-up, activated; 5 s; 2 hits; two stocks; the item.
std::string MacdEntryBytes(int32_t period, const std::string& secondCode = "600000")
{
    // An entry is name, block, flags, period, hit count and sound file, then the stock count with
    // code and market type for each stock, then the kind and a 1 when the item follows.
    return AlarmBytes()
               .Str("MACD金叉系统").Str("").U16(0xC04E).I32(period).I32(2).Str("Setting\\AlarmSound.wav")
               .I32(2).Str("000001").U16(0x1101).Str(secondCode).U16(0x1201)
               .I32(1).I32(1).text +
           MacdItemBytes();
}

// "放量突破": a block, kind 1 without its item.
std::string BlockEntryBytes(int32_t period)
{
    // Names a block and has a stock count of 0. Its flags differ from those of the other entry in
    // bit 0 alone, and the closing 0 says that no item follows.
    return AlarmBytes().Str("放量突破").Str("沪深300").U16(0xC04F).I32(period).I32(0).Str("a.wav").I32(0).I32(1).I32(0).text;
}

// Both entries get the same period. A file with differing periods would not come back unchanged,
// since there is one period for all conditions.
std::string ConditionFile(int32_t period)
{
    return AlarmBytes().I32(2).text + MacdEntryBytes(period) + BlockEntryBytes(period);
}

// The market type comes before the code here, the reverse of the order in a condition's stock
// list. The 2 counts the averages that follow, and the flags come last.
std::string HitBytes(uint16_t flags)
{
    return AlarmBytes().I32(5010930).U16(0x1201).Str("600000").Str("金叉").I32(0).Str("MACD金叉系统")
        .I32(2).F64(10.5).F64(11.25).U16(flags).text;
}

// The host member answers the stock lookups that parsing makes. Files are removed before and after
// each test, so one left by an aborted run cannot be read as this test's own.
class AlarmFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.AddStock("000001", 0x1101, "屏岸银行");
        host.AddStock("600000", 0x1201, "蒲帆银行");
        // Parsing overwrites this global period, so each test starts again from 5.
        AlarmCalcPeriod = 5;
        Remove();
    }
    void TearDown() override { Remove(); }
    void Remove()
    {
        kx::DeleteFilePath(path);
        kx::DeleteFilePath(path + ".bad");
    }
    FakeAlarmHost host;
    const std::string path = "AlarmRecordsTest.dat";
};

}  // namespace

TEST_F(AlarmFiles, ConditionFileReadsAndWritesBackByteForByte)
{
    const std::string golden = ConditionFile(5);
    AlarmConditionFile read = ParseAlarmConditions(golden);
    ASSERT_EQ(read.state, AlarmFileState::kRead);
    ASSERT_EQ(read.conditions.size(), 2u);

    const AlarmCondition& macd = *read.conditions[0];
    EXPECT_EQ(macd.name, "MACD金叉系统");
    EXPECT_EQ(macd.flags, 0xC04E);
    EXPECT_EQ(macd.hitCount, 2);
    ASSERT_EQ(macd.stocks.size(), 2u);
    // Compares addresses: a condition refers to the host's own stock record instead of holding
    // another one with the same code.
    EXPECT_EQ(macd.stocks[1], host.stocks[1].get());
    ASSERT_TRUE(macd.item);
    EXPECT_EQ(macd.item->lineName, "DIF");

    const AlarmCondition& block = *read.conditions[1];
    EXPECT_EQ(block.block, "沪深300");
    EXPECT_EQ(block.kind, AlarmCondition::kSingleItem);
    EXPECT_FALSE(block.item);  // kind 1 without its item stays without one

    EXPECT_EQ(FormatAlarmConditions(read.conditions), golden);
}

// Parsing stores each entry's period in the one global value, so 30 replaces 7. Writing takes it
// from there, and the first entry comes out with 30 as well.
TEST_F(AlarmFiles, LastEntrysPeriodWinsAndIsWrittenIntoEveryEntry)
{
    const std::string mixed = AlarmBytes().I32(2).text + MacdEntryBytes(7) + BlockEntryBytes(30);
    const AlarmConditionFile read = ParseAlarmConditions(mixed);
    ASSERT_EQ(read.state, AlarmFileState::kRead);
    EXPECT_EQ(AlarmCalcPeriod, 30);
    EXPECT_EQ(FormatAlarmConditions(read.conditions), ConditionFile(30));
}

TEST_F(AlarmFiles, StockTheHostNoLongerKnowsIsDroppedAndTheNextSaveIsShorter)
{
    const std::string withUnknown = AlarmBytes().I32(1).text + MacdEntryBytes(5, "999999");
    const AlarmConditionFile read = ParseAlarmConditions(withUnknown);
    ASSERT_EQ(read.state, AlarmFileState::kRead);
    ASSERT_EQ(read.conditions[0]->stocks.size(), 1u);
    const std::string saved = FormatAlarmConditions(read.conditions);
    // The dropped stock took 9 bytes: a length byte, six digits and a two-byte market type. The
    // stock count keeps its size and just changes from 2 to 1.
    EXPECT_EQ(saved.size(), withUnknown.size() - (1 + 6 + 2));
    EXPECT_EQ(ParseAlarmConditions(saved).conditions[0]->stocks.size(), 1u);
}

// A new condition already has flags 0xC04E and kind 1, and its period 5 comes from the global
// value. The missing object is written as a closing 0.
TEST_F(AlarmFiles, ConditionWithoutItsObjectWritesZero)
{
    AlarmConditionList list;
    list.push_back(std::make_unique<AlarmCondition>());
    list[0]->name = "x";
    list[0]->soundFile = "s";
    EXPECT_EQ(FormatAlarmConditions(list),
              AlarmBytes().I32(1).Str("x").Str("").U16(0xC04E).I32(5).I32(0).Str("s").I32(0).I32(1).I32(0).text);

    // A combination kind writes its combination, not a stale item.
    list[0]->kind = AlarmCondition::kCombination;
    // The condition now holds an item that its kind does not use. The last 8 bytes must be the
    // kind, 0, and a 0 for the missing combination, with no item bytes behind them.
    list[0]->SetItem(std::make_unique<UnionItem>());
    const std::string bytes = FormatAlarmConditions(list);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), AlarmBytes().I32(0).I32(0).text);
    EXPECT_FALSE(list[0]->SetUnion(nullptr));
}

// Options 3 has bit 0 set, so a count and the hits follow the options. With options 2 the file is
// the two option bytes alone, without even a zero count, although hits were passed in.
TEST_F(AlarmFiles, InfoFileKeepsHitsOnlyWithOptionBitZero)
{
    const std::string golden = AlarmBytes().U16(3).I32(1).text + HitBytes(0);
    AlarmInfoFile read = ParseAlarmInfo(AlarmBytes().U16(3).I32(1).text + HitBytes(1));
    ASSERT_EQ(read.state, AlarmFileState::kRead);
    ASSERT_EQ(read.hits.size(), 1u);
    const AlarmHit& hit = *read.hits[0];
    EXPECT_EQ(hit.stock.GetCodeString(), "600000");
    EXPECT_EQ(hit.averages, (std::vector<double>{10.5, 11.25}));
    EXPECT_EQ(hit.conditionName, "MACD金叉系统");
    EXPECT_EQ(FormatAlarmInfo(read.options, read.hits), golden);  // the unread bit is never stored
    EXPECT_EQ(hit.flags, 0);

    EXPECT_EQ(FormatAlarmInfo(2, read.hits), AlarmBytes().U16(2).text);
    EXPECT_TRUE(ParseAlarmInfo(AlarmBytes().U16(2).text).hits.empty());
}

// The time is month, day, hour and minute as decimal digit pairs, with the leading zero lost in
// the number: 5010930 is 05 01 09 30.
TEST(AlarmHitTime, FormatsMonthDayHourMinuteWithoutYear)
{
    const struct {
        int32_t time;
        const char* text;
    } cases[] = {{5010930, "05-01 09:30"}, {12312359, "12-31 23:59"}, {1010000, "01-01 00:00"}};
    for (const auto& c : cases) {
        AlarmHit hit;
        hit.time = c.time;
        EXPECT_EQ(hit.FormatTime(), c.text);
    }
}

// Reading is all or nothing: the truncated file still holds a complete first entry, yet no
// condition is returned. The other cases are a negative count and two counts far beyond what the
// bytes could hold.
TEST_F(AlarmFiles, DamagedFilesOpenEmptyAndSurviveAsBad)
{
    const std::string whole = ConditionFile(5);
    const std::string cases[] = {
        whole.substr(0, whole.size() - 3),
        AlarmBytes().I32(-1).text,
        AlarmBytes().I32(1000000).text,
        AlarmBytes().I32(1).Str("x").Str("").U16(0).I32(5).I32(0).Str("s").I32(50000000).text,
    };
    for (const std::string& bytes : cases)
        EXPECT_TRUE(ParseAlarmConditions(bytes).conditions.empty());
    EXPECT_EQ(ParseAlarmInfo(AlarmBytes().U16(1).I32(2).text + HitBytes(0)).state, AlarmFileState::kDamaged);

    const std::string truncated = whole.substr(0, whole.size() - 3);
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, truncated, false));
    AlarmConditionFile read = ReadAlarmConditions(path);
    ASSERT_EQ(read.state, AlarmFileState::kDamaged);
    // The state from reading decides what happens to the old file. Passing kDamaged keeps its
    // bytes under .bad before the new, empty list takes its place; a missing file has a state of
    // its own.
    ASSERT_TRUE(WriteAlarmFile(path, FormatAlarmConditions(read.conditions), read.state));
    std::string kept, now;
    ASSERT_TRUE(kx::ReadWholeFile(path + ".bad", kept));
    ASSERT_TRUE(kx::ReadWholeFile(path, now));
    EXPECT_EQ(kept, truncated);
    EXPECT_EQ(now, AlarmBytes().I32(0).text);
    EXPECT_EQ(ReadAlarmConditions("no-such-alarm-file.dat").state, AlarmFileState::kMissing);
}
