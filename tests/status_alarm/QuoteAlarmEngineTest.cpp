// The price alarm engine: its file byte for byte, a damaged file refused
// whole, and the conditions tested on quote records and whole answers.
#include "StatusAlarmTestSupport.h"

#include <AlarmFlags.h>
#include <DlgHisBuySellSetDate.h>
#include <QuoteAlarmManager.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace alarmtest;

namespace {

// Tests the engine without any window. An engine loads its file when built and saves it when
// destroyed, so several tests use inner scopes to decide when the file is written.
class AlarmEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeStockTables();
        kx::DeleteFilePath(path);
        // A damaged file is moved to this name, so one left by an earlier run has to go as well.
        kx::DeleteFilePath(path + ".bad");
        // The pop-up flag is global but is stored in the alarm file, so loading an engine can
        // change it.
        AlarmPopUpFlag() = 0;
    }

    // An engine watching 600000 at 10.000 with break prices 10.500 and 9.500.
    std::unique_ptr<CQuoteAlarmManager> WatchingEngine()
    {
        auto engine = std::make_unique<CQuoteAlarmManager>(path);
        engine->m_entries.push_back(QuoteAlarmEntry::Make(Code(kShares, "600000"), 10.0, 0.05));
        return engine;
    }

    // Gives the reasons one quote fires, or an empty text when none does. The engine remembers
    // highs, lows and volume between calls, so the same quote can give a different text the second
    // time.
    std::string Fire(CQuoteAlarmManager& engine, const QuoteRecord& quote)
    {
        const std::vector<uint8_t> bytes = quote.Bytes();
        QuoteAlarmHit hit;
        return engine.CheckStock(bytes.data(), bytes.size(), hit) ? hit.reason : std::string();
    }

    const std::string path = kx::GetProgramFolder() + "HqAlarmTest.Dat";
};

// Appends the value as it lies in memory. The width follows from T, so callers cast to the exact
// type the file uses; a plain int in place of a uint16_t would shift everything after it.
template <class T>
void Append(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The file as the alarm writes it: thresholds, count, kinds, 0, entries, pop-up.
std::string AlarmFileImage(const std::vector<std::string>& codes, int32_t popUp)
{
    std::string bytes;
    // Eight doubles take 64 bytes, so the entry count that follows sits at offset 64.
    for (double threshold : {5.0, 5.0, 5.0, 0.1, 50.0, 0.1, 50.0, 500.0})
        Append(bytes, threshold);
    Append(bytes, int32_t(codes.size()));
    Append(bytes, int32_t(0x7FB));
    Append(bytes, int32_t(0));
    int32_t price = 10000;
    for (const std::string& code : codes) {
        // A code is stored as one length byte and its characters, without a terminating zero.
        bytes += char(code.size());
        bytes += code;
        Append(bytes, uint16_t(kShares));
        Append(bytes, 10.5);
        Append(bytes, 9.5);
        // The high and the low. They differ from entry to entry, so entries written in the wrong
        // order would show.
        Append(bytes, price);
        Append(bytes, price - 1000);
        // The last volume of an entry that has not met a quote yet.
        Append(bytes, int32_t(-1));
        price += 1000;
    }
    Append(bytes, popUp);
    return bytes;
}

}  // namespace

TEST_F(AlarmEngineTest, FileOfThreeEntriesIsByteExactAndReloads)
{
    {
        CQuoteAlarmManager engine(path);
        int32_t price = 10000;
        for (const char* code : {"600000", "600001", "600002"}) {
            QuoteAlarmEntry entry = QuoteAlarmEntry::Make(Code(kShares, code), 10.0, 0.05);
            // Must follow the same steps as AlarmFileImage: highs of 10000, 11000 and 12000, each
            // low 1000 beneath.
            entry.high = price;
            entry.low = price - 1000;
            engine.m_entries.push_back(entry);
            price += 1000;
        }
        // Set before the scope ends, because the flag is written together with the entries.
        AlarmPopUpFlag() = 1;
    }  // the destructor saves
    std::string written;
    ASSERT_TRUE(kx::ReadWholeFile(path, written));
    // 64 bytes of thresholds, 12 for the three integers, three entries of 37 (1 + 6 + 2 + 16 + 12)
    // and 4 for the pop-up flag make 191.
    EXPECT_EQ(written.size(), 191u);
    EXPECT_EQ(written, AlarmFileImage({"600000", "600001", "600002"}, 1));

    // Cleared, so that the 1 expected after loading must come from the file.
    AlarmPopUpFlag() = 0;
    CQuoteAlarmManager reloaded(path);
    ASSERT_EQ(reloaded.m_entries.size(), 3u);
    EXPECT_EQ(reloaded.m_entries[2].code.GetCodeString(), "600002");
    EXPECT_EQ(reloaded.m_entries[2].high, 12000);
    EXPECT_EQ(reloaded.m_entries[2].lastVolume, -1);
    EXPECT_DOUBLE_EQ(reloaded.m_entries[0].upperBreak, 10.5);
    EXPECT_EQ(AlarmPopUpFlag(), 1);
}

TEST_F(AlarmEngineTest, DamagedFilesAreRefusedWholeAndMovedAside)
{
    // Holds a pop-up flag of 1 and two entries, so anything taken over from a damaged copy would
    // be noticed below.
    const std::string whole = AlarmFileImage({"600000", "600001"}, 1);
    std::string hugeCount = whole;
    const int32_t count = 0x7FFFFFFF;
    // Overwrites the count behind the thresholds; the length of the file stays correct, so only
    // the count is wrong.
    std::memcpy(hugeCount.data() + 64, &count, sizeof count);
    // The first copy ends inside the second entry (144 of 154 bytes), the second inside the
    // thresholds, and the third promises far more entries than it holds. Their lengths differ, so
    // the size check also shows that each one replaces the previous .bad file.
    for (const std::string& damaged : {whole.substr(0, whole.size() - 10), whole.substr(0, 40), hugeCount}) {
        ASSERT_TRUE(kx::ReplaceFileAtomically(path, damaged));
        {
            CQuoteAlarmManager engine(path);
            EXPECT_TRUE(engine.m_entries.empty());
            EXPECT_EQ(engine.m_enabledKinds, CQuoteAlarmManager::kDefaultKinds);
            EXPECT_DOUBLE_EQ(engine.m_thresholds.rise, 5.0);
            EXPECT_EQ(AlarmPopUpFlag(), 0);
            EXPECT_EQ(kx::GetFileLength(path), -1);
            EXPECT_EQ(kx::GetFileLength(path + ".bad"), LONGLONG(damaged.size()));
        }
        // The engine has just been destroyed and saved its defaults: 64 + 12 + 4 bytes, with no
        // entries.
        EXPECT_EQ(kx::GetFileLength(path), 80) << "the next save writes a complete file";
    }
}

TEST_F(AlarmEngineTest, BreakPricesFireOnlyBeyondTheirValue)
{
    auto engine = WatchingEngine();
    engine->m_enabledKinds = 0;  // 新高 and 新低 aside
    // A price equal to a break does not fire. One thousandth beyond it does, as 10501 and 9499
    // show.
    EXPECT_EQ(Fire(*engine, QuietQuote("600000", 10500)), "");
    EXPECT_EQ(Fire(*engine, QuietQuote("600000", 9500)), "");
    EXPECT_EQ(Fire(*engine, QuietQuote("600000", 10501)), "冲破上破价预警");
    EXPECT_EQ(Fire(*engine, QuietQuote("600000", 9499)), "冲破下破价预警");
}

TEST_F(AlarmEngineTest, HaltGivesOnlyTheHaltReason)
{
    auto engine = WatchingEngine();
    // The halt alarm is not among the default kinds and has to be switched on.
    engine->m_enabledKinds |= kAlarmHalt;
    QuoteRecord halted;
    halted.code = Code(kShares, "600000");
    halted.lot = 0;
    halted.latestVolume = 100000;  // a big trade would fire too
    EXPECT_EQ(Fire(*engine, halted), "停板预警");
}

TEST_F(AlarmEngineTest, KindsAreJoinedInTheOrderOfTesting)
{
    auto engine = WatchingEngine();
    // Moved out of reach, so that the break price adds no reason to the joined text.
    engine->m_entries[0].upperBreak = 100.0;
    QuoteRecord quote = QuietQuote("600000", 10000);
    quote.latest = 10000 + 600;  // +6 %: 涨幅 and 新高
    quote.totalVolume = 100;      // volume ratio 77
    quote.latestVolume = 0;
    // The order is that of the tests in the engine, not of the size of the change. 600 on 10000 is
    // 6 %, above the default threshold of 5.
    EXPECT_EQ(Fire(*engine, quote), "量比预警|涨幅预警|创新高预警");
    engine->m_enabledKinds &= ~kAlarmNewHigh;
    EXPECT_EQ(Fire(*engine, quote), "量比预警|涨幅预警");
}

TEST_F(AlarmEngineTest, NewHighFiresOncePerHighAndIsSaved)
{
    {
        auto engine = WatchingEngine();
        engine->m_entries[0].upperBreak = 100.0;
        // A rise of 1 % stays under the rise threshold, so the new high is the only reason.
        EXPECT_EQ(Fire(*engine, QuietQuote("600000", 10100)), "创新高预警");
        // The first quote raised the stored high to 10100; an equal price is no longer above it.
        EXPECT_EQ(Fire(*engine, QuietQuote("600000", 10100)), "");
        EXPECT_EQ(Fire(*engine, QuietQuote("600000", 10200)), "创新高预警");
        // The first quote also replaced the initial -1.
        EXPECT_EQ(engine->m_entries[0].lastVolume, 1);
    }
    // The first engine saved when its scope ended, so the raised high survives a restart and does
    // not fire again.
    CQuoteAlarmManager reloaded(path);
    ASSERT_EQ(reloaded.m_entries.size(), 1u);
    EXPECT_EQ(reloaded.m_entries[0].high, 10200);
}

TEST_F(AlarmEngineTest, RecordsOfUnwatchedStocksChangeNothing)
{
    auto engine = WatchingEngine();
    const QuoteAlarmEntry before = engine->m_entries[0];
    QuoteRecord other = QuietQuote("600001", 99999);
    EXPECT_EQ(Fire(*engine, other), "");
    // Compares the whole entry byte by byte, so a change to any of its fields would be found.
    EXPECT_EQ(std::memcmp(&before, &engine->m_entries[0], sizeof before), 0);
    // The same quote once more, this time by way of a complete answer, which must leave the list
    // of hits empty.
    const auto answer = QuoteAnswer(0x0201, {other.Bytes()});
    EXPECT_EQ(engine->ProcessQuoteAnswer(answer.data(), answer.size()), 0);
    EXPECT_TRUE(engine->Hits().empty());
}

TEST_F(AlarmEngineTest, EqualHitsAreRecordedOnce)
{
    auto engine = WatchingEngine();
    engine->m_enabledKinds = 0;
    const auto first = QuietQuote("600000", 10600).Bytes();
    // The same record twice in one answer: the second is recognised as equal to the hit just
    // recorded, so the result is 1.
    const auto answer = QuoteAnswer(0x0A03, {first, first});
    EXPECT_EQ(engine->ProcessQuoteAnswer(answer.data(), answer.size()), 1);
    ASSERT_EQ(engine->Hits().size(), 1u);
    const QuoteAlarmHit& hit = *engine->Hits()[0];
    EXPECT_EQ(hit.TimeText(), "10:00");
    EXPECT_DOUBLE_EQ(hit.price, 10.6);
    EXPECT_EQ(hit.volume, 1);
    EXPECT_EQ(hit.StockName(), "蒲帆银行");
    // Equal hits are also recognised across answers.
    EXPECT_EQ(engine->ProcessQuoteAnswer(answer.data(), answer.size()), 0);

    const auto higher = QuoteAnswer(0x0201, {QuietQuote("600000", 10700).Bytes()});
    EXPECT_EQ(engine->ProcessQuoteAnswer(higher.data(), higher.size()), 1);
    ASSERT_EQ(engine->Hits().size(), 2u);
    // The reason is the same but the price is not, so it counts as a new hit. Hits are kept with
    // the oldest first.
    EXPECT_EQ(engine->Hits()[1]->reason, engine->Hits()[0]->reason);
}

TEST_F(AlarmEngineTest, ARepeatedQuoteOfABreakIsOneHitWithTheDefaultKinds)
{
    // The first of two equal quotes also makes a new high; the second gives
    // the break alone, which the first hit already holds.
    auto engine = WatchingEngine();
    const auto quote = QuietQuote("600000", 10600).Bytes();
    const auto answer = QuoteAnswer(0x0A03, {quote});
    // At 10600 the quote is above the break of 10.50, 6 % up and a new high, which gives all three
    // reasons in one hit.
    EXPECT_EQ(engine->ProcessQuoteAnswer(answer.data(), answer.size()), 1);
    EXPECT_EQ(engine->ProcessQuoteAnswer(answer.data(), answer.size()), 0);
    ASSERT_EQ(engine->Hits().size(), 1u);
    EXPECT_EQ(engine->Hits()[0]->reason, "冲破上破价预警|涨幅预警|创新高预警");

    // A reason the recorded hit lacks is a new alarm of the same quote.
    engine->m_entries[0].low = 10700;
    // With the stored low at 10700 the price of 10600 is a new low. The high is 10600 already, so
    // 创新高 does not return, and 创新低 is the reason that makes this a second hit.
    EXPECT_EQ(engine->ProcessQuoteAnswer(answer.data(), answer.size()), 1);
    ASSERT_EQ(engine->Hits().size(), 2u);
    EXPECT_EQ(engine->Hits()[1]->reason, "冲破上破价预警|涨幅预警|创新低预警");
}

TEST_F(AlarmEngineTest, AnswersAreWalkedWithinTheirBytes)
{
    auto engine = WatchingEngine();
    engine->m_enabledKinds = 0;
    const auto firing = QuietQuote("600000", 10600).Bytes();
    // The count promises more records than there are bytes.
    const auto overlong = QuoteAnswer(0x0201, {firing}, 500);
    EXPECT_EQ(engine->ProcessQuoteAnswer(overlong.data(), overlong.size()), 1);
    // A record cut short is not read.
    engine->ClearHits();
    auto cut = QuoteAnswer(0x0201, {firing});
    // One byte short is enough for the record to be left out.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(engine->ProcessQuoteAnswer(cut.data(), cut.size()), 0);
    // A class without a body ends the walk before the record after it.
    QuoteRecord unknown;
    // The size of a record depends on the class of its code, so behind an unknown class the next
    // record cannot be found.
    unknown.code = Code(0x0300, "XXXXXX");
    std::vector<uint8_t> unknownBytes(32, 0);
    std::memcpy(unknownBytes.data(), &unknown.code, sizeof unknown.code);
    const auto mixed = QuoteAnswer(0x0201, {unknownBytes, firing});
    // The second record would fire by itself; 0 shows that it was not reached.
    EXPECT_EQ(engine->ProcessQuoteAnswer(mixed.data(), mixed.size()), 0);
    // Only the head.
    const auto empty = QuoteAnswer(0x0201, {}, 3);
    EXPECT_EQ(engine->ProcessQuoteAnswer(empty.data(), empty.size()), 0);
}

TEST_F(AlarmEngineTest, WatchedStocksAreOfferedOnlyWhileTheAlarmRuns)
{
    auto engine = WatchingEngine();
    std::vector<const QuoteAlarmEntry*> entries;
    WaitForFlagValue(-1);
    // The engine holds an entry, so the 0 is due to the flag alone.
    EXPECT_EQ(engine->CollectWatchedStocks(entries), 0);
    WaitForFlagValue(1);
    EXPECT_EQ(engine->CollectWatchedStocks(entries), 1);
    // The result points at the engine's own entries and holds no copies, so it is valid only until
    // m_entries is changed.
    EXPECT_EQ(entries[0], &engine->m_entries[0]);
    // SetUp of this fixture does not touch the running flag, so the test turns it off again
    // itself.
    WaitForFlagValue(-1);
}
