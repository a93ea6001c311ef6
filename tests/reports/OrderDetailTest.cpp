// The order-book detail of one day: the request per security and day, the
// day commands, answers of other days, pushes while today is shown, and the
// flag wait of the price alarm list.
#include "DlgHisBuySellSetDate.h"
#include "GridHisBuySellOrder.h"
#include "PanelServices.h"
#include "PanelTestSupport.h"
#include "RequestBatch.h"

#include <DateTools.h>
#include <StockManager.h>

#include <thread>

namespace {

// The detail table stands in a page view with a title strip.
class TitledOrderDetail : public CGridHisBuySellOrder {
public:
    // Gives the table the fixture's window as its page view. Open sets it before the first
    // request, because a request also sets the title.
    CWnd* GetHostView() override { return hostView; }
    CWnd* hostView = nullptr;
};

// Each test opens a detail table for one security, looks at the requests collected in sent and
// feeds the table answers made by DayAnswer. Today is the date in the market's info, which
// SetTradingDate changes, while the table's own day is m_selectedDate. How the two compare decides
// the day field of a request, the wording of the title and whether pushes count. A hook collects
// the titles and checks the security they are set for.
class OrderDetailTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        GetPanelFrameServices().setViewTitle = [this](CWnd*, const std::string& text, const StockCode& code) {
            titles.push_back(text);
            EXPECT_EQ(code, CodeOf(kPanelShanghai, "600000"));
            return true;
        };
    }

    static void SetTradingDate(uint16_t type, int32_t date) { GetMarketInfoOfType(type)->date = date; }

    std::unique_ptr<DetailWindow<TitledOrderDetail>> Open(uint16_t type = kPanelShanghai,
                                                          const std::string& code = "600000")
    {
        auto w = std::make_unique<DetailWindow<TitledOrderDetail>>(104, type, code, 40);
        w->table.hostView = &host;
        return w;
    }

    static std::vector<uint8_t> DayAnswer(CKxGridTable& table, const std::vector<BuySellOrderEntry>& entries,
                                          int32_t date = 0, uint16_t type = 1538)
    {
        return OrderBookAnswer(type, table.GetRequesterKey(), CodeOf(kPanelShanghai, "600000"), entries, date);
    }

    std::vector<std::string> titles;
};

TEST_F(OrderDetailTest, AsksTodayWithDayZeroOncePerDay)
{
    auto w = Open();
    EXPECT_EQ(w->table.m_selectedDate, kPanelTradingDate);
    w->table.RequestData(-1, -1, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& request = sent[0].bytes;
    ASSERT_EQ(request.size(), 36u);
    EXPECT_EQ(Get<uint16_t>(request, 0), 1538);
    EXPECT_EQ(Get<uint32_t>(request, 4), w->table.GetRequesterKey());
    EXPECT_EQ(Get<uint16_t>(request, 16), 0xFFF0);
    EXPECT_EQ(Get<int16_t>(request, 28), -1);
    EXPECT_EQ(Get<uint16_t>(request, 30), 0);
    // The table holds the real trading date, but a request for the current day carries 0.
    EXPECT_EQ(Get<int32_t>(request, 32), 0);
    EXPECT_EQ(sent[0].mode, 2);
    EXPECT_EQ(sent[0].key, 1);
    EXPECT_EQ(titles, (std::vector<std::string>{"今日买卖盘明细"}));
    EXPECT_FALSE(w->table.CanShowNextDay());

    w->table.RequestData(-1, -1, 0, 0);
    EXPECT_EQ(sent.size(), 1u);
    // A day after the trading date is refused.
    w->table.OnTableCommand(CGridHisBuySellOrder::kCommandNextDay);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(w->table.m_selectedDate, kPanelTradingDate);
}

TEST_F(OrderDetailTest, PreviousDayAcrossTheLeapDay)
{
    SetTradingDate(kPanelShanghai, 20240315);
    auto w = Open();
    // Set without a request, so the first packet in sent comes from the command. The step has to
    // follow the calendar: 20240301 less one as a plain number would be 20240300, which is no
    // date.
    w->table.m_selectedDate = 20240301;
    w->table.OnTableCommand(CGridHisBuySellOrder::kCommandPreviousDay);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Get<int32_t>(sent[0].bytes, 32), 20240229);
    EXPECT_EQ(titles, (std::vector<std::string>{"2024年2月29日买卖盘明细"}));
    EXPECT_TRUE(w->table.CanShowNextDay());
    w->table.OnTableCommand(CGridHisBuySellOrder::kCommandNextDay);
    ASSERT_EQ(sent.size(), 2u);
    // 20240301 lies before the trading date of 20240315, so the field holds the date itself and
    // not 0.
    EXPECT_EQ(Get<int32_t>(sent[1].bytes, 32), 20240301);
}

TEST_F(OrderDetailTest, AnswerOfAnotherDayMovesTheSelectedDateNotTheTitle)
{
    SetTradingDate(kPanelShanghai, 20240315);
    auto w = Open();
    w->table.m_selectedDate = 20240304;
    w->table.RequestData(-1, -1, 0, 0);
    Deliver(w->table, DayAnswer(w->table, {Snapshot(1, 1001, 1000)}, 20240301));
    // The day commands count from this field, so the next step starts at the day the answer
    // brought, 1 March, while the title keeps the day that was asked for.
    EXPECT_EQ(w->table.m_selectedDate, 20240301);
    EXPECT_EQ(w->table.Orders().size(), 1u);
    EXPECT_EQ(titles, (std::vector<std::string>{"2024年3月4日买卖盘明细"}));
}

TEST_F(OrderDetailTest, TradeVolumesInWholeHands)
{
    auto w = Open();
    w->table.RequestData(-1, -1, 0, 0);
    Deliver(w->table, DayAnswer(w->table, {Snapshot(1, 1001, 1000), Snapshot(2, 1002, 1500), Snapshot(3, 1003, 1500),
                                           Snapshot(4, 1004, 1550, 0)}));
    const std::vector<std::string> trades = ColumnTexts(w->table, 11082);
    ASSERT_EQ(trades.size(), 4u);
    // Differences of the running totals, cut to whole hands of 100: 1000, 500, 0 and 50 give 10,
    // 5, the empty text and 0. An unchanged total is thus told apart from a trade below one hand.
    const std::vector<std::string> volumes = {"?10", "?5", "?－", "?0"};
    for (size_t i = 0; i < trades.size(); ++i)
        EXPECT_EQ(Lines(trades[i])[2], volumes[i]) << i;
    EXPECT_EQ(Lines(trades[0])[0], "09:31");
    EXPECT_EQ(Lines(ColumnTexts(w->table, 11083)[0]), (std::vector<std::string>{"+10.02", "?20", " 10.00", "?10"}));

    // Answers without records, of the futures layout or of a count beyond
    // the envelope change nothing.
    Deliver(w->table, DayAnswer(w->table, {}));
    // The record is built like the accepted ones, so the type 1544 is what makes the table turn it
    // away.
    Deliver(w->table, DayAnswer(w->table, {Snapshot(9, 1000, 10)}, 0, 1544));
    std::vector<uint8_t> cut = DayAnswer(w->table, {Snapshot(9, 1000, 10)});
    Put<int32_t>(cut, 24, 3);
    Deliver(w->table, cut);
    EXPECT_EQ(w->table.Orders().size(), 4u);
}

TEST_F(OrderDetailTest, PushesWhileTodayIsShown)
{
    auto w = Open();
    w->table.RequestData(-1, -1, 0, 0);
    Deliver(w->table, DayAnswer(w->table, {Snapshot(1, 1001, 1000)}));
    const StockCode code = CodeOf(kPanelShanghai, "600000");
    const auto push = RealtimePush(code, {{8, 5}, {12, 200}, {44, 1003}, {48, 1200}, {56, 1002}, {60, 300}, {96, 1004}});
    Deliver(w->table, push);
    Deliver(w->table, push);
    ASSERT_EQ(w->table.Orders().size(), 2u);
    const BuySellOrderEntry& pushed = *w->table.Orders().back();
    EXPECT_EQ(pushed.minute, 5);
    EXPECT_EQ(pushed.price, 1003);
    EXPECT_EQ(pushed.totalVolume, 1200u);
    EXPECT_EQ(pushed.bid[0].price, 1002);
    EXPECT_EQ(pushed.ask[0].price, 1004);
    // None of the pushed fields holds 1000, so the previous close has to come from data the table
    // already had.
    EXPECT_EQ(pushed.prevClose, 1000);

    // Emptied so that the message found below comes from the next push. Its total rises to 1300,
    // but a trade volume of 0 is enough to reject it.
    ClearRunLog();
    Deliver(w->table, RealtimePush(code, {{8, 6}, {12, 0}, {44, 1003}, {48, 1300}}));
    EXPECT_EQ(w->table.Orders().size(), 2u);
    EXPECT_NE(ReadRunLog().find("历史买卖盘收到错误的主推实时数据包"), std::string::npos);

    // An earlier day ignores pushes.
    SetTradingDate(kPanelShanghai, 20240108);
    Deliver(w->table, RealtimePush(code, {{8, 7}, {12, 100}, {44, 1005}, {48, 1400}}));
    EXPECT_EQ(w->table.Orders().size(), 2u);
}

TEST_F(OrderDetailTest, SortsByTheLevelOneAsk)
{
    auto w = Open();
    w->table.RequestData(-1, -1, 0, 0);
    Deliver(w->table, DayAnswer(w->table, {Snapshot(1, 1005, 1000), Snapshot(2, 1001, 1500), Snapshot(3, 1003, 1600)}));
    // Set before SortRecords, which sorts by it. Snapshot puts the ask one above the price, so the
    // asks stand as 1006, 1002, 1004 before sorting.
    w->table.m_bSortAscending = 1;
    w->table.SortRecords(11083);
    std::vector<int32_t> asks;
    for (const auto& record : w->table.Orders())
        asks.push_back(record->ask[0].price);
    EXPECT_EQ(asks, (std::vector<int32_t>{1002, 1004, 1006}));
}

TEST(FlagWaitTest, ReturnsOnceTheFlagHoldsTheValue)
{
    AlarmWaitFlag() = 3;
    WaitForFlagValue(3);
    EXPECT_EQ(AlarmWaitFlag().load(), 3);
    // No thread in this test stores 5, so the call itself must come to an end and leave 5 in the
    // flag.
    WaitForFlagValue(5);
    EXPECT_EQ(AlarmWaitFlag().load(), 5);
}

}  // namespace

namespace {

TEST(DayPickerTest, ShowsTheDayWithItsChineseWeekday)
{
    GridHostWnd host(400, 300);
    CDlgHisBuySellSetDate dialog(&host);
    // Set before Create so that the window opens on this day. Nothing is changed in the dialog, so
    // OnOK must leave the same value behind.
    dialog.m_time = NumberToTime(20240229);
    ASSERT_TRUE(dialog.Create(10109, &host));
    ASSERT_NE(dialog.GetDlgItem(10268), nullptr);
    // The picture shows "2024-02-29 星期四".
    SCOPED_TRACE(SaveWindowPng(dialog, "day-picker.png"));
    dialog.OnOK();
    EXPECT_EQ(dialog.m_time, NumberToTime(20240229));
    // Opened with Create and not DoModal, so the window is destroyed by hand.
    dialog.DestroyWindow();
}

}  // namespace
