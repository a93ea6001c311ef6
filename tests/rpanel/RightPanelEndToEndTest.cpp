// The right panel of a share, a Hong Kong stock and a stock-index future
// against a loopback quote server through the real communication library:
// each panel's batch arrives as one combined packet, the server answers it
// under the batch's serial and pushes quotes, ticks and depth, and the
// panels show the pushed values (right-panel-stock.png, right-panel-hk.png,
// right-panel-futures.png). The share's panel then switches to its price
// levels and back as the right-panel view's commands ask.
#include "HKTestSupport.h"
#include "OuterMarkets.h"
#include "PanelPage.h"

#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CutRMainManager.h>
#include <DrawRTickDetail.h>
#include <FuturesRecords.h>
#include <ManualCommTimers.h>
#include <PublicData.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RequestBatch.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

using namespace rpaneltest;

// The prices the server pushes: a rise for the share, falls for the others.
constexpr int32_t kSharePush = 1031;
// The panels are expected to show this as 29.850 and the futures price below as 3495.0, so the
// number of decimals differs by market.
constexpr int32_t kHKPush = 29850;
constexpr int32_t kFuturesPush = 34950;

std::string AsText(const std::vector<uint8_t>& bytes)
{
    // The explicit length keeps zero bytes inside the packet.
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

uint16_t ServerClassOf(const StockCode& code)
{
    // Keeps the top four bits: a share's 0x1101 becomes 0x1000, which the callers treat as the
    // default case beside 0x2000 and 0x4000.
    return code.marketType & 0xF000;
}

// The quote body of the code's market with the latest price given (0: the sample's).
std::vector<uint8_t> ServerBodyOf(const StockCode& code, int32_t latest)
{
    if (ServerClassOf(code) == 0x2000) {
        HKQuoteBody body = hktest::SampleHKQuote();
        body.latest = latest ? latest : body.latest;
        return BodyBytes(body);
    }
    if (ServerClassOf(code) == 0x4000) {
        FuturesQuoteBody body = SampleIndexFuturesQuote();
        body.latest = latest ? latest : body.latest;
        return BodyBytes(body);
    }
    // Codes of the remaining classes get the share body.
    StockQuoteBody body = SampleShareQuote();
    body.latest = latest ? latest : body.latest;
    return BodyBytes(body);
}

int32_t ServerLatest(const StockCode& code)
{
    // Relies on the latest price lying 12 bytes into each of the three body types; a change to one
    // of those layouts has to be followed here.
    return kx::ReadAt<int32_t>(ServerBodyOf(code, 0).data(), 12);
}

TickRecord ServerTick(uint16_t minute, int32_t price, uint32_t volume)
{
    TickRecord tick{};
    tick.minuteIndex = minute;
    tick.price = price;
    tick.volume = volume;
    tick.bid = price - 1;
    tick.ask = price + 1;
    return tick;
}

void AppendServerEntry(std::vector<uint8_t>& bytes, const StockCode& code, int32_t latest)
{
    Append(bytes, code);
    // The trade record must suit the market too: Hong Kong has its own sample, and futures share
    // the one used for shares.
    Append(bytes, ServerClassOf(code) == 0x2000 ? hktest::SampleHKTrade() : SampleTrade("N..B"));
    const std::vector<uint8_t> body = ServerBodyOf(code, latest);
    bytes.insert(bytes.end(), body.begin(), body.end());
}

// The answer of one request of a batch: its head echoed, then the data.
std::optional<std::string> ServerReplyTo(const uint8_t* request, int length)
{
    // Too short to hold a head, so there is no code or serial to answer under.
    if (length < int(sizeof(PacketHeader)))
        return std::nullopt;
    const auto header = kx::ReadAt<PacketHeader>(request, 0);
    // Echoing the head carries the request's serial and key back, which ties the answer to the
    // batch.
    std::vector<uint8_t> bytes(request, request + sizeof(PacketHeader));
    if (header.type == 0x0201) {
        Append(bytes, uint16_t(1));
        Append(bytes, uint16_t(0));
        AppendServerEntry(bytes, header.code, 0);
        return AsText(bytes);
    }
    // Ticks and price levels are answered with the same three ticks. For the share, whose sample
    // latest is 1025, the prices are 1022, 1024 and 1025.
    if (header.type == 0x0603 || header.type == 0x0601) {
        const int32_t latest = ServerLatest(header.code);
        const TickRecord ticks[] = {ServerTick(100, latest - 3, 5000), ServerTick(101, latest - 1, 6200),
                                    ServerTick(102, latest, 7000)};
        Append(bytes, int32_t(std::size(ticks)));
        for (const TickRecord& tick : ticks)
            Append(bytes, tick);
        return AsText(bytes);
    }
    // Other types get no reply. The 0x0A06 request in the Hong Kong batch ends here, and its ticks
    // arrive as a push instead.
    return std::nullopt;
}

std::vector<uint8_t> PushHead(uint16_t type)
{
    // Serial and code stay zero, since a push answers no request; the entries name their own
    // codes.
    PacketHeader header{};
    header.type = type;
    std::vector<uint8_t> bytes;
    Append(bytes, header);
    return bytes;
}

// What the server pushes after answering a batch of the code.
std::vector<std::string> PushesFor(const StockCode& code)
{
    const int32_t latest = ServerClassOf(code) == 0x2000 ? kHKPush : ServerClassOf(code) == 0x4000 ? kFuturesPush : kSharePush;
    std::vector<std::string> pushes;
    std::vector<uint8_t> quote = PushHead(0x0A01);
    Append(quote, int32_t(1));
    AppendServerEntry(quote, code, latest);
    pushes.push_back(AsText(quote));
    // The tick push counts twice, first the codes and then the ticks of that code. Its minute 103
    // follows the 100 to 102 of the answered ticks.
    if (ServerClassOf(code) == 0x2000) {
        std::vector<uint8_t> ticks = PushHead(0x0A06);
        Append(ticks, int32_t(1));
        Append(ticks, code);
        Append(ticks, int32_t(1));
        Append(ticks, ServerTick(103, latest, 9000));
        pushes.push_back(AsText(ticks));
    }
    if (ServerClassOf(code) == 0x4000) {
        std::vector<uint8_t> depth = PushHead(kDepthPush);
        Append(depth, int32_t(1));
        Append(depth, code);
        Append(depth, SampleDepth());
        pushes.push_back(AsText(depth));
    }
    return pushes;
}

// Logins to the test, complete answers to the page shown.
class RightPanelReceiver : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        else if (notify->kind == kNotifyReceived && notify->event == kEventComplete && notify->data) {
            // Counted even when no page is set, because AwaitBatches compares this number with the
            // frames the server sent.
            ++answers;
            if (page)
                page->DeliverCommData(notify);
        }
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }

    int logins = 0;
    int answers = 0;
    PanelPage* page = nullptr;
};

// The server's side: every combined packet it got and how many frames it sent.
struct ServerLog {
    // Guards batches, which the server side fills while the test reads it. The atomics below are
    // read without the lock.
    std::mutex mutex;
    std::vector<std::string> batches;
    std::atomic<int> sent{0};
    std::atomic<int> batchCount{0};
    std::atomic<bool> done{false};
};

std::vector<uint16_t> SubPacketTypes(const std::string& batch)
{
    std::vector<uint16_t> types;
    // The first two bytes of a sub-packet are its type.
    ForEachSubPacket(batch.data(), int(batch.size()),
                     [&](const uint8_t* sub, int) { types.push_back(kx::ReadAt<uint16_t>(sub, 0)); });
    return types;
}

bool HoldsType(const std::vector<uint16_t>& types, uint16_t type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

COLORREF PanelItemColor(int id)
{
    return GetPublicData()->m_colors[size_t(id)].m_color;
}

// The rectangle of the first cell of the table whose text is the one given.
std::optional<CRect> CellShowing(CDrawRTable& table, const std::string& text)
{
    for (int index = 0; index < table.CellCount(); ++index) {
        std::string cell;
        // The whole text has to match, sign included, so +10.31 does not find a cell holding
        // 10.31.
        if (!table.GetCellText(index, cell) || cell != text)
            continue;
        int column = 0, row = 0;
        table.IndexToCell(index, column, row);
        CRect rect;
        if (table.CellRect(column, row, &rect))
            return rect;
    }
    return std::nullopt;
}

bool SamePictures(const WindowShot& a, const WindowShot& b, const CRect& area)
{
    // Compares pixel by pixel without tolerance, so the area must not hold anything that varies
    // between two paints of the same data.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

class RightPanelEndToEnd : public ::testing::Test {
protected:
    // Waits until the server has answered the batches and every frame arrived.
    bool AwaitBatches(int count)
    {
        // The batch count is tested first because the server raises it last: once it is reached,
        // sent already includes that batch. A share batch with two answered requests and one quote
        // push adds three frames. After five seconds without success the result is false.
        return KxPumpMessagesUntil([&] { return log.batchCount >= count && receiver.answers >= log.sent; }, 5000);
    }
    std::string LastBatch()
    {
        std::lock_guard lock(log.mutex);
        // Returns a copy made under the lock, as the server may append and move the strings
        // afterwards.
        return log.batches.empty() ? std::string() : log.batches.back();
    }

    ServerLog log;
    RightPanelReceiver receiver;
};

// Starts the server, logs in through the communication library, then runs the three panels one
// after another over the same connection. The sender hook and the timer service are global and are
// put back at the end.
TEST_F(RightPanelEndToEnd, BatchesArriveCombinedAndPushedValuesShowInThePanels)
{
    hktest::EnsureHongKong();
    const StockCodeInfo share = ShareRecord();
    const StockCodeInfo hongKong = hktest::SampleHK();
    const StockCodeInfo contract = OuterRecord(kIndexFutures, 35000);
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!log.done) {
            // The short read timeout lets the loop look at done often enough to end soon after the
            // test sets it.
            auto frame = c.readFrame(50ms);
            // Frames that are too short or not combined packets are passed over and do not count
            // as batches.
            if (!frame || frame->size() < sizeof(CombinedPacket) ||
                kx::ReadAt<uint16_t>(frame->data(), 0) != CombinedPacket::kType)
                continue;
            std::vector<std::string> frames;
            StockCode shown{};
            ForEachSubPacket(frame->data(), int(frame->size()), [&](const uint8_t* sub, int length) {
                if (auto reply = ServerReplyTo(sub, length)) {
                    // The last request answered names the code the pushes are made for.
                    shown = kx::ReadAt<PacketHeader>(sub, 0).code;
                    frames.push_back(*reply);
                }
            });
            // Pushes go behind the answers, so the pushed price replaces the sample one; for the
            // share 1031 follows 1025.
            for (std::string& push : PushesFor(shown))
                frames.push_back(std::move(push));
            {
                // Stored before batchCount rises, so LastBatch finds this batch as soon as
                // AwaitBatches returns.
                std::lock_guard lock(log.mutex);
                log.batches.push_back(*frame);
            }
            // Raised before the frames go out, so the receiver cannot appear to have caught up
            // while some are still to come.
            log.sent += int(frames.size());
            for (const std::string& sent : frames)
                c.sendFrame(sent);
            ++log.batchCount;
        }
    });
    // The settings carry the server's port and must be written before the manager opens its
    // connections.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    // Timers do not fire by themselves from here on; the test calls the timer procedure itself.
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        CCommDataManager manager;
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The timer's id is the address of the connection's entry, which is how the callback finds
        // its connection. The login accepted below depends on this call.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));
        // The lambda refers to the local manager, so the previous sender must be restored before
        // the manager is destroyed. Without a live connection it reports 0 bytes sent.
        const ServerRequestSender previous = SetServerRequestSender([&](const void* packet, int length, int, int kind) {
            CCommConnection* connection = manager.FindLiveConnection(kind);
            return connection ? connection->SendData(packet, length) : 0;
        });

        struct Shown {
            // A reference and not a copy, because the loop recognises the share by its address.
            const StockCodeInfo& stock;
            std::vector<uint16_t> requests;
            std::string pushed;  // the basic table's latest price after the push
            int colorItem;       // of a rise (9) or a fall (10)
            const char* picture;
        };
        const Shown panels[] = {
            {share, {0x0201, 0x0603}, "+10.31", 9, "right-panel-stock.png"},
            {hongKong, {0x0201, 0x0A06, 0x0603}, "-29.850", 10, "right-panel-hk.png"},
            {contract, {0x0201, 0x0603}, "-3495.0", 10, "right-panel-futures.png"},
        };
        // Runs on across the panels, as the server's count is never reset: the share uses batches
        // 1 to 3, Hong Kong 4 and the future 5.
        int batches = 0;
        for (const Shown& shown : panels) {
            PanelPage page{240, 600};
            page.SetDataManager(&DataManager());
            receiver.page = &page;
            // Declared after the page, so the panel is destroyed while its page still exists.
            auto panel = std::make_unique<CCutRMainManager>(3, &shown.stock, &page);
            const CRect rect(0, 0, 240, 600);
            panel->MoveTo(&rect, &page);
            panel->LowerCut()->RequestTables();
            ASSERT_TRUE(AwaitBatches(++batches)) << shown.picture;
            const std::vector<uint16_t> types = SubPacketTypes(LastBatch());
            // Asks that the listed types are present; further requests in the batch are allowed.
            for (uint16_t type : shown.requests)
                EXPECT_TRUE(HoldsType(types, type)) << shown.picture << " lacks " << std::hex << type;

            CCutRBottom* lower = panel->LowerCut();
            ASSERT_NE(lower->GetBasicTable(), nullptr);
            ASSERT_NE(lower->GetDetailTable(), nullptr);
            // Three is the number of ticks in the server's answer.
            EXPECT_GE(lower->GetDetailTable()->RowsInUse(), 3) << shown.picture;
            page.RedrawObject(nullptr);
            const WindowShot shot(page.m_hWnd);
            EXPECT_TRUE(shot.Save(shown.picture));
            // Searching for the pushed text proves that the push reached the table, since the
            // first answer carried another price.
            const std::optional<CRect> latest = CellShowing(*lower->GetBasicTable(), shown.pushed);
            ASSERT_TRUE(latest.has_value()) << shown.picture << " shows no " << shown.pushed;
            EXPECT_GT(shot.Count(*latest, PanelItemColor(shown.colorItem)), 0) << shown.picture;

            if (&shown.stock == &share) {
                // The right-panel view's tab commands, as it passes them on.
                page.manager = panel.get();
                ::SendMessage(page.m_hWnd, WM_COMMAND, kKindPriceLevels, 0);
                // Changing the tab sends a new batch, which has to be answered before the picture
                // is taken.
                ASSERT_TRUE(AwaitBatches(++batches));
                EXPECT_TRUE(HoldsType(SubPacketTypes(LastBatch()), 0x0601));
                page.RedrawObject(nullptr);
                const WindowShot levels(page.m_hWnd);
                EXPECT_TRUE(levels.Save("right-panel-stock-levels.png"));
                EXPECT_FALSE(SamePictures(shot, levels, rect));
                ::SendMessage(page.m_hWnd, WM_COMMAND, kKindTicks, 0);
                ASSERT_TRUE(AwaitBatches(++batches));
                page.RedrawObject(nullptr);
                // The server's data depends on the code alone, so going back to the ticks must
                // give exactly the first picture.
                EXPECT_TRUE(SamePictures(shot, WindowShot(page.m_hWnd), rect));
                // The page holds a plain pointer, cleared before the panel it points to is
                // destroyed.
                page.manager = nullptr;
            }
            // A late notification is then still counted but no longer delivered to a page about to
            // go.
            receiver.page = nullptr;
        }
        SetServerRequestSender(previous);
        // Ends the server's loop before the connections are closed.
        log.done = true;
        manager.CloseAll();
    }
    // Done outside the block, after the manager and its window are gone.
    SetCommTimerService(nullptr);
}

}  // namespace
