// The page frame's commands of the server stock picks (27189, and 27190 for
// the system stock pool) and of the A/H comparison (28792): each window
// opens once, and the picks request leaves through the active page frame.
#include "PageTestSupport.h"

#include <BlockDialogSeams.h>
#include <ServiceWiring.h>
#include <Stock2HKDlg.h>
#include <StockManager.h>
#include <VlmDlgSrvCondition.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

namespace quotewindowcommandtest {

using namespace pagetest;

TEST(QuoteWindowCommandTest, EachWindowOpensOnceAndThePicksAskThroughThePage)
{
    PageProgram program{{{kPageTypeReport, RUNTIME_CLASS(SendingFrame), RUNTIME_CLASS(RecordingView)}}};
    CKxChildFrame* page = shellpages::OpenPageByType(kPageTypeReport, TRUE);
    ASSERT_NE(page, nullptr);
    page->MDIActivate();
    // Other tests reset the seams the start-up wiring fills.
    ConnectShellServices();
    InstallBlockDialogSeams();
    ASSERT_TRUE(kx::ReplaceFileAtomically(ServerConditionFile(), "[技术]\r\n放量突破=成交量放大\r\n"));
    kx::FlushProfileCache();
    SendingFrame::sent.clear();

    page->SendMessage(WM_COMMAND, 27189);
    VlmDlgSrvCondition* picks = ServerConditionWindowPointer();
    ASSERT_NE(picks, nullptr);
    page->SendMessage(WM_COMMAND, 27189);
    EXPECT_EQ(ServerConditionWindowPointer(), picks);
    ASSERT_EQ(SendingFrame::sent.size(), 1u) << "the first condition, asked once";
    EXPECT_EQ(SendingFrame::sent[0].first.size(), 64u);
    EXPECT_EQ(SendingFrame::sent[0].first.substr(24, 8), "放量突破");
    EXPECT_EQ(SendingFrame::sent[0].second, 1);

    page->SendMessage(WM_COMMAND, 27190);
    ASSERT_EQ(SendingFrame::sent.size(), 2u);
    EXPECT_EQ(kx::ReadAt<uint32_t>(SendingFrame::sent[1].first.data(), 4), 27190u);
    EXPECT_EQ(SendingFrame::sent[1].first.substr(24, 10), "系统股票池");

    page->SendMessage(WM_COMMAND, 28792);
    CStock2HKDlg* compare = Stock2HKDlgPointer();
    ASSERT_NE(compare, nullptr);
    page->SendMessage(WM_COMMAND, 28792);
    EXPECT_EQ(Stock2HKDlgPointer(), compare);

    picks->DestroyWindow();
    compare->DestroyWindow();
    EXPECT_EQ(ServerConditionWindowPointer(), nullptr);
    EXPECT_EQ(Stock2HKDlgPointer(), nullptr);
}

}  // namespace quotewindowcommandtest
