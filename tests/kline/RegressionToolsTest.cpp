// The regression tools fitted to the closes of a K-line pane's records.
#include "PaneFixture.h"
#include "ToolTestSupport.h"

#include <RegressionTools.h>

namespace {

using namespace kxklinetest;

// Uses small prices so that the fits can be worked by hand. The bar index is x and the close is y.
class RegressionTools : public PaneFixture {
protected:
    // A pane over bars with the closes, highs and lows given.
    CDrawTechKLine& PaneWith(std::vector<int32_t> closes, std::vector<int32_t> highs = {},
                             std::vector<int32_t> lows = {})
    {
        CDrawTechKLine& figure = MakePane(400, int(closes.size()), 8);
        for (size_t i = 0; i < closes.size(); ++i) {
            main->records[i].close = closes[i];
            // Without highs or lows the close stands in, so a bar has no extent. A list that is
            // given must be as long as the closes.
            main->records[i].high = highs.empty() ? closes[i] : highs[i];
            main->records[i].low = lows.empty() ? closes[i] : lows[i];
        }
        return figure;
    }
};

TEST_F(RegressionTools, TheLineEndsAtTheFittedValuesOfItsBars)
{
    CDrawTechKLine& figure = PaneWith({10, 11, 12});
    CDrawRegressionLine line(CRect(), &figure);
    // The points are bar index and value. Only the bars matter here; Recalculate replaces both
    // zeros by the fit 10 + x, which is 10 at bar 0 and 12 at bar 2.
    line.SetValuePoints(0, 0, 2, 0);
    line.Recalculate();
    EXPECT_DOUBLE_EQ(line.Y1(), 10);
    EXPECT_DOUBLE_EQ(line.Y2(), 12);
    EXPECT_DOUBLE_EQ(line.Line().y2, 12);

    // The fraction of 1.5 is dropped, so both points stand on bar 1. One bar gives no slope, so
    // the values 5 and 7 stay as set.
    line.SetValuePoints(1, 5, 1.5, 7);  // both points on bar 1
    line.Recalculate();
    EXPECT_DOUBLE_EQ(line.X2(), 1);
    EXPECT_DOUBLE_EQ(line.Y1(), 5);
    EXPECT_DOUBLE_EQ(line.Y2(), 7);
}

TEST_F(RegressionTools, BarsPastTheRecordsCountButAddNothing)
{
    CDrawTechKLine& figure = PaneWith({10, 11, 12});
    CDrawRegressionLine line(CRect(), &figure);
    // Bars 3 and 4 have no record. They raise n to 5 but add nothing to the sums: x gives 3, y 33,
    // xy 0 + 11 + 24 = 35 and xx 5. The slope is 76 / 16 = 4.75, much steeper than the closes
    // themselves.
    line.SetValuePoints(0, 0, 4, 0);
    line.Recalculate();
    // n = 5 over three closes: b = (5 * 35 - 3 * 33) / (5 * 5 - 9), a = 33 / 5 - 3b / 5.
    EXPECT_DOUBLE_EQ(line.Y1(), 3.75);
    EXPECT_DOUBLE_EQ(line.Y2(), 3.75 + 4.75 * 4);
}

TEST_F(RegressionTools, TheBandRunsThroughTheLargestDeviations)
{
    // The fit is 10, 11, 12. The highs lie 1, 2 and 0 above it, so the upper line is the fit plus
    // 2; the lows lie 1 below throughout, so the lower line is the fit minus 1.
    CDrawTechKLine& figure = PaneWith({10, 11, 12}, {11, 13, 12}, {9, 10, 11});
    // Band and channel share the whole calculation; the test tells them apart only by the open-end
    // flag.
    for (const bool channel : {false, true}) {
        std::unique_ptr<CDrawRegressionBand> band =
            channel ? std::make_unique<CDrawRegressionChannel>(CRect(), &figure)
                    : std::make_unique<CDrawRegressionBand>(CRect(), &figure);
        band->SetValuePoints(0, 0, 2, 0);
        band->Recalculate();
        EXPECT_DOUBLE_EQ(band->Line().y1, 10);
        EXPECT_DOUBLE_EQ(band->Upper().y1, 12);
        EXPECT_DOUBLE_EQ(band->Upper().y2, 14);
        EXPECT_DOUBLE_EQ(band->Lower().y1, 9);
        EXPECT_DOUBLE_EQ(band->Lower().y2, 11);
        // The tool's own points span the band.
        EXPECT_DOUBLE_EQ(band->Y1(), 12);
        EXPECT_DOUBLE_EQ(band->Y2(), 11);
        EXPECT_EQ(band->TestFlags(kToolOpenEnd) != 0, channel);
    }
}

TEST(RegressionToolsElsewhere, AFigureWithoutAnIndicatorObjectNeverRecomputes)
{
    // This figure offers no records to fit. Recalculate then leaves the points as set and the
    // upper line at its initial zeros.
    kxtooltest::LinearFigure figure;
    CDrawRegressionBand band(CRect(10, 10, 50, 50), &figure);
    band.SetValuePoints(1, 990, 5, 950);
    band.Recalculate();
    EXPECT_DOUBLE_EQ(band.Y1(), 990);
    EXPECT_DOUBLE_EQ(band.Y2(), 950);
    EXPECT_DOUBLE_EQ(band.Upper().y1, 0);
}

}  // namespace
