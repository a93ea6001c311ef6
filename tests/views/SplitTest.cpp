// Splits: the pane splitter's hidden columns and data delivery, the
// graph-analysis page's kinds, splitting views, unit numbers, closing a
// pane, the multi-chart grid and the contents a unit takes.
#include "ViewsTestSupport.h"

#include <KxChildFrame.h>
#include <KxSplitViewBase.h>
#include <PvHomeView.h>
#include <RegisteredMessages.h>
#include <StSplitterWnd.h>
#include <ViewCutPage.h>
#include <ViewGraphAnalyse.h>
#include <ViewXKxSmall.h>

#include <GuiTestSupport.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;
using kxviewstest::OpenPage;
using kxviewstest::RecordingObject;

namespace {

// A pane that counts the data notices it gets.
class CountingPane : public CWnd {
public:
    int notices = 0;

protected:
    // Counts the arrival and reads neither parameter, so a test learns that a notice came through
    // but not what it carried.
    LRESULT OnCommData(WPARAM, LPARAM)
    {
        ++notices;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
// The message number is handed out at run time, so the map takes the variable g_msgQuorCommData
// through ON_REGISTERED_MESSAGE; ON_MESSAGE would need a constant.
BEGIN_MESSAGE_MAP(CountingPane, CWnd)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CountingPane::OnCommData)
END_MESSAGE_MAP()

class PaneSplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(splitter.CreateStatic(&host, 1, 2, WS_CHILD | WS_VISIBLE, 0xE900));
        // A splitter finds a pane by its child window id, so both panes must be children of the
        // splitter and carry the id of their cell before the layout runs.
        for (int col = 0; col < 2; ++col)
            ASSERT_TRUE(panes[col].CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &splitter,
                                            static_cast<UINT>(splitter.IdFromRowCol(0, col))));
        splitter.MoveWindow(0, 0, 406, 200);
        // The two ideal widths make 400 of the 406 pixels and leave 6 for the splitter's own
        // parts. These calls store sizes; the panes move when RecalcLayout applies them.
        splitter.SetColumnInfo(0, 250, 10);
        splitter.SetColumnInfo(1, 150, 10);
        splitter.RecalcLayout();
    }
    // Gives the current widths of both columns. The second call overwrites the minimum, which the
    // tests here don't need.
    std::pair<int, int> Widths() const
    {
        int first = 0;
        int second = 0;
        int minimum = 0;
        splitter.GetColumnInfo(0, first, minimum);
        splitter.GetColumnInfo(1, second, minimum);
        return {first, second};
    }

    // Members are destroyed in reverse order: the panes go first, then the splitter, then the
    // host, so children go before their parents.
    HostWindow host{420, 220};
    ST_SplitterWnd splitter{0, TRUE};
    CountingPane panes[2];
};

// Takes the widths before hiding, so that the restored layout is compared with what the splitter
// really gave and not with the ideal sizes.
TEST_F(PaneSplitterTest, AHiddenColumnComesBackWithBothWidths)
{
    const std::pair<int, int> before = Widths();
    splitter.HideColumn(0);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    EXPECT_FALSE(panes[0].IsWindowVisible());
    // With column 0 hidden the remaining pane moves up into its place, so cell (0, 0) now answers
    // with the second pane.
    EXPECT_EQ(splitter.GetPane(0, 0), &panes[1]);
    // A second hide while one is hidden is ignored.
    splitter.HideColumn(0);
    EXPECT_EQ(splitter.GetColumnCount(), 1);

    // Column 0 is hidden at this point, so the toggle shows it again and the panes return to their
    // old cells.
    splitter.TogglePane(0);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    EXPECT_EQ(splitter.GetPane(0, 0), &panes[0]);
    EXPECT_TRUE(panes[0].IsWindowVisible());
    EXPECT_EQ(Widths(), before);
    EXPECT_FALSE(splitter.IsPaneHidden(0));
}

// The splitter passes a notice on to both panes when lParam is set and drops it when lParam is
// zero.
TEST_F(PaneSplitterTest, DataNoticesReachEveryPaneUnlessEmpty)
{
    // Serves as a non-null address; CountingPane doesn't look at what it points to.
    int notice = 0;
    splitter.SendMessage(g_msgQuorCommData, 0, 0);
    EXPECT_EQ(panes[0].notices + panes[1].notices, 0);
    splitter.SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(panes[0].notices, 1);
    EXPECT_EQ(panes[1].notices, 1);
}

// 0x1100 and 0x1101 share the high byte and still differ in kind, so the low byte counts too. In
// the period word 0x12340203 the low byte 03 turns into 06 and 34 into 01, while 12 and 02 stay.
TEST(GraphAnalysePage, IndicesAndStocksShowDailyCharts)
{
    struct Case {
        uint16_t marketType;
        int kind;
    };
    for (const Case& c : {Case{0x1100, 36}, Case{0x110E, 36}, Case{0x1101, 105}, Case{0x2101, 105}})
        EXPECT_EQ(GraphAnalysePageKind(c.marketType), c.kind) << std::hex << c.marketType;
    // Day period in the low byte, 1 in bits 16-23, the flag bytes kept.
    EXPECT_EQ(GraphAnalysePeriodWord(0x12340203), 0x12010206);
}

TEST(MultiChartGrid, LayoutCommandsAndTheGridOption)
{
    struct Case {
        int command;
        const char* option;
        int rows;
        int cols;
        int cellKind;
    };
    // For command 30066 the text "3*2" is rows by columns, "1*1" comes out as 1 by 2, "4" as 2 by
    // 3 and an empty text as 2 by 2. A command without a grid, here 12345, gives zero in all three
    // fields.
    const Case cases[] = {
        {30066, "3*2", 3, 2, 512}, {30066, "1*1", 1, 2, 512}, {30066, "4", 2, 3, 512}, {30066, "", 2, 2, 512},
        {26227, "", 3, 3, 256},    {30067, "", 2, 4, 2048},   {12345, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const MultiChartGrid grid = MultiChartGridFor(c.command, c.option);
        EXPECT_EQ(grid.rows, c.rows) << c.command << " " << c.option;
        EXPECT_EQ(grid.cols, c.cols) << c.command << " " << c.option;
        EXPECT_EQ(grid.cellKind, c.cellKind) << c.command << " " << c.option;
    }
}

TEST(CutPageSplit, ARightPanelTakes180PixelsAndChartsDoNotSplitEvenly)
{
    HostHooksScope scope;
    HostWindow host(1000, 400);
    auto* view = new CViewCutPage;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 400), &host, 1, nullptr));
    auto* chart = new RecordingObject(CRect(0, 0, 50, 50));
    // With a registered chart as its main object, the page refuses the even split below and
    // creates no splitter, yet it still accepts the split for a right panel.
    view->RegisterObject(chart);
    view->SetMainObject(chart);
    EXPECT_FALSE(view->SplitView(kSplitColumns));
    EXPECT_EQ(view->GetSplitter(), nullptr);

    ASSERT_TRUE(view->SplitForRightPanel(kSplitColumns));
    ST_SplitterWnd* splitter = view->GetSplitter();
    ASSERT_NE(splitter, nullptr);
    // The panel's 180 pixels come off the full width: 1000 - 180 = 820, with nothing set aside for
    // the bar. A column split has one row, which keeps the whole height of 400.
    EXPECT_EQ(splitter->GetColumnIdeal(0), 820);
    EXPECT_EQ(splitter->GetColumnIdeal(1), 180);
    EXPECT_EQ(splitter->GetRowIdeal(0), 400);
    EXPECT_NE(view->GetPane1(), nullptr);
    EXPECT_NE(view->GetPane2(), nullptr);
    // A second split is refused while the first stands.
    EXPECT_FALSE(view->SplitForRightPanel(kSplitRows));
}

// Splits the page into columns and then its left pane into rows, so that a pane which is itself
// split takes part in the numbering and in the page list.
TEST(CutPageSplit, NestedSplitsNumberUnitsDepthFirstAndClosingAPaneKeepsTheOther)
{
    HostHooksScope scope;
    OpenPage page(RUNTIME_CLASS(CKxSplitViewBase));
    ASSERT_NE(page.view, nullptr);
    ASSERT_TRUE(page.view->SplitView(kSplitColumns));
    CViewCutPage* left = page.view->GetPane1();
    CViewCutPage* right = page.view->GetPane2();
    ASSERT_TRUE(left->SplitView(kSplitRows));
    CViewCutPage* top = left->GetPane1();
    CViewCutPage* bottom = left->GetPane2();
    // The nested split was made after the outer one, so the list is rebuilt before the units and
    // the page views are read.
    page.view->RebuildViewList();

    // The expected walk: a split pane comes before its own two panes, and its right-hand neighbour
    // follows after them. This gives 2 for left, 3 and 4 for top and bottom, and 5 for right.
    const std::vector<CViewCutPage*> order{left, top, bottom, right};
    std::vector<int> units;
    for (CViewCutPage* view : order)
        units.push_back(view->GetAnalysisUnit());
    EXPECT_EQ(units, (std::vector<int>{2, 3, 4, 5}));
    // The frame's list holds CWnd pointers, and two vectors compare only when their element types
    // match, hence the copy.
    std::vector<CWnd*> expectedList(order.begin(), order.end());
    EXPECT_EQ(page.frame->GetPageViews(), expectedList);

    // Closing the bottom pane (from the page it shows) puts the top pane
    // where the left split stood.
    CWnd* splitter = page.view->GetSplitter();
    CViewCutPage* content =
        static_cast<CKxSplitViewBase*>(bottom)->CreateChildView(RUNTIME_CLASS(CViewCutPage), "", 0, 0);
    ASSERT_NE(content, nullptr);
    // The call goes to the page inside the bottom pane and not to the pane, so it has to find the
    // enclosing split itself. From here on the test no longer uses left, bottom or content.
    content->ClosePane();
    EXPECT_EQ(page.view->GetPane1(), top);
    // The outer splitter was fetched before the close, so this shows that the top pane moved into
    // that same window and not into a new one.
    EXPECT_EQ(top->GetParent(), splitter);
    // The splitter looks a pane up by its id, so the top pane must also have taken over the id of
    // column 0.
    EXPECT_EQ(static_cast<CSplitterWnd*>(splitter)->GetPane(0, 0), top);
    // No rebuild is asked for here: closing the pane has to renew the list and the unit numbers
    // itself, and the top pane goes from unit 3 to unit 2.
    EXPECT_EQ(page.frame->GetPageViews(), (std::vector<CWnd*>{top, right}));
    EXPECT_EQ(top->GetAnalysisUnit(), 2);
}

}  // namespace

namespace {

TEST(GraphAnalysePage, TheLastFinanceFormulaIsAddedOnce)
{
    HostHooksScope scope;
    OpenPage page(RUNTIME_CLASS(CViewGraphAnalyse));
    auto* view = dynamic_cast<CViewGraphAnalyse*>(page.view);
    ASSERT_NE(view, nullptr);
    // The saved formula must be in the profile before the view's list is asked for, since the
    // expected third entry comes from there.
    ASSERT_TRUE(AfxGetApp()->WriteProfileString("UserData", "LastFinFormula", "FINA"));
    view->SetIndicatorFormulas({"MACD", "KDJ"});
    EXPECT_EQ(view->GetIndicatorFormulas(), (std::vector<std::string>{"MACD", "KDJ", "FINA"}));
    // Asking a second time must give the same three entries; adding the saved formula on each call
    // would put FINA in twice.
    EXPECT_EQ(view->GetIndicatorFormulas(), (std::vector<std::string>{"MACD", "KDJ", "FINA"}));
}

}  // namespace

namespace {

// A split record: each pane's presence byte and record, then a marker that
// shows how far the reader went.
std::vector<BYTE> SplitRecord(bool firstPane, int32_t marker)
{
    CMemFile file;
    {
        // The inner scope closes the archive, which flushes its buffer into the file. Without it
        // the length read below could miss the last bytes.
        CArchive ar(&file, CArchive::store);
        ar << uint8_t(firstPane ? 1 : 0);
        if (firstPane) {
            CKxSplitViewBase record;
            record.SetPageKind(4);
            PageItem item{};
            item.value0 = 105;
            record.SetPageItem(&item);
            record.Serialize(ar);
        }
        // The second pane is marked absent, so no record follows its presence byte and the marker
        // comes straight after it.
        ar << uint8_t(0) << marker;
    }
    const auto length = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> bytes(length);
    // Writing left the file position at the end, so it must go back to the start before the bytes
    // are read.
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

TEST(CutPageSplit, ASplitRecordRebuildsBothPanesWithTheirSavedSizes)
{
    HostHooksScope scope;
    HostWindow host(600, 400);
    auto* view = new CViewCutPage;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 1, nullptr));
    // Columns: column 0 from word 0, the setting from word 1, column 1 from
    // word 2, the row from word 3; minimum in the high half.
    view->SplitSizes() = {(20u << 16) | 420, 77, (10u << 16) | 180, 400};
    std::vector<BYTE> bytes = SplitRecord(true, 0x5A5A);
    // The memory file works on the vector's own buffer, so the vector must live as long as the
    // file and the archive.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);

    // The record holds contents for the first pane alone, yet both panes must be created.
    ASSERT_TRUE(view->LoadSplit(ar, kSplitColumns));
    int32_t marker = 0;
    ar >> marker;
    // The marker reads correctly only if the loader took exactly the bytes of the two panes, no
    // more and no fewer.
    EXPECT_EQ(marker, 0x5A5A);
    auto* first = dynamic_cast<CKxSplitViewBase*>(view->GetPane1());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(dynamic_cast<CKxSplitViewBase*>(view->GetPane2()), nullptr);
    EXPECT_TRUE(first->IsPageKind(4));
    EXPECT_EQ(first->GetPageItem()->value0, 105);
    ST_SplitterWnd* splitter = view->GetSplitter();
    int current = 0, minimum = 0;
    splitter->GetColumnInfo(0, current, minimum);
    // Word 0 is (20 << 16) | 420, so its high half gives the minimum 20 and its low half the ideal
    // width 420.
    EXPECT_EQ(minimum, 20);
    EXPECT_EQ(splitter->GetColumnIdeal(0), 420);
    EXPECT_EQ(splitter->GetColumnIdeal(1), 180);
    EXPECT_EQ(splitter->GetSetting(), 77u);

    // A split view rebuilds nothing more, but reads the record past its
    // panes so the file stays in step.
    std::vector<BYTE> again = SplitRecord(true, 0x1234);
    CMemFile second(again.data(), static_cast<UINT>(again.size()));
    CArchive ar2(&second, CArchive::load);
    EXPECT_FALSE(view->LoadSplit(ar2, kSplitRows));
    ar2 >> marker;
    EXPECT_EQ(marker, 0x1234);
    // The refused load must leave the standing split alone, down to the same pane object.
    EXPECT_EQ(view->GetPane1(), first);
}

TEST(CutPageSplit, AnUnknownSplitModeLeavesTheViewUnsplit)
{
    HostHooksScope scope;
    HostWindow host(300, 200);
    auto* view = new CViewCutPage;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1, nullptr));
    // Without a first pane the record is two zero presence bytes and the marker, so a refusal
    // can't come from the contents of a pane.
    std::vector<BYTE> bytes = SplitRecord(false, 1);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // Both calls share one archive and nothing is read after them, so this test sets no rule on
    // how far a refused load reads.
    EXPECT_FALSE(view->LoadSplit(ar, 3));
    EXPECT_FALSE(view->LoadSplit(ar, kSplitNone));
    EXPECT_EQ(view->GetSplitter(), nullptr);
    EXPECT_EQ(view->GetSplitMode(), kSplitNone);
}

}  // namespace

namespace {

// A unit of a split page takes the big-number quote panel or the hot-block
// home page from "插入内容", and a saved page brings the content back.
TEST(CutPageSplit, InsertedContentsComeBackFromTheSavedPage)
{
    const struct {
        UINT id;
        const char* name;
        CRuntimeClass* viewClass;
    } cases[] = {
        {40539, "大字行情", RUNTIME_CLASS(CViewXKxSmall)},
        {40540, "热门板块首页", RUNTIME_CLASS(CPvHomeView)},
    };
    for (const auto& c : cases) {
        // Declared outside the inner scope, so the saved bytes are all that passes from the first
        // page, closed by then, to the second.
        std::vector<BYTE> bytes;
        {
            OpenPage page(RUNTIME_CLASS(CKxSplitViewBase));
            auto* unit = dynamic_cast<CKxSplitViewBase*>(page.view);
            ASSERT_NE(unit, nullptr);
            ASSERT_EQ(unit->OnUnitCommand(c.id, 0, 0), 1) << c.name;
            ASSERT_NE(unit->GetContentView(), nullptr) << c.name;
            EXPECT_TRUE(unit->GetContentView()->IsKindOf(c.viewClass)) << c.name;
            // The unit's current tab takes the name of the inserted content.
            EXPECT_EQ(unit->GetTabText(unit->GetCurrentTab()), c.name);
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                unit->Serialize(ar);
            }
            bytes.resize(static_cast<size_t>(file.GetLength()));
            file.SeekToBegin();
            file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        }
        OpenPage again(RUNTIME_CLASS(CKxSplitViewBase));
        auto* unit = dynamic_cast<CKxSplitViewBase*>(again.view);
        ASSERT_NE(unit, nullptr);
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        // The same Serialize call loads this time, because the archive was opened for loading.
        unit->Serialize(ar);
        CViewCutPage* content = unit->GetContentView();
        // The null test comes first inside a non-fatal check, so content that doesn't come back is
        // reported by name and the next case still runs.
        EXPECT_TRUE(content && content->IsKindOf(c.viewClass)) << c.name << " did not come back";
    }
}

}  // namespace
