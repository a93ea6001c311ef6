// Range statistics, the window in percent and the main chart's data tip of
// a K-line pane.
#include "PaneFixture.h"

#include <RangeStatistics.h>
#include <ValueText.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace kxklinetest;

// Adds one set of three bars to the pane fixture. The expected numbers of the tests below are
// worked from these bars, so changing one means reworking the golden bytes, the dialog texts and
// the percentages.
class PaneStatistics : public PaneFixture {
protected:
    // Three bars of early January 2024, all visible.
    CDrawTechKLine& ThreeBars()
    {
        CDrawTechKLine& figure = MakePane(802, 3, 8);
        // Bar takes the date, the open and the close; the loop below sets high, low, amount and
        // volume.
        std::vector<DayRecord> bars = {Bar(20240102, 1000, 1050), Bar(20240103, 1050, 1150), Bar(20240104, 1150, 920)};
        // The highest high lies on the middle bar and the lowest low on the last, so a mixed-up
        // date shows. The amounts add up to 18000, the volumes to 75000.
        const int32_t highs[] = {1100, 1200, 1160}, lows[] = {950, 1000, 900}, amounts[] = {5000, 6000, 7000};
        const uint32_t volumes[] = {20000, 30000, 25000};
        for (size_t i = 0; i < bars.size(); ++i) {
            bars[i].high = highs[i];
            bars[i].low = lows[i];
            bars[i].amount = amounts[i];
            bars[i].volume = volumes[i];
        }
        LoadBars(*main, bars);
        Attach();
        // The figure works from this very cut: tests change its capital, period or simple flag
        // after this call and expect the results to follow.
        figure.SetCut(&cut);
        return figure;
    }
};

// The record's time fields are local midnights: fix the zone for the bytes.
class ChinaTimeZone {
public:
    // POSIX zone strings count westwards, so CST-8 means eight hours east of Greenwich. tzset
    // makes the C library read the changed variable.
    ChinaTimeZone()
    {
        // Copied before setenv runs, since that call may invalidate the pointer getenv returned.
        if (const char* zone = std::getenv("TZ"))
            m_saved = zone;
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests do not inherit the
    // zone. Without a saved value the variable is removed.
    ~ChinaTimeZone()
    {
        if (m_saved.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", m_saved.c_str(), 1);
        ::tzset();
    }

private:
    std::string m_saved;
};

TEST_F(PaneStatistics, ThreeBarRangeGivesTheGoldenRecord)
{
    // Must stand before GetRangeStatistics, which turns the bars' dates into local midnights;
    // under another zone the time bytes differ.
    ChinaTimeZone zone;
    CDrawTechKLine& figure = ThreeBars();
    cut.capital = 1000000;
    RangeStatistics record;
    record.startDate = 20240102;
    record.endDate = 20240104;
    ASSERT_TRUE(figure.GetRangeStatistics(&record));

    // 2024-01-02 00:00 +08:00 = 0x6592E180; the next days add 86400.
    const uint8_t golden[100] = {
        0xE6, 0xD6, 0x34, 0x01, 0xE8, 0xD6, 0x34, 0x01,  // dates as asked
        0, 0, 0, 0, 0, 0, 0, 0,                          // not written
        0, 0, 0, 0, 0, 0, 0, 0,                          // stock
        0x03, 0, 0, 0,                                   // count
        0xE8, 0x03, 0, 0, 0x80, 0xE1, 0x92, 0x65,        // open 1000 on the 2nd
        0xB0, 0x04, 0, 0, 0x00, 0x33, 0x94, 0x65,        // high 1200 on the 3rd
        0x84, 0x03, 0, 0, 0x80, 0x84, 0x95, 0x65,        // low 900 on the 4th
        0x98, 0x03, 0, 0, 0x80, 0x84, 0x95, 0x65,        // close 920 on the 4th
        0xE8, 0x03, 0, 0,                                // base: the first open
        0, 0, 0, 0, 0, 0x94, 0xD1, 0x40,                 // amounts 18000
        0, 0, 0, 0, 0x80, 0x4F, 0xF2, 0x40,                 // volumes 75000
        0, 0, 0, 0, 0, 0x60, 0xA8, 0x40,                 // closes 3120
        0, 0, 0, 0, 0x80, 0x84, 0x2E, 0x41,              // capital 1000000
        0, 0, 0, 0,
    };
    // Compares raw memory, so the test also fixes the field order, the offsets and the
    // little-endian byte order. The untouched fields must be zero, too.
    EXPECT_EQ(0, std::memcmp(&record, golden, sizeof golden));
}

TEST_F(PaneStatistics, RangesThatHoldNoRecordsGiveNothing)
{
    CDrawTechKLine& figure = ThreeBars();
    RangeStatistics backwards;
    backwards.startDate = 20240104;
    backwards.endDate = 20240102;
    EXPECT_FALSE(figure.GetRangeStatistics(&backwards));
    // A null record is refused with false, not dereferenced.
    EXPECT_FALSE(figure.GetRangeStatistics(nullptr));
}

TEST_F(PaneStatistics, RangeFromTheBarSelectionAndFromLooseDates)
{
    CDrawTechKLine& figure = ThreeBars();
    // Two bars selected: the range starts two before the stored index + 2.
    figure.SetSelection(RangeSelection{1, 2, 1});
    // With no dates set, the range comes from the selection: records 1 and 2. The base is then
    // 1050, the close of record 0.
    RangeStatistics selected;
    ASSERT_TRUE(figure.GetRangeStatistics(&selected));
    EXPECT_EQ(selected.count, 2);
    EXPECT_EQ(selected.startDate, 20240103) << "-1 takes the first record's date";
    EXPECT_EQ(selected.endDate, 20240104);
    EXPECT_EQ(selected.base, 1050) << "after record 0 the base is the close before";

    // An end date past the data runs to the last record, never beyond it.
    RangeStatistics loose;
    // The two-bar selection is still in place, yet dates given in the record win over it: all
    // three bars are counted.
    loose.startDate = 20231201;
    loose.endDate = 20250101;
    ASSERT_TRUE(figure.GetRangeStatistics(&loose));
    EXPECT_EQ(loose.count, 3);
    EXPECT_EQ(loose.close, 920);
    EXPECT_DOUBLE_EQ(loose.volumeSum, 75000);

    // A stored base price in the mark words wins over the open.
    main->records[0].flags = 1234;
    RangeStatistics marked;
    marked.startDate = 20240102;
    marked.endDate = 20240103;
    ASSERT_TRUE(figure.GetRangeStatistics(&marked));
    EXPECT_EQ(marked.base, 1234);
}

// The sums count thousands: 123456 stands for 123456000, which is 1.23亿, and 99999 stands for
// 99999000, still written as 9999.90万. At 100000000 the text moves on to 千亿.
TEST_F(PaneStatistics, AmountSumsTakeTheUnitThatKeepsThemShort)
{
    const struct {
        double sum;
        const char* text;
    } cases[] = {
        {123456, "1.23亿"}, {99999, "9999.90万"}, {100000000, "1.00千亿"}, {0, "0.00万"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatRangeAmount(c.sum, 2, 2), c.text) << c.sum;
}

TEST_F(PaneStatistics, DialogFillFromTheSelectionAndFromItsDatePickers)
{
    CDrawTechKLine& figure = ThreeBars();
    // The turnover in control 12 is volume over capital: 75000 / 150000 gives 50.000%.
    cut.capital = 150000;
    figure.SetSelection(RangeSelection{1, 3, 0});
    // Controls 0 to 19 carry texts, 20 and 21 are the date pickers for start and end.
    std::vector<RangeStatsControl> controls(22);
    ASSERT_TRUE(figure.FillRangeStatsDialog(controls));
    EXPECT_EQ(controls[19].text, "共3组数据");
    EXPECT_EQ(controls[13].text, "2024-01-02");
    EXPECT_EQ(controls[14].text, "2024-01-03") << "the date of the highest high";
    EXPECT_EQ(controls[15].text, "2024-01-04");
    EXPECT_EQ(controls[5].text, "1800.00万");
    EXPECT_EQ(controls[6].text, "150000");
    EXPECT_EQ(controls[12].text, "50.000%");
    EXPECT_EQ(controls[20].date, 20240102);
    EXPECT_EQ(controls[21].date, 20240104);
    // From the first open 1000 to the last close 920 the change is -80. Times 100 and over the
    // base 1000 that is -8 percent.
    EXPECT_EQ(controls[7].text, FormatIntValueText(-8000, 0, 1000, 2, kValuePercent));

    // The pickers narrow it to one bar; 万 loses its decimals here.
    controls[20].date = controls[21].date = 20240103;
    // Works from the pickers, not from the three-bar selection that is still set. The one bar's
    // amount of 6000 thousands reads 600万.
    ASSERT_TRUE(figure.UpdateRangeStatsDialog(controls));
    EXPECT_EQ(controls[19].text, "共1组数据");
    EXPECT_EQ(controls[5].text, "600万");

    // An end before the start empties every text.
    controls[20].date = 20240104;
    // An impossible range still returns true here, while GetRangeStatistics answers it with false.
    // The loop stops before the pickers, which have no part in the emptying.
    ASSERT_TRUE(figure.UpdateRangeStatsDialog(controls));
    for (size_t i = 0; i < 20; ++i)
        EXPECT_TRUE(controls[i].text.empty()) << i;
}

TEST_F(PaneStatistics, DialogFillStopsAtTheEndOfAShortArray)
{
    CDrawTechKLine& figure = ThreeBars();
    figure.SetSelection(RangeSelection{1, 3, 0});
    // Twenty controls end just before the first date picker, index 20. The fill order is not the
    // index order: 19, 0 and 10 are written before the pickers are reached, 9 would come after.
    std::vector<RangeStatsControl> controls(20);
    EXPECT_FALSE(figure.FillRangeStatsDialog(controls));
    EXPECT_EQ(controls[19].text, "共3组数据");
    EXPECT_FALSE(controls[0].text.empty()) << "controls set before the error stay";
    EXPECT_FALSE(controls[10].text.empty());
    EXPECT_TRUE(controls[9].text.empty()) << "nothing after the missing date pickers";
}

TEST_F(PaneStatistics, PercentRangeNeedsAFirstOpen)
{
    CDrawTechKLine& figure = ThreeBars();
    double high = 1, low = 1;
    ASSERT_TRUE(figure.GetPercentRange(&high, &low));
    // Both percentages are measured from the first open: 1200 / 1000 gives +20 and 900 / 1000
    // gives -10.
    EXPECT_DOUBLE_EQ(high, 20);
    EXPECT_DOUBLE_EQ(low, -10);

    // The open is the divisor, so zero makes the call fail. Both outputs still held 20 and -10,
    // which shows that the failing call itself sets them to 0.
    main->records[0].open = 0;
    EXPECT_FALSE(figure.GetPercentRange(&high, &low));
    EXPECT_EQ(high, 0);
    EXPECT_EQ(low, 0);
}

TEST_F(PaneStatistics, MainChartTipLines)
{
    CDrawTechKLine& figure = ThreeBars();
    PaneTipTexts first;
    ASSERT_TRUE(figure.BuildMainChartTip(0, first));
    // The first record has no close before it, so its change is given as 0.
    EXPECT_NE(first.body.find("涨跌幅: " + FormatIntValueText(0, 0, 100, 2, kValuePercent) + "  \r\n"),
              std::string::npos);
    EXPECT_NE(first.body.find("日   期:  20240102 \r\n"), std::string::npos);
    // Ten bytes: three characters of two bytes each, the colon and three blanks. The count holds
    // only for a two-byte encoding of the text.
    EXPECT_EQ(first.body.substr(first.body.size() - 10), "换手率:   ") << "no capital, no turnover";
    EXPECT_EQ(first.footer, "20240102");
    EXPECT_EQ(first.title, "MA");

    // Bar 1 trades 30000 of 100000, a turnover of 30.000%. Its change is 1150 - 1050 = 100 over
    // the previous close 1050, passed as 10000 because of the factor 100.
    cut.capital = 100000;
    PaneTipTexts second;
    ASSERT_TRUE(figure.BuildMainChartTip(1, second));
    EXPECT_NE(second.body.find("换手率: 30.000%"), std::string::npos);
    EXPECT_NE(second.body.find("涨跌幅: " + FormatIntValueText(10000, 0, 1050, 2, kValuePercent)),
              std::string::npos);

    // The text from the successful call is still in second, so the empty body shows that the
    // refusal clears it.
    cut.simple = true;
    EXPECT_FALSE(figure.BuildMainChartTip(1, second));
    EXPECT_TRUE(second.body.empty());
}

TEST_F(PaneStatistics, MinuteBarsShowDayHourAndMinute)
{
    CDrawTechKLine& figure = ThreeBars();
    cut.period.code = kPeriod5Min;
    main->records[1].date = 203050931;  // 2012-03-05 09:31
    PaneTipTexts tip;
    ASSERT_TRUE(figure.BuildMainChartTip(1, tip));
    // The last six digits of the date are shown as a number: 203050931 leaves 050931, printed
    // without its leading zero. Searching backwards from position 0 matches only at the very
    // start, so this must be the first line.
    EXPECT_EQ(tip.body.rfind("日   期:  50931 \r\n", 0), 0u);
}

TEST(TradingSignal, ExitLongSellsWhateverItsCase)
{
    // The pane tip passes an output line's name to this kind of lookup, and names may come in
    // either case.
    EXPECT_STREQ(TradingSignalText("exitlong"), "多头/空头卖出");
    EXPECT_STREQ(TradingSignalText("EXITLONG"), "多头/空头卖出");
    EXPECT_STREQ(TradingSignalText("ENTERLONG"), "多头/空头买入");
}

}  // namespace
