// The interval statistics: the large-number format, the K-line interval and
// its date pickers, the intraday ticks with their big orders and pie, the
// tick request and answer.
#include "ChartToolTestSupport.h"

#include <AreaStatisticsDlg.h>
#include <ChartToolServices.h>
#include <DialogTestSupport.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <commlet/Commlet.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DateTime.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace charttest;

namespace {

// Builds a bar whose high and low bracket its body, so open 10100 and close 10350 give high 10500
// and low 9980. Fields not named here stay zero from the value initialisation.
DayRecord KBar(int32_t date, int32_t open, int32_t close, uint32_t volume, int32_t amount)
{
    DayRecord bar{};
    bar.date = date;
    bar.open = open;
    bar.close = close;
    bar.high = std::max(open, close) + 150;
    bar.low = std::min(open, close) - 120;
    bar.volume = volume;
    bar.amount = amount;
    return bar;
}

// Twenty trading days of January 2024 around 10 yuan; volumes in lots,
// amounts in thousands.
std::vector<DayRecord> JanuaryBars()
{
    // The tests rely on there being exactly twenty bars, from 20240102 to 20240129, in ascending
    // date order.
    std::vector<DayRecord> bars;
    const int days[] = {2, 3, 4, 5, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 22, 23, 24, 25, 26, 29};
    int32_t close = 10000;
    for (size_t i = 0; i < std::size(days); ++i) {
        const int32_t open = close;
        // Gives a repeatable move between -180 and +219. The first bar moves by 0 - 180 and closes
        // at 9820; for the second 7919 % 400 is 319, so it adds 139 and closes at 9959. Each bar
        // opens at the close before it.
        close += int32_t((i * 7919) % 400) - 180;
        bars.push_back(KBar(20240100 + days[i], open, close, 80000 + uint32_t(i) * 3500, 81000 + int32_t(i) * 3550));
    }
    return bars;
}

// The volume is the running total of the day in shares, not the tick's own trade, so a list of
// ticks must carry rising totals. The ask is fixed one 0.01 step above the bid, which lets a
// caller put the price on either side by choosing the bid.
TickRecord Tick(uint16_t minute, int32_t price, int32_t cumulative, int32_t bid)
{
    TickRecord tick{};
    tick.minute = minute;
    tick.price = price;
    tick.volume = cumulative;
    tick.bid = bid;
    tick.ask = bid + 10;
    return tick;
}

// A morning and afternoon of ticks: every fifth a big one, alternately at
// the bid and the ask.
std::vector<TickRecord> DayTicks()
{
    std::vector<TickRecord> ticks;
    int32_t total = 0;
    for (int i = 0; i < 120; ++i) {
        const bool big = i % 5 == 0;
        // Of the 120 ticks 24 are big, from 80000 shares at i = 0 to 195000 at i = 115. The others
        // stay between 3000 and 12000, so the two groups never overlap. The total is what each
        // tick stores.
        total += (big ? 80000 + i * 1000 : 3000 + (i % 7) * 1500);
        const int32_t price = 10000 + (i % 13) * 10 - 60;
        const bool atBid = i % 2 == 0;
        // With an even i the price equals the bid. With an odd i the bid is 10 lower, so the price
        // equals the ask that Tick derives. The minutes run from 0 to 238 in steps of two.
        ticks.push_back(Tick(uint16_t(i * 2), price, total, atBid ? price : price - 10));
    }
    return ticks;
}

// Lays out an answer as a header, a record count at byte 16 and the records from byte 20. The
// count is passed apart from the vector so that a test can declare more records than the packet
// holds.
std::vector<uint8_t> TickAnswer(uint32_t requester, const std::vector<TickRecord>& ticks, int32_t declared)
{
    std::vector<uint8_t> bytes(20 + ticks.size() * sizeof(TickRecord), 0);
    PacketHeader header{};
    header.type = kTickAnswerType;
    header.requester = requester;
    header.code = Code(kShanghaiA, "600000");
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + 16, &declared, 4);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!ticks.empty())
        std::memcpy(bytes.data() + 20, ticks.data(), ticks.size() * sizeof(TickRecord));
    return bytes;
}

// Hands over the whole answer in one notification, with the current and total lengths equal. The
// notification and its data pointer are valid only during the call, which works because
// SendMessage returns after the dialog has handled the message.
void Deliver(CWnd& dialog, const std::vector<uint8_t>& answer)
{
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.kind = kNotifyReceived;
    notify.event = 4;
    notify.currentLength = int32_t(answer.size());
    notify.totalLength = notify.currentLength;
    notify.data = answer.data();
    dialog.SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
}

// UpdateWindow paints at once but only where something is invalid, so the whole window is
// invalidated first. Tests call this before DrawnText, so that the text read belongs to the
// current state.
void Paint(CWnd& dialog)
{
    dialog.Invalidate();
    dialog.UpdateWindow();
}

// Plays a user's date choice: it sets the control and then sends the change notification itself,
// so that the dialog's handler runs. Control and notification carry the same date. For 20240112
// the divisions give year 2024, month 1 and day 12.
void ChangePicker(CWnd& dialog, UINT id, int32_t date)
{
    SYSTEMTIME time{};
    time.wYear = WORD(date / 10000);
    time.wMonth = WORD(date / 100 % 100);
    time.wDay = WORD(date % 100);
    static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->SetTime(&time);
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = dialog.GetDlgItem(id)->m_hWnd;
    change.nmhdr.idFrom = id;
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.st = time;
    dialog.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&change));
}

// Packs the control's date back into the form ChangePicker takes, so 12 January 2024 reads as
// 20240112.
int32_t PickerDate(CWnd& dialog, UINT id)
{
    SYSTEMTIME time{};
    static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->GetTime(&time);
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

// Replaces the shared tick request service with one that records the packet and its connection
// class, so no network is needed. The tables are built first because the tests look up their stock
// with Stock.
class AreaStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeStockTables();
        saved = ChartToolServices::Get();
        // Only the latest packet is kept, since assign replaces the former one. The bytes are
        // copied, so they can be examined after the caller's buffer is gone.
        ChartToolServices::Get().sendRequest = [this](const void* packet, int length, int connectionClass) {
            sent.assign(static_cast<const uint8_t*>(packet), static_cast<const uint8_t*>(packet) + length);
            sentClass = connectionClass;
            return 1;
        };
    }
    // The installed lambda holds a pointer to this fixture, so the services must be put back
    // before the fixture is destroyed.
    void TearDown() override { ChartToolServices::Get() = saved; }

    ChartToolServices saved;
    std::vector<uint8_t> sent;
    int sentClass = 0;
};

}  // namespace

TEST(LargeValueFormat, VolumesAndAmounts)
{
    // The result is the value as rounded for display, not the input: 56789 is shown as 5.68万 and
    // returns 56800. 万 is ten thousand and 亿 a hundred million. Amounts come in thousands, so
    // 250000 means 250 million, or 2.50亿. The scale multiplies first, so 6000000 with scale 1000
    // is 60.00亿.
    const struct {
        double value;
        int scale;
        LargeValueKind kind;
        const char* text;
        double returned;
    } cases[] = {
        {123456789, 1, LargeValueKind::Volume, "1.23亿", 123000000},
        {56789, 1, LargeValueKind::Volume, "5.68万", 56800},
        {999, 1, LargeValueKind::Volume, "999", 999},
        {6000000, 1000, LargeValueKind::Volume, "60.00亿", 6000000000},
        {5, 1000, LargeValueKind::Volume, "5000", 5000},
        {250000, 1, LargeValueKind::Amount, "2.50亿", 250000000},
        {50, 1, LargeValueKind::Amount, "5.00万", 50000},
        {5, 1, LargeValueKind::Amount, "5000.00", 5000},
        {150000000, 1, LargeValueKind::Amount, "1.50千亿", 150000000000},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_DOUBLE_EQ(FormatLargeValue(text, c.value, c.scale, c.kind), c.returned) << c.value;
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(KLineInterval, OneRecordAndSumsThatOverflowSwitchToThousands)
{
    const DayRecord one[] = {KBar(20240105, 10100, 10350, 5000, 60)};
    KLineIntervalStats stats;
    ASSERT_TRUE(ComputeKLineStats(one, 1, 20240105, 20240105, stats));
    EXPECT_EQ(stats.open, 10100);
    EXPECT_EQ(stats.close, 10350);
    EXPECT_EQ(stats.Count(), 1);

    // Each value fits its own field, but the sums do not: 6000000000 exceeds 32 unsigned bits and
    // 4000000000 exceeds 32 signed bits. The results are therefore kept in thousands, as 6000000
    // and 4000000, and the flags tell the reader which unit applies.
    const DayRecord big[] = {KBar(20240104, 10000, 10000, 3000000000u, 2000000000),
                             KBar(20240105, 10000, 10000, 3000000000u, 2000000000)};
    // A start of 0 lies before every record and still succeeds, with both records counted. Only
    // the end decides the failure checked below.
    ASSERT_TRUE(ComputeKLineStats(big, 2, 0, 20240105, stats));
    EXPECT_TRUE(stats.volumeInThousands);
    EXPECT_EQ(stats.volume, 6000000u);
    EXPECT_TRUE(stats.amountInThousands);
    EXPECT_EQ(stats.amount, 4000000);

    EXPECT_FALSE(ComputeKLineStats(big, 2, 0, 20240101, stats)) << "an end before the first record";
}

TEST_F(AreaStatisticsTest, KLineFormDrawsTheIntervalAndClampsItsPickers)
{
    const std::vector<DayRecord> bars = JanuaryBars();
    CAreaStatisticsDlg dialog(Stock(kShanghaiA, "600000"), bars.data(), int(bars.size()), 1);
    std::string count, volume, average;
    int32_t clampedStart = 0, earliest = 0;
    // The texts and dates are copied out while the window exists, and the checks follow once the
    // dialog has closed.
    RunModal(dialog, [&] {
        Paint(dialog);
        count = dialog.DrawnText(10359);
        volume = dialog.DrawnText(21044);
        average = dialog.DrawnText(21046);
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "interval-kline.png");
        // The end has to move first. With the end still at 29 January, a start of 20 January would
        // be valid and nothing would be clamped.
        ChangePicker(dialog, 10356, 20240112);
        ChangePicker(dialog, 10355, 20240120);
        clampedStart = PickerDate(dialog, 10355);
        ChangePicker(dialog, 10355, 20231201);
        earliest = PickerDate(dialog, 10355);
        // Ends the modal loop; without it RunModal would not return.
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(count, "20个");
    EXPECT_FALSE(volume.empty());
    EXPECT_FALSE(average.empty());
    EXPECT_EQ(clampedStart, 20240112) << "a start past the end takes the end";
    EXPECT_EQ(earliest, 20240102) << "a start before the first record takes its date";
}

TEST_F(AreaStatisticsTest, OneRecordIndexAndOverflowAsDrawn)
{
    const DayRecord one[] = {KBar(20240105, 10100, 10350, 5000, 60)};
    CAreaStatisticsDlg single(Stock(kShanghaiA, "600000"), one, 1, 1);
    std::vector<std::string> singleTexts;
    RunModal(single, [&] {
        Paint(single);
        for (const UINT id : {10359u, 21040u, 21043u})
            singleTexts.push_back(single.DrawnText(id));
        single.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    // Prices are held in thousandths and drawn with two decimals, so 10100 becomes 10.10.
    EXPECT_EQ(singleTexts, (std::vector<std::string>{"1个", "10.10", "10.35"}));

    // The two volumes add up to 6000000000, past 32 bits, so the form has to draw a sum kept in
    // thousands. The prices are index points in thousandths, 3000.00 at the first open.
    const DayRecord big[] = {KBar(20240104, 3000000, 3010000, 3000000000u, 90000),
                             KBar(20240105, 3010000, 3020000, 3000000000u, 90000)};
    CAreaStatisticsDlg index(Stock(kShanghaiIndex, "1A0001"), big, 2, 1);
    std::string volume, average, turnover, change;
    RunModal(index, [&] {
        Paint(index);
        volume = index.DrawnText(21044);
        average = index.DrawnText(21046);
        turnover = index.DrawnText(21049);
        change = index.DrawnText(21047);
        index.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(volume, "60.00亿") << "formatted with scale 1000";
    // Average price and turnover are left blank for this index.
    EXPECT_EQ(average, "");
    EXPECT_EQ(turnover, "");
    // The change runs from the first open to the last close: 3020000 - 3000000 is 20.00 points,
    // and 20 / 3000 is 0.67%.
    EXPECT_EQ(change, "20.00(0.67%)");
}

TEST_F(AreaStatisticsTest, AnEndBeforeTheFirstRecordDrawsNothing)
{
    const std::vector<DayRecord> bars = JanuaryBars();
    CAreaStatisticsDlg dialog(Stock(kShanghaiA, "600000"), bars.data(), int(bars.size()), 0);
    // The interval ends on 30 November 2023, while the first bar is dated 2 January 2024, so there
    // is no record to count.
    const int32_t interval[4] = {20231101, 20231130, 0, 0};
    dialog.SetInterval(interval);
    std::string count;
    RunModal(dialog, [&] {
        Paint(dialog);
        count = dialog.DrawnText(10359);
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(count, "");
}

TEST(IntradayInterval, MinuteCountsAndTheBigBuyAtTheThreshold)
{
    // Both ends count, so 13:01 to 13:05 is five minutes. The next interval, 11:00 to 13:10,
    // crosses the midday break: 31 minutes up to 11:30 and 10 from 13:01 make 41.
    EXPECT_EQ(IntervalMinuteCount(kShanghaiA, 781, 785), 5);
    EXPECT_EQ(IntervalMinuteCount(kShanghaiA, 660, 790), 41);
    // Ticks count from 09:30, minute 570, so tick 121 is 691. The next tick jumps over the break
    // to 13:01.
    EXPECT_EQ(TickMinuteOfDay(kShanghaiA, 121), 691);
    EXPECT_EQ(TickMinuteOfDay(kShanghaiA, 122), 781);

    IntradayParams params;
    params.marketType = kShanghaiA;
    params.threshold = 500;
    // The threshold is in lots of 100 shares. The first tick trades 50000 shares, exactly 500
    // lots, and is listed, so the limit is inclusive. The second trades 60000 - 50000 shares, or
    // 100 lots, and falls among the small ones.
    const std::vector<TickRecord> ticks = {Tick(0, 10000, 50000, 10000), Tick(1, 10010, 60000, 10000)};
    const IntradayStats stats = ComputeIntradayStats(ticks, params);
    ASSERT_EQ(stats.bigOrders.size(), 1u);
    EXPECT_EQ(stats.bigOrders[0].direction, "主买");
    EXPECT_EQ(stats.bigOrders[0].volume, 500);
    EXPECT_EQ(stats.bigOrders[0].time, " 09:30");
    EXPECT_EQ(stats.smallSell, 100) << "the second tick's own volume, at the ask side";

    // With no volume at all there is nothing to divide by, and the last share takes the full 100.
    const IntradayStats silent = ComputeIntradayStats({Tick(0, 10000, 0, 9990)}, params);
    EXPECT_EQ(IntradayPercentages(silent), (std::vector<int>{0, 0, 0, 0, 100}));
}

TEST(IntradayInterval, OtherMarketsFollowTheirOwnSessions)
{
    MakeStockTables();
    SubMarketInfo* sub = GetSubMarketInfo(kFuturesType);
    ASSERT_NE(sub, nullptr);
    // Sessions are pairs of minutes of the day, ended by -1: 09:00 to 10:15 and 10:30 to 11:30,
    // which is 75 + 60 = 135 minutes.
    const int16_t sessions[3][2] = {{540, 615}, {630, 690}, {-1, -1}};
    std::memcpy(sub->sessions, sessions, sizeof sessions);
    sub->totalMinutes = 135;
    EXPECT_EQ(TickMinuteOfDay(kFuturesType, 10), 550);
    // The first session uses up 75 ticks, and the remaining 25 are counted from 630, giving 655.
    EXPECT_EQ(TickMinuteOfDay(kFuturesType, 100), 655);
    EXPECT_EQ(IntervalMinuteCount(kFuturesType, 545, 554), 10);
    // From 610 to 634 there are 25 clock minutes, and the break takes 15 of them.
    EXPECT_EQ(IntervalMinuteCount(kFuturesType, 610, 634), 10) << "the break 10:15-10:30 holds no minutes";
    // Drops the tables with the altered sessions, so that they do not reach later tests.
    ReleaseAllMarkets();
}

TEST(TickPackets, TheRequestMatchesItsBytesAndAnAnswerGivesNoMoreThanItHolds)
{
    // Numbers are little endian: the 7 is stored as 07 00 and the requester 0x11223344 as 44 33 22
    // 11. The market type and code appear twice, at bytes 8 and 20.
    const uint8_t fixture[36] = {0x01, 0x06, 0x07, 0x00, 0x44, 0x33, 0x22, 0x11, 0x01, 0x11, '6',  '0',
                                 '0',  '0',  '0',  '0',  0xF0, 0xFF, 0x00, 0x00, 0x01, 0x11, '6',  '0',
                                 '0',  '0',  '0',  '0',  0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const TickRequest request = BuildTickRequest(7, 0x11223344, Code(kShanghaiA, "600000"));
    EXPECT_EQ(std::memcmp(&request, fixture, sizeof fixture), 0);

    // The packet declares 1000 records but holds two, so the reader has to limit the count by the
    // length it was given.
    const std::vector<uint8_t> answer = TickAnswer(0x11223344, {Tick(0, 1, 1, 1), Tick(1, 2, 2, 2)}, 1000);
    EXPECT_EQ(ReadTickAnswer(answer.data(), answer.size(), 0x11223344).size(), 2u);
    EXPECT_TRUE(ReadTickAnswer(answer.data(), answer.size(), 0x55).empty()) << "another requester's";
    // Nineteen bytes end inside the count field, so not even the count can be read.
    EXPECT_TRUE(ReadTickAnswer(answer.data(), 19, 0x11223344).empty());
}

TEST_F(AreaStatisticsTest, IntradayFormFillsFromTheAnswerAndAHigherThresholdListsFewer)
{
    CAreaStatisticsDlg dialog(Stock(kShanghaiA, "600000"));
    std::string minutes, bigTrades;
    int rowsBefore = 0, rowsAfter = 0;
    RunModal(dialog, [&] {
        // The dialog has already sent its request by the time the action runs.
        ASSERT_EQ(sent.size(), 36u);
        EXPECT_EQ(sentClass, 1);
        uint32_t requester = 0;
        // The dialog chooses its own requester number. The answer must repeat it, because
        // ReadTickAnswer returns nothing for a different one.
        std::memcpy(&requester, sent.data() + 4, 4);
        Deliver(dialog, TickAnswer(requester, DayTicks(), int32_t(DayTicks().size())));
        Paint(dialog);
        minutes = dialog.DrawnText(21042);
        bigTrades = dialog.DrawnText(21055);
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "interval-intraday.png");
        rowsBefore = dialog.BigOrderList().GetItemCount();
        static_cast<CTabCtrl*>(dialog.GetDlgItem(10421))->SetCurSel(1);
        // Selecting a tab from code does not send the selection notification, so it is sent here
        // to make the dialog switch pages.
        NMHDR change{dialog.GetDlgItem(10421)->m_hWnd, 10421, TCN_SELCHANGE};
        dialog.SendMessage(WM_NOTIFY, 10421, reinterpret_cast<LPARAM>(&change));
        Paint(dialog);
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "interval-big-orders.png");
        // A limit of 1000 lots is 100000 shares. The big ticks at i = 0, 5, 10 and 15 trade 80000
        // to 95000 and drop out, while the one at i = 20 trades exactly 100000.
        dialog.SetDlgItemInt(10423, 1000);
        dialog.SendMessage(WM_COMMAND, 10422, 0);
        Paint(dialog);
        rowsAfter = dialog.BigOrderList().GetItemCount();
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    // A full day has 121 minutes from 09:30 to 11:30 and 120 from 13:01 to 15:00.
    EXPECT_EQ(minutes, "241个");
    EXPECT_EQ(bigTrades.substr(bigTrades.find('[')), "[24个]");
    EXPECT_EQ(rowsBefore, 24);
    EXPECT_GT(rowsAfter, 0);
    EXPECT_LT(rowsAfter, rowsBefore);
}
