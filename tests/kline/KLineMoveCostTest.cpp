// The cost distribution of a K-line page: computed on the main chart's prices
// for the newest bar when the bars arrive and for the cursor's bar as it
// moves, drawn in the main pane, only on day pages, and dropped with a
// stock change.
#include "KLineDataFixture.h"
#include "KLineTestSupport.h"

#include <FigureTestSupport.h>
#include <MoveCost.h>
#include <PublicData.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

namespace kxklinetest {
namespace {

constexpr uint32_t kCostShown = 0x400000;
constexpr uint32_t kCostInMainPane = 0x200000;
constexpr uint32_t kCostAgeGroups = 0x800000;
constexpr uint32_t kCostOptions = kCostShown | kCostInMainPane | kCostAgeGroups;
// Without the stock's capital the window is this many days.
constexpr int32_t kWindowDays = 60;

class KLineMoveCostTest : public KLineDataTest {
protected:
    void SetUp() override
    {
        KLineDataTest::SetUp();
        savedOptions = GetPublicData()->m_dwOptions;
        GetPublicData()->m_dwOptions = (savedOptions & ~0x3E00000u) | kCostOptions;
        InitLevelColors();
        GetMoveCostState() = MoveCostState{};
        GetMoveCostState().dayCount = kWindowDays;
        bars = GenerateBars(120, 10500);
    }
    void TearDown() override
    {
        cut.reset();
        GetPublicData()->m_dwOptions = savedOptions;
        InitLevelColors();
        GetMoveCostState() = MoveCostState{};
        KLineDataTest::TearDown();
    }
    void Load(int period = 6)
    {
        MakeCut("KLINE,MA;VOL;MACD;", period);
        Request();
        AnswerBars(bars);
    }
    // Pixels in a layer colour over the right third of the main pane.
    int CostPixels(const char* picture)
    {
        kxfigtest::Canvas canvas(1000, 700, GetChartColorItem(4)->m_color);
        RECT own{0, 0, 1000, 700};
        cut->MoveTo(&own, page.get());
        CDrawTechKLine& main = *cut->FindFigure(kPaneIdMain);
        main.Draw(&canvas.dc, nullptr);
        const std::string path = kx::GetProgramFolder() + picture;
        KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png);
        const RECT rect = main.Rect();
        const RECT rightThird{rect.right - (rect.right - rect.left) / 3, rect.top, rect.right, rect.bottom};
        int pixels = 0;
        for (int level = 1; level < kMoveCostLayers - 1; ++level)
            pixels += canvas.Count(rightThird, GetMoveCostPalette().levels[size_t(level)].colour);
        return pixels;
    }

    uint32_t savedOptions = 0;
    std::vector<DayRecord> bars;
};

TEST_F(KLineMoveCostTest, TheNewestBarsDistributionIsDrawnInTheMainPane)
{
    Load();
    ASSERT_EQ(GetMoveCostState().valid, 1) << "computed when the bars arrived";
    EXPECT_EQ(GetMoveCostResult().date, bars.back().date);
    EXPECT_GT(CostPixels("kline-cost-main-pane.png"), 200);

    // Without the option the pane shows the bars alone.
    GetPublicData()->m_dwOptions &= ~kCostShown;
    EXPECT_EQ(CostPixels("kline-without-cost.png"), 0);
}

TEST_F(KLineMoveCostTest, TheCursorsBarIsComputedAsTheCursorMoves)
{
    Load();
    cut->SetCursorMode(1);
    cut->SetCursorIndex(80);
    cut->UpdateCursorDetail(page.get(), nullptr);
    ASSERT_EQ(GetMoveCostState().valid, 1);
    EXPECT_EQ(GetMoveCostResult().date, bars[80].date);
}

TEST_F(KLineMoveCostTest, AStockChangeDropsTheResultAndAWeeklyPageNeverComputes)
{
    Load();
    ASSERT_EQ(GetMoveCostState().valid, 1);
    cut->ChangeStock(ListedStock(0x1101, "600001"));
    EXPECT_EQ(GetMoveCostState().valid, 0);

    Load(7);
    cut->UpdateMoveCost(nullptr, -1);
    EXPECT_EQ(GetMoveCostState().valid, 0);
}

}  // namespace
}  // namespace kxklinetest
