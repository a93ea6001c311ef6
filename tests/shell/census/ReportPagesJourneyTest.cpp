// Report pages and tables that keep what the user asked for, through the
// program's own start-up against the synthetic market: the combined ranking
// a quick number opens, and what the tables' pages print.
#include "JourneyInput.h"
#include "MarketProgram.h"
#include "ShellTestSupport.h"

#include <GuiTestSupport.h>

#include <CombinedRanking.h>
#include <KxChildFrame.h>
#include <KxGridTable.h>
#include <TabManagerWnd.h>
#include <ViewCutPage.h>
#include <ViewMulti.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reportpagesjourney {

using kxshelltest::Click;

class ReportPagesJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    // The start page's table holds the keyboard, as after the user's click.
    void ClickStartTable()
    {
        CKxGridTable* grid = kxshelltest::TableOf(kxshelltest::ActiveCutPage());
        ASSERT_NE(grid, nullptr);
        RECT first{};
        ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), 1, &first));
        Click(grid, first);
        KxPumpMessagesFor(100);
    }

    // The page in front is a combined ranking whose caption names the market.
    static bool RankingPageInFront(const std::string& market)
    {
        auto* page = dynamic_cast<CViewMulti*>(kxshelltest::ActiveCutPage());
        std::string caption;
        if (page && page->GetMultiMode() == kMultiRanking)
            page->GetCaptionText(caption);
        return caption == market + "综合排名";
    }

    // A click on the page's window tab, as the user brings it forward.
    void ClickPageTab(CKxChildFrame* page)
    {
        CTabManagerWnd* strip = CTabManagerWnd::Current();
        ASSERT_NE(strip, nullptr) << "the main window shows no window tabs";
        const auto tabOf = [strip](CKxChildFrame* frame) {
            for (int tab = 0; tab < strip->TabCount(); ++tab)
                if (strip->TabFrame(tab) == frame)
                    return tab;
            return -1;
        };
        // A page opened by its type gets its tab, chosen, at the strip's next refresh.
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] { return tabOf(page) >= 0 && strip->Tabs().GetCurSel() == tabOf(ActiveKxFrame(nullptr)); }, 5000))
            << "the strip did not catch up with the open pages";
        const int tab = tabOf(page);
        CRect rect;
        ASSERT_TRUE(strip->Tabs().GetItemRect(tab, &rect));
        kxtest::Click(strip->Tabs().m_hWnd, rect.CenterPoint());
        EXPECT_TRUE(KxPumpMessagesUntil([page] { return ActiveKxFrame(nullptr) == page; }, 5000))
            << "the tab did not bring its page forward";
    }

    kxshelltest::MarketProgram program;
};

bool EveryRankingHasRows()
{
    for (const CombinedRankingItem& ranking : CombinedRankingTable())
        if (!ranking.table || ranking.table->GetRowCount() <= ranking.table->GetFixedRowCount())
            return false;
    return true;
}

TEST_F(ReportPagesJourney, AQuickNumberOfTheEightiesShowsTheNineRankingsFilledByTheMarket)
{
    ClickStartTable();
    kxshelltest::TypeAndConfirm("81");
    ASSERT_TRUE(KxPumpMessagesUntil(
        [] {
            auto* page = dynamic_cast<CViewMulti*>(kxshelltest::ActiveCutPage());
            return page && page->GetMultiMode() == kMultiRanking;
        },
        10000))
        << "no combined ranking page in front";
    EXPECT_TRUE(KxPumpMessagesUntil(EveryRankingHasRows, 15000)) << "a ranking stayed empty";
    const std::vector<std::string> headings = {"今日涨幅排名",   "快速涨幅排名", "今日委比前几名",
                                               "今日跌幅排名",   "快速跌幅排名", "今日委比后几名",
                                               "今日震幅排名",   "今日量比排名", "今日总金额排名"};
    std::vector<std::string> shown;
    for (const CombinedRankingItem& ranking : CombinedRankingTable()) {
        shown.push_back(ranking.name);
        ASSERT_NE(ranking.table, nullptr);
        EXPECT_TRUE(ranking.table->IsWindowVisible()) << ranking.name;
        const StockCodeInfo* first = ranking.table->GetRowStock(ranking.table->GetFixedRowCount());
        ASSERT_NE(first, nullptr) << ranking.name;
        EXPECT_TRUE(program.Market().Find(first->code)) << ranking.name;
    }
    // The quick rankings name the answer's minutes.
    shown[1] = shown[1].find("分钟涨幅排名") != std::string::npos ? "快速涨幅排名" : shown[1];
    shown[4] = shown[4].find("分钟跌幅排名") != std::string::npos ? "快速跌幅排名" : shown[4];
    EXPECT_EQ(shown, headings);
    std::string caption;
    kxshelltest::ActiveCutPage()->GetCaptionText(caption);
    EXPECT_NE(caption.find("综合排名"), std::string::npos) << caption;
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "combined-ranking.png");
}

// A second market's number on a ranking page lays the same nine tables out
// again; the next ranking opened from the start page then rebuilds that
// page's grid, which must free each table once.
TEST_F(ReportPagesJourney, RankingNumbersOnTheRankingPageAndAgainFromTheTableKeepTheProgramAlive)
{
    ClickStartTable();
    kxshelltest::TypeAndConfirm("85");
    ASSERT_TRUE(KxPumpMessagesUntil([] { return RankingPageInFront("上证债券"); }, 10000));
    kxshelltest::TypeAndConfirm("80");
    ASSERT_TRUE(KxPumpMessagesUntil([] { return RankingPageInFront("A股"); }, 10000));
    ClickPageTab(program.StartPage());
    ClickStartTable();
    kxshelltest::TypeAndConfirm("83");
    ASSERT_TRUE(KxPumpMessagesUntil([] { return RankingPageInFront("深证Ａ股"); }, 10000));
    EXPECT_TRUE(KxPumpMessagesUntil(EveryRankingHasRows, 15000)) << "a ranking stayed empty";
}

}  // namespace reportpagesjourney
