// The straight drawing tools on a figure: clipping and open ends, tools
// dragged off the chart, arrows in screen space, keys and the defaults.
#include "ToolTestSupport.h"

#include <DrawLineTool.h>
#include <ScreenLine.h>
#include <SettingsFiles.h>
#include <StraightTools.h>

#include <GuiTestSupport.h>

#include <kxplat/File.h>
#include <kxplat/Input.h>
#include <kxplat/Profile.h>
#include <kxplat/Window.h>

#include <functional>

namespace {

using namespace kxtooltest;
using kxfigtest::Canvas;

constexpr COLORREF kStraightBackground = RGB(0, 0, 0);

// A window that runs its action while it handles a button release.
class ReleaseWindow : public CWnd {
public:
    explicit ReleaseWindow(std::function<void()> onRelease) : m_onRelease(std::move(onRelease))
    {
        // A real window is needed, because the test sends it a message.
        CreateEx(0, nullptr, "release", WS_POPUP, 0, 0, 10, 10, HWND(), 0);
    }
    // Destroyed here, while WindowProc and m_onRelease still exist, since destroying a window
    // sends it further messages.
    ~ReleaseWindow() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The action runs inside the handler, so code called from it finds the button release
        // still in progress.
        if (message == WM_LBUTTONUP)
            m_onRelease();
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void()> m_onRelease;
};

// A page that counts what it is asked to redraw.
class CountingPage : public kxtest::ChartTestPage {
public:
    CountingPage() : ChartTestPage(100, 100) {}
    void RedrawObject(CKxBase*) override { ++redraws; }
    int redraws = 0;
};

// Counts the pixels that differ from the background, so the canvas must have been created with
// kStraightBackground.
int Drawn(const Canvas& canvas, const RECT& area)
{
    return (area.right - area.left) * (area.bottom - area.top) - canvas.Count(area, kStraightBackground);
}

using StraightTools = ToolFixture;

TEST_F(StraightTools, AnOpenLineDrawsTheCrossingOfPointsOffTheChart)
{
    // Both points lie outside the chart; their line crosses it.
    auto& segment = Add(30294, CRect(0, 0, 400, 300));
    // Kind 30295 runs on beyond its points, 30294 ends at them. With the same two corners the
    // segment is empty although the way between them crosses the chart, while the line is clipped
    // to the chart's height, 10 to 290.
    auto& line = Add(30295, CRect(0, 0, 400, 300));
    EXPECT_TRUE(segment.GetSegment(0).IsEmpty());
    const CScreenSegment crossing = line.GetSegment(0);
    ASSERT_FALSE(crossing.IsEmpty());
    EXPECT_EQ(crossing.End1().y, 10);
    EXPECT_EQ(crossing.End2().y, 290);

    Canvas onlySegment(600, 400, kStraightBackground);
    segment.Draw(&onlySegment.dc, nullptr);
    EXPECT_EQ(Drawn(onlySegment, CRect(0, 0, 600, 400)), 0);
    Canvas onlyLine(600, 400, kStraightBackground);
    line.Draw(&onlyLine.dc, nullptr);
    // The crossing covers 280 rows, so even a line one pixel wide passes 200.
    EXPECT_GT(onlyLine.Count(CRect(0, 0, 600, 400), ToolColour()), 200);
}

TEST_F(StraightTools, AToolDraggedOffTheChartStaysListedButDrawsAndHitsNothing)
{
    auto& tool = Add(30294, CRect(50, 50, 150, 150));
    Select(tool);
    // HitTest gives -1 for the tool as a whole, the number of a handle when one is hit, and 0 for
    // a miss. One pixel beside the line still counts as a hit.
    EXPECT_EQ(tool.HitTest(100, 101, &page, TRUE, 0), -1);
    EXPECT_EQ(tool.HitTest(150, 150, &page, TRUE, 0), 2);
    // Hits the body again because the drag is measured from the last point hit: from (100,101) to
    // (1100,1101) is 1000 each way, which takes 50 to 1050. Without this call the last hit would
    // be handle 2.
    EXPECT_EQ(tool.HitTest(100, 101, &page, TRUE, 0), -1);
    tool.MoveHandleTo(-1, 1100, 1101, &page);
    EXPECT_EQ(tool.Rect(), CRect(1050, 1050, 1150, 1150));
    ASSERT_EQ(figure.Tools().size(), 1u);
    EXPECT_TRUE(tool.GetSegment(0).IsEmpty());
    // This is the middle of the moved tool, yet it misses, since nothing of the tool is left
    // inside the chart.
    EXPECT_EQ(tool.HitTest(1100, 1100, &page, TRUE, 0), 0);
    Canvas canvas(600, 400, kStraightBackground);
    tool.Draw(&canvas.dc, nullptr);
    EXPECT_EQ(Drawn(canvas, CRect(0, 0, 600, 400)), 0);
}

TEST_F(StraightTools, HandlesAreDrawnOnlyInsideTheLayout)
{
    auto& tool = Add(30295, CRect(50, 50, 500, 100));  // point 2 right of the layout
    Select(tool);
    Canvas canvas(600, 400, kStraightBackground);
    tool.Draw(&canvas.dc, nullptr);
    // Inverting black gives white, but the line runs through the handle and its pixels invert to
    // another colour, so fewer than 25 are white.
    EXPECT_GE(canvas.Count(CRect(48, 48, 53, 53), RGB(255, 255, 255)), 15);  // an inverted 5 x 5
    EXPECT_EQ(Drawn(canvas, CRect(480, 80, 520, 120)), 0);
}

TEST_F(StraightTools, ArrowsKeepTheirScreenPlaceWhileLinesFollowTheBars)
{
    auto& arrow = Add(30309, CRect(100, 100, 112, 118));
    auto& segment = Add(30294, CRect(200, 100, 300, 200));
    // Moves what is tied to the bars 50 pixels to the left: the segment's start goes from 200 to
    // 150, while the arrow is still drawn and hit at 100.
    figure.shift = 50;
    Canvas canvas(600, 400, kStraightBackground);
    arrow.Draw(&canvas.dc, nullptr);
    EXPECT_GT(canvas.Count(CRect(100, 100, 113, 119), ToolColour()), 30);
    EXPECT_EQ(segment.GetSegment(0).End1().x, 150);
    EXPECT_EQ(arrow.HitTest(105, 110, &page, TRUE, 0), -1);
}

TEST_F(StraightTools, AnArrowHitTestedDuringTheButtonsReleaseIsRedrawn)
{
    auto& arrow = Add(30309, CRect(100, 100, 112, 118));
    CountingPage counting;
    EXPECT_EQ(arrow.HitTest(105, 110, &counting, FALSE, 0), -1);
    EXPECT_EQ(counting.redraws, 0) << "redrawn on an ordinary hit test";
    // The same hit test as before, now made while the release is being handled; that alone makes
    // the difference. The window is declared after the arrow and the page it refers to, so it is
    // destroyed before them.
    ReleaseWindow window([&] { EXPECT_EQ(arrow.HitTest(105, 110, &counting, FALSE, 0), -1); });
    // SendMessage returns after the handler has finished, so the count can be checked at once.
    window.SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(counting.redraws, 1) << "the release did not redraw the arrow";
}

TEST_F(StraightTools, ALargeArcIsHitOnItsEllipseOnly)
{
    // Semi-axes 300 and 240: dx² · dy² passes 2^31, so the test needs 64 bits.
    auto& arc = Add(30306, CRect(40, 270, 340, 30));
    ASSERT_FALSE(arc.GetSegment(0).IsEmpty());
    // The centre is (340,270). 180/300 = 0.6 and 192/240 = 0.8, and 0.36 + 0.64 = 1 puts the point
    // exactly on the ellipse.
    EXPECT_EQ(arc.HitTest(340 - 180, 270 - 192, &page, TRUE, 0), -1);  // (0.6, 0.8) of the axes
    // Two pixels nearer to the centre the sum is about 0.992, which is already a miss.
    EXPECT_EQ(arc.HitTest(340 - 178, 270 - 192, &page, TRUE, 0), 0);
    EXPECT_EQ(arc.HitTest(340, 270, &page, TRUE, 0), 0);  // the centre
}

TEST_F(StraightTools, KeysMoveResizeAndChangeTheStep)
{
    auto& tool = Add(30294, CRect(50, 50, 150, 150));
    // Forty presses are more than the range of the step needs, so the loops end at its limits, 30
    // here and 4 below. A press at the limit still counts as handled and returns 1.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(tool.OnKeyDown(VK_ADD, 1, 0, &page), 1);
    EXPECT_EQ(tool.GetStep(), 30);
    EXPECT_EQ(tool.OnKeyDown(VK_OEM_PLUS, 1, 0, &page), 1);
    EXPECT_EQ(tool.GetStep(), 30);
    // Changing the step does not move the tool.
    EXPECT_EQ(tool.Rect(), CRect(50, 50, 150, 150));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(tool.OnKeyDown(VK_SUBTRACT, 1, 0, &page), 1);
    EXPECT_EQ(tool.OnKeyDown(VK_OEM_MINUS, 1, 0, &page), 1);
    EXPECT_EQ(tool.GetStep(), 4);

    EXPECT_EQ(tool.OnKeyDown(VK_DOWN, 1, 0, &page), 1);
    EXPECT_EQ(tool.Rect(), CRect(50, 54, 150, 154));
    // The stored value moves together with the pixels: 4 pixels down lower it to 946.
    EXPECT_DOUBLE_EQ(tool.Y1(), 946);
    // With Ctrl held an arrow key moves point 2 alone, so the right side goes from 150 to 154 and
    // the left stays. The key must be released again, or later key presses would resize too.
    kxtest::KeyDown(page.m_hWnd, VK_CONTROL);
    EXPECT_EQ(tool.OnKeyDown(VK_RIGHT, 1, 0, &page), 1);
    kxtest::KeyUp(page.m_hWnd, VK_CONTROL);
    EXPECT_EQ(tool.Rect(), CRect(50, 54, 154, 154));  // resized at point 2
    // A key the tool does not use returns 0.
    EXPECT_EQ(tool.OnKeyDown('A', 1, 0, &page), 0);
}

TEST_F(StraightTools, DefaultsAreKeptPerKindInTheSettingsFile)
{
    // Must be the key that kind 30294 reads its defaults from, because the second tool below picks
    // up the saved values without being given a key.
    const char* key = "trendline";
    // The program ships its settings file; the writers never create one.
    CFile(GetMainSettingsFile().c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    auto& first = Add(30294, CRect(50, 50, 150, 150));
    EXPECT_EQ(first.Pen().colour, 0xFFu);  // no saved defaults yet
    // The 7 is the pen's widthY. It is not among the saved entries, so the next tool gets 0 there.
    first.SetPen(LineStyleRecord{2, 3, 7, 0x00FF00});
    first.AddFlags(kToolOpenStart);
    first.SaveDefaults(key);
    std::string value;
    // The file holds plain decimal text: 65280 is 0x00FF00, and each open end is 1 or 0.
    const std::pair<const char*, const char*> stored[] = {
        {"PenStyle", "2"}, {"PenWidth", "3"}, {"PenColor", "65280"}, {"LeftOpen", "1"}, {"RightOpen", "0"}};
    for (const auto& [name, text] : stored) {
        ASSERT_TRUE(ReadIniString(key, name, value)) << name;
        EXPECT_EQ(value, text) << name;
    }
    auto& next = Add(30294, CRect(10, 10, 20, 20));
    EXPECT_EQ(next.Pen().style, 2u);
    EXPECT_EQ(next.Pen().widthX, 3);
    EXPECT_EQ(next.Pen().widthY, 0);
    EXPECT_EQ(next.Pen().colour, 0x00FF00u);
    EXPECT_TRUE(next.TestFlags(kToolOpenStart));
    EXPECT_FALSE(next.TestFlags(kToolOpenEnd));
    // Without an entry name this removes the whole section, so tools made later start from the
    // built-in pen again.
    WritePrivateProfileString(key, nullptr, nullptr, GetMainSettingsFile().c_str());

    // The nines show which elements a call has written.
    double ratios[12] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    CDrawLineTool::LoadRatios("NoSuchToolKey", ratios, 12);
    EXPECT_EQ(ratios[11], 9);  // an absent key reads nothing
    WriteIniString("RatioProbe", "Percent", "0.5;0.25;");
    CDrawLineTool::LoadRatios("RatioProbe", ratios, 12);
    EXPECT_EQ(ratios[0], 0.5);
    EXPECT_EQ(ratios[1], 0.25);
    // A key that exists fills the whole array: the elements after the last stored ratio become 0
    // and do not keep their 9.
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(ratios[i], 0) << i;
    const double saved[3] = {0.5, 0, 2};
    CDrawLineTool::SaveRatios("RatioProbe", saved, 3);
    ASSERT_TRUE(ReadIniString("RatioProbe", "Percent", value));
    // A zero ratio is left out when saving, so places are not kept: the 2 from the third element
    // is now the second in the list.
    EXPECT_EQ(value, "0.500000;2.000000;");
    WritePrivateProfileString("RatioProbe", nullptr, nullptr, GetMainSettingsFile().c_str());
}

}  // namespace
