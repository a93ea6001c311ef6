// Saved pages as a user keeps them: 系统 → 另存为... on a minute chart, the
// program started again, 系统 → 打开/删除... and the name; names that cannot
// name a page; and 打开/删除 deleting a page. Against the synthetic market
// while it trades; nothing of the program is replaced.
#include "JourneyInput.h"
#include "LoggedInProgram.h"
#include "MarketProgram.h"
#include "SavedPageJourney.h"

#include <DlgNewPage.h>
#include <KxChildFrame.h>
#include <PageFrame.h>
#include <PageInfo.h>

#include <CutStockTrend.h>
#include <KxGridTable.h>
#include <KxSplitViewBase.h>
#include <QuorCoolTab.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>
#include <ShellTestSupport.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListBox.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace savedpagejourney {

using kxshelltest::ActivePageDialog;

CPoint MiddleOf(const RECT& rect) { return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }

// The assertion leaves only this function when the button is missing or hidden; the caller runs on
// with the failure recorded.
void ClickButton(CWnd& dialog, UINT id)
{
    CWnd* button = dialog.GetDlgItem(int(id));
    ASSERT_TRUE(button && button->IsWindowVisible()) << "no button " << id;
    RECT rect{};
    button->GetClientRect(&rect);
    kxtest::Click(button->m_hWnd, MiddleOf(rect));
}

// A click on the page's line in the dialog's list; false when it is not listed.
bool ClickListedPage(CQuorDlgNewPage& dialog, const std::string& name)
{
    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_NEW_PAGE_LIST));
    // A missing list counts as line -1, so the test below returns before the list is used.
    const int line = list ? list->FindStringExact(-1, name.c_str()) : -1;
    RECT rect{};
    if (line < 0 || list->GetItemRect(line, &rect) < 0)
        return false;
    kxtest::Click(list->m_hWnd, MiddleOf(rect));
    return true;
}

// The start page's table once it lists the security, and its row.
CKxGridTable* StartPageRow(const std::string& code, int* row = nullptr)
{
    CKxGridTable* table = nullptr;
    int found = -1;
    const auto listed = [&] {
        // Fetched anew on each poll, because the active page and its table may not be there yet or
        // may change while messages are pumped.
        table = kxshelltest::TableOf(kxshelltest::ActiveCutPage());
        // Starts below the fixed rows, which are headings: with one fixed row and five rows in
        // all, rows 1 to 4 are searched. A row without a stock is passed over.
        for (int r = table ? table->GetFixedRowCount() : 0; table && r < table->GetRowCount(); ++r)
            if (const StockCodeInfo* stock = table->GetRowStock(r); stock && stock->code.GetCodeString() == code)
                return (found = r) >= 0;
        return false;
    };
    if (!KxPumpMessagesUntil(listed, 10000))
        return nullptr;
    if (row)
        *row = found;
    return table;
}

// A click on the security's start-page row and Enter: its minute chart.
CCutStockTrend* OpenMinuteChart(const std::string& code)
{
    int row = -1;
    CKxGridTable* table = StartPageRow(code, &row);
    if (!table) {
        ADD_FAILURE() << "the start page lists no " << code;
        return nullptr;
    }
    RECT cell{};
    table->GetCellRect(row, 1, &cell);
    // The click puts the selection on the row, so that Enter acts on this security.
    kxshelltest::Click(table, cell);
    kxshelltest::Press(table, VK_RETURN);
    CCutStockTrend* trend = nullptr;
    const auto shown = [&] {
        CViewCutPage* page = kxshelltest::ActiveCutPage();
        trend = page ? dynamic_cast<CCutStockTrend*>(page->GetMainObject()) : nullptr;
        // The chart object can be there before its data, so the wait goes on until more than ten
        // minutes are filled: 10 still waits, 11 ends it.
        return trend && trend->Series().filled > 10;
    };
    if (!KxPumpMessagesUntil(shown, 15000)) {
        ADD_FAILURE() << "Enter showed no minute chart of " << code;
        return nullptr;
    }
    return trend;
}

// 系统 → the item, the name typed in the page dialog's field and the dialog's
// button clicked; `before` runs before the typing, `after` after the click
// when the dialog stayed, which Cancel then closes.
struct PageDialogRun {
    // Set once the driver has seen the dialog and run its steps.
    bool opened = false;
    // True when the same dialog is still in front just after the button's click, before Cancel is
    // clicked.
    bool stayed = false;
};

using PageDialogStep = std::function<void(CQuorDlgNewPage&)>;

// The steps run inside the dialog's own loop, from the driver, while the menu choice below is
// still being handled. They write into `run` by reference, so it is declared before the driver and
// read only after the wait.
PageDialogRun RunPageDialog(const char* item, const std::string& name, UINT button,
                            const PageDialogStep& before = nullptr, const PageDialogStep& after = nullptr)
{
    PageDialogRun run;
    kxtest::ModalLoopDriver answer([] { return ActivePageDialog() != nullptr; },
                                   [&] {
                                       CQuorDlgNewPage& dialog = *ActivePageDialog();
                                       if (before)
                                           before(dialog);
                                       // Set after `before`, so the field holds this name whatever
                                       // a click in the list put there.
                                       dialog.SetDlgItemText(IDC_NEW_PAGE_NAME, name.c_str());
                                       ClickButton(dialog, button);
                                       run.stayed = ActivePageDialog() == &dialog;
                                       if (run.stayed && after)
                                           after(dialog);
                                       // A dialog still open would keep its loop running, so it is
                                       // cancelled here, after `after` has looked at it.
                                       if (dialog.IsWindowVisible())
                                           ClickButton(dialog, IDCANCEL);
                                   });
    EXPECT_TRUE(kxshelltest::ChooseFromMenuBar({"系统", item}));
    // Waits for both: the steps have run and no page dialog is in front, so the caller's checks
    // see the state after the dialog.
    KxPumpMessagesUntil([&answer] { return answer.Acted() && !ActivePageDialog(); }, 10000);
    run.opened = answer.Acted();
    return run;
}

// The tab texts of the page's tab managers and tab strips.
void CollectTabTexts(CWnd* window, std::vector<std::string>& texts)
{
    // Walks the children depth first; a null window adds nothing, so a page that is not open gives
    // an empty list.
    for (CWnd* child = window ? window->GetTopWindow() : nullptr; child; child = child->GetNextWindow()) {
        if (auto* manager = dynamic_cast<CKxTabManagerView*>(child))
            for (int i = 0; i < manager->GetTabCount(); ++i)
                texts.push_back(manager->GetTabText(i));
        // A strip adds at most one text, and only 未知: enough for a caller that checks for none,
        // but not a full list of its titles.
        if (auto* strip = dynamic_cast<CQuorCoolTab*>(child); strip && strip->FindItemByText("未知") >= 0)
            texts.push_back("未知");
        CollectTabTexts(child, texts);
    }
}

// The page of the name in front, whole: its minute chart of the security
// with its minutes, the right panel showing it, and no tab without a title.
void ExpectWholePage(const std::string& name, const std::string& code, const char* when)
{
    // Both are set by the poll below: the chart for the checks after it, the text to say how far
    // the page got if time runs out.
    CCutStockTrend* trend = nullptr;
    std::string seen = "no page";
    const auto whole = [&] {
        auto* frame = KxFrame(FindOpenPage(name));
        // Being open is not enough: the page's frame must also be the active one.
        if (!frame || ActiveKxFrame(nullptr) != frame)
            return false;
        auto* shown = dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage());
        // A user page holds the saved view as its content; a page without one is looked at itself.
        CViewCutPage* content = shown && shown->GetContentView() ? shown->GetContentView() : shown;
        trend = content ? dynamic_cast<CCutStockTrend*>(content->GetMainObject()) : nullptr;
        // Names the first thing lacking: a chart with 10 minutes says "no minutes", one with 11
        // says "no panel". The last is also set on success, when it is not printed.
        seen = !trend ? "no minute chart" : trend->Series().filled <= 10 ? "no minutes" : "no panel";
        return trend && trend->Series().filled > 10 && kxshelltest::PanelStock() == code;
    };
    // Fatal, so the chart pointer is not used below unless the poll has found it.
    ASSERT_TRUE(KxPumpMessagesUntil(whole, 15000)) << when << ": the page shows " << seen;
    EXPECT_EQ(trend->GetStock()->code.GetCodeString(), code) << when;
    std::vector<std::string> tabs;
    CollectTabTexts(KxFrame(FindOpenPage(name)), tabs);
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), std::string("未知")), 0) << when;
}

TEST(SavedPageRestart, AMinuteChartSavedAsComesBackWholeRightAwayAndAfterARestart)
{
    const std::string name = "qapage1";
    // Declared outside both program scopes, so it outlives the two runs.
    kxshelltest::ProgramFolderReset reset;
    // Clears what an earlier run may have left: a fatal assertion returns before the same call at
    // the end.
    kxshelltest::ForgetUserPage(name);
    {
        // The braces end this program before the next one is built, so the second run can know the
        // page only from what was stored. Both runs are given the same folder choice.
        kxshelltest::MarketProgram first(kxshelltest::SmallMarketWhileTrading(), kxshelltest::MarketProgram::Folder::Callers);
        ASSERT_NE(first.StartPage(), nullptr) << "the program did not log in";
        ASSERT_NE(OpenMinuteChart("600005"), nullptr);
        ASSERT_TRUE(RunPageDialog("另存为...", name, IDOK).opened) << "另存为 asked for no name";
        ASSERT_TRUE(kx::FileExists(GetPageFilePath(name))) << "另存为 wrote no page file";
        ExpectWholePage(name, "600005", "right after the save");
    }
    {
        kxshelltest::MarketProgram again(kxshelltest::SmallMarketWhileTrading(), kxshelltest::MarketProgram::Folder::Callers);
        ASSERT_NE(again.StartPage(), nullptr) << "the program did not log in again";
        ASSERT_NE(StartPageRow("600005"), nullptr) << "the start page lists no 600005";
        bool listed = false;
        ASSERT_TRUE(RunPageDialog("打开/删除...", name, IDOK, [&](CQuorDlgNewPage& dialog) {
                        // The result is kept rather than asserted here, so a name missing from the
                        // list is reported while the typed name still gets its try.
                        listed = ClickListedPage(dialog, name);
                    }).opened)
            << "打开/删除 showed no pages";
        EXPECT_TRUE(listed) << "打开/删除 lists no " << name;
        ExpectWholePage(name, "600005", "after the restart");
        AfxGetMainWnd()->UpdateWindow();
        kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "saved-page-reopened.png");
    }
    kxshelltest::ForgetUserPage(name);
}

class SavedPageJourney : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so the tests can count on a
    // logged-in program.
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    // The fixture is built anew for each test, so each gets its own program.
    kxshelltest::MarketProgram program{kxshelltest::SmallMarketWhileTrading()};
};

// A name that cannot name a page file, or none, is refused with a word and
// the dialog stays for another.
TEST_F(SavedPageJourney, SaveAsRefusesANameWithAPathAndAnEmptyOne)
{
    struct Case {
        std::string name;
        const char* message;
    } cases[] = {
        {"a/b", "页面名称不能含有路径或控制字符。"},
        {"a\\b", "页面名称不能含有路径或控制字符。"},
        {"  ", "页面名称不能为空！"},
    };
    for (const Case& test : cases) {
        std::vector<std::string> boxes;
        // Answers the message box with OK and notes its text. Hook and list live for one pass of
        // the loop, so each case sees only its own boxes.
        KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
        const PageDialogRun run = RunPageDialog("另存为...", test.name, IDOK);
        ASSERT_TRUE(run.opened);
        EXPECT_TRUE(run.stayed) << test.name << ": the dialog closed";
        // Compares the whole list, so a second box fails the case as surely as a wrong text or
        // none.
        EXPECT_EQ(boxes, std::vector<std::string>{test.message}) << test.name;
        PageInfo stored;
        EXPECT_FALSE(GetPageSettingFile().GetPageInfo(test.name, &stored)) << test.name;
    }
    EXPECT_NE(FindOpenPage("动态显示牌"), nullptr) << "a refused name closed the page";
}

// 打开/删除 deletes the chosen page: its entry and its file are gone and it
// is listed no more; an open page closes first.
TEST_F(SavedPageJourney, OpenOrDeleteDeletesTheChosenPage)
{
    const std::string name = "qapage-delete";
    kxshelltest::ForgetUserPage(name);
    ASSERT_NE(OpenMinuteChart("600001"), nullptr);
    {
        // Says yes to what the save may ask. Its scope closes before the recording hook is set up,
        // so only the deletion's questions are counted.
        KxCommonDialogHookScope yes([](KxCommonDialogRequest&) { return IDYES; });
        ASSERT_TRUE(RunPageDialog("另存为...", name, IDOK).opened);
    }
    ASSERT_TRUE(kx::FileExists(GetPageFilePath(name)));
    std::vector<std::string> questions;
    KxCommonDialogHookScope answers([&questions](KxCommonDialogRequest& request) {
        questions.push_back(request.text);
        return IDYES;
    });
    // Both start at the failing value, so a step that does not run cannot pass for a success.
    bool chosen = false, stillListed = true;
    const PageDialogRun run = RunPageDialog(
        "打开/删除...", name, IDC_NEW_PAGE_DELETE,
        [&](CQuorDlgNewPage& dialog) { chosen = ClickListedPage(dialog, name); },
        [&](CQuorDlgNewPage& dialog) {
            // Looked up while the dialog is still open after 删除, before RunPageDialog cancels it;
            // this shows the list itself was refreshed.
            auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_NEW_PAGE_LIST));
            stillListed = list->FindStringExact(-1, name.c_str()) >= 0;
        });
    ASSERT_TRUE(run.opened);
    EXPECT_TRUE(run.stayed) << "删除 closed the dialog";
    EXPECT_FALSE(stillListed) << "the deleted page is still listed";
    EXPECT_TRUE(chosen) << "打开/删除 lists no " << name;
    // Exactly one question, with the page's name in it: the deletion is confirmed once.
    EXPECT_EQ(questions, std::vector<std::string>{"确定要删除页面\"" + name + "\"吗？"});
    PageInfo stored;
    EXPECT_FALSE(GetPageSettingFile().GetPageInfo(name, &stored)) << "the page is still registered";
    EXPECT_FALSE(kx::FileExists(GetPageFilePath(name))) << "the page file is still there";
    EXPECT_EQ(FindOpenPage(name), nullptr) << "the deleted page is still open";
    kxshelltest::ForgetUserPage(name);
}

}  // namespace savedpagejourney
