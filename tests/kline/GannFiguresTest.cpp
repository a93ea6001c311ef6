// The Gann square and hexagon: numbering, prices of the cells, tips and
// titles, zoom and pan, the hexagon's rings, date angle and marks, and the
// pictures they paint.
#include "FigureTestSupport.h"

#include <ChartTestPage.h>
#include <CutGannAnalysis.h>
#include <DrawGannHexagon.h>
#include <DrawGannSquare.h>

#include <MarketRecords.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using kxfigtest::Canvas;

// Figures laid out without a canvas of their own size use this frame. The 620 x 520 canvases below
// match it, so cell rects can be used directly as canvas positions.
constexpr RECT kFrame{0, 0, 620, 520};

// The process-wide show-numbers setting, put back after a test.
class ShowNumbersScope {
public:
    ShowNumbersScope() : m_saved(GannShowNumbers()) {}
    ~ShowNumbersScope() { GannShowNumbers() = m_saved; }

private:
    int m_saved;
};

// Gives a figure its frame and builds its cells without painting, so tests of numbers and rects
// need no canvas. Being a template, it takes the square, the hexagon and their common base alike.
template <typename Figure>
void LayOut(Figure& figure, const RECT& frame = kFrame)
{
    figure.SetFrameRect(frame);
    figure.Layout();
}

CPoint CentreOf(const RECT& rect)
{
    return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// NumberAt takes the column first, then the row counted from the top. The spiral starts in the
// middle, steps right to 2, up to 3 and on counter-clockwise, so odd squares end at the lower
// right of their ring: 9 at (5, 5) and 81 at (8, 8).
TEST(GannSquare, SpiralAndColumnNumbering)
{
    CDrawGannSquare square;
    square.FillTable();
    EXPECT_EQ(square.NumberAt(4, 4), 1);
    EXPECT_EQ(square.NumberAt(5, 4), 2);
    EXPECT_EQ(square.NumberAt(5, 3), 3);
    EXPECT_EQ(square.NumberAt(5, 5), 9);
    EXPECT_EQ(square.NumberAt(6, 2), 13);
    EXPECT_EQ(square.NumberAt(8, 8), 81);

    // Columns fill from the bottom row upwards, then move right. On a grid of 9 the number is
    // column x 9 + (8 - row) + 1, so (1, 8) gives 9 + 0 + 1 = 10.
    square.SetArrangement(kGannColumns);
    square.FillTable();
    EXPECT_EQ(square.NumberAt(0, 8), 1);
    EXPECT_EQ(square.NumberAt(0, 0), 9);
    EXPECT_EQ(square.NumberAt(1, 8), 10);
    EXPECT_EQ(square.NumberAt(8, 0), 81);

    // An even grid stops at its bottom-right corner inside the table.
    CDrawGannSquare even;
    even.SetGridCount(8);
    even.FillTable();
    // With 8 columns the 1 sits at (4, 4), right of and below the true middle. The ring ending in
    // 49 reaches column 7, and 50 would need column 8, so numbering stops and (0, 0) keeps 0,
    // meaning no number.
    EXPECT_EQ(even.NumberAt(4, 4), 1);
    EXPECT_EQ(even.NumberAt(7, 7), 49);
    EXPECT_EQ(even.NumberAt(0, 0), 0);
}

TEST(GannSquare, CellsReadNumbersAsPricesAndShowThemInTheTip)
{
    CDrawGannSquare square;
    square.SetStartPrice(10.0f);
    square.SetStep(0.1f);
    LayOut(square);
    ASSERT_EQ(square.GetCells().size(), 81u);
    // Cells are ordered by number, so index 80 is number 81. It lies 80 steps from the start: 10 +
    // 80 x 0.1 = 18, which is 80 percent above 10.
    const GannSquareCell& last = square.GetCells()[80];
    EXPECT_STREQ(last.priceText, "18.000");
    EXPECT_NEAR(last.percent, 80.0, 1e-3);
    EXPECT_NEAR(last.degrees, 28.8, 1e-4);
    std::string tip;
    EXPECT_EQ(square.GetTipText(tip, CentreOf(last.rect).x, CentreOf(last.rect).y), 1);
    EXPECT_EQ(tip, "编号：81\r\n数据：18.000\r\n度数：28.80\r\n百分比：80.00%");
    // A miss returns 0 and also empties the string, so text from an earlier hit cannot linger.
    EXPECT_EQ(square.GetTipText(tip, 5, 5), 0);  // the title band
    EXPECT_TRUE(tip.empty());

    // Cells leave 2-pixel gaps inside the grid's 9 x 9 division.
    const CRect grid = square.GetGridRect();
    // The cell pitch is a whole-number division, so pixels left over from Width() / 9 stay outside
    // the cells. Each edge is inset by 2 from its pitch line.
    EXPECT_EQ(last.rect.left, grid.left + 8 * (grid.Width() / 9) + 2);
    EXPECT_EQ(last.rect.bottom, grid.top + 9 * (grid.Height() / 9) - 2);

    // Support counts downwards from the start price: 10 - 80 x 0.1 = 2, or -80 percent. Prices are
    // stored in the cells at layout, so a changed setting is read back only after InvalidateLayout
    // and Layout.
    square.SetSupport(true);
    square.InvalidateLayout();
    square.Layout();
    EXPECT_STREQ(square.GetCells()[80].priceText, "2.000");
    EXPECT_NEAR(square.GetCells()[80].percent, -80.0, 1e-3);

    square.SetSupport(false);
    // A zero start price cannot serve as a divisor for the percentage. The second cell's price is
    // 0.1, and measured against 1 that gives 10 percent.
    square.SetStartPrice(0);
    square.InvalidateLayout();
    square.Layout();
    EXPECT_NEAR(square.GetCells()[1].percent, 10.0, 1e-4);  // against 1
}

TEST(GannSquare, ZoomPanAndClicks)
{
    CDrawGannSquare square;
    LayOut(square);
    // Twenty steps are enough to run into the limit from the default, and then from one limit to
    // the other. The level must stop there rather than pass it.
    for (int i = 0; i < 20; ++i)
        square.Zoom(true);
    EXPECT_EQ(square.GetZoom(), kGannMaxZoom);
    for (int i = 0; i < 20; ++i)
        square.Zoom(false);
    EXPECT_EQ(square.GetZoom(), kGannMinZoom);
    const CRect small = square.GetCells()[0].rect;
    // The last two arguments of Pan stand for Home and End. End restores the default zoom, while
    // Home, used further down, clears the offset.
    square.Pan(POINT{0, 0}, false, true);  // End
    EXPECT_EQ(square.GetZoom(), kGannDefaultZoom);
    EXPECT_GT(square.GetCells()[0].rect.left, small.left);  // the cells were rebuilt
    // Offsets add up, so two moves of (-2, 2) leave the pan at (-4, 4).
    square.Pan(POINT{-2, 2}, false, false);
    square.Pan(POINT{-2, 2}, false, false);
    EXPECT_EQ(square.GetPan().x, -4);
    EXPECT_EQ(square.GetPan().y, 4);

    // A click picks the cell under the panned grid.
    const CPoint centre = CentreOf(square.GetCells()[8].rect);
    // Cell rects do not include the pan, so the offset (-4, 4) is added to the centre to reach the
    // spot where the cell appears. Index 8 holds number 9, which is what GetSelected reports.
    EXPECT_EQ(square.ClickAt(1, centre.x - 4, centre.y + 4), 1);
    EXPECT_EQ(square.GetSelected(), 9);
    EXPECT_EQ(square.ClickAt(1, 5, 5), 0);
    square.Pan(POINT{}, true, false);  // Home
    EXPECT_EQ(square.GetPan().x, 0);
}

// Whether prices fit is settled while drawing, so GannPricesFit() and the title are read after
// each Draw. The setting asks for prices in both halves. Only the canvas size differs, and the
// narrow one makes the title announce numbers instead.
TEST(GannSquare, PricesTooWideForTheCellsShowNumbers)
{
    ShowNumbersScope scope;
    GannShowNumbers() = 0;
    CDrawGannSquare square;
    square.SetStartPrice(12345.678f);
    square.SetDecimals(3);
    Canvas wide(900, 600);
    const CRect wideFrame(0, 0, 900, 600);
    square.Draw(&wide.dc, &wideFrame);
    EXPECT_EQ(GannPricesFit(), 1);
    EXPECT_EQ(square.GetTitle(),
              "江恩正方   起始价格:12345.678   变换系数:0.100   格数:9   阻力位   逆时针螺旋排列   显示价格");
    Canvas narrow(300, 220);
    const CRect narrowFrame(0, 0, 300, 220);
    square.Draw(&narrow.dc, &narrowFrame);
    EXPECT_EQ(GannPricesFit(), 0);
    EXPECT_NE(square.GetTitle().find("显示编号"), std::string::npos);
}

TEST(GannHexagon, DateAnglesAndTheFoldedSector)
{
    // The expected angles follow months of 30 days counted from 21 March, not calendar days. 25
    // December gives (12 - 3) x 30 + (25 - 21) = 274, and 1 January gives (1 - 3) x 30 + (1 - 21)
    // = -80, which stays negative instead of wrapping to 280.
    const struct {
        int32_t date;
        int angle;
        int f;
        int fPrime;
    } cases[] = {
        {20240321, 0, 0, 0},
        {20240621, 90, 30, 0},
        {20240101, -80, -20, 10},
        {20241225, 274, 34, 4},
    };
    for (const auto& c : cases) {
        CDrawGannHexagon hexagon;
        hexagon.SetStartDate(c.date);
        LayOut(hexagon);
        EXPECT_EQ(hexagon.GetDateAngle(), c.angle) << c.date;
        int f = 0;
        int fPrime = 0;
        // The expected f matches the C++ remainder by 60, which keeps its sign: -80 gives -20 and
        // 274 gives 34. The expected fPrime matches the non-negative remainder by 30, giving 10
        // and 4.
        GannDateFold(hexagon.GetDateAngle(), f, fPrime);
        EXPECT_EQ(f, c.f) << c.date;
        EXPECT_EQ(fPrime, c.fPrime) << c.date;
    }
}

TEST(GannHexagon, RingsNumbersAndTheHighlightedPrice)
{
    CDrawGannHexagon hexagon;
    hexagon.SetStartPrice(12.34f);
    hexagon.SetStep(10.0f);
    LayOut(hexagon);
    const auto& rings = hexagon.GetRings();
    // Ring r, counted from 0, starts at 3 x r x (r + 1) + 1. Ring 14 therefore starts at 3 x 14 x
    // 15 + 1 = 631 and holds 90 numbers up to 720, and ring 15 carries on at 721.
    EXPECT_EQ(rings[0][0].cells.front().number, 1);
    EXPECT_EQ(rings[0][5].cells.back().number, 6);
    EXPECT_EQ(rings[1][0].cells.front().number, 7);
    EXPECT_EQ(rings[14][0].cells.front().number, 631);
    EXPECT_EQ(rings[14][5].cells.back().number, 720);
    EXPECT_EQ(rings[15][0].cells.front().number, 721);
    // Zero is no cell's number, so it would show that nothing was flagged. For the hexagon the
    // step multiplies the price: 12.34 x 10 = 123.4 selects cell 123.
    int highlighted = 0;
    for (const GannHexRing& ring : rings)
        for (const GannHexSide& side : ring)
            for (const GannHexCell& cell : side.cells)
                if (cell.flags & kHexHighlighted)
                    highlighted = cell.number;
    EXPECT_EQ(highlighted, 123);

    // Now 12.34 x 0.1 = 1.234 selects cell 1, the first of ring 0. The first cell of ring 10 is
    // 331 and must stay plain.
    hexagon.SetStep(0.1f);
    hexagon.InvalidateLayout();
    hexagon.Layout();
    EXPECT_TRUE(hexagon.GetRings()[0][0].cells.front().flags & kHexHighlighted);
    EXPECT_FALSE(hexagon.GetRings()[10][0].cells.front().flags & kHexHighlighted);

    // Only numbers up to 720 are drawn: the outer ring's cells get no box.
    Canvas canvas(620, 520);
    hexagon.Draw(&canvas.dc, &kFrame);
    EXPECT_FALSE(CRect(hexagon.GetRings()[14][5].cells.back().rect).IsRectEmpty());
    EXPECT_TRUE(CRect(hexagon.GetRings()[15][0].cells.front().rect).IsRectEmpty());
}

TEST(GannHexagon, ClicksCycleTheMarkFramesAndMarksSurviveAZoom)
{
    CDrawGannHexagon hexagon;
    hexagon.SetStartPrice(0);
    Canvas canvas(620, 520);
    hexagon.Draw(&canvas.dc, &kFrame);
    const GannHexCell& cell = hexagon.GetRings()[3][1].cells[0];
    const CPoint point = CentreOf(cell.rect);
    const COLORREF rise = GetPublicData()->ColorMember(9)->GetColor();
    const COLORREF fall = GetPublicData()->ColorMember(10)->GetColor();
    // The area counted is the cell's box with a small margin, so that a frame drawn on or just
    // outside its edge is included.
    const CRect around(cell.rect.left - 1, cell.rect.top - 1, cell.rect.right + 2, cell.rect.bottom + 2);
    const struct {
        int mark;
        COLORREF frame;
    } steps[] = {{kHexMarkOne, rise}, {kHexMarkTwo, fall}, {0, 0}};
    // Each click moves the mark one state on: first the rise colour, then the fall colour, then
    // none. The mask is needed because the mark shares its flags field with other bits such as the
    // highlight.
    for (const auto& step : steps) {
        ASSERT_EQ(hexagon.ClickAt(1, point.x, point.y), 1);
        EXPECT_EQ(hexagon.GetRings()[3][1].cells[0].flags & kHexMarkMask, step.mark);
        // A new canvas for each step keeps pixels of the previous frame out of the count.
        Canvas again(620, 520);
        hexagon.Draw(&again.dc, &kFrame);
        if (step.mark)
            EXPECT_GT(again.Count(around, step.frame), 10) << step.mark;
    }
    EXPECT_EQ(hexagon.ClickAt(1, 2, 2), 0);

    ASSERT_EQ(hexagon.ClickAt(1, point.x, point.y), 1);
    // Zooming changes the cells' layout, so the mark has to be carried over to the same ring, side
    // and position.
    hexagon.Zoom(true);
    EXPECT_EQ(hexagon.GetRings()[3][1].cells[0].flags & kHexMarkMask, kHexMarkOne);
    // Calling rfind with position 0 tests for a prefix: it can match at the very start only.
    EXPECT_EQ(hexagon.GetTitle().rfind("江恩六角  起始时间:", 0), 0u);
}

// Builds the page item the cut reads its figure kind from. The remaining fields are zeroed.
PageItem GannPage(int kind)
{
    PageItem item{};
    item.value0 = 116;
    item.value1 = kind;
    return item;
}

TEST(GannCut, TheKindChoosesTheFigureAndAHiddenOneIsReused)
{
    StockCodeInfo stock;
    stock.prevClose = 12340;
    CCutGannAnalysis cut(kFrame, nullptr, &stock);
    const PageItem square = GannPage(kGannSquarePageKind);
    // SetPageItem supplies the kind and ShowGannFigure acts on it, so each switch below needs both
    // calls in this order.
    cut.SetPageItem(&square);
    cut.ShowGannFigure(&stock, nullptr);
    CDrawGannBase* first = cut.GetFigure();
    ASSERT_NE(dynamic_cast<CDrawGannSquare*>(first), nullptr);
    EXPECT_EQ(first->GetId(), kGannSquareId);
    EXPECT_FLOAT_EQ(first->GetStartPrice(), 12.34f);  // no data manager: / 1000
    EXPECT_EQ(first->GetDecimals(), 2);
    EXPECT_EQ(cut.GetDisplayName(), "[江恩正方]");

    const PageItem hexagon = GannPage(kGannHexagonPageKind);
    cut.SetPageItem(&hexagon);
    cut.ShowGannFigure(&stock, nullptr);
    ASSERT_NE(dynamic_cast<CDrawGannHexagon*>(cut.GetFigure()), nullptr);
    // The cut hides the square instead of destroying it, which is why this pointer can still be
    // used. Going back must return the same object with its state at 1 again.
    EXPECT_EQ(first->GetState(), 0);
    cut.SetPageItem(&square);
    cut.ShowGannFigure(&stock, nullptr);
    EXPECT_EQ(cut.GetFigure(), first);
    EXPECT_EQ(first->GetState(), 1);

    const PageItem other = GannPage(114);
    cut.SetPageItem(&other);
    cut.ShowGannFigure(&stock, nullptr);
    // A kind that is neither square nor hexagon leaves no current figure. Keys and the context
    // menu must cope with that, answering 0 and -1.
    EXPECT_EQ(cut.GetFigure(), nullptr);
    EXPECT_EQ(cut.OnKeyInput(33, 1, 0), 0);
    EXPECT_EQ(cut.GetContextMenuId(0, 0, 0), -1);
}

TEST(GannCut, KeysZoomAndPanTheFigure)
{
    kxtest::ChartTestPage page(620, 520);
    StockCodeInfo stock;
    stock.prevClose = 10000;
    CCutGannAnalysis cut(kFrame, &page, &stock);
    const PageItem square = GannPage(kGannSquarePageKind);
    cut.SetPageItem(&square);
    cut.ShowGannFigure(&stock, &page);
    CDrawGannBase& figure = *cut.GetFigure();
    LayOut(figure);
    // The keys are Windows virtual-key codes: 33 and 34 are PageUp and PageDown, 35 End, 36 Home,
    // and 37 to 40 left, up, right and down. Rows build on one another from zoom 10 and no pan.
    // End resets the zoom but keeps the pan at -2, and Home clears the pan but keeps the zoom.
    const struct {
        UINT key;
        int zoom;
        POINT pan;
    } steps[] = {
        {33, 9, {0, 0}}, {33, 8, {0, 0}}, {34, 9, {0, 0}}, {37, 9, {-2, 0}}, {40, 9, {-2, 2}},
        {39, 9, {0, 2}}, {38, 9, {0, 0}}, {37, 9, {-2, 0}}, {35, 10, {-2, 0}}, {36, 10, {0, 0}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(cut.OnKeyInput(step.key, 1, 0), 1);
        EXPECT_EQ(figure.GetZoom(), step.zoom) << step.key;
        EXPECT_EQ(figure.GetPan().x, step.pan.x) << step.key;
        EXPECT_EQ(figure.GetPan().y, step.pan.y) << step.key;
    }
    EXPECT_EQ(cut.GetContextMenuId(0, 0, 0), 26091);
    EXPECT_EQ(cut.HitTest(300, 300, &page, FALSE, 0), 0);
}

// A page whose parameter dialog answers with the values a test sets.
class ParamsPage : public kxtest::ChartTestPage {
public:
    ParamsPage() : ChartTestPage(620, 520) {}
    // Plays the user's part by overwriting the caller's record. The kind tells which type the
    // untyped pointer really has, so it must be checked before the cast. With no values set, the
    // record goes back untouched, and accept serves as the dialog's answer.
    int EditObjectParams(int kind, void* record) override
    {
        kinds.push_back(kind);
        if (kind == kGannSquareParamsKind && square)
            *static_cast<GannSquareParams*>(record) = *square;
        if (kind == kGannHexagonParamsKind && hexagon)
            *static_cast<GannHexagonParams*>(record) = *hexagon;
        return accept;
    }

    std::vector<int> kinds;
    // Borrowed pointers: the test owns the records and must keep them alive while a dialog can be
    // opened.
    const GannSquareParams* square = nullptr;
    const GannHexagonParams* hexagon = nullptr;
    int accept = 1;
};

TEST(GannParameters, TheDialogsChangeTheFiguresOnlyWhenAValueChanged)
{
    ShowNumbersScope scope;
    GannShowNumbers() = 0;
    ParamsPage page;
    CDrawGannSquare square;
    square.SetView(&page);
    square.SetStartPrice(10.0f);
    LayOut(square);
    EXPECT_EQ(square.EditProperties(), 0);  // the record comes back as it was: no change
    // The step is written as double(0.1f) because widening the float does not give exactly 0.1. A
    // plain 0.1 could differ from the figure's own value and count as an edit.
    GannSquareParams unchanged{double(10.0f), double(0.1f), 9, 0, 0, 0};
    page.square = &unchanged;
    EXPECT_EQ(square.EditProperties(), 0);
    const GannSquareParams edited{20.0, 0.5, 5, kGannColumns, 1, 1};
    page.square = &edited;
    EXPECT_EQ(square.EditProperties(), 1);
    EXPECT_EQ(square.GetGridCount(), 5);
    EXPECT_EQ(GannShowNumbers(), 1);
    // Layout is called without InvalidateLayout here, so the accepted edit itself must have
    // discarded the 81 old cells for the 25 new ones to appear.
    square.Layout();
    ASSERT_EQ(square.GetCells().size(), 25u);
    EXPECT_STREQ(square.GetCells()[24].priceText, "8.000");  // support: 20 - 24 x 0.5
    EXPECT_EQ(square.NumberAt(0, 4), 1);
    page.accept = 0;
    EXPECT_EQ(square.EditProperties(), 0);

    CDrawGannHexagon hexagon;
    hexagon.SetView(&page);
    page.accept = 1;
    const GannHexagonParams date{0, double(0.1f), 20240621};
    page.hexagon = &date;
    EXPECT_EQ(hexagon.EditProperties(), 1);
    EXPECT_EQ(hexagon.GetStartDate(), 20240621);
    // The page writes the same record again. It now equals what the figure holds, so the second
    // call reports no change.
    EXPECT_EQ(hexagon.EditProperties(), 0);
    EXPECT_EQ(page.kinds.back(), kGannHexagonParamsKind);
}

// Rendered through the cut after the keys and the double click a user
// would give it.
TEST(GannPictures, SquareAndHexagon)
{
    kxtest::ChartTestPage page(620, 520);
    StockCodeInfo stock;
    stock.prevClose = 10500;
    CCutGannAnalysis cut(kFrame, &page, &stock);
    const PageItem square = GannPage(kGannSquarePageKind);
    cut.SetPageItem(&square);
    cut.ShowGannFigure(&stock, &page);
    Canvas squareCanvas(620, 520);
    // This first Draw lays the figure out, so the keys and the double click act on a figure that
    // already has cells.
    cut.Draw(&squareCanvas.dc, &kFrame);
    cut.OnKeyInput(33, 1, 0);  // PageUp: zoom out
    cut.OnKeyInput(39, 1, 0);
    // Cells are fetched after the keys, because zooming rebuilds them. The right arrow panned by
    // 2, hence the x + 2 in the double click.
    const auto& cells = static_cast<CDrawGannSquare*>(cut.GetFigure())->GetCells();
    const CPoint cell = CentreOf(cells[24].rect);
    cut.OnLButtonDblClk(0, cell.x + 2, cell.y, 0);
    cut.Draw(&squareCanvas.dc, &kFrame);
    EXPECT_EQ(static_cast<CDrawGannSquare*>(cut.GetFigure())->GetSelected(), 25);
    const std::string squarePath = kx::GetProgramFolder() + "gann-square.png";
    // The test checks that the picture can be written to the program folder. Its look is left to
    // whoever opens the file.
    ASSERT_TRUE(KxSavePictureFile(squareCanvas.Bitmap(), squarePath.c_str(), KxPictureFormat::Png));

    const CRect large(0, 0, 900, 820);
    CCutGannAnalysis hexagonCut(large, &page, &stock);
    const PageItem hexagon = GannPage(kGannHexagonPageKind);
    hexagonCut.SetPageItem(&hexagon);
    hexagonCut.ShowGannFigure(&stock, &page);
    // The cast is unchecked and relies on the hexagon kind set just above.
    auto& figure = static_cast<CDrawGannHexagon&>(*hexagonCut.GetFigure());
    figure.SetStep(10.0f);
    figure.SetStartDate(20240101);
    Canvas hexagonCanvas(900, 820);
    hexagonCut.Draw(&hexagonCanvas.dc, &large);
    // Both cells get the first mark here. The extra double click after the loop moves the second
    // cell on to the second mark, so the picture shows both frame colours.
    for (const GannHexCell* marked : {&figure.GetRings()[4][2].cells[1], &figure.GetRings()[7][4].cells[3]})
        hexagonCut.OnLButtonDblClk(0, CentreOf(marked->rect).x, CentreOf(marked->rect).y, 0);
    hexagonCut.OnLButtonDblClk(0, CentreOf(figure.GetRings()[7][4].cells[3].rect).x,
                               CentreOf(figure.GetRings()[7][4].cells[3].rect).y, 0);
    hexagonCut.Draw(&hexagonCanvas.dc, &large);
    const std::string hexagonPath = kx::GetProgramFolder() + "gann-hexagon.png";
    ASSERT_TRUE(KxSavePictureFile(hexagonCanvas.Bitmap(), hexagonPath.c_str(), KxPictureFormat::Png));
}

}  // namespace
