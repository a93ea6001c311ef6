// "更新行情数据&U" of the condition selection, opened through the program's
// binding of libFormix.so: the program's 30077 sends the range's quote
// requests keyed by the dialog through the real communication library, and
// the loopback server's answers move the dialog's bar to its end.
#include "SelectionDialogWindow.h"
#include "ShellTestSupport.h"

#include <FormixModule.h>
#include <GridReportAnalysisBase.h>
#include <KxChildFrame.h>
#include <ShellIds.h>

#include <ExchangeRecords.h>
#include <ModalLoopDriver.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>

using namespace std::chrono_literals;

namespace {

using selectiontest::ActiveSelectionDialog;
using selectiontest::kUpdateQuotes;
// Id of the dialog's progress bar, whose position is read with PBM_GETPOS.
constexpr UINT kProgress = 1000;

// The quote table answer: the request's header (its requester key
// included) and no records.
std::string QuoteTableAnswer(const std::string& request)
{
    // Keeps the first 16 bytes, among them the requester key at offset 4 by which the answer finds
    // its dialog, and adds four zero bytes for an answer without records. The caller passes only
    // requests of at least 20 bytes.
    std::string answer = request.substr(0, 16);
    answer.append(4, '\0');
    return answer;
}

// The modal dialog that holds the quote update button.
TEST(QuoteUpdateEndToEnd, TheServersAnswersFillTheBar)
{
    const kxshelltest::ProgramFolderReset folder;
    ReleaseAllMarkets();
    // The flag, the mutex and the list are used by reference in the server's handler, so they are
    // declared before the server and outlive it.
    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<std::string> requests;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        c.sendFrame(kxtest::InitAnswer({{"上海", 0x1100, "上证A股", 0x1101, {"600000", "600001", "600002"}, {}, 1000}}));
        // The short read timeout lets the handler look at the flag about every 50 ms even when no
        // frame arrives.
        while (!done && !c.raw().peerClosed()) {
            auto frame = c.readFrame(50ms);
            if (!frame)
                continue;
            const std::string payload = kxtest::QuoteExpanded(*frame);
            // The length is tested before anything is read, which also covers the later reads at
            // offsets 4 and 16. Frames of other types get no answer and are not recorded.
            if (payload.size() < 20 || kx::ReadAt<uint16_t>(payload.data(), 0) != 0x0201)
                continue;
            {
                std::lock_guard<std::mutex> guard(lock);
                requests.push_back(payload);
            }
            c.sendFrame(QuoteTableAnswer(payload));
        }
    });
    // Sets the flag when a failed assertion leaves the test early. Being declared after the server
    // it is destroyed before it, so the handler's loop is told to end before the server goes.
    struct StopServer {
        std::atomic<bool>& done;
        ~StopServer() { done = true; }
    } stopServer{done};
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
    // The binding is made once per process and goes with an earlier test's
    // program.
    if (!g_formixModule)
        g_formixModule = new CFormixModule;

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* page = ActiveKxFrame(nullptr);
    ASSERT_NE(page, nullptr);
    // The last of the three securities that the server announces.
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '2'}};
    const auto loaded = [&] { return GetStock(&code, false) != nullptr; };
    // Gives the program three seconds to load the market by itself, then sends the connect command
    // and waits up to twenty seconds more.
    if (!KxPumpMessagesUntil(loaded, 3000))
        page->SendMessage(WM_COMMAND, ID_CONNECT_SERVER);
    ASSERT_TRUE(KxPumpMessagesUntil(loaded, 20000));
    // The selection's stock range: Shanghai A shares only.
    WritePrivateProfileString("选股-时间-股票范围-选项", "股票范围", "4353,上证Ａ股;",
                              (GetSysPath(SysPathSetting) + "Formix.INI").c_str());

    bool shownWhileLoading = false;
    bool hiddenAtTheEnd = false;
    int finalPosition = -1;
    uint32_t dialogId = 0;
    // Has to be in place before CallOpenExpress, which does not return until the dialog closes;
    // the actions run inside the dialog's own message loop.
    kxtest::ModalLoopDriver driver([] { return ActiveSelectionDialog() != nullptr; }, [&] {
        CWnd* dialog = ActiveSelectionDialog();
        // Copied while the dialog exists, because the comparison with the request's key comes
        // after it has closed.
        dialogId = dialog->m_hWnd.id;
        CWnd* bar = dialog->GetDlgItem(kProgress);
        dialog->SendMessage(WM_COMMAND, kUpdateQuotes, 0);
        // Read directly after the command returns and before any messages are pumped here, so that
        // the answer cannot yet have hidden the bar.
        shownWhileLoading = bar->IsWindowVisible();
        hiddenAtTheEnd = KxPumpMessagesUntil([&] { return !bar->IsWindowVisible(); }, 10000);
        finalPosition = int(bar->SendMessage(PBM_GETPOS, 0, 0));
        // Cancelling ends the modal loop and lets CallOpenExpress return.
        dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }, 30000);
    ExpressRequest request(0x900);
    request.pSecond = &OpenSelectionDialog();
    request.extra2 = int32_t(page->m_hWnd.id);
    CallOpenExpress(0, &request);
    ASSERT_TRUE(driver.Acted());
    EXPECT_EQ(OpenSelectionDialog(), nullptr) << "no longer kept once closed";

    EXPECT_TRUE(shownWhileLoading);
    EXPECT_TRUE(hiddenAtTheEnd);
    EXPECT_EQ(finalPosition, 1) << "the bar reached its end";
    {
        // The handler may still be running at this point, so the list is read under its mutex.
        std::lock_guard<std::mutex> guard(lock);
        // One request carries the whole range: the 16-bit value at offset 16 is 3, as many as the
        // announced securities.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(kx::ReadAt<uint32_t>(requests[0].data(), 4), dialogId) << "keyed by the dialog";
        EXPECT_EQ(kx::ReadAt<uint16_t>(requests[0].data(), 16), 3);
    }

    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
}

}  // namespace
