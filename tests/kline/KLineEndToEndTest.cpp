// A K-line page asking for its bars through the batcher, the real
// communication library and a loopback quote server, keeping its newest bar
// live from a push, and then answered by the local data session alone.
#include "KLineDataFixture.h"

#include <ChartDC.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CompressedPacket.h>
#include <FigureTestSupport.h>
#include <GlobalBlock.h>
#include <KxDiskApi.h>
#include <ManualCommTimers.h>
#include <PublicData.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <TechAnalysisIndicator.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>

#include <atomic>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace kxklinetest {
namespace {

// Stands in for the page frame: received packets go to the page's region.
class PageReceiver : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        // The comparison adds one for a login notice and nothing for other kinds, so the test can
        // wait for an exact count. Packets that arrive while region is null are dropped.
        logins += notify->kind == kNotifyLoginAccepted;
        if (notify->kind == kNotifyReceived && region)
            region->OnCommData(notify, view);
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    int logins = 0;
    // Borrowed pointers: the test sets them once the page exists and clears region before the page
    // is destroyed, so no notice reaches a dead page.
    CCutTechAnalysis* region = nullptr;
    CKxView* view = nullptr;
};

// The owner window of the local data session, handing its answers on.
class LocalAnswerWindow : public CWnd {
public:
    // The window exists as soon as the object does, so m_hWnd can be handed to the session
    // straight after the declaration.
    LocalAnswerWindow() { CreateMessageWindow(); }
    ~LocalAnswerWindow() override { DestroyWindow(); }
    CCutTechAnalysis* region = nullptr;
    CKxView* view = nullptr;

protected:
    LRESULT OnCommData(WPARAM, LPARAM lParam)
    {
        // lParam carries the address of a CommNotify, which is used only during this call.
        if (region)
            region->OnCommData(reinterpret_cast<const CommNotify*>(lParam), view);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// The message number is registered at run time and held in a variable, which is why the map uses
// ON_REGISTERED_MESSAGE instead of a constant message entry.
BEGIN_MESSAGE_MAP(LocalAnswerWindow, CWnd)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &LocalAnswerWindow::OnCommData)
END_MESSAGE_MAP()

// 300 bars whose amounts (record byte 20) and volumes (byte 24) differ.
std::vector<DayRecord> DistinctBars()
{
    std::vector<DayRecord> bars = GenerateBars(300, 10500);
    for (size_t i = 0; i < bars.size(); ++i) {
        bars[i].amount = int32_t(3000000 + 7 * i);
        // 37 and 300 share no factor, so the remainder takes each value from 0 to 299 once and no
        // two volumes are equal. Bar 1 gets 200000 + 1301 * 37 = 248137, bar 299 has remainder 263
        // and gets 542163. The amounts start at 3000000, so mixing up the two fields would show in
        // the comparisons.
        bars[i].volume = uint32_t(200000 + 1301 * ((i * 37) % 300));
    }
    return bars;
}

// Built from the iterator range, so zero bytes inside a packet do not cut it short.
std::string PacketBytes(const std::vector<uint8_t>& packet)
{
    return std::string(packet.begin(), packet.end());
}

// ASSERT_TRUE needs a void function, and its failure leaves only Paint, not the calling test. The
// page must already have a stock. Only the writing of the picture is checked, not its pixels.
void Paint(CCutTechAnalysis& page, kxtest::ChartTestPage& view, const std::string& file)
{
    kxfigtest::Canvas canvas(1000, 700, GetChartColorItem(4)->m_color);
    RECT own{0, 0, 1000, 700};
    page.MoveTo(&own, &view);
    // The cursor goes on the newest bar, index 299 for 300 bars.
    const int last = page.Stocks().front()->count - 1;
    for (CKxBase* child : page.Figures())
        static_cast<CDrawTechKLine*>(child)->SetCursorIndex(last, &view, nullptr);
    for (CKxBase* child : page.LayoutChildren())
        static_cast<CKxDrawObj*>(child)->Draw(&canvas.dc, nullptr);
    for (const CObjectGroup* group : page.PaneGroups())
        for (int32_t id : group->Members())
            page.FindFigure(id)->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + file;
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
}

// The technical-analysis object computing the pane's formula.
const CTechAnalysisObj* FormulaOf(CCutTechAnalysis& page, const char* name)
{
    for (CKxBase* child : page.Figures()) {
        IKLineIndicator* pane = static_cast<CDrawTechKLine*>(child)->GetIndicator();
        // The cast gives null for a pane with no indicator or another kind of indicator, and such
        // panes are passed over. The returned pointer refers into the page's own indicator, so it
        // must not outlive the page.
        if (auto* indicator = dynamic_cast<CTechAnalysisIndicator*>(pane); indicator && indicator->GetName() == name)
            return &indicator->GetObject();
    }
    return nullptr;
}

TEST_F(KLineDataTest, DayBarsThroughTheLibraryThenFromTheLocalStore)
{
    const std::vector<DayRecord> bars = DistinctBars();
    const DayRecord& newest = bars.back();
    InstallShanghaiMarket(newest.date);
    const StockCode code = ListedStock(0x1101, "600000")->code;
    // With no day file at the start, the file compared further down must have been written during
    // this run.
    kx::DeleteFilePath(DayFilePath(code));
    // The panes compute the formulas with the technical-analysis objects.
    const PageFormulas formulas;
    SetKLineIndicatorFactory(nullptr);

    // The server's handler writes dayRequest and the test body reads it, so both take the mutex;
    // the two flags are atomic for the same reason.
    std::mutex mutex;
    std::string dayRequest;
    std::atomic<bool> push{false};
    std::atomic<bool> done{false};
    // Lies 300 above the newest bar's high, and the pushed high lies 40 above that, so the update
    // shows in both fields.
    const int32_t pushedLast = newest.high + 300;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        bool pushed = false;
        while (!done) {
            // push stays true once set; the local flag keeps the frame from being sent again on
            // each turn of the loop.
            if (push && !pushed) {
                // The volume is sent in single shares: 542163 + 60000 lots go out as 60216300.
                c.sendFrame(PacketBytes(QuotePush(code, 241, newest.open, pushedLast + 40, newest.low, pushedLast,
                                            (newest.volume + 60000) * 100, 9.0e7f)));
                pushed = true;
            }
            // The short wait lets the loop look at push and done again even when the client sends
            // nothing.
            auto frame = c.readFrame(30ms);
            if (!frame)
                continue;
            std::vector<uint8_t> payload(frame->begin(), frame->end());
            // A payload that is not a compressed packet fails to expand and is used as it came.
            if (std::vector<uint8_t> expanded;
                ExpandCompressedPacket(payload.data(), payload.size(), expanded))
                payload = std::move(expanded);
            std::string request;
            // One frame can hold several sub-packets. Only a 44-byte one starting with 0x0402 is
            // kept, the last one if there are more, and a frame without one gets no answer.
            ForEachSubPacket(payload.data(), int(payload.size()), [&](const uint8_t* sub, int length) {
                if (length == 44 && kx::ReadAt<uint16_t>(sub, 0) == 0x0402)
                    request.assign(reinterpret_cast<const char*>(sub), size_t(length));
            });
            if (request.empty())
                continue;
            {
                std::lock_guard lock(mutex);
                dayRequest = request;
            }
            // The serial at byte 2 and the requester at byte 4 are copied from the request into
            // the answer.
            const auto serial = uint8_t(request[2]);
            const uint32_t requester = kx::ReadAt<uint32_t>(request.data(), 4);
            // Answers go uncompressed: unpacking is the page frame's part.
            c.sendFrame(PacketBytes(DayAnswer(0x0402, serial, requester, code, bars, int32_t(bars.size()))));
        }
    });
    // The port is known only once the server object exists, and the settings must be written
    // before the connections are opened.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        CCommDataManager connections;
        PageReceiver receiver;
        kxtest::CommRoutingWindow window(connections, receiver);
        ASSERT_EQ(connections.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false,
                                                    nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(connections.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The timer callback is called by hand, with the entry's address as the timer id, instead
        // of waiting for a timer.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));
        // The lambda holds connections by reference, so it must be removed before this block ends.
        // It returns 0 when no live connection serves the kind.
        SetServerRequestSender([&](const void* packet, int length, int, int kind) {
            CCommConnection* connection = connections.FindLiveConnection(kind);
            return connection ? connection->SendData(packet, length) : 0;
        });

        MakeCut("KLINE,MA;VOL;MACD;");
        // Set before the messages are pumped below, because the receiver drops packets that have
        // no region to go to.
        receiver.region = cut.get();
        receiver.view = page.get();
        const OverlayStock& main = *cut->Stocks().front();
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return main.backupCount == int(bars.size()); }, 10000));
        {
            std::lock_guard lock(mutex);
            ASSERT_EQ(dayRequest.size(), 44u);
            EXPECT_EQ(kx::ReadAt<StockCode>(dayRequest.data(), 8), code);
        }
        ASSERT_EQ(main.count, 300);
        const std::string saved = DayFileBytes(code);
        ASSERT_EQ(saved.size(), bars.size() * sizeof(DayRecord));
        const CTechAnalysisObj* volume = FormulaOf(*cut, "VOL");
        ASSERT_NE(volume, nullptr);
        ASSERT_EQ(volume->GetDataCount(), 300);
        for (size_t i = 0; i < bars.size(); ++i) {
            ASSERT_EQ(volume->GetLine(0)->values[i].value, bars[i].volume) << i;
            ASSERT_EQ(main.records[i].amount, bars[i].amount) << i;
            // Records lie 40 bytes apart and the first 32 of each are compared: bar 2 covers bytes
            // 80 to 111 of the file.
            ASSERT_EQ(std::memcmp(saved.data() + 40 * i, &bars[i], 32), 0) << i;
        }
        cut->FindFigure(kPaneIdMain)->SetIndicatorName("蒲帆银行");
        Paint(*cut, *page, "kline-day.png");

        // Raised only after the original bars have been checked, since the push changes the last
        // one.
        push = true;
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return main.backup[main.backupCount - 1].close == pushedLast; }, 5000));
        // The push updates bar 299 in place: the count stays at 300 and bar 298 keeps its close.
        EXPECT_EQ(main.backupCount, 300);
        EXPECT_EQ(main.backup[299].high, pushedLast + 40);
        EXPECT_EQ(main.backup[299].volume, newest.volume + 60000) << "the day's shares in lots of 100";
        EXPECT_EQ(main.records[299].close, pushedLast);
        EXPECT_EQ(main.backup[298].close, bars[298].close);
        Paint(*cut, *page, "kline-live-bar.png");

        // The page is detached and the sender removed while connections still exists; done then
        // lets the handler's loop end.
        receiver.region = nullptr;
        SetServerRequestSender(nullptr);
        done = true;
        connections.CloseAll();
    }
    SetCommTimerService(nullptr);
    page->ClearObjectLists();
    cut.reset();

    // No server: the same page is answered from the local store.
    const std::string before = DayFileBytes(code);
    // Read after the page was closed, so it includes the pushed bar, and the size shows that no
    // record was added.
    ASSERT_EQ(before.size(), bars.size() * sizeof(DayRecord));
    LocalAnswerWindow owner;
    // Connect leaves the session handle in this four-byte block, from which it is copied into
    // local for the later calls.
    GlobalBlock handleVariable;
    handleVariable.Alloc(sizeof(uint32_t));
    ConnectParams params{};
    params.ownerWindow = owner.m_hWnd;
    params.handleVariable = handleVariable.Handle().id;
    ASSERT_EQ(KxDiskApiInstance()->Connect(&params), 1);
    uint32_t local = 0;
    std::memcpy(&local, handleVariable.Data(), sizeof local);
    // The page's request packets now go to the local session, wrapped in a LocalDataRequest that
    // only points at the caller's bytes.
    SetServerRequestSender([&](const void* packet, int length, int, int) {
        LocalDataRequest request;
        request.code = kLocalAnswerRequest;
        request.length = length;
        request.data = packet;
        request.check = 1;
        return KxDiskApiInstance()->SendData(local, &request, 0);
    });
    MakeCut("KLINE,MA;VOL;MACD;");
    owner.region = cut.get();
    owner.view = page.get();
    // The session answers while the batch is sent: ask again now that the
    // answers have somewhere to go.
    cut->RequestData();
    const OverlayStock& main = *cut->Stocks().front();
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return main.backupCount == int(bars.size()); }, 5000));
    // The bars as the store holds them: the page saved the pushed close on closing.
    for (int i = 0; i < main.backupCount; ++i) {
        ASSERT_EQ(main.backup[i].flags, 0x0800) << i;
        ASSERT_EQ(std::memcmp(&main.backup[i], before.data() + 40 * size_t(i), 32), 0) << i;
    }
    EXPECT_EQ(main.backup[299].close, pushedLast);
    EXPECT_EQ(cut->RequestParams().carried, 300);
    // Answering from the store must leave the day file byte for byte as it was.
    EXPECT_EQ(DayFileBytes(code), before);
    // Detached before the disconnect, so a late answer finds no page.
    owner.region = nullptr;
    KxDiskApiInstance()->Disconnect(local);
}

}  // namespace
}  // namespace kxklinetest
