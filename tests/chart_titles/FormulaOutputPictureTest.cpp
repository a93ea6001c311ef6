// A K-line chart drawn end to end from formulas the engine compiles and
// evaluates: 120 days of candles under the title line of two averages, with
// a band, icons and texts, a volume pane and a MACD pane, written to
// formula-output.png beside this test for a look.
#include "TitleTestSupport.h"

#include <BuiltinTestSupport.h>
#include <DataSourceFixture.h>
#include <DayRecord.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kxtitletest;

// Runs formulas from text to pixels and checks the finished chart with a few colour counts. SetUp
// makes one set of synthetic days and loads it into two data sources, one in cents and one in
// yuan. Evaluate turns a formula into a FormulaLine, MakePane lays out a figure with its bar
// positions and value range, and DrawLine and DrawTitle feed such lines to the pane's painter. The
// test draws three panes on one canvas, each between its own BeginDraw and EndDraw, and saves the
// picture before it counts.
constexpr int kDays = 120;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

class FormulaOutputPicture : public BuiltinTest {
protected:
    void SetUp() override
    {
        // The base class is set up first, because the formulas are compiled through it later.
        BuiltinTest::SetUp();
        int32_t previous = 1500;
        for (int i = 0; i < kDays; ++i) {
            FixtureDayRecord bar{};
            bar.date = 20240101 + i;
            // A day opens within 25 cents of the previous close, so neighbouring candles join up,
            // with both rising and falling days.
            bar.open = previous + int32_t(25 * std::sin(i * 1.7));
            // Closes swing by at most 260 + 70 = 330 around 1500, so they stay between 1170 and
            // 1830 cents. The sines make the data the same on every run and let the averages
            // cross.
            bar.close = int32_t(1500 + 260 * std::sin(i / 11.0) + 70 * std::sin(i / 2.6));
            // The high lies at least 10 above the body and the low at least 10 below it, so low <
            // open, close < high holds for each bar.
            bar.high = std::max(bar.open, bar.close) + 10 + int32_t(20 * std::fabs(std::sin(i * 0.9)));
            bar.low = std::min(bar.open, bar.close) - 10 - int32_t(20 * std::fabs(std::cos(i * 1.3)));
            // Volumes lie between 40000 and 70000, below the 80000 that the volume pane ends at.
            bar.volume = uint32_t(40000 + 30000 * std::fabs(std::sin(i / 5.0)));
            bar.amount = int32_t(bar.volume);
            previous = bar.close;
            m_bars.push_back(bar);
            m_days.push_back(DayRecord{bar.date, bar.open, bar.high, bar.low, bar.close, bar.amount, bar.volume,
                                       kNoExtraPrice, 0, 0, 0});
        }
        // The chart's panes work in the bars' cents, the title shows yuan.
        m_cents = std::make_unique<CKxDataSource>(nullptr, 1);
        // The pointer is taken after the loop, since push_back may move the vector's storage. The
        // two sources differ in divisor and decimals: 1 and 0 here, 100 and 2 below, so a close of
        // 1500 reads as 1500 or as 15.00.
        m_cents->SetData(m_bars.data(), kDays, 1, 1, 0, 1, 0, kSeriesAll, false);
        m_yuan = std::make_unique<CKxDataSource>(nullptr, 1);
        m_yuan->SetData(m_bars.data(), kDays, 1, 1, 0, 100, 2, kSeriesAll, false);
    }

    // The formula's output over all days as a line of the pane.
    std::unique_ptr<FormulaLine> Evaluate(const std::string& name, const std::string& text, uint32_t style,
                                          COLORREF colour, bool inYuan = false)
    {
        // Compiles and calculates one formula. The cents source fits the value ranges of the price
        // and MACD panes, the yuan source serves their titles.
        CalcParam param(0u);
        param.pDataSource = inYuan ? m_yuan.get() : m_cents.get();
        CExpression* expression = Compiled(text);
        auto line = std::make_unique<FormulaLine>();
        line->name = name;
        line->style = int32_t(style | 0x200000);
        line->colour = int32_t(colour);
        // A formula that does not compile gives back a line without values rather than a null
        // pointer, so callers can dereference the result.
        if (!expression)
            return line;
        expression->Calc(expression->GetRoot(), &param);
        // One result per day is expected, because DrawLine pairs the values with the pane's bars
        // by index.
        EXPECT_EQ(param.nCount, kDays) << text;
        line->SetSize(param.nCount);
        for (int32_t i = 0; i < param.nCount; ++i)
            line->values[i].Assign(&param.pResult[i]);
        // The evaluator marks lines whose values carry drawing records.
        for (int32_t i = 0; i < line->count; ++i)
            if (line->values[i].ext)
                line->style |= 0x100;
        return line;
    }

    // A pane that tells rising days from their bars.
    class DayFigure : public CKxMinuteFigure {
    public:
        // The days are kept by reference, so the figure must not outlive the fixture. The panes
        // are locals of the test body, which end first.
        DayFigure(const RECT& rect, const std::vector<DayRecord>& days) : CKxMinuteFigure(rect, RECT{}), m_days(days)
        {
        }
        // A day that closes where it opened counts as rising. An index outside the days answers
        // false instead of reading past the vector.
        bool IsBarRising(int index) override
        {
            return index >= 0 && index < int(m_days.size()) && m_days[size_t(index)].close >= m_days[size_t(index)].open;
        }

    private:
        const std::vector<DayRecord>& m_days;
    };

    // A pane of the chart: its figure, bar positions and value range.
    struct Pane {
        std::unique_ptr<CKxMinuteFigure> figure;
        std::vector<BarPosition> bars;
        CCurvePainter& Painter() { return kxfigtest::Curve(*figure); }
    };
    // Builds a pane ready for drawing. The divisor belongs to the axis labels: 100 goes with two
    // decimals for prices held in cents, 1 with none for volumes.
    Pane MakePane(const RECT& rect, double min, double max, int32_t divisor)
    {
        Pane pane{std::make_unique<DayFigure>(rect, m_days), {}};
        CFigurePainter& painter = pane.Painter();
        // Style and margins are set before the bounds, because the plot area is what the margins
        // leave of the rectangle.
        painter.m_dwStyle = kTitledStyle;
        painter.SetMarginsFromFlags(painter.m_axisMetrics[0].size, painter.m_axisMetrics[1].size,
                                    painter.m_axisMetrics[2].size, painter.m_axisMetrics[3].size);
        painter.SetBounds(rect);
        // The range is taken from the plot's size, so the bounds have to be set once before it.
        // They are set again afterwards with the new range in place.
        painter.SetXYRange(0, 0, painter.m_plot.width, painter.m_plot.height);
        painter.SetBounds(rect);
        painter.SetValueRange(min, max, -1.0, -1.0, divisor, divisor == 1 ? 0 : 2, -1);
        // The 120 days share the plot width evenly and a bar stands in the middle of its share.
        // With a plot 600 wide the step would be 5, the first bar at 2.5 and the last at 597.5
        // from the left.
        const float step = float(painter.m_plot.width) / kDays;
        for (int i = 0; i < kDays; ++i)
            pane.bars.push_back(BarPosition{painter.m_plot.left + step * (i + 0.5f), i});
        return pane;
    }
    // The colour item and the argument block live on the stack and the arguments hold plain
    // pointers, so line and pane have to stay alive until DrawFormulaOutput returns.
    void DrawLine(Pane& pane, FormulaLine& line, int lineIndex, const uint16_t* split = nullptr)
    {
        ColorItem colour(COLORREF(line.colour), PS_SOLID, 1);
        FormulaOutputArgs args;
        args.style = uint32_t(line.style);
        args.bars = pane.bars.data();
        args.barCount = kDays;
        args.values = line.values;
        args.count = line.count;
        // Sticks take 60 percent of a day's width, which leaves a gap between neighbours.
        args.width = float(pane.Painter().m_plot.width) / kDays * 0.6f;
        args.lineColor = &colour;
        args.riseLine = GetChartColorItem(41);
        args.fallLine = GetChartColorItem(42);
        args.riseFill = GetChartColorItem(43);
        args.fallFill = GetChartColorItem(44);
        args.lineIndex = lineIndex;
        args.stickSplit = split;
        args.line = &line;
        pane.Painter().DrawFormulaOutput(args);
    }
    void DrawTitle(Pane& pane, const char* name, const char* parameters, std::vector<FormulaLine*> lines)
    {
        FigureTextSet title;
        title.text1 = name;
        title.text3 = parameters;
        title.colour = RGB(200, 200, 200);
        TitleBarArgs args;
        args.figure = pane.figure.get();
        args.title = &title;
        args.lines = &lines;
        // The title shows the values of the last day. The x where its text ends is kept in the
        // figure, and the test reads it later.
        args.index = kDays - 1;
        args.decimals = 2;
        pane.figure->m_nTitleEndX = pane.Painter().DrawTitleBar(args);
    }

    // The same days are held in two record forms: this one feeds the data sources, the other the
    // candle pass and IsBarRising.
    std::vector<FixtureDayRecord> m_bars;
    std::vector<DayRecord> m_days;
    std::unique_ptr<CKxDataSource> m_cents;
    std::unique_ptr<CKxDataSource> m_yuan;
};

TEST_F(FormulaOutputPicture, CandlesAveragesBandsIconsAndStickPanes)
{
    ScopedIconList icons;
    ScopedSettings settings;
    // Items 41 to 44 are the rise line, fall line, rise fill and fall fill that DrawLine and the
    // candle pass look up. They are set before drawing so that the counts below can rely on exact
    // colours.
    settings.Colour(41, RGB(255, 60, 60));
    settings.Colour(42, RGB(0, 230, 230));
    settings.Colour(43, RGB(0, 0, 0));
    settings.Colour(44, RGB(0, 230, 230));
    Canvas canvas(kWidth, kHeight);

    int32_t low = m_days[0].low, high = m_days[0].high;
    for (const DayRecord& day : m_days) {
        low = std::min(low, day.low);
        high = std::max(high, day.high);
    }
    // The range leaves 40 cents above the highest and below the lowest day, so no candle touches
    // the plot's edge.
    Pane price = MakePane(CRect(0, 0, kWidth, 340), low - 40, high + 40, 100);
    Pane volume = MakePane(CRect(0, 340, kWidth, 460), 0, 80000, 1);
    Pane macd = MakePane(CRect(0, 460, kWidth, kHeight), -120, 120, 100);

    const auto ma5 = Evaluate("MA5", "MA(C,5)", 0, RGB(255, 255, 255));
    const auto ma10 = Evaluate("MA10", "MA(C,10)", 0, RGB(255, 255, 0));
    const auto band = Evaluate("", "DRAWBAND(MA(C,5),RGB(255,60,60),MA(C,10),RGB(0,160,160))", 0, 0);
    // The formula gives a value on days when the short average crosses above the long one. Icon
    // number 1 is picture 133, which the count at the end looks for.
    const auto icon = Evaluate("", "DRAWICON(CROSS(MA(C,5),MA(C,10)),L,1,0)", 0, 0);
    const auto text = Evaluate("", "DRAWTEXT(CROSS(MA(C,5),MA(C,10)),L,'买',-22)", 0, RGB(255, 0, 255));
    const auto vol = Evaluate("VOL", "VOL", kStyleVolStick, RGB(255, 255, 255));
    const auto volMa = Evaluate("MAVOL5", "MA(VOL,5)", 0, RGB(255, 255, 0));
    const auto macdStick = Evaluate("MACD", "(EMA(C,12)-EMA(C,26)-EMA(EMA(C,12)-EMA(C,26),9))*2", kStyleColorStick,
                                    RGB(255, 255, 255));
    const auto dif = Evaluate("DIF", "EMA(C,12)-EMA(C,26)", 0, RGB(255, 255, 255));
    // Marks days that close more than 2 percent above the day before with a stick from 0 to 60 in
    // the MACD pane.
    const auto sticks = Evaluate("", "STICKLINE(C>REF(C,1)*1.02,0,60,6,1)", 0, RGB(255, 128, 0));

    price.Painter().BeginDraw(&canvas.dc);
    price.Painter().DrawAxes();
    price.Painter().DrawGrid();
    // The band goes down first because it fills an area: drawn later it would cover the candles
    // and the averages.
    DrawLine(price, *band, 2);
    CandleLine candles{kCandleNoSignals, kChartCandles};
    CandlePassArgs args;
    args.line = &candles;
    args.positions = price.bars.data();
    args.positionCount = kDays;
    args.days = m_days.data();
    args.count = kDays;
    args.barWidth = 4;
    args.risePen = GetChartColorItem(41);
    args.fallPen = GetChartColorItem(42);
    args.riseFill = GetChartColorItem(43);
    args.fallFill = GetChartColorItem(44);
    price.Painter().DrawCandles(args);
    DrawLine(price, *ma5, 0);
    DrawLine(price, *ma10, 1);
    DrawLine(price, *icon, 3);
    DrawLine(price, *text, 4);
    // The title shows the averages in yuan.
    const auto title5 = Evaluate("MA5", "MA(C,5)", 0, RGB(255, 255, 255), true);
    // The drawn averages are in cents, so they are evaluated again for the title. The volume title
    // reuses its drawn lines.
    const auto title10 = Evaluate("MA10", "MA(C,10)", 0, RGB(255, 255, 0), true);
    DrawTitle(price, "MA", "(5,10)", {title5.get(), title10.get()});
    price.Painter().EndDraw();

    volume.Painter().BeginDraw(&canvas.dc);
    volume.Painter().DrawAxes();
    DrawLine(volume, *vol, 0);
    DrawLine(volume, *volMa, 1);
    DrawTitle(volume, "VOL", "(5)", {vol.get(), volMa.get()});
    volume.Painter().EndDraw();

    macd.Painter().BeginDraw(&canvas.dc);
    macd.Painter().DrawAxes();
    DrawLine(macd, *macdStick, 0);
    DrawLine(macd, *sticks, 1);
    DrawLine(macd, *dif, 2);
    const auto titleDif = Evaluate("DIF", "EMA(C,12)-EMA(C,26)", 0, RGB(255, 255, 255), true);
    const auto titleMacd = Evaluate("MACD", "(EMA(C,12)-EMA(C,26)-EMA(EMA(C,12)-EMA(C,26),9))*2", kStyleColorStick,
                                    RGB(255, 255, 255), true);
    DrawTitle(macd, "MACD", "(12,26,9)", {titleDif.get(), titleMacd.get()});
    macd.Painter().EndDraw();

    // Saving comes after the last EndDraw, so the file shows the three finished panes.
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), (kx::GetProgramFolder() + "formula-output.png").c_str(), KxPictureFormat::Png));

    // The title strip carries the averages' labels and values.
    CFigurePainter& painter = price.Painter();
    // The strip reaches from the figure's top to the plot's top. Curves stay in the plot below, so
    // yellow found here comes from the label of MA10.
    const CRect strip(painter.m_plot.left, painter.m_rcOuter.top, painter.m_plot.right, painter.m_plot.top);
    EXPECT_GT(canvas.Count(strip, RGB(255, 255, 0)), 0);
    EXPECT_GT(price.figure->m_nTitleEndX, painter.m_plot.left + 100);
    // The band is filled between the averages, and the crosses put icons on the chart.
    EXPECT_GT(canvas.Count(painter.GetPlotRect(), RGB(255, 60, 60)), 500);
    EXPECT_GT(canvas.Count(painter.GetPlotRect(), IconColour(133)), 0);
    // Volume sticks rise from the volume pane's bottom.
    CFigurePainter& volumePainter = volume.Painter();
    // The lowest three rows of the plot are enough: a stick that starts at the bottom must cross
    // them, and the rise colour shows that rising days were recognised.
    EXPECT_GT(canvas.Count(CRect(volumePainter.m_plot.left, volumePainter.m_plot.bottom - 3, volumePainter.m_plot.right,
                                 volumePainter.m_plot.bottom),
                           RGB(255, 60, 60)),
              0);
}

}  // namespace
