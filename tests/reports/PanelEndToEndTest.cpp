// The panel's order-book and big-order tabs and the broker dialog through
// the real communication library to a loopback quote server: requests built
// through "QUOR_PARENT_MSG", answers broadcast back to the windows.
#include "DefMassData.h"
#include "DetailTestSupport.h"
#include "DefRightBase.h"
#include "DlgBrokerList.h"
#include "GridBuySellOrder.h"
#include "GridMassData.h"
#include "GridSettings.h"
#include "GridTableKeys.h"
#include "GridTestFolder.h"
#include "PanelServices.h"
#include "PanelTestSupport.h"
#include "RequestBatch.h"

#include <BrokerTable.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <tuple>

using namespace std::chrono_literals;

namespace {

// The page frame's part: every received answer goes to every registered window.
class BroadcastReceiver : public CommNotifyReceiver {
public:
    // Keeps a reference and not a copy, so windows registered after the receiver was made still
    // get answers. The list must outlive the receiver.
    explicit BroadcastReceiver(const std::vector<HWND>& windows) : m_windows(windows) {}
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        logins += notify->kind == kNotifyLoginAccepted;
        if (notify->kind != kNotifyReceived)
            return 0;
        // The open broker dialog hears every answer directly.
        if (CDlgBrokerList* dialog = CDlgBrokerList::Instance())
            dialog->OnCommData(0, reinterpret_cast<LPARAM>(notify));
        // Loops over a copy, because a window that registers or unregisters while handling the
        // answer would otherwise change the list during the loop.
        for (HWND window : std::vector<HWND>(m_windows))
            ::SendMessage(window, g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(notify));
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    std::atomic<int> logins{0};

private:
    const std::vector<HWND>& m_windows;
};

// What the quote server answers: the order book, the big orders and the
// broker queues, each to the requester that asked.
std::vector<uint8_t> AnswerOf(const uint8_t* request, int length)
{
    // These three reads take the first 16 bytes, so the caller drops anything shorter.
    const auto type = kx::ReadAt<uint16_t>(request, 0);
    const auto requester = kx::ReadAt<uint32_t>(request, 4);
    const auto code = kx::ReadAt<StockCode>(request, 8);
    // Returns the serial byte and requester key of the request; the windows recognise their own
    // answers by the key.
    std::vector<uint8_t> answer = AnswerHeader(type, request[2], requester);
    Put<StockCode>(answer, 8, code);
    const StockCode puFanBank = CodeOf(kPanelShanghai, "600000");
    const StockCode airport = CodeOf(kPanelShanghai, "600004");
    if (type == 1538 && length >= 36) {
        const std::vector<BuySellOrderEntry> entries = TradingSnapshots();
        // The count stands at 24 and the entries follow from 28. Writing at answer.size() extends
        // the packet by one entry each time.
        Put<int32_t>(answer, 24, static_cast<int32_t>(entries.size()));
        answer.resize(28);
        for (const BuySellOrderEntry& entry : entries)
            Put<BuySellOrderEntry>(answer, answer.size(), entry);
    } else if (type == 2305 && length >= 164) {
        // Five entries leave the server, but the test waits for four records, so the grid has to
        // leave one out.
        const MassDataEntry entries[] = {{3, puFanBank, 1012, 420, 12}, {8, airport, 985, 615, 4}, {15, puFanBank, 1009, 780, 31},
                                         {17, airport, 990, 100, 2}, {21, airport, 1000, 505, 0}};
        Put<int32_t>(answer, 144, static_cast<int32_t>(std::size(entries)));
        for (const MassDataEntry& entry : entries)
            Put<MassDataEntry>(answer, answer.size(), entry);
    } else if (type == 2053 && length >= 24) {
        // One block for the seat asked: one order in a buy queue, two in sell queues.
        Put<int32_t>(answer, 16, 1);
        answer.resize(20);
        // Copies back the four bytes at 20 that name the seat, which is why the request must have
        // at least 24.
        answer.insert(answer.end(), request + 20, request + 24);
        const std::tuple<StockCode, uint8_t, uint8_t, uint8_t> queues[] = {
            {puFanBank, 1, 1, 3}, {airport, 0, 2, 1}, {puFanBank, 0, 4, 2}};
        Put<int32_t>(answer, 24, static_cast<int32_t>(std::size(queues)));
        for (const auto& [code, side, level, count] : queues) {
            const size_t at = answer.size();
            // An entry takes 12 bytes: the code, the side at 8 (1 for buy, 0 for sell), the level
            // at 9 and the count at 10. The resize fills with zeros, so byte 11 stays 0.
            answer.resize(at + 12);
            Put<StockCode>(answer, at, code);
            Put<uint8_t>(answer, at + 8, side);
            Put<uint8_t>(answer, at + 9, level);
            Put<uint8_t>(answer, at + 10, count);
        }
    } else {
        return {};
    }
    return answer;
}

class PanelEndToEndTest : public PanelTest {};

// Settings and the broker file come first, then the server, then the connection with its login.
// After that each window asks in turn, and the test pumps messages until the answer shows in it.
// The manager, receiver and windows live in the inner block, so they are gone before the timer
// service is removed.
TEST_F(PanelEndToEndTest, TabsAndBrokerSeatsThroughTheLibrary)
{
    ResetReportFieldDictionary();
    gridsettings::WriteProfileInt("UserData", "MassClassBegin", 4);
    gridsettings::WriteProfileInt("UserData", "MassClassEnd", 8);
    // A full path, because the profile functions look for a bare file name in the Windows folder.
    const std::string brokers = kx::GetProgramFolder() + "broker_end_to_end.ini";
    WritePrivateProfileString("BROKER", "NUM", "1", brokers.c_str());
    WritePrivateProfileString("DETAIL", "NC0", "甲证券", brokers.c_str());
    WritePrivateProfileString("DETAIL", "NE0", "Alpha", brokers.c_str());
    // The broker's seats run from 1234 to 1236. The dialog later opens 1235, which the file does
    // not spell out, so it has to be found by range.
    WritePrivateProfileString("DETAIL", "CS0", "1234", brokers.c_str());
    WritePrivateProfileString("DETAIL", "CE0", "1236", brokers.c_str());
    ReleaseBrokerTable(false);
    ASSERT_EQ(LoadBrokerTable(brokers), 1);

    // The server's handler fills asked and the test reads it, hence the lock. All three variables
    // are declared before the server, so they outlive the handler that refers to them.
    std::mutex mutex;
    std::set<uint16_t> asked;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // The 50 ms limit brings the loop back to the check of done even when nothing arrives.
            auto frame = c.readFrame(50ms);
            if (!frame || frame->size() < 2)
                continue;
            // Comes before the type is read, since the frame may be compressed.
            InflateQuoteFrame(*frame);
            std::vector<std::vector<uint8_t>> answers;
            const auto take = [&](const uint8_t* sub, int length) {
                if (length < 16)
                    return;
                std::lock_guard lock(mutex);
                asked.insert(kx::ReadAt<uint16_t>(sub, 0));
                if (std::vector<uint8_t> answer = AnswerOf(sub, length); !answer.empty())
                    answers.push_back(std::move(answer));
            };
            const auto* bytes = reinterpret_cast<const uint8_t*>(frame->data());
            // Requests can arrive combined in one frame. Each part then goes through take and gets
            // an answer frame of its own.
            if (kx::ReadAt<uint16_t>(bytes, 0) == CombinedPacket::kType)
                ForEachSubPacket(bytes, static_cast<int>(frame->size()), take);
            else
                take(bytes, static_cast<int>(frame->size()));
            for (const auto& answer : answers)
                c.sendFrame(std::string(answer.begin(), answer.end()));
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    // Manual timers do not fire by themselves, so the test calls TimerProc by hand further down,
    // with the connection's entry as the timer id, before it waits for the login.
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        CCommDataManager manager;
        BroadcastReceiver receiver(receivers);
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        // The senders below return 0 when no live connection is found, so the login has to be
        // through before a window asks.
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        // The single quote connection carries every market key, as the
        // session does while a market has no connection of its own.
        std::vector<int> keys;
        GetPanelFrameServices().sendServerRequest = [&](const void* packet, int length, int, int key) {
            keys.push_back(key);
            CCommConnection* connection = manager.FindLiveConnection(1);
            return connection ? connection->SendData(packet, length) : 0;
        };
        // The new sender refers to manager, which ends with this block, so the previous one is
        // kept and put back before that.
        const ServerRequestSender previous = SetServerRequestSender([&](const void* packet, int length, int, int) {
            CCommConnection* connection = manager.FindLiveConnection(1);
            return connection ? connection->SendData(packet, length) : 0;
        });
        // The panel view sends the packet a header answers with at once.
        const auto ask = [&](CDefRightBase& header, int kind, StockCodeInfo* stock) {
            header.GetGrid(stock);
            int serial = AdvanceRequestSerial(1);
            int16_t length = 0;
            ParentNotifyInfo info;
            info.code = kind;
            info.serial = &serial;
            info.length = &length;
            info.stock = stock;
            PacketArray packets;
            LengthArray lengths;
            // The array takes ownership of the packet. The length is added after the call because
            // the handler fills it in. A failed assert here leaves the lambda, not the whole test.
            packets.emplace_back(reinterpret_cast<uint8_t*>(
                header.SendMessage(g_msgQuorParentMsg, WPARAM(kind), reinterpret_cast<LPARAM>(&info))));
            lengths.push_back(length);
            ASSERT_TRUE(packets[0]);
            SendRequests(serial, packets, lengths, CodeArray{}, kRequestAtOnce);
        };
        StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");

        CDefBuySellOrder orderBook;
        ASSERT_TRUE(orderBook.CreateHeader(&host, kHeaderOrderBook));
        orderBook.MoveWindow(0, 0, 330, 2 + 3 * CGridBuySellOrder::kRowHeight + 4, FALSE);
        ask(orderBook, kHeaderOrderBook, stock);
        auto* book = dynamic_cast<CGridBuySellOrder*>(orderBook.m_pGrid.get());
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return book->GetRowCount() == 6; }, 5000));
        EXPECT_EQ(Lines(book->GetItemText(5, 0)), (std::vector<std::string>{"10:05", " 10.00", "?5", "-卖"}));
        SCOPED_TRACE(SaveWindowPng(orderBook, "order-book.png"));

        CDefMassData bigOrders;
        ASSERT_TRUE(bigOrders.CreateHeader(&host, kHeaderMassData));
        bigOrders.MoveWindow(0, 0, 300, 220, FALSE);
        ask(bigOrders, kHeaderMassData, stock);
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return bigOrders.MassGrid()->Records().size() == 4; }, 5000));
        SCOPED_TRACE(SaveWindowPng(bigOrders, "big-orders.png"));

        auto* dialog = new CDlgBrokerList(&host);
        // The receiver finds the dialog through this slot, so it is set before OpenSeat sends the
        // request.
        CDlgBrokerList::InstanceSlot() = dialog;
        dialog->MoveWindow(0, 0, 760, 360, TRUE);
        ASSERT_EQ(dialog->OpenSeat("1235", FALSE), 1);
        // One key is recorded because the broker request alone takes the panel hook; the two tabs
        // use the sender set above.
        EXPECT_EQ(keys, (std::vector<int>{5}));
        dialog->ShowWindow(SW_SHOW);
        // One answer carries the orders of both sides, so once the two sell orders are listed the
        // buy list is checked without another wait.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return dialog->m_sellList.GetItemCount() == 2; }, 5000));
        EXPECT_EQ(dialog->m_buyList.GetItemCount(), 1);
        SCOPED_TRACE(SaveWindowPng(*dialog, "broker-seats.png"));

        SetServerRequestSender(previous);
        // Lets the handler's loop end before the connections are closed.
        done = true;
        manager.CloseAll();
        dialog->DestroyWindow();
        bigOrders.DestroyWindow();
        orderBook.DestroyWindow();
    }
    SetCommTimerService(nullptr);
    ReleaseBrokerTable(true);
    std::lock_guard lock(mutex);
    EXPECT_TRUE(asked.count(1538));
    EXPECT_TRUE(asked.count(2305));
    EXPECT_TRUE(asked.count(2053));
}

}  // namespace
