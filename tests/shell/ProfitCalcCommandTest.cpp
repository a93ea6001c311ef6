// The page frame's command 30269 runs the floating profit calculator, whose
// quote requests leave through the active page frame.
#include "PageTestSupport.h"

#include <ExchangeRecords.h>
#include <ProfitCalcDlg.h>
#include <ServiceWiring.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <ModalLoopDriver.h>
#include <TestMarkets.h>

#include <gtest/gtest.h>

namespace profitcommandtest {

using namespace pagetest;

TEST(ProfitCalcCommandTest, TheCommandRunsTheCalculatorAndItsRequestsGoThroughThePage)
{
    PageProgram program{{{kPageTypeReport, RUNTIME_CLASS(SendingFrame), RUNTIME_CLASS(RecordingView)}}};
    CKxChildFrame* page = shellpages::OpenPageByType(kPageTypeReport, TRUE);
    ASSERT_NE(page, nullptr);
    // The calculator's requests leave through the active page, so this frame must be active before
    // the dialog opens.
    page->MDIActivate();
    // Other tests reset the page frame's dialog seams the start-up wiring fills.
    ConnectShellServices();
    ReleaseAllMarkets();
    // The calculator takes the security's name for its caption from this market data.
    kxtest::AddTestMarket(0x1100, "上海", 1000, {{0x1101, "600000", "蒲帆银行"}});
    // The list is static and survives earlier tests, so it is cleared to make the count of one
    // below exact.
    SendingFrame::sent.clear();
    std::string caption;
    // The command does not return until the dialog closes, so the driver has to be waiting before
    // it is sent.
    kxtest::ModalLoopDriver driver([] { return dynamic_cast<CProfitCalcDlg*>(CWnd::GetActiveWindow()) != nullptr; },
                                   [&caption] {
                                       auto* dialog = dynamic_cast<CProfitCalcDlg*>(CWnd::GetActiveWindow());
                                       DragDataRecord drag;
                                       drag.stock = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
                                       // The record is a local. That works because SendMessage
                                       // returns only after the dialog has handled it.
                                       dialog->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&drag));
                                       dialog->GetWindowText(caption);
                                       dialog->SetDlgItemText(1027, "10");
                                       dialog->SetDlgItemText(1034, "100");
                                       dialog->SendMessage(WM_COMMAND, 10009, 0);
                                       dialog->SendMessage(WM_COMMAND, 10081, 0);
                                   });
    page->SendMessage(WM_COMMAND, 30269);
    // Shows that the dialog really appeared; otherwise the checks below would fail without saying
    // why.
    EXPECT_TRUE(driver.Acted());
    EXPECT_EQ(caption, "浮动盈亏计算器 [ 600000 蒲帆银行 ] ");
    // Asserted rather than expected, because the next lines index the first entry.
    ASSERT_EQ(SendingFrame::sent.size(), 1u);
    EXPECT_EQ(SendingFrame::sent[0].first.size(), 28u);
    EXPECT_EQ(SendingFrame::sent[0].second, 1);
    // The markets are shared by all tests in the process, so the test security is removed again.
    ReleaseAllMarkets();
}

}  // namespace profitcommandtest
