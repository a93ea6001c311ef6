// A page's requests through the batcher, the real communication library and
// the connection manager to a loopback quote server.
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RequestBatch.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

// Serves as the receiver behind the routing window. The test pumps messages until logins reaches 1
// before it sends anything, because the sender it installs needs a live connection.
class LoginReceiver : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        logins += notify->kind == kNotifyLoginAccepted;
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    int logins = 0;
};

TEST(ChartRequestsEndToEnd, TheEmptyCodeListThenTheBatchReachTheServer)
{
    // The server callback appends to frames while the test body reads it, so both sides lock this
    // mutex. The done flag is read without the lock and is therefore atomic.
    std::mutex mutex;
    std::vector<std::string> frames;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        // The 50 ms read timeout lets the loop notice done. Frames of four bytes or fewer are
        // dropped, otherwise they would upset the exact count of two checked at the end.
        while (!done)
            if (auto frame = c.readFrame(50ms); frame && frame->size() > 4) {
                std::lock_guard lock(mutex);
                frames.push_back(*frame);
            }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        CCommDataManager manager;
        LoginReceiver receiver;
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // With manual timers installed, the test makes the timer call itself. The entry's address
        // travels as the timer id.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        // The lambda holds a reference to manager, so the previous sender must be put back before
        // the manager's scope ends. It returns 0 when no live connection exists for the kind.
        const ServerRequestSender previous =
            SetServerRequestSender([&](const void* packet, int length, int, int kind) {
                CCommConnection* connection = manager.FindLiveConnection(kind);
                return connection ? connection->SendData(packet, length) : 0;
            });
        PacketArray packets;
        LengthArray lengths;
        packets.emplace_back(new uint8_t[28]());
        kx::WriteAt<uint16_t>(packets[0].get(), 0, 0x0301);
        lengths.push_back(28);
        StockCodeInfo first, second;
        first.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
        second.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '1'}};
        SendRequests(AdvanceRequestSerial(1), packets, lengths, {&first, &second}, 1);

        EXPECT_TRUE(KxPumpMessagesUntil(
            [&] {
                std::lock_guard lock(mutex);
                return frames.size() >= 2;
            },
            5000));
        SetServerRequestSender(previous);
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    std::lock_guard lock(mutex);
    ASSERT_EQ(frames.size(), 2u);
    // 18 header bytes, one 2-byte length and an empty 28-byte code list make 48.
    EXPECT_EQ(frames[0].size(), 48u);
    // 18 header bytes, two lengths (4), the 28-byte request and a code list of 28 + 2 * 8 = 44
    // bytes make 94.
    EXPECT_EQ(frames[1].size(), 94u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(frames[1].data(), 0), CombinedPacket::kType);
    // The code list starts at 18 + 4 + 28 = 50. Its first entry lies 20 bytes further, and the
    // code follows the 2-byte market type, at offset 72.
    EXPECT_EQ(std::memcmp(frames[1].data() + 18 + 4 + 28 + 20 + 2, "600000", 6), 0);
}

}  // namespace
