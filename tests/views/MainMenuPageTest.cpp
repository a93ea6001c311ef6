// The main-menu page: its levels and headers, Enter and Esc through the
// tree, the entries' command texts and the keys it hands to the frame.
#include "ViewsTestSupport.h"

#include <ChildFrame.h>
#include <DrawList.h>
#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <ShellTestSupport.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <ViewCutPage.h>
#include <ViewMenuPage.h>

#include <gtest/gtest.h>

namespace {

// A page frame that only records the commands it receives.
class RecordingFrame : public CChildFrame {
    // OpenPage is given this class as a CRuntimeClass, so the frame must be creatable by MFC
    // without the test calling its constructor.
    DECLARE_DYNCREATE(RecordingFrame)
public:
    // Static because the test does not construct the frame itself; it must be cleared before use,
    // as it outlives each frame.
    static std::vector<UINT> commands;
    // The low word of wParam is the command id. Returning TRUE without calling the base class ends
    // the routing here, so an exit command is recorded but not carried out.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(RecordingFrame, CChildFrame)
std::vector<UINT> RecordingFrame::commands;

// The fields are columns, rows, style codes and caption. Styles are a run of three-letter codes
// without separators, in either case: "MULinv" reads as mul and inv. A missing caption becomes
// three spaces when styles are given, but stays empty for "3", which also leaves rows at 0.
TEST(MenuLevelHeader, ReadsColumnsRowsStylesAndCaption)
{
    const struct {
        const char* text;
        int columns;
        int rows;
        uint32_t style;
        bool hasStyles;
        const char* caption;
    } cases[] = {
        {"2;10;curcenvcecolrhf;大盘分析", 2, 10,
         kListCursor | kListCentred | kListVCentred | kListByColumns | kListFixedRowHeight, true, "大盘分析"},
        {"1;-1;MULinv;报价", 1, -1, kListMultiple | kListInverse, true, "报价"},
        {"1;-1;cdf", 1, -1, kListMinimalCells, true, "   "},
        {"3", 3, 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        const MenuLevelHeader header = ParseMenuLevelHeader(c.text);
        EXPECT_EQ(header.columns, c.columns) << c.text;
        EXPECT_EQ(header.rows, c.rows) << c.text;
        EXPECT_EQ(header.style, c.style) << c.text;
        EXPECT_EQ(header.hasStyles, c.hasStyles) << c.text;
        EXPECT_EQ(header.caption, c.caption) << c.text;
    }
    // The part before the question mark is returned, and the argument is cut down to the command
    // behind it.
    std::string text = "５分钟?36;1";
    EXPECT_EQ(CViewMenuPage::SplitMenuText(text), "５分钟");
    EXPECT_EQ(text, "36;1");
}

class MainMenuPage : public ::testing::Test {
protected:
    // The markets are filled before the page is made. The hook reads page->frame at each call, so
    // it still finds the right frame after a test replaces the page.
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"1A0001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        page = std::make_unique<kxviewstest::OpenPage>(RUNTIME_CLASS(CViewMenuPage));
        menu = dynamic_cast<CViewMenuPage*>(page->frame->GetActiveView());
        ASSERT_NE(menu, nullptr);
        page->frame->MoveWindow(0, 0, 640, 480);
        menu->BuildMenuList(0);
        scope.hooks().activeChildFrame = [this] { return static_cast<CWnd*>(page->frame); };
    }
    // The selector is cleared first because a test's lambda may refer to locals that are already
    // gone. The markets are released last, after the page that could use them has closed.
    void TearDown() override
    {
        CViewMenuPage::CurrentStockSelector() = nullptr;
        kxviewstest::FinishPendingRequests();
        page.reset();
        kxviewstest::FinishPendingRequests();
        ReleaseAllMarkets();
    }
    void Choose(int entry)
    {
        menu->GetList()->SelectItem(entry, menu);
        ASSERT_EQ(menu->ExecuteSelected(), 1);
    }
    // Gives null when there is no frame or its current page is not a CViewCutPage, so callers
    // assert the result before reading it.
    static const PageItem* ShownOn(int32_t pageType)
    {
        CKxChildFrame* frame = shellpages::OpenPageByType(pageType, FALSE);
        auto* view = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
        return view ? view->GetPageItem() : nullptr;
    }

    kxviewstest::HostHooksScope scope;
    std::unique_ptr<kxviewstest::OpenPage> page;
    CViewMenuPage* menu = nullptr;
};

TEST_F(MainMenuPage, EnterOpensALevelAndEscReturnsWithItsEntrySelected)
{
    EXPECT_EQ(menu->GetTitle(), "Pellavo行情分析系统");
    ASSERT_EQ(menu->GetList()->GetTexts().size(), 8u);
    EXPECT_EQ(menu->GetList()->GetTexts()[3], "４．技术分析");
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(menu->GetSafeHwnd(), "main-menu.png").empty());
    // At the top level there is nothing to go back to: GoBack answers 0 and the level stays.
    EXPECT_EQ(menu->GoBack(), 0);
    EXPECT_TRUE(menu->IsAtTopLevel());

    // Entries count from 0, so 3 is the fourth one. Its number is not part of the new level's
    // title, and Esc selects the same entry again.
    Choose(3);
    EXPECT_EQ(menu->GetTitle(), "技术分析");
    EXPECT_EQ(menu->GetList()->GetTexts().front(), "５分钟");
    menu->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(menu->IsAtTopLevel());
    EXPECT_EQ(menu->GetTitle(), "Pellavo行情分析系统");
    EXPECT_EQ(menu->GetList()->GetCurSel(), 3);
}

TEST_F(MainMenuPage, TheIndexLevelRunsDownTwoColumnsOfTenRows)
{
    Choose(0);
    CDrawList* list = menu->GetList();
    EXPECT_EQ(list->ColumnCount(), 2);
    EXPECT_EQ(list->RowCount(), 10);
    EXPECT_EQ(list->GetTexts().size(), 19u);
    // Cells are filled down each column first: entry 18 lies in column 18 / 10 = 1 at row 18 % 10
    // = 8.
    EXPECT_EQ(list->IndexToCell(18), (ListCell{1, 8}));
}

TEST_F(MainMenuPage, ASecurityEntryAsksForTheSecurityAndCancellingShowsNothing)
{
    int askedMode = 0;
    bool accept = false;
    // The lambda captures by reference, so setting accept to true later changes its answer without
    // installing it again.
    CViewMenuPage::CurrentStockSelector() = [&](int mode, PageItem& item) {
        askedMode = mode;
        // An index keeps the index K-line kind the entry names.
        item.code = MakeCode(0x1100, "1A0001");
        return accept;
    };
    EXPECT_EQ(CViewMenuPage::OpenMenuCommand("36;1"), 0);
    EXPECT_EQ(askedMode, 0x800);
    accept = true;
    EXPECT_EQ(CViewMenuPage::OpenMenuCommand("36;1"), 1);
    const PageItem* shown = ShownOn(-1);
    ASSERT_NE(shown, nullptr);
    // The command "36;1" supplies both values: 36 arrives as value0 and 1 in the low byte of
    // value1. The mask leaves the higher bits of value1 unchecked.
    EXPECT_EQ(shown->value0, 36);
    EXPECT_EQ(shown->value1 & 0xFF, 1);
}

TEST_F(MainMenuPage, RankingAndInformationEntriesOpenTheirPages)
{
    // Accepts only mode 0x1000, so an entry that asked under another mode would count as
    // cancelled.
    CViewMenuPage::CurrentStockSelector() = [](int mode, PageItem&) { return mode == 0x1000; };
    EXPECT_EQ(CViewMenuPage::OpenMenuCommand("272;64"), 1);
    const PageItem* report = ShownOn(26201);
    ASSERT_NE(report, nullptr);
    // The entry's 64 is 0x40; the page shows it with 0x100 added, giving 0x140.
    EXPECT_EQ(report->value1, 0x140);

    // The number 80 alone opens nothing; the second number is needed and becomes value1.
    EXPECT_EQ(CViewMenuPage::OpenMenuCommand("80"), 0);
    EXPECT_EQ(CViewMenuPage::OpenMenuCommand("80;97"), 1);
    const PageItem* info = ShownOn(28491);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->value0, 80);
    EXPECT_EQ(info->value1, 97);
    // The quote-analysis entries open nothing.
    EXPECT_EQ(CViewMenuPage::OpenMenuCommand("114;768"), 0);
}

TEST_F(MainMenuPage, ExitAndF12GoToThePageFrame)
{
    // SetUp's page has an ordinary frame, so it is replaced by one with the recording frame. The
    // old menu pointer dies with it and must be fetched again.
    page.reset();
    page = std::make_unique<kxviewstest::OpenPage>(RUNTIME_CLASS(CViewMenuPage), RUNTIME_CLASS(RecordingFrame));
    menu = dynamic_cast<CViewMenuPage*>(page->frame->GetActiveView());
    ASSERT_NE(menu, nullptr);
    // The list is static and may hold commands from the frame's creation, so it is emptied just
    // before the two actions under test.
    RecordingFrame::commands.clear();
    Choose(7);
    menu->SendMessage(WM_KEYDOWN, VK_F12, 0);
    // Entry 7, the last of the eight, sends 57665, which is MFC's ID_APP_EXIT; F12 sends 29122.
    // Both have reached the frame by the time the calls return.
    EXPECT_EQ(RecordingFrame::commands, (std::vector<UINT>{57665, 29122}));
}

}  // namespace
