// The data download dialog logs in to the loopback quote server on its own
// thread through the real communication library, beside the program's own
// connection, and shows the market connected; the program's connection then
// opens the library's traffic monitor.
#include "ShellTestSupport.h"

#include <DataDownload.h>
#include <KxChildFrame.h>
#include <ShellIds.h>

#include <CommConnection.h>
#include <CommDataManager.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>

#include <kxplat/ListBox.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

namespace {

std::string FirstMarketLine(CDataDownload& dialog)
{
    std::string line;
    if (auto* markets = static_cast<CListBox*>(dialog.GetDlgItem(IDC_DOWNLOAD_MARKETS)); markets && markets->GetCount())
        markets->GetText(0, line);
    return line;
}

TEST(DataDownloadEndToEnd, TheDialogLogsInOnItsOwnThreadBesideTheProgramsConnection)
{
    std::atomic<int> logins{0};
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        if (c.readLogin(10s).form == kxtest::QuoteLoginForm::None)
            return;
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        ++logins;
        while (!done && !c.raw().peerClosed())
            c.readFrame(50ms);
    });
    struct StopServer {
        std::atomic<bool>& done;
        ~StopServer() { done = true; }
    } stopServer{done};
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* page = GetActiveChildFrame(nullptr);
    ASSERT_NE(page, nullptr);
    if (!KxPumpMessagesUntil([&] { return logins >= 1; }, 3000))
        page->SendMessage(WM_COMMAND, ID_CONNECT_SERVER);  // no automatic login after an earlier program
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return logins >= 1; }, 20000));

    auto* dialog = new CDataDownload;
    ASSERT_TRUE(StartDataDownloadThread(dialog));
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return dialog->m_hWnd && FirstMarketLine(*dialog) == "沪深行情：已连接"; },
                                    20000))
        << FirstMarketLine(*dialog);
    EXPECT_GE(logins.load(), 2) << "a login of its own";
    KxPumpMessagesFor(100);
    kxshelltest::SaveWindowPicture(dialog->m_hWnd, "data-download.png");

    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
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
            caption.clear();
            if (active)
                active->GetWindowText(caption);
            return caption == "通信状态";
        },
        5000));
    if (CWnd* monitor = CWnd::GetActiveWindow(); monitor && caption == "通信状态")
        monitor->SendMessage(WM_CLOSE);
}

}  // namespace
