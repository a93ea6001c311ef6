// The right-side panel: its tab sets by panel type and market class, tab
// switching from clicks and keys, and the placing grid of ex-rights events.
#include "ViewsTestSupport.h"

#include <ExRights.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <RightPlacing.h>
#include <ShellTestSupport.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <TabRight.h>
#include <ViewRight.h>

#include <gtest/gtest.h>

namespace {

using kxviewstest::HostWindow;

// The options, the ex-rights table and the markets are shared by the whole process, so TearDown
// resets them. Otherwise stocks and events from one test would show up in the next.
class RightPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = new CViewRight;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 220, 320), &host, 0xE900, nullptr));
        strip = view->GetTabStrip();
        ASSERT_NE(strip, nullptr);
        strip->AttachView(view, nullptr);
    }
    void TearDown() override
    {
        GetPublicData()->m_dwOptions = savedOptions;
        ReplaceExRightTable({});
        ReleaseAllMarkets();
    }
    // Joins the tab captions with single spaces, which lets a test compare the whole set and its
    // order in one string. An empty strip gives "".
    std::string Captions()
    {
        std::string text;
        for (int i = 0; i < strip->GetItemCount(); ++i)
            text += (i ? " " : "") + strip->GetItem(i)->Text;
        return text;
    }
    // Needs at least one tab; with none the index would be -1.
    int LastKind() { return strip->PanelKindAt(strip->GetItemCount() - 1); }
    // The notice lives on the stack and is passed by address, so it has to be sent, not posted.
    void Notify(int index, int32_t code)
    {
        CoolTabNotice notice{code, strip};
        view->SendMessage(g_msgTabActiveChange, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&notice));
    }

    kxviewstest::HostHooksScope scope;
    HostWindow host{240, 340};
    CViewRight* view = nullptr;
    CTabRight* strip = nullptr;
    // Read when the fixture is constructed, before SetUp or a test can change the options.
    const uint32_t savedOptions = GetPublicData()->m_dwOptions;
};

TEST_F(RightPanel, TheDefaultSetHasItsHeaderWindows)
{
    // No BuildPanelTabs call comes first: this is the set the strip has right after creation.
    EXPECT_EQ(Captions(), "笔 价 指 值 配 成 财");
    for (int kind : {kPanelChartValue, kPanelPlacing, kPanelFinance})
        EXPECT_NE(view->FindPanelWindow(kind), nullptr) << kind;
    // A second window of a kind is refused and the first one kept.
    CWnd* kept = view->FindPanelWindow(kPanelPlacing);
    // The second window is created completely, so the refusal can only be due to its kind being
    // taken. Ownership is handed over in the call even though it returns false.
    auto second = std::make_unique<CDefRightPlacing>();
    ASSERT_TRUE(second->CreateHeader(view, kPanelPlacing));
    EXPECT_FALSE(view->RegisterPanelWindow(kPanelPlacing, std::move(second)));
    EXPECT_EQ(view->FindPanelWindow(kPanelPlacing), kept);
}

TEST_F(RightPanel, TheTabsFollowThePanelTypeAndTheMarketClass)
{
    // Panel type 3 leaves out tabs that type 5 has for the same market, and the option removes
    // only the cost tab at the end. Markets 0x2103 and 0x2101 have identical captions but a
    // different last panel, which is why the kind is checked as well as the text.
    const struct {
        int panelType;
        uint16_t market;
        uint32_t options;
        const char* captions;
        int lastKind;
        int answer;
    } cases[] = {
        {5, 0x1101, 0, "笔 价 势 指 配 财 值 成", kPanelCost, 0},
        {5, 0x1101, kOptionNoCostPanel, "笔 价 势 指 配 财 值", kPanelChartValue, 0},
        {3, 0x1101, 0, "笔 价 指 配 财 值", kPanelChartValue, 0},
        {5, 0x2103, 0, "笔 价 势 买 卖 关 值", kPanelHkValue, 0},
        {5, 0x2101, 0, "笔 价 势 买 卖 关 值", kPanelValue, 0},
        {3, 0x8101, 0, "笔", kPanelTicks, 1},
        {5, 0x8101, 0, "笔 势", kPanelTrend, 1},
        {5, 0x4101, 0, "笔 价 势", kPanelTrend, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.panelType) + " " + std::to_string(c.market));
        // Built from the saved options each time, so the option set for one row does not carry
        // over to the next.
        GetPublicData()->m_dwOptions = savedOptions | c.options;
        // Forgets the last panel type to force a rebuild. Without it the second row, which has the
        // same type and market as the first, would leave the old tabs in place.
        strip->m_nPanelType = -1;
        EXPECT_EQ(strip->BuildPanelTabs(FALSE, c.panelType, c.market), c.answer);
        EXPECT_EQ(Captions(), c.captions);
        EXPECT_EQ(LastKind(), c.lastKind);
    }
    // An index shows only its trend, and nothing on the quote panel types.
    strip->m_nPanelType = -1;
    strip->BuildPanelTabs(TRUE, 5, 0x1100);
    EXPECT_EQ(Captions(), "势");
    strip->m_nPanelType = -1;
    strip->BuildPanelTabs(TRUE, 3, 0x1100);
    // An empty string means that the strip has no tabs at all.
    EXPECT_EQ(Captions(), "");
}

TEST_F(RightPanel, TheSameTypeAndClassLeaveTheTabsAndTheCurrentTabAlone)
{
    strip->BuildPanelTabs(FALSE, 5, 0x1101);
    // A marker tab that no tab set contains: it survives only as long as the tabs are not rebuilt.
    strip->InsertItem(9, -1, "标记", 0, nullptr);
    strip->SetCurSel(2);
    // 0x1102 is a different market from 0x1101 but of the same class, so nothing may be rebuilt
    // and the current tab stays.
    EXPECT_EQ(strip->BuildPanelTabs(FALSE, 5, 0x1102), 0);
    EXPECT_GE(strip->FindItemByText("标记"), 0);
    EXPECT_EQ(strip->GetCurSel(), 2);
    // The new panel type forces a rebuild, which removes the marker.
    strip->BuildPanelTabs(FALSE, 6, 0x1102);
    EXPECT_EQ(strip->FindItemByText("标记"), -1);
}

TEST_F(RightPanel, AClickChangesThePanelOnceAndThePlusKeySwitchesTabsFromEitherGrid)
{
    strip->BuildPanelTabs(FALSE, 5, 0x1101);
    // The search takes the panel kind packed into a pointer-sized value, not an index or a
    // caption.
    const int placing = strip->FindPanelTab(reinterpret_cast<void*>(intptr_t{kPanelPlacing}));
    ASSERT_GE(placing, 0);
    // The repeat notice a click ends with changes nothing.
    Notify(placing, kTabSelectedAgain);
    // The panel is still the quote one, so only the kTabSelected notice below switches it.
    EXPECT_EQ(view->GetPanelKind(), kPanelQuote);
    Notify(placing, kTabSelected);
    EXPECT_EQ(view->GetPanelKind(), kPanelPlacing);

    // The two small grids of the panel: placing and order book.
    strip->CreatePanelWindow(view, kPanelOrderBook, -1);
    strip->SetCurSel(placing);
    for (int kind : {kPanelPlacing, kPanelOrderBook}) {
        auto* header = dynamic_cast<CDefRightBase*>(view->FindPanelWindow(kind));
        ASSERT_TRUE(header && header->m_pGrid) << kind;
        const int before = strip->GetCurSel();
        // The key goes to the grid, which would have the focus in use, and has to find its way
        // from there to the tab strip.
        header->m_pGrid->SendMessage(WM_KEYDOWN, VK_ADD, 0);
        // The remainder makes plus on the last tab go round to the first.
        EXPECT_EQ(strip->GetCurSel(), (before + 1) % strip->GetItemCount()) << kind;
        // Switching by key has to change the view's panel as well, not just the highlighted tab.
        EXPECT_EQ(view->GetPanelKind(), strip->PanelKindAt(strip->GetCurSel()));
    }
    // Minus from the first tab wraps to the last.
    strip->SetCurSel(0);
    view->SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    EXPECT_EQ(strip->GetCurSel(), strip->GetItemCount() - 1);
}

TEST(PlacingEvent, ListsTheNonZeroPartsPerTenShares)
{
    // Amounts are kept per share and shown per ten: 0.3 becomes 3, 0.15 becomes 1.5 and 0.25
    // becomes 2.5. The price of 3.5 is shown unscaled. Parts that are zero are left out, so a
    // record with none of them shows only its date, with a two-digit year.
    const struct {
        ExRightRecord record;
        const char* text;
    } cases[] = {
        {MakeExRightRecord(20050630, 0.3f, 0, 0, 0.15f), "05/06/30 10送3 10派1.5元"},
        {MakeExRightRecord(19991231, 0, 0.25f, 3.5f, 0), "99/12/31 10配2.5 配价3.5元"},
        {MakeExRightRecord(20100104, 0, 0, 0, 0), "10/01/04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPlacingEvent(c.record), c.text);
}

std::vector<ExRightRecord> Events(int count)
{
    std::vector<ExRightRecord> events;
    for (int i = 0; i < count; ++i)
        events.push_back(MakeExRightRecord(20010601 + 10000 * i, 0.1f * float(i + 1), 0, 0, 0.05f));
    return events;
}

TEST_F(RightPanel, ThePlacingGridHasOneRowPerEventOfTheShownSecurity)
{
    // The stocks have to be loaded first, because GetStock below looks them up by code.
    ApplyFreshBlock(ShanghaiBlock(20240102, {{"600000", "蒲帆银行", 0x1101}, {"600004", "碧源机场", 0x1101}}));
    ReplaceExRightTable({{"600000", Events(5)}, {"600004", Events(2)}});
    const StockCode first = MakeCode(0x1101, "600000");
    const StockCode second = MakeCode(0x1101, "600004");
    auto* header = dynamic_cast<CDefRightPlacing*>(view->FindPanelWindow(kPanelPlacing));
    ASSERT_NE(header, nullptr);
    CKxGridTable* grid = header->GetGrid(GetStock(&first, false));
    ASSERT_NE(grid, nullptr);
    // The heading rows are part of the row count, so they are subtracted to count events.
    const int fixed = grid->GetFixedRowCount();
    EXPECT_EQ(grid->GetRowCount() - fixed, 5);
    // The first event has 0.1 and 0.05 per share, which is 1 and 0.5 per ten.
    EXPECT_EQ(grid->GetItemText(fixed, 0), "01/06/01 10送1 10派0.5元");

    // Fills the same grid again for the other stock: the count must drop from 5 to 2, with no rows
    // of the first stock left.
    header->GetGrid(GetStock(&second, false));
    EXPECT_EQ(grid->GetRowCount() - fixed, 2);
    EXPECT_EQ(grid->GetItemText(fixed + 1, 0), "02/06/01 10送2 10派0.5元");

    // The picture: the placing panel above the tabs of a Shanghai stock.
    strip->BuildPanelTabs(FALSE, 5, 0x1101);
    view->OnRightPanelKind(kPanelPlacing);
    CRect client;
    view->GetClientRect(&client);
    // The strip takes the bottom 22 pixels and the panel ends one pixel above it. With a client
    // height of 320 the panel covers 0 to 297 and the strip 298 to 320.
    strip->MoveWindow(0, client.bottom - 22, client.Width(), 22);
    header->MoveWindow(0, 0, client.Width(), client.bottom - 23);
    header->ShowWindow(SW_SHOW);
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(host.GetSafeHwnd(), "right-panel.png").empty());
}

}  // namespace
