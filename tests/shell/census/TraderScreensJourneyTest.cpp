// What a trader opens around the charts, against the synthetic market: the
// hot blocks, the site's commentary and headlines, the login window, the
// default colours, and the pages after the windows were cascaded. Menus,
// clicks and keys only; nothing of the program is replaced.
#include "JourneyInput.h"
#include "MarketProgram.h"
#include "ShellTestSupport.h"
#include "TraderJourney.h"

#include <KxChildFrame.h>
#include <MainFrame.h>

#include <DlgKxInfoDataBrowse.h>
#include <DynNewsWnd.h>
#include <InfoSite.h>
#include <KxGridTable.h>
#include <KxHtmlManView.h>
#include <KxIEView.h>
#include <StatusWnd.h>
#include <TabManagerWnd.h>
#include <TableBaseWnd.h>
#include <TickerItem.h>
#include <ViewCutPage.h>
#include <ViewInfo.h>

#include <GuiTestSupport.h>
#include <MenuWalk.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace traderjourney {
namespace {

using kxshelltest::ActiveCutPage;
using kxframetest::ChooseFromMenuBar;
using kxshelltest::MarketProgram;

// The page's table window, if it has one with a grid. No page in front, no table window, or a
// window of another class all give null, so a caller can poll with it while the page is still
// changing.
CKxGridTable* ActiveGrid()
{
    CViewCutPage* page = ActiveCutPage();
    auto* table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
    return table ? table->GetGrid() : nullptr;
}

// Compares whole titles in row 0 and returns the first match, or -1 when no column bears the
// title. Callers must test for -1 before using the result as a column.
int ColumnTitled(CKxGridTable& grid, const std::string& title)
{
    for (int column = 0; column < grid.GetColumnCount(); ++column)
        if (grid.GetItemText(0, column) == title)
            return column;
    return -1;
}

// The names in the column of every row below the titles.
std::set<std::string> ColumnTexts(CKxGridTable& grid, int column)
{
    // A set drops order and repeats, so the result doesn't depend on how the report is sorted.
    // Blank cells are left out, so a row without a name adds nothing.
    std::set<std::string> texts;
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
        if (!grid.GetItemText(row, column).empty())
            texts.insert(grid.GetItemText(row, column));
    return texts;
}

// A point of the ticker's view over the item, found as the pointer finds it.
bool PointOverItem(const CDynNewsWnd& ticker, int item, CPoint& point)
{
    // Probes along the view's middle line, from two pixels inside the left edge in steps of three:
    // a view from 0 to 100 is tried at x = 2, 5, 8 up to 98. An item narrower than three pixels
    // can fall between two probes.
    const CRect view = ticker.ViewRect();
    for (int x = view.left + 2; x < view.right; x += 3)
        if (ticker.HitTest(CPoint(x, view.CenterPoint().y)) == item) {
            point = CPoint(x, view.CenterPoint().y);
            return true;
        }
    // The caller's point is left unchanged when no probe hits the item.
    return false;
}

// An index into the ticker's current items, so it holds only until that list changes. Image and
// title must both match: another kind of item with the same title is passed over.
int HeadlineItem(CDynNewsWnd& ticker, int headline)
{
    for (size_t i = 0; i < ticker.Items().size(); ++i)
        if (ticker.Items()[i]->imageIndex == kTickerNewsImage && ticker.Items()[i]->title == kxtest::HeadlineTitle(headline))
            return int(i);
    return -1;
}

TEST(TraderScreensJourney, TheHotBlocksCommentaryAndHeadlinesAreTheSites)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";

    // 分析 → 热门板块分析: one row for each of the site's concept blocks.
    std::set<std::string> concepts;
    for (const kxtest::SyntheticBlock& block : program.Market().Blocks())
        if (block.group == "概念")
            concepts.insert(block.name);
    // An empty expectation would equal the empty set of a report that has not loaded, and the wait
    // below would pass at once.
    ASSERT_FALSE(concepts.empty());
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"分析", "热门板块分析"}));
    // Kept outside the wait so that the failure message can count what the last poll saw.
    std::set<std::string> listed;
    EXPECT_TRUE(KxPumpMessagesUntil(
        [&] {
            // The grid is looked up anew at each poll, because the menu command may change the
            // page in front. Until the grid and its column exist the set is empty and cannot equal
            // the expected one.
            CKxGridTable* grid = ActiveGrid();
            const int name = grid ? ColumnTitled(*grid, "名称") : -1;
            listed = name >= 0 ? ColumnTexts(*grid, name) : std::set<std::string>();
            // Equality rather than inclusion: a name that is not a concept block fails the test
            // just as a missing one does.
            return listed == concepts;
        },
        30000))
        << "the report lists " << listed.size() << " of " << concepts.size() << " hot blocks";

    // 资讯 → 实时解盘: the site's pushed commentary.
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"资讯", "实时解盘"}));
    // Filled by the wait below; it is used only after the assertion has shown that the poll found
    // a visible window.
    CDlgKxInfoDataBrowse* commentary = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            commentary = InfoMineBrowser();
            return commentary && commentary->IsWindowVisible() && commentary->m_list.GetItemCount() == 2;
        },
        10000))
        << "no commentary window with the site's two items";
    std::string rows;
    // Joining the rows lets the two checks find their texts in either order.
    for (int row = 0; row < commentary->m_list.GetItemCount(); ++row)
        rows += commentary->m_list.GetItemText(row, 0) + "\n";
    EXPECT_NE(rows.find("开盘快评"), std::string::npos) << kx::GbkToUtf8(rows);
    EXPECT_NE(rows.find("午前点评"), std::string::npos) << kx::GbkToUtf8(rows);
    commentary->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(200);

    // A double click on a headline of the ticker opens its link in the
    // browser page.
    auto* ticker = dynamic_cast<CDynNewsWnd*>(StatusWndPointer() ? StatusWndPointer()->m_pTicker : nullptr);
    ASSERT_NE(ticker, nullptr);
    // Set together with the point by the poll that succeeds, so both describe the same headline.
    int item = -1;
    CPoint point;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            // Whichever headline is in view will do, so each poll tries them all.
            for (int headline = 0; headline < kxtest::kFixtureHeadlines; ++headline) {
                item = HeadlineItem(*ticker, headline);
                if (item >= 0 && PointOverItem(*ticker, item, point))
                    return true;
            }
            return false;
        },
        30000))
        << "no headline came into view";
    // A copy, so the comparison after the double click does not depend on the ticker still holding
    // the item. No messages are pumped between finding the point and clicking it.
    const std::string link = ticker->Items()[size_t(item)]->link;
    EXPECT_NE(link.find("/news/"), std::string::npos) << link;
    kxtest::DoubleClick(ticker->m_hWnd, point);
    // Text instead of null for a page that is missing or of another kind, so the wait and its
    // failure message can share the lambda.
    const auto shownAddress = [] {
        auto* page = dynamic_cast<CViewInfo*>(ActiveCutPage());
        CKxIEView* shown = page && page->GetHtmlManView() ? page->GetHtmlManView()->GetCurrentPage() : nullptr;
        return shown ? shown->GetLocationURL() : std::string("nothing");
    };
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return shownAddress() == link; }, 10000))
        << "the browser page shows " << shownAddress();
}

// The descendant window of the id, else null.
CWnd* Descendant(CWnd* window, int id)
{
    // Depth first: a child is tested before its own children, and those before its next sibling,
    // so the first match in that order wins. A null window skips the loop and gives null.
    for (CWnd* child = window ? window->GetWindow(GW_CHILD) : nullptr; child; child = child->GetNextWindow()) {
        if (child->GetDlgCtrlID() == id)
            return child;
        if (CWnd* found = Descendant(child, id))
            return found;
    }
    return nullptr;
}

// The login window's site list, user and password, and its buttons.
constexpr int kSiteList = 1068, kUser = 1007, kPassword = 1008;

TEST(TraderScreensJourney, TheLoginWindowTheDefaultColoursAndTheCascadedPages)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";

    // 窗口 → 层叠, then a page's tab: the page fills the frame again.
    CKxGridTable* report = ActiveGrid();
    ASSERT_TRUE(report && OpenRowChart(*report, report->GetFixedRowCount()));
    CKxChildFrame* chart = ActiveKxFrame(nullptr);
    CTabManagerWnd* strip = CTabManagerWnd::Current();
    ASSERT_NE(strip, nullptr);
    // The strip's next refresh gives the chart page its tab, chosen.
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] { return strip->TabCount() == 2 && strip->TabFrame(strip->Tabs().GetCurSel()) == chart; }, 5000));
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"窗口", "层叠"}));
    // The chart must really have left the maximised state, or finding the start page maximised
    // below would prove nothing about the tab click.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !chart->IsMaximized(); }, 3000)) << "层叠 left the page maximised";
    int startTab = -1;
    for (int tab = 0; tab < strip->TabCount(); ++tab)
        if (strip->TabFrame(tab) == program.StartPage())
            startTab = tab;
    CRect tabRect;
    // The order matters: a start page without a tab leaves -1, which must not reach the rectangle
    // lookup.
    ASSERT_TRUE(startTab >= 0 && strip->Tabs().GetItemRect(startTab, &tabRect));
    kxtest::Click(strip->Tabs().m_hWnd, tabRect.CenterPoint());
    EXPECT_TRUE(KxPumpMessagesUntil(
        [&] { return ActiveKxFrame(nullptr) == program.StartPage() && program.StartPage()->IsMaximized(); }, 3000))
        << "the start page's tab did not bring it forward filling the frame";

    // 系统 → 登录设置: the site, user and password fields beside their
    // labels, and the two buttons, all shown.
    std::vector<int> hidden;
    // Only visible controls add a place. The indexes used below match the order of the ids only
    // when all five were found, hence the size check before them.
    std::vector<CRect> places;
    // The window is recognised by its user field, not by its caption.
    const auto loginWindow = [] {
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        return Descendant(active, kUser) ? active : nullptr;
    };
    // Set up before the menu command that opens the window: the first lambda tells when the window
    // is there, the second inspects it and dismisses it with the cancel button.
    kxtest::ModalLoopDriver login([&] { return loginWindow() != nullptr; }, [&] {
        CWnd* window = loginWindow();
        for (int id : {kSiteList, kUser, kPassword, int(IDOK), int(IDCANCEL)}) {
            CWnd* control = Descendant(window, id);
            // A control also counts as hidden when one of its parents is hidden.
            if (!control || !control->IsWindowVisible()) {
                hidden.push_back(id);
                continue;
            }
            CRect place;
            control->GetWindowRect(&place);
            // Places are relative to each control's direct parent, so they compare only between
            // controls of the same parent.
            control->GetParent()->ScreenToClient(&place);
            places.push_back(place);
        }
        kxshelltest::SaveWindowPicture(window->m_hWnd, "login-sheet.png", nullptr);
        Descendant(window, IDCANCEL)->SendMessage(BM_CLICK);
    });
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"系统", "登录设置"}));
    KxPumpMessagesUntil([&] { return login.Acted(); }, 10000);
    ASSERT_TRUE(login.Acted()) << "登录设置 showed no login window";
    // The message is built only on failure, when the list has a first entry.
    EXPECT_TRUE(hidden.empty()) << "hidden: " << hidden.size() << " controls, the first " << hidden.front();
    ASSERT_EQ(places.size(), 5u);
    // The three fields share the left edge 130 and stand 34 apart: 86, 120, 154.
    EXPECT_EQ(places[0].TopLeft(), CPoint(130, 86)) << "the site list";
    EXPECT_EQ(places[1].TopLeft(), CPoint(130, 120)) << "the user";
    EXPECT_EQ(places[2].TopLeft(), CPoint(130, 154)) << "the password";
    EXPECT_LT(places[3].right, places[4].left) << "登录 stands left of 取消";

    // 工具 → 恢复默认配色 says what it did.
    std::vector<std::string> boxes;
    {
        // The hook answers the box with OK and records its text, so nobody has to click it. The
        // list lives outside the block and outlasts the hook.
        KxCommonDialogHookScope boxHook{[&boxes](KxCommonDialogRequest& box) {
            boxes.push_back(box.text);
            return IDOK;
        }};
        ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"工具", "恢复默认配色"}));
        // Waiting inside the block keeps the hook in place for a box that comes up after the menu
        // choice has returned.
        KxPumpMessagesUntil([&] { return !boxes.empty(); }, 5000);
    }
    // Exactly one box: a second message would fail here, and an empty list stops before its first
    // entry is read.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), "恢复默认设置成功,重新运行软件.");
}

}  // namespace
}  // namespace traderjourney
