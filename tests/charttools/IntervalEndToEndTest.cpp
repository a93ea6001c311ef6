// The intraday statistics' tick request through the real communication
// library to a loopback quote server, and the answer filling the dialog.
#include "ChartToolTestSupport.h"

#include <AreaStatisticsDlg.h>
#include <ChartToolServices.h>

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <commlet/Commlet.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

using namespace std::chrono_literals;
using namespace charttest;

namespace {

// Hands every received answer to the dialog, as the page frame's broadcast does.
class IntervalReceiver : public CommNotifyReceiver {
public:
    // Counts accepted logins, which the test waits for before it opens the dialog, and passes
    // received data on unchanged.
    int OnQuoteNotify(WPARAM wParam, CommNotify* notify) override
    {
        logins += notify->kind == kNotifyLoginAccepted;
        // Notifications also arrive while no dialog is set or its window does not exist, so both
        // are checked first.
        if (notify->kind == kNotifyReceived && dialog && dialog->m_hWnd)
            dialog->SendMessage(g_msgQuorCommData, wParam, reinterpret_cast<LPARAM>(notify));
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    std::atomic<int> logins{0};
    // Not owned. The test sets it just before the modal loop and clears it while the dialog still
    // exists.
    CWnd* dialog = nullptr;
};

}  // namespace

TEST(IntervalEndToEnd, TheTickAnswerFillsTheDialogThroughTheLibrary)
{
    MakeStockTables();
    // Guards the request, which the server's handler writes and the test reads at the end.
    std::mutex mutex;
    std::string request;
    std::atomic<bool> done{false};
    std::vector<TickRecord> ticks;
    for (int i = 0; i < 30; ++i) {
        TickRecord tick{};
        tick.minute = uint16_t(i * 3);
        tick.price = 10000 + i * 10;
        tick.volume = 10000 * (i + 1) + (i % 4 == 0 ? 60000 * (i / 4 + 1) : 0);
        tick.bid = tick.price - (i % 2) * 10;
        ticks.push_back(tick);
    }
    // The handler uses the mutex, request, flag and ticks by reference. They are declared before
    // the server and so outlive it.
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // The short timeout lets the loop look at the done flag even when no frame arrives.
            auto frame = c.readFrame(50ms);
            // Skips anything too short for a tick request or without its two leading type bytes,
            // so other traffic gets no tick answer.
            if (!frame || frame->size() < 36 || uint8_t((*frame)[0]) != 0x01 || uint8_t((*frame)[1]) != 0x06)
                continue;
            {
                std::lock_guard lock(mutex);
                request = *frame;
            }
            std::string answer(20 + ticks.size() * sizeof(TickRecord), '\0');
            PacketHeader header{};
            header.type = kTickAnswerType;
            // Copies the requester number from the request, so that the dialog accepts the answer
            // as its own.
            std::memcpy(&header.requester, frame->data() + 4, 4);
            header.code = Code(kShanghaiA, "600000");
            const int32_t count = int32_t(ticks.size());
            std::memcpy(answer.data(), &header, sizeof header);
            std::memcpy(answer.data() + 16, &count, 4);
            std::memcpy(answer.data() + 20, ticks.data(), ticks.size() * sizeof(TickRecord));
            c.sendFrame(answer);
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    // Replaces the timers with manual ones; the connection's timer procedure is then called by
    // hand below.
    SetCommTimerService(&kxtest::ManualCommTimers());
    const ChartToolServices saved = ChartToolServices::Get();
    size_t filled = 0;
    {
        CCommDataManager manager;
        IntervalReceiver receiver;
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        // The login must be complete first, because the dialog's request goes out only over a live
        // connection.
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        // Routes the dialog's request into the real library. It returns 0 when no live connection
        // of that kind exists.
        ChartToolServices::Get().sendRequest = [&](const void* packet, int length, int kind) {
            CCommConnection* connection = manager.FindLiveConnection(kind);
            return connection ? connection->SendData(packet, length) : 0;
        };
        CAreaStatisticsDlg dialog(Stock(kShanghaiA, "600000"));
        receiver.dialog = &dialog;
        RunModal(dialog, [&] {
            // Keeps messages flowing so that the answer can reach the dialog. If none comes within
            // five seconds, the size stays 0 and the check after the block fails.
            KxPumpMessagesUntil([&] { return !dialog.Ticks().empty(); }, 5000);
            filled = dialog.Ticks().size();
            dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        receiver.dialog = nullptr;
        // Ends the server's answer loop before the connections are closed.
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    ChartToolServices::Get() = saved;
    EXPECT_EQ(filled, ticks.size());
    std::lock_guard lock(mutex);
    // The length is checked before the stock code is copied from byte 8.
    ASSERT_EQ(request.size(), 36u);
    StockCode sent{};
    std::memcpy(&sent, request.data() + 8, sizeof sent);
    EXPECT_EQ(sent, Code(kShanghaiA, "600000"));
    ReleaseAllMarkets();
}
