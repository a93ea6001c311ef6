// Presses, point tracking, command states and the pane commands of a day
// page of 600000, driven as the page view drives them.
#include "KLineDataFixture.h"

#include <DrawLineTool.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <KLinePageMenus.h>
#include <FigurePainter.h>
#include <PublicData.h>
#include <RangeStatistics.h>
#include <InfoPath.h>
#include <StockLookups.h>
#include <SysPath.h>
#include <ToolRegistry.h>
#include <Value.h>

#include <kxplat/CmdUI.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/Resources.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kxklinetest {
namespace {

// What an update handler set on a menu item.
class RecordingCmdUI : public CCmdUI {
public:
    // The page's update handler finds the command through this id.
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on != 0; }
    void SetCheck(int check) override { checked = check; }
    void SetRadio(BOOL on) override { radio = on != 0; }
    void SetText(LPCSTR text) override { this->text = text; }
    // Starts enabled, so false shows that the handler disabled the item, while true may also mean
    // that it left the item alone.
    bool enabled = true;
    // Minus one means that SetCheck was not called, which differs from an explicit 0 for
    // unchecked.
    int checked = -1;
    bool radio = false;
    std::string text;
};

// Drives a page of 300 day bars through its handlers and reads the outcome mostly from the layout
// text, in which semicolons end panes and commas separate the members of one pane. Mouse releases
// are posted to the page's window before the press that consumes them. The option bits the tests
// change live in the global public data, so they are cleared for each test and put back
// afterwards.
class KLinePressTest : public KLineDataTest {
protected:
    void SetUp() override
    {
        KLineDataTest::SetUp();
        // Saves just the bits named in kChangedOptions; the other options are left untouched.
        m_savedOptions = GetPublicData()->m_dwOptions & kChangedOptions;
        GetPublicData()->ClearOptionBits(kChangedOptions, 0);
    }
    void TearDown() override
    {
        // Later tests of the suite expect the settings as they found them.
        GetPublicData()->ClearOptionBits(kChangedOptions, 0);
        GetPublicData()->SetOptionBits(int(m_savedOptions), 0);
        // Has to run before the base class tears down, while the page's window can still be asked
        // for its messages.
        DrainMessages();
        KLineDataTest::TearDown();
    }
    // A test that changes another option must add it here, or the change carries over into later
    // tests.
    static constexpr int kChangedOptions = kOptionCrossCursor | kOptionValueAxisRight;
    uint32_t m_savedOptions = 0;

    // MoveTo gives the panes the rectangles from which Inside and the axis test work out their
    // points, so no point may be computed before this returns.
    void MakeDayPage(const char* layout = "KLINE,MA;VOL;MACD;")
    {
        MakeCut(layout);
        AnswerBars(GenerateBars(300, 10500));
        RECT own{0, 0, 1000, 700};
        cut->MoveTo(&own, page.get());
        cut->ZoomStep(0, page.get(), 1);
    }
    CDrawTechKLine& Main() const { return *cut->FindFigure(kPaneIdMain); }
    // Returns the first figure whose indicator has the name, skipping figures without an
    // indicator. Null means that the layout has no such pane, which is also how a test sees that
    // one was closed.
    CDrawTechKLine* Pane(const char* name) const
    {
        for (CKxBase* child : cut->Figures()) {
            auto* figure = static_cast<CDrawTechKLine*>(child);
            if (figure->GetIndicator() && figure->GetIndicator()->GetName() == name)
                return figure;
        }
        return nullptr;
    }
    // The name must be in the layout, as the lookup is dereferenced unchecked. The cast relies on
    // the indicator being a TestIndicator.
    TestIndicator& IndicatorOf(const char* name) const { return static_cast<TestIndicator&>(*Pane(name)->GetIndicator()); }
    // The offsets count from the figure's top left corner.
    POINT Inside(const CDrawTechKLine& figure, int dx = 200, int dy = 30) const
    {
        return POINT{figure.Rect().left + dx, figure.Rect().top + dy};
    }
    // A press ends its pane drag at the first release the window gets.
    void ReleaseAt(POINT point) const
    {
        // Call this before the press. The press handles the whole drag before it returns, so the
        // move and the release must already be waiting in the queue.
        PostMessage(page->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        PostMessage(page->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    void DrainMessages() const
    {
        MSG msg{};
        // Discards posted mouse messages that no handler took, such as the release for a press
        // that started no drag. The page is tested first because there may be none.
        while (page && PeekMessage(&msg, page->m_hWnd, 0, 0, PM_REMOVE)) {
        }
    }
    // Expects the page to know the command. For an id it does not handle, call OnUpdateCommand
    // directly.
    RecordingCmdUI Update(UINT id) const
    {
        RecordingCmdUI ui(id);
        EXPECT_TRUE(cut->OnUpdateCommand(&ui)) << id;
        return ui;
    }
};

TEST_F(KLinePressTest, ALeftPressMakesThePaneCurrentAndDragsIt)
{
    MakeDayPage();
    const POINT onMacd = Inside(*Pane("MACD"));
    // The release is at the pressed point itself, so the press selects the pane without moving it.
    ReleaseAt(onMacd);
    EXPECT_TRUE(cut->OnLButtonDown(0, onMacd.x, onMacd.y, 0));
    EXPECT_EQ(cut->GetActiveFigure(), Pane("MACD"));
    EXPECT_EQ(IndicatorOf("MACD").showMode, 1);
    EXPECT_EQ(IndicatorOf("VOL").showMode, 0) << "only the current pane shows its values";
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;MACD;") << "released where it was pressed";

    // Pressed on VOL and released inside MACD: VOL joins MACD's pane.
    const POINT onVolume = Inside(*Pane("VOL"));
    ReleaseAt(Inside(*Pane("MACD"), 200, 40));
    // VOL's own pane disappears and VOL follows MACD in the member list, so three panes become
    // two.
    EXPECT_TRUE(cut->OnLButtonDown(0, onVolume.x, onVolume.y, 0));
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;MACD,VOL;");

    // Outside every pane nothing is taken.
    EXPECT_FALSE(cut->OnLButtonDown(0, 5000, 5000, 0));
}

// The page view drags the handle of objects that ask for it: the press with
// a drawing tool pending makes the tool on the pane under it, and the drag
// reaches that pane's new tool through the region.
TEST_F(KLinePressTest, ADrawingToolPressedOnAPaneIsDraggedOutThroughTheRegion)
{
    InstallDrawingTools();
    MakeDayPage();
    EXPECT_TRUE(cut->GetFlags() & kFlagTakesHandleDrags) << "the page view would not hand the region its drags";
    const POINT from = Inside(Main(), 200, 200);
    // Makes the tool pending on the page; the hit test below then creates it on the pane under the
    // point.
    page->SetToolCommand(30294);
    // The code returned for the new tool is the handle that MoveHandleTo expects next.
    ASSERT_EQ(cut->HitTest(from.x, from.y, page.get(), TRUE, 0), kToolCaptured);
    ASSERT_EQ(Main().Tools().size(), 1u);
    const POINT to{from.x + 300, from.y - 150};
    cut->MoveHandleTo(kToolCaptured, to.x, to.y, page.get());
    // The drag goes 150 pixels up, so this corner lies above the starting point: the rectangle
    // keeps the drag's direction and is not normalised.
    EXPECT_EQ(Main().Tools()[0]->Rect().BottomRight(), CPoint(to));
    page->SetToolCommand(0);
    // The factory is global and would otherwise stay installed for later tests.
    SetDrawingToolFactory(nullptr);
}

TEST_F(KLinePressTest, APressOnTheMainValueAxisShowsTheLastPaneValues)
{
    // Set before the page is laid out, so that the main pane gets its strip on the right.
    GetPublicData()->SetOptionBits(kOptionValueAxisRight, 0);
    MakeDayPage();
    const RECT strip = Main().GetPainter()->GetAxisStripRect(Main().Rect(), kPainterRightStrip);
    // An empty strip would put the point below outside the axis and make the press test something
    // else.
    ASSERT_LT(strip.left, strip.right);
    const POINT onAxis{strip.left + 2, strip.top + 80};
    ReleaseAt(onAxis);
    EXPECT_TRUE(cut->OnLButtonDown(0, onAxis.x, onAxis.y, 0));
    EXPECT_EQ(cut->GetActiveFigure(), &Main());
    // The main pane becomes the active one, yet the values shown are those of the last pane. A
    // press inside a pane shows that pane's own values instead.
    EXPECT_EQ(IndicatorOf("MACD").showMode, 1) << "the last pane's values";
    EXPECT_EQ(IndicatorOf("VOL").showMode, 0);
}

// The title strip holds three buttons of 16 pixels: 32 for the page to carry
// out, 512 that does nothing and 64 that closes the pane.
TEST_F(KLinePressTest, TheTitleStripsButtonsAreCarriedOutClosedOrIgnored)
{
    MakeDayPage();
    CDrawTechKLine& macd = *Pane("MACD");
    CFigurePainter& painter = *macd.GetPainter();
    painter.m_margins[1] = 17;  // a title strip of one line
    const RECT strip = painter.GetStripRect(2);
    ASSERT_GT(strip.bottom, strip.top);
    constexpr uint8_t kTitleButtonCode = 19, kFoundCode = 7;
    // The code is passed in and out. It is reset to this value before each press, so a button that
    // writes nothing can be told from one that does.
    uint8_t code = kFoundCode;
    const auto press = [&](int button) {
        code = kFoundCode;
        // Aims at the middle of a button 16 pixels wide: button 0 at 8 pixels from the left,
        // button 1 at 24, button 2 at 40.
        return macd.OnTitleButton(POINT{strip.left + 16 * button + 8, strip.top + 2}, &code);
    };
    std::vector<UINT>& commands = page->commands;
    // Drops whatever was recorded while the page was built, so that the comparisons below see the
    // presses alone.
    commands.clear();
    EXPECT_EQ(press(0), 1);
    EXPECT_EQ(code, kTitleButtonCode);
    EXPECT_EQ(commands, (std::vector<UINT>{28741})) << "the first button is the page's command";
    EXPECT_EQ(press(1), 1);
    EXPECT_EQ(code, kFoundCode) << "the second button keeps the code it found";
    EXPECT_NE(Pane("MACD"), nullptr);
    EXPECT_EQ(commands.size(), 1u) << "the second button does nothing";
    // The point is 56 pixels from the left, past the third button, which ends at 48.
    EXPECT_EQ(macd.OnTitleButton(POINT{strip.left + 16 * 3 + 8, strip.top + 2}, &code), 0) << "no fourth button";
    // Comes last because it closes the pane: macd, painter and the press lambda must not be used
    // after it.
    EXPECT_EQ(press(2), 1);
    EXPECT_EQ(Pane("MACD"), nullptr) << "the third button closes the pane";
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;");
}

TEST_F(KLinePressTest, IndicationPanesAreNotDraggedByAPress)
{
    MakeDayPage("KLINE,MA;VOL;SIGNAL;");
    // The kind makes this pane an indication; the name SIGNAL has no part in it.
    IndicatorOf("SIGNAL").kind = CExpression::kSystem;
    const POINT onSignal = Inside(*Pane("SIGNAL"));
    // The release over VOL would join the two panes if a drag took place, as it does for VOL and
    // MACD in the first test.
    ReleaseAt(Inside(*Pane("VOL")));
    EXPECT_TRUE(cut->OnLButtonDown(0, onSignal.x, onSignal.y, 0));
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;SIGNAL;");
    EXPECT_EQ(cut->GetActiveFigure(), Pane("SIGNAL"));
}

TEST_F(KLinePressTest, TheRightButtonNamesThePaneItsCommandsActOn)
{
    MakeDayPage();
    RangeStatistics statistics;
    // The statistics belong to the pane last pressed with the right button, and nothing has been
    // pressed yet.
    EXPECT_EQ(cut->GetRangeStatistics(&statistics), 0) << "no pane under the right button";
    const POINT onMacd = Inside(*Pane("MACD"));
    // Posted ahead of the press, like the left button's release.
    PostMessage(page->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(onMacd.x, onMacd.y));
    cut->OnRButtonDown(0, onMacd.x, onMacd.y, page.get(), 0);
    ASSERT_EQ(cut->GetHotFigure(), Pane("MACD"));
    // The last five bars selected on the pane.
    Pane("MACD")->SetSelection(RangeSelection{1, 5, float(Main().GetFirstVisible() + Main().GetVisibleCount() - 3), nullptr});
    // The selection is given by its middle bar and its length. With first visible bar 100 and 50
    // bars visible, the last bar is 149, the middle is 147 and the five bars are 145 to 149.
    EXPECT_EQ(cut->GetRangeStatistics(&statistics), 1);
    EXPECT_EQ(statistics.count, 5);
    // The command closes the pane under the right button, MACD.
    EXPECT_EQ(cut->OnCommand(28722, 0), 1);
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;");

    // A press outside the panes also forgets the earlier pane, so that no later command acts on
    // it. No release is posted here, so the press must return without one.
    cut->OnRButtonDown(0, 5000, 5000, page.get(), 0);
    EXPECT_EQ(cut->GetHotFigure(), nullptr);
}

TEST_F(KLinePressTest, TrackPointFillsTheTipsOfTheBarUnderThePoint)
{
    MakeDayPage();
    // Taken relative to the first visible bar, so that the bar is on screen wherever the zoom has
    // put the window.
    const int bar = Main().GetFirstVisible() + 20;
    const POINT point{Main().GetIndexX(bar), Main().Rect().top + 80};
    cut->TrackPoint(point.x, point.y, page.get(), FALSE, 0);
    EXPECT_EQ(cut->GetActiveFigure(), &Main());
    const DayRecord& record = cut->Stocks().front()->records[bar];
    EXPECT_EQ(cut->GetTipRecord().dateTip, cut->FormatTipDate(std::to_string(record.date)));
    EXPECT_FALSE(cut->GetTipRecord().valueTip.empty());
    EXPECT_EQ(cut->GetCursorIndex(), -1) << "the cross cursor is off";

    // With the cross cursor on, the tracked bar carries it.
    GetPublicData()->SetOptionBits(kOptionCrossCursor, 0);
    // The option allows the cross cursor and the mode switches it on for this page; tracking moves
    // the cursor with both set.
    cut->SetCursorMode(1);
    cut->TrackPoint(point.x, point.y, page.get(), FALSE, 0);
    EXPECT_EQ(cut->GetCursorIndex(), bar);
    // Without a pane under the point nothing is tracked.
    EXPECT_EQ(cut->TrackPoint(5000, 5000, page.get(), FALSE, 0), 0);
}

TEST_F(KLinePressTest, AFreeScalePaneNeverBecomesTheActivePane)
{
    MakeDayPage();
    CDrawTechKLine* averages = Pane("MA");
    ASSERT_NE(averages, nullptr);
    // The average shares the main chart's pane, so the point below lies over both figures.
    ASSERT_EQ(cut->FindGroupOf(averages), cut->FindGroupOf(&Main()));
    averages->SetFreeScale(true);
    // Made active by hand, to show that tracking moves on to the main chart instead of keeping a
    // free scale figure.
    cut->SetActiveFigure(averages);
    const POINT point = Inside(Main());
    cut->TrackPoint(point.x, point.y, page.get(), FALSE, 0);
    EXPECT_EQ(cut->GetActiveFigure(), &Main());
    // Now both members of the pane scale freely and no candidate is left, so tracking returns 0
    // and the active figure stays null.
    Main().SetFreeScale(true);
    cut->SetActiveFigure(nullptr);
    EXPECT_EQ(cut->TrackPoint(point.x, point.y, page.get(), FALSE, 0), 0);
    EXPECT_EQ(cut->GetActiveFigure(), nullptr);
}

TEST_F(KLinePressTest, CommandStatesFollowThePage)
{
    MakeDayPage();
    EXPECT_FALSE(Update(28750).enabled) << "no indication in the main pane";
    EXPECT_FALSE(Update(28751).enabled) << "no technical indicator in the main pane";
    // The state of an item depends on the kinds of the indicators present, so changing a kind is
    // enough to enable it.
    IndicatorOf("MA").kind = CExpression::kTech;
    RecordingCmdUI toggle = Update(28751);
    EXPECT_TRUE(toggle.enabled);
    EXPECT_EQ(toggle.text, "隐藏指标");
    // The command is a switch, and its menu text names what the next use will do: after hiding it
    // offers to show.
    EXPECT_EQ(cut->OnCommand(28751, 0), 0);
    EXPECT_EQ(Update(28751).text, "显示指标");
    EXPECT_EQ(Pane("MA")->GetState(), 0);
    EXPECT_NE(Pane("VOL")->GetState(), 0) << "only the main pane's indicators";
    // The lower panes' indicators do not count: the second switch shows them again.
    cut->OnCommand(28751, 0);
    EXPECT_EQ(Update(28751).text, "隐藏指标");
    EXPECT_NE(Pane("MA")->GetState(), 0);
    // A colour K-line indicator counts as an indication, which enables the item that was disabled
    // at the start.
    IndicatorOf("MA").kind = CExpression::kKColor;
    EXPECT_TRUE(Update(28750).enabled);

    EXPECT_FALSE(Update(28731).enabled) << "circle-cross bars only over merged bars";
    EXPECT_TRUE(Update(28748).radio);
    EXPECT_FALSE(Update(28749).radio);
    // Selects merged bars. The two bar styles form a radio pair, so marking one must unmark the
    // other, and the circle-cross item becomes available.
    cut->OnCommand(28749, 0);
    EXPECT_TRUE(Update(28731).enabled);
    EXPECT_TRUE(Update(28749).radio);
    EXPECT_FALSE(Update(28748).radio);

    // Asked directly because Update expects the page to handle the id, and here it must decline.
    RecordingCmdUI other(30219);
    EXPECT_FALSE(cut->OnUpdateCommand(&other));
}

TEST_F(KLinePressTest, ScaleCommandsSetTheMainPaneScale)
{
    MakeDayPage();
    const struct {
        UINT command;
        int scale;
    } cases[] = {{28744, kScaleLog10}, {28745, kScaleQuarters}, {28746, kScaleLn}, {28747, kScaleGolden}};
    for (const auto& c : cases) {
        // Cleared before each command, so that finding it set afterwards proves that the command
        // set it.
        Main().GetPainter()->m_dwStyle &= ~kPaneNormalCoordinates;
        EXPECT_EQ(cut->OnCommand(c.command, 0), 0);
        EXPECT_TRUE(Main().GetPainter()->IsScaleMode(c.scale)) << c.command;
        EXPECT_TRUE(Pane("MA")->GetPainter()->IsScaleMode(c.scale)) << "every member of the pane";
        EXPECT_TRUE(Main().GetPainter()->m_dwStyle & kPaneNormalCoordinates);
    }
    // Percentages on the pane under the mouse; the main pane's scale is plain again.
    const POINT onVolume = Inside(*Pane("VOL"));
    // Moving the mouse chooses the pane that the next scale command acts on.
    cut->OnMouseMove(0, onVolume.x, onVolume.y, 0);
    // Set by hand so that the percentage command has something to clear.
    Pane("VOL")->GetPainter()->m_dwStyle |= kPaneNormalCoordinates;
    EXPECT_EQ(cut->OnCommand(28733, 0), 0);
    EXPECT_FALSE(Pane("VOL")->GetPainter()->m_dwStyle & kPaneNormalCoordinates);
    // The loop left the main pane on the golden scale, so the percentage command on VOL has also
    // reset the main pane.
    EXPECT_TRUE(Main().GetPainter()->IsScaleMode(0));
    EXPECT_EQ(cut->OnCommand(28732, 0), 0);
    EXPECT_TRUE(Pane("VOL")->GetPainter()->m_dwStyle & kPaneNormalCoordinates);
}

TEST_F(KLinePressTest, ValueAxisCommandsFlipAndMoveIt)
{
    MakeDayPage();
    const POINT onMacd = Inside(*Pane("MACD"));
    // The flip applies to the pane under the mouse, so MACD turns over and VOL does not.
    cut->OnMouseMove(0, onMacd.x, onMacd.y, 0);
    // Zero and not the initial -1: the handler did set the check mark.
    EXPECT_EQ(Update(28736).checked, 0);
    EXPECT_EQ(cut->OnCommand(28736, 0), 1);
    EXPECT_TRUE(Pane("MACD")->GetKind() & kPaneFlipped);
    EXPECT_FALSE(Pane("VOL")->GetKind() & kPaneFlipped);
    EXPECT_EQ(Update(28736).checked, 1);
    cut->OnCommand(28736, 0);
    EXPECT_FALSE(Pane("MACD")->GetKind() & kPaneFlipped);

    // Unlike the flip, the side of the axis is a global option, one of the two that TearDown puts
    // back.
    EXPECT_EQ(cut->OnCommand(28738, 0), 0);
    EXPECT_TRUE(GetPublicData()->m_dwOptions & kOptionValueAxisRight);
    EXPECT_EQ(cut->OnCommand(28737, 0), 0);
    EXPECT_FALSE(GetPublicData()->m_dwOptions & kOptionValueAxisRight);
}

TEST_F(KLinePressTest, TheMainChartCanBeHiddenAndShownAgain)
{
    MakeDayPage();
    // The reference stays in use across both commands, so hiding must keep the indicator object
    // and not remove it.
    IKLineIndicator& chart = *Main().GetIndicator();
    EXPECT_EQ(cut->OnCommand(28730, 0), 1);
    EXPECT_TRUE(chart.IsChartHidden());
    cut->OnCommand(28730, 0);
    EXPECT_FALSE(chart.IsChartHidden());
}

TEST_F(KLinePressTest, CommonIndicatorsOutsideTheListDoNothing)
{
    MakeDayPage();
    // Both commands return 0 and must leave the layout as it was.
    for (const UINT command : {29036u, 29066u})
        EXPECT_EQ(cut->OnCommand(command, 0), 0);
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;MACD;");
}

// Panes of formulas keep the formula's kind, as the technical-analysis
// objects do.
std::unique_ptr<IKLineIndicator> PaneOfFormula(const char* name, const void* formula)
{
    // The untyped pointer must be a CExpression or null.
    const auto* expression = static_cast<const CExpression*>(formula);
    // A formula's own name wins over the name passed in, which serves when there is no formula.
    std::unique_ptr<IKLineIndicator> made = MakePaneIndicator(expression ? expression->GetName().c_str() : name, formula);
    if (expression) {
        auto* indicator = static_cast<TestIndicator*>(made.get());
        // The page judges a pane by its indicator's kind, so without this a dropped indication
        // would not be recognised as one.
        indicator->kind = expression->GetKind();
        indicator->usedFormula = formula;
    }
    return made;
}

TEST_F(KLinePressTest, DropsOfThisPageReplaceOrJoinAPane)
{
    MakeDayPage();
    // Installed after the page is made, so the layout's own panes come from the earlier factory
    // and dropped formulas go through this one.
    SetKLineIndicatorFactory(&PaneOfFormula);
    CExpression rsi;
    rsi.SetName("RSI");
    rsi.SetKind(CExpression::kTech);
    const HWND own = static_cast<CKxView*>(page.get())->GetSafeHwnd();

    // The record carries an empty window handle, which does not match the page's window, so the
    // drop is ignored.
    DropRecord foreign{12, {}, &rsi, 0};
    cut->OnDragData(4098, &foreign);
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;MACD;") << "dropped on another window";

    // Kind 12 puts the formula in place of the target's indicator.
    DropRecord replace{12, own, &rsi, 0};
    cut->OnDragData(4098, &replace);
    const std::string replaced = cut->LayoutText();
    EXPECT_EQ(replaced.find("MACD"), std::string::npos) << replaced;
    EXPECT_NE(replaced.find("RSI"), std::string::npos) << replaced;

    // Kind 11 draws it over the target's pane as one more member.
    CExpression kdj;
    kdj.SetName("KDJ");
    kdj.SetKind(CExpression::kTech);
    DropRecord join{11, own, &kdj, 0};
    cut->OnDragData(4098, &join);
    // RSI has taken MACD's place as the last pane and KDJ joins it there, so the number of panes
    // stays at three although there is one more member.
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;RSI,KDJ;");
    EXPECT_EQ(cut->PaneGroups().size(), 3u);
}

}  // namespace
}  // namespace kxklinetest

namespace kxklinetest {
namespace {

// The command ids of a menu's entries, pop-ups' entries included, and the
// text of one of them.
void CollectIds(const std::vector<KxMenuItem>& items, std::vector<UINT>& ids)
{
    // An entry with id 0 adds nothing itself, but the entries below it are still collected.
    // Repeated ids are kept.
    for (const KxMenuItem& item : items) {
        if (item.id)
            ids.push_back(item.id);
        CollectIds(item.items, ids);
    }
}

// Searches depth first, an entry before its own pop-up, and returns the first match or null. The
// pointer refers into the list passed in and is valid only as long as that list.
const KxMenuItem* FindEntry(const std::vector<KxMenuItem>& items, UINT id)
{
    for (const KxMenuItem& item : items) {
        if (item.id == id)
            return &item;
        if (const KxMenuItem* inner = FindEntry(item.items, id))
            return inner;
    }
    return nullptr;
}

TEST(KLinePageMenus, FamilyMembersDifferByMarketAndGroups)
{
    // Must come first, as the lookups below find only registered menus.
    RegisterKLinePageResources();
    // Menus 24401 to 24405 have the cross cursor entry and 24411 to 24415 do not. In both groups
    // the last digit decides the wording: 1 and 2 for stocks, 3 for contracts, 5 for foreign
    // exchange.
    const struct {
        UINT menu;
        bool crossCursor;
        const char* data;
        const char* removal;
        bool statistics;
        UINT last;
    } cases[] = {
        {24401, true, "个股资料\tF10", "删除系统指示及股票叠加\tDel", true, 30007},
        {24402, true, "个股资料\tF10", "删除系统指示及股票叠加\tDel", true, 30206},
        {24403, true, "合约资料\tF10", "删除系统指示及合约叠加\tDel", false, 30206},
        {24405, true, "外汇资料\tF10", "删除系统指示及外汇叠加\tDel", false, 30206},
        {24411, false, "个股资料\tF10", "删除系统指示及股票叠加\tDel", true, 30007},
        {24412, false, "个股资料\tF10", "删除系统指示及股票叠加\tDel", true, 30206},
        {24413, false, "合约资料\tF10", "删除系统指示及合约叠加\tDel", false, 30206},
        {24415, false, "外汇资料\tF10", "删除系统指示及外汇叠加\tDel", false, 30206},
    };
    for (const auto& c : cases) {
        const KxMenuResource* menu = KxFindMenu(c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        // The resource holds one outer item whose pop-up is the actual menu.
        const std::vector<KxMenuItem>& entries = menu->items.front().items;
        std::vector<UINT> ids;
        CollectIds(entries, ids);
        const auto has = [&](UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        EXPECT_EQ(has(30011), c.crossCursor) << c.menu;
        EXPECT_EQ(FindEntry(entries, 30224)->text, c.data) << c.menu;
        EXPECT_EQ(FindEntry(entries, 30073)->text, c.removal) << c.menu;
        // This entry and the next share a column: the stock menus have both, the contract and
        // foreign exchange menus neither.
        EXPECT_EQ(has(30275), c.statistics) << c.menu;
        EXPECT_EQ(has(30255), c.statistics) << c.menu;
        EXPECT_EQ(entries.front().id, 30219u);
        EXPECT_EQ(entries.back().id, c.last) << c.menu;
        // The expert system only in 24411; the history recall everywhere but 24401.
        EXPECT_EQ(has(28750), c.menu == 24411) << c.menu;
        EXPECT_EQ(has(30260), c.menu != 24401) << c.menu;
        // The same two menus are the ones that end with entry 30007.
        EXPECT_EQ(has(30135), c.menu == 24401 || c.menu == 24411) << c.menu;
    }
    for (const UINT menu : {26033u, 26034u, 31900u})
        EXPECT_NE(KxFindMenu(menu), nullptr) << menu;
    // Counts the top level of the pop-up alone, without the entries of nested pop-ups.
    EXPECT_EQ(KxFindMenu(26033)->items.front().items.size(), 12u);
    EXPECT_EQ(FindEntry(KxFindMenu(31900)->items.front().items, 30219)->text, "返回\tESC");
    for (const UINT cursor : {28550u, 28563u})
        EXPECT_NE(KxLoadCursorResource(cursor), HCURSOR{}) << cursor;
}

}  // namespace
}  // namespace kxklinetest

namespace kxklinetest {
namespace {

class KLineEntryTest : public KLinePressTest {
protected:
    void TearDown() override
    {
        // The callback installed by a test refers to that test's local variables, so it must not
        // outlive the test.
        SetInfoMineBrowser(nullptr);
        SetChosenObject(nullptr);
        // Without this check a test that installed no formula would move an empty pointer over the
        // program's map.
        if (formulaInstalled) {
            FreeExpressionMap(GetPublicData()->m_pFormulaMap.get(), false);
            GetPublicData()->m_pFormulaMap = std::move(savedFormulas);
        }
        KLinePressTest::TearDown();
    }
    // The program's formula map holds only the formula given.
    void InstallFormula(const char* name, uint8_t kind)
    {
        CPublicData& data = *GetPublicData();
        // Call at most once in a test: a second call would overwrite the saved program map with
        // the test's own.
        savedFormulas = std::exchange(data.m_pFormulaMap, std::make_unique<CExpressionMap>());
        formulaInstalled = true;
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetKind(kind);
        // The key comes from the formula, so it is taken once the name and kind are set.
        data.m_pFormulaMap->SetAt(formula->GetKeyName(), new CExpValue(formula));
    }
    // Leaves the text as the chosen object, where the Enter key looks for it.
    void TypeEntry(const char* text)
    {
        DragDataRecord entry;
        entry.SetText(text);
        SetChosenObject(&entry);
    }
    std::unique_ptr<CExpressionMap> savedFormulas;
    bool formulaInstalled = false;
};

TEST_F(KLineEntryTest, AColourKLineEntryIsShownOverTheMainChartAndTakenAwayAgain)
{
    MakeDayPage();
    SetKLineIndicatorFactory(&PaneOfFormula);
    InstallFormula("KSTAR", CExpression::kKColor);
    TypeEntry("KSTAR");
    EXPECT_EQ(cut->OnKeyDown(VK_RETURN, 0, 0, page.get()), 1);
    // A colour K-line formula joins the main chart's pane as one more member instead of opening a
    // pane.
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA,KSTAR;VOL;MACD;");
    EXPECT_STREQ(GetChosenObject().text, "") << "the entry is used up";
    // Lower case finds the same formula, and since it is already shown, the second Enter removes
    // it.
    TypeEntry("kstar");
    cut->OnKeyDown(VK_RETURN, 0, 0, page.get());
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;VOL;MACD;");
}

TEST_F(KLineEntryTest, ControlEnterOpensTheInformationOfTheCursorBar)
{
    const std::string ini = GetSysPath(SysPathSetting) + "infopath.ini";
    WritePrivateProfileString("V", "上证盘后资讯路径", "idx/$code.txt;c/%s;html", ini.c_str());
    // The vendor's name is the section written above, so the path is looked up there.
    SetInfoVendor("V", false);
    MakeCut();
    const SentBatch first = Request();
    const std::vector<uint8_t>* request = first.Find(0x0502);
    ASSERT_NE(request, nullptr);
    // An index answer with one item dated on the first bar's day.
    std::vector<uint8_t> answer = *request;
    // 420 bytes come before the data, followed by one record of 256 bytes.
    answer.resize(420 + 256, 0);
    // Source and target overlap by 124 bytes, so memmove is required.
    std::memmove(answer.data() + 32, answer.data() + 36, 128);
    std::memcpy(answer.data() + 8, &cut->GetStock()->code, 8);
    const int32_t dataLength = 256;
    std::memcpy(answer.data() + 416, &dataLength, 4);
    const std::vector<DayRecord> bars = GenerateBars(300, 10500);
    // The record starts at 420 and its date at offset 3, so the date is written at byte 423.
    std::memcpy(answer.data() + 420 + 3, &bars.front().date, 4);
    Deliver(answer);
    // The index arrives before the bars here; the page has to keep it and mark the bars when they
    // come.
    ASSERT_TRUE(cut->HasInfoIndex());
    AnswerBars(bars);

    std::vector<InfoMineOpen> opened;
    SetInfoMineBrowser([&](const InfoMineOpen& open) {
        opened.push_back(open);
        return true;
    });
    const ScopedKeyState control(VK_CONTROL, true);
    // Bar 1 has no item and bar 0 has one. The key returns 2 for both, so only the number of
    // recorded openings tells them apart.
    for (const int bar : {1, 0}) {
        cut->SetCursorIndex(bar);
        EXPECT_EQ(cut->OnKeyDown(VK_RETURN, 0, 0, page.get()), 2);
    }
    ASSERT_EQ(opened.size(), 1u) << "bar 1 has no information";
    EXPECT_STREQ(opened[0].iniFile, "infopath.ini");
    // The key is a pattern: with the market's name 上证 in place of %s it gives the key written to
    // the settings file above.
    EXPECT_STREQ(opened[0].pathKey, "%s盘后资讯路径");
    EXPECT_EQ(opened[0].item->Date(), bars.front().date);
    EXPECT_EQ(opened[0].stock, cut->GetStock());
}

}  // namespace
}  // namespace kxklinetest

namespace kxklinetest {
namespace {

TEST_F(KLinePressTest, TheTitleOfAFormulaPaneGivesItsSmartTip)
{
    MakeDayPage();
    CDrawTechKLine& macd = *Pane("MACD");
    // The description becomes the body of the tip, kept in its address field.
    IndicatorOf("MACD").description = "指数平滑异同平均线";
    const int buttonX = macd.Rect().left + 100;
    // The position is static, shared by the painters, so the test sets it itself instead of
    // relying on an earlier drawing.
    CFigurePainter::LastCloseButton() = CloseButtonPosition{buttonX, macd.Rect().top};
    // Over the close button the tip is left alone.
    EXPECT_EQ(cut->OnMouseMove(0, buttonX + 30, macd.Rect().top + 2, 0), 1);
    EXPECT_TRUE(cut->GetTipRecord().title.empty());
    // Both points lie on the title line and return 1. The one at 30 pixels counts as over the
    // close button, while the one at 60 is past it and gets the tip.
    EXPECT_EQ(cut->OnMouseMove(0, buttonX + 60, macd.Rect().top + 2, 0), 1);
    EXPECT_EQ(cut->GetTipRecord().title, "MACD 智能提示");
    EXPECT_EQ(cut->GetTipRecord().address, "指数平滑异同平均线");
    cut->OnMouseHover(0, buttonX + 60, macd.Rect().top + 2, page.get(), 0);
    EXPECT_EQ(cut->GetTipRecord().title, "MACD 智能提示") << "a smart tip keeps its title";
    EXPECT_EQ(cut->OnMouseMove(0, 500, macd.Rect().top + 60, 0), 0) << "off the title lines";
}

TEST_F(KLinePressTest, OfflinePagesKeepADroppedIndicationDroppedAgain)
{
    MakeDayPage();
    SetKLineIndicatorFactory(&PaneOfFormula);
    // Mode 1 is the offline display in which the drops below are made.
    cut->SetDisplayMode(1);
    EXPECT_EQ(cut->GetDisplayMode(), 1);
    CExpression system;
    system.SetName("MACD交易");
    system.SetKind(CExpression::kSystem);
    // The window handle is empty, as in the foreign drop of kind 12 that was ignored, but a drop
    // of kind 14 is accepted without it.
    DropRecord record{14, {}, &system, 0};
    cut->OnDragData(4098, &record);
    // The same record again must not add a second member, so the indication appears once in the
    // layout.
    cut->OnDragData(4098, &record);
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA,MACD交易;VOL;MACD;");
    // Enter turns the cross cursor on without the side panel there.
    cut->OnOpen(1, page.get());
    // SetUp cleared this option, so it is OnOpen that has turned it on.
    EXPECT_TRUE(GetPublicData()->m_dwOptions & kOptionCrossCursor);
}

}  // namespace
}  // namespace kxklinetest
