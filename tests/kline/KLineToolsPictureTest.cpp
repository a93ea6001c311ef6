// Tools drawn by mouse on a K-line chart, saved to their file and read back:
// kline-tools.png and kline-tools-reloaded.png show the same pixels.
#include "PaneFixture.h"

#include <ChartDC.h>
#include <FigureTestSupport.h>
#include <RatioTools.h>
#include <StraightTools.h>
#include <SysPath.h>
#include <ToolRegistry.h>

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

namespace {

using namespace kxklinetest;

// Adds the drawing tools and their save folder to the pane fixture, and turns mouse drags and
// painting into single calls.
class KLineTools : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        InstallDrawingTools();
        kx::CreateFolderChain(GetSysPath(SysPathSaveDrawInfo));
    }
    void TearDown() override
    {
        // The saved tools would otherwise outlive the test and be there for the next run.
        CFile::Remove((GetSysPath(SysPathSaveDrawInfo) + "600000.dawline").c_str());
        SetDrawingToolFactory(nullptr);
        PaneFixture::TearDown();
    }

    // A press with the tool command pending, then the drag to the end point.
    void Drag(CDrawTechKLine& figure, int32_t command, POINT from, POINT to)
    {
        // The command has to be pending before HitTest, which is what starts the new tool. A
        // failed ASSERT here leaves only this helper, so the test itself checks the number of
        // tools afterwards.
        page->SetToolCommand(command);
        ASSERT_EQ(figure.HitTest(from.x, from.y, page.get(), TRUE, 0), kToolCaptured);
        // Multiplying before dividing makes step 4 land exactly on the end point: a drag of 270
        // moves by 67, 135, 202 and 270.
        for (int step = 1; step <= 4; ++step)
            figure.MoveHandleTo(kToolCaptured, from.x + (to.x - from.x) * step / 4,
                                from.y + (to.y - from.y) * step / 4, page.get());
        page->SetToolCommand(0);  // the button is released
    }

    // The pane's pixels, also written to the file when one is named.
    std::vector<COLORREF> Paint(CDrawTechKLine& figure, const char* file = nullptr)
    {
        // Each call paints on a new canvas filled with the background colour, so nothing carries
        // over from an earlier picture.
        kxfigtest::Canvas canvas(kWidth, kHeight, GetChartColorItem(4)->m_color);
        figure.Draw(&canvas.dc, nullptr);
        if (file) {
            const std::string path = kx::GetProgramFolder() + file;
            EXPECT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
        }
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(canvas.At(x, y));
        return pixels;
    }

    static constexpr int kWidth = 800;
    static constexpr int kHeight = 400;
};

TEST_F(KLineTools, DrawnToolsSurviveTheirFile)
{
    CDrawTechKLine& figure = MakePane(kWidth, 120, 9, "MA", true);
    ASSERT_TRUE(figure.SetFixedId(0x20000, 0));
    indicator->lines = TestLines::MovingAverages;
    cut.period.code = kPeriodDay;
    main->cut = &cut;
    figure.MoveTo(CRect(0, 0, kWidth, kHeight), page.get());
    figure.SetIndicatorName("蒲帆银行");
    figure.SetTitle("");
    figure.Refresh(0, page.get());
    indicator->name = "蒲帆银行 600000";
    Paint(figure);  // lays the pane out

    // Read only after the first Paint, since the chart rectangle depends on that layout.
    const CRect chart = figure.GetChartRect();
    Drag(figure, 30294, POINT{chart.left + 60, chart.bottom - 60}, POINT{chart.left + 330, chart.top + 70});
    Drag(figure, 30293, POINT{chart.left + 420, chart.bottom - 50}, POINT{chart.left + 600, chart.top + 110});
    Drag(figure, 30297, POINT{chart.left + 120, chart.top + 40}, POINT{chart.left + 260, chart.bottom - 90});
    ASSERT_EQ(figure.Tools().size(), 3u);
    EXPECT_NE(dynamic_cast<CDrawTrendLine*>(figure.Tools()[0]), nullptr);
    EXPECT_NE(dynamic_cast<CDrawGannFan*>(figure.Tools()[1]), nullptr);
    EXPECT_NE(dynamic_cast<CDrawGoldenLine*>(figure.Tools()[2]), nullptr);
    // The drag ran upwards, so this also shows that the rectangle keeps the drag direction and is
    // not normalised.
    EXPECT_EQ(figure.Tools()[0]->Rect().BottomRight(), CPoint(chart.left + 330, chart.top + 70));
    // The point lies outside the pane, so no tool stays selected in the picture that the reloaded
    // one must match.
    figure.DeselectIfOutside(-100, -100);
    const std::vector<COLORREF> drawn = Paint(figure, "kline-tools.png");
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), red), 1500);

    // Here 1 writes the tools to the file; the later call with 0 reads them back.
    ASSERT_EQ(figure.ExchangeToolFile("600000", 1), 1);
    // Removes the tools from the pane. Without this and the low red count below, the last
    // comparison could pass on tools that had never left.
    figure.DoToolCommand(page.get(), 3, TRUE);
    const std::vector<COLORREF> cleared = Paint(figure);
    EXPECT_LT(std::count(cleared.begin(), cleared.end(), red), 50);
    ASSERT_EQ(figure.ExchangeToolFile("600000", 0), 1);
    // Compares all 320000 pixels in order, so a tool shifted by one pixel fails.
    EXPECT_TRUE(drawn == Paint(figure, "kline-tools-reloaded.png"));
}

}  // namespace
