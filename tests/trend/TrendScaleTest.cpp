/*
 * Checks the arithmetic that scales the price pane, the per-market zoom block and average line,
 * and the map that owns the value lines. A half range is first taken from the day's data, may be
 * widened by a held ratio, and becomes a symmetric range around the previous close. The line map
 * is tested for which keys it accepts and reports, and for when stored values survive a change of
 * size.
 */
#include <TrendLineMap.h>
#include <TrendMarket.h>
#include <TrendScale.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TrendScale, AFlatDayIsNotMagnifiedWithoutLimitAndAnOrdinaryDayFillsThePane)
{
    const std::vector<MinuteRecord> flat(241, MinuteRecord{10000, 0, 0});
    // The fields are records, averages, count, previous close, high and low. The struct holds bare
    // pointers, so the vectors must outlive it, and null averages are left out of the range.
    TrendPriceData data{flat.data(), nullptr, 241, 10000, 10000, 10000};
    // Unit 1000, 2 decimals: a step of 10; a 320-pixel pane (half 160)
    // gives a cent at most 16 pixels, a tiny pane still one step.
    EXPECT_EQ(TrendHalfRange(data, 160, 1000.0f, 2), 100);
    EXPECT_EQ(TrendHalfRange(data, 5, 1000.0f, 2), 10);
    // With no decimals there is no minimum range, so a flat day gives 0.
    EXPECT_EQ(TrendHalfRange(data, 160, 1000.0f, 0), 0);

    // A day of plus and minus 1.7 percent takes the whole half height.
    const std::vector<MinuteRecord> day{{10000, 0, 0}, {10170, 0, 0}, {9830, 0, 0}};
    // The extremes lie 170 from the close, above the minimum of 100, so the data decides.
    data = TrendPriceData{day.data(), nullptr, 3, 10000, 10170, 9830};
    EXPECT_EQ(TrendHalfRange(data, 160, 1000.0f, 2), 170);
}

TEST(TrendScale, HalfRangeCoversPricesAverageAndTheDaysExtremes)
{
    const std::vector<MinuteRecord> rising{{10000, 0, 0}, {10300, 0, 0}, {10500, 0, 0}};
    const std::vector<int32_t> averages{10000, 10200, 10800};
    // The largest distance from the close of 10000 wins in turn: the high of 10500 gives 500, the
    // average of 10800 gives 800, and the low of 9000 gives 1000 although no record reaches it.
    TrendPriceData data{rising.data(), nullptr, 3, 10000, 10500, 10000};
    EXPECT_EQ(TrendHalfRange(data, 10, 1000.0f, 2), 500);
    data.averages = averages.data();
    EXPECT_EQ(TrendHalfRange(data, 10, 1000.0f, 2), 800);
    data.low = 9000;
    EXPECT_EQ(TrendHalfRange(data, 10, 1000.0f, 2), 1000);
}

TEST(TrendScale, RangeIsSymmetricAroundThePreviousClose)
{
    // A day that only rose still spans as far below the close as above.
    const TrendValueRange range = SymmetricTrendRange(10000, 100, 5.0);
    // 100 pixels at 5.0 per pixel make 500 either side of 10000.
    EXPECT_EQ(range.top, 10500);
    EXPECT_EQ(range.bottom, 9500);
    EXPECT_DOUBLE_EQ(TrendRatioStep(10000, 0.1, 100), 10.0);
}

TEST(TrendScale, HeldRatioOnlyRises)
{
    // The ratio is passed by reference and updated. 5 percent of 10000 is 500, which covers 200
    // and leaves the ratio alone; 800 exceeds it and raises the ratio to 800 / 10000 = 0.08.
    double ratio = 0.05;
    EXPECT_EQ(ApplyHeldRatio(200, 10000, ratio), 500);
    EXPECT_DOUBLE_EQ(ratio, 0.05);
    EXPECT_EQ(ApplyHeldRatio(800, 10000, ratio), 800);
    EXPECT_DOUBLE_EQ(ratio, 0.08);
}

TEST(TrendScale, ToggleBetweenModes)
{
    struct Case {
        uint8_t mode;
        double ratio;
        uint8_t wanted;
        uint8_t modeAfter;
        double ratioAfter;
    };
    // Asking for the held ratio while it is already on keeps the mode but restarts the ratio at 0.
    // Asking for it from ten percent falls back to the data's own scale, and choosing ten percent
    // sets the ratio to 0.1.
    const Case cases[] = {
        {kTrendScaleHeldRatio, 0.07, kTrendScaleHeldRatio, kTrendScaleHeldRatio, 0.0},
        {kTrendScaleTenPercent, 0.1, kTrendScaleHeldRatio, kTrendScaleFromData, 0.0},
        {kTrendScaleFromData, 0.0, kTrendScaleTenPercent, kTrendScaleTenPercent, 0.1},
        {kTrendScaleFromData, 0.0, kTrendScaleHeldRatio, kTrendScaleHeldRatio, 0.0},
    };
    for (const Case& c : cases) {
        double ratio = c.ratio;
        uint8_t mode = c.mode;
        ToggleTrendScaleMode(&ratio, &mode, c.wanted);
        EXPECT_EQ(mode, c.modeAfter) << int(c.mode) << "->" << int(c.wanted);
        EXPECT_DOUBLE_EQ(ratio, c.ratioAfter) << int(c.mode) << "->" << int(c.wanted);
    }
    // Leaving a held ratio for 10% and asking again returns to it.
    double ratio = 0.06;
    uint8_t mode = kTrendScaleHeldRatio;
    ToggleTrendScaleMode(&ratio, &mode, kTrendScaleTenPercent);
    EXPECT_EQ(mode, kTrendScaleTenPercent);
    ToggleTrendScaleMode(&ratio, &mode, kTrendScaleTenPercent);
    EXPECT_EQ(mode, kTrendScaleHeldRatio);
    EXPECT_DOUBLE_EQ(ratio, 0.06);
    // Without a ratio to write to, the call leaves the mode as it was.
    ToggleTrendScaleMode(nullptr, &mode, kTrendScaleFromData);
    EXPECT_EQ(mode, kTrendScaleHeldRatio);
}

TEST(TrendMarket, ZoomBlockAndAverageLineByMarketType)
{
    struct Case {
        uint16_t type;
        int32_t zoomBlock;
        bool noAverage;
    };
    // The first hex digit alone does not decide: 0x4705 and 0x4101 differ in block, and 0x5B01 and
    // 0x5A01 share the block of 240 but differ in the average line.
    const Case cases[] = {
        {0x1101, 30, false}, {0x4705, 120, false}, {0x4101, 30, false}, {0x5901, 120, false},
        {0x5B01, 240, false}, {0x5A01, 240, true}, {0x6001, 240, false}, {0x7001, 240, true},
        {0x8001, 240, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetTradeZoomBlock(&c.type), c.zoomBlock) << std::hex << c.type;
        EXPECT_EQ(HasNoAverageLine(c.type), c.noAverage) << std::hex << c.type;
    }
    // A null type gets the block of 30.
    EXPECT_EQ(GetTradeZoomBlock(nullptr), 30);
}

TEST(TrendLineMap, AddLinesKeepsExistingLinesAndTheirValues)
{
    TrendLineMap map;
    map.AddLines({0, 26});
    TrendLine* iopv = map.Find(26);
    ASSERT_NE(iopv, nullptr);
    ASSERT_TRUE(iopv->SetSize(241));
    iopv->Values()[10] = 1234;
    // Key 26 is already there, so its line must be neither replaced nor emptied: callers may hold
    // the pointer that Find returned.
    map.AddLines({26, 2, 99});
    EXPECT_EQ(map.Find(26), iopv);
    EXPECT_EQ(iopv->Values()[10], 1234);
    EXPECT_EQ(map.Size(), 3);  // key 99 has no colour item
    EXPECT_EQ(iopv->Colour()->m_name, "IOPV");
    EXPECT_EQ(iopv->Colour()->GetColor(), 0xD0C800u);
    EXPECT_EQ(GetTrendLineColour(28)->m_name, "成本线2");
    EXPECT_EQ(GetTrendLineColour(29), nullptr);
}

TEST(TrendLineMap, KeysLeaveOutTradedPriceAndVolume)
{
    TrendLineMap map;
    map.AddLines({1, 26, 0, 2, 12});
    int16_t keys[8]{};
    // Keys come back in ascending order whatever order they were added in. Keys 0 and 1 are
    // skipped, so five lines give three keys, and a smaller capacity caps the count.
    ASSERT_EQ(map.GetKeys(keys, 8), 3);
    EXPECT_EQ(keys[0], 2);
    EXPECT_EQ(keys[1], 12);
    EXPECT_EQ(keys[2], 26);
    EXPECT_EQ(map.GetKeys(keys, 2), 2);

    const int16_t shown[4] = {0, 26, -1, -1};
    map.SetShownKeys(shown);
    int16_t read[4]{};
    map.GetShownKeys(read);
    EXPECT_EQ(read[1], 26);
    EXPECT_EQ(read[3], -1);
}

TEST(TrendLineMap, ResizingKeepsValuesOnlyForTheSameCount)
{
    TrendLine line(GetTrendLineColour(0));
    ASSERT_TRUE(line.SetSize(5));
    line.Values()[4] = 9;
    EXPECT_TRUE(line.SetSize(5));
    EXPECT_EQ(line.Values()[4], 9);
    ASSERT_TRUE(line.SetSize(6));
    // Index 4 exists in both sizes, so the 0 shows that a new count clears all values and not just
    // the added one.
    EXPECT_EQ(line.Values()[4], 0);
    // A count of 0 is refused, and the values are dropped as well.
    EXPECT_FALSE(line.SetSize(0));
    EXPECT_EQ(line.Values(), nullptr);

    TrendLineMap map;
    map.AddLines({2, 3});
    map.SetSizeAll(4);
    map.Find(3)->Values()[1] = 7;
    map.ClearAll();
    EXPECT_EQ(map.Find(3)->Values()[1], 0);
    // Clearing zeroes the values but keeps each line's count.
    EXPECT_EQ(map.Find(2)->Count(), 4);
}

}  // namespace
