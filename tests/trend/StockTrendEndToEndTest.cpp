// The region's request through the batcher and the real communication
// library to a loopback quote server, which answers the day's first 120
// minutes in a compressed combined answer and then pushes two more.
#include "TrendTestSupport.h"

#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RequestBatch.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageLoop.h>

#include <atomic>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

using namespace trendtest;

// Stands in for the page frame: logins to the test, answers to the page.
class PageReceiver : public CommNotifyReceiver {
public:
    explicit PageReceiver(kxtest::ChartTestPage& page) : m_page(page) {}
    // Counts accepted logins and passes an answer on once it is complete and carries data. Other
    // events are dropped, so the page sees no partial answer.
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        else if (notify->kind == kNotifyReceived && notify->event == kEventComplete && notify->data)
            m_page.DeliverCommData(notify);
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    // The message pump's condition reads this to learn that the login went through.
    std::atomic<int> logins{0};

private:
    // Borrowed from the fixture, so the page has to outlive this receiver.
    kxtest::ChartTestPage& m_page;
};

std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A combined answer: the head with the serial and the count, the lengths,
// the sub-answers.
std::string CombinedAnswer(uint8_t serial, const std::vector<std::vector<uint8_t>>& answers)
{
    // Room for the head and one two-byte length per sub-answer comes first. The answers are
    // appended behind that table, so the offsets of the lengths stay fixed while the vector grows.
    std::vector<uint8_t> bytes(sizeof(CombinedPacket) + 2 * answers.size());
    Put<uint16_t>(bytes, 0, CombinedPacket::kType);
    bytes[2] = serial;
    Put<uint16_t>(bytes, offsetof(CombinedPacket, count), uint16_t(answers.size()));
    for (size_t i = 0; i < answers.size(); ++i) {
        // Lengths are 16 bits wide, so a sub-answer has to stay under 65536 bytes.
        Put<uint16_t>(bytes, sizeof(CombinedPacket) + 2 * i, uint16_t(answers[i].size()));
        bytes.insert(bytes.end(), answers[i].begin(), answers[i].end());
    }
    return AsString(bytes);
}

// The 0x0301 sub-packet of a combined request, empty when there is none.
std::string MinuteRequestIn(const std::string& frame)
{
    std::string request;
    // The size is checked before the type is read, so a short frame gives an empty result. If
    // several sub-packets match, the last one stays.
    if (frame.size() >= 2 && kx::ReadAt<uint16_t>(frame.data(), 0) == CombinedPacket::kType)
        ForEachSubPacket(frame.data(), int(frame.size()), [&](const uint8_t* sub, int length) {
            if (length >= 2 && kx::ReadAt<uint16_t>(sub, 0) == 0x0301)
                request.assign(reinterpret_cast<const char*>(sub), size_t(length));
        });
    return request;
}

class StockTrendEndToEnd : public TrendPageTest {};

TEST_F(StockTrendEndToEnd, ServerAnswerAndPushesFillTheChart)
{
    const MinuteScript script = RealisticMinutes(120);
    constexpr int32_t kCompactPrice = 10131;
    constexpr uint32_t kCompactVolume = 4200;
    constexpr int32_t kCommonPrice = 10136;
    // The compact push carries its minute's own volume, while the common push carries the day's
    // running total. The total therefore includes the compact minute's 4200, which leaves 6100 for
    // minute 121.
    const uint32_t commonCumulative = script.back().second + kCompactVolume + 6100;

    // Guards request, which the server's callback writes while the test's own thread pumps
    // messages.
    std::mutex mutex;
    std::string request;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // Waits in steps of 50 ms, so the loop notices done soon even when no frame comes.
            const auto frame = c.readFrame(50ms);
            const std::string minuteRequest = frame ? MinuteRequestIn(*frame) : std::string();
            // Passes over timeouts and frames without a minute request, and ensures that a whole
            // header can be read below.
            if (minuteRequest.size() < sizeof(PacketHeader))
                continue;
            {
                std::lock_guard lock(mutex);
                request = minuteRequest;
            }
            const auto header = kx::ReadAt<PacketHeader>(minuteRequest.data(), 0);
            // The answer echoes the request's index, requester and code, which tie it to the
            // region that asked.
            std::vector<uint8_t> answer = MinuteAnswerBytes(header.index, header.requester, header.code, script);
            // The order matters: the answer fills slots 0 to 119, then the pushes extend the day
            // with 120 and 121.
            c.sendFrame(CombinedAnswer(header.index, {answer}), kxtest::QuoteCompressing());
            c.sendFrame(AsString(CompactPushBytes(header.code, 120, kCompactPrice, kCompactVolume)));
            c.sendFrame(AsString(CommonPushBytes(header.code, 121, kCommonPrice, commonCumulative)));
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    // Installed before the connection manager exists and taken back after the scope below has
    // destroyed it.
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        CCommDataManager connections;
        PageReceiver receiver(*page);
        kxtest::CommRoutingWindow window(connections, receiver);
        ASSERT_EQ(
            connections.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
            1);
        CommThreadData* entry = nullptr;
        CCommConnection* connection = connections.GetConnection(1, &entry);
        ASSERT_NE(connection, nullptr) << "the library did not load";
        // The library hands compressed answers on expanded.
        connection->Params().flags |= kFlagExpandReceived;
        // Runs the connection's timer procedure by hand, with the entry as the timer id, instead
        // of waiting for a real tick.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        // Looks the connection up by kind on every send and returns 0 when none is live. The
        // lambda refers to connections, so the previous sender has to be back before that object
        // goes.
        const ServerRequestSender previous =
            SetServerRequestSender([&](const void* packet, int length, int, int kind) {
                CCommConnection* connection = connections.FindLiveConnection(kind);
                return connection ? connection->SendData(packet, length) : 0;
            });
        Build(48, kAShare);
        // 120 answered minutes and two pushed ones make 122.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return region->Series().filled == 122; }, 5000))
            << region->Series().filled;
        SetServerRequestSender(previous);
        done = true;
        connections.CloseAll();
    }
    SetCommTimerService(nullptr);
    {
        std::lock_guard lock(mutex);
        // Another size stops the test here, before the fixed offsets are read.
        ASSERT_EQ(request.size(), 28u);
        EXPECT_EQ(uint8_t(request[2]), uint8_t(GetRequestSerial()));
        EXPECT_EQ(kx::ReadAt<uint32_t>(request.data(), 4), region->GetRequesterKey());
        EXPECT_EQ(kx::ReadAt<StockCode>(request.data(), 20), kAShare.code);
    }

    // The day as the script has it: prices, minute volumes and the running
    // average of price x volume.
    const MinuteSeries& series = region->Series();
    double amount = 0;
    double volume = 0;
    // Has to be called in slot order, as amount and volume run on from call to call. Adding 0.5
    // rounds to the nearest whole: prices 100 and 101 with equal volumes average 100.5, which
    // becomes 101.
    const auto expectMinute = [&](int slot, int32_t price, uint32_t minuteVolume) {
        amount += double(price) * minuteVolume;
        volume += minuteVolume;
        EXPECT_EQ(PriceAt(series, slot), price) << slot;
        EXPECT_EQ(series.Volumes()[slot], int32_t(minuteVolume)) << slot;
        EXPECT_EQ(series.Averages()[slot], int32_t(amount / volume + 0.5)) << slot;
    };
    uint32_t previousCumulative = 0;
    for (int slot = 0; slot < 120; ++slot) {
        // The script's volumes are cumulative, so a minute's own volume is the difference from the
        // slot before; slot 0 is measured from zero.
        expectMinute(slot, script[size_t(slot)].first, script[size_t(slot)].second - previousCumulative);
        previousCumulative = script[size_t(slot)].second;
    }
    expectMinute(120, kCompactPrice, kCompactVolume);
    expectMinute(121, kCommonPrice, commonCumulative - script.back().second - kCompactVolume);
    SavePicture("stock-minute-live.png");
}

}  // namespace
