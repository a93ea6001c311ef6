/*
 * Checks the integer calculation that fills a NativeLineSet from day bars, the set's own resizing,
 * and the helpers for main chart codes and price margins. A set is built with its line count and
 * must be given a bar count by Resize before a calculation can write into it. The expected numbers
 * are worked out by hand, so a change in rounding or window placement shows up as a different
 * integer.
 */
#include <DayRecord.h>
#include <MainChartTypes.h>
#include <NativeLines.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

DayRecord Bar(int32_t high, int32_t low, int32_t close)
{
    DayRecord bar{};
    bar.high = high;
    bar.low = low;
    bar.close = close;
    return bar;
}

std::vector<int32_t> ValuesAt(const NativeLineSet& lines, int index)
{
    std::vector<int32_t> values;
    for (int line = 0; line < lines.GetLineCount(); ++line)
        values.push_back(lines.GetLine(line)[index]);
    return values;
}

} // namespace

TEST(MikeLines, WindowOfPreviousBarsInTruncatingIntegers)
{
    // Typical prices 31/3, 35/3, 38/3 truncate to 10, 11, 12.
    const std::vector<DayRecord> bars{Bar(12, 9, 10), Bar(13, 10, 12), Bar(14, 11, 13), Bar(15, 12, 14)};
    NativeLineSet lines(kMikeLineCount);
    lines.Resize(4);
    // The -7 marks show that the first three bars, which lack three earlier bars, are really
    // written as 0.
    for (int line = 0; line < kMikeLineCount; ++line)
        std::fill_n(lines.GetLine(line), 4, -7);
    CalculateMikeLines(bars.data(), 0, 4, 3, lines);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ValuesAt(lines, i), std::vector<int32_t>(kMikeLineCount, 0)) << "bar " << i;
    // Bar 3 looks only at bars 0 to 2: highest high 14, lowest low 9, mean typical price 11. Its
    // own high of 15 stays out, and only its close, 14, appears, in the last line.
    EXPECT_EQ(ValuesAt(lines, 3), (std::vector<int32_t>{13, 16, 19, 8, 6, 4, 14}));
}

TEST(MikeLines, RangesOutsideTheLinesOrWindowsBelowOneDoNothing)
{
    const std::vector<DayRecord> bars(4, Bar(10, 8, 9));
    NativeLineSet lines(kMikeLineCount);
    lines.Resize(4);
    // In turn: an empty range, a negative begin, an end past the four bars, a reversed range and a
    // window of 0.
    for (const auto& [begin, end, n] : {std::tuple{2, 2, 1}, {-1, 2, 1}, {0, 5, 1}, {3, 2, 1}, {0, 4, 0}}) {
        lines.GetLine(6)[3] = -7;
        lines.GetLine(6)[1] = -7;
        CalculateMikeLines(bars.data(), begin, end, n, lines);
        EXPECT_EQ(lines.GetLine(6)[3], -7) << begin << ".." << end << " n " << n;
        EXPECT_EQ(lines.GetLine(6)[1], -7) << begin << ".." << end << " n " << n;
    }
}

TEST(NativeLineSet, ResizeKeepsValuesUpToTheSmallerCount)
{
    NativeLineSet lines(2);
    lines.Resize(3);
    lines.GetLine(1)[0] = 5;
    lines.GetLine(1)[2] = 6;
    lines.Resize(5);
    EXPECT_EQ(lines.GetLine(1)[0], 5);
    EXPECT_EQ(lines.GetLine(1)[2], 6);
    EXPECT_EQ(lines.GetLine(1)[4], 0);
    lines.Resize(1);
    EXPECT_EQ(lines.GetLine(1)[0], 5);
    lines.Resize(0);
    EXPECT_EQ(lines.GetCount(), 0);
    // With no bars left a line has no storage, so callers must expect null here.
    EXPECT_EQ(lines.GetLine(0), nullptr);
}

TEST(MainChartTypes, NamesMapToTheirMenuCodes)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"kline", 28724}, {"Bar", 28726}, {"xo", 28731}, {"CLOSE", 28725}, {"twr", 28727},
        {"CndEqv", 28728}, {"NewPrice", 28730}, {"MACD", 0}, {"", 0}, {nullptr, 0},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(FindMainChartCode(name), code) << (name ? name : "(null)");
    // A requested type of -1 matches without comparing codes.
    EXPECT_TRUE(MatchesChartType(kChartOhlcBars, -1));
    EXPECT_TRUE(MatchesChartType(kChartOhlcBars, 28726));
    EXPECT_FALSE(MatchesChartType(kChartOhlcBars, 28724));
}

TEST(MainChartTypes, PriceMarginGrowsTheHighFirstThenTheLowFromTheNewSpan)
{
    constexpr double kLowReset = 2147483647.0;
    constexpr double kHighReset = -2147483648.0;
    double low = 10000, high = 20000;
    AddPriceMargin(low, high, 0.05, kLowReset, kHighReset);
    // The high becomes 20000 + 0.05 * 10000 = 20500, then the low 10000 - 0.05 * 10500 = 9475.
    // Swapping the steps would change both.
    EXPECT_DOUBLE_EQ(high, 20500);
    EXPECT_DOUBLE_EQ(low, 9475);

    // Limits still at their reset values mean no price was seen, and they must come back
    // unchanged.
    low = kLowReset;
    high = kHighReset;
    AddPriceMargin(low, high, 0.05, kLowReset, kHighReset);
    EXPECT_EQ(low, kLowReset);
    EXPECT_EQ(high, kHighReset);
}
