// A line the user draws with the mouse on the daily chart stays with its
// security: the page keeps it in the security's line file when it closes,
// and the chart of that security shows it again, also after a restart.
// Nothing of the program is replaced.
#include "DailyChartPage.h"
#include "LoggedInProgram.h"

#include <KxChildFrame.h>

#include <CutTechAnalysis.h>
#include <DrawLineTool.h>
#include <DrawTechKLine.h>
#include <FigurePainter.h>
#include <LineFileProbe.h>
#include <ViewCutPage.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using kxshelltest::DailyChart;

// The draw tool bar's "线段".
constexpr UINT kTrendLineCommand = 30294;

constexpr const char* kCode = "600000";

int LinesOnFile() { return kxtest::LinesOnFile(kCode); }

CDrawTechKLine& MainPane(const DailyChart& daily) { return *daily.chart->FindFigure(kPaneIdMain); }

// Its value points: the bar indices and prices the line is anchored at.
struct Anchors {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Anchors AnchorsOf(const CDrawLineTool& line) { return {line.X1(), line.Y1(), line.X2(), line.Y2()}; }

void ExpectSameAnchors(const Anchors& shown, const Anchors& drawn, const char* when)
{
    EXPECT_DOUBLE_EQ(shown.x1, drawn.x1) << when;
    EXPECT_DOUBLE_EQ(shown.y1, drawn.y1) << when;
    EXPECT_DOUBLE_EQ(shown.x2, drawn.x2) << when;
    EXPECT_DOUBLE_EQ(shown.y2, drawn.y2) << when;
}

// The chart of the page shows exactly one trend line; null otherwise.
const CDrawLineTool* TheTrendLine(const DailyChart& daily)
{
    const auto& tools = MainPane(daily).Tools();
    return tools.size() == 1 && tools[0]->GetTypeId() == int32_t(kTrendLineCommand) ? tools[0] : nullptr;
}

// "线段" chosen, then pressed, dragged and let go across the main pane.
void DrawTrendLine(const DailyChart& daily)
{
    daily.frame->SendMessage(WM_COMMAND, kTrendLineCommand);
    const RECT plot = MainPane(daily).GetPainter()->GetPlotRect();
    const POINT from{plot.left + (plot.right - plot.left) / 4, plot.bottom - (plot.bottom - plot.top) / 4};
    const POINT to{plot.left + (plot.right - plot.left) * 3 / 4, plot.top + (plot.bottom - plot.top) / 4};
    daily.page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int step = 1; step <= 4; ++step)
        daily.page->SendMessage(WM_MOUSEMOVE, MK_LBUTTON,
                                MAKELPARAM(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
    daily.page->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    KxPumpMessagesFor(100);
}

// The daily chart of 600000 once its line came with its bars.
bool ReopenWithItsLine(DailyChart& daily)
{
    return kxshelltest::OpenDailyChart("600000", daily) &&
           KxPumpMessagesUntil([&daily] { return !MainPane(daily).Tools().empty(); }, 5000);
}

TEST(UserLinesJourney, ATrendLineDrawnOnTheDailyChartComesBackWithThePageAndAfterARestart)
{
    kx::DeleteFilePath(kxtest::LineFilePath(kCode));
    Anchors drawn;
    {
        kxshelltest::LoggedInProgram program{kxshelltest::AfterTheCloseMarket()};
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        DailyChart daily;
        ASSERT_TRUE(kxshelltest::OpenDailyChart("600000", daily));
        DrawTrendLine(daily);
        const CDrawLineTool* line = TheTrendLine(daily);
        ASSERT_NE(line, nullptr) << MainPane(daily).Tools().size() << " tools after the drag";
        drawn = AnchorsOf(*line);
        daily.page->UpdateWindow();
        kxshelltest::SaveWindowPicture(daily.page->m_hWnd, "kline-user-line-drawn.png");
        // Dragged up and to the right: its end lies on later bars at a higher price.
        EXPECT_GT(drawn.x2, drawn.x1 + 10);
        EXPECT_GT(drawn.y2, drawn.y1) << "the line's end did not follow the drag";

        daily.frame->SendMessage(WM_CLOSE);
        ASSERT_TRUE(KxPumpMessagesUntil([] { return LinesOnFile() == 1; }, 5000))
            << "closing the page left " << LinesOnFile() << " lines in its file";
        DailyChart again;
        ASSERT_TRUE(ReopenWithItsLine(again)) << "the reopened page shows no line";
        ASSERT_NE(TheTrendLine(again), nullptr);
        ExpectSameAnchors(AnchorsOf(*TheTrendLine(again)), drawn, "reopened");
    }
    EXPECT_EQ(LinesOnFile(), 1) << "after the program closed";
    {
        kxshelltest::LoggedInProgram program{kxshelltest::AfterTheCloseMarket()};
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in again";
        DailyChart daily;
        ASSERT_TRUE(ReopenWithItsLine(daily)) << "the line is gone after the restart";
        ASSERT_NE(TheTrendLine(daily), nullptr);
        ExpectSameAnchors(AnchorsOf(*TheTrendLine(daily)), drawn, "after the restart");
        daily.page->UpdateWindow();
        kxshelltest::SaveWindowPicture(daily.page->m_hWnd, "kline-user-line-after-restart.png");
    }
    kx::DeleteFilePath(kxtest::LineFilePath(kCode));
}

}  // namespace
