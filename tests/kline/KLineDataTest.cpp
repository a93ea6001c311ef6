// The data path of a K-line page: its batch, the answers it takes or drops,
// the merge into the backup, the live newest bar, the stock change and the
// detail table of the cursor bar.
#include "KLineDataFixture.h"

#include <ChartDC.h>
#include <ExRights.h>
#include <FigureTestSupport.h>
#include <InfoPath.h>
#include <SysPath.h>
#include <KxDiskApi.h>
#include <FormulaLine.h>
#include <LocalDataFiles.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <DrawLineTool.h>
#include <DrawTechKLine.h>
#include <LineFileProbe.h>
#include <ToolRegistry.h>
#include <ValueText.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>
#include <kxplat/Profile.h>

#include <cstring>

namespace kxklinetest {
namespace {

// The same handle Deliver uses by default, written out where a stated length has to follow it.
constexpr uint32_t kServerHandle = 0x00010001;

int32_t MinuteKey(int date, int hour, int minute)
{
    // The key packs years since 2010, month and day, hour and minute into decimal digits. 10:05 on
    // 20240102 gives 14 * 100000000 + 102 * 10000 + 1005 = 1401021005. Keys sort by time, and they
    // fit an int32_t up to the end of 2031.
    return (date / 10000 - 2010) * 100000000 + date % 10000 * 10000 + hour * 100 + minute;
}

std::vector<DayRecord> Bars(int count)
{
    return GenerateBars(count, 10500);
}

// ---------------------------------------------------------------- requests
TEST_F(KLineDataTest, BatchFlagsFollowThePeriod)
{
    // Only the low byte of the flags depends on the period here, so the check masks the rest.
    // Every period must also ask for the quote table, 0x0201.
    const struct {
        int period;
        uint32_t flags;
    } cases[] = {{kPeriodDay, 1}, {kPeriod5Min, 1}, {kPeriodMultiDay, 2}};
    for (const auto& c : cases) {
        MakeCut("KLINE,MA;VOL;", c.period);
        const SentBatch batch = Request();
        EXPECT_EQ(batch.flags & 0xFFu, c.flags) << c.period;
        EXPECT_TRUE(batch.Has(0x0201)) << c.period;
    }
}

TEST_F(KLineDataTest, DayChartAsksForTheInformationIndexUntilItArrived)
{
    // A minute chart is the counter-case: it must not ask for the information index at all. The
    // vendor and its path are set up only afterwards, before the day chart is made.
    MakeCut("KLINE;VOL;", kPeriod5Min);
    EXPECT_FALSE(Request().Has(0x0502));

    const std::string ini = GetSysPath(SysPathSetting) + "infopath.ini";
    WritePrivateProfileString("V", "上证盘后资讯路径", "idx/$code.txt;c/%s;html", ini.c_str());
    SetInfoVendor("V", false);
    MakeCut("KLINE;VOL;", kPeriodDay);
    const SentBatch first = Request();
    // This points into first, which has to stay alive until the request has been copied into the
    // answer.
    const std::vector<uint8_t>* request = first.Find(0x0502);
    ASSERT_NE(request, nullptr);
    // The index answer echoes the request (its key text 4 bytes earlier)
    // and carries one dated record.
    std::vector<uint8_t> answer = *request;
    // The answer has a 420-byte head and one 256-byte record. Because it starts as a copy of the
    // request, it already carries the serial and requester the page expects.
    answer.resize(420 + 256, 0);
    // Source and target overlap by all but 4 bytes, so this has to be memmove and not memcpy.
    std::memmove(answer.data() + 32, answer.data() + 36, 128);
    std::memcpy(answer.data() + 8, &cut->GetStock()->code, 8);
    const int32_t dataLength = 256;
    std::memcpy(answer.data() + 416, &dataLength, 4);
    const int32_t date = 20240102;
    // The date sits 3 bytes into the record, at an unaligned address, and so is copied as bytes.
    std::memcpy(answer.data() + 420 + 3, &date, 4);
    Deliver(answer);
    ASSERT_TRUE(cut->HasInfoIndex());
    EXPECT_FALSE(Request().Has(0x0502));
    // Shows that the page still sends batches; the absence of 0x0502 on the line above would also
    // hold if nothing had been sent.
    EXPECT_TRUE(Request().Has(0x0402));
}

// ---------------------------------------------------------------- answers
TEST_F(KLineDataTest, DayAnswersSetOrAddTheRequestedCount)
{
    MakeCut();
    Request();
    const StockCode code = cut->GetStock()->code;
    // 0x0409 sets the start to its requested count, 777, and not to the 3 bars it carries. The
    // 0x0402 answer that follows adds its own 5 bars, giving 782. The backup ends with 5 bars and
    // not 8, since the two answers cover the same dates.
    Deliver(DayAnswer(0x0409, Serial(), Requester(), code, Bars(3), 3, 777));
    EXPECT_EQ(cut->RequestParams().start, 777);
    AnswerBars(Bars(5));
    EXPECT_EQ(cut->RequestParams().start, 782);
    EXPECT_EQ(cut->Stocks().front()->backupCount, 5);
    EXPECT_EQ(cut->FirstRequestDone(), 0);
}

// Zooming in asks for nothing; the first zoom-out after it still asks for
// the older bars the first answer left out.
TEST_F(KLineDataTest, UpKeepsTheFirstZoomOutsRequestForOlderBars)
{
    MakeCut();
    Request();
    AnswerBars(Bars(5));
    // The keys below only mean something while older bars are still left to ask for.
    ASSERT_GT(cut->RequestParams().start, 0);
    // Forgets the batches of the first request, so whatever is in sent afterwards was caused by a
    // key.
    sent.clear();
    const auto sends = [this] { KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000); };
    cut->OnKeyInput(VK_UP, 0, 0);
    sends();
    EXPECT_TRUE(sent.empty()) << "Up asks for no bars";
    EXPECT_EQ(cut->FirstRequestDone(), 0);
    cut->OnKeyInput(VK_DOWN, 0, 0);
    sends();
    ASSERT_FALSE(sent.empty()) << "Down asks for the older bars";
    EXPECT_TRUE(sent.back().Has(0x0402));
}

TEST_F(KLineDataTest, LocalAnswerIsMarkedAndNotSavedBack)
{
    MakeCut();
    Request();
    const StockCode code = cut->GetStock()->code;
    // A day file left by an earlier run would be found by RequestHistoryData and make the null
    // check below fail.
    kx::DeleteFilePath(DayFilePath(code));
    // The handle alone tells a local answer from a server answer; the packet is otherwise the
    // same. Local bars get the 0x0800 mark and are counted in carried, while start stays 0, so the
    // server is still asked from the newest bar.
    AnswerBars(Bars(4), 0x0402, kFirstLocalHandle);
    const OverlayStock& main = *cut->Stocks().front();
    ASSERT_EQ(main.backupCount, 4);
    for (int i = 0; i < main.backupCount; ++i)
        EXPECT_EQ(main.backup[i].flags, 0x0800);
    EXPECT_EQ(cut->RequestParams().carried, 4);
    EXPECT_EQ(cut->RequestParams().start, 0);
    EXPECT_EQ(RequestHistoryData(code), nullptr);

    // The server answer is what triggers saving: all 6 bars are stored, where the 4 local ones had
    // stored nothing.
    AnswerBars(Bars(6));
    const DataBuffer* saved = RequestHistoryData(code);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Size(), 6);
}

// The page's mark of bars read from the local store never reaches the day
// file: not when a server answer is saved, nor when the page closes.
TEST_F(KLineDataTest, TheDayFileNeverGetsTheLocalMark)
{
    const struct {
        const char* when;
        bool serverAnswer;
        int64_t saved;
    } cases[] = {{"closing after a local answer", false, 4}, {"closing after a server answer", true, 6}};
    for (const auto& c : cases) {
        MakeCut();
        Request();
        // Copied rather than referenced, because the cut that owns the stock is gone by the time
        // the file is read.
        const StockCode code = cut->GetStock()->code;
        kx::DeleteFilePath(DayFilePath(code));
        AnswerBars(Bars(4), 0x0402, kFirstLocalHandle);
        if (c.serverAnswer)
            AnswerBars(Bars(6));
        // Closing the page writes the file. That is how the first case gets 4 records on disk
        // although a local answer alone saves nothing when it arrives.
        cut.reset();
        page->ClearObjectLists();
        const std::string bytes = DayFileBytes(code);
        // The file is a plain run of records without a head, so its size must be the bar count
        // times the record size.
        ASSERT_EQ(int64_t(bytes.size()), c.saved * int64_t(sizeof(DayRecord))) << c.when;
        for (size_t at = 0; at < bytes.size(); at += sizeof(DayRecord)) {
            DayRecord record;
            std::memcpy(&record, bytes.data() + at, sizeof record);
            EXPECT_EQ(record.flags & 0x0800, 0) << c.when << " " << record.date;
        }
    }
}

TEST_F(KLineDataTest, StaleForeignAndShortAnswersAreDropped)
{
    MakeCut();
    Request();
    const StockCode code = cut->GetStock()->code;
    const std::vector<DayRecord> bars = Bars(3);
    // Every case below differs from this packet in one respect, so a drop can be put down to that
    // respect alone.
    const std::vector<uint8_t> good = DayAnswer(0x0402, Serial(), Requester(), code, bars, 3);
    // The stale serial wraps in its byte, so 0 becomes 255. Four bars stated with three present
    // would read past the end. The cut record loses 1 byte of 116. The 0x0409 head is 24 bytes
    // long, so at 22 its record count is whole but its requested count is not.
    const struct {
        const char* what;
        std::vector<uint8_t> packet;
        int length;
    } cases[] = {
        {"stale serial", DayAnswer(0x0402, uint8_t(Serial() - 1), Requester(), code, bars, 3), -1},
        {"another requester", DayAnswer(0x0402, Serial(), Requester() + 1, code, bars, 3), -1},
        {"count past the payload", DayAnswer(0x0402, Serial(), Requester(), code, bars, 4), -1},
        {"negative count", DayAnswer(0x0402, Serial(), Requester(), code, bars, -1), -1},
        {"cut inside a record", good, int(good.size()) - 1},
        {"0x0409 head cut", DayAnswer(0x0409, Serial(), Requester(), code, {}, 0, 9), 22},
    };
    for (const auto& c : cases) {
        Deliver(c.packet, kServerHandle, c.length);
        EXPECT_EQ(cut->Stocks().front()->backupCount, 0) << c.what;
        EXPECT_EQ(cut->RequestParams().start, 0) << c.what;
    }
    // The untouched packet is still accepted after all the bad ones, so none of them used up the
    // request.
    Deliver(good);
    EXPECT_EQ(cut->Stocks().front()->backupCount, 3);
}

TEST_F(KLineDataTest, CountAnswersAndMarketReturn)
{
    MakeCut();
    Request();
    const StockCode code = cut->GetStock()->code;
    // The 0x020C answer is a head followed by a 4-byte count at offset 16. Cut to 19 bytes the
    // count is incomplete, and the start must stay 0 instead of taking part of the number.
    std::vector<uint8_t> count = DayAnswer(0x020C, Serial(), Requester(), code, {}, 1234);
    Deliver(count, kServerHandle, 19);
    EXPECT_EQ(cut->RequestParams().start, 0);
    Deliver(count);
    EXPECT_EQ(cut->RequestParams().start, 1234);
    // The market return, 0x0206, sets the start to -1 whatever it was before; here it was 1234.
    Deliver(DayAnswer(0x0206, Serial(), Requester(), code, {}, 0));
    EXPECT_EQ(cut->RequestParams().start, -1);
}

TEST_F(KLineDataTest, QuoteTableFillsTheSnapshotOfEachStock)
{
    MakeCut();
    Request();
    const StockCode code = cut->GetStock()->code;
    // A quote table has the same entry layout as a push, so a push is built and its head
    // rewritten. Unlike a push, the table answers a request and needs a matching serial at 2,
    // requester at 4 and code at 8.
    std::vector<uint8_t> packet = QuotePush(code, 7, 1000, 1100, 900, 1050, 123456, 7.5e6f);
    const uint16_t quoteTable = 0x0201;
    std::memcpy(packet.data(), &quoteTable, 2);
    packet[2] = Serial();
    const uint32_t requester = Requester();
    std::memcpy(packet.data() + 4, &requester, 4);
    std::memcpy(packet.data() + 8, &code, 8);
    const int32_t extra[6] = {11, 22, 33, 44, 55, 66};
    // The six values fill bytes 28 to 51, from the end of the entry's code up to the quote body at
    // 52. The first one overwrites the minute index 7, and the body with volume and amount stays
    // intact.
    std::memcpy(packet.data() + 20 + 8, extra, sizeof extra);
    Deliver(packet);
    const OverlayStock& main = *cut->Stocks().front();
    EXPECT_EQ(std::memcmp(main.quote, extra, sizeof extra), 0);
    EXPECT_EQ(main.lastVolume, 123456);
    EXPECT_EQ(main.lastAmount, 7.5e6f);
}

TEST_F(KLineDataTest, ChannelDataCopiesOnlyWhatThePacketHolds)
{
    MakeCut();
    Request();
    const StockCode code = cut->GetStock()->code;
    // Builds a channel packet with the number at 16, the stated length at 20 and the bytes from
    // 24. The stated length is independent of the bytes that follow, so the two can disagree.
    auto channel = [&](int16_t number, int32_t stated, const std::string& bytes) {
        std::vector<uint8_t> packet = DayAnswer(0x0509, Serial(), Requester(), code, {}, 0);
        packet.resize(24);
        std::memcpy(packet.data() + 16, &number, 2);
        std::memcpy(packet.data() + 20, &stated, 4);
        packet.insert(packet.end(), bytes.begin(), bytes.end());
        return packet;
    };
    CKxDataSource& source = GetPublicData()->m_dataSource;
    // 100000 bytes are stated and 7 are present. The store takes room for 7 records, one per byte
    // received, with the text at the front and zeros after it.
    Deliver(channel(5, 100000, "abcdefg"));
    const std::vector<uint8_t>* held = source.GetChannelData(5);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->size(), 7u * sizeof(DayRecord));
    EXPECT_EQ(std::string(held->begin(), held->begin() + 7), "abcdefg");
    EXPECT_EQ((*held)[7], 0);

    // The opposite case: 3 bytes are stated and 6 present. Only "xyz" is taken, and the byte after
    // it is zero, so nothing of the longer first text shows through either.
    Deliver(channel(5, 3, "xyzuvw"));
    EXPECT_EQ(std::string(source.GetChannelData(5)->begin(), source.GetChannelData(5)->begin() + 4),
              std::string("xyz\0", 4));
    // Channels 0 and 100 are refused even with a good length, and channel 7 is refused for a
    // length of 0 or -5. Refused means that no entry exists, not an empty one.
    for (const auto& [number, stated] : {std::pair<int16_t, int32_t>{0, 3}, {100, 3}, {7, 0}, {7, -5}})
        Deliver(channel(number, stated, "abc"));
    EXPECT_EQ(source.GetChannelData(0), nullptr);
    EXPECT_EQ(source.GetChannelData(100), nullptr);
    EXPECT_EQ(source.GetChannelData(7), nullptr);
    // The data source belongs to the program and outlives the test, so the channels are removed
    // for the tests that follow.
    source.RemoveChannelData();
}

TEST_F(KLineDataTest, PushMovesTheNewestBarExceptOn180MinutesAndWhileInverted)
{
    const std::vector<DayRecord> bars = Bars(40);
    // The market is dated like the newest bar, so the push falls on that bar's day. This has to
    // come before MakeCut, because installing a market releases the stocks of the previous one.
    InstallShanghaiMarket(bars.back().date);
    const struct {
        int period;
        bool inverted;
        bool moves;
    } cases[] = {{kPeriodDay, false, true}, {kPeriod180Min, false, false}, {kPeriodDay, true, false}};
    for (const auto& c : cases) {
        MakeCut("KLINE;VOL;", c.period);
        Request();
        AnswerBars(bars);
        cut->SetInverseRate(c.inverted);
        const OverlayStock& main = *cut->Stocks().front();
        const DayRecord before = main.backup[main.backupCount - 1];
        // A price above the bar's high makes both the close and the high change when the push is
        // taken, so neither can match by chance.
        const int32_t last = before.high + 200;
        // Minute 241 is 15:00, the end of the day. The number of bars must stay the same in each
        // case, moved or not.
        Deliver(QuotePush(cut->GetStock()->code, 241, before.open, last + 10, before.low, last, 900000, 9e6f));
        const DayRecord after = main.backup[main.backupCount - 1];
        EXPECT_EQ(main.backupCount, int(bars.size())) << c.period;
        EXPECT_EQ(after.close == last, c.moves) << c.period << c.inverted;
        EXPECT_EQ(after.high == last + 10, c.moves) << c.period << c.inverted;
    }
}

// ---------------------------------------------------------------- merging and processing
TEST_F(KLineDataTest, MergingASameDateKeepsTheFirstVolume)
{
    MakeCut();
    OverlayStock& main = *cut->Stocks()[0];
    DayRecord local = Bar(20240102, 1000, 1010);
    local.flags = 0x0800;
    local.volume = 111;
    DayRecord server = Bar(20240102, 990, 1030);
    server.high = 1100;
    server.low = 900;
    server.volume = 222;
    // The flag before the last argument says whether the record is local. Whichever side arrives
    // first, the open comes from the local record, the close from the server, and the volume from
    // the first arrival: open 1000, close 1030 and volume 111 here. High and low widen to 1100 and
    // 900.
    cut->MergeIntoBackup(main, &local, 1, page.get(), true, 1);
    cut->MergeIntoBackup(main, &server, 1, page.get(), false, 1);
    ASSERT_EQ(main.backupCount, 1);
    EXPECT_EQ(main.backup[0].high, 1100);
    EXPECT_EQ(main.backup[0].low, 900);
    EXPECT_EQ(main.backup[0].close, 1030);
    EXPECT_EQ(main.backup[0].open, 1000);
    EXPECT_EQ(main.backup[0].volume, 111u);

    // A local record arriving for a server bar lends it its open and marks.
    DayRecord later = Bar(20240103, 1000, 1000);
    later.volume = 5;
    cut->MergeIntoBackup(main, &later, 1, page.get(), false, 1);
    DayRecord localLater = Bar(20240103, 970, 990);
    localLater.flags = 0x0800;
    cut->MergeIntoBackup(main, &localLater, 1, page.get(), true, 1);
    ASSERT_EQ(main.backupCount, 2);
    EXPECT_EQ(main.backup[1].open, 970);
    EXPECT_EQ(main.backup[1].close, 1000);
    EXPECT_EQ(main.backup[1].flags, 0x0800);
    EXPECT_EQ(main.backup[1].volume, 5u);
}

// Older history moves a following cursor with its bar; newer bars leave it there.
TEST_F(KLineDataTest, BarsBeforeAndAfterAFollowingCursorKeepItOnItsBar)
{
    MakeCut();
    Request();
    const std::vector<DayRecord> all = Bars(150);
    // Only bars 100 to 139 are loaded at first, so there is history on both sides to add later.
    AnswerBars(std::vector<DayRecord>(all.begin() + 100, all.begin() + 140));
    cut->SetCursorMode(1);
    // Index 5 stands on bar 105 of the whole series. The 100 older bars move it to 5 + 100 = 105,
    // still the same bar; the 10 newer ones are appended and leave it there.
    cut->SetCursorIndex(5);
    OverlayStock& main = *cut->Stocks()[0];
    cut->MergeIntoBackup(main, all.data(), 100, page.get(), false, 1);
    EXPECT_EQ(main.count, 140);
    EXPECT_EQ(cut->GetCursorIndex(), 105);
    cut->MergeIntoBackup(main, all.data() + 140, 10, page.get(), false, 1);
    EXPECT_EQ(main.count, 150);
    EXPECT_EQ(cut->GetCursorIndex(), 105);
}

// A run's summed volume and amount stay at their fields' largest value
// instead of wrapping.
TEST(MergedBars, SumsSaturate)
{
    std::vector<DayRecord> bars;
    for (int i = 0; i < 3; ++i) {
        DayRecord bar = Bar(20240102 + i, 10 + i, 10 + i);  // one rising run
        bar.volume = 3'000'000'000u;
        bar.amount = 2'000'000'000;
        bars.push_back(bar);
    }
    // The closes rise 10, 11, 12. The first bar has nothing to compare with and forms its own run,
    // and the other two merge. Their volumes would sum to 6000000000 against a limit of
    // 4294967295, and their amounts to 4000000000 against 2147483647.
    ASSERT_EQ(MergeBarsByDirection(bars.data(), int(bars.size())), 2);
    EXPECT_EQ(bars[1].volume, UINT32_MAX);
    EXPECT_EQ(bars[1].amount, INT32_MAX);
}

TEST_F(KLineDataTest, MergedBarsFollowTheDirectionOfTheCloses)
{
    std::vector<DayRecord> bars;
    // The expected runs are 10, then 11 12, then 11 10 10, then 12. The repeated 10 checks that an
    // unchanged close continues the run it is in instead of starting another.
    const int32_t closes[] = {10, 11, 12, 11, 10, 10, 12};
    for (int i = 0; i < 7; ++i) {
        DayRecord bar = Bar(20240102 + i, closes[i], closes[i]);
        // Highs rise and lows fall with each bar, so the extremes of a run are always those of its
        // last bar, which is what the checks compare with.
        bar.high = 100 + i;
        bar.low = 50 - i;
        // Each volume is a separate power of two, so a sum shows exactly which bars went into it:
        // the four runs give 1, 6, 56 and 64.
        bar.volume = uint32_t(1) << i;
        bar.amount = 10 * (i + 1);
        bars.push_back(bar);
    }
    // Merging works in place and leaves the result at the front of the array, so the untouched
    // bars are kept to compare with.
    std::vector<DayRecord> merged = bars;
    ASSERT_EQ(MergeBarsByDirection(merged.data(), int(merged.size())), 4);
    const struct {
        int first, last;
    } runs[] = {{0, 0}, {1, 2}, {3, 5}, {6, 6}};
    for (int r = 0; r < 4; ++r) {
        uint32_t volume = 0;
        int32_t amount = 0;
        for (int i = runs[r].first; i <= runs[r].last; ++i) {
            volume += bars[size_t(i)].volume;
            amount += bars[size_t(i)].amount;
        }
        EXPECT_EQ(merged[size_t(r)].date, bars[size_t(runs[r].last)].date) << r;
        EXPECT_EQ(merged[size_t(r)].close, bars[size_t(runs[r].last)].close) << r;
        EXPECT_EQ(merged[size_t(r)].open, bars[size_t(runs[r].first)].open) << r;
        EXPECT_EQ(merged[size_t(r)].high, bars[size_t(runs[r].last)].high) << r;
        EXPECT_EQ(merged[size_t(r)].low, bars[size_t(runs[r].last)].low) << r;
        EXPECT_EQ(merged[size_t(r)].volume, volume) << r;
        EXPECT_EQ(merged[size_t(r)].amount, amount) << r;
    }

    // On the page the merged style rebuilds them from the backup each load.
    MakeCut();
    Request();
    // The style is set before the bars arrive, so the load itself produces the 4 merged records
    // while the backup keeps all 7 bars.
    cut->SetMainStyle(28749);
    AnswerBars(bars);
    EXPECT_EQ(cut->Stocks().front()->count, 4);
    EXPECT_EQ(cut->Stocks().front()->backupCount, 7);
}

TEST_F(KLineDataTest, InvertedPricesAreInvertedOncePerLoad)
{
    MakeCut();
    Request();
    cut->SetInverseRate(true);
    std::vector<DayRecord> bars = {Bar(20240102, 2000, 2000), Bar(20240103, 4000, 4000)};
    // The inverse is 1000000 divided by the price: 2000 becomes 500 and 4000 becomes 250.
    AnswerBars(bars);
    const OverlayStock& main = *cut->Stocks().front();
    ASSERT_EQ(main.count, 2);
    EXPECT_EQ(main.records[0].close, 500);
    EXPECT_EQ(main.records[1].close, 250);
    // The second load derives all records from the backup again. Had it worked on the records, the
    // first close would have gone from 500 back to 2000; the backup keeps the plain price
    // throughout.
    AnswerBars({Bar(20240104, 1000, 1000)});
    ASSERT_EQ(main.count, 3);
    EXPECT_EQ(main.records[0].close, 500);
    EXPECT_EQ(main.records[2].close, 1000);
    EXPECT_EQ(main.backup[0].close, 2000);
}

TEST_F(KLineDataTest, OverlayAnswersAreMarkedForExRightsOnEveryLoad)
{
    // The options belong to the program and are put back at the end, together with an empty
    // ex-rights table.
    const uint32_t options = GetPublicData()->m_dwOptions;
    GetPublicData()->m_dwOptions |= 0x40000;
    const std::vector<DayRecord> bars = Bars(40);
    // One ex-rights entry for the overlay's security, dated as bar 20, so exactly that bar should
    // carry the marks.
    ReplaceExRightTable({{"600001", {MakeExRightRecord(bars[20].date, 0, 0, 0, 0.5f)}}});
    MakeCut();
    Request();
    AnswerBars(bars);
    const StockCodeInfo* other = ListedStock(0x110A, "600001");
    ASSERT_EQ(cut->AddOverlay(other, kPaneIdCompared, "KLINE", 1), 0);
    // Loading the same bars twice checks that the marks are set again when the records are rebuilt
    // and do not spread to other bars.
    for (int load = 0; load < 2; ++load)
        Deliver(DayAnswer(0x0402, Serial(), Requester(), other->code, bars, int32_t(bars.size())));
    const OverlayStock& overlay = *cut->Stocks()[1];
    ASSERT_EQ(overlay.count, 40);
    for (int i = 0; i < overlay.count; ++i)
        EXPECT_EQ(overlay.records[i].flags & kExRightMarkFlags, i == 20 ? kExRightMarkFlags : 0) << i;
    EXPECT_EQ(overlay.backup[20].flags, 0) << "the backup stays as loaded";
    ReplaceExRightTable({});
    GetPublicData()->m_dwOptions = options;
}

TEST_F(KLineDataTest, FormulaUpdateDerivesTheRecordsAgainFromTheBackup)
{
    MakeCut();
    Request();
    AnswerBars(Bars(20));
    OverlayStock& main = *cut->Stocks().front();
    const int32_t close = main.records[0].close;
    // Spoils a derived record on purpose. The message has to bring the right close back from the
    // backup, which shows that the records are rebuilt and not merely drawn again.
    main.records[0].close = 1;
    cut->OnViewMessage(page.get(), g_msgCompileUpdateData, 0);
    EXPECT_EQ(main.records[0].close, close);
    EXPECT_EQ(main.count, 20);
}

TEST_F(KLineDataTest, GraphAnalysisTakesTheDatesOfTheFirstOutputLine)
{
    MakeCut("KLINE;VOL;");
    Request();
    AnswerBars(Bars(20));
    FormulaLine dates;
    dates.SetSize(3);
    for (int i = 0; i < 3; ++i)
        dates.values[i].value = 20240110.0 + i;
    // The panes were made by the fixture's factory, so the main indicator is a TestIndicator whose
    // output line can be set directly.
    auto* main = dynamic_cast<TestIndicator*>(cut->FindFigure(kPaneIdMain)->GetIndicator());
    ASSERT_NE(main, nullptr);
    main->outputLine = &dates;
    cut->LoadFormulaDates();
    // The line is a local variable, so the indicator lets go of it before any check can end the
    // test.
    main->outputLine = nullptr;
    const OverlayStock& stock = *cut->Stocks().front();
    // Three dates replace the 20 records, one record each. Their closes hold kGapDate because only
    // dates are known, and the zoom goes to level 2.
    ASSERT_EQ(stock.count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stock.records[i].date, 20240110 + i);
        EXPECT_EQ(stock.records[i].close, kGapDate);
    }
    EXPECT_EQ(cut->GetZoomLevel(), 2);
    EXPECT_EQ(stock.backupCount, 20) << "the loaded bars stay behind";
}

// The candle command of the first overlay records whether Ctrl was down.
class CommandRecordingCut : public CCutTechAnalysis {
public:
    using CCutTechAnalysis::CCutTechAnalysis;
    int OnCommand(UINT id, LPARAM value) override
    {
        // GetKeyState returns a negative value while the key is down. The state is noted before
        // the base class handles the command, so it is the one the command itself sees.
        if (id == kMainChartKind)
            controlDown.push_back(GetKeyState(VK_CONTROL) < 0);
        return CCutTechAnalysis::OnCommand(id, value);
    }
    std::vector<bool> controlDown;
};

TEST_F(KLineDataTest, FirstOverlayChoosesCandlesWithCtrlLetGo)
{
    PaneDescriptions panes = ParsePaneLayout("KLINE;VOL;");
    // MakeCut can only build the plain class, so the recording one is built by hand with the same
    // size and period, and the test has to destroy it itself.
    auto recording = std::make_unique<CommandRecordingCut>(RECT{0, 0, 1000, 700}, page.get(), nullptr, 3, 6, 0, 0,
                                                           &panes);
    recording->ChangeStock(ListedStock(0x1101, "600000"));
    // Ctrl counts as held for the rest of the test. AddOverlay must release it around the one
    // candle command and press it again afterwards; the two checks look at both sides of that.
    const ScopedKeyState control(VK_CONTROL, true);
    ASSERT_EQ(recording->AddOverlay(ListedStock(0x1100, "1A0001"), kPaneIdCompared, "KLINE", 1), 0);
    EXPECT_EQ(recording->controlDown, std::vector<bool>{false});
    EXPECT_LT(GetKeyState(VK_CONTROL), 0) << "held again after the command";
    recording.reset();
    page->ClearObjectLists();
}

// ---------------------------------------------------------------- the newest bar
class LiveBarTest : public KLineDataTest {
protected:
    LiveBarPage Page(int period, const char* code = "600000", uint16_t type = 0x1101)
    {
        // This local hides the fixture's page member of the same name; it only describes the chart
        // and draws nothing.
        LiveBarPage page;
        page.period.code = period;
        page.unitsPerBar = 1;
        page.code = ListedStock(type, code)->code;
        return page;
    }
    static BarQuote Quote(int32_t last, uint32_t volume)
    {
        // Open, high and low are fixed, so a case differs only in the last price and the day's
        // volume so far.
        BarQuote quote;
        quote.open = 990;
        quote.high = 1200;
        quote.low = 900;
        quote.last = last;
        quote.volume = volume;
        return quote;
    }
    // GoogleTest makes a new fixture for each test, so the last volume and the latches start fresh
    // every time, but they carry over between the quotes within one test.
    OverlayStock stock{nullptr, 0, nullptr};
    LiveBarLatches latches;
};

TEST_F(LiveBarTest, FiveMinuteQuotesUpdateOrStartABar)
{
    // A bar is keyed by the minute it ends at. A 10:03 quote still belongs to the 10:05 bar, while
    // one at 10:05 already opens the 10:10 bar. After the break the next key is 13:05, five
    // trading minutes past 11:30.
    const int today = 20240102;
    const struct {
        const char* what;
        int barHour, barMinute;
        int quoteHour, quoteMinute;
        LiveBarResult result;
        int32_t key;
    } cases[] = {
        {"3 minutes into the bar", 10, 5, 10, 3, LiveBarResult::Updated, MinuteKey(today, 10, 5)},
        {"5 minutes into the bar", 10, 5, 10, 5, LiveBarResult::NewBar, MinuteKey(today, 10, 10)},
        {"after the midday break", 11, 30, 13, 3, LiveBarResult::NewBar, MinuteKey(today, 13, 5)},
    };
    for (const auto& c : cases) {
        DayRecord bar = Bar(MinuteKey(today, c.barHour, c.barMinute), 1000, 1000);
        const int index = MinuteIndexAt(c.quoteHour, c.quoteMinute);
        EXPECT_EQ(MergeQuoteIntoBar(bar, Quote(1010, 0), index, nullptr, stock, Page(kPeriod5Min), latches), c.result)
            << c.what;
        EXPECT_EQ(bar.date, c.key) << c.what;
        EXPECT_EQ(bar.close, 1010) << c.what;
    }
}

TEST_F(LiveBarTest, DayPageTakesTheQuotesHighAndLow)
{
    // The bar's range is wider than the quote's on both sides. A day quote carries the high and
    // low of the whole day, so they replace 1500 and 700 instead of being merged with them.
    DayRecord bar = Bar(20240102, 1000, 1000);
    bar.high = 1500;
    bar.low = 700;
    EXPECT_EQ(MergeQuoteIntoBar(bar, Quote(1010, 0), 100, nullptr, stock, Page(kPeriodDay), latches),
              LiveBarResult::Updated);
    EXPECT_EQ(bar.high, 1200);
    EXPECT_EQ(bar.low, 900);
    EXPECT_EQ(bar.date, 20240102);
}

TEST_F(LiveBarTest, VolumeCountsFromThePreviousQuoteByTheLot)
{
    const LiveBarPage minutes = Page(kPeriod1Min);
    DayRecord bar = Bar(MinuteKey(20240102, 10, 1), 1000, 1000);
    bar.volume = 777;
    const int index = MinuteIndexAt(10, 0);
    // With no earlier quote the 50000 shares cannot be assigned to this minute, so the bar keeps
    // 777 and the figure is only remembered. The next quote adds (50500 - 50000) / 100 = 5 lots,
    // giving 782.
    MergeQuoteIntoBar(bar, Quote(1000, 50000), index, nullptr, stock, minutes, latches);
    EXPECT_EQ(bar.volume, 777u) << "the first quote has nothing to count from";
    EXPECT_EQ(stock.lastVolume, 50000);
    MergeQuoteIntoBar(bar, Quote(1000, 50500), index, nullptr, stock, minutes, latches);
    EXPECT_EQ(bar.volume, 782u) << "500 shares in lots of 100";

    // Kind 0xA takes the quote's lot size; 0 counts as 1.
    OverlayStock other{nullptr, 0, nullptr};
    // A remembered volume of 1000 makes the first quote count. The new bar gets 1500 - 1000 = 500
    // with a lot size of 1, and it starts from that difference, not from the volume of the bar
    // before.
    other.lastVolume = 1000;
    DayRecord next = Bar(MinuteKey(20240102, 10, 1), 1000, 1000);
    BarQuote quote = Quote(1000, 1500);
    quote.lotSize = 0;
    EXPECT_EQ(MergeQuoteIntoBar(next, quote, MinuteIndexAt(10, 5), nullptr, other, Page(kPeriod1Min, "600001", 0x110A),
                                latches),
              LiveBarResult::NewBar);
    EXPECT_EQ(next.volume, 500u);
}

TEST_F(LiveBarTest, EachPageHasItsOwnLatch)
{
    MakeCut("KLINE;VOL;", kPeriod5Min);
    // MakeCut destroys whatever the member holds, so the first page is moved out before the second
    // is made.
    std::unique_ptr<CCutTechAnalysis> first = std::move(cut);
    MakeCut("KLINE;VOL;", kPeriod5Min);
    CCutTechAnalysis& second = *cut;
    // Yesterday's last bar and today's opening quote: the sessions fall
    // back, so the first page latches.
    DayRecord bar = Bar(MinuteKey(20240101, 14, 55), 1000, 1000);
    EXPECT_EQ(first->MergeQuoteIntoBar(bar, Quote(1000, 0), MinuteIndexAt(9, 33), nullptr, nullptr),
              LiveBarResult::NewBar);
    // An after-close quote on the closing bar: only the latched page starts one.
    const int afterClose = 245;
    DayRecord closing = Bar(MinuteKey(20240102, 15, 0), 1000, 1000);
    // Merging changes the bar it is given, so each page gets its own copy of the same closing bar.
    DayRecord same = closing;
    EXPECT_EQ(second.MergeQuoteIntoBar(same, Quote(1000, 0), afterClose, nullptr, nullptr), LiveBarResult::Updated);
    EXPECT_EQ(first->MergeQuoteIntoBar(closing, Quote(1000, 0), afterClose, nullptr, nullptr),
              LiveBarResult::NewBar);
    first.reset();
}

// ---------------------------------------------------------------- stock change and cursor detail
TEST_F(KLineDataTest, SameStockOnlyTellsTheView)
{
    MakeCut();
    Request();
    AnswerBars(Bars(30));
    // The overlay, the zoom and the loaded bars are the state a real stock change would reset;
    // choosing the same stock must leave all of it alone and still inform the page once.
    ASSERT_EQ(cut->AddOverlay(ListedStock(0x1100, "1A0001"), kPaneIdCompared, "KLINE", 1), 0);
    cut->SetZoomLevel(7);
    const size_t told = page->changed.size();
    const size_t figures = cut->Figures().size();
    EXPECT_EQ(cut->ChangeStock(ListedStock(0x1101, "600000")), 0);
    EXPECT_EQ(page->changed.size(), told + 1);
    EXPECT_EQ(cut->Stocks().size(), 2u);
    EXPECT_EQ(cut->Figures().size(), figures);
    EXPECT_EQ(cut->GetZoomLevel(), 7);
    EXPECT_EQ(cut->Stocks().front()->backupCount, 30);
}

TEST_F(KLineDataTest, ShiftKeepsTheZoomOfTheOldStock)
{
    MakeCut();
    // The first pass goes to 510050 with Shift held and the second back to 600000 without it, so
    // both passes are real changes of stock.
    for (const bool shift : {true, false}) {
        cut->SetZoomLevel(7);
        cut->SetScales(2.0f, 3.0f);
        {
            // The key state ends with this block, so Shift is back to normal before the checks
            // run.
            const ScopedKeyState key(VK_SHIFT, shift);
            const char* code = shift ? "510050" : "600000";
            cut->ChangeStock(ListedStock(shift ? 0x1104 : 0x1101, code));
        }
        // Without Shift the zoom goes back to the default level, 9.
        EXPECT_EQ(cut->GetZoomLevel(), shift ? 7 : 9);
        EXPECT_EQ(cut->GetHorizontalScale(), shift ? 2.0f : 1.0f);
        EXPECT_EQ(cut->GetVerticalScale(), shift ? 3.0f : 1.0f);
        EXPECT_EQ(page->shown.back(), cut->GetStock()->code);
        EXPECT_EQ(cut->Stocks().front()->code, cut->GetStock()->code);
        EXPECT_EQ(cut->GetCursorIndex(), -1);
    }
}

TEST_F(KLineDataTest, CursorDetailScalesVolumesAndAmounts)
{
    const StockCode stock = ListedStock(0x1101, "600000")->code;
    StockCode forex{};
    forex.marketType = 0x8101;
    std::memcpy(forex.code, "EURUSD", 6);
    CursorDetailRecord record;
    record.date = 20240105;
    record.open = 10000;
    record.high = 10500;
    record.low = 9800;
    record.close = 10200;
    record.previousClose = 10000;
    // Each call starts from a copy of the base record, so only the volume and amount differ. In
    // the texts below, 亿 is 100 million and 万 is ten thousand. Volumes are plain counts, while the
    // larger amounts read as thousands: 3000000 stands for 3 billion, or 30.00亿.
    auto withVolume = [&](uint32_t volume, int32_t amount) {
        CursorDetailRecord r = record;
        r.volume = volume;
        r.amount = amount;
        return BuildCursorDetail(r, stock, "tip").lines;
    };
    // date, open, high, low, close, volume, amount, change, turnover, amplitude, tip
    EXPECT_EQ(withVolume(2500000000u, 0).at(5), " 25亿");
    EXPECT_EQ(withVolume(3500000u, 0).at(5), " 350万");
    EXPECT_EQ(withVolume(999999u, 0).at(5), " 999999");
    EXPECT_EQ(withVolume(0, 250000000).at(6), " 2.50千亿");
    EXPECT_EQ(withVolume(0, 3000000).at(6), " 30.00亿");
    EXPECT_EQ(withVolume(0, 9).at(6), " 9");
    EXPECT_EQ(withVolume(0, 0).size(), 11u);
    EXPECT_EQ(withVolume(0, 0).front(), " 240105");
    EXPECT_EQ(withVolume(0, 0).back(), " tip");

    const CursorDetail fx = BuildCursorDetail(record, forex, "");
    EXPECT_EQ(fx.kind, kDetailStock | kDetailForex);
    // The 11 lines of a stock lose three. An empty tip still takes its line, as the count of 10 in
    // the next case also shows.
    EXPECT_EQ(fx.lines.size(), 8u) << "no volume, amount or turnover";

    CursorDetailRecord first = record;
    // Without a previous close there is nothing to take a percentage of: the change line shows
    // zero and the amplitude line is left out.
    first.previousClose = 0;
    const std::vector<std::string> lines = BuildCursorDetail(first, stock, "").lines;
    EXPECT_EQ(lines.size(), 10u) << "no amplitude";
    EXPECT_EQ(lines.at(7), FormatIntValueText(0, 0, first.close, 2, kValuePercent));
}

TEST_F(KLineDataTest, CursorDetailFollowsTheCursorBar)
{
    MakeCut();
    Request();
    std::vector<DayRecord> bars = Bars(3);
    // The bar before the cursor supplies the base of 10000. The change is 10300 - 10000 = 300, or
    // 3%, and the amplitude is 10600 - 10100 = 500, or 5%.
    bars[1].close = 10000;
    bars[2].close = 10300;
    bars[2].high = 10600;
    bars[2].low = 10100;
    AnswerBars(bars);
    cut->SetCursorMode(1);
    cut->SetCursorIndex(2);
    cut->UpdateCursorDetail(page.get(), nullptr);
    const std::vector<std::string>& lines = cut->GetCursorDetail().lines;
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[7], FormatIntValueText(300 * 100, 0, 10000, 2, kValuePercent));
    EXPECT_EQ(lines[9], FormatIntValueText(500 * 100, 0, 10000, 2, kValuePercent));
}

// ---------------------------------------------------------------- user lines
void RemoveLineFiles()
{
    // Line files stay on disk between runs, so the test removes them both before and after its
    // work.
    for (const char* code : {"600000", "600001"})
        kx::DeleteFilePath(kxtest::LineFilePath(code));
}

// A trend line dragged out on the main pane as the mouse does it.
void DrawTrendLine(CDrawTechKLine& main, CKxView& view)
{
    const CRect chart = main.GetChartRect();
    // With the trend line tool chosen, the press near the lower left captures a new line and the
    // move drags its end to the upper part. Command 0 puts the tool away again. A failed ASSERT
    // leaves only this helper, not the test that called it.
    view.SetToolCommand(30294);
    ASSERT_EQ(main.HitTest(chart.left + 40, chart.bottom - 40, &view, TRUE, 0), kToolCaptured);
    main.MoveHandleTo(kToolCaptured, chart.left + 200, chart.top + 40, &view);
    view.SetToolCommand(0);
}

// The lines drawn on a security are written when the page leaves it and read
// again with its first day bars, once; a security without lines gets no file,
// and a page that never read the file leaves it alone.
TEST_F(KLineDataTest, UserLinesFollowTheirSecurityThroughItsLineFile)
{
    InstallDrawingTools();
    RemoveLineFiles();
    MakeCut();
    Request();
    AnswerBars(Bars(30));
    CDrawTechKLine* main = cut->FindFigure(kPaneIdMain);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->Tools().empty());
    DrawTrendLine(*main, *page);
    ASSERT_EQ(main->Tools().size(), 1u);

    // Leaving the security writes its line and empties the pane. The same figure object serves the
    // next security, so main stays usable until the cut is destroyed.
    cut->ChangeStock(ListedStock(0x110A, "600001"));
    EXPECT_TRUE(main->Tools().empty());
    EXPECT_EQ(kxtest::LinesOnFile("600000"), 1);
    Request();
    AnswerBars(Bars(30));
    EXPECT_TRUE(main->Tools().empty());
    cut->ChangeStock(ListedStock(0x1101, "600000"));
    // -1 means there is no file, while 0 means a file without lines; the checks further down rely
    // on the difference.
    EXPECT_EQ(kxtest::LinesOnFile("600001"), -1) << "a security without lines got a file";

    Request();
    // A quote pushed before the bars starts the page's bars with its own.
    Deliver(QuotePush(cut->GetStock()->code, 241, 10500, 10600, 10400, 10550, 900000, 9e6f));
    ASSERT_EQ(cut->Stocks().front()->backupCount, 1);
    AnswerBars(Bars(30));
    AnswerBars(Bars(31));  // later bars read nothing more
    // One line and not two: a second reading with the later bars would have added it again.
    ASSERT_EQ(main->Tools().size(), 1u);
    EXPECT_EQ(main->Tools()[0]->GetTypeId(), 30294);

    main->DoToolCommand(page.get(), 3, TRUE);
    // Closing the page also writes the file. It existed before, so it is rewritten with no lines
    // instead of being left with the deleted one. The main pointer is invalid from here on.
    cut.reset();
    EXPECT_EQ(kxtest::LinesOnFile("600000"), 0) << "the deleted line stayed in the file";

    // This page gets no day bars, so it never reads the line file. The two lines drawn on it must
    // not reach the file, which stays at 0.
    MakeCut();
    DrawTrendLine(*cut->FindFigure(kPaneIdMain), *page);
    DrawTrendLine(*cut->FindFigure(kPaneIdMain), *page);
    cut->ChangeStock(ListedStock(0x110A, "600001"));
    EXPECT_EQ(kxtest::LinesOnFile("600000"), 0) << "lines drawn before the file was read replaced it";
    RemoveLineFiles();
    SetDrawingToolFactory(nullptr);
}

}  // namespace
}  // namespace kxklinetest

namespace kxklinetest {
namespace {

// The built-in layout names formulas an installation may not have: a pane
// of an unknown formula is left out, and the titles of the main pane's
// overlays follow each other on the title line.
TEST_F(KLineDataTest, UnknownFormulasMakeNoPaneAndTheMainTitlesStayApart)
{
    const PageFormulas formulas;
    // Without the fixture's factory, which accepts any name, the panes depend on the formulas that
    // really exist. "a1" and "a2" are unknown and disappear, while "ma" and "boll" are found in
    // spite of their lower case and keep it in the layout text.
    SetKLineIndicatorFactory(nullptr);
    MakeCut("KLINE,ma,boll;a1;MACD;a2;");
    EXPECT_EQ(cut->LayoutText(), "KLINE,ma,boll;MACD;");
    ASSERT_EQ(cut->PaneGroups().size(), 2u);
    EXPECT_EQ(cut->GetAxisFigure()->GetIndicator()->GetName(), "MACD");
    Request();
    AnswerBars(Bars(120));

    kxfigtest::Canvas canvas(1000, 700, GetChartColorItem(4)->m_color);
    // The cursor is put on the last of the 120 bars, where even the 60-bar average has a value to
    // show in the title.
    for (CKxBase* child : cut->Figures())
        static_cast<CDrawTechKLine*>(child)->SetCursorIndex(119, page.get(), nullptr);
    for (CKxBase* child : cut->LayoutChildren())
        static_cast<CKxDrawObj*>(child)->Draw(&canvas.dc, nullptr);
    std::vector<RECT> titles;
    // The overlays are drawn once more in their order, and each title rectangle is read right
    // after its own figure was drawn.
    for (int32_t id : cut->PaneGroups().front()->Members()) {
        CDrawTechKLine* figure = cut->FindFigure(id);
        figure->Draw(&canvas.dc, nullptr);
        titles.push_back(figure->GetValueTextRect());
    }
    ASSERT_EQ(titles.size(), 3u);
    // A title must have some width and start no further left than the end of the one before. The
    // width check matters, since an empty rectangle could satisfy the position check alone.
    for (size_t i = 1; i < titles.size(); ++i) {
        EXPECT_GT(titles[i].right, titles[i].left) << "overlay " << i << " drew no title";
        EXPECT_GE(titles[i].left, titles[i - 1].right) << "overlay " << i << " writes over the one before";
    }
    // The picture goes to the program folder under a fixed name, so each run replaces the one
    // before.
    const std::string path = kx::GetProgramFolder() + "kline-default-layout.png";
    EXPECT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
}

}  // namespace
}  // namespace kxklinetest
