/*
 * Exercises the finance bar figure from its data to its pixels: choice of unit, number and date
 * texts, item layout, tips, archiving and drawing. The fixture places one figure on a test page,
 * and Feed turns pairs of date and value into records that the figure reads through pointers to
 * their heads. Expected positions follow from the figure's width of 480 divided by the number of
 * items.
 */
#include <ChartDC.h>
#include <ChartTestPage.h>
#include <FigureTestSupport.h>
#include <GraphicFinanceFigure.h>

#include <kxplat/Archive.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr RECT kFigureRect{0, 0, 480, 240};
constexpr COLORREF kFrame = 0x000080;

// A finance record of the view: date and up to three values.
struct TestFinanceRecord {
    // Feed passes these records as FinanceRecordHead pointers, so the date has to stay first with
    // the values directly behind it.
    int32_t date;
    float values[3];
};

class FinanceFigureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        figure.SetView(&page);
        figure.SetStock(&stock);
        figure.MoveTo(&kFigureRect, &page);
    }

    // One item per (date, value), the value in data column 1.
    void Feed(std::initializer_list<std::pair<int32_t, float>> periods, int32_t baseUnit, const char* unitName)
    {
        // The records live in the fixture, not in this function, so the pointers given to the
        // figure stay good after the return. A second Feed replaces them and hands over new
        // pointers.
        records.clear();
        for (const auto& [date, value] : periods)
            records.push_back({date, {0.0f, value, 0.0f}});
        // Addresses are taken in a second pass, once all records are in, because a growing vector
        // moves its elements.
        std::vector<const FinanceRecordHead*> heads;
        for (const TestFinanceRecord& record : records)
            heads.push_back(reinterpret_cast<const FinanceRecordHead*>(&record));
        FinanceUnitRecord unit;
        unit.baseUnit = baseUnit;
        std::strncpy(unit.name, unitName, sizeof(unit.name));
        figure.SetDataColumn(1);
        figure.SetUnitInfo(unit);
        figure.SetData(heads);
    }

    // Frame-coloured pixels in the column x between the caption and the bottom.
    int SeparatorPixels(const kxfigtest::Canvas& canvas, int x) const
    {
        // The strip is one pixel wide and leaves out the caption at the top and the last two rows,
        // where frame colour could come from something other than a separator.
        return canvas.Count(RECT{x, 40, x + 1, kFigureRect.bottom - 2}, kFrame);
    }

    kxtest::ChartTestPage page{500, 260};
    StockCodeInfo stock;
    CKxGraphicFinanceFigure figure;
    std::vector<TestFinanceRecord> records;
};

} // namespace

TEST_F(FinanceFigureTest, UnitFollowsTheBaseUnitAndTheSmallestMagnitude)
{
    struct Case {
        int32_t baseUnit;
        float smallest;
        const char* unit;
        double divisor;
    };
    // The value times the base unit decides. 200000 * 1000 is 200 million, so 亿元 with divisor
    // 100000000 / 1000 = 100000; 300 * 10000 is 3 million, so 百万股 with 1000000 / 10000 = 100.
    // Below a million, as with 800 * 1000, the given name stays and the divisor is the base unit
    // itself. A base unit of 10000 yields share units even though the name passed in is 千元.
    const Case cases[] = {
        {1000, 200000, "亿元", 100000}, {1000, 5000, "百万元", 1000}, {1000, 800, "千元", 1000},
        {10000, 300, "百万股", 100},    {10000, 20000, "亿股", 10000}, {10000, 50, "千元", 10000},
        {1, 5, "千元", 1},
    };
    for (const Case& c : cases) {
        // The zero in the middle must not count as the smallest value, and the tripled one must
        // not decide either.
        Feed({{20231231, c.smallest}, {20230930, 0}, {20230630, c.smallest * 3}}, c.baseUnit, "千元");
        EXPECT_EQ(figure.ChooseUnit(), c.divisor) << c.baseUnit << " " << c.smallest;
        EXPECT_EQ(figure.GetDisplayUnit(), c.unit) << c.baseUnit << " " << c.smallest;
    }
    Feed({{20231231, 300}}, 10000, "万股");
    figure.SetCaption("总股本");
    EXPECT_EQ(figure.GetCaption(), "总股本(百万股)");
    EXPECT_EQ(figure.FormatValue(300, 100), "3.00");
    EXPECT_EQ(figure.FormatValue(250000, 100000), "2.50");
    // -50 / 100 is below 1 in magnitude and gets five decimals instead of two; a zero becomes a
    // placeholder.
    EXPECT_EQ(figure.FormatValue(-50, 100), "-0.50000");
    EXPECT_EQ(figure.FormatValue(0, 100), "__");
    figure.SetDecimals(0);
    // -350 / 100 is -3.5 and gives -3: without decimals the fraction is cut off, not rounded.
    EXPECT_EQ(figure.FormatValue(-350, 100), "-3");
}

TEST_F(FinanceFigureTest, YearEndAndThirdQuarterDatesShowTheYearOnly)
{
    EXPECT_EQ(figure.FormatDateLabel(20231231), "2023");
    EXPECT_EQ(figure.FormatDateLabel(20230930), "2023");
    EXPECT_EQ(figure.FormatDateLabel(20230630), "20230630");
    EXPECT_EQ(figure.FormatDateLabel(20230331), "20230331");
}

TEST_F(FinanceFigureTest, ItemsSplitTheWidthAndTipsNameTheItem)
{
    const RECT whole = figure.GetItemRect(0);
    EXPECT_TRUE(EqualRect(&whole, &kFigureRect)) << "no items: the whole figure";
    Feed({{20231231, 1500}, {20230930, 1200}, {20230630, 900}}, 1000, "千元");
    figure.SetCaption("总资产");
    EXPECT_EQ(figure.GetItemCount(), 3);
    EXPECT_EQ(figure.GetItem(2).value, 900);
    EXPECT_EQ(figure.GetItemRect(1).left, 160);
    EXPECT_EQ(figure.GetItemRect(1).right, 320);
    EXPECT_EQ(figure.HitTestItem(POINT{170, 100}), 1);
    // A point outside the items answers -2, so a caller cannot test for -1 alone.
    EXPECT_EQ(figure.HitTestItem(POINT{600, 100}), -2);

    std::string tip;
    EXPECT_EQ(figure.GetTipText(tip, POINT{600, 100}), 0);
    EXPECT_EQ(tip, "");
    EXPECT_EQ(figure.GetTipText(tip, POINT{10, 100}), 1);
    // The tip shows the value as stored, 1500, not divided by the display divisor.
    EXPECT_EQ(tip, "总资产  日期：20231231  数据：1500.000000 (千元)");

    // Index -1 addresses no single item, yet item 1 takes the colours; index 5 lies past the three
    // items and is refused.
    EXPECT_EQ(figure.SetBarColors(-1, 0x0000ff, static_cast<COLORREF>(-1), 0x00ff00, false), 1);
    EXPECT_EQ(figure.GetItem(1).side, 0x0000ffu);
    EXPECT_EQ(figure.GetItem(1).top, 0x00ff00u);
    EXPECT_EQ(figure.SetBarColors(5, 0, 0, 0, false), 0);
}

TEST_F(FinanceFigureTest, ArchiveStepsOverItsItemWords)
{
    Feed({{20231231, 1500}, {20230930, 1200}}, 1000, "千元");
    CMemFile file;
    {
        // The inner scope ends the storing archive, which flushes its buffer, before the length is
        // taken.
        CArchive store(&file, CArchive::store);
        figure.Serialize(store);
    }
    const auto stored = file.GetLength();
    file.SeekToBegin();
    CKxGraphicFinanceFigure loaded;
    CArchive load(&file, CArchive::load);
    loaded.Serialize(load);
    // A loading archive reads ahead in blocks; closing it puts the file position back to what was
    // really consumed.
    load.Close();
    EXPECT_EQ(loaded.GetItemCount(), 0);
    // The items are not restored, but their words must still be read past, or whatever follows the
    // figure in an archive would be read from the wrong place.
    EXPECT_EQ(file.GetPosition(), stored);
}

TEST_F(FinanceFigureTest, DrawsSeparatorsBetweenItemsAndBarsFromTheBottom)
{
    {
        kxfigtest::Canvas canvas(480, 240);
        figure.SetCaption("总资产");
        // Nothing has been fed yet: the caption strip is drawn even without items.
        figure.Draw(&canvas.dc, nullptr);
        EXPECT_GT(canvas.Count(RECT{0, 0, 480, 20}, 0x000080), 0) << "caption strip";
    }
    Feed({{20231231, 1500}, {20230930, 1200}, {20230630, 900}}, 1000, "千元");
    kxfigtest::Canvas canvas(480, 240);
    figure.Draw(&canvas.dc, nullptr);
    EXPECT_GT(SeparatorPixels(canvas, 160), 20);
    EXPECT_GT(SeparatorPixels(canvas, 320), 20);
    // 240 is the middle of item 1, which spans 160 to 320, so no separator may stand there.
    EXPECT_EQ(SeparatorPixels(canvas, 240), 0);
}

TEST_F(FinanceFigureTest, RendersFourPeriodsWithANegativeOne)
{
    Feed({{20231231, 254000}, {20230930, 198000}, {20230630, -61000}, {20230331, 120000}}, 1000, "千元");
    figure.SetCaption("总资产");
    figure.SetBarColors(-1, RGB(220, 60, 40), static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), false);
    kxfigtest::Canvas canvas(480, 240);
    figure.Draw(&canvas.dc, nullptr);
    // The negative bar's front face is light grey to white.
    const RECT negative = figure.GetItemRect(2);
    EXPECT_GT(canvas.Count(negative, RGB(255, 255, 255)), 30);
    // The picture is kept beside the program to be looked at; the test itself checks only that it
    // could be saved.
    const std::string path = kx::GetProgramFolder() + "finance-figure.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
}
