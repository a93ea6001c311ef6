/*
 * Feeds hand-built tick answers and pushes to the tick detail table and checks the records, row
 * texts, key handling and part count that result. The fixture registers one market for each class
 * of security, because the rules for keeping a tick differ between them. A test usually creates a
 * window, lets the table send a request into a recorder, and delivers an answer built from that
 * same table. Pushes are delivered afterwards and extend the records the answer left. Markets and
 * hooks are shared by the whole program, so the fixture releases the markets around each test, and
 * tests that set hooks clear them again.
 */
#include "DetailTestSupport.h"
#include "GridHost.h"
#include "GridTableKeys.h"
#include "GridTrendDetail.h"

#include <PublicData.h>
#include <StockManager.h>

#include <kxplat/Messages.h>

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kHongKong = 0x2101;
constexpr uint16_t kFutures = 0x4101;
constexpr uint16_t kForeign = 0x5101;

class TrendDetailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        RegisterDetailMarket({{kShanghaiA, "600000", "蒲帆银行"}, {kShanghaiA, "600004", "碧源机场"}});
        RegisterDetailMarket({{kHongKong, "00005", "恒峰控股"}});
        RegisterDetailMarket({{kFutures, "IF01", "沪深当月"}});
        RegisterDetailMarket({{kForeign, "CL", "原油"}});
        RegisterDetailMarket({{kForex, "EURUSD", "欧元"}});
    }
    void TearDown() override { ReleaseAllMarkets(); }

    // Sends the table's request and answers it with the ticks.
    template <class Window>
    void Answer(Window& w, uint16_t type, const std::string& code, const std::vector<TickRecord>& ticks)
    {
        // The recorder has to exist before the request, so that the packets land in it. The answer
        // is built from the table only after RequestData, when the table's request state is
        // current.
        RequestRecorder recorder(&w.host);
        w.table.RequestData(0, 0, 0, 0);
        Deliver(w.table, TickAnswer(w.table, CodeOf(type, code), ticks));
    }

    // Reads the volumes after the table has processed them. For stocks these are the differences
    // between running totals, not the totals that were delivered.
    static std::vector<uint32_t> Volumes(const CGridTrendDetail& table)
    {
        std::vector<uint32_t> volumes;
        for (const auto& record : table.Records())
            volumes.push_back(static_cast<uint32_t>(record->volume));
        return volumes;
    }
};

TEST_F(TrendDetailTest, RequestsTicksAndTheHongKongPush)
{
    DetailWindow<CGridTrendDetail> w(97, kShanghaiA, "600000");
    RequestRecorder recorder(&w.host);
    w.table.RequestData(0, 0, 0, 0);
    ASSERT_EQ(recorder.sends.size(), 1u);
    ASSERT_EQ(recorder.sends[0].packets.size(), 1u);
    std::vector<uint8_t> expected(28, 0);
    Put<uint16_t>(expected, 0, 0x0601);
    Put<uint8_t>(expected, 2, static_cast<uint8_t>(w.table.GetCurrentSerial()));
    Put<uint32_t>(expected, 4, w.table.GetRequesterKey());
    Put<StockCode>(expected, 8, CodeOf(kShanghaiA, "600000"));
    // A count of one, followed by the list of codes at offset 20. With one code of 8 bytes the
    // packet is 28 bytes long.
    Put<uint16_t>(expected, 16, 1);
    Put<StockCode>(expected, 20, CodeOf(kShanghaiA, "600000"));
    EXPECT_EQ(recorder.sends[0].packets[0], expected);

    DetailWindow<CGridTrendDetail> hk(97, kHongKong, "00005");
    hk.table.RequestData(0, 0, 0, 0);
    ASSERT_EQ(recorder.sends.size(), 2u);
    // Hong Kong adds a second packet of type 0x0A06 to the tick request, again with a count of one
    // at offset 16. Shanghai sends the tick request alone.
    ASSERT_EQ(recorder.sends[1].packets.size(), 2u);
    EXPECT_EQ(Get<uint16_t>(recorder.sends[1].packets[1], 0), 0x0A06);
    EXPECT_EQ(Get<uint16_t>(recorder.sends[1].packets[1], 16), 1);
}

TEST_F(TrendDetailTest, AnswerRecordsFollowTheMarketClass)
{
    struct Case {
        const char* name;
        uint16_t type;
        const char* code;
        std::vector<TickRecord> ticks;
        std::vector<uint32_t> volumes;
    };
    // In the first case the total 150 is dropped but still becomes the base for the next tick, so
    // 400 gives 250 and not 300. In the second, the tick at 150 repeats the price 1010 and is
    // dropped too. Hong Kong volumes are per tick, not running totals, and a zero is skipped.
    const Case cases[] = {
        // Before the close an unchanged total is dropped, a rise below a hand too.
        {"stock before close", kShanghaiA, "600000",
         {Tick(0, 1000, 100), Tick(1, 1010, 100), Tick(2, 1010, 150), Tick(3, 1020, 400)}, {100, 250}},
        // At the close an unchanged total with another price is a trade.
        {"stock at close", kShanghaiA, "600000",
         {Tick(0, 1000, 100), Tick(240, 1010, 100), Tick(240, 1010, 150), Tick(240, 1020, 400)}, {100, 0, 250}},
        {"forex order", kForex, "EURUSD", {Tick(5, 1, 1), Tick(6, 1, 1), Tick(4, 1, 1), Tick(7, 1, 1)}, {1, 1, 1}},
        {"hong kong zero volume", kHongKong, "00005", {Tick(1, 5, 300), Tick(2, 5, 0), Tick(3, 5, 200)}, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailWindow<CGridTrendDetail> w(97, c.type, c.code);
        Answer(w, c.type, c.code, c.ticks);
        EXPECT_EQ(Volumes(w.table), c.volumes);
    }
    // All forex volumes are 1, so the loop can't tell which tick was left out. The minutes can: 4
    // comes after 6 and is dropped, while the later 7 is kept.
    DetailWindow<CGridTrendDetail> forex(97, kForex, "EURUSD");
    Answer(forex, kForex, "EURUSD", cases[2].ticks);
    std::vector<int16_t> minutes;
    for (const auto& record : forex.table.Records())
        minutes.push_back(static_cast<int16_t>(record->minuteIndex));
    EXPECT_EQ(minutes, (std::vector<int16_t>{5, 6, 7}));
}

TEST_F(TrendDetailTest, EmptyAnswerAndSecondLinkKeepWhatTheTableHas)
{
    DetailWindow<CGridTrendDetail> w(97, kShanghaiA, "600000");
    Answer(w, kShanghaiA, "600000", {Tick(0, 1000, 100), Tick(1, 1000, 300)});
    // A copy, so that the pages after the empty answer can be compared with those before it.
    const auto pages = w.table.m_arPages;
    Answer(w, kShanghaiA, "600000", {});
    EXPECT_EQ(w.table.Records().size(), 2u);
    ASSERT_EQ(w.table.m_arPages.size(), pages.size());
    EXPECT_EQ(w.table.m_arPages.back().lastRow, pages.back().lastRow);

    // The table already has a security, and a link to another one must not replace it.
    PageItem other{};
    other.value0 = 97;
    other.code = CodeOf(kShanghaiA, "600004");
    w.table.SetLinkRecord(other);
    EXPECT_EQ(w.table.GetFocusStock()->code.GetCodeString(), "600000");
}

TEST_F(TrendDetailTest, PushesAddTicksOncePerNewTotal)
{
    DetailWindow<CGridTrendDetail> stock(97, kShanghaiA, "600000");
    Answer(stock, kShanghaiA, "600000", {Tick(0, 1000, 100)});
    // Offset 44 is the price and offset 48 the running total. The code picks the table's security.
    const auto push = [](uint16_t type, const char* code, int32_t total) {
        return RealtimePush(CodeOf(type, code), {{44, 1010}, {48, total}});
    };
    // The answer left a total of 100, so 500 adds a record of 400. The second push repeats the
    // total and adds nothing.
    Deliver(stock.table, push(kShanghaiA, "600000", 500));
    Deliver(stock.table, push(kShanghaiA, "600000", 500));
    EXPECT_EQ(Volumes(stock.table), (std::vector<uint32_t>{100, 400}));

    // Foreign futures answers leave no total: the first push only sets it.
    DetailWindow<CGridTrendDetail> foreign(97, kForeign, "CL");
    Answer(foreign, kForeign, "CL", {Tick(0, 70, 5)});
    // The answer's 5 isn't used as a base, or this push would add 895. It sets the base to 900,
    // and the next one adds 910 - 900 = 10.
    Deliver(foreign.table, push(kForeign, "CL", 900));
    EXPECT_EQ(foreign.table.Records().size(), 1u);
    Deliver(foreign.table, push(kForeign, "CL", 910));
    EXPECT_EQ(Volumes(foreign.table), (std::vector<uint32_t>{5, 10}));

    DetailWindow<CGridTrendDetail> futures(97, kFutures, "IF01");
    Answer(futures, kFutures, "IF01", {Tick(0, 3000, 40)});
    // Unlike foreign futures, the answer's total counts here: 45 - 40 = 5. A rise below 100 is
    // kept for futures, while a stock tick before the close would be dropped.
    Deliver(futures.table, push(kFutures, "IF01", 45));
    EXPECT_EQ(Volumes(futures.table), (std::vector<uint32_t>{40, 5}));

    DetailWindow<CGridTrendDetail> hk(97, kHongKong, "00005");
    Answer(hk, kHongKong, "00005", {Tick(10, 50, 100)});
    // Reading stops at the tick that steps back from minute 12 to 11. The tick of minute 13 behind
    // it is therefore left out as well, unlike in a forex answer, where later ticks are still
    // taken.
    Deliver(hk.table, HongKongTickPush(CodeOf(kHongKong, "00005"),
                                       {Tick(11, 51, 10), Tick(12, 52, 20), Tick(11, 53, 30), Tick(13, 54, 40)}));
    EXPECT_EQ(Volumes(hk.table), (std::vector<uint32_t>{100, 10, 20}));
}

TEST_F(TrendDetailTest, RowTextsOfTimeDirectionAndFuturesTrades)
{
    DetailWindow<CGridTrendDetail> w(97, kShanghaiA, "600000");
    Answer(w, kShanghaiA, "600000",
           {Tick(0, 1000, 100, 990, 1000, 5), Tick(0, 990, 300, 990, 1000, 7), Tick(1, 1000, 500, 990, 1000)});
    // The first tick of a minute shows the time, with minute 0 as 09:30. A further tick in the
    // same minute shows only its seconds, here 7.
    EXPECT_EQ(ColumnTexts(w.table, 11000), (std::vector<std::string>{"09:30", "   .07", "09:31"}));
    // The sign compares a tick's price with the buy and sell prices of the record before it, not
    // with its own. The second trades at 990, the earlier buy price, and the third at 1000, the
    // earlier sell price.
    const std::vector<std::string> hands = ColumnTexts(w.table, 11005);
    ASSERT_EQ(hands.size(), 3u);
    EXPECT_EQ(hands[0][0], ' ');  // no previous record
    EXPECT_EQ(hands[1][0], '-');  // at the previous buy price
    EXPECT_EQ(hands[2][0], '+');  // at the previous sell price

    struct Case {
        uint32_t volume;
        uint8_t side;
        const char* action;
    };
    // The open interest falls from 50 to 47 in each case. When the volume equals that fall of 3,
    // both sides closed. With a volume of 10, the side byte decides between the other two texts.
    for (const Case c : {Case{10, 1, " 空平"}, Case{10, 0, " 多平"}, Case{3, 0, " 双平"}}) {
        SCOPED_TRACE(c.action);
        DetailWindow<CGridTrendDetail> f(97, kFutures, "IF01");
        Answer(f, kFutures, "IF01", {Tick(0, 3000, 100, 0, 0, 0, 50), Tick(1, 3000, 100 + c.volume, 0, 0, 0, 47, c.side)});
        EXPECT_EQ(ColumnTexts(f.table, 11007), (std::vector<std::string>{" ", "-3"}));
        EXPECT_EQ(ColumnTexts(f.table, 11008), (std::vector<std::string>{" ", c.action}));
    }
}

TEST_F(TrendDetailTest, EscapeCancelsTheSortBeforeLeavingThePage)
{
    DetailWindow<CGridTrendDetail> w(97, kShanghaiA, "600000");
    Answer(w, kShanghaiA, "600000", {Tick(0, 1000, 100), Tick(1, 1020, 300), Tick(2, 1010, 500)});
    int pageRequests = 0;
    GetDetailFrameHooks().requestActiveView = [&] { ++pageRequests; };
    // A click on the price heading in row 0 sorts the table, which gives the first CancelSort
    // something to undo.
    w.table.OnFixedRowClick(GridCellId{0, w.table.FindColumnById(11001)}, -1);
    EXPECT_EQ(ColumnTexts(w.table, 11001)[0].substr(1), "10.00");
    // The first call only ends the sort. The second finds no sort and asks for the active view.
    // Both return true, so the key counts as handled either way.
    EXPECT_TRUE(w.table.CancelSort(0));
    EXPECT_EQ(pageRequests, 0);
    EXPECT_TRUE(w.table.CancelSort(0));
    EXPECT_EQ(pageRequests, 1);
    GetDetailFrameHooks().requestActiveView = nullptr;
}

TEST_F(TrendDetailTest, EnterDoesNotOpenTheRowSecurity)
{
    DetailWindow<CGridTrendDetail> w(97, kShanghaiA, "600000");
    Answer(w, kShanghaiA, "600000", {Tick(0, 1000, 100), Tick(1, 1020, 300)});
    int opened = 0;
    TableKeyHooks& hooks = GetTableKeyHooks();
    // The comma expression counts the call and then returns a null window, so nothing is opened
    // even if the hook runs.
    hooks.openPageFileOf = [&](CWnd*, uint16_t, int) { return ++opened, static_cast<CWnd*>(nullptr); };
    hooks.openPageByType = [&](int, int) { return ++opened, static_cast<CWnd*>(nullptr); };
    SendKey(w.table, VK_RETURN);
    hooks.openPageFileOf = nullptr;
    hooks.openPageByType = nullptr;
    EXPECT_EQ(opened, 0);
}

TEST_F(TrendDetailTest, PartCountFollowsThePageFrame)
{
    CWnd frame;
    auto& hooks = GetDetailFrameHooks();
    GetGridHostHooks().parentChildFrame = [&](CWnd*) { return &frame; };
    struct Case {
        const char* name;
        int pageType;
        int split;
        uint32_t options;
        int parts;
    };
    const Case cases[] = {
        {"report page", 26023, 0, 0, 2},
        {"split page", 26043, 0, 0, 1},
        {"multi-view split page", 26043, 4, 0, 2},
        {"split page under the option", 26043, 0, 0x80, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.pageType = [&](CWnd*) { return c.pageType; };
        hooks.splitSetting = [&](CWnd*) { return c.split; };
        const uint32_t saved = GetPublicData()->m_dwOptions;
        // Both bits of 0x84 are cleared first, so the options left in the shared data can't
        // influence a case. Only the last case sets 0x80.
        GetPublicData()->m_dwOptions = (saved & ~0x84u) | c.options;
        // The part count is settled while the window is created. The saved options can therefore
        // be restored before the check.
        DetailWindow<CGridTrendDetail> w(97, kShanghaiA, "600000");
        GetPublicData()->m_dwOptions = saved;
        EXPECT_EQ(w.table.m_nParts, c.parts);
    }
    // The hooks refer to the loop's cases and to the local frame, so they must be cleared before
    // the test returns.
    hooks = DetailFrameHooks{};
    GetGridHostHooks().parentChildFrame = nullptr;
}

}  // namespace
