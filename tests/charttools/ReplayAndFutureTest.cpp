// The replay player over panes that keep a replay position, the next bar
// date of every period, and the future projection over a series.
#include "ChartToolTestSupport.h"

#include <DialogTestSupport.h>
#include <FutureDlg.h>
#include <KLineDateStep.h>
#include <ReplayDlg.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/SpinButton.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace charttest;

namespace {

// A pane over bars with dates 20240101 + i (day numbers, enough for the
// nearest-bar search).
class FakeReplayPane : public IReplayPane {
public:
    explicit FakeReplayPane(int count) : m_count(count) {}
    void BeginReplay() override { ++begun; }
    void EndReplay() override { ++ended; }
    // Positions run from 0 to the count itself, so 50 bars allow 51 positions and the player can
    // show 50/50.
    void StepReplay(int delta) override { m_position = std::clamp(m_position + delta, 0, m_count); }
    int GetReplayPosition() const override { return m_position; }
    int GetReplayCount() const override { return m_count; }
    int FindReplayPosition(const SYSTEMTIME& time) const override
    {
        // Treats every month as 31 days and ignores the year. The third of February gives 3 + 31 =
        // 34 and index 33, and any first of January gives index 0. Dates past the last bar are
        // clamped to it.
        const int day = time.wDay + (time.wMonth - 1) * 31;
        return std::clamp(day - 1, 0, m_count - 1);
    }
    int begun = 0;
    int ended = 0;

private:
    int m_count;
    int m_position = 0;
};

class FakeSeries : public IFutureSeries {
public:
    FakeSeries(int period, std::vector<DayRecord> records) : m_period(period), m_records(std::move(records)) {}
    StockCode Code() const override { return Code(kShanghaiA, "600000"); }
    int Period() const override { return m_period; }
    int Count() const override { return int(m_records.size()); }
    const DayRecord* Records() const override { return m_records.data(); }
    // A bar with the last bar's date replaces it and any other is appended. Applying the same day
    // twice therefore does not lengthen the series.
    void SetFutureBar(const DayRecord& bar) override
    {
        if (!m_records.empty() && m_records.back().date == bar.date)
            m_records.back() = bar;
        else
            m_records.push_back(bar);
        ++applied;
    }
    std::vector<DayRecord> m_records;
    int applied = 0;

private:
    // Within the class the member Code hides the function in charttest, so this overload forwards
    // the two-argument call to it.
    static StockCode Code(uint16_t type, const char* text) { return charttest::Code(type, text); }
    int m_period;
};

// Derives the whole bar from the close: 10000 gives open 9900, high 10200 and low 9700.
DayRecord Bar(int32_t date, int32_t close)
{
    DayRecord bar{};
    bar.date = date;
    bar.open = close - 100;
    bar.high = close + 200;
    bar.low = close - 300;
    bar.close = close;
    bar.volume = 120000;
    bar.amount = 1250;
    return bar;
}

// Weekdays of 2024 from 2 January, closes about 10.00.
std::vector<DayRecord> WeekdayBars(int count)
{
    std::vector<DayRecord> bars;
    int32_t date = 20240102;
    for (int i = 0; i < count; ++i) {
        // The closes repeat every nine bars, from 9880 up to 10176.
        bars.push_back(Bar(date, 10000 + (i % 9) * 37 - 120));
        // Uses the daily period, which steps from a Friday to the following Monday.
        date = NextKLineDate(6, date);
    }
    return bars;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    // Text of spaces only, or none, has no first character to cut at, and substr would throw on
    // npos.
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

// ---------------------------------------------------------------- replay

TEST(ReplayPlayer, StartThenBackStaysAndEndThenForwardStays)
{
    FakeReplayPane first(50), second(50);
    CReplayDlg dialog({&first, &second}, nullptr);
    std::vector<std::string> texts;
    RunModal(dialog, [&] {
        texts.push_back(Text(dialog, 1007));
        // At position 0 a step back has nowhere to go and the text stays 0/50. The second loop
        // checks the same at 50/50, and then fast back takes ten bars off.
        for (const UINT command : {CReplayDlg::kToStart, CReplayDlg::kBack}) {
            dialog.SendMessage(WM_COMMAND, command, 0);
            texts.push_back(Text(dialog, 1007));
        }
        for (const UINT command : {CReplayDlg::kToEnd, CReplayDlg::kForward, CReplayDlg::kFastBack}) {
            dialog.SendMessage(WM_COMMAND, command, 0);
            texts.push_back(Text(dialog, 1007));
        }
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"0/50", "0/50", "0/50", "50/50", "50/50", "40/50"}));
    EXPECT_EQ(second.GetReplayPosition(), 40) << "every pane steps";
    // Both panes must enter replay once the player opens and leave it when the player closes.
    EXPECT_EQ(first.begun + second.begun, 2);
    EXPECT_EQ(first.ended + second.ended, 2);
}

TEST(ReplayPlayer, SpeedSetsTheTimerAndAnEmptySpeedDoesNotPlay)
{
    FakeReplayPane pane(30);
    CReplayDlg dialog({&pane}, nullptr);
    UINT period = 0;
    int stepsAfterTick = 0;
    bool playingWithoutSpeed = true;
    RunModal(dialog, [&] {
        // With no speed there is no timer period to work out, so the play command must leave the
        // player stopped.
        dialog.SetDlgItemText(1008, "");
        dialog.SendMessage(WM_COMMAND, CReplayDlg::kPlay, 0);
        playingWithoutSpeed = dialog.m_bPlaying != 0;
        dialog.SetDlgItemText(1008, "60");
        dialog.SendMessage(WM_COMMAND, CReplayDlg::kPlay, 0);
        period = dialog.TimerPeriod();
        // Sends the timer message directly instead of waiting a second, so exactly one bar is
        // stepped.
        dialog.SendMessage(WM_TIMER, WPARAM(dialog.GetSafeHwnd().id), 0);
        stepsAfterTick = pane.GetReplayPosition();
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "replay-player.png");
        dialog.SendMessage(WM_COMMAND, CReplayDlg::kPause, 0);
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(playingWithoutSpeed);
    EXPECT_EQ(period, 1000u) << "60 bars a minute is one a second";
    EXPECT_EQ(stepsAfterTick, 1);
    EXPECT_EQ(dialog.m_bPlaying, 0);
}

TEST(ReplayPlayer, GoingToADateBeforeTheFirstBarMovesToTheNearest)
{
    FakeReplayPane pane(40);
    CReplayDlg dialog({&pane}, nullptr);
    RunModal(dialog, [&] {
        // Starts from the far end, because position 0 is also where a new pane stands and would
        // prove nothing.
        dialog.SendMessage(WM_COMMAND, CReplayDlg::kToEnd, 0);
        SYSTEMTIME early{};
        // The first of January 2000 gives day number 1, so the pane's search returns index 0.
        early.wYear = 2000;
        early.wMonth = 1;
        early.wDay = 1;
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(1011))->SetTime(&early);
        dialog.SendMessage(WM_COMMAND, 1013, 0);
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(pane.GetReplayPosition(), 0);
}

// ---------------------------------------------------------------- next bar date

TEST(NextKLineDate, EveryPeriodKind)
{
    // The minute cases cover the breaks as well: a five-minute bar at 11:30 is followed by 13:05,
    // and an hourly bar at Friday 15:00 by Monday 10:30. A month end is shortened where needed,
    // from 31 January to 29 February 2024. A period the function does not handle gives 0.
    const struct {
        int period;
        int32_t date;
        int32_t next;
    } cases[] = {
        {6, 20240105, 20240108},  // Friday -> Monday
        {6, 20240229, 20240301},
        {9, 20231231, 20240101},
        {7, 20240105, 20240112},
        {8, 20240131, 20240229},  // day kept where the month has it
        {8, 20241215, 20250115},
        {1, EncodeMinuteDate(2024, 3, 4, 10, 0), EncodeMinuteDate(2024, 3, 4, 10, 1)},
        {2, EncodeMinuteDate(2024, 3, 4, 11, 30), EncodeMinuteDate(2024, 3, 4, 13, 5)},
        {5, EncodeMinuteDate(2024, 3, 8, 15, 0), EncodeMinuteDate(2024, 3, 11, 10, 30)},
        {12, 20240105, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextKLineDate(c.period, c.date), c.next) << c.period << " " << c.date;
}

// ---------------------------------------------------------------- future bars

class FutureTest : public ::testing::Test {
protected:
    // The fake series reports the code 600000, which these tables contain.
    void SetUp() override { MakeStockTables(); }
};

TEST_F(FutureTest, TwoNextDaysAppendFlatBarsAtTheLastClose)
{
    FakeSeries series(6, WeekdayBars(100));
    // Copied by value, because appending bars may move the vector's storage.
    const DayRecord last = series.m_records.back();
    CFutureDlg dialog({&series});
    std::string label;
    RunModal(dialog, [&] {
        dialog.OnNextDay();
        // The second call continues from the bar the first one added, so both bars are flat at the
        // same close and only the date moves on.
        dialog.OnNextDay();
        label = Text(dialog, 11450);
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "future-projection.png");
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_EQ(series.Count(), 102);
    for (int i : {100, 101}) {
        const DayRecord& bar = series.m_records[size_t(i)];
        EXPECT_EQ(bar.open, last.close);
        EXPECT_EQ(bar.high, last.close);
        EXPECT_EQ(bar.low, last.close);
        EXPECT_EQ(bar.close, last.close);
    }
    EXPECT_EQ(series.m_records[100].date, NextKLineDate(6, last.date));
    EXPECT_EQ(series.m_records[101].date, NextKLineDate(6, series.m_records[100].date));
    // The label carries no leading zeros: 20240105 would read 2024年1月5日.
    const int32_t date = series.m_records[101].date;
    EXPECT_EQ(label, std::to_string(date / 10000) + "年" + std::to_string(date / 100 % 100) + "月" +
                         std::to_string(date % 100) + "日");
}

TEST_F(FutureTest, APercentageMovesThePriceAndASingleRecordReadsZero)
{
    // A single record has no earlier close to compare with, so the percentage has to read zero.
    FakeSeries single(6, {Bar(20240105, 10000)});
    CFutureDlg first({&single});
    std::string percent;
    RunModal(first, [&] {
        percent = Text(first, CFutureDlg::PercentEditId(CFutureDlg::kClose));
        first.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(percent, "0.00");

    // The first record's close of 10000 is the base for percentages on the second, so 10 percent
    // gives 11000, shown as 11.00.
    FakeSeries series(6, {Bar(20240104, 10000), Bar(20240105, 10000)});
    CFutureDlg dialog({&series});
    std::string close, spun;
    RunModal(dialog, [&] {
        dialog.SetDlgItemText(CFutureDlg::PercentEditId(CFutureDlg::kClose), "10");
        close = Trimmed(Text(dialog, CFutureDlg::ValueEditId(CFutureDlg::kClose)));
        // Imitates one click on the spin button. A delta of 1 adds 0.10 to the percentage, and
        // 2.10 percent over 10000 makes the high 10210.
        NMUPDOWN spin{};
        spin.hdr.idFrom = CFutureDlg::SpinId(CFutureDlg::kHigh);
        spin.hdr.code = UDN_DELTAPOS;
        spin.iDelta = 1;
        dialog.SetDlgItemText(CFutureDlg::PercentEditId(CFutureDlg::kHigh), "2.00");
        dialog.SendMessage(WM_NOTIFY, spin.hdr.idFrom, reinterpret_cast<LPARAM>(&spin));
        spun = Text(dialog, CFutureDlg::PercentEditId(CFutureDlg::kHigh));
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(close, "11.00");
    EXPECT_EQ(spun, "2.10");
    EXPECT_EQ(series.m_records.back().close, 11000) << "OK applies the changed bar in place of the last";
    EXPECT_EQ(series.m_records.back().high, 10210);
    // The changed bar keeps its date, so it replaces the last record and the count stays at two.
    EXPECT_EQ(series.Count(), 2);
}
