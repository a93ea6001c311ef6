// The minute chart's panes over a day of minutes that went through the
// answer path, painted as a trader sees them into stock-minute-panes.png in
// the test program's folder, and the lower panes' titles and buffers.
#include "FigureTestSupport.h"

#include <ChartTestPage.h>
#include <MinuteDataPath.h>
#include <MinuteFigures.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Slot indexes run from 0 to 240, so slot / 240.0 reaches exactly 1 at the last minute, and index
// 240 is the last valid element of a full day's buffer.
constexpr int kDaySlots = 241;
// Generated prices swing around this value and the price pane's scale is checked against it, so
// the security, the updates and the expectations must share it.
constexpr int32_t kPreviousClose = 10000;

// A 0x0301 answer of a realistic day: a morning rise, a dip after the
// break, a late recovery; volumes heavy at the open and the close.
std::vector<uint8_t> RealisticDayAnswer()
{
    // The answer is a 156-byte head followed by 8 bytes a minute, 2084 bytes for the 241 slots.
    // The vector starts zeroed, so head fields not written below stay 0.
    std::vector<uint8_t> bytes(156 + kDaySlots * 8);
    // The width matters, because the copy below takes exactly two bytes from this variable.
    const int16_t count = kDaySlots;
    std::memcpy(bytes.data() + 16, &count, 2);
    const int32_t open = 10020;
    std::memcpy(bytes.data() + 44, &open, 4);
    // Records carry the day's volume so far, not the minute's own, so the total is kept outside
    // the loop.
    uint32_t cumulative = 0;
    for (int slot = 0; slot < kDaySlots; ++slot) {
        const double t = slot / 240.0;
        // At slot 0 the sines vanish and the last cosine is 1, which gives 10010. The two fast
        // terms make neighbouring minutes differ, while the slow ones shape the day.
        const int32_t price = int32_t(kPreviousClose + 180 * std::sin(t * 3.1) - 140 * std::sin(t * 7.0) * t +
                                      25 * std::sin(slot * 1.7) + 10 * std::cos(slot * 0.37));
        // The factor is about 4 at slot 0 (1 + 3) and about 2.5 at slot 240 (1 + 1.5), falling
        // towards 1 in between.
        const double activity = 1.0 + 3.0 * std::exp(-slot / 12.0) + 1.5 * std::exp((slot - 240) / 15.0);
        // Slot 0 adds 4 * 8000 = 32000. The factor stays above 1, so each minute adds at least
        // 8000 and the total rises without a break.
        cumulative += uint32_t(activity * (8000 + 5000 * std::fabs(std::sin(slot * 0.9))));
        std::memcpy(bytes.data() + 156 + slot * 8, &price, 4);
        std::memcpy(bytes.data() + 156 + slot * 8 + 4, &cumulative, 4);
    }
    return bytes;
}

// Gives every test a page and a series already filled with the day above. Figures are locals of
// the test bodies, so they are gone before the page they point to.
class MinuteChart : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = std::make_unique<kxtest::ChartTestPage>(1024, 600);
        security.marketType = 0x1101;
        security.previousClose = kPreviousClose;
        security.averageVolume = 3000000;  // a day's usual volume
        const std::vector<uint8_t> answer = RealisticDayAnswer();
        // The path is a local, but it fills the fixture's series and day, which the tests read
        // after it has gone.
        MinuteDataPath path(series, day, security);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no pane is tested on an
        // unfilled series.
        ASSERT_TRUE(path.ApplyMinuteAnswer(answer.data(), answer.size(), kDaySlots).applied);
    }

    // Call this before a figure's Update: it ties the figure to the page and sizes it for a full
    // day. Being a template, it takes the concrete panes as well as a CDrawTechKLine reference.
    template <typename Figure>
    void Place(Figure& figure)
    {
        figure.SetView(page.get());
        figure.SetDataCount(kDaySlots);
    }

    std::unique_ptr<kxtest::ChartTestPage> page;
    MinuteSeries series;
    DayBlock day;
    MinuteSecurity security;
};

TEST_F(MinuteChart, PricesVolumesAndRatioPaintTheirPanes)
{
    // The three rectangles share their edges at 330 and 470 and together cover the whole 1024 by
    // 600 canvas.
    CDrawTStockTrend price(RECT{0, 0, 1024, 330}, nullptr, kPainterLeftScale | kPainterRightScale | kPainterFrame);
    CDrawTVolume volume(RECT{0, 330, 1024, 470}, nullptr, kPainterLeftScale | kPainterRightScale | kPainterFrame);
    CDrawTVolumeRatio ratio(RECT{0, 470, 1024, 600}, nullptr);
    // The scale strips and frame the region's layout gives the lower pane.
    ratio.GetPainter()->m_dwStyle |= kPainterLeftScale | kPainterRightScale | kPainterFrame;
    Place(price);
    Place(volume);
    Place(ratio);
    price.SetPriceFormat(1000.0f, 2);

    // Figures read their arrays by position, so the unused third entry is passed as null and still
    // counted in the 3 given to Update.
    const void* priceArrays[] = {series.Records(), series.Averages(), nullptr};
    price.Update(FigureUpdate{series.filled, 0, kPreviousClose, 0, 0, 3, priceArrays}, page.get());
    const void* volumeArrays[] = {series.Volumes(), series.Records()};
    volume.Update(FigureUpdate{series.filled, 0, kPreviousClose, 0, 0, 2, volumeArrays}, page.get());
    const void* ratioArrays[] = {series.VolumeRatios()};
    ratio.Update(FigureUpdate{series.filled, 0, 0, 0, 0, 1, ratioArrays}, page.get());

    // Symmetric around the close whatever way the day went.
    const TrendValueRange range = price.GetValueRange();
    // With a top of 10200 the bottom has to be 9800, 200 on either side of the close.
    EXPECT_EQ(range.top - kPreviousClose, kPreviousClose - range.bottom);
    // The top may fall one price unit short of the close plus the half range.
    EXPECT_GE(range.top, price.GetHalfRange() + kPreviousClose - 1);
    EXPECT_GT(volume.GetMaximum(), 0);
    // This maximum is static and so belongs to the class, not to one pane; hence the comparison is
    // "at least" and not equality.
    EXPECT_GE(CDrawTVolume::LargestMaximum(), volume.GetMaximum());

    const COLORREF background = GetChartColorItem(4)->m_color;
    kxfigtest::Canvas canvas(1024, 600, background);
    price.Draw(&canvas.dc, nullptr);
    volume.Draw(&canvas.dc, nullptr);
    ratio.Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + "stock-minute-panes.png";
    // Saved before the pixel counts, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));

    // The pixel counts are lower bounds, which leaves room for small changes in how the lines are
    // drawn.
    EXPECT_GT(canvas.Count(CRect(price.GetPainter()->GetPlotRect()), GetChartColorItem(30)->m_color), 300);
    EXPECT_GT(canvas.Count(CRect(price.GetPainter()->GetPlotRect()), GetChartColorItem(32)->m_color), 200);
    const CRect volumePlot(volume.GetPainter()->GetPlotRect());
    // The two colours are added together, so the check does not depend on how the sticks divide
    // between them.
    EXPECT_GT(canvas.Count(volumePlot, GetChartColorItem(34)->m_color) +
                  canvas.Count(volumePlot, GetChartColorItem(33)->m_color),
              200);
}

// One pane's scale handed to another: the price pane's step, half range
// and minute count, the volume pane's maximum; fields left at the invalid
// marker keep the taker's own.
TEST_F(MinuteChart, PanesHandTheirScalesOnAndKeepWhatIsLeftInvalid)
{
    CDrawTStockTrend source(RECT{0, 0, 1024, 330}, nullptr, kPainterLeftScale | kPainterRightScale);
    CDrawTStockTrend taker(RECT{0, 0, 1024, 330}, nullptr, kPainterLeftScale | kPainterRightScale);
    CDrawTVolume volume(RECT{0, 330, 1024, 470}, nullptr, 0);
    // Neither taker gets an Update, so what it reports later can only have come through the
    // exchange.
    CDrawTVolume volumeTaker(RECT{0, 330, 1024, 470}, nullptr, 0);
    // The list type is spelled out because the pointers have two different types, from which no
    // common element type could be deduced.
    for (CDrawTechKLine* figure : std::initializer_list<CDrawTechKLine*>{&source, &taker, &volume, &volumeTaker})
        Place(*figure);
    const void* priceArrays[] = {series.Records(), series.Averages(), nullptr};
    source.Update(FigureUpdate{series.filled, 0, kPreviousClose, 0, 0, 3, priceArrays}, page.get());
    const void* volumeArrays[] = {series.Volumes(), series.Records()};
    volume.Update(FigureUpdate{series.filled, 0, kPreviousClose, 0, 0, 2, volumeArrays}, page.get());

    MinuteScaleRecord scale;
    // A second argument of 0 writes the figure's scale into the record; 1 makes the figure take it
    // from there.
    ASSERT_EQ(source.ExchangeScale(&scale, 0), 1);
    EXPECT_EQ(scale.halfRange, source.GetHalfRange());
    // This field has two meanings: the minute count from the price pane and the maximum from the
    // volume pane.
    EXPECT_EQ(scale.countOrMaximum, series.filled);
    EXPECT_DOUBLE_EQ(scale.step, source.GetPixelStep());
    ASSERT_EQ(taker.ExchangeScale(&scale, 1), 1);
    EXPECT_EQ(taker.GetHalfRange(), source.GetHalfRange());
    EXPECT_DOUBLE_EQ(taker.GetPixelStep(), source.GetPixelStep());

    // A fresh record holds the invalid marker in its fields, so this one offers nothing but a half
    // range.
    MinuteScaleRecord halfOnly;
    halfOnly.halfRange = 123;
    taker.ExchangeScale(&halfOnly, 1);
    EXPECT_EQ(taker.GetHalfRange(), 123);
    EXPECT_EQ(taker.GetMinuteCount(), series.filled) << "an invalid count is not taken";
    EXPECT_DOUBLE_EQ(taker.GetPixelStep(), source.GetPixelStep()) << "an invalid step is not taken";

    MinuteScaleRecord volumeScale;
    ASSERT_EQ(volume.ExchangeScale(&volumeScale, 0), 1);
    EXPECT_EQ(volumeScale.countOrMaximum, volume.GetMaximum());
    EXPECT_EQ(volumeScale.halfRange, MinuteScaleRecord::kInvalid) << "the volume pane hands only its maximum";
    volumeTaker.ExchangeScale(&volumeScale, 1);
    EXPECT_EQ(volumeTaker.GetMaximum(), volume.GetMaximum());
    EXPECT_EQ(source.ExchangeScale(nullptr, 0), 0);
}

TEST_F(MinuteChart, VolumeTitleFollowsTheMarketClass)
{
    CDrawTVolume volume(RECT{0, 0, 400, 100}, nullptr, 0);
    volume.SetMarketType(0x8001);
    // The trailing spaces are part of the title and of the comparison.
    EXPECT_STREQ(volume.GetVolumeTitle(), "跳动量   ");
    volume.SetMarketType(0x1101);
    EXPECT_STREQ(volume.GetVolumeTitle(), "成交量   ");

    Place(volume);
    const void* arrays[] = {series.Volumes(), series.Records()};
    volume.Update(FigureUpdate{series.filled, 0, 0, 0, 0, 2, arrays}, page.get());
    EXPECT_GT(volume.GetMaximum(), 0);
    // The arrays still hold the day's volumes; the count of 0 alone must bring the maximum back to
    // 0.
    volume.Update(FigureUpdate{0, 0, 0, 0, 0, 2, arrays}, page.get());
    EXPECT_EQ(volume.GetMaximum(), 0);
}

TEST_F(MinuteChart, BuyEqualToSellDrawsOnlyTheFrame)
{
    CDrawTBuySellForce force(RECT{0, 0, 600, 200}, nullptr);
    Place(force);
    const std::vector<int32_t> same(kDaySlots, 5000);
    const void* arrays[] = {same.data(), same.data()};
    force.Update(FigureUpdate{100, 0, 0, 0, 0, 2, arrays}, page.get());
    kxfigtest::Canvas canvas(600, 200);
    force.Draw(&canvas.dc, nullptr);
    EXPECT_FALSE(force.DrewSticks());

    std::vector<int32_t> sell = same;
    // Minute 10 lies within the 100 updated ones, and this one difference is enough to bring the
    // sticks back.
    sell[10] = 7000;
    const void* differing[] = {same.data(), sell.data()};
    force.Update(FigureUpdate{100, 0, 0, 0, 0, 2, differing}, page.get());
    force.Draw(&canvas.dc, nullptr);
    EXPECT_TRUE(force.DrewSticks());
}

TEST_F(MinuteChart, IndicatorTitlesShowTheCursorMinute)
{
    CDrawTVolumeRatio ratio(RECT{0, 0, 600, 200}, nullptr);
    Place(ratio);
    std::vector<int32_t> ratios(kDaySlots, 80);
    // With 50 minutes updated, index 49 is the last one. Ratios are held in hundredths, so 135
    // shows as 1.35 with two decimals.
    ratios[49] = 135;
    const void* arrays[] = {ratios.data()};
    ratio.Update(FigureUpdate{50, 0, 0, 0, 0, 1, arrays}, page.get());
    ratio.MoveCursor(-1, nullptr);  // the last minute
    const std::vector<TitleSegment> title = ratio.TitleSegments();
    ASSERT_EQ(title.size(), 2u);
    EXPECT_STREQ(title[1].label, " 量比：");
    EXPECT_DOUBLE_EQ(title[1].value, 1.35);
    EXPECT_EQ(title[1].decimals, 2);

    CDrawTBuySellForce force(RECT{0, 0, 600, 200}, nullptr);
    Place(force);
    // The 100 divides the shown figures: 12300 becomes 123, 4500 becomes 45, and the last segment
    // is their difference, 78.
    force.SetDisplayParams(100, 0, 0);
    const std::vector<int32_t> buy(kDaySlots, 12300), sell(kDaySlots, 4500);
    const void* pair[] = {buy.data(), sell.data()};
    force.Update(FigureUpdate{10, 0, 0, 0, 0, 2, pair}, page.get());
    const std::vector<TitleSegment> forceTitle = force.TitleSegments();
    ASSERT_EQ(forceTitle.size(), 4u);
    EXPECT_EQ(forceTitle[1].value, 123);
    EXPECT_EQ(forceTitle[2].value, 45);
    EXPECT_EQ(forceTitle[3].value, 78);
}

TEST_F(MinuteChart, AnEmptyUpdateClearsTheOpenInterestBuffer)
{
    CDrawTOpenInterest interest(RECT{0, 0, 600, 200}, nullptr);
    Place(interest);
    ASSERT_EQ(interest.Capacity(), kDaySlots);
    const std::vector<int32_t> values(kDaySlots, 4321);
    const void* arrays[] = {values.data()};
    interest.Update(FigureUpdate{kDaySlots, 0, 0, 0, 0, 1, arrays}, page.get());
    EXPECT_EQ(interest.Values()[240], 4321);
    // The source array still holds 4321 throughout, so the zeros read below come from clearing and
    // not from copying.
    interest.Update(FigureUpdate{0, 0, 0, 0, 0, 1, arrays}, page.get());
    EXPECT_EQ(interest.GetCount(), 0);
    for (int slot : {0, 120, 240})
        EXPECT_EQ(interest.Values()[slot], 0) << slot;
}

}  // namespace
