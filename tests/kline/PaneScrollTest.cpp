// Scrolling, dragging, range selection, pushed replies and the conversions
// between points, indexes and values of a K-line pane.
#include "PaneFixture.h"

#include <PublicData.h>

namespace {

using namespace kxklinetest;

using PaneScroll = PaneFixture;

// The tests put the window at a known first record, send a drag, selection, step or pushed reply,
// and check where the window went, what was selected and which rects the page was asked to redraw.
// Gestures are given as pixel points taken from the current bar positions, so these must be read
// after the last change of zoom. Calls that scroll or load data may recompute the value range, and
// a range set by hand has to be set after them. The redraw list belongs to the shared page and is
// cleared before the call under test.
TEST_F(PaneScroll, ScrollingIsClampedToTheRecords)
{
    // Scrolling accepts any record as the first, even the last one, 299, which leaves most of the
    // window empty.
    CDrawTechKLine& figure = MakePane(802, 300, 8);  // 100 visible
    const struct {
        int to;
        int first;
    } cases[] = {{-5, 0}, {120, 120}, {400, 299}};
    for (const auto& c : cases) {
        figure.ScrollTo(page.get(), c.to);
        EXPECT_EQ(figure.GetFirstVisible(), c.first) << c.to;
        EXPECT_EQ(figure.GetPainter()->m_dXBase, c.first) << "the painter's x origin";
    }
    figure.SetCursorIndex(10, page.get(), nullptr);
    EXPECT_EQ(figure.GetFirstVisible(), 10);
    figure.SetCursorIndex(250, page.get(), nullptr);
    // The cursor moves the window just far enough: 250 becomes the last visible bar, so the first
    // is 250 - 100 + 1 = 151.
    EXPECT_EQ(figure.GetFirstVisible(), 151);
}

TEST_F(PaneScroll, ADragMovesTheWindowOnlyWithinItsLimits)
{
    CDrawTechKLine& figure = MakePane(802, 300, 8);
    figure.ScrollTo(page.get(), 100);
    const auto x = [&](int slot) { return int(figure.m_pBarPos[size_t(slot)].x); };
    const uint8_t drag[1] = {0};
    // Left by ten bars: first 110.
    EXPECT_TRUE(figure.OnDragScroll(POINT{x(20), 50}, POINT{x(10), 50}, drag));
    EXPECT_EQ(figure.GetFirstVisible(), 110);
    // To 0 or within two bars of the window's end: refused.
    figure.ScrollTo(page.get(), 5);
    // Five bars to the right would bring the first record from 5 to exactly 0, which is refused,
    // not clamped.
    EXPECT_FALSE(figure.OnDragScroll(POINT{x(0), 50}, POINT{x(5), 50}, drag));
    EXPECT_EQ(figure.GetFirstVisible(), 5);
    figure.ScrollTo(page.get(), 200);  // the window ends at 300
    // This would make the first record 200 + 98 = 298, within two of the end at 300.
    EXPECT_FALSE(figure.OnDragScroll(POINT{x(98), 50}, POINT{x(0), 50}, drag));
    EXPECT_EQ(figure.GetFirstVisible(), 200);
    EXPECT_FALSE(figure.OnDragScroll(POINT{x(3), 50}, POINT{x(3), 50}, drag));
}

TEST_F(PaneScroll, RangeSelectionsOfOneBarOrAtTheWidestZoomOnlyRedraw)
{
    CDrawTechKLine& figure = MakePane(802, 300, 8);
    const int y = 100;
    const int at = int(figure.m_pBarPos[4].x);
    page->redrawn.clear();
    // Equal points cover a single bar. No selection is kept, yet the pane is redrawn.
    EXPECT_FALSE(figure.SelectRange(POINT{at, y}, POINT{at, y}, nullptr));
    EXPECT_EQ(figure.GetSelection().code, 0);
    EXPECT_FALSE(page->redrawn.empty());

    EXPECT_TRUE(figure.SelectRange(POINT{at, y}, POINT{int(figure.m_pBarPos[14].x), y}, nullptr));
    EXPECT_EQ(figure.GetSelection().code, 1);
    // The value is a bar count with both ends included: 14 - 4 + 1 = 11.
    EXPECT_FLOAT_EQ(figure.GetSelection().first, 11);
    ASSERT_NE(figure.GetSelection().width, nullptr);
    EXPECT_EQ(figure.GetSelection().width->type, 2);

    figure.SetZoomLevel(16, nullptr, nullptr, -1);
    page->redrawn.clear();
    // The positions are read again here because the new zoom level has moved the bars.
    EXPECT_FALSE(figure.SelectRange(POINT{int(figure.m_pBarPos[0].x), y}, POINT{int(figure.m_pBarPos[5].x), y},
                                    nullptr));
    EXPECT_FALSE(page->redrawn.empty());
}

TEST_F(PaneScroll, StepsAreRefusedAtTheEndTheNewestBarKeeps)
{
    CDrawTechKLine& figure = MakePane(802, 300, 8);
    const uint8_t step[1] = {kChangeStep};
    uint32_t& options = GetPublicData()->m_dwOptions;
    const uint32_t saved = options;
    options &= ~0x20u;
    figure.ScrollTo(page.get(), 200);
    // The window already ends at record 300, so there is no step left.
    EXPECT_FALSE(figure.SelectRange(POINT{-3, 0}, POINT{-3, 0}, step));
    figure.ScrollTo(page.get(), 100);
    EXPECT_TRUE(figure.SelectRange(POINT{-3, 0}, POINT{-3, 0}, step));
    EXPECT_EQ(figure.GetSelection().code, 3);
    // The next window starts where this one ends, 100 + 100 = 200.
    EXPECT_FLOAT_EQ(figure.GetSelection().second, 200);
    // With the newest bar kept at the right edge, the start is the limit.
    options |= 0x20;
    figure.ScrollTo(page.get(), 0);
    EXPECT_FALSE(figure.SelectRange(POINT{-3, 0}, POINT{-3, 0}, step));
    figure.ScrollTo(page.get(), 200);
    EXPECT_TRUE(figure.SelectRange(POINT{-3, 0}, POINT{-3, 0}, step));
    // The checks above are EXPECTs, so a failing one does not skip this restore of the global
    // options.
    options = saved;
}

TEST_F(PaneScroll, APushedReplyInsideTheRangeRedrawsTheLastTenBars)
{
    CDrawTechKLine& figure = MakePane(802, 60, 8);  // all 60 visible of 100
    // The indicator's extremes are fixed and wide, so the changed close cannot widen the range and
    // force a full redraw.
    indicator->low = 9000;
    indicator->high = 12000;
    figure.ScrollTo(page.get(), 0);
    std::vector<DayRecord> bars = GenerateBars(60, 10500);
    bars.back().close += 5;
    KLineReply reply{kPushedReply, 59, 60, bars.data()};
    page->redrawn.clear();
    figure.LoadReplyData(reply, page.get(), true);
    ASSERT_EQ(page->redrawn.size(), 1u);
    const CRect& rect = page->redrawn[0];
    const float body = figure.GetBodyWidth();
    // The last ten of 60 bars begin at slot 50, and the rect must reach left of its centre by the
    // body width.
    EXPECT_LE(rect.left, int(figure.m_pBarPos[50].x - body));
    EXPECT_GE(rect.left, int(figure.m_pBarPos[50].x - body) - 4);  // the page grows redraws by 4
    EXPECT_LT(rect.right, int(figure.m_pBarPos[62].x));

    // A value beyond the range redraws the whole pane with the wider range.
    indicator->high = 13000;
    page->redrawn.clear();
    figure.LoadReplyData(reply, page.get(), true);
    EXPECT_DOUBLE_EQ(figure.m_valueMax.value, 13000);
    ASSERT_EQ(page->redrawn.size(), 1u);
    EXPECT_GE(page->redrawn[0].Width(), 802);
}

TEST_F(PaneScroll, PointsIndexesAndValues)
{
    CDrawTechKLine& figure = MakePane(802, 300, 8);
    figure.m_valueMin.value = 100;
    figure.m_valueMax.value = 100;
    // An empty value range has no scale, so both coordinates are -1 instead of the result of a
    // division by zero.
    EXPECT_EQ(figure.ValueToPoint(3, 150).x, -1);
    EXPECT_EQ(figure.ValueToPoint(3, 150).y, -1);
    figure.m_valueMax.value = 500;
    figure.ScrollTo(page.get(), 10);
    // Scrolling recomputed the range, so it is set once more; 400 pixels for 400 values make one
    // pixel per unit.
    figure.m_valueMin.value = 100;
    figure.m_valueMax.value = 500;
    // For an index before the window, x is the distance in bars, 3 - 10 = -7, and not a pixel
    // position.
    EXPECT_EQ(figure.ValueToPoint(3, 300).x, -7);
    EXPECT_EQ(figure.ValueToPoint(3, 300).y, 414 - 200);
    EXPECT_EQ(figure.ValueToPoint(12, 100).x, int(2 * 8 + figure.m_pBarPos[0].x));

    // Not exact: width 6 with x(0) = 12.
    figure.SetBarWidthMode(BarWidthRecord{2, 6, 0, 0});
    figure.ScrollTo(page.get(), 10);
    ASSERT_FLOAT_EQ(figure.m_pBarPos[0].x, 3);  // body 3: 3 / 2 + left 0 + 2
    figure.m_pBarPos[0].x = 12;
    // Half a bar is added before dividing: (30 - 12 + 3) / 6 = 3.5, cut to 3, plus the first
    // record 10.
    EXPECT_EQ(figure.PointToIndex(30, 0, false), 13);
    EXPECT_EQ(figure.PointToIndex(0, 0, false), 8);  // -9 / 6 truncates to -1, one less
}

TEST_F(PaneScroll, TheValueWindowMovesOnlyWhenSet)
{
    CDrawTechKLine& figure = MakePane(802, 300, 8);
    const uint8_t move[1] = {kChangeWindowMove};
    // Without a value window the move is ignored and the scroll position stays 0.
    figure.ApplyViewChange(page.get(), 10, move);
    EXPECT_EQ(figure.GetScrollTop(), 0);
    indicator->low = 0;
    indicator->high = 4000;
    ASSERT_TRUE(figure.SetValueWindow(1000, 2000, nullptr));  // 400 pixels: 2.5 per pixel
    // The full range takes 4000 / 2.5 = 1600 pixels, and the window starts 1000 / 2.5 = 400 into
    // it.
    EXPECT_EQ(figure.GetValueWindowExtent(), 1600);
    EXPECT_EQ(figure.GetScrollTop(), 400);
    figure.ApplyViewChange(page.get(), 10, move);
    EXPECT_EQ(figure.GetScrollTop(), 390);
    // The bottom is the top plus the 400 pixels of the plot: 390 + 400.
    EXPECT_EQ(figure.GetScrollBottom(), 790);
}

}  // namespace
