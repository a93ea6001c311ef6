// The index price figure: its whole-percent scale, what an update keeps and
// clears, and the lead page's lines painted into index-price-figure.png.
#include "FigureTestSupport.h"

#include <ChartTestPage.h>
#include <MajorIndexTrend.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Slots 0 to 240, so that slot / 240.0 in the painting test runs from 0 to exactly 1.
constexpr int kIndexSlots = 241;
// One percent of this close is 3000, the step in which the half ranges below grow.
constexpr int32_t kIndexClose = 300000;

TEST(IndexScale, HalfRangeRoundsUpToWholePercents)
{
    // 6900 of 300000 is 2.3 %, rounded up to 3 % or 9000. 3001 is 100.03 hundredths of a percent,
    // cut to 100, so it passes for a whole percent and stays as it is. 1500000 * 10000 would not
    // fit 32 bits, and 1510000 of 2000000 is 75.5 %, which gives 76 % or 1520000.
    const struct {
        int32_t prevClose;
        int32_t deviation;
        double halfRange;
    } cases[] = {
        {300000, 6900, 9000},    // 2.3 % -> 3 %
        {300000, 6000, 6000},    // exactly 2 % stays
        {300000, 3100, 6000},    // 1.03 % -> 2 %
        {300000, 3001, 3001},    // the percent test sees hundredths only
        {0, 6900, 6900},         // no close: the distance itself
        {2000000, 1500000, 1500000},  // 75 %: no overflow in the percent test
        {2000000, 1510000, 1520000},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(IndexHalfRange(c.prevClose, c.deviation), c.halfRange)
            << c.prevClose << " " << c.deviation;
}

TEST(IndexScale, InformationSerialWrapsAtEightBits)
{
    // The serial is shared by the whole program, so the test starts from whatever value it has
    // now. Adding 256 - start brings the sum to 256, which wraps to 0.
    const int start = GetInformationSerial();
    EXPECT_EQ(AdvanceInformationSerial(256 - start), 0);
    EXPECT_EQ(AdvanceInformationSerial(1), 1);
    EXPECT_EQ(GetInformationSerial(), 1);
}

class IndexFigure : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = std::make_unique<kxtest::ChartTestPage>(1024, 480);
        figure = std::make_unique<CDrawTMajorIndexTrend>(RECT{0, 0, 1024, 480}, RECT{},
                                                         kPainterLeftScale | kPainterRightScale | kPainterFrame);
        // The figure gets a bare pointer; the fixture keeps ownership of the page.
        figure->SetView(page.get());
        figure->SetDataCount(kIndexSlots);
        records.assign(kIndexSlots, MinuteRecord{0, 0, 0});
    }

    // The first slot is the earliest one changed since the last update. The array count says how
    // many tables are passed: 1 for prices, 2 with the average line, 3 with the lead sticks.
    void Update(int count, int first = 0, int arrayCount = 1)
    {
        // The order is fixed: prices, averages, leads. The tables belong to the fixture's vectors,
        // which are not resized after SetUp, so the pointers stay valid between an update and the
        // drawing.
        const void* arrays[] = {records.data(), averages.data(), leads.data()};
        figure->OnUpdate(FigureUpdate{count, first, kIndexClose, 0, 0, arrayCount, arrays}, page.get());
    }

    // Declared before the figure and therefore destroyed after it, so the figure never outlives
    // the page it points to.
    std::unique_ptr<kxtest::ChartTestPage> page;
    std::unique_ptr<CDrawTMajorIndexTrend> figure;
    std::vector<MinuteRecord> records;
    std::vector<int32_t> averages = std::vector<int32_t>(kIndexSlots, kIndexClose);
    std::vector<int32_t> leads = std::vector<int32_t>(kIndexSlots, 0);
};

TEST_F(IndexFigure, ScaleWidensOnEitherSideAndNeverShrinks)
{
    records[0].price = kIndexClose + 6900;
    Update(1);
    EXPECT_DOUBLE_EQ(figure->GetHalfRange(), 9000);
    // This is the rounded half range, not the distance of 6900 that led to it.
    EXPECT_EQ(figure->GetMaxDeviation(), 9000);
    // An even number of rows over the whole range, the close in the middle.
    ASSERT_EQ(figure->m_nRowCount % 2, 0);
    EXPECT_DOUBLE_EQ(figure->m_dRowStep, 9000.0 * 2 / figure->m_nRowCount);

    // Only 100 away from the close, which would need far less than 9000; the scale keeps its
    // width.
    records[1].price = kIndexClose + 100;
    Update(2, 1);
    EXPECT_DOUBLE_EQ(figure->GetHalfRange(), 9000);

    // A fall widens the scale as a rise does; a minute without a value and
    // the average line are weighed too.
    records[2] = MinuteRecord{0x7FFFFFFF, 0, 0};
    // 12500 is 4.17 % of the close, rounded up to 5 % or 15000. The 0x7FFFFFFF in slot 2 cannot
    // have counted as a price, for the scale would then be far wider.
    records[3].price = kIndexClose - 12500;
    Update(4, 2);
    EXPECT_DOUBLE_EQ(figure->GetHalfRange(), 15000);
    // The price of this slot is the close itself, so only the average can widen the scale: 5.33 %
    // becomes 6 % or 18000.
    averages[4] = kIndexClose + 16000;
    records[4].price = kIndexClose;
    Update(5, 4, 2);
    EXPECT_DOUBLE_EQ(figure->GetHalfRange(), 18000);
    EXPECT_NE(figure->GetAverageLine(), nullptr);
    // Two arrays were passed, so there are no sticks, although the fixture has a table for them.
    EXPECT_EQ(figure->GetLeadSticks(), nullptr);
}

TEST_F(IndexFigure, EmptyUpdateClearsAndDrawsAxesOnly)
{
    records[0].price = kIndexClose + 3000;
    // The figure is filled first, so that the null pointers after the next update are a change and
    // not its initial state.
    Update(1, 0, 3);
    ASSERT_NE(figure->GetLeadSticks(), nullptr);
    // A count of zero drops all three tables even though their pointers are passed again.
    Update(0, 0, 3);
    EXPECT_EQ(figure->GetRecords(), nullptr);
    EXPECT_EQ(figure->GetAverageLine(), nullptr);
    EXPECT_EQ(figure->GetLeadSticks(), nullptr);
    EXPECT_EQ(figure->GetMaxDeviation(), 0);

    kxfigtest::Canvas canvas(1024, 480);
    figure->Draw(&canvas.dc, nullptr);
    // Colour item 30 is the one the full lead page shows in more than 300 pixels; without data not
    // one may be left in the plot.
    EXPECT_EQ(canvas.Count(CRect(figure->GetPainter()->GetPlotRect()), GetChartColorItem(30)->m_color), 0);
}

TEST_F(IndexFigure, LeadPagePaintsPriceAverageAndLeadSticks)
{
    for (int slot = 0; slot < kIndexSlots; ++slot) {
        const double t = slot / 240.0;
        records[slot].price = int32_t(kIndexClose + 2600 * std::sin(t * 3.3) - 1900 * std::sin(t * 6.4) * t +
                                      90 * std::sin(slot * 1.7) + 60 * std::cos(slot * 0.43));
        averages[slot] = int32_t(kIndexClose + 2200 * std::sin(t * 3.1) - 1500 * std::sin(t * 6.0) * t);
        // The values swing to both sides of zero, so the page has sticks in both directions.
        leads[slot] = int32_t(70 * std::sin(slot * 0.21) * std::cos(slot * 0.05) + 15 * std::sin(slot * 1.9));
    }
    records[60].flags = kMinuteHasInfo;
    Update(kIndexSlots, 0, 3);
    // The half range has to be a whole multiple of one percent, 3000, whatever the curves reach.
    EXPECT_DOUBLE_EQ(std::fmod(figure->GetHalfRange(), kIndexClose / 100), 0.0);

    kxfigtest::Canvas canvas(1024, 480, GetChartColorItem(4)->m_color);
    figure->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + "index-price-figure.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));

    const CRect plot(figure->GetPainter()->GetPlotRect());
    // The counts are lower bounds for each colour, not exact numbers, so they show that something
    // was painted but not that it has the right shape.
    EXPECT_GT(canvas.Count(plot, GetChartColorItem(30)->m_color), 300);
    EXPECT_GT(canvas.Count(plot, GetChartColorItem(32)->m_color), 200);
    EXPECT_GT(canvas.Count(plot, GetChartColorItem(9)->m_color), 100);
    EXPECT_GT(canvas.Count(plot, GetChartColorItem(10)->m_color), 100);
}

}  // namespace
