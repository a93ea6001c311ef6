// Zoom levels, bar and body widths, the layout pass, the history a pane
// needs and the bar time of a K-line pane.
#include "PaneFixture.h"

#include <kxplat/Object.h>

namespace {

using namespace kxklinetest;

using PaneLayout = PaneFixture;

// Each test builds a pane on the fixture's shared page, cut, data and indicator, changes what the
// layout depends on, and reads back the geometry. Bar width follows from the zoom level or width
// mode, body width from the bar width, and the visible count from how many bars fit the plot. The
// first visible record then depends on that count and the cursor, and range rects are derived from
// the bar positions. The layout must have run again before a result is read, so the tests go
// through setters that trigger it or call the pass themselves.
TEST_F(PaneLayout, ZoomLevelsGiveTheirBarAndBodyWidths)
{
    struct Case {
        int level;
        bool simple;
        float bar;
        float bodyAfterLayout;
    } cases[] = {
        {17, false, 80, 59},     // clamped to 16: body 60, made odd
        {17, true, 180, 135},
        {11, true, 123, 91.25f},  // 92.25 has an even integer part
        {3, false, 3, 1},         // the zoom rule gives 2, the layout keeps bodies odd
        {4, false, 4, 3},
        {8, false, 8, 5},
        {10, false, 10, 7.5f},
    };
    CDrawTechKLine& figure = MakePane(802, 400, 6);
    // Body width is about three quarters of the bar, less 1 when its integer part is even. Level 8
    // gives 0.75 x 8 = 6, so 5; level 10 gives 7.5, whose 7 is odd already, so it stays.
    for (const Case& c : cases) {
        cut.simple = c.simple;
        main->cut = &cut;
        figure.SetZoomLevel(c.level, nullptr, nullptr, -1);
        EXPECT_FLOAT_EQ(figure.GetBarWidth(), c.bar) << c.level;
        EXPECT_FLOAT_EQ(figure.GetBodyWidth(), c.bodyAfterLayout) << c.level;
    }
    cut.simple = false;
    // A negative level is refused with 0, and the width stays at the 10 pixels of the last table
    // case instead of falling back to a default.
    EXPECT_EQ(figure.SetZoomLevel(-3, nullptr, nullptr, -1), 0);
    EXPECT_FLOAT_EQ(figure.GetBarWidth(), 10);
}

TEST_F(PaneLayout, TheFitAllLevelSpreadsEveryRecord)
{
    // Two pixels stay free, so (802 - 2) / 400 gives 2 pixels for a bar.
    CDrawTechKLine& figure = MakePane(802, 400, 0);
    figure.SetZoomLevel(0, nullptr, nullptr, -1);
    EXPECT_FLOAT_EQ(figure.GetBarWidth(), 2);
    EXPECT_FLOAT_EQ(figure.GetBodyWidth(), 1);
    EXPECT_EQ(figure.GetVisibleCount(), 400);
    EXPECT_EQ(figure.GetFirstVisible(), 0);
    // There is one position more than there are bars; the extra entry carries the right edge, 2 +
    // 400 x 2 = 802.
    EXPECT_EQ(figure.m_pBarPos.size(), 401u);
    EXPECT_FLOAT_EQ(figure.m_pBarPos[0].x, 2);
    EXPECT_FLOAT_EQ(figure.m_pBarPos[1].x, 4);
    EXPECT_EQ(figure.m_pBarPos.back().value, 802);
    EXPECT_TRUE(figure.CheckFitAllLevel(0));
    EXPECT_TRUE(figure.CheckFitAllLevel(5));
}

TEST_F(PaneLayout, WidthModesByCountAndByWidth)
{
    CDrawTechKLine& figure = MakePane(402, 300, 6);
    struct Case {
        uint8_t type;
        float value;
        float bar;
        float body;
    } cases[] = {
        {2, 9, 9, 5},  // 0.75 x 8 = 6, made odd by the layout
        {2, 4, 4, 3},
        {1, 100, 4, 3},  // 100 bars in 402 pixels
    };
    for (const Case& c : cases) {
        // Type 2 takes the value as a width in pixels, type 1 as a number of bars: (402 - 2) / 100
        // = 4. The third field, 299, puts the cursor on the last of the 300 records.
        EXPECT_EQ(figure.SetBarWidthMode(BarWidthRecord{c.type, c.value, 299, 0}), 1);
        EXPECT_FLOAT_EQ(figure.GetBarWidth(), c.bar) << int(c.type) << " " << c.value;
        EXPECT_FLOAT_EQ(figure.GetBodyWidth(), c.body) << int(c.type) << " " << c.value;
    }
    // A width of 0 is refused, so the check below still sees the last accepted mode: 100 bars of 4
    // pixels, starting at record 200.
    EXPECT_EQ(figure.SetBarWidthMode(BarWidthRecord{2, 0, 0, 0}), 0);
    // The cursor on the last record keeps the window at the end.
    EXPECT_EQ(figure.GetFirstVisible(), 300 - figure.GetVisibleCount());
}

TEST_F(PaneLayout, RequiredHistoryIsCappedAtFiveHundred)
{
    CDrawTechKLine& figure = MakePane(802, 900, 8);  // about 100 visible
    indicator->largestParameter = 20;
    EXPECT_EQ(figure.GetRequiredHistory(), 500);  // far more records than needed
    figure.SetBarWidthMode(BarWidthRecord{1, 80, 0, 0});
    // The shorter list is loaded, attached and counted in this order, so that the count describes
    // the records the pane already holds.
    LoadBars(*main, GenerateBars(90, 10500));
    figure.SetDataList(main.get());
    figure.SetDataCount(90);
    ASSERT_EQ(figure.GetVisibleCount(), 80);
    // The window of 80 leaves 90 - 80 = 10 records outside it, and the indicator's parameter of 20
    // does not raise that.
    EXPECT_EQ(figure.GetRequiredHistory(), 10);
}

TEST_F(PaneLayout, RowsFollowTheRowHeightOrAFixedCount)
{
    CDrawTechKLine& figure = MakePane(802, 100, 8);
    const int height = 414 - 14;  // below the title line
    // 400 / 54 gives 7 whole rows. Their edges number one more and run upwards from the bottom, so
    // front() is the largest y.
    EXPECT_EQ(figure.m_nRowCount, height / 54);
    ASSERT_EQ(figure.m_pRowY.size(), size_t(figure.m_nRowCount) + 1);
    EXPECT_FLOAT_EQ(figure.m_pRowY.front(), 414);
    EXPECT_FLOAT_EQ(figure.m_pRowY.back(), 14);
    figure.SetFixedRows(4);
    EXPECT_EQ(figure.m_nCellSize, 100);
    // Four fixed rows share the 400 pixels, 100 for each, and the second edge is 414 - 100.
    EXPECT_FLOAT_EQ(figure.m_pRowY[1], 314);
}

TEST_F(PaneLayout, AMinuteAxisSpreadsTheDayEvenly)
{
    pane = std::make_unique<CDrawTechKLine>(RECT{0, 0, 484, 200}, nullptr, -1, 0);
    pane->GetPainter()->m_dwStyle = 0;  // no axis strips
    pane->SetView(page.get());
    // Without strips the plot has the full 484 pixels, so 242 points stand 484 / 242 = 2 pixels
    // apart.
    pane->SetDataCount(242);
    EXPECT_EQ(pane->GetVisibleCount(), 242);
    EXPECT_EQ(pane->GetIndicator(), nullptr);
    EXPECT_FLOAT_EQ(pane->m_pBarPos[0].x, 1.5f);
    EXPECT_FLOAT_EQ(pane->m_pBarPos[241].x, 1.5f + 482);
    pane->SetDataCount(0);
    EXPECT_EQ(pane->GetVisibleCount(), 0);
    // With no records even the extra closing position is gone, so code that reads back() must
    // check for an empty list first.
    EXPECT_TRUE(pane->m_pBarPos.empty());
}

TEST_F(PaneLayout, MinuteAxisRangeRectsAndTheTimeLabelOrigin)
{
    LoadBars(*main, GenerateBars(242, 10500));
    pane = std::make_unique<CDrawTechKLine>(RECT{0, 0, 484, 200}, nullptr, -1, 0);
    pane->GetPainter()->m_dwStyle = 0;
    pane->SetView(page.get());
    pane->SetDataList(main.get());
    pane->SetDataCount(242);  // x(i) = 1.5 + 2i
    const int columns = int(pane->m_pTickX.size()) - 1;
    EXPECT_EQ(pane->GetPainter()->m_dXBase, 0);
    // The divisor is the number of records in one column, rounded down by integer division.
    EXPECT_EQ(pane->GetPainter()->m_nXDivisor, 242 / columns);

    // Bar i covers the pixels 2i to 2i + 2. The range 10..21 means bars 10 to 20, so 20 to 42; for
    // 21..10 the end drops to 9 before the two are swapped, so bars 9 to 21 give 18 to 44.
    const struct {
        int from;
        int to;
        LONG left;
        LONG right;
    } cases[] = {
        {10, 21, 20, 42},   // the end is exclusive
        {21, 10, 18, 44},   // reversed: ordered after the end is lowered
        {0, 0, 0, 2},       // an end of 0 stays
        {0, 500, 0, 484},   // past the records: the last position, kept inside the plot
    };
    for (const auto& c : cases) {
        const RECT rect = pane->GetIndexRangeRect(c.from, c.to);
        EXPECT_EQ(rect.left, c.left) << c.from << ".." << c.to;
        EXPECT_EQ(rect.right, c.right) << c.from << ".." << c.to;
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.bottom, 200);
    }

    // With axis strips the rect spans the plot, not the whole pane.
    pane->GetPainter()->m_dwStyle = kPainterDefaultStyle | kPainterBottomStrip;
    // The style was written straight into the painter, so the layout pass is run by hand to fit
    // the plot and the bar positions to the strips.
    pane->RecalAxisScalePos();
    const RECT plot = pane->GetPainter()->GetPlotRect();
    const RECT rect = pane->GetIndexRangeRect(0, 500);
    EXPECT_LT(plot.bottom, 200);  // the time axis strip lies below it
    EXPECT_EQ(rect.top, plot.top);
    EXPECT_EQ(rect.bottom, plot.bottom);
    EXPECT_EQ(rect.right, plot.right);
}

TEST_F(PaneLayout, RangeExtremesSkipInvalidBarsAndSumTheirVolumes)
{
    std::vector<DayRecord> bars = {Bar(20240102, 1000, 1100), Bar(20240103, 1200, 1300),
                                   Bar(20240104, 900, 800), Bar(20240105, 1000, 1000)};
    bars[1].high = 0x7FFFFFFF;  // an invalid bar counts for nothing
    bars[2].volume = 5;
    // MakePane fills the data with generated records, so the hand-made bars are loaded after it
    // and then attached.
    MakePane(802, 4, 8);
    LoadBars(*main, bars);
    Attach();

    ValuePoint low;
    ValuePoint high;
    double volumes = -1;
    // The extremes reach 20 beyond the bodies: 1100 + 20 = 1120 and 800 - 20 = 780. Bar 1 would
    // have given the highest high, but it is left out of the extremes and of the volume sum alike.
    EXPECT_EQ(pane->GetRangeExtremes(0, 4, &low, &high, &volumes), 1120);
    EXPECT_EQ(high.index, 0);
    EXPECT_EQ(low.index, 2);
    EXPECT_EQ(low.value.value, 780);
    EXPECT_EQ(volumes, 100000 + 5 + 100000);
    int32_t lowest = 0;
    EXPECT_EQ(pane->FindMaxHighMinLow(2, 4, &lowest), 1020);
    EXPECT_EQ(lowest, 780);

    // The end is exclusive, so this range holds just the invalid bar. The outputs are reset to -1
    // and 0 and do not keep the values of the call before.
    EXPECT_EQ(pane->GetRangeExtremes(1, 2, &low, &high, &volumes), 0);
    EXPECT_EQ(low.index, -1);
    EXPECT_EQ(high.index, -1);
    EXPECT_EQ(low.value.value, 0);
    EXPECT_EQ(volumes, 0);
}

TEST_F(PaneLayout, BarTimesOfMinuteAndDayPeriods)
{
    CDrawTechKLine& figure = MakePane(802, 10, 8);
    SYSTEMTIME time{};
    time.wYear = 2012;
    time.wMonth = 3;
    time.wDay = 5;
    time.wHour = 9;
    time.wMinute = 31;
    cut.period.code = kPeriod5Min;
    // The digits after the leading 2 are month, day, hour and minute: 03 05 09 31. The 2 carries
    // the year, which decoding turns back into 2012.
    EXPECT_EQ(figure.EncodeBarTime(time), 203050931);
    SYSTEMTIME back{};
    figure.DecodeBarTime(203050931, back);
    EXPECT_EQ(back.wYear, 2012);
    EXPECT_EQ(back.wMinute, 31);
    cut.period.code = kPeriodDay;
    EXPECT_EQ(figure.EncodeBarTime(time), 20120305);
    cut.period.code = kPeriod180Min;
    // For this period no time is encoded; the period code itself comes back.
    EXPECT_EQ(figure.EncodeBarTime(time), kPeriod180Min);
}

TEST_F(PaneLayout, CreatedByNameAsAPaneOfTheCostKind)
{
    const CRuntimeClass* runtime = CRuntimeClass::FromName("CDrawTechKLine");
    ASSERT_NE(runtime, nullptr);
    // CreateObject hands over a new object, which the unique_ptr owns; the cast pointer below
    // merely borrows it.
    std::unique_ptr<CObject> object(runtime->CreateObject());
    auto* created = dynamic_cast<CDrawTechKLine*>(object.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetKind(), kPaneCost);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CKxMinuteFigure)));
}

}  // namespace
