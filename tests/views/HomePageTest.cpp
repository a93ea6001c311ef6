// The hot-block home page: its four panes, the start-up request and the
// lower table following the upper one after the first complete answer.
#include "ViewsTestSupport.h"

#include <KxChildFrame.h>
#include <PvHomeView.h>
#include <StSplitterWnd.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <ViewBlockPage.h>

#include <commlet/Commlet.h>

#include <gtest/gtest.h>

namespace {

class HomePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"1A0001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        // The page is made once the markets are there: it shows them at once.
        page = std::make_unique<kxviewstest::OpenPage>(RUNTIME_CLASS(CPvHomeView));
        home = dynamic_cast<CPvHomeView*>(page->view);
        ASSERT_NE(home, nullptr);
    }
    void TearDown() override
    {
        kxviewstest::FinishPendingRequests();
        page.reset();
        kxviewstest::FinishPendingRequests();
        ReleaseAllMarkets();
    }
    CViewCutPage* Pane(int row, int col)
    {
        ST_SplitterWnd* splitter = home->GetSplitter();
        return splitter ? dynamic_cast<CViewCutPage*>(splitter->GetPane(row, col)) : nullptr;
    }
    LRESULT Deliver(int32_t event, uint32_t handle)
    {
        static const uint8_t answer[24] = {};
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.handle = handle;
        notify.event = event;
        notify.data = answer;
        notify.currentLength = sizeof answer;
        return home->OnCommData(0, reinterpret_cast<LPARAM>(&notify));
    }

    kxviewstest::HostHooksScope scope;
    std::unique_ptr<kxviewstest::OpenPage> page;
    CPvHomeView* home = nullptr;
};

TEST_F(HomePage, FourBlockPanesShowTheRankingItsFollowerAndTheTwoLeadCharts)
{
    ST_SplitterWnd* splitter = home->GetSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetRowCount(), 2);
    EXPECT_EQ(splitter->GetColumnCount(), 2);
    const struct {
        int row;
        int col;
        int32_t kind;
        int32_t parameter;
    } panes[] = {{0, 0, 272, 320}, {1, 0, 272, 512}, {0, 1, 18, 0}};
    for (const auto& p : panes) {
        CViewCutPage* pane = Pane(p.row, p.col);
        ASSERT_TRUE(pane && dynamic_cast<CViewBlockPage*>(pane)) << p.row << p.col;
        EXPECT_EQ(pane->GetPageItem()->value0, p.kind) << p.row << p.col;
        EXPECT_EQ(pane->GetPageItem()->value1, p.parameter) << p.row << p.col;
    }
    // Without a Shenzhen market its lead chart has no security to show.
    EXPECT_NE(dynamic_cast<CViewBlockPage*>(Pane(1, 1)), nullptr);
    int width = 0;
    int minimum = 0;
    splitter->GetColumnInfo(0, width, minimum);
    EXPECT_EQ(width, CPvHomeView::kSideWidth);
    // The upper table has no rows yet: the lower one starts without a code.
    EXPECT_EQ(Pane(1, 0)->GetPageItem()->name[0], '\0');
    EXPECT_EQ(home->ChangeStockAll(34, nullptr, 1), 0);
}

TEST_F(HomePage, OnlyACompleteAnswerAfterTheStartUpRequestStartsTheFollowUp)
{
    EXPECT_EQ(home->GetStartState(), 0);
    // Before the start-up request an answer starts nothing.
    EXPECT_EQ(Deliver(4, 77), -2);
    EXPECT_EQ(home->GetStartState(), 0);
    home->SendMessage(WM_TIMER, reinterpret_cast<WPARAM>(home), 0);
    EXPECT_EQ(home->GetStartState(), 2);
    EXPECT_EQ(Deliver(3, 77), 0);
    EXPECT_EQ(home->GetStartState(), 2);
    EXPECT_EQ(Deliver(4, 77), -2);
    EXPECT_EQ(home->GetStartState(), 3);
}

}  // namespace
