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

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cstring>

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
        TechObjectTest::TearDown();
    }

    // The page as the cut builds it from its layout text, with the bars
    // handed to the formulas' data source and to every pane.
    void MakePage(int width, int height)
    {
        std::memcpy(stock.code.code, "600000", 6);
        stock.code.marketType = 0x1101;
        std::strcpy(stock.name, "浦发银行");
        PaneDescriptions panes = ParsePaneLayout("KLINE,MA;VOL;MACD;KDJ;");
        cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, width, height}, &page, &stock, 4, 6, 0, 0, &panes);
        OverlayStock& main = *cut->Stocks().front();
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

    CDrawTechKLine* PaneOf(const std::string& name) const
    {
        for (CKxBase* child : cut->Figures()) {
            auto* figure = static_cast<CDrawTechKLine*>(child);
            if (figure->GetIndicator() && figure->GetIndicator()->GetName() == name)
                return figure;
        }
        return nullptr;
    }
    static const CTechAnalysisObj& ObjectOf(const CDrawTechKLine& pane)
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
    // The stock change names the main chart; here the test does.
    cut->FindFigure(kPaneIdMain)->SetIndicatorName("浦发银行");
    for (CKxBase* child : cut->Figures())
        static_cast<CDrawTechKLine*>(child)->SetCursorIndex(kBars - 1, &page, nullptr);

    kxfigtest::Canvas canvas(width, height, GetChartColorItem(4)->m_color);
    for (CKxBase* child : cut->LayoutChildren())
        static_cast<CKxDrawObj*>(child)->Draw(&canvas.dc, nullptr);
    for (const CObjectGroup* group : cut->PaneGroups())
        for (int32_t id : group->Members())
            cut->FindFigure(id)->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + "kline-indicators.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));

    // Every pane shows its second output line in the second pen.
    for (const char* name : {"MA", "VOL", "MACD", "KDJ"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(canvas.Count(PaneOf(name)->Rect(), kPens[1]), 100);
    }
}
