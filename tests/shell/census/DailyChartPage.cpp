/*
 * Starts a synthetic market at minute 900 (15:00) and brings one security's daily chart up in it.
 * The page opens first, then takes the security, and the frame is refreshed once pending messages
 * have run. The caller's struct is filled along the way, so after a failure it can hold a frame
 * but no chart.
 */
#include "DailyChartPage.h"

#include <KxChildFrame.h>
#include <PageOpening.h>
#include <QuorMainRequests.h>

#include <CutTechAnalysis.h>
#include <OverlayStock.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <ViewCutPage.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

namespace kxshelltest {

kxtest::FixtureOptions AfterTheCloseMarket()
{
    kxtest::FixtureOptions options;
    options.market = {.seed = 21, .securities = 200, .tradingDate = 20240105};
    options.clockMinute = 15 * 60;
    return options;
}

// Reads six characters of code unconditionally, so shorter strings are not allowed.
bool OpenDailyChart(const char* code, DailyChart& out)
{
    out.frame = shellpages::OpenPageByType(-1, TRUE);
    auto* page = out.frame ? dynamic_cast<CViewCutPage*>(out.frame->GetCurrentCutPage()) : nullptr;
    const StockCode wanted{0x1101, {code[0], code[1], code[2], code[3], code[4], code[5]}};
    StockCodeInfo* stock = GetStock(&wanted, false);
    if (!page || !stock) {
        ADD_FAILURE() << "no technical-analysis page for " << code;
        return false;
    }
    PageItem item{};
    item.Clear();
    item.value0 = 105;
    item.code = stock->code;
    page->ShowStockPage(&item, true, true, 0, 0, false);
    page->MoveMainObject(CRect(), -1);
    KxPumpMessagesFor(2000);  // the page's own first requests go out first
    // The frame asks its pages for their data (and lays them out again), as after a page is opened.
    out.frame->SendMessage(g_msgGetQuorMain, g_msgGetQuorMain + kQuorMainRefreshAll, 0);
    // Looked up afresh, so that out does not depend on the page pointer from before the pumping
    // and the refresh.
    out.page = dynamic_cast<CViewCutPage*>(out.frame->GetCurrentCutPage());
    out.chart = out.page ? dynamic_cast<CCutTechAnalysis*>(out.page->GetOwnCut(kCutTechAnalysis)) : nullptr;
    CCutTechAnalysis* chart = out.chart;
    // A missing chart fails at once without the ten-second wait; 11 bars are the fewest that pass.
    if (!chart || !KxPumpMessagesUntil(
                      [chart] { return !chart->Stocks().empty() && chart->Stocks().front()->count > 10; }, 10000)) {
        ADD_FAILURE() << "the daily chart of " << code << " received no bars";
        return false;
    }
    return true;
}

}  // namespace kxshelltest
