// Painting of K-line panes (the cost pane, free-scale panes, a VOL pane and
// the main pane written to kline-pane.png), the centred picture and replay.
#include "PaneFixture.h"

#include <ChartDC.h>
#include <FigureTestSupport.h>
#include <PublicData.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>

namespace {

using namespace kxklinetest;

using PanePainting = PaneFixture;

// Panes are drawn into an in-memory canvas filled with the chart's background, and the outcome is
// judged by counting pixels of a colour inside a rectangle. What the pane passed on, such as the
// first record, the bar count and the title texts, is read from the fixture's indicator. Data or
// indicator settings are changed first, then the pane is refreshed where its range depends on
// them, then it draws. The public options are global and outlast a test, so bits set for a drawing
// are taken back after it.
COLORREF Background() { return GetChartColorItem(4)->m_color; }

// Counts whatever differs from the background, so anything painted in the background colour itself
// goes unnoticed.
int DrawnPixels(const kxfigtest::Canvas& canvas, const RECT& area)
{
    return (area.right - area.left) * (area.bottom - area.top) - canvas.Count(area, Background());
}

TEST_F(PanePainting, AWeeklyCostPaneDrawsOnlyItsMessage)
{
    pane = std::make_unique<CDrawTechKLine>();
    pane->SetCut(&cut);
    pane->SetView(page.get());
    pane->MoveTo(CRect(0, 0, 300, 200), page.get());
    // The pane holds a pointer to the cut, so a period set after the layout still reaches the next
    // Draw.
    cut.period.code = kPeriodWeek;
    kxfigtest::Canvas canvas(300, 200, Background());
    pane->Draw(&canvas.dc, nullptr);
    const COLORREF text = GetChartColorItem(4)->GetInverseColor();
    // Two centred lines: text in the middle band, nothing near the edges.
    EXPECT_GT(canvas.Count(CRect(0, 70, 300, 130), text), 30);
    EXPECT_EQ(DrawnPixels(canvas, CRect(0, 0, 300, 60)), 0);
    EXPECT_EQ(DrawnPixels(canvas, CRect(0, 140, 300, 200)), 0);
    EXPECT_EQ(DrawnPixels(canvas, CRect(0, 0, 40, 200)), 0);
}

TEST_F(PanePainting, AFreeScalePaneDrawsNoGridButItsIndicator)
{
    CDrawTechKLine& figure = MakePane(400, 40, 8);
    indicator->lines = TestLines::Volume;
    // The indicator's lines changed after MakePane, so the pane is refreshed before it draws with
    // them.
    figure.Refresh(0, page.get());
    figure.SetFreeScale(true);
    // With period lines switched on as well, a grid count of 0 shows that the free scale
    // suppresses them too.
    GetPublicData()->m_dwOptions |= 0x4;  // period lines too
    kxfigtest::Canvas canvas(400, 414, Background());
    figure.Draw(&canvas.dc, nullptr);
    const COLORREF bars = GetChartColorItem(12)->m_color;
    const COLORREF grid = GetChartColorItem(18)->m_color;
    EXPECT_GT(canvas.Count(CRect(0, 14, 400, 414), bars), 500);
    EXPECT_EQ(canvas.Count(CRect(0, 0, 400, 414), grid), 0);
    GetPublicData()->m_dwOptions &= ~0x4u;
}

TEST_F(PanePainting, AVolPaneShowsTheVolumeAtTwentyFour)
{
    MakePane(200, 3, 13, "VOL");  // width 50
    // The two arrays rank the records differently: by amount record 1 leads, by volume record 0
    // does. The order of the bar heights below therefore proves that volume is drawn.
    const int32_t amounts[] = {7654321, 9876543, 8765432};
    const uint32_t volumes[] = {34567, 12345, 23456};
    for (int i = 0; i < 3; ++i) {
        main->records[i].amount = amounts[i];
        main->records[i].volume = volumes[i];
    }
    indicator->lines = TestLines::Volume;
    pane->Refresh(0, page.get());
    // The title shows the value at the cursor, here record 2 with 23456.
    pane->SetCursorIndex(2, page.get(), nullptr);
    kxfigtest::Canvas canvas(200, 414, Background());
    pane->Draw(&canvas.dc, nullptr);
    ASSERT_FALSE(indicator->titleTexts.empty());
    EXPECT_EQ(indicator->titleTexts[0], "VOL: 23456");
    // The tallest bar stands at the first record.
    const COLORREF bar = GetChartColorItem(12)->m_color;
    // Measures a bar by counting its colour in a single pixel column at the bar's x, from below
    // the title line to the bottom.
    const auto height = [&](int index) {
        const int x = pane->GetIndexX(index);
        return canvas.Count(CRect(x, 14, x + 1, 414), bar);
    };
    EXPECT_GT(height(0), height(2));
    EXPECT_GT(height(2), height(1));
}

TEST_F(PanePainting, ReplayRevealsUpToTheEndAndRestoresTheWidth)
{
    CDrawTechKLine& figure = MakePane(802, 300, 11);  // width 20: 40 visible
    figure.ScrollTo(page.get(), 100);
    figure.BeginReplay();
    EXPECT_TRUE(figure.IsReplayActive());
    // The replay ends where the window ended: first record 100 plus 40 visible bars.
    EXPECT_EQ(figure.GetReplayEnd(), 140);
    EXPECT_FLOAT_EQ(figure.GetBarWidth(), 6);
    // Steps are clamped to the range 0 to 140, so an oversized step in either direction lands on a
    // limit. The 3 further down thus counts from 0.
    figure.StepReplay(1000);
    EXPECT_EQ(figure.GetReplaySteps(), 140);
    figure.StepReplay(-5000);
    EXPECT_EQ(figure.GetReplaySteps(), 0);
    figure.StepReplay(3);
    // A paint shows only the bars up to the replay position.
    kxfigtest::Canvas canvas(802, 414, Background());
    figure.Draw(&canvas.dc, nullptr);
    EXPECT_EQ(indicator->drawnFirst, 0);
    EXPECT_EQ(indicator->drawnCount, 3);
    // An output line of the pane ends at the replay position too.
    std::vector<SeriesValue> closes(300);
    for (int i = 0; i < 300; ++i)
        closes[size_t(i)].value = main->records[i].close;
    FormulaLine line;
    line.values = closes.data();  // borrowed: handed back before the line goes
    line.count = 300;
    const ColorItem white(RGB(255, 255, 255), 0, 1);
    IndicatorLineRequest request;
    request.line = &line;
    request.colour = &white;
    kxfigtest::Canvas lines(802, 414, Background());
    request.dc = &lines.dc;
    figure.GetPainter()->BeginDraw(&lines.dc);  // as a pane's formula object draws its lines
    figure.DrawIndicatorShape(request);
    figure.GetPainter()->EndDraw();
    // With three steps, records 0 to 2 are shown and index 3 is the first hidden one. The empty
    // area starts two pixels further on, as slack for the end of the line.
    const int end = figure.GetIndexX(3);
    EXPECT_GT(lines.Count(CRect(0, 0, end, 414), RGB(255, 255, 255)), 0) << "the revealed bars' line";
    EXPECT_EQ(lines.Count(CRect(end + 2, 0, 802, 414), RGB(255, 255, 255)), 0) << "nothing past the position";
    line.values = nullptr;
    SYSTEMTIME time{};
    ASSERT_TRUE(figure.GetRecordTime(3, &time));
    EXPECT_EQ(time.wYear * 10000 + time.wMonth * 100 + time.wDay, main->records[3].date);
    figure.EndReplay();
    EXPECT_FALSE(figure.IsReplayActive());
    // Beginning the replay had changed the width to 6; ending it brings back the 20 of level 11.
    EXPECT_FLOAT_EQ(figure.GetBarWidth(), 20);
}

TEST_F(PanePainting, FindingARecordByTimeTakesTheEarlierOfTwo)
{
    CDrawTechKLine& figure = MakePane(802, 30, 8);
    // These two dates leave a gap on 2 March. A time inside the gap resolves to the record before
    // it, an exact date to its own record.
    main->records[10].date = 20240301;
    main->records[11].date = 20240303;
    figure.BeginReplay();
    SYSTEMTIME time{};
    time.wYear = 2024;
    time.wMonth = 3;
    time.wDay = 2;
    EXPECT_EQ(figure.FindIndexByTime(time), 10);
    time.wDay = 3;
    EXPECT_EQ(figure.FindIndexByTime(time), 11);
}

TEST_F(PanePainting, ACentredPictureStartsAtTheFirstRecordAndRestoresTheWindow)
{
    CDrawTechKLine& figure = MakePane(802, 300, 11);
    figure.ScrollTo(page.get(), 200);
    indicator->lines = TestLines::MovingAverages;
    kxfigtest::Canvas canvas(330, 200, Background());
    // Level 8 in 330 pixels: 41 bars.
    figure.DrawCentredPicture(&canvas.dc, 5, CRect(0, 0, 330, 200));
    EXPECT_EQ(indicator->drawnFirst, 0);  // 5 - 20 is clamped to the first record
    EXPECT_EQ(indicator->drawnCount, 41);
    // The picture is drawn with the pane's own zoom and window, so both must be put back or the
    // pane on screen would jump.
    EXPECT_EQ(figure.GetFirstVisible(), 200);
    EXPECT_FLOAT_EQ(figure.GetBarWidth(), 20);
    EXPECT_GT(canvas.Count(CRect(0, 0, 330, 200), RGB(255, 255, 0)), 20);  // the dotted marker
}

TEST_F(PanePainting, OutputLinesAndTheCandleUnderThePoint)
{
    CDrawTechKLine& figure = MakePane(400, 40, 13);  // width 50: 7 visible
    // Open and close are moved close to the low and the high, so the body is tall and its midpoint
    // is a sure target for the hit test below.
    main->records[35].open = main->records[35].low + 10;
    main->records[35].close = main->records[35].high - 10;
    indicator->lines = TestLines::MovingAverages;
    figure.Refresh(0, page.get());
    figure.ScrollTo(page.get(), 33);
    kxfigtest::Canvas canvas(400, 414, Background());
    figure.Draw(&canvas.dc, nullptr);  // the painter takes the pane's range

    // A constant at the centre of the pane's range must come out as a level line at y = (14 + 414)
    // / 2 = 214. Building it after the draw makes the pane and the painter agree on the range.
    std::vector<SeriesValue> values(40, SeriesValue{(figure.m_valueMin.value + figure.m_valueMax.value) / 2});
    FormulaLine line;
    line.values = values.data();
    line.count = 40;
    const ColorItem white(0xFFFFFF, 0, 1);
    IndicatorLineRequest request{&canvas.dc, &line, 0, &white, 0, nullptr};
    // The painter is opened on the same dc the request carries and closed again after the shape.
    figure.GetPainter()->BeginDraw(&canvas.dc);
    EXPECT_EQ(figure.DrawIndicatorShape(request), 0);
    figure.GetPainter()->EndDraw();
    const int middle = (14 + 414) / 2;
    // Seven bars of 50 pixels span 350, so a line running through the window passes 250 even
    // though it need not reach both edges.
    EXPECT_GT(canvas.Count(CRect(0, middle - 3, 400, middle + 3), 0xFFFFFF), 250);
    line.values = nullptr;  // the vector owns them, not the line

    const DayRecord& bar = main->records[35];
    const int x = figure.GetIndexX(35);
    const int y = figure.ValueToPoint(35, (bar.open + bar.close) / 2.0).y;
    // The third argument is the window's first record. With -1 there, the same point hits nothing.
    EXPECT_EQ(figure.HitTestCandles(x, y, 33, 0, 0), 35);
    EXPECT_EQ(figure.HitTestCandles(x, y, -1, 0, 0), -1);
}

TEST_F(PanePainting, TheMainPaneAsATraderSeesIt)
{
    const int width = 800;
    const int height = 400;
    CDrawTechKLine& figure = MakePane(width, 120, 9, "MA", true);  // width 9
    indicator->lines = TestLines::MovingAverages;
    indicator->rows = 0;
    cut.period.code = kPeriodDay;
    main->cut = &cut;
    figure.MoveTo(CRect(0, 0, width, height), page.get());
    figure.m_nVolumeUnit = 1000;
    figure.m_nDecimals = 2;
    figure.SetIndicatorName("蒲帆银行");
    figure.SetTitle("");
    figure.Refresh(0, page.get());
    // The cursor on the last of the 120 records brings the window to the end of the data, which
    // the check on the first visible record relies on.
    figure.SetCursorIndex(119, page.get(), nullptr);
    const uint32_t options = GetPublicData()->m_dwOptions;
    GetPublicData()->m_dwOptions |= 0x4;  // period lines

    kxfigtest::Canvas canvas(width, height, Background());
    indicator->name = "蒲帆银行 600000";
    figure.Draw(&canvas.dc, nullptr);
    // The options are restored before the first ASSERT, which would leave the test at once on
    // failure and let the changed bit reach later tests.
    GetPublicData()->m_dwOptions = options;
    const std::string path = kx::GetProgramFolder() + "kline-pane.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));

    EXPECT_EQ(figure.GetFirstVisible(), 120 - figure.GetVisibleCount());
    ASSERT_EQ(indicator->titleTexts.size(), 4u);
    // Prices are stored as thousandths, so an average of 10500 reads as 10.50.
    EXPECT_EQ(indicator->titleTexts[0],
              kx::Format("MA5: %.2f", MovingAverage(main->records.get(), 119, 5) / 1000));
    const RECT plot = figure.m_rcChart;
    EXPECT_GT(canvas.Count(plot, GetChartColorItem(41)->m_color) + canvas.Count(plot, GetChartColorItem(42)->m_color),
              500);
}

}  // namespace
