// The main commands that the page's own cut page carries out: the cell
// splits, the export, the right panel and the synthetic double click's
// target.
#include "PageTestSupport.h"

#include <CutPageBox.h>
#include <CutPageCommands.h>
#include <MainCommands.h>
#include <SharedWindows.h>

#include <PublicData.h>
#include <SharedRecords.h>
#include <ViewCutPage.h>
#include <ViewGridHooks.h>

#include <kxplat/CmdUI.h>

#include <gtest/gtest.h>

namespace cutpagecommandstest {

using pagetest::CommandFrame;

// A cut page that notes the operations the frame asks of it.
class NotingCutPage : public ::CViewCutPage {
    DECLARE_DYNCREATE(NotingCutPage)
public:
    static inline std::vector<std::string> calls;
    ::CViewCutPage* SplitIntoColumns(int which) override
    {
        calls.push_back("columns " + std::to_string(which));
        return nullptr;
    }
    ::CViewCutPage* SplitIntoRows(int which) override
    {
        calls.push_back("rows " + std::to_string(which));
        return nullptr;
    }
    void ClosePane() override { calls.push_back("close"); }
    void ExportPage() override { calls.push_back("export"); }
    int ChangeStockAll(int reason, const StockCodeInfo*, int send) override
    {
        calls.push_back("stock " + std::to_string(reason) + " send " + std::to_string(send));
        return 0;
    }
    void OnFocusChange(int how) override { calls.push_back("focus " + std::to_string(how)); }
    void NotifyObjects(const StockCodeInfo* stock) override
    {
        calls.push_back("objects " + (stock ? stock->code.GetCodeString() : std::string("none")));
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDBLCLK)
            calls.push_back("double click " + std::to_string(wParam) + " flag " + std::to_string(SyntheticInputFlag()));
        return ::CViewCutPage::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(NotingCutPage, CViewCutPage)

class CutPageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        ASSERT_NE(page, nullptr);
        view = dynamic_cast<NotingCutPage*>(page->GetCurrentCutPage());
        ASSERT_NE(view, nullptr);
        NotingCutPage::calls.clear();
        settings = GetPublicData();
        savedOptions = settings->m_dwOptions;
    }
    void TearDown() override { settings->m_dwOptions = savedOptions; }
    void Command(UINT id) { page->SendMessage(WM_COMMAND, id); }

    pagetest::PageProgram program{
        {{kPageTypeReport, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(NotingCutPage)}}};
    CKxChildFrame* page = nullptr;
    NotingCutPage* view = nullptr;
    CPublicData* settings = nullptr;
    uint32_t savedOptions = 0;
};

TEST_F(CutPageCommandsTest, CellCommandsSplitDeleteZoomAndExportThePage)
{
    for (UINT id : {30192u, 30194u, 30193u, 30195u, 30196u, 30197u, 30250u})
        Command(id);
    EXPECT_EQ(NotingCutPage::calls, (std::vector<std::string>{"columns 1", "columns 0", "rows 1", "rows 0", "close",
                                                              "columns 30197", "export"}));
}

TEST_F(CutPageCommandsTest, TheRightPanelSwitchTogglesBothOptionBitsAndAsksThePage)
{
    std::vector<int> shown;
    ViewHostHooks& hooks = GetViewHostHooks();
    const auto saved = hooks.showRightPanel;
    hooks.showRightPanel = [&](CWnd*, int show, int) { shown.push_back(show); };
    settings->ClearOptionBits(0x20000080, 0);
    Command(30184);
    EXPECT_EQ(settings->m_dwOptions & 0x20000080, 0x20000080u);
    Command(30184);
    EXPECT_EQ(settings->m_dwOptions & 0x20000080, 0u);
    EXPECT_EQ(shown, (std::vector<int>{1, 0}));
    hooks.showRightPanel = saved;
}

TEST_F(CutPageCommandsTest, SyntheticDoubleClicksGoToTheLinkedViewWithTheFlagSet)
{
    Command(30031);
    EXPECT_TRUE(NotingCutPage::calls.empty()) << "no linked view and no table: no target";
    auto* linked = new NotingCutPage;
    ASSERT_TRUE(linked->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 100, 100), view, 0, nullptr));
    ::CViewCutPage::LinkViews(view, linked);
    for (UINT id : {30030u, 30031u, 30032u, 30033u})
        Command(id);
    EXPECT_EQ(NotingCutPage::calls, (std::vector<std::string>{"double click 4 flag 1", "double click 5 flag 1",
                                                              "double click 2 flag 1", "double click 3 flag 1"}));
    EXPECT_EQ(SyntheticInputFlag(), 0);
    ::CViewCutPage::LinkViews(view, nullptr);
    ::CViewCutPage::LinkViews(linked, nullptr);
    linked->DestroyWindow();
}

TEST_F(CutPageCommandsTest, ASplitPageAsksItsCutPageAgainAndTellsItWhenTheFocusMoves)
{
    page->SetPageType(kPageTypeSplit);
    page->RefreshPageRequests();
    EXPECT_EQ(NotingCutPage::calls, std::vector<std::string>{"stock 41 send 1"});

    NotingCutPage::calls.clear();
    page->AddPageView(view);
    page->SetFocusView(nullptr);
    page->SetFocusView(view);
    page->SetFocusView(view);
    EXPECT_EQ(NotingCutPage::calls, std::vector<std::string>{"focus 2"}) << "once, when the focus moved";

    NotingCutPage::calls.clear();
    page->SetPageType(kPageTypeReport);
    page->RefreshPageRequests();
    EXPECT_TRUE(NotingCutPage::calls.empty()) << "other pages ask the page for all its data";
}

TEST_F(CutPageCommandsTest, TheFrameKeepsOneDataBoxAndHandsASecurityToItsDocumentsViews)
{
    CCutPageBox* box = page->GetDataBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(page->GetDataBox(), box);
    EXPECT_EQ(box->GetParent(), page);
    EXPECT_FALSE(box->IsWindowVisible()) << "shown only with values";
    EXPECT_EQ(GetViewHostHooks().framePageBox(page), box) << "the views reach it through the start-up's hook";

    EXPECT_EQ(page->GetPageObjectView(), view);
    StockCodeInfo stock;
    stock.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '1'}};
    EXPECT_EQ(BroadcastToPageViews(page, &stock), 1);
    EXPECT_EQ(NotingCutPage::calls, std::vector<std::string>{"objects 600001"});
    EXPECT_EQ(BroadcastToPageViews(nullptr, &stock), 0);
}

// What a state handler sets.
class RadioProbe : public CCmdUI {
public:
    int checked = -1;
    void SetRadio(BOOL on) override { checked = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

TEST_F(CutPageCommandsTest, TheStockListPeriodsShowTheRadioOfThePageItem)
{
    const auto state = [this](UINT id) {
        RadioProbe probe;
        probe.m_nID = id;
        probe.DoUpdate(page, FALSE);
        return probe.checked;
    };
    PageItem item{};
    item.value0 = 272;
    item.value1 = 27325 | 0x100;
    view->SetPageItem(&item);
    EXPECT_EQ(state(27325), 1);
    EXPECT_EQ(state(27321), 0);
    item.value0 = 36;
    view->SetPageItem(&item);
    EXPECT_EQ(state(27325), -1) << "another kind of page leaves the items alone";
    EXPECT_EQ(state(27332), -1) << "no grid: no check";
}

TEST(CutPageCommandIds, OtherWindowsAndOtherIdsAreLeftAlone)
{
    CWnd plain;
    EXPECT_TRUE(RunCutPageCommand(30192, &plain)) << "one of them, without a cut page to do it";
    EXPECT_TRUE(RunCutPageCommand(30150, nullptr));
    EXPECT_FALSE(RunCutPageCommand(30198, &plain));
    EXPECT_EQ(DoubleClickTarget(&plain), nullptr);
}

}  // namespace cutpagecommandstest
