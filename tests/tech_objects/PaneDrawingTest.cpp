/*
 * Draws formula lines into a K-line pane on an in-memory canvas and counts pixels of the pen
 * colour, then checks the geometry that a pane hands to formulas. The fixture feeds the same
 * generated bars to the pane's stock and, as closes, to the formula data source, so line values
 * and bars share their indexes. An object must know its pane before geometry-dependent lines can
 * be calculated, and the pane must have been drawn before its plot rectangle is compared.
 */
#include "TechObjectFixture.h"

#include <ChartTestPage.h>
#include <FigureTestSupport.h>
#include <KLineTestSupport.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

namespace {

// Equals the first pen entry that the base fixture installs, which the first line without a colour
// of its own receives.
constexpr COLORREF kFirstPen = 0x0000ff;

// Scales its axis by the object, as the pane does through its indicator.
class ObjectScaledPane : public CDrawTechKLine {
public:
    using CDrawTechKLine::CDrawTechKLine;
    SeriesValue GetIndicatorLow() override { return object ? object->GetLow() : SeriesValue(0.0); }
    SeriesValue GetIndicatorHigh() override { return object ? object->GetHigh() : SeriesValue(0.0); }
    // Not owned: the object has to stay alive while the pane may ask for its range. While null,
    // both limits are 0.
    const CTechAnalysisObj* object = nullptr;
};

// A K-line pane over generated bars whose closes the formulas read.
class PaneDrawingTest : public TechObjectTest {
protected:
    void SetUp() override
    {
        // Must run first, because it puts the formula map and the pens in place that later steps
        // rely on.
        TechObjectTest::SetUp();
        const std::vector<DayRecord> bars = kxklinetest::GenerateBars(40, 10500);
        std::vector<double> closes;
        for (const DayRecord& bar : bars)
            closes.push_back(bar.close);
        UseCloses(closes);
        kxklinetest::LoadBars(stock, bars);
        pane = std::make_unique<ObjectScaledPane>(RECT{0, 0, 400, 300}, &stock, "MA", 8, nullptr, nullptr);
        pane->SetKind(kPaneBarAxis | kPaneNoAxisFlags);
        pane->SetView(&page);
        pane->SetDataList(&stock);
        stock.figure = pane.get();
        pane->SetDataCount(stock.count);
    }

    kxtest::ChartTestPage page{400, 300};
    kxklinetest::TestCut cut;
    OverlayStock stock{&cut, 0, nullptr};
    // Declared last so that it is destroyed first, while the stock and page it points to still
    // exist.
    std::unique_ptr<ObjectScaledPane> pane;
};

} // namespace

TEST_F(PaneDrawingTest, DrawsTheOutputLinesInTheirPenColours)
{
    AddFormula("UP", 1, "M:CLOSE;");
    CTechAnalysisObj object;
    object.SetPane(pane.get());
    BindAndCalculate(object, "UP", stock.count);
    // The pane's limits come from this object, so its range has to be known before the pane draws.
    object.CalcValueRange(pane.get(), 0, stock.count, 1);
    pane->object = &object;

    kxfigtest::Canvas canvas(400, 300);
    pane->Draw(&canvas.dc, nullptr);
    // Without an indicator of its own the pane leaves its painter unscaled.
    pane->GetPainter()->SetValueRange(object.GetLow().value, object.GetHigh().value, 0, 0, 1, 2, -1);
    // Drawing the pane may already leave pixels in this colour, so only the increase is credited
    // to the lines.
    const int before = canvas.Count(RECT{0, 0, 400, 300}, kFirstPen);
    object.DrawLines(&canvas.dc, pane.get(), 0, stock.count);
    KxSavePictureFile(canvas.Bitmap(), (kx::GetProgramFolder() + "pane-lines.png").c_str(), KxPictureFormat::Png);
    EXPECT_GT(canvas.Count(RECT{0, 0, 400, 300}, kFirstPen), before + 100);
    // Leaving out the top and bottom 40 rows shows that the line moves through the middle and is
    // not stuck to an edge.
    EXPECT_GT(canvas.Count(RECT{0, 40, 400, 260}, kFirstPen), 50) << "the closes wave through the pane";

    // Conditions draw nothing, and nor does a range past the data.
    kxfigtest::Canvas again(400, 300);
    // One bar too many rejects the whole range instead of being cut to fit. The pane is not drawn
    // on this canvas, so the count must be exactly 0.
    object.DrawLines(&again.dc, pane.get(), 0, stock.count + 1);
    EXPECT_EQ(again.Count(RECT{0, 0, 400, 300}, kFirstPen), 0);
}

TEST_F(PaneDrawingTest, LinesDrawnByThePlotGetItsGeometryFirst)
{
    // A's attribute word asks for the plot geometry; B does not.
    AddFormula("GEO", 1, "A:CLOSE,-1,-1,-1,-1,1;B:CLOSE*2;");
    CTechAnalysisObj object;
    object.SetPane(pane.get());
    BindAndCalculate(object, "GEO", stock.count);
    kxfigtest::Canvas canvas(400, 300);
    pane->Draw(&canvas.dc, nullptr);
    pane->SetCursorIndex(stock.count - 3, &page, nullptr);
    // Kept from before the closes change: had B been recalculated, it would read 14.
    const double oldB = object.GetLine(1)->values[0].value;

    UseCloses(std::vector<double>(stock.count, 7.0));
    // The status works both ways: 1 on entry selects the lines, and on return it reads -1 when
    // they were calculated or 0 when there was no pane.
    int32_t status = 1;  // only the lines that draw by the plot
    object.Calculate(TechCalcRequest{nullptr, 0, stock.count, &status, nullptr});
    EXPECT_EQ(status, -1);
    EXPECT_EQ(object.GetLine(0)->values[0].value, 7.0);
    EXPECT_EQ(object.GetLine(1)->values[0].value, oldB);
    const PlotDrawContext& context = GetPublicData()->m_dataSource.GetDrawContext();
    const RECT plot = pane->GetPainter()->GetPlotRect();
    EXPECT_TRUE(EqualRect(&context.plot, &plot));
    // Two empty rectangles would also compare equal, so the plot must have a real width.
    EXPECT_GT(plot.right, plot.left);
    EXPECT_EQ(context.firstVisible, pane->GetFirstVisible());
    // The end is exclusive and never passes the data, even when the pane has room for more bars.
    EXPECT_EQ(context.visibleEnd, std::min(stock.count, pane->GetFirstVisible() + pane->GetVisibleCount()));
    EXPECT_EQ(context.cursor, stock.count - 3);

    // Without a pane there is no geometry to give: nothing is calculated.
    CTechAnalysisObj alone;
    // Without a status the full calculation works even with no pane, so the line holds 7. The
    // later request leaves it there although the closes are now 9.
    BindAndCalculate(alone, "GEO", stock.count);
    UseCloses(std::vector<double>(stock.count, 9.0));
    status = 1;
    alone.Calculate(TechCalcRequest{nullptr, 0, stock.count, &status, nullptr});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(alone.GetLine(0)->values[0].value, 7.0);
}
