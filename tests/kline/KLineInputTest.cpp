// The keys, zoom states, cross cursor, context menu and tip dates of a day
// page of 600000, driven as the page view drives them.
#include "KLineDataFixture.h"

#include <Expression.h>
#include <FigureTestSupport.h>
#include <HoverTip.h>
#include <PublicData.h>
#include <StockLookups.h>
#include <TradingSessions.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <kxplat/Input.h>

#include <cctype>

namespace kxklinetest {
namespace {

// The cross cursor option and the chosen object live outside the page, so both are cleared before
// and after each test. Otherwise a cursor turned on by one test would still be on in the next.
class KLineInputTest : public KLineDataTest {
protected:
    void SetUp() override
    {
        KLineDataTest::SetUp();
        GetPublicData()->ClearOptionBits(kOptionCrossCursor, 0);
        SetChosenObject(nullptr);
    }
    void TearDown() override
    {
        GetPublicData()->ClearOptionBits(kOptionCrossCursor, 0);
        SetChosenObject(nullptr);
        KLineDataTest::TearDown();
    }

    // A day page of n bars at the default zoom level.
    void MakeDayPage(int bars = 300)
    {
        // In the layout text a semicolon ends a pane and a comma separates the figures within it,
        // so this page has a main pane with KLINE and MA, then VOL, then MACD.
        MakeCut("KLINE,MA;VOL;MACD;");
        AnswerBars(GenerateBars(bars, 10500));
        RECT own{0, 0, 1000, 700};
        // The size is set before the zoom step because the number of visible bars follows from the
        // plot width. A step of 0 leaves the level where it is, at 9.
        cut->MoveTo(&own, page.get());
        cut->ZoomStep(0, page.get(), 1);
    }
    CDrawTechKLine& Main() const { return *cut->FindFigure(kPaneIdMain); }
    // Index of the last visible bar, itself included: with the first at 240 and 60 visible it is
    // 299.
    int LastVisible() const { return Main().GetFirstVisible() + Main().GetVisibleCount() - 1; }
    int Key(UINT key, UINT low = 0, UINT high = 0) { return cut->OnKeyDown(key, low, high, page.get()); }
    // What the keyboard wizard leaves: the text typed and the stock chosen.
    void TypeEntry(const char* text, const StockCodeInfo* stock = nullptr)
    {
        // With no stock given, only the text of the entry is filled in, as for a typed command
        // such as 08.
        DragDataRecord entry;
        entry.SetText(text);
        if (stock)
            entry.stock = stock->code;
        SetChosenObject(&entry);
    }
    // Two zoom states pushed as a range selection of the panes pushes them.
    void PushTwoZoomStates()
    {
        // Each pass saves the bar width in force before its own zoom, so the second record holds
        // the width made by the first. The range ends at index 299, the last bar of the default
        // 300, so call MakeDayPage without a smaller count. A failed ASSERT leaves only this
        // helper, which is why the caller checks the number of states again.
        for (const float bars : {60.0f, 30.0f}) {
            BarWidthRecord saved{2, Main().GetBarWidth(), float(cut->GetCursorIndex()), 0};
            RangeSelection range{1, bars, 299, &saved};
            ASSERT_EQ(cut->OnPaneWidthMessage(kViewRangeMessage, range), 1);
        }
    }
};

TEST_F(KLineInputTest, F8StepsThePeriodAndTheEntry08DoesTheSame)
{
    MakeCut();
    // Stepping is not a plain increment: 9 goes round to 1, and 10 goes to 6. Each pair sets its
    // own starting period, so no row depends on the one before.
    const struct {
        int from;
        int to;
    } steps[] = {{5, 6}, {6, 7}, {8, 9}, {9, 1}, {10, 6}};
    for (const auto& step : steps) {
        cut->SetPeriod(step.from, nullptr, page.get(), 0);
        EXPECT_EQ(cut->OnKeyInput(VK_F8, 0, 0), 1);
        EXPECT_EQ(cut->GetPeriod().code, step.to) << step.from;
    }
    // Starting again from 5 makes the typed entry comparable with the first F8 row, which also
    // ends at 6.
    cut->SetPeriod(5, nullptr, page.get(), 0);
    TypeEntry("08");
    EXPECT_EQ(cut->OnKeyInput(VK_RETURN, 0, 0), 1);
    EXPECT_EQ(cut->GetPeriod().code, 6);
    EXPECT_STREQ(GetChosenObject().text, "") << "the entry is used up";
    // A period given in both key values is taken as it is.
    EXPECT_EQ(cut->OnKeyInput(VK_F8, 8, 8), 1);
    // The page stood at 6, from where a plain F8 would go to 7, so 8 shows that the key values
    // were used.
    EXPECT_EQ(cut->GetPeriod().code, 8);
}

TEST_F(KLineInputTest, F1HandsTheViewTheDetailReportRequest)
{
    MakeDayPage();
    EXPECT_EQ(cut->OnKeyInput(VK_F1, 0, 0), 1);
    ASSERT_FALSE(page->commands.empty());
    EXPECT_EQ(page->commands.back(), g_msgOpenDetailReport);
    EXPECT_EQ(page->detailReport.kind, 101);
    // The request carries the address of the page's own record array and of its count, not copies.
    // The report therefore depends on the page's stock staying alive.
    EXPECT_EQ(page->detailReport.records, cut->Stocks().front()->records.get());
    EXPECT_EQ(page->detailReport.count, &cut->Stocks().front()->count);
    EXPECT_EQ(page->detailReport.stock, cut->GetStock());
}

TEST_F(KLineInputTest, LeftAndRightMoveTheCrossCursorWithinTheRecords)
{
    MakeDayPage();
    const int last = cut->Stocks().front()->count - 1;
    const int quarter = Main().GetVisibleCount() / 4;
    // A quarter screen must be more than one bar, or the Control step below could not be told from
    // a plain step.
    ASSERT_GT(quarter, 1);
    // The first press turns the cross cursor on at the last visible bar and
    // moves it one back like every later press.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_EQ(Key(VK_LEFT), 1);
        EXPECT_EQ(cut->GetCursorIndex(), LastVisible() - i);
    }
    EXPECT_TRUE(GetPublicData()->m_dwOptions & kOptionCrossCursor);
    // The comma comes from the day format, which puts the weekday after the date, as in
    // 2024/01/05,五.
    EXPECT_EQ(cut->GetTipRecord().dateTip.find(',') != std::string::npos, true);
    {
        // Control is held down just for this block. With it Home goes to record 0 and Right moves
        // by a quarter of the visible bars instead of by one.
        const ScopedKeyState control(VK_CONTROL, true);
        ASSERT_EQ(Key(VK_HOME), 1);
        EXPECT_EQ(cut->GetCursorIndex(), 0);
        ASSERT_EQ(Key(VK_RIGHT), 1);
        EXPECT_EQ(cut->GetCursorIndex(), quarter);
        ASSERT_EQ(Key(VK_END), 1);
        ASSERT_EQ(Key(VK_RIGHT), 1);
        EXPECT_EQ(cut->GetCursorIndex(), last) << "never past the last record";
    }
    // Control is released again here. The first Escape removes the cursor and sets its index to
    // -1; the second finds nothing to undo and reports the key as not handled.
    EXPECT_EQ(Key(VK_ESCAPE), 1);
    EXPECT_EQ(cut->GetCursorIndex(), -1);
    EXPECT_EQ(Key(VK_ESCAPE), 0) << "no zoom state and no cursor";
}

TEST_F(KLineInputTest, LeftAtTheFirstRecordIsNotHandledWhenNothingIsHidden)
{
    // Forty bars all fit on the page, so the first visible index is 0 and there is nothing to
    // scroll in from the left.
    MakeDayPage(40);
    ASSERT_EQ(Main().GetFirstVisible(), 0);
    ASSERT_EQ(Key(VK_LEFT), 1);
    const ScopedKeyState control(VK_CONTROL, true);
    ASSERT_EQ(Key(VK_HOME), 1);
    ASSERT_EQ(cut->GetCursorIndex(), 0);
    // Even the quarter step of Control stays at record 0 here. The result 0 tells the caller that
    // the key had no effect.
    EXPECT_EQ(Key(VK_LEFT), 0);
    EXPECT_EQ(cut->GetCursorIndex(), 0);
}

TEST_F(KLineInputTest, UpAndDownStepTheZoomLevel)
{
    // Both rows start from level 9, so three steps give 12 or 6. The page is made anew for each
    // row because the level stays changed.
    const struct {
        UINT key;
        int level;
        float width;
    } cases[] = {{VK_UP, 12, 40.0f}, {VK_DOWN, 6, 6.0f}};
    for (const auto& c : cases) {
        MakeDayPage();
        ASSERT_EQ(cut->GetZoomLevel(), 9);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cut->OnKeyInput(c.key, 0, 0), 0) << "the view passes the key on";
        EXPECT_EQ(cut->GetZoomLevel(), c.level);
        EXPECT_EQ(Main().GetBarWidth(), c.width);
        const RECT plot = Main().GetPainter()->GetPlotRect();
        // Two pixels come off the plot width and the rest is cut to whole bars: a plot 802 wide at
        // 40 per bar shows 800 / 40 = 20.
        EXPECT_EQ(Main().GetVisibleCount(), int((plot.right - plot.left - 2) / c.width));
    }
}

TEST_F(KLineInputTest, ZoomStatesUnwindOneByOneThenTheCursorModeEnds)
{
    MakeDayPage();
    // The width is taken before any zoom, to compare with the one restored when the last state is
    // gone.
    const float width = Main().GetBarWidth();
    PushTwoZoomStates();
    ASSERT_EQ(cut->ZoomStateCount(), 2u);
    EXPECT_NE(Main().GetBarWidth(), width);
    std::string back;
    // The menu text follows the stack: it offers to cancel the zoom while a state is left, and to
    // go back once the stack is empty.
    cut->GetBackMenuText(back);
    EXPECT_EQ(back, "取消放大(&B)");
    EXPECT_EQ(Key(VK_ESCAPE), 1);
    EXPECT_EQ(cut->ZoomStateCount(), 1u);
    // ExitCursorMode takes one zoom state first, just as Escape did. Only with the stack empty
    // does it end the cursor mode, as the next call shows by turning mode 1 into 0.
    EXPECT_EQ(cut->ExitCursorMode(), 1);
    EXPECT_EQ(cut->ZoomStateCount(), 0u);
    EXPECT_EQ(Main().GetBarWidth(), width) << "the first state gives back the first width";
    cut->GetBackMenuText(back);
    EXPECT_EQ(back, "返回(&B)");
    cut->SetCursorMode(1);
    cut->ExitCursorMode();
    EXPECT_EQ(cut->GetCursorMode(), 0);
    // A step record of kind 5 empties the stack.
    PushTwoZoomStates();
    EXPECT_EQ(cut->OnPaneWidthMessage(kViewStepMessage, RangeSelection{5, 0, 0, nullptr}), 1);
    EXPECT_EQ(cut->ZoomStateCount(), 0u);
}

TEST_F(KLineInputTest, EnterTogglesTheCrossCursor)
{
    MakeDayPage();
    cut->OnOpen(1, page.get());
    EXPECT_TRUE(GetPublicData()->m_dwOptions & kOptionCrossCursor);
    EXPECT_EQ(cut->GetCursorMode(), 1);
    cut->OnOpen(1, page.get());
    EXPECT_FALSE(GetPublicData()->m_dwOptions & kOptionCrossCursor);
    // Turning the cursor off this way leaves the mode at -1, unlike ExitCursorMode, which leaves
    // 0.
    EXPECT_EQ(cut->GetCursorMode(), -1);
}

TEST_F(KLineInputTest, CrossCursorAtTheSameBarAndRowChangesNothing)
{
    MakeDayPage();
    // The option is set by hand, in place of the Enter or arrow key that turns the cursor on
    // elsewhere.
    GetPublicData()->SetOptionBits(kOptionCrossCursor, 0);
    const RECT plot = Main().GetPainter()->GetPlotRect();
    const int row = plot.top + 40;
    // The first argument is a record index and the second a pixel row.
    cut->DrawCrossCursor(250, row, page.get());
    ASSERT_EQ(cut->GetCursorIndex(), 250);
    ASSERT_EQ(cut->GetCrossCursorRow(), row);
    // The page lists its redraw requests, so an unchanged length proves that the repeated call
    // asked for none.
    const size_t redraws = page->redrawn.size();
    cut->DrawCrossCursor(250, row, page.get());
    EXPECT_EQ(page->redrawn.size(), redraws);
    EXPECT_EQ(cut->GetCursorIndex(), 250);
    // Rows above the plot are held inside it.
    cut->DrawCrossCursor(250, -100, page.get());
    EXPECT_EQ(cut->GetCrossCursorRow(), plot.top + 1);
    // The pair -1, -1 removes the cursor. The row is not held inside the plot in this case, so it
    // must stay -1.
    cut->DrawCrossCursor(-1, -1, page.get());
    EXPECT_EQ(cut->GetCursorIndex(), -1);
    EXPECT_EQ(cut->GetCrossCursorRow(), -1);
}

TEST_F(KLineInputTest, DeleteRemovesOnlySignalPanes)
{
    MakeCut("KLINE,MA;VOL;SIGNAL;");
    // The factory gives the pane its name but not the kind that Delete looks for, so the test sets
    // kind 4 on the indicator itself. The other panes keep theirs and must survive the key.
    for (CKxBase* figure : cut->Figures())
        if (auto* indicator = dynamic_cast<TestIndicator*>(static_cast<CDrawTechKLine*>(figure)->GetIndicator());
            indicator && indicator->name == "SIGNAL")
            indicator->kind = 4;
    EXPECT_EQ(Key(VK_DELETE), 1);
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;");
}

// Codes name no indicator.
std::unique_ptr<IKLineIndicator> IndicatorUnlessCode(const char* name, const void* formula)
{
    // The cast matters for names in Chinese: their bytes can be negative as char, and isdigit is
    // undefined for such values. A null name goes on to MakePaneIndicator.
    return name && std::isdigit(uint8_t(name[0])) ? nullptr : MakePaneIndicator(name, formula);
}

TEST_F(KLineInputTest, AnEntryOfAnotherMarketKindKeepsTheStock)
{
    MakeCut();
    // The factory is swapped after the page has its panes, so it affects only what is typed
    // afterwards. Without it 1A0001 would be accepted as an indicator name and never be tried as a
    // stock.
    SetKLineIndicatorFactory(&IndicatorUnlessCode);
    const StockCode before = cut->GetStock()->code;
    TypeEntry("1A0001", ListedStock(0x1100, "1A0001"));
    EXPECT_EQ(Key(VK_RETURN), 0);
    EXPECT_EQ(cut->GetStock()->code, before);
    TypeEntry("600001", ListedStock(0x110A, "600001"));
    EXPECT_EQ(Key(VK_RETURN), 1);
    // The length is given explicitly, so exactly six characters of the code are compared, whatever
    // follows them in the array.
    EXPECT_EQ(std::string(cut->GetStock()->code.code, 6), "600001");
}

TEST_F(KLineInputTest, TipDatesFollowThePeriod)
{
    MakeCut();
    // The numbers pack their fields without separators. 1401050930 is 14, 01, 05, 09, 30, with the
    // year counted from 2010, so 14 gives 2024. 105093015 has lost its leading zero: it is 01, 05,
    // 09, 30, 15, with seconds and no year. The same minute number reads differently by period:
    // period 5 adds the weekday, period 9 does not.
    const struct {
        int period;
        int kind;
        const char* number;
        const char* text;
    } cases[] = {
        {6, 0, "20240105", "2024/01/05,五"},
        {7, 0, "20240107", "2024/01/07,日"},
        {9, 2, "105093015", "01/05-09:30:15"},
        {5, 0, "1401050930", "2024/01/05/09:30,五"},
        {9, 1, "1401050930", "2024/01/05-09:30"},
        {6, 0, "", ""},
    };
    for (const auto& c : cases) {
        cut->SetPeriod(c.period, nullptr, page.get(), 0);
        cut->SetMultiPeriodKind(c.kind);
        EXPECT_EQ(cut->FormatTipDate(c.number), c.text) << c.number;
    }
}

TEST_F(KLineInputTest, ContextMenuOfThePoint)
{
    MakeDayPage();
    const CRect& axis = cut->GetAxisFigure()->Rect();
    // Two pixels above the bottom edge the point lies on the date axis; the same column inside the
    // main pane gives another menu.
    EXPECT_EQ(cut->GetContextMenuId(axis.left + 50, axis.bottom - 2, 0), 26033);
    EXPECT_EQ(cut->GetContextMenuId(axis.left + 50, Main().Rect().top + 40, 0), 24400);
    // This page has a single pane, no stock and a different last flag, and its date axis gives a
    // menu of its own.
    CCutTechAnalysis simple(RECT{0, 0, 600, 400}, page.get(), nullptr, 1, 6, 0, 1, nullptr);
    EXPECT_EQ(simple.GetContextMenuId(10, 390, 0), 26034);
}

}  // namespace
}  // namespace kxklinetest

namespace kxklinetest {
namespace {

// Returns the first pane whose indicator has this name, or null. Figures without an indicator are
// skipped. The pointer is good only while the page keeps that pane, so the tests look it up again
// after each change of layout.
CDrawTechKLine* PaneOf(CCutTechAnalysis& page, const char* name)
{
    for (CKxBase* child : page.Figures()) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        if (figure->GetIndicator() && figure->GetIndicator()->GetName() == name)
            return figure;
    }
    return nullptr;
}

TEST_F(KLineInputTest, ReleaseOnTheTitleCloseButtonDeletesThePane)
{
    // Offsets are counted from the recorded button position. 30 falls on the button, while 10 and
    // 50 miss it on either side.
    const struct {
        int offset;
        bool deleted;
    } cases[] = {{30, true}, {10, false}, {50, false}};
    for (const auto& c : cases) {
        MakeDayPage();
        CDrawTechKLine* macd = PaneOf(*cut, "MACD");
        ASSERT_NE(macd, nullptr);
        const CRect& title = macd->Rect();
        const int buttonX = title.left + 100;
        // The button position is normally shared state left by painting. Nothing is painted here,
        // so the test writes it directly.
        CFigurePainter::LastCloseButton() = CloseButtonPosition{buttonX, title.top};
        // The release is taken in all three cases because the point is on a title; only the layout
        // tells whether the button was hit.
        EXPECT_TRUE(cut->OnLButtonUp(0, buttonX + c.offset, title.top + 2, 0));
        EXPECT_EQ(cut->LayoutText(), c.deleted ? "KLINE,MA;VOL;" : "KLINE,MA;VOL;MACD;") << c.offset;
    }
    // Off every title the release is not taken.
    EXPECT_FALSE(cut->OnLButtonUp(0, 500, Main().GetPainter()->GetPlotRect().top + 50, 0));
}

TEST_F(KLineInputTest, DoubleClickShowsOneIndicatorThenTheRememberedPanes)
{
    MakeDayPage();
    // The first double click leaves MACD alone beside the main chart, and the second brings VOL
    // back in its old place.
    for (const char* panes : {";MACD;", ";VOL;MACD;"}) {
        CDrawTechKLine* macd = PaneOf(*cut, "MACD");
        ASSERT_NE(macd, nullptr);
        cut->SetActiveFigure(macd);
        const CRect& rect = macd->Rect();
        EXPECT_EQ(cut->OnLButtonDblClk(0, rect.left + 100, rect.top + 40, 0), 1);
        const std::string layout = cut->LayoutText();
        // The comparison starts at the first semicolon, which leaves the members of the main pane
        // out of it.
        EXPECT_EQ(layout.substr(layout.find(';')), panes);
    }
    // On the main chart a double click does nothing.
    cut->SetActiveFigure(&Main());
    EXPECT_EQ(cut->OnLButtonDblClk(0, 100, Main().Rect().top + 40, 0), 0);
}

TEST_F(KLineInputTest, HoverShowsTheInformationMineTip)
{
    MakeDayPage();
    EXPECT_EQ(cut->OnMouseHover(0, 100, 100, page.get(), 0), 1);
    ASSERT_FALSE(page->commands.empty());
    EXPECT_EQ(page->commands.back(), 30220u);
    EXPECT_EQ(cut->GetTipRecord().title, "盘后信息地雷");
}

}  // namespace
}  // namespace kxklinetest

namespace kxklinetest {
namespace {

// The page as the view paints it: the panes, then the page's decorations and
// its two axis tips.
void PaintPage(CCutTechAnalysis& page, kxtest::ChartTestPage& view, const char* file)
{
    // The canvas has the same 1000 by 700 size that MakeDayPage gives the page, so page
    // coordinates can be used on it directly.
    kxfigtest::Canvas canvas(1000, 700, GetChartColorItem(4)->m_color);
    for (CKxBase* child : page.LayoutChildren())
        static_cast<CKxDrawObj*>(child)->Draw(&canvas.dc, nullptr);
    for (const CObjectGroup* group : page.PaneGroups())
        for (int32_t id : group->Members())
            page.FindFigure(id)->Draw(&canvas.dc, nullptr);
    page.Draw(&canvas.dc, nullptr);
    // The tips are null unless CreateAxisTips was called, as in the zoom pictures, and a hidden
    // tip must not appear in the picture.
    for (CHoverTip* tip : {page.GetTimeTip(), page.GetValueTip()})
        if (tip && !tip->TestFlags(kFlagHidden))
            tip->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + file;
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
    (void)view;
}

TEST_F(KLineInputTest, ZoomedPagesArePainted)
{
    const struct {
        UINT key;
        const char* file;
    } cases[] = {{VK_UP, "kline-zoom-in.png"}, {VK_DOWN, "kline-zoom-out.png"}};
    for (const auto& c : cases) {
        MakeDayPage();
        cut->FindFigure(kPaneIdMain)->SetIndicatorName("蒲帆银行");
        for (int i = 0; i < 3; ++i)
            cut->OnKeyInput(c.key, 0, 0);
        PaintPage(*cut, *page, c.file);
    }
}

TEST_F(KLineInputTest, CrossCursorPageShowsTipsLabelsAndThePeriodBox)
{
    MakeDayPage();
    // The tips have to exist before the cursor moves, since the moves are what fill in their
    // texts.
    cut->CreateAxisTips(page.get());
    cut->FindFigure(kPaneIdMain)->SetIndicatorName("蒲帆银行");
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Key(VK_LEFT), 1);
    const int bar = LastVisible() - 5;
    ASSERT_EQ(cut->GetCursorIndex(), bar);
    const DayRecord& record = cut->Stocks().front()->records[bar];
    EXPECT_EQ(cut->GetTimeTip()->m_text, cut->FormatTipDate(std::to_string(record.date)));
    EXPECT_FALSE(cut->GetValueTip()->m_text.empty());
    kxfigtest::Canvas canvas(1000, 700, GetChartColorItem(4)->m_color);
    // Drawing the axis also fills the list of labels that is checked next.
    cut->DrawDateAxis(canvas.dc);
    // Labels keep their gap and stay left of the value-axis column.
    const std::vector<DateLabel>& labels = cut->DrawnDateLabels();
    ASSERT_GE(labels.size(), 2u);
    const CDrawTechKLine& axis = *cut->GetAxisFigure();
    // A label starts 2 pixels left of its x, and this start must lie at least the label's width
    // plus 4 beyond the previous x. With widths of 60 and a previous x of 100, the next x is 166
    // or more.
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_GE(labels[i].x - 2 - labels[i - 1].x, labels[i].width + 4) << i;
    EXPECT_LT(labels.back().x - 2 + labels.back().width, axis.Rect().right - axis.GetPainter()->m_margins[2]);
    // The period box is yellow.
    const RECT& strip = axis.Rect();
    EXPECT_EQ(canvas.At(strip.right - 4, strip.bottom - 3), RGB(255, 255, 0));
    PaintPage(*cut, *page, "kline-cross-cursor.png");
}

TEST_F(KLineInputTest, WideBarsLabelEveryBar)
{
    MakeDayPage();
    // This small canvas serves only to measure text; nothing on it is checked.
    kxfigtest::Canvas canvas(100, 100);
    for (int i = 0; i < 7; ++i)
        cut->OnKeyInput(VK_UP, 0, 0);
    // The step of 1 is expected because a bar is now wider than the five digits measured here. If
    // the zoom widths change, this check fails first and explains why.
    ASSERT_GT(Main().GetBarWidth(), float(canvas.dc.GetTextExtent("12345").cx));
    EXPECT_EQ(cut->DateLabelStep(canvas.dc), 1);
}

TEST_F(KLineInputTest, WatermarkColourText)
{
    // Channels that are not given count as 0, so a single 0 is black. Each channel keeps only its
    // low byte: 256 becomes 0, and 256,1 gives RGB(0, 1, 0).
    const struct {
        const char* text;
        COLORREF colour;
    } cases[] = {{"", RGB(255, 255, 255)}, {"0", RGB(0, 0, 0)}, {"255,0,0", RGB(255, 0, 0)}, {"256,1", RGB(0, 1, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseWatermarkColour(c.text), c.colour) << c.text;
}

}  // namespace
}  // namespace kxklinetest

namespace kxklinetest {
namespace {

// Panes of formulas keep the formula's kind, as the technical-analysis
// objects do.
std::unique_ptr<IKLineIndicator> IndicatorOfFormula(const char* name, const void* formula)
{
    // The formula pointer must be a CExpression or null. With an expression its own name and kind
    // win over the name passed in; without one the indicator is made as usual.
    const auto* expression = static_cast<const CExpression*>(formula);
    std::unique_ptr<IKLineIndicator> made = MakePaneIndicator(expression ? expression->GetName().c_str() : name, formula);
    if (expression) {
        auto* indicator = static_cast<TestIndicator*>(made.get());
        indicator->kind = expression->GetKind();
        indicator->usedFormula = formula;
    }
    return made;
}

class KLineDropTest : public KLineInputTest {
protected:
    void SetUp() override
    {
        // The base class comes first, so that this factory replaces the one it installs.
        KLineInputTest::SetUp();
        SetKLineIndicatorFactory(&IndicatorOfFormula);
    }
    CExpression& Formula(const char* name, uint8_t kind)
    {
        // The vector holds pointers, so a returned reference stays valid when further formulas are
        // added and the vector grows.
        auto& formula = formulas.emplace_back(std::make_unique<CExpression>());
        formula->SetName(name);
        formula->SetKind(kind);
        return *formula;
    }
    void Drop(CExpression& formula, int code = 4098)
    {
        // Kind 14 drops a formula, and kind 13 further below drops a stock. The record lives only
        // for the duration of the call.
        DropRecord record{14, {}, &formula, 0};
        cut->OnDragData(code, &record);
    }
    std::vector<std::unique_ptr<CExpression>> formulas;
};

TEST_F(KLineDropTest, ATradingSystemShownIsTakenAwayByDroppingItAgain)
{
    MakeDayPage();
    CExpression& system = Formula("MACD交易", CExpression::kSystem);
    Drop(system);
    ASSERT_EQ(cut->LayoutText(), "KLINE,MA,MACD交易;VOL;MACD;");
    Drop(system);
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;MACD;");
    // A third drop shows that taking the system away left nothing behind that would stop it from
    // being added again.
    Drop(system);
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA,MACD交易;VOL;MACD;");
}

TEST_F(KLineDropTest, ControlMakesANewPaneForATechnicalFormula)
{
    MakeDayPage();
    CExpression& rsi = Formula("RSI", CExpression::kTech);
    // With Control held, a repeated drop does not toggle: each one adds a pane, even under the
    // same name.
    const ScopedKeyState control(VK_CONTROL, true);
    Drop(rsi);
    Drop(rsi);
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;MACD;RSI;RSI;");
}

TEST_F(KLineDropTest, ADroppedStockIsOverlaidOnlyFromThisPage)
{
    MakeDayPage();
    // The page asks whether to switch to percentages: no.
    const KxCommonDialogHookScope answerNo([](KxCommonDialogRequest&) { return IDNO; });
    StockCodeInfo* other = ListedStock(0x110A, "600001");
    // The second field is the window the drag came from. It is empty here and the page's own
    // window in the next record; everything else is equal, so it alone decides.
    DropRecord foreign{13, {}, other, 0};
    cut->OnDragData(4098, &foreign);
    EXPECT_EQ(cut->Stocks().size(), 1u) << "dropped on another window";
    DropRecord own{13, static_cast<CKxView*>(page.get())->GetSafeHwnd(), other, 0};
    cut->OnDragData(4098, &own);
    ASSERT_EQ(cut->Stocks().size(), 2u);
    EXPECT_EQ(cut->Stocks().back()->code, other->code);
    EXPECT_NE(cut->LayoutText().find("KLINE,MA,KLINE"), std::string::npos) << cut->LayoutText();
}

TEST_F(KLineDropTest, InverseRateTwiceGivesThePricesBack)
{
    MakeDayPage();
    const OverlayStock& main = *cut->Stocks().front();
    // The command rewrites the records in place, so the old prices must be copied first.
    const std::vector<DayRecord> before(main.records.get(), main.records.get() + main.count);
    EXPECT_EQ(cut->OnCommand(28734, 0), 0);
    EXPECT_NE(main.records[10].close, before[10].close);
    cut->OnCommand(28734, 0);
    // Each inversion is unit² / price cut to an integer; nothing else is lost.
    const int64_t square = int64_t(GetStockPriceUnit(&main.code)) * GetStockPriceUnit(&main.code);
    // With a unit of 1000 the square is 1000000. A close of 10500 becomes 95 and then 1000000 / 95
    // = 10526, so the original price cannot be expected back exactly.
    for (int i = 0; i < main.count; ++i)
        ASSERT_EQ(main.records[i].close, square / (square / before[size_t(i)].close)) << i;
}

TEST_F(KLineDropTest, LeftMovesTheCursorAQuarterScreenBeforeTheFirstVisibleBar)
{
    MakeDayPage();
    const int first = Main().GetFirstVisible();
    const int quarter = Main().GetVisibleCount() / 4;
    // There must be a quarter screen of bars left of the view, or the target index would be
    // negative. From a first bar of 240 with a quarter of 15 the cursor goes to 225.
    ASSERT_GE(first, quarter);
    EXPECT_EQ(cut->OnCommand(28742, 0), 1);
    EXPECT_EQ(Main().m_nCursorIndex, first - quarter);
    EXPECT_LE(Main().GetFirstVisible(), first - quarter) << "the pane scrolls to the cursor";
    // This command reports 0 and must leave the panes as they were.
    EXPECT_EQ(cut->OnCommand(29036, 0), 0);
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;MACD;");
}

}  // namespace
}  // namespace kxklinetest
