// The floating profit calculator's quote request through the real
// communication library to a loopback quote server, and the answer setting
// the floating profit.
#include "GuiTestSupport.h"
#include "ProfitCalcDlg.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <ExchangeRecords.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <TestMarkets.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

// Hands every received answer to the calculator, as the page frame's broadcast does.
class ProfitReceiver : public CommNotifyReceiver {
public:
    // Passes the notification on with SendMessage, so the calculator has finished with it before
    // this returns, and the pointer need not outlive the call. An answer that arrives while dialog
    // is null, or while its window does not exist, is dropped.
    int OnQuoteNotify(WPARAM wParam, CommNotify* notify) override
    {
        logins += notify->kind == kNotifyLoginAccepted;
        if (notify->kind == kNotifyReceived && dialog && dialog->m_hWnd)
            dialog->SendMessage(g_msgQuorCommData, wParam, reinterpret_cast<LPARAM>(notify));
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    std::atomic<int> logins{0};
    CWnd* dialog = nullptr;
};

// The answer of type 513 to a request of the calculator: its code at 12.50.
std::string AnswerTo(const std::string& request)
{
    StockCode code{};
    std::memcpy(&code, request.data() + 20, sizeof code);
    // The size is a 20-byte header, a 32-byte record head and the real-time data for this kind of
    // code. The first 16 bytes are copied from the request, so the answer carries the type and
    // index the calculator asked with. The price lies 12 bytes into the data, in thousandths:
    // 12500 stands for 12.50.
    std::string answer(20 + 32 + size_t(GetRealTimeDataLength(&code, 0)), '\0');
    std::memcpy(answer.data(), request.data(), 16);
    kx::WriteAt(answer.data(), 16, uint16_t(1));
    kx::WriteAt(answer.data(), 20, code);
    kx::WriteAt(answer.data(), 20 + 32 + 12, int32_t(12500));
    return answer;
}

}  // namespace

TEST(ProfitCalcEndToEnd, TheQuoteAnswerSetsTheFloatingProfit)
{
    ReleaseAllMarkets();
    kxtest::AddTestMarket(0x1100, "上海", 1000, {{0x1101, "600000", "蒲帆银行"}});
    std::mutex mutex;
    std::vector<std::string> requests;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // The short wait lets the loop look at done again, so the handler can end when no more
            // frames come. Frames under 20 bytes, or with other leading bytes than type 513 and
            // index 0x67, get no answer.
            auto frame = c.readFrame(50ms);
            if (!frame || frame->size() < 20 || frame->substr(0, 3) != std::string("\x01\x02\x67", 3))
                continue;
            {
                std::lock_guard lock(mutex);
                requests.push_back(*frame);
            }
            c.sendFrame(AnswerTo(*frame));
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    const auto savedSender = CProfitCalcDlg::QuoteRequestSender();
    std::string floating;
    {
        CCommDataManager manager;
        ProfitReceiver receiver;
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The timer procedure is called by hand with the entry's address as the timer id, because
        // the manual timer service stands in for the real timers. The login is then awaited before
        // the calculator can ask for a quote.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        // The lambda holds manager by reference, so it must not be called after this block ends.
        // With no live connection it returns 0.
        CProfitCalcDlg::QuoteRequestSender() = [&](const void* packet, int length) {
            CCommConnection* connection = manager.FindLiveConnection(1);
            return connection ? connection->SendData(packet, length) : 0;
        };
        CProfitCalcDlg dialog(nullptr);
        ASSERT_TRUE(dialog.Create(30860, nullptr));
        receiver.dialog = &dialog;
        DragDataRecord drag;
        drag.stock = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
        dialog.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&drag));
        // A buy of 100 at 11 against the answered 12.50 gives (12.50 - 11) * 100 = 150.00 in the
        // last column.
        dialog.SetDlgItemText(1027, "11");
        dialog.SetDlgItemText(1034, "100");
        dialog.SendMessage(WM_COMMAND, 10009, 0);
        // The outcome of the wait is not asserted here. The cell text is kept and compared after
        // the teardown, so a timeout still restores the sender and the timer service.
        KxPumpMessagesUntil([&] { return dialog.m_bookList.GetItemText(0, 8) == "150.00"; }, 5000);
        floating = dialog.m_bookList.GetItemText(0, 8);
        // The receiver lets go of the dialog before its window is destroyed, so a late answer is
        // not sent to it. Setting done before CloseAll lets the server's handler leave its loop.
        receiver.dialog = nullptr;
        dialog.DestroyWindow();
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    CProfitCalcDlg::QuoteRequestSender() = savedSender;
    ReleaseAllMarkets();
    EXPECT_EQ(floating, "150.00");
    std::lock_guard lock(mutex);
    ASSERT_EQ(requests.size(), 1u);
    // The 28 bytes are the 20-byte header with a count of 1 and one 8-byte code. The explicit
    // length keeps the zero bytes, and the literal is split because a hex escape would swallow the
    // digits after it.
    EXPECT_EQ(requests[0], std::string("\x01\x02\x67\x00" "\0\0\0\0" "\0\0\0\0\0\0\0\0" "\x01\x00\x00\x00"
                                       "\x01\x11" "600000",
                                       28));
}
