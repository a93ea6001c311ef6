// The data download dialog logs in to the loopback quote server on its own
// thread through the real communication library, beside the program's own
// connection, and shows the market connected; the program's connection then
// opens the library's traffic monitor.
#include "JourneySite.h"
#include "ShellTestSupport.h"

#include <DataDownload.h>
#include <KxChildFrame.h>
#include <ShellIds.h>
#include <ShellResources.h>

#include <CommConnection.h>
#include <CommDataManager.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(DataDownloadEndToEnd, TheDialogLogsInOnItsOwnThreadBesideTheProgramsConnection)
{
    // Raised by the server's handler and read by the waits below, hence atomic. The program's
    // login makes it 1 and the dialog's own makes it 2.
    std::atomic<int> logins{0};
    kxshelltest::JourneySite site([&](kxtest::QuoteConnection& c) {
        if (c.readLogin(10s).form == kxtest::QuoteLoginForm::None)
            return;
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        ++logins;
        // Further frames are read and dropped. The 50 ms limit lets the loop notice soon that the
        // site is stopping or the peer has gone.
        while (!c.raw().stopping() && !c.raw().peerClosed())
            c.readFrame(50ms);
    });
    ASSERT_TRUE(site.Ready());

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* page = ActiveKxFrame(nullptr);
    ASSERT_NE(page, nullptr);
    // The program's login must be counted before the dialog starts, or the count of 2 below would
    // not show that both had logged in.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return logins >= 1; }, 20000));

    auto* dialog = new CDataDownload;
    ASSERT_TRUE(StartDataDownloadThread(dialog));
    // The window handle is tested first because the dialog's own thread creates the window,
    // perhaps after the start call has returned.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return dialog->m_hWnd && dialog->GetMarketLine(0) == "沪深行情：已连接"; },
                                    20000))
        << dialog->GetMarketLine(0);
    EXPECT_GE(logins.load(), 2) << "a login of its own";
    KxPumpMessagesFor(100);
    kxshelltest::SaveWindowPicture(dialog->m_hWnd, "data-download.png");

    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The dialog pointer is not used again after the cancel. Its thread has to end before the
    // program and the site go out of scope.
    EXPECT_TRUE(KxPumpMessagesUntil([] { return DataDownloadThreadsRunning() == 0; }, 10000));
    CCommConnection* own = GetCommDataManager().GetConnection(1);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->HasHandle()) << "the program's own connection stays";

    // The communication library shows its traffic monitor for that connection.
    page->SendMessage(WM_COMMAND, 30143);
    std::string caption;
    EXPECT_TRUE(KxPumpMessagesUntil(
        [&] {
            CWnd* active = CWnd::GetActiveWindow();
            // Cleared on each poll, so a title read earlier cannot satisfy the wait when no window
            // is active.
            caption.clear();
            if (active)
                active->GetWindowText(caption);
            return caption == "通信状态";
        },
        5000));
    // The title is checked again because after a timeout the active window may be another one,
    // which must not be closed.
    if (CWnd* monitor = CWnd::GetActiveWindow(); monitor && caption == "通信状态")
        monitor->SendMessage(WM_CLOSE);
}

// A maintainer's day bar reaches the server only after "Yes"; No, the
// default, and a period kind outside 109 to 111 send nothing.
TEST(DataDownloadEndToEnd, ACorrectedDayBarIsSentAfterConfirmation)
{
    std::mutex lock;
    std::vector<std::string> dayPackets;
    kxshelltest::JourneySite site([&](kxtest::QuoteConnection& c) {
        if (c.readLogin(10s).form == kxtest::QuoteLoginForm::None)
            return;
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        // The length is tested before the two leading bytes, so a shorter frame is skipped. Other
        // traffic, from either connection, is dropped.
        while (!c.raw().stopping() && !c.raw().peerClosed())
            if (auto frame = c.readFrame(50ms); frame && frame->size() >= 2 && frame->substr(0, 2) == "\x03\x04") {
                std::lock_guard<std::mutex> guard(lock);
                dayPackets.push_back(*frame);
            }
    });
    ASSERT_TRUE(site.Ready());
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);

    auto* dialog = new CDataDownload;
    ASSERT_TRUE(StartDataDownloadThread(dialog));
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return dialog->m_hWnd && dialog->GetMarketLine(0) == "沪深行情：已连接"; },
                                    20000))
        << dialog->GetMarketLine(0);

    std::vector<UINT> asked;
    // The hook captures this by reference, so changing it between the calls below changes the
    // reply to the next question.
    int answer = IDNO;
    KxCommonDialogHookScope answers([&](KxCommonDialogRequest& request) {
        if (request.text == "您执行了修改服务器数据的操作，确认是否继续?")
            asked.push_back(request.style);
        return answer;
    });
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '0'}};
    DayRecord bar{};
    bar.date = 20060412;
    bar.open = 10005;
    bar.amount = 123;
    bar.volume = 98765432;
    dialog->SubmitDayRecords(110, code, &bar, 1);
    answer = IDYES;
    dialog->SubmitDayRecords(112, code, &bar, 1);
    dialog->SubmitDayRecords(110, code, &bar, 1);
    // All three calls ask: 110 answered No, 112 answered Yes, 110 answered Yes. Kind 112 is
    // therefore turned down in spite of the Yes, and just the last call may produce a packet.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0] & MB_DEFMASK, UINT(MB_DEFBUTTON2));
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            std::lock_guard<std::mutex> guard(lock);
            return !dayPackets.empty();
        },
        10000));
    // Gives a wrongly sent second packet time to arrive before the count is checked.
    KxPumpMessagesFor(200);
    {
        std::lock_guard<std::mutex> guard(lock);
        ASSERT_EQ(dayPackets.size(), 1u);
        const std::string& packet = dayPackets[0];
        ASSERT_EQ(packet.size(), 20u + sizeof(DayRecord));
        // Market type 0x1101 lies low byte first, as 01 11, followed by the six code digits. The
        // literal is split because "\x11" would otherwise take the digits after it into the hex
        // escape.
        EXPECT_EQ(packet.substr(8, 8), std::string("\x01\x11" "600000", 8));
        // The explicit length keeps the zero bytes, at which a plain C string would end.
        EXPECT_EQ(packet.substr(16, 4), std::string("\x01\0\x6E\0", 4));  // one record, period kind 110
        EXPECT_EQ(packet.substr(20), std::string(reinterpret_cast<const char*>(&bar), sizeof bar));
    }

    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(KxPumpMessagesUntil([] { return DataDownloadThreadsRunning() == 0; }, 10000));
}

TEST(DataDownloadEndToEnd, WithoutAConnectionTheStatusLineSaysSo)
{
    RegisterShellResources();  // the dialog's template, as the program's start-up registers it
    CDataDownload dialog;
    ASSERT_TRUE(dialog.Create(IDD_DATA_DOWNLOAD, nullptr));
    int asked = 0;
    // Would answer Yes if asked, so the zero count below shows that the missing connection is
    // noticed before the question.
    KxCommonDialogHookScope answers([&](KxCommonDialogRequest&) { return ++asked, IDYES; });
    DayRecord bar{};
    // 109 is an accepted period kind, so the refusal comes from the missing connection and not
    // from the kind.
    dialog.SubmitDayRecords(109, StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}}, &bar, 1);
    std::string status;
    dialog.GetDlgItemText(IDC_DOWNLOAD_STATUS, status);
    EXPECT_EQ(status, "没有连接服务器，请关闭重新打开!");
    EXPECT_EQ(asked, 0);
    // The dialog is a local created modeless on this thread, so its window is destroyed while the
    // object still exists.
    dialog.DestroyWindow();
}

}  // namespace
