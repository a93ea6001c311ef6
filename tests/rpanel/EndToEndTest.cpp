// The stock table's request through the real communication library and a
// connection of the connection manager to a loopback quote server, which
// answers it and pushes two quotes; the panel shows the new price and ticks.
#include "RenderPanel.h"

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

using namespace rpaneltest;

// Hands logins to the test and complete answers to the page.
class PanelReceiver : public CommNotifyReceiver {
public:
    explicit PanelReceiver(StockPanel& panel) : m_panel(panel) {}
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        // Counts a received notification only when it is complete and carries data. The server's
        // pushes come this way too, so one answer and two pushes make three. Other notifications
        // are ignored.
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        else if (notify->kind == kNotifyReceived && notify->event == kEventComplete && notify->data) {
            ++answers;
            m_panel.page.DeliverCommData(notify);
        }
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }

    int logins = 0;
    int answers = 0;

private:
    StockPanel& m_panel;
};

std::string Bytes(const std::vector<uint8_t>& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The entry of a share quote: code, trade record, body.
void AppendQuoteEntry(std::vector<uint8_t>& bytes, const StockCode& code, const StockQuoteBody& body,
                      uint16_t minute)
{
    // Only the minute of the sample trade record changes. Code, trade record and body are then
    // appended in the order in which the panel reads an entry.
    TradeStateRecord trade = SampleTrade("N..B");
    trade.minuteIndex = minute;
    Append(bytes, code);
    Append(bytes, trade);
    Append(bytes, body);
}

// The server's answer to a 0x0201 request: the request's head echoed, one entry.
std::string QuoteAnswerTo(const std::string& request)
{
    // Keeps the request's head unchanged, so the answer carries the same identifying fields the
    // panel sent.
    std::vector<uint8_t> bytes(request.begin(), request.begin() + sizeof(PacketHeader));
    const auto header = kx::ReadAt<PacketHeader>(request.data(), 0);
    // An answer counts its entries in 16 bits and fills up with a 16-bit zero, while a push uses
    // one 32-bit count. Both take four bytes, so the first entry starts at the same offset.
    Append(bytes, uint16_t(1));
    Append(bytes, uint16_t(0));
    AppendQuoteEntry(bytes, header.code, SampleShareQuote(), 120);
    return Bytes(bytes);
}

std::string QuotePushOf(const StockCode& code, int32_t latest, uint32_t volume, uint16_t minute)
{
    PacketHeader header{};
    header.type = 0x0A01;
    std::vector<uint8_t> bytes;
    Append(bytes, header);
    Append(bytes, int32_t(1));
    StockQuoteBody body = SampleShareQuote();
    body.latest = latest;
    body.volume = volume;
    // The best ask equals the latest price and the best bid is one below it, so the trade lies at
    // the ask.
    body.bids[0].price = latest - 1;
    body.asks[0].price = latest;
    AppendQuoteEntry(bytes, code, body, minute);
    return Bytes(bytes);
}

TEST(StockPanelEndToEnd, RequestArrivesByteForByteAndAnswersAndPushesShow)
{
    std::mutex mutex;
    std::vector<std::string> frames;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            auto frame = c.readFrame(50ms);
            // A frame shorter than the head is skipped, because the type and the code are read
            // from the head below.
            if (!frame || frame->size() < sizeof(PacketHeader))
                continue;
            {
                // The lock covers only the list, which the test reads later. It is released before
                // the answers are sent.
                std::lock_guard lock(mutex);
                frames.push_back(*frame);
            }
            // Every frame with a full head is recorded above, but only a quote request is
            // answered.
            if (kx::ReadAt<uint16_t>(frame->data(), 0) != 0x0201)
                continue;
            const StockCode code = kx::ReadAt<PacketHeader>(frame->data(), 0).code;
            c.sendFrame(QuoteAnswerTo(*frame));
            // The two pushes differ by 10000 in volume and one minute, which gives the last tick
            // its 100 hands.
            c.sendFrame(QuotePushOf(code, 1031, 1300000, 121));
            c.sendFrame(QuotePushOf(code, 1033, 1310000, 122));
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());

    // Lives outside the scope of the manager, because the receiver refers to it and the cells are
    // read after the connection is closed.
    StockPanel panel;
    std::string request;
    {
        CCommDataManager manager;
        PanelReceiver receiver(panel);
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        // The login has to be accepted first, since the request below needs a live connection.
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        int16_t length = 0;
        const PacketBuffer packet = panel.quote.MakeRequest(AdvanceRequestSerial(1), &length, 0, 0, nullptr, nullptr);
        ASSERT_NE(packet, nullptr);
        // Copies the packet before it is sent, so that it can be compared byte for byte with what
        // the server read.
        request.assign(reinterpret_cast<const char*>(packet.get()), size_t(length));
        CCommConnection* connection = manager.FindLiveConnection(QuoteMarketKey);
        ASSERT_NE(connection, nullptr);
        ASSERT_GT(connection->SendData(packet.get(), length), 0);

        // Waits for the answer and both pushes. Stopping earlier could leave the panel at 1031 or
        // at the sample price.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return receiver.answers >= 3; }, 5000));
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    {
        std::lock_guard lock(mutex);
        ASSERT_FALSE(frames.empty());
        // Compares the last frame recorded, so frames the library may send before the request
        // don't matter.
        EXPECT_EQ(frames.back(), request);
    }
    EXPECT_EQ(panel.quote.CellText(0, 11), "+10.33");
    // One row for each push. The first index of CellText is the column and the second the row, so
    // the next two lines read price and volume of the second tick.
    EXPECT_EQ(panel.ticks.RowsInUse(), 2);
    EXPECT_EQ(panel.ticks.CellText(1, 1), "+10.33");
    // 1310000 - 1300000 = 10000 shares, shown as 100 hands of 100. The total itself doesn't
    // appear.
    EXPECT_EQ(panel.ticks.CellText(2, 1), "+100");
    // The low byte of the status is the first letter of the trade text "N..B" that each entry
    // carries.
    EXPECT_EQ(panel.title.Status() & 0xFF, uint32_t('N'));
    const WindowShot shot = panel.Paint();
    EXPECT_TRUE(shot.Save("rpanel-stock-push.png"));
}

}  // namespace
