// The tick detail's request through the real communication library to a
// loopback quote server, the day's ticks and a push back into its rows.
#include "DetailTestSupport.h"
#include "GridHost.h"
#include "GridTestFolder.h"
#include "GridTrendDetail.h"
#include "RequestBatch.h"

#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>

#include <kxplat/MessageLoop.h>

#include <atomic>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

// A push adds one record to these, so the test waits for 401.
constexpr int kDayTicks = 400;

// Holds a reference to the table, so the table must outlive the receiver. The test declares its
// window before the scope that holds both the manager and the receiver.
class DetailReceiver : public CommNotifyReceiver {
public:
    explicit DetailReceiver(CKxGridTable& table) : m_table(table) {}
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        logins += notify->kind == kNotifyLoginAccepted;
        if (notify->kind == kNotifyReceived)
            m_table.HandleCommData(notify);
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    std::atomic<int> logins{0};

private:
    CKxGridTable& m_table;
};

// Builds totals that always rise by 100 to 500, since the table drops a stock tick whose total
// stays the same or rises by less than 100. Every one of the 400 ticks therefore becomes a record.
std::vector<TickRecord> DayTicks()
{
    std::vector<TickRecord> ticks;
    uint32_t total = 0;
    for (int i = 0; i < kDayTicks; ++i) {
        // The volume field is a running total: 100, 300, 600, 1000, 1500, 1600 and so on. Five
        // ticks add 1500, so the day ends at 80 * 1500 = 120000.
        total += 100u * static_cast<uint32_t>(1 + i % 5);
        const int32_t price = 1000 + (i % 7) - 3;
        // Minutes never run backwards and end at 399 * 239 / 400 = 238, one before the 239 sent in
        // the push.
        ticks.push_back(Tick(static_cast<int16_t>(i * 239 / kDayTicks), price, total, price - 1, price + 1));
    }
    return ticks;
}

TEST(TrendDetailEndToEnd, TicksAndAPushThroughTheLibrary)
{
    ResetReportFieldDictionary();
    ReleaseAllMarkets();
    RegisterDetailMarket({{kShanghaiA, "600000", "蒲帆银行"}});
    DetailWindow<CGridTrendDetail> w(97, kShanghaiA, "600000", 12);
    const StockCode code = CodeOf(kShanghaiA, "600000");
    const std::vector<TickRecord> ticks = DayTicks();
    // 120000 + 700 = 120700. The table must show the difference of 700 in the new row, not this
    // total.
    const uint32_t pushedTotal = ticks.back().volume + 700;

    std::mutex mutex;
    std::string request;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        // The 50 ms read timeout lets the loop look at the flag again even when no frame arrives,
        // so the server stops soon after the test sets it.
        while (!done) {
            auto frame = c.readFrame(50ms);
            if (!frame)
                continue;
            InflateQuoteFrame(*frame);
            std::string tickRequest;
            ForEachSubPacket(frame->data(), static_cast<int>(frame->size()), [&](const uint8_t* sub, int length) {
                // The two bytes are 0x0601 in little-endian order, the tick request. The length is
                // tested first, so a short sub-packet is not read past its end.
                if (length >= 28 && sub[0] == 0x01 && sub[1] == 0x06)
                    tickRequest.assign(reinterpret_cast<const char*>(sub), static_cast<size_t>(length));
            });
            if (tickRequest.empty())
                continue;
            {
                std::lock_guard lock(mutex);
                request = tickRequest;
            }
            // Echoes the request's serial from byte 2 and its requester key from bytes 4 to 7.
            // 1537 is 0x0601, the type that was asked for.
            std::vector<uint8_t> answer = AnswerHeader(1537, static_cast<uint8_t>(tickRequest[2]), 0);
            std::memcpy(answer.data() + 4, tickRequest.data() + 4, 4);
            Put<StockCode>(answer, 8, code);
            Put<int32_t>(answer, 16, kDayTicks);
            for (const TickRecord& tick : ticks)
                Put<TickRecord>(answer, answer.size(), tick);
            c.sendFrame(std::string(answer.begin(), answer.end()));
            // Sent straight after the answer, so the day's rows come first. Offset 48 carries the
            // new running total and 44 the price 1008.
            const std::vector<uint8_t> push =
                RealtimePush(code, {{8, 239}, {44, 1008}, {48, static_cast<int32_t>(pushedTotal)}, {56, 1007}, {96, 1008}});
            c.sendFrame(std::string(push.begin(), push.end()));
        }
    });
    // The port is known only once the server exists, and the settings have to be in place before
    // the manager opens its connection.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        CCommDataManager manager;
        DetailReceiver receiver(w.table);
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The timer service is the manual one, so the test makes the timer call itself. The timer
        // id carries the pointer to the connection entry.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        GetGridHostHooks().activeChildFrame = [&] { return static_cast<CWnd*>(&w.host); };
        // Sends the table's packets over the live connection and reports 0 when there is none. The
        // lambda captures the manager by reference, so the previous sender is put back before the
        // manager goes out of scope.
        const ServerRequestSender previous =
            SetServerRequestSender([&](const void* packet, int length, int, int kind) {
                CCommConnection* connection = manager.FindLiveConnection(kind);
                return connection ? connection->SendData(packet, length) : 0;
            });
        // Adds kRequestAtOnce to whatever mode the table asks for and passes everything else on
        // unchanged.
        GetTableRequestHooks().sendRequests = [](int serial, PacketArray& packets, LengthArray& lengths,
                                                 const CodeArray& codes, uint32_t mode) {
            return SendRequests(serial, packets, lengths, codes, mode | kRequestAtOnce);
        };
        w.table.RequestData(0, 0, 0, 0);
        // 401 is reached only if no tick of the answer was dropped and the push added exactly one
        // record.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return w.table.Records().size() == kDayTicks + 1; }, 5000))
            << w.table.Records().size();
        SetServerRequestSender(previous);
        GetGridHostHooks().activeChildFrame = nullptr;
        GetTableRequestHooks().sendRequests = nullptr;
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);

    // The last page is shown, the pushed tick in its last row.
    EXPECT_EQ(w.table.m_nCurPage, static_cast<int>(w.table.m_arPages.size()) - 1);
    EXPECT_EQ(w.table.m_arPages.back().lastRow, kDayTicks + 1);
    const std::vector<std::string> prices = ColumnTexts(w.table, 11001);
    ASSERT_FALSE(prices.empty());
    // The first character is a mark in front of the number, so the comparison starts at the
    // second.
    EXPECT_EQ(prices.back().substr(1), "10.08");
    EXPECT_EQ(static_cast<uint32_t>(w.table.Records().back()->volume), 700u);

    std::lock_guard lock(mutex);
    ASSERT_EQ(request.size(), 28u);
    EXPECT_EQ(Get<StockCode>(std::vector<uint8_t>(request.begin(), request.end()), 20), code);
    ReleaseAllMarkets();
}

}  // namespace
