// The title strip: its icon buttons, the highlighted cell, the figure
// groups, the indicator title line, title segments and the legend.
#include "TitleTestSupport.h"

#include <CutBase.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <ObjectGroup.h>
#include <Value.h>

#include <kxplat/Input.h>

#include <gtest/gtest.h>

namespace {

using namespace kxtitletest;

// White matches none of the line colours, so pixels of the name and parameters can be counted
// apart from those of the output lines.
constexpr COLORREF kTitleColour = RGB(255, 255, 255);
constexpr COLORREF kLineColours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                                     RGB(0, 255, 255)};

// Pixels of the colour in the title strip between two x.
int TitlePixels(const Canvas& canvas, const CFigurePainter& painter, COLORREF colour, int from = 0, int to = 2000)
{
    // The strip runs from the outer top down to the plot's top. The default right limit of 2000
    // lies past the widest canvas here, 600 pixels, so it means the whole width.
    return canvas.Count(CRect(from, painter.m_rcOuter.top, to, painter.m_plot.top), colour);
}

TEST(StripButtons, ButtonsTakeTheirPlacesInOrderWithoutGaps)
{
    auto figure = MakeFigure(CRect(0, 0, 400, 300), kTitledStyle);
    CFigurePainter& painter = *figure->GetPainter();
    const RECT strip = painter.GetStripRect(2);
    const int s = strip.left;
    const int y = painter.m_rcOuter.top + 5;
    struct Case {
        uint32_t flags;
        int dx;
        int answer;
    };
    // Each cell is 16 pixels wide and the answer is the flag of the cell hit, or -1. With 0x20 and
    // 0x40 set, offsets 0 to 15 give 32, 16 to 31 give 64, and 32 is past the last button. 0x40
    // alone moves up to offset 0. Places don't follow numeric order: 0x100 and 0x200 both stand
    // before 0x80.
    for (const Case& c : {Case{0x20 | 0x40, 0, 32}, Case{0x20 | 0x40, 15, 32}, Case{0x20 | 0x40, 16, 64},
                          Case{0x20 | 0x40, 31, 64}, Case{0x20 | 0x40, 32, -1}, Case{0x100 | 0x80, 0, 256},
                          Case{0x200 | 0x80, 16, 128}, Case{0x40, 0, 64}, Case{0, 0, -1}, Case{0x20, -1, -1}})
        EXPECT_EQ(painter.HitTestStripButton(s + c.dx, y, c.flags), c.answer) << std::hex << c.flags << " " << c.dx;

    // Both strip bits are cleared first, so a hit on the old position must fail even though the
    // flag 0x20 is passed.
    painter.m_dwStyle &= ~(kPainterRightStrip | kPainterLeftStrip);
    EXPECT_EQ(painter.HitTestStripButton(s, y, 0x20), -1);  // no strip
    painter.m_dwStyle |= kPainterLeftStrip;
    // With just the left strip bit set, rectangle 2 begins one pixel inside the outer left edge,
    // while rectangle 1 spans from 0 to the plot's left edge.
    EXPECT_EQ(painter.GetStripRect(2).left, painter.m_rcOuter.left + 1);
    EXPECT_EQ(painter.GetStripRect(1).left, 0);
    EXPECT_EQ(painter.GetStripRect(1).right, painter.m_plot.left);
}

TEST(StripButtons, IconsFollowTheFlagsAndTheDisplayOption)
{
    // Both scopes are declared before the figure and the canvas, so they are destroyed after them
    // and the shared icon list and option word are put back last.
    ScopedIconList icons;
    ScopedSettings settings;
    auto figure = MakeFigure(CRect(0, 0, 400, 300), kTitledStyle & ~kPainterRightStrip);
    CFigurePainter& painter = *figure->GetPainter();
    Canvas canvas(400, 300);
    const RECT strip = painter.GetStripRect(1);
    painter.BeginDraw(&canvas.dc);
    settings.Options(0x80);
    painter.DrawStripButtons(0x20 | 0x200 | 0x80);
    painter.EndDraw();
    // The probes sit 4 pixels down and at the middle of each 16-pixel cell: 8, 24 and 40. IconAt
    // reads the picture number from the red part of the pixel, so a wrong picture shows up as a
    // wrong number.
    const int y = strip.top + 4;
    EXPECT_EQ(IconAt(canvas, strip.left + 8, y), 12);
    EXPECT_EQ(IconAt(canvas, strip.left + 24, y), 70);
    EXPECT_EQ(IconAt(canvas, strip.left + 40, y), 66);
}

// The last argument of SetHighlight is the mode. As checked here, 0 sets the own cell and clears
// the other figure's, 1 leaves a figure without a highlight alone, 2 leaves an existing highlight
// alone, and 3 sets one where there was none.
TEST(Highlight, ModeZeroClearsTheOtherFiguresOnlyAndWidthStaysZero)
{
    CCutBase region(CRect(0, 0, 400, 300));
    auto first = MakeFigure(CRect(0, 0, 400, 150));
    auto second = MakeFigure(CRect(0, 150, 400, 300));
    // The region holds plain pointers to figures that the unique_ptrs own. It is declared first
    // and so outlives them, which is why the list is emptied at the end of the test. The checks
    // between are all EXPECT, so a failure can't skip that step.
    region.Children() = {first.get(), second.get()};
    std::vector<CObjectGroup*> groups;
    CFigurePainter& a = *first->GetPainter();
    CFigurePainter& b = *second->GetPainter();
    a.AttachContext(&region.Children(), &groups);
    b.AttachContext(&region.Children(), &groups);

    b.SetHighlight(10, 10, 50, 20, second.get(), 0);
    EXPECT_TRUE(b.m_dwStyle & kPainterHighlight);
    a.SetHighlight(5, 5, 40, 15, first.get(), 0);
    EXPECT_TRUE(a.m_dwStyle & kPainterHighlight);
    EXPECT_EQ(CRect(a.m_rcHighlight), CRect(5, 5, 40, 15));
    EXPECT_FALSE(b.m_dwStyle & kPainterHighlight);
    EXPECT_TRUE(CRect(b.m_rcHighlight).IsRectEmpty());
    // The stored rectangle keeps its right edge at 40, but the getter returns right equal to left:
    // a zero width with top and bottom unchanged.
    EXPECT_EQ(CRect(a.GetHighlightRect()), CRect(5, 5, 5, 15));

    b.SetHighlight(1, 1, 9, 9, second.get(), 1);  // not set: unchanged
    EXPECT_TRUE(CRect(b.m_rcHighlight).IsRectEmpty());
    b.SetHighlight(1, 1, 9, 9, second.get(), 3);
    EXPECT_EQ(CRect(b.m_rcHighlight), CRect(1, 1, 9, 9));
    // The all-zero rectangle must not replace the stored one, because mode 2 does not overwrite a
    // highlight that is already set.
    a.SetHighlight(0, 0, 0, 0, first.get(), 2);
    EXPECT_EQ(CRect(a.m_rcHighlight), CRect(5, 5, 40, 15));
    a.ClearHighlight();
    EXPECT_TRUE(CRect(a.GetHighlightRect()).IsRectEmpty());
    region.Children().clear();
}

// Three figures of one region in one group.
struct GroupedFigures {
    GroupedFigures()
    {
        for (auto& figure : figures) {
            figure = MakeFigure(CRect(0, 0, 400, 150), kTitledStyle);
            figure->SetState(1, nullptr);
            region.Children().push_back(figure.get());
        }
        // Members join in array order, which is the order FindAdjacentFigure walks. State 1, set
        // in the loop before, makes each one count as visible.
        for (auto& figure : figures)
            group.AddMember(figure->GetId(), false);
        for (auto& figure : figures)
            figure->GetPainter()->AttachContext(&region.Children(), &groups);
    }
    // The region is the first member and is destroyed last, after the figures, so its plain
    // pointers to them are dropped here.
    ~GroupedFigures() { region.Children().clear(); }

    // The order of these members matters: the record takes the region's address, the group takes
    // the record's, and the list takes the group's.
    CCutBase region{CRect(0, 0, 400, 300)};
    std::unique_ptr<CKxMinuteFigure> figures[3];
    ObjectGroupRecord record{&region, nullptr, CRect(0, 0, 400, 300)};
    CObjectGroup group{CRect(), nullptr, &record};
    std::vector<CObjectGroup*> groups{&group};
};

TEST(FigureGroups, AdjacentFiguresSkipHiddenMembersAndEndAtTheEdges)
{
    GroupedFigures g;
    CFigurePainter& painter = *g.figures[0]->GetPainter();
    EXPECT_EQ(painter.FindGroupOf(nullptr), &g.group);
    // The first argument, not the painter's own figure, is the starting point: the painter of
    // figure 0 also answers for figure 2. True looks forward and false back, and there is no wrap
    // at either end.
    EXPECT_EQ(painter.FindAdjacentFigure(g.figures[0].get(), true), g.figures[1].get());
    EXPECT_EQ(painter.FindAdjacentFigure(g.figures[2].get(), true), nullptr);
    EXPECT_EQ(painter.FindAdjacentFigure(g.figures[0].get(), false), nullptr);
    // State 0 hides the middle figure, so 0 and 2 become neighbours in both directions.
    g.figures[1]->SetState(0, nullptr);
    EXPECT_EQ(painter.FindAdjacentFigure(g.figures[0].get(), true), g.figures[2].get());
    EXPECT_EQ(painter.FindAdjacentFigure(g.figures[2].get(), false), g.figures[0].get());
    CKxMinuteFigure outsider(CRect(0, 0, 10, 10), CRect());
    EXPECT_EQ(painter.FindGroupOf(&outsider), nullptr);
}

// A title record and its output lines.
struct TitleFixture {
    explicit TitleFixture(int width = 600) : figure(MakeFigure(CRect(0, 0, width, 200), kTitledStyle)), canvas(width, 200)
    {
        title.text1 = "MACD";
        title.text3 = "(12,26,9)";
        title.colour = kTitleColour;
    }
    // The colour is picked before the line is stored, so the first is red, the second green, and a
    // sixth would be red again. The returned reference stays valid as more lines are added, since
    // each line is its own heap object and the vector moves just the pointers.
    FormulaLine& AddLine(const std::string& name, double value)
    {
        auto line = std::make_unique<FormulaLine>();
        line->name = name;
        line->style = 0x200000;
        line->colour = int32_t(kLineColours[owned.size() % 5]);
        line->SetSize(3);
        // Only index 2 is filled, the index Draw passes by default.
        line->values[2].value = value;
        lines.push_back(line.get());
        owned.push_back(std::move(line));
        return *owned.back();
    }
    // Draws the title with the given word in nValue and returns the x at which it ends. Nothing
    // here clears the canvas between calls, so a test that compares two drawings uses two
    // fixtures.
    int Draw(int16_t word, int32_t index = 2)
    {
        title.nValue = word;
        CFigurePainter& painter = *figure->GetPainter();
        painter.BeginDraw(&canvas.dc);
        TitleBarArgs args;
        args.figure = figure.get();
        args.title = &title;
        args.lines = &lines;
        args.index = index;
        const int end = painter.DrawTitleBar(args);
        painter.EndDraw();
        return end;
    }
    CFigurePainter& Painter() { return *figure->GetPainter(); }

    std::unique_ptr<CKxMinuteFigure> figure;
    Canvas canvas;
    FigureTextSet title;
    // The plain pointers handed to the painter; the objects themselves belong to the vector below,
    // so both must grow together, as in AddLine.
    std::vector<FormulaLine*> lines;
    std::vector<std::unique_ptr<FormulaLine>> owned;
};

TEST(TitleLine, HiddenNameAndParametersLeaveOnlyTheOutputLines)
{
    TitleFixture t;
    t.AddLine("DIF", 1.5);
    // Together the two bits remove everything in the title colour. The group test below draws a
    // name with 0x200 alone, so it is 0x100 that hides the name.
    const int end = t.Draw(0x100 | 0x200);
    EXPECT_EQ(TitlePixels(t.canvas, t.Painter(), kTitleColour), 0);
    EXPECT_GT(TitlePixels(t.canvas, t.Painter(), kLineColours[0]), 0);
    EXPECT_GT(end, t.Painter().m_plot.left + 1);

    TitleFixture shown;
    shown.AddLine("DIF", 1.5);
    EXPECT_GT(shown.Draw(0), end);
    EXPECT_GT(TitlePixels(shown.canvas, shown.Painter(), kTitleColour), 0);
}

TEST(TitleLine, ALabelThatDoesNotFitEndsTheLines)
{
    TitleFixture t(260);
    // "D" and "E" would fit by their own width. They stay undrawn because the lines stop at the
    // first label that doesn't fit, instead of skipping it.
    for (const char* name : {"A", "B", "A-VERY-LONG-LINE-NAME-THAT-CANNOT-FIT-HERE", "D", "E"})
        t.AddLine(name, 1.0);
    t.Draw(0x100 | 0x200);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(TitlePixels(t.canvas, t.Painter(), kLineColours[n]) > 0, n < 2) << n;
}

TEST(TitleLine, ANarrowPaneSkipsTheNameButKeepsShorterParameters)
{
    TitleFixture t(240);
    t.title.text1 = "A-NAME-FAR-TOO-LONG-FOR-THIS-NARROW-PANE";
    t.title.text3 = "(5)";
    t.title.colour = kTitleColour;
    // Name and parameters are measured separately: the long name is left out and "(5)" is still
    // drawn near the start. No output lines are added, so the end depends on the parameters alone.
    const int end = t.Draw(0);
    const int start = t.Painter().m_plot.left + 2;
    EXPECT_GT(TitlePixels(t.canvas, t.Painter(), kTitleColour), 0);
    EXPECT_LT(end - start, 40);  // only "(5)" and its gap
}

TEST(TitleLine, LinesNamedAfterAParameterShowItsValue)
{
    auto formulas = std::make_unique<CExpressionMap>();
    auto* formula = new CExpression;
    formula->SetName("MA");
    formula->SetKind(1);
    auto* n = new CNumericValue;
    n->SetValue(5.0);
    formula->AddParam("N", n);
    formulas->SetAt(formula->GetKeyName(), new CExpValue(formula));
    // The formula lookup reads the shared map, so the test's map is swapped in and the former one
    // kept for later. The plain pointer n stays usable until the map is freed at the end.
    std::unique_ptr<CExpressionMap> saved = std::exchange(GetPublicData()->m_pFormulaMap, std::move(formulas));

    FigureTextSet title;
    title.text1 = "MA";
    title.nValue = 1;
    // The title is captured by reference, so the later change of nValue reaches the next call.
    const auto label = [&title](const char* name) {
        FormulaLine line;
        line.name = name;
        return CFigurePainter::OutputLineLabel(line, title);
    };
    // "MAN" is the formula's name followed by its parameter N, so the final N gives way to the
    // value 5. The formula is found because nValue equals its kind, 1.
    EXPECT_EQ(label("MAN"), "MA5:");
    EXPECT_EQ(label("ANX"), "ANX:");  // N in the middle
    // The label is built from the parameter's present value, not from one stored earlier.
    n->SetValue(2.5);
    EXPECT_EQ(label("MAN"), "MA2.5:");
    title.nValue = 2;  // another kind: the formula is not found
    EXPECT_EQ(label("MAN"), "MAN:");

    // The former map goes back first, so the shared data never refers to a map whose formulas are
    // being freed.
    std::unique_ptr<CExpressionMap> ours = std::exchange(GetPublicData()->m_pFormulaMap, std::move(saved));
    FreeExpressionMap(ours.get(), false);
}

TEST(TitleLine, GroupedFigureStartsAtTheFirstOnesEndWithThePaneIcon)
{
    ScopedIconList icons;
    GroupedFigures g;
    // All three figures cover the same rectangle and share one title strip. The second therefore
    // takes up where the first one's title ended, at 150.
    g.figures[0]->m_nTitleEndX = 150;
    Canvas canvas(400, 150);
    FigureTextSet title;
    title.text1 = "VOL";
    title.colour = kTitleColour;
    title.nValue = 0x200;
    CFigurePainter& painter = *g.figures[1]->GetPainter();
    painter.BeginDraw(&canvas.dc);
    TitleBarArgs args;
    args.figure = g.figures[1].get();
    args.title = &title;
    args.iconBits = 0x4;
    const int end = painter.DrawTitleBar(args);
    painter.EndDraw();
    // The icon starts 2 pixels after 150 and covers 152 to 167, so its middle column is 160 and
    // the text can't begin before 168.
    EXPECT_EQ(IconAt(canvas, 152 + 8, painter.m_rcOuter.top + 4), 24);
    EXPECT_EQ(canvas.Count(CRect(0, 0, 150, painter.m_plot.top), kTitleColour), 0);
    EXPECT_GT(canvas.Count(CRect(168, 0, 400, painter.m_plot.top), kTitleColour), 0);
    EXPECT_GT(end, 168);
}

TEST(TitleLine, CloseButtonPictureFollowsTheCursor)
{
    auto figure = MakeFigure(CRect(0, 0, 400, 200), kTitledStyle);
    CFigurePainter& painter = *figure->GetPainter();
    const int buttonX = 300;
    const int top = painter.m_rcOuter.top;
    // The test moves the real cursor, which some sessions don't permit; reading the position back
    // tells a display that refuses from a wrong result.
    SetCursorPos(buttonX + 35, top + 8);
    POINT cursor{};
    GetCursorPos(&cursor);
    if (cursor.x != buttonX + 35)
        GTEST_SKIP() << "the cursor cannot be placed on this display";
    // The second picture needs the cursor inside the button: 35 across and 8 down is inside, while
    // 28 across is too far left and 17 down is too low.
    EXPECT_EQ(painter.CloseButtonPicture(buttonX), "TechCancle2.bmp");
    SetCursorPos(buttonX + 28, top + 8);
    EXPECT_EQ(painter.CloseButtonPicture(buttonX), "TechCancle1.bmp");
    SetCursorPos(buttonX + 35, top + 17);
    EXPECT_EQ(painter.CloseButtonPicture(buttonX), "TechCancle1.bmp");
}

TEST(TitleLine, ParametersPlaceTheCloseButton)
{
    TitleFixture t;
    t.Draw(0);
    // The position is static and shared by all painters, so it must be read right after the
    // drawing it belongs to.
    EXPECT_EQ(CFigurePainter::LastCloseButton().x, t.Painter().m_plot.right - 42);
    EXPECT_EQ(CFigurePainter::LastCloseButton().y, t.Painter().m_rcOuter.top);
}

TEST(TitleSegments, ZeroValueShowsTheLabelOnlyAndNumbersGetArrows)
{
    auto figure = MakeFigure(CRect(0, 0, 500, 200), kTitledStyle);
    CFigurePainter& painter = *figure->GetPainter();
    Canvas canvas(500, 200);
    // The arrow flag is set on both segments, but a value of 0.0 suppresses the arrow and the
    // number, leaving only the label.
    const TitleSegment plain{"Vol", 0.0, RGB(255, 0, 0), 2, kSegmentArrow, 0};
    const TitleSegment number{"P", -1.25, RGB(0, 255, 0), 2, kSegmentArrow, 0};
    painter.BeginDraw(&canvas.dc);
    const int afterPlain = painter.DrawFigureTitleText({&plain});
    const int afterBoth = painter.DrawCutTitleText({&plain, &number});
    painter.EndDraw();
    const int labelWidth = afterPlain - painter.m_plot.left - 1;
    EXPECT_EQ(afterPlain, painter.m_plot.left + 1 + labelWidth);
    EXPECT_GT(afterBoth, afterPlain + 12);  // the label, the arrow's 12 pixels and the number
    // The down arrow stands 4 pixels after the second label.
    const int arrowX = afterPlain + canvas.dc.GetTextExtent("P").cx + 4 + 4;
    // Green belongs to the second segment alone, so the first one's red label can't satisfy this
    // count. The seven columns are centred on the arrow.
    EXPECT_GT(canvas.Count(CRect(arrowX - 3, 0, arrowX + 4, painter.m_plot.top), RGB(0, 255, 0)), 0);
}

// The arrow of a segment marked as a fall points down like that of a
// negative number, though its number has no sign.
TEST(TitleSegments, AFallMarkPointsTheArrowDown)
{
    // Returns, for each row of the strip, how many pixels near the arrow have the segment's
    // colour. An arrow pointing the other way has the same total but its rows in reverse, so
    // comparing rows shows the direction where a plain count would not.
    const auto arrowRows = [](const TitleSegment& segment) {
        auto figure = MakeFigure(CRect(0, 0, 500, 200), kTitledStyle);
        CFigurePainter& painter = *figure->GetPainter();
        Canvas canvas(500, 200);
        painter.BeginDraw(&canvas.dc);
        const int start = painter.m_plot.left + 1;
        painter.DrawFigureTitleText({&segment});
        const int x = start + canvas.dc.GetTextExtent("P").cx + 4 + 4;
        painter.EndDraw();
        std::vector<int> rows;
        for (int y = painter.m_rcOuter.top; y < painter.m_plot.top; ++y)
            rows.push_back(canvas.Count(CRect(x - 4, y, x + 5, y + 1), segment.colour));
        return rows;
    };
    const TitleSegment negative{"P", -1.25, RGB(0, 255, 0), 2, kSegmentArrow, 0};
    const TitleSegment fall{"P", 1.25, RGB(0, 255, 0), 2, kSegmentArrow | kSegmentFall, 0};
    const TitleSegment rise{"P", 1.25, RGB(0, 255, 0), 2, kSegmentArrow, 0};
    // The value 1.25 is positive in both of the other segments; the fall mark alone makes the rows
    // match those of -1.25.
    EXPECT_EQ(arrowRows(fall), arrowRows(negative));
    EXPECT_NE(arrowRows(rise), arrowRows(negative));
}

TEST(Legend, RowsGoDownByOneAndAHalfFontHeights)
{
    auto figure = MakeFigure(CRect(0, 0, 400, 400), kTitledStyle);
    CFigurePainter& painter = *figure->GetPainter();
    Canvas canvas(400, 400);
    painter.BeginDraw(&canvas.dc);
    // The legend's line is drawn with whatever pen is selected, not with the colour passed in, so
    // a red pen tells it apart from the green. The old pen must be selected again before this one
    // is destroyed.
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = canvas.dc.SelectObject(&pen);
    painter.DrawLegendLine(RGB(0, 255, 0), 2, "DIF");
    canvas.dc.SelectObject(old);
    painter.EndDraw();
    // Row 2 lies three font heights down: 36 pixels for a height of -12, 45
    // for the smallest height kind 3 takes here.
    const int height = -CFigurePainter::SharedLogFont().lfHeight;
    // The 45 below holds only for this height: 2 rows times 1.5 times 15. With another height the
    // pixel checks mean nothing, hence ASSERT.
    ASSERT_EQ(height, 15);
    // A twentieth of the right margin, rounded down, plus one. A margin of 60 gives 4, so the line
    // would run from 8 to 24 pixels right of the plot, 16 pixels long.
    const int unit = (painter.m_rcOuter.right - painter.m_plot.right) / 20 + 1;
    const int y = painter.m_plot.top + 45;
    EXPECT_EQ(canvas.Count(CRect(painter.m_plot.right + 2 * unit, y, painter.m_plot.right + 6 * unit, y + 1),
                           RGB(255, 0, 0)),
              4 * unit);
    // The row just above must hold no red, which fixes the line's top edge at exactly y.
    EXPECT_EQ(canvas.Count(CRect(0, y - 1, 400, y), RGB(255, 0, 0)), 0);
}

}  // namespace
