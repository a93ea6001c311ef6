// A K-line page whose panes compute their indicators with the
// technical-analysis objects: formulas compiled by the real engine over the
// page's bars, drawn as a trader sees them.
#include "TechObjectFixture.h"

#include <ChartTestPage.h>
#include <CutTechAnalysis.h>
#include <FigureTestSupport.h>
#include <KLineTestSupport.h>
#include <TechAnalysisIndicator.h>
#include <TechAnalysisKLine.h>

#include <StockManager.h>
#include <StocksTestSupport.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int kBars = 120;
constexpr int kPriceUnit = 1000;
// White, yellow, magenta, cyan: the first pens of the moving averages and lines.
constexpr COLORREF kPens[] = {0xFFFFFF, 0x00FFFF, 0xFF00FF, 0xFFFF00};

class KLinePageTest : public TechObjectTest {
protected:
    void SetUp() override
    {
        TechObjectTest::SetUp();
        SetKLineIndicatorFactory(nullptr);
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"600000", "蒲帆银行", 0x1101, 10500, 0}}));
        for (auto& subMarket : GetMarketInfo(0x1100)->subMarkets)
            subMarket.priceUnit = kPriceUnit;
        GetPublicData()->m_indicatorLineColors.clear();
        for (COLORREF colour : kPens)
            GetPublicData()->m_indicatorLineColors.push_back(std::make_unique<ColorItem>(colour, 0, 1));
        AddFormula("MA", 1, "MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);")->GetExp()->SetFlag(8);
        AddFormula("VOL", 1, "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,5);MAVOL2:MA(VOLUME,10);");
        AddFormula("MACD", 1,
                   "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;");
        AddFormula("KDJ", 1,
                   "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;"
                   "K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;");
    }
    void TearDown() override
    {
        cut.reset();
        SetKLineIndicatorFactory(nullptr);
        ReleaseAllMarkets();
        TechObjectTest::TearDown();
    }

    // The page as the cut builds it from its layout text, with the bars
    // handed to the formulas' data source and to every pane.
    void MakePage(int width, int height)
    {
        std::memcpy(stock.code.code, "600000", 6);
        stock.code.marketType = 0x1101;
        std::strcpy(stock.name, "蒲帆银行");
        PaneDescriptions panes = ParsePaneLayout("KLINE,MA;VOL;MACD;KDJ;");
        cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, width, height}, &page, &stock, 4, 6, 0, 0, &panes);
        OverlayStock& main = *cut->Stocks().front();
        main.code = stock.code;  // a page built from its layout gets its stock by a stock change
        kxklinetest::LoadBars(main, kxklinetest::GenerateBars(kBars, 10500));
        GetPublicData()->m_dataSource.SetData(main.records.get(), main.count, 1, 1, 0, kPriceUnit, 2, 0, false);
        SetDefaultDataSource(&GetPublicData()->m_dataSource);
        KLineReply reply;
        reply.count = main.count;
        reply.records = main.records.get();
        for (CKxBase* child : cut->Figures())
            static_cast<CDrawTechKLine*>(child)->LoadReplyData(reply, &page, false);
        RECT own{0, 0, width, height};
        cut->MoveTo(&own, &page);
        cut->RecalcBounds();
    }

    // Draws every pane with the cursor on the last bar, as the view does.
    void Render(kxfigtest::Canvas& canvas)
    {
        // The stock change names the main chart; here the test does.
        cut->FindFigure(kPaneIdMain)->SetIndicatorName("蒲帆银行");
        for (CKxBase* child : cut->Figures())
            static_cast<CDrawTechKLine*>(child)->SetCursorIndex(kBars - 1, &page, nullptr);
        for (CKxBase* child : cut->LayoutChildren())
            static_cast<CKxDrawObj*>(child)->Draw(&canvas.dc, nullptr);
        for (const CObjectGroup* group : cut->PaneGroups())
            for (int32_t id : group->Members())
                cut->FindFigure(id)->Draw(&canvas.dc, nullptr);
    }
    // Where the pane drew a value at a bar.
    static POINT PointOf(CDrawTechKLine& pane, int bar, double value)
    {
        const CFigurePainter& painter = *pane.GetPainter();
        return POINT{pane.GetIndexX(bar), painter.GetPlotRect().bottom - painter.ValueToOffset(value)};
    }

    CDrawTechKLine* PaneOf(const std::string& name) const
    {
        for (CKxBase* child : cut->Figures()) {
            auto* figure = static_cast<CDrawTechKLine*>(child);
            if (figure->GetIndicator() && figure->GetIndicator()->GetName() == name)
                return figure;
        }
        return nullptr;
    }
    static CTechAnalysisObj& ObjectOf(const CDrawTechKLine& pane)
    {
        return static_cast<CTechAnalysisIndicator*>(pane.GetIndicator())->GetObject();
    }

    kxtest::ChartTestPage page{900, 700};
    StockCodeInfo stock{};
    std::unique_ptr<CCutTechAnalysis> cut;
};

} // namespace

TEST_F(KLinePageTest, PanesComputeTheirFormulasOverThePageBars)
{
    MakePage(900, 700);
    const CDrawTechKLine* main = cut->FindFigure(kPaneIdMain);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->GetIndicator()->IsMainChart());
    EXPECT_EQ(main->GetIndicator()->GetKind(), 28724);
    const DayRecord* bars = main->GetRecords();

    // Lines by position, the variables that are no outputs (RSV) included.
    const auto value = [this](const char* name, int line, int bar) {
        const CTechAnalysisObj& object = ObjectOf(*PaneOf(name));
        EXPECT_EQ(object.GetDataCount(), kBars);
        return object.GetLine(line)->values[bar].value;
    };
    const int last = kBars - 1;
    EXPECT_NEAR(value("MA", 0, last), kxklinetest::MovingAverage(bars, last, 5) / kPriceUnit, 1e-9);
    EXPECT_EQ(value("MA", 2, 18), kInvalid);
    EXPECT_EQ(value("VOL", 0, 7), bars[7].volume);
    EXPECT_NEAR(value("MACD", 2, last), 2 * (value("MACD", 0, last) - value("MACD", 1, last)), 1e-9);
    EXPECT_NEAR(value("KDJ", 3, last), 3 * value("KDJ", 1, last) - 2 * value("KDJ", 2, last), 1e-9);
    EXPECT_EQ(ObjectOf(*PaneOf("KDJ")).GetLine(1)->name, "K");

    for (const char* name : {"MA", "VOL", "MACD", "KDJ"}) {
        SCOPED_TRACE(name);
        const IKLineIndicator& indicator = *PaneOf(name)->GetIndicator();
        EXPECT_FALSE(indicator.IsMainChart());
        EXPECT_EQ(indicator.GetKind(), 1);
        EXPECT_LT(indicator.GetLow().value, indicator.GetHigh().value);
    }
}

TEST_F(KLinePageTest, RendersThePageAsATraderSeesIt)
{
    const int width = 900;
    const int height = 700;
    MakePage(width, height);
    kxfigtest::Canvas canvas(width, height, GetChartColorItem(4)->m_color);
    Render(canvas);
    const std::string path = kx::GetProgramFolder() + "kline-indicators.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));

    // Every pane shows its second output line in the second pen.
    for (const char* name : {"MA", "VOL", "MACD", "KDJ"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(canvas.Count(PaneOf(name)->Rect(), kPens[1]), 100);
    }
}

TEST_F(KLinePageTest, TheMainPaneSharesOnePriceAxisAmongItsFigures)
{
    MakePage(900, 700);
    CDrawTechKLine* main = cut->FindFigure(kPaneIdMain);
    const CTechAnalysisObj& prices = ObjectOf(*main);
    const CTechAnalysisObj& averages = ObjectOf(*PaneOf("MA"));
    // Averages in yuan, prices in thousandths: one axis for both.
    EXPECT_DOUBLE_EQ(averages.GetRangeLow() * kPriceUnit, prices.GetRangeLow());
    EXPECT_DOUBLE_EQ(averages.GetRangeHigh() * kPriceUnit, prices.GetRangeHigh());
    EXPECT_LE(prices.GetRangeLow(), prices.GetLow().value);
    EXPECT_GE(prices.GetRangeHigh(), prices.GetHigh().value);
    // A pane of its own keeps its own range.
    const CTechAnalysisObj& macd = ObjectOf(*PaneOf("MACD"));
    EXPECT_EQ(macd.GetRangeLow(), macd.GetLow().value);

    // In percentage coordinates the ends lie above the first visible open,
    // in each object's unit.
    for (const CDrawTechKLine* pane : {main, PaneOf("MA"), PaneOf("MACD")})
        pane->GetPainter()->m_dwStyle &= ~kPaneNormalCoordinates;
    EXPECT_DOUBLE_EQ(prices.GetRangeHighAtPercent(main, 10), main->GetFirstVisibleOpen() * 1.1);
    EXPECT_DOUBLE_EQ(averages.GetRangeLowAtPercent(PaneOf("MA"), -10),
                     PaneOf("MA")->GetFirstVisibleOpen() / kPriceUnit * 0.9);
    // Only a grouped figure has a percentage high; normal coordinates have none.
    EXPECT_EQ(macd.GetRangeHighAtPercent(PaneOf("MACD"), 10), macd.GetRangeHigh());
    main->GetPainter()->m_dwStyle |= kPaneNormalCoordinates;
    EXPECT_EQ(prices.GetRangeLowAtPercent(main, 10), prices.GetRangeLow());
}

namespace {

// The swing of bars [first, end) in percent of the first open; bars
// without prices (an overlay's days without trading) are left out.
std::pair<double, double> PercentSwing(const DayRecord* bars, int first, int end)
{
    double base = 0, low = 1e300, high = -1e300;
    for (int i = first; i < end; ++i) {
        if (bars[i].date == kGapDate)
            continue;
        base = base == 0 ? bars[i].open : base;
        low = std::min(low, (bars[i].low - base) * 100 / base);
        high = std::max(high, (bars[i].high - base) * 100 / base);
    }
    return {low, high};
}

}  // namespace

// An index some three hundred times the stock's price laid over it in
// percentage coordinates: each series is measured against its own first
// open, and the axis spans what both reach.
TEST_F(KLinePageTest, AnOverlaidIndexAndTheStockShareOnePercentAxis)
{
    MakePage(900, 700);
    KxCommonDialogHookScope switchToPercent([](KxCommonDialogRequest&) { return IDYES; });
    StockCodeInfo index{};
    index.code.marketType = 0x1100;
    std::memcpy(index.code.code, "1A0001", 6);
    ASSERT_EQ(cut->AddOverlay(&index, kPaneIdMain, "KLINE", 0), 0);
    OverlayStock& overlay = *cut->Stocks()[1];
    // On the stock's dates, a quarter wave later and with a wider swing; its
    // history starts a few days after the first visible bar, so aligned to
    // the stock it has days without prices first.
    CDrawTechKLine* main = cut->FindFigure(kPaneIdMain);
    const int first = main->GetFirstVisible();
    const int end = std::min(kBars, first + main->GetVisibleCount());
    ASSERT_GT(end - first, 20);
    const OverlayStock& stock = *cut->Stocks().front();
    const int firstTraded = first + 5;
    std::vector<DayRecord> indexBars = kxklinetest::GenerateBars(kBars + 30, 3100);
    indexBars.erase(indexBars.begin(), indexBars.begin() + 30 + firstTraded);
    for (size_t i = 0; i < indexBars.size(); ++i) {
        DayRecord& bar = indexBars[i];
        bar.date = stock.records[size_t(firstTraded) + i].date;
        for (int32_t* price : {&bar.open, &bar.high, &bar.low, &bar.close})
            *price *= 1000;
    }
    kxklinetest::LoadBars(overlay, indexBars);
    overlay.AlignTo(cut->Stocks().front().get());
    ASSERT_EQ(overlay.count, kBars);
    auto* over = static_cast<CDrawTechKLine*>(overlay.figure);
    KLineReply reply;
    reply.count = overlay.count;
    reply.records = overlay.records.get();
    over->LoadReplyData(reply, &page, false);
    ASSERT_EQ(cut->RecalcBounds(), 1);

    EXPECT_EQ(over->GetFirstVisibleOpen(), indexBars.front().open);
    ASSERT_GT(over->GetFirstVisibleOpen() / main->GetFirstVisibleOpen(), 250);
    const auto [stockLow, stockHigh] = PercentSwing(stock.records.get(), first, end);
    const auto [indexLow, indexHigh] = PercentSwing(overlay.records.get(), first, end);
    const double upper = std::max(stockHigh, indexHigh);
    const double lower = std::min(stockLow, indexLow);
    ASSERT_NE(indexHigh, stockHigh);
    EXPECT_DOUBLE_EQ(cut->GetUpperBound(), upper);
    EXPECT_DOUBLE_EQ(cut->GetLowerBound(), lower);
    ASSERT_GT(lower, -30);
    ASSERT_LT(upper, 30);
    // Each figure maps the shared percent range onto its own open, the
    // averages in yuan.
    const auto expectRange = [&](CDrawTechKLine& figure, double base) {
        EXPECT_NEAR(figure.GetIndicatorLow().value, base * (1 + lower / 100), base * 1e-12);
        EXPECT_NEAR(figure.GetIndicatorHigh().value, base * (1 + upper / 100), base * 1e-12);
    };
    expectRange(*main, main->GetFirstVisibleOpen());
    expectRange(*over, over->GetFirstVisibleOpen());
    expectRange(*PaneOf("MA"), main->GetFirstVisibleOpen() / kPriceUnit);

    // As painted: the axis reads the shared percent range, and each series'
    // candles take the height its own swing is worth.
    kxfigtest::Canvas canvas(900, 700, GetChartColorItem(4)->m_color);
    Render(canvas);
    for (CDrawTechKLine* figure : {main, over}) {
        const CFigurePainter& painter = *figure->GetPainter();
        EXPECT_EQ(painter.PercentText(painter.m_dMax), kx::Format("%.2f%%", upper));
        EXPECT_EQ(painter.PercentText(painter.m_dMin), kx::Format("-%.2f%%", -lower));
        const int height = painter.GetPlotRect().bottom - painter.GetPlotRect().top;
        int32_t lowest = 0;
        const int32_t highest = figure->FindMaxHighMinLow(first, end, &lowest);
        const auto [low, high] = PercentSwing(figure->GetRecords(), first, end);
        EXPECT_NEAR(painter.ValueToOffset(highest), height * (high - lower) / (upper - lower), 1);
        EXPECT_NEAR(painter.ValueToOffset(lowest), height * (low - lower) / (upper - lower), 1);
    }
}

TEST_F(KLinePageTest, HitTestsFindTheLineOrBarAndTheTitleText)
{
    MakePage(900, 700);
    kxfigtest::Canvas canvas(900, 700, GetChartColorItem(4)->m_color);
    Render(canvas);
    CDrawTechKLine& macdPane = *PaneOf("MACD");
    CTechAnalysisObj& macd = ObjectOf(macdPane);
    const int first = macdPane.GetFirstVisible();
    const int count = kBars - first;
    const int bar = kBars - 20;
    const FormulaLine* dea = macd.GetLine(1);

    FormulaLine* hit = nullptr;
    EXPECT_EQ(macd.HitTestLine(&macdPane, PointOf(macdPane, bar, dea->values[bar].value), first, count, 0, &hit), bar);
    EXPECT_EQ(hit, dea);
    const POINT above = PointOf(macdPane, bar, macd.GetHigh().value);
    EXPECT_EQ(macd.HitTestLine(&macdPane, POINT{above.x, above.y - 30}, first, count, 0), -1);
    for (const auto& [begin, bars] : {std::pair{-1, 10}, {first, 0}, {first, count + 1}})
        EXPECT_EQ(macd.HitTestLine(&macdPane, PointOf(macdPane, bar, dea->values[bar].value), begin, bars, 0), -1);

    // A flat line gives no axis to hit on.
    AddFormula("FLAT", 1, "F:CLOSE*0+5;");
    CTechAnalysisObj flat;
    flat.SetPane(&macdPane);
    BindAndCalculate(flat, "FLAT", kBars);
    flat.CalcValueRange(&macdPane, first, kBars, 1);
    ASSERT_EQ(flat.GetLow().value, flat.GetHigh().value);
    EXPECT_EQ(flat.HitTestLine(&macdPane, PointOf(macdPane, bar, 5.0), first, count, 0), -1);

    // The main chart answers for its bars.
    CDrawTechKLine& main = *cut->FindFigure(kPaneIdMain);
    const DayRecord& record = main.GetRecords()[bar];
    const POINT body = PointOf(main, bar, (record.open + record.close) / 2.0);
    EXPECT_EQ(ObjectOf(main).HitTestLine(&main, body, first, count, 0), bar);

    // The title bar's texts.
    const RECT title = macdPane.GetPainter()->GetTitleRect();
    const POINT label{title.left + 6, (title.top + title.bottom) / 2};
    EXPECT_EQ(macd.HitTestTitle(&macdPane, label), 1);
    EXPECT_EQ(macd.GetHotTitleText(&macdPane), "DIF:");
    EXPECT_EQ(macd.HitTestTitle(&macdPane, POINT{title.right - 2, label.y}), -1);
    EXPECT_EQ(macd.GetHotTitleText(&macdPane), "DIF:");
}

TEST_F(TechObjectTest, IndicatorsByNameOrDroppedFormula)
{
    CExpression* dropped = AddFormula("DROP", 1, "D:CLOSE;")->GetExp();
    std::unique_ptr<IKLineIndicator> indicator = CTechAnalysisIndicator::Create("KLINE", dropped);
    EXPECT_FALSE(indicator->IsMainChart()) << "the dropped formula wins over the name";
    indicator->CopyFrom(dropped);
    EXPECT_EQ(indicator->GetName(), "DROP");
    EXPECT_EQ(indicator->GetOutputLineCount(), 1);
    EXPECT_TRUE(indicator->UsesFormula(dropped));
    EXPECT_FALSE(indicator->UsesFormula(nullptr));

    std::unique_ptr<IKLineIndicator> chart = CTechAnalysisIndicator::Create("bar", nullptr);
    EXPECT_TRUE(chart->IsMainChart());
    EXPECT_EQ(chart->GetKind(), 28726);
    EXPECT_FALSE(chart->SetFormulaName("DROP")) << "a main chart binds no formula";
    EXPECT_EQ(chart->GetRowCount(), 3);
}

TEST_F(KLinePageTest, TitleValuesShowThePaneDecimals)
{
    MakePage(900, 700);
    kxfigtest::Canvas canvas(900, 700, GetChartColorItem(4)->m_color);
    Render(canvas);
    // The first value text on a pane's title line, found by walking across it.
    const auto firstValueText = [this](const char* name) {
        CDrawTechKLine& pane = *PaneOf(name);
        CTechAnalysisObj& object = ObjectOf(pane);
        const RECT title = pane.GetPainter()->GetTitleRect();
        const int y = (title.top + title.bottom) / 2;
        for (int x = title.left; x < title.right; ++x)
            if (object.HitTestTitle(&pane, POINT{x, y}) == 1 && object.GetHotTitleText(&pane).back() != ':')
                return object.GetHotTitleText(&pane);
        return std::string();
    };
    // Volumes are whole lots; the averages keep the stock's two decimals.
    EXPECT_EQ(firstValueText("VOL").find('.'), std::string::npos) << firstValueText("VOL");
    const std::string average = firstValueText("MA");
    ASSERT_NE(average.find('.'), std::string::npos) << average;
    EXPECT_EQ(average.size() - average.find('.') - 1, 2u) << average;
}
