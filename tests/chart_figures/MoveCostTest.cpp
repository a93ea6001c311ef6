// The cost distribution: its stored settings, the spreading of each day's
// volume over the plot rows with the age layers, the level colours, and the
// painter's bars, outline and text box read back from the pixels.
#include "FigureTestSupport.h"

#include <DataSourceFixture.h>
#include <MoveCost.h>

#include <ApplicationProfile.h>
#include <DayRecord.h>
#include <FormulaTypes.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using kxfigtest::Canvas;
using kxfigtest::MakeFigure;

constexpr uint32_t kVolume = 1000;

// Options, cost settings, result and palette changed by one test and put
// back after it.
class CostScope {
public:
    CostScope()
        : m_options(GetPublicData()->m_dwOptions), m_settings(GetMoveCostSettings()), m_palette(GetMoveCostPalette())
    {
        GetMoveCostSettings().SetDefaults();
        GetMoveCostResult() = MoveCostResult{};
        for (auto& layer : GetMoveCostTable())
            layer.fill(0.0);
    }
    ~CostScope()
    {
        GetPublicData()->m_dwOptions = m_options;
        GetMoveCostSettings() = m_settings;
        GetMoveCostPalette() = m_palette;
        // Without a host the finance record is emptied: no capital.
        GetPublicData()->m_dataSource.SetStock(nullptr, 0);
        GetPublicData()->m_dataSource.RequestStockInfo(StockCode{});
    }
    void Options(uint32_t options) { GetPublicData()->m_dwOptions = options; }

private:
    uint32_t m_options;
    MoveCostSettings m_settings;
    MoveCostPalette m_palette;
};

// Day i of the list covers the ten rows from 10 x band: high at row 10 x band,
// low at row 10 x band + 9, on a plot of one row per price unit.
DayRecord BandDay(int band, uint32_t volume, int plotHeight)
{
    DayRecord day{};
    day.date = 20240101 + band;
    day.high = plotHeight - 10 * band;
    day.low = plotHeight - 10 * band - 9;
    day.close = day.low;
    day.open = day.high;
    day.volume = volume;
    return day;
}

// A painter whose rows are prices: the range 0 to height over a plot of
// height rows.
class CostPainter {
public:
    explicit CostPainter(int height) : figure(MakeFigure(CRect(0, 0, 400, 300), 0))
    {
        CFigurePainter& painter = *figure->GetPainter();
        painter.m_dMin = 0;
        painter.m_dMax = height;
        painter.m_plot.height = height;
    }
    const CFigurePainter& operator*() const { return *figure->GetPainter(); }

    std::unique_ptr<CKxMinuteFigure> figure;
};

const std::array<double, kMoveCostRows>& Layer(int k)
{
    return GetMoveCostTable()[size_t(k)];
}

// Rows of a layer holding chips, as [first, last] runs.
std::vector<std::pair<int, int>> FilledRuns(int k)
{
    std::vector<std::pair<int, int>> runs;
    for (int r = 0; r < kMoveCostRows; ++r) {
        if (Layer(k)[size_t(r)] == 0)
            continue;
        if (!runs.empty() && runs.back().second == r - 1)
            runs.back().second = r;
        else
            runs.emplace_back(r, r);
    }
    return runs;
}

TEST(MoveCostSettingsStore, DefaultsRoundTripAndDamagedValuesKeepTheRecord)
{
    CostScope scope;
    const MoveCostSettings& settings = GetMoveCostSettings();
    EXPECT_EQ(settings.algorithm, kCostTriangle);
    EXPECT_EQ(settings.before[0], 10);
    EXPECT_EQ(settings.within[9], 100);
    EXPECT_EQ(settings.spareDays[9], 50);
    EXPECT_EQ(settings.beforeCount, 10);
    EXPECT_EQ(settings.withinCount, 10);

    ApplicationProfile& profile = *GetApplicationProfile();
    GetMoveCostSettings().algorithm = kCostUniform;
    GetMoveCostSettings().before[3] = -1;
    ASSERT_TRUE(SaveMoveCostSettings());
    std::vector<uint8_t> stored;
    ASSERT_TRUE(profile.GetProfileBinary("UserData", "MoveCostData", stored));
    EXPECT_EQ(stored.size(), 148u);
    GetMoveCostSettings().SetDefaults();
    ASSERT_TRUE(LoadMoveCostSettings());
    EXPECT_EQ(GetMoveCostSettings().algorithm, kCostUniform);
    EXPECT_EQ(GetMoveCostSettings().before[3], -1);

    // Too short, or a count that would index past the lists: damaged.
    std::vector<uint8_t> shortValue(100, 0x02);
    ASSERT_TRUE(profile.WriteProfileBinary("UserData", "MoveCostData", shortValue.data(), shortValue.size()));
    GetMoveCostSettings().SetDefaults();
    EXPECT_FALSE(LoadMoveCostSettings());
    EXPECT_EQ(GetMoveCostSettings().algorithm, kCostTriangle);
    std::vector<uint8_t> badCount(stored);
    badCount[140] = 11;
    ASSERT_TRUE(profile.WriteProfileBinary("UserData", "MoveCostData", badCount.data(), badCount.size()));
    EXPECT_FALSE(LoadMoveCostSettings());
    EXPECT_EQ(GetMoveCostSettings().beforeCount, 10);

    // A longer value gives its first 148 bytes.
    std::vector<uint8_t> longer(stored);
    longer.resize(160, 0x7F);
    ASSERT_TRUE(profile.WriteProfileBinary("UserData", "MoveCostData", longer.data(), longer.size()));
    EXPECT_TRUE(LoadMoveCostSettings());
    EXPECT_EQ(GetMoveCostSettings().algorithm, kCostUniform);
    profile.WriteProfileString("UserData", "MoveCostData", "");
}

TEST(MoveCostCalc, TheCapitalSetsTheWindowAndUniformDaysSkipTheirBottomRow)
{
    CostScope scope;
    scope.Options(kCostAgeGroups);
    GetMoveCostSettings().algorithm = kCostUniform;
    DataSourceFixture host;
    host.Security("600000").finance[3] = 100.0f;  // item 11151: 100 x 10,000 shares
    const StockRequestRecord stock = DataSourceFixture::RecordOf(host.Security("600000"));
    GetPublicData()->m_dataSource.SetStock(&stock, 6);
    GetPublicData()->m_dataSource.RequestStockInfo(stock.stock);

    std::vector<DayRecord> days;
    for (int band = 0; band < 8; ++band)
        days.push_back(BandDay(band, 300000, 100));
    days[6].high = days[6].low;  // one price all day: no rows
    CostPainter painter(100);
    MoveCostState state;
    ASSERT_TRUE(CalcMoveCost(*painter, days.data(), int32_t(days.size()), state, 7));
    EXPECT_EQ(state.valid, 1);
    // Days 7 back to 4 reach the 1,000,000 shares; each adds volume / 10 to
    // its rows but the bottom one.
    const std::vector<std::pair<int, int>> expected = {{40, 48}, {50, 58}, {70, 78}};
    EXPECT_EQ(FilledRuns(0), expected);
    EXPECT_EQ(Layer(0)[40], 30000.0);
    EXPECT_EQ(state.largest, 30000.0);
    EXPECT_EQ(GetMoveCostResult().date, days[7].date);
}

TEST(MoveCostCalc, TriangleSharesPeakInTheMiddleInIntegerSteps)
{
    CostScope scope;
    scope.Options(kCostAgeGroups);
    DayRecord day = BandDay(1, 1000, 100);  // rows 10 to 19
    CostPainter painter(100);
    MoveCostState state;
    state.dayCount = 5;
    ASSERT_TRUE(CalcMoveCost(*painter, &day, 1, state, 0));
    // 4 x 1000 x distance / 9 / 9, the middle row 14 five rows from the bottom.
    EXPECT_EQ(Layer(0)[10], 0.0);
    EXPECT_EQ(Layer(0)[11], 49.0);
    EXPECT_EQ(Layer(0)[14], 246.0);
    EXPECT_EQ(Layer(0)[18], 49.0);
    EXPECT_EQ(Layer(0)[19], 0.0);
}

TEST(MoveCostCalc, WithoutCapitalTheDayCountDecides)
{
    CostScope scope;
    scope.Options(kCostAgeGroups);
    DayRecord day = BandDay(1, 1000, 100);
    CostPainter painter(100);
    MoveCostState state;
    state.dayCount = 0;
    EXPECT_FALSE(CalcMoveCost(*painter, &day, 1, state, 0));
    EXPECT_EQ(state.valid, 0);
    // No owner figure, no day.
    state.dayCount = 1;
    EXPECT_FALSE(CalcMoveCost(*painter, &day, 1, state, 1));
    CFigurePainter& owned = *painter.figure->GetPainter();
    CKxMinuteFigure* owner = owned.m_pOwner;
    owned.m_pOwner = nullptr;
    EXPECT_FALSE(CalcMoveCost(owned, &day, 1, state, 0));
    owned.m_pOwner = owner;
    // An empty layer list.
    scope.Options(kCostDaysWithin);
    GetMoveCostSettings().withinCount = 0;
    EXPECT_FALSE(CalcMoveCost(*painter, &day, 1, state, 0));
}

TEST(MoveCostCalc, DaysBeforeLayersFollowTheListAndGiveTheirShares)
{
    CostScope scope;
    scope.Options(kCostDaysBefore);
    GetMoveCostSettings().algorithm = kCostUniform;
    constexpr int a = 199;
    std::vector<DayRecord> days(a + 1, BandDay(90, 0, 1000));
    days[a - 5] = BandDay(1, kVolume, 1000);
    days[a - 15] = BandDay(3, kVolume, 1000);
    days[a - 150] = BandDay(6, kVolume, 1000);
    days[a] = BandDay(2, 0, 1000);
    CostPainter painter(1000);
    MoveCostState state;
    state.dayCount = a;
    ASSERT_TRUE(CalcMoveCost(*painter, days.data(), int32_t(days.size()), state, a));
    // Layer j holds the days of layers j and older.
    EXPECT_GT(Layer(0)[10], 0);
    EXPECT_EQ(Layer(1)[10], 0);
    EXPECT_GT(Layer(1)[30], 0);
    EXPECT_EQ(Layer(2)[30], 0);
    EXPECT_GT(Layer(10)[60], 0);
    const MoveCostResult& result = GetMoveCostResult();
    EXPECT_NEAR(result.beforePercent[1], 200.0 / 3, 1e-3);
    EXPECT_NEAR(result.beforePercent[10], 100.0 / 3, 1e-3);
    EXPECT_EQ(result.beforePercent[0], 0.0f);
    // The close at row 29 of the newest day: the chips of rows 10-18 lie above it.
    EXPECT_EQ(result.closeRow, 29.0f);
    EXPECT_NEAR(result.profitRatio, 2.0 / 3, 1e-6);
}

TEST(MoveCostCalc, AgeGroupsSplitTheWindowInFiveAndWithinLayersGrowOlder)
{
    CostScope scope;
    scope.Options(kCostAgeGroups);
    GetMoveCostSettings().algorithm = kCostUniform;
    std::vector<DayRecord> days;
    for (int i = 0; i < 50; ++i)
        days.push_back(BandDay(49 - i, kVolume, 500));  // day i in band 49 - i
    CostPainter painter(500);
    MoveCostState state;
    state.dayCount = 49;
    ASSERT_TRUE(CalcMoveCost(*painter, days.data(), 50, state, 49));
    // Layer 4 holds the newest ten days (bands 0-9), layer 1 nothing of the
    // oldest ten (bands 40-49), which only layer 0 holds.
    EXPECT_EQ(FilledRuns(4).front().first, 0);
    EXPECT_EQ(FilledRuns(4).back().second, 98);
    EXPECT_EQ(FilledRuns(1).back().second, 398);
    EXPECT_EQ(FilledRuns(0).back().second, 498);

    // Within layers: layer 0 the newest ten days, the last one everything.
    scope.Options(kCostDaysWithin);
    ASSERT_TRUE(CalcMoveCost(*painter, days.data(), 50, state, 49));
    EXPECT_EQ(FilledRuns(0).back().second, 98);
    EXPECT_EQ(FilledRuns(10).back().second, 498);
    EXPECT_NEAR(GetMoveCostResult().withinPercent[0], 20.0, 1e-3);
    // Each list range holds both its ends, the first matching rule wins: day
    // 40 back falls in layer 3, which so holds 41 of the 50 days.
    EXPECT_NEAR(GetMoveCostResult().withinPercent[3], 82.0, 1e-3);
    EXPECT_EQ(GetMoveCostResult().withinPercent[4], 0.0f);  // layer 4 holds all: the list ends
}

TEST(MoveCostCalc, APlotTallerThanTheTableFillsOnlyItsRows)
{
    CostScope scope;
    scope.Options(kCostAgeGroups);
    GetMoveCostSettings().algorithm = kCostUniform;
    DayRecord day{};
    day.high = 1200;
    day.low = 0;
    day.volume = 1201 * 1000;
    CostPainter painter(1200);
    MoveCostState state;
    state.dayCount = 1;
    ASSERT_TRUE(CalcMoveCost(*painter, &day, 1, state, 0));
    EXPECT_EQ(Layer(4)[999], 1000.0);
    EXPECT_EQ(FilledRuns(5).size(), 0u);  // nothing spilled into the next layer
}

TEST(MoveCostColours, EachLayeringHasItsRule)
{
    CostScope scope;
    ColorItem& background = *GetPublicData()->ColorMember(4);
    const COLORREF savedBackground = background.m_color;
    background.m_color = RGB(1, 2, 3);
    const struct {
        uint32_t options;
        int level;
        COLORREF expected;
    } cases[] = {
        {kCostDaysWithin, 0, RGB(255, 0, 255)},      {kCostDaysWithin, 9, RGB(255, 252, 3)},
        {kCostDaysWithin, 10, RGB(255, 255, 0)},     {kCostDaysBefore, 0, RGB(255, 255, 0)},
        {kCostDaysBefore, 3, RGB(255, 56, 0x30)},    {kCostDaysBefore, 10, RGB(255, 252, 0x30)},
        {kCostAgeGroups, 2, RGB(205, 0x20 - 50 + 256, 0x30 - 50 + 256)},
        {kCostAgeGroups, 10, RGB(1, 2, 3)},
    };
    for (const auto& c : cases) {
        scope.Options(c.options);
        MoveCostLevel level{uint8_t(c.level), 0};
        LevelColor(level, 0xFF, 0x20, 0x30);
        EXPECT_EQ(level.colour, c.expected) << std::hex << c.options << " level " << c.level;
    }
    background.m_color = savedBackground;

    scope.Options(kCostDaysWithin);
    InitLevelColors();
    EXPECT_EQ(GetMoveCostPalette().entry.GetColor(), GetPublicData()->ColorMember(82)->GetColor());
    EXPECT_EQ(GetMoveCostPalette().levels[10].level, 10);
}

// ---------------------------------------------------------------- display

constexpr COLORREF kPenColours[kMoveCostLayers] = {
    RGB(200, 0, 0), RGB(0, 200, 0),  RGB(0, 0, 200),   RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200),
    RGB(90, 0, 0),  RGB(0, 90, 0),   RGB(0, 0, 90),    RGB(90, 90, 0),   RGB(250, 250, 250)};

class CostDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        background = GetPublicData()->ColorMember(4)->GetColor();
        MoveCostPalette& palette = GetMoveCostPalette();
        for (int k = 0; k < kMoveCostLayers; ++k)
            palette.levels[size_t(k)] = {uint8_t(k), kPenColours[k]};
        palette.entry.m_value1 = PS_SOLID;
        palette.entry.m_value2 = 1;
        state.valid = 1;
        state.largest = 300;
        canvas.dc.FillSolidRect(0, 0, 400, 300, background);
    }
    // A plot from (50, 20) of 300 x 250 pixels.
    int Draw(const RECT& textRect = CRect(0, 0, 400, 300))
    {
        CFigurePainter& painter = *figure->GetPainter();
        painter.BeginDraw(&canvas.dc);
        painter.m_plot.left = 50;
        painter.m_plot.top = 20;
        painter.m_plot.width = 300;
        painter.m_plot.height = 250;
        painter.m_plot.right = 350;
        painter.m_plot.bottom = 270;
        const int drawn = painter.DrawCostDistribution(state, textRect, figure.get());
        painter.EndDraw();
        return drawn;
    }
    COLORREF Inverse() const { return RGB(255 - GetRValue(background), 255 - GetGValue(background), 255 - GetBValue(background)); }

    CostScope scope;
    COLORREF background = 0;
    MoveCostState state;
    std::unique_ptr<CKxMinuteFigure> figure = MakeFigure(CRect(0, 0, 400, 300), 0);
    Canvas canvas{400, 300};
};

TEST_F(CostDisplay, PlainBarsColourTheWholeLayerByTheCloseOnEveryThirdRow)
{
    scope.Options(kCostAgeGroups);
    for (int row = 0; row < 7; ++row)
        GetMoveCostTable()[0][size_t(row)] = 150;
    GetMoveCostResult().closeRow = 3;
    GetMoveCostResult().date = 20240105;
    ASSERT_EQ(Draw(), 1);
    // From the plot's left edge, nine rows down, half the width.
    const int y0 = 29;
    EXPECT_EQ(canvas.Count(CRect(0, y0, 400, y0 + 1), kPenColours[10]), 150);
    EXPECT_EQ(canvas.At(50, y0), kPenColours[10]);
    EXPECT_EQ(canvas.At(199, y0), kPenColours[10]);
    EXPECT_EQ(canvas.Count(CRect(0, y0 + 1, 400, y0 + 3), background), 800);
    EXPECT_EQ(canvas.Count(CRect(0, y0 + 3, 400, y0 + 4), Inverse()), 150);
    EXPECT_EQ(canvas.Count(CRect(0, y0 + 6, 400, y0 + 7), Inverse()), 150);
    // No outline and no text box.
    EXPECT_EQ(canvas.Count(CRect(0, y0 + 7, 400, 300), background), 400 * (300 - y0 - 7));

    state.valid = 0;
    EXPECT_EQ(Draw(), 0);
}

TEST_F(CostDisplay, InTheMainPaneTheLongestBarIsAThirdOfThePlotAtItsRightEdge)
{
    scope.Options(kCostInMainPane | kCostAgeGroups);
    GetMoveCostTable()[1][5] = 300;
    ASSERT_EQ(Draw(), 1);
    const int y = 20 + 5;
    EXPECT_EQ(canvas.Count(CRect(0, y, 400, y + 1), kPenColours[1]), 100);
    EXPECT_EQ(canvas.At(250, y), kPenColours[1]);
    EXPECT_EQ(canvas.At(349, y), kPenColours[1]);
}

TEST_F(CostDisplay, WithoutADateTheOutlineIsDrawnButNoTextBox)
{
    scope.Options(kCostInMainPane | kCostDaysBefore);
    GetMoveCostTable()[2][5] = 300;
    const CRect summaryArea(0, 270, 400, 300);
    ASSERT_EQ(Draw(), 1);
    EXPECT_GT(canvas.Count(CRect(0, 0, 400, 300), Inverse()), 200);  // the outline
    EXPECT_EQ(canvas.Count(summaryArea, Inverse()), 0);

    GetMoveCostResult().date = 20240105;
    ASSERT_EQ(Draw(), 1);
    EXPECT_GT(canvas.Count(summaryArea, Inverse()), 0);
}

TEST_F(CostDisplay, TheTextBoxListsLayersUntilAZeroShareAndTheSummary)
{
    scope.Options(kCostDaysBefore);
    MoveCostResult& result = GetMoveCostResult();
    result.date = 20240105;
    result.profitRatio = 0.25f;
    result.beforePercent[1] = 12.5f;
    result.beforePercent[2] = 8.0f;
    result.beforePercent[4] = 3.0f;
    const std::vector<CostLayerLine> lines = MoveCostLayerLines(kCostDaysBefore);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "10天前12.50%");
    EXPECT_EQ(lines[1].text, "20天前8.00%");
    EXPECT_EQ(lines[1].level, 2);

    ASSERT_EQ(Draw(), 1);
    EXPECT_GT(canvas.Count(CRect(0, 0, 400, 300), kPenColours[1]), 100);
    EXPECT_GT(canvas.Count(CRect(0, 0, 400, 300), kPenColours[2]), 100);
    EXPECT_EQ(canvas.Count(CRect(0, 0, 400, 300), kPenColours[4]), 0);

    const std::vector<std::string> summary = MoveCostSummaryLines(result, 12000);
    const std::vector<std::string> expected = {"成本分布日期：20240105", "获利盘：25.00%", "套牢盘：75.00%",
                                               "流通盘：0.01亿"};
    EXPECT_EQ(summary, expected);
    EXPECT_EQ(MoveCostSummaryLines(result, 5000)[3], "流通盘：50.00万");
    EXPECT_EQ(MoveCostSummaryLines(result, kMissingData)[3], "流通盘：-");
}

// 250 days of a stock swinging around 10.00 with a slow and a quick wave.
std::vector<DayRecord> SwingingDays()
{
    std::vector<DayRecord> days;
    for (int i = 0; i < 250; ++i) {
        DayRecord day{};
        const int price = 10000 + int(1500 * std::sin(i / 20.0) + 500 * std::sin(i / 7.0));
        day.date = 20230101 + (i / 28) * 100 + i % 28;  // months of 28 trading days
        day.open = price - (i % 2 ? 60 : -60);
        day.close = price + (i % 2 ? 60 : -60);
        day.high = price + 180;
        day.low = price - 180;
        day.volume = uint32_t(300000 + 100000 * (i % 5));
        days.push_back(day);
    }
    return days;
}

TEST(CostPicture, FlameLayersBesideTheBarsOfAKLinePane)
{
    CostScope scope;
    scope.Options(kCostInMainPane | kCostDaysBefore);
    InitLevelColors();
    DataSourceFixture host;
    FixtureSecurity& security = host.Security("600000");
    security.finance[3] = 5000.0f;  // total capital, 10,000 shares
    security.finance[9] = 3000.0f;  // tradable A shares, 10,000 shares
    const StockRequestRecord stock = DataSourceFixture::RecordOf(security);
    GetPublicData()->m_dataSource.SetStock(&stock, 6);
    GetPublicData()->m_dataSource.RequestStockInfo(stock.stock);

    const std::vector<DayRecord> days = SwingingDays();
    auto figure = MakeFigure(CRect(0, 0, 720, 440));
    CFigurePainter& painter = *figure->GetPainter();
    painter.SetValueRange(7500, 12500, -1.0, 10000, 1000, 2, -1);
    const COLORREF background = GetChartColorItem(4)->m_color;
    Canvas canvas(720, 440, background);
    MoveCostState state;
    ASSERT_TRUE(CalcMoveCost(painter, days.data(), int32_t(days.size()), state, 240));

    painter.BeginDraw(&canvas.dc);
    painter.DrawAxes();
    const PlotArea& plot = painter.m_plot;
    const auto row = [&](int price) { return plot.top + int((painter.m_dMax - price) / (painter.m_dMax - painter.m_dMin) * plot.height); };
    for (size_t i = 0; i < days.size(); ++i) {
        const DayRecord& day = days[i];
        const int x = plot.left + 2 + int(i) * (plot.width - 4) / int(days.size());
        const COLORREF colour = day.close >= day.open ? RGB(255, 50, 50) : RGB(0, 230, 230);
        canvas.dc.FillSolidRect(x, row(day.high), 1, row(day.low) - row(day.high), colour);
        canvas.dc.FillSolidRect(x - 1, row(std::max(day.open, day.close)), 2,
                                std::max(row(std::min(day.open, day.close)) - row(std::max(day.open, day.close)), 1),
                                colour);
    }
    // The text box stands in the corner of the linked table's rectangle,
    // here the third of the plot the bars use.
    const CRect table(plot.right - plot.width / 3, plot.top, plot.right, plot.bottom);
    EXPECT_EQ(painter.DrawCostDistribution(state, table, figure.get()), 1);
    painter.EndDraw();

    const std::string path = kx::GetProgramFolder() + "cost-distribution.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
    // The newest layer's colour and the text box are there.
    EXPECT_GT(canvas.Count(CRect(0, 0, 720, 440), GetMoveCostPalette().levels[1].colour), 100);
    EXPECT_GT(GetMoveCostResult().beforePercent[1], 0.0f);
}

}  // namespace
