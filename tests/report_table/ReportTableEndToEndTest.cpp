// The table's request through the real communication library to a loopback
// quote server, and the server's answer and pushes back into the cells.
#include "GridTestFolder.h"
#include "ReportTableSupport.h"
#include "GridHost.h"
#include "RequestBatch.h"
#include "ValueText.h"

#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <TradingSessions.h>

#include <kxplat/MessageLoop.h>

#include <ManualCommTimers.h>
#include <zlib.h>

#include <atomic>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

// Stands in for the page frame: quote notifications go to the table.
class TableReceiver : public CommNotifyReceiver {
public:
    // Keeps a reference only, so the table must outlive the receiver.
    explicit TableReceiver(CKxGridTable& table) : m_table(table) {}
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        // The test waits for this count before it sends its request. Of the other notifications
        // only received data reaches the table.
        logins += notify->kind == kNotifyLoginAccepted;
        if (notify->kind == kNotifyReceived)
            m_table.HandleCommData(notify);
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    int logins = 0;

private:
    CKxGridTable& m_table;
};

// A packet the library sent compressed (0x8001 head: type, 0, compressed
// and original lengths, then the stream) becomes its original bytes.
void Inflate(std::string& frame)
{
    // The length is tested first, so the type word and both length fields are inside the frame
    // when they are read. A packet of another type stays as it is.
    if (frame.size() < 12 || Get<uint16_t>(std::vector<uint8_t>(frame.begin(), frame.begin() + 2), 0) != 0x8001)
        return;
    int32_t compressed = 0, original = 0;
    std::memcpy(&compressed, frame.data() + 4, 4);
    std::memcpy(&original, frame.data() + 8, 4);
    // The signs are checked before the cast to size_t, where a negative length would turn into a
    // huge one. Bytes after the stream are allowed.
    if (compressed <= 0 || original <= 0 || static_cast<size_t>(compressed) + 12 > frame.size())
        return;
    std::string bytes(static_cast<size_t>(original), '\0');
    // uncompress takes the buffer's capacity here and puts back the length it really wrote, which
    // is what the frame is cut to. If it fails, the frame is left unchanged.
    uLongf length = static_cast<uLongf>(original);
    if (uncompress(reinterpret_cast<Bytef*>(bytes.data()), &length, reinterpret_cast<const Bytef*>(frame.data() + 12),
                   static_cast<uLong>(compressed)) == Z_OK)
        frame = bytes.substr(0, length);
}

// Builds an answer or a push from one record per stock, with prices rising by one: 20 stocks from
// 1200 end at 1219. The count is written as passed and not taken from the number of stocks.
std::string RecordsPayload(uint16_t type, uint8_t serial, uint32_t requester, int count,
                           const std::vector<std::unique_ptr<StockCodeInfo>>& stocks, int firstPrice)
{
    std::vector<uint8_t> packet = AnswerHeader(type, serial, requester);
    // Both kinds hold the count at offset 16, a push in 32 bits and an answer in 16.
    if (type == kAnswerPush)
        Put<int32_t>(packet, 16, count);
    else
        Put<uint16_t>(packet, 16, static_cast<uint16_t>(count));
    for (size_t i = 0; i < stocks.size(); ++i) {
        StockRealtime body{};
        body.now = firstPrice + static_cast<int32_t>(i);
        AppendRecord(packet, stocks[i]->code, RealtimeCommon{}, &body, sizeof body);
    }
    return std::string(packet.begin(), packet.end());
}

TEST(ReportTableEndToEnd, RequestAnswerAndPushesThroughTheLibrary)
{
    ResetReportFieldDictionary();
    TableWindow w(20, 20, {kFieldCode, kFieldName, 10049});
    // The handler below runs beside the test body, so the request is guarded by the mutex and the
    // end flag is atomic. They and the window are declared before the server because the handler
    // refers to them.
    std::mutex mutex;
    std::string request;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // The short timeout brings the loop back to the end flag even when no more frames
            // come.
            auto frame = c.readFrame(50ms);
            if (!frame)
                continue;
            Inflate(*frame);
            // The batcher combines the page's packets into one.
            std::string quote;
            // If several sub-packets match, the last one wins. The minimum of 20 bytes covers the
            // serial and requester read from it below.
            ForEachSubPacket(frame->data(), static_cast<int>(frame->size()), [&](const uint8_t* sub, int length) {
                if (length >= 20 && sub[0] == 0x01 && sub[1] == 0x02)
                    quote.assign(reinterpret_cast<const char*>(sub), static_cast<size_t>(length));
            });
            if (quote.empty())
                continue;
            {
                std::lock_guard lock(mutex);
                request = quote;
            }
            // The serial and the requester go back unchanged in the answer, while the push carries
            // 0 for both.
            const auto serial = static_cast<uint8_t>(quote[2]);
            uint32_t requester = 0;
            std::memcpy(&requester, quote.data() + 4, 4);
            // The answer goes out before the push with prices 100 higher, so cells showing the
            // 1200 series have taken the push.
            c.sendFrame(RecordsPayload(513, serial, requester, 21, w.stocks, 1100));
            c.sendFrame(RecordsPayload(kAnswerPush, 0, 0, 20, w.stocks, 1200));
        }
    });
    // The settings must name the server's port before the manager opens its connections.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    const int price = w.table.FindColumnById(10049);
    {
        CCommDataManager manager;
        TableReceiver receiver(w.table);
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // With the manual timer service set, the test runs the connection's timer procedure
        // itself, passing the entry as the timer id.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        // The login has to be through before the request, because the sender below looks for a
        // live connection and sends nothing without one.
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        GetGridHostHooks().activeChildFrame = [&] { return static_cast<CWnd*>(&w.host); };
        const ServerRequestSender previous =
            SetServerRequestSender([&](const void* packet, int length, int, int kind) {
                CCommConnection* connection = manager.FindLiveConnection(kind);
                return connection ? connection->SendData(packet, length) : 0;
            });
        // The batcher's delay needs its hidden window; the test sends at once.
        GetTableRequestHooks().sendRequests = [](int serial, PacketArray& packets, LengthArray& lengths,
                                                 const CodeArray& codes, uint32_t mode) {
            return SendRequests(serial, packets, lengths, codes, mode | kRequestAtOnce);
        };
        w.table.RequestData(-1, -1, 1, 0);
        const auto& stock = *w.stocks[0];
        // Formats the expected price with the stock's own unit and decimals, compared with 1000,
        // so the test does not depend on a fixed text.
        auto shown = [&](int32_t now) {
            return FormatIntValueText(now, 1000, GetStockPriceUnit(&stock.code),
                                      static_cast<int16_t>(GetStockDecimals(&stock)), 0);
        };
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return w.table.GetItemText(1, price) == shown(1200); }, 5000))
            << w.table.GetItemText(1, price);
        // The last row is the twentieth stock, 1200 + 19.
        EXPECT_EQ(w.table.GetItemText(20, w.table.FindColumnById(10049)), shown(1219));
        // The sender and the hook refer to locals of this test, so they are taken out before the
        // manager is closed and destroyed.
        SetServerRequestSender(previous);
        GetGridHostHooks().activeChildFrame = nullptr;
        GetTableRequestHooks().sendRequests = nullptr;
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    // The handler may still be storing a request, so the last look at it needs the lock as well.
    std::lock_guard lock(mutex);
    // 20 bytes of head and 22 units of 8 bytes make 196. The size is asserted before offset 16 is
    // read.
    ASSERT_EQ(request.size(), 20u + 8 * 22);
    EXPECT_EQ(Get<uint16_t>(std::vector<uint8_t>(request.begin(), request.end()), 16), 21);
}

}  // namespace
