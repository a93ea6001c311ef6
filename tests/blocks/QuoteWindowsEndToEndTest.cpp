// The server stock picks and the A/H comparison against a loopback quote
// server through the real communication library: the 1032 request is
// answered with two codes and the real-time request that follows fills the
// prices; the A/H window's two quote-table requests fill its price and
// difference columns.
#include "BlockDialogFixture.h"

#include <BarServices.h>
#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <QuoteWindowServices.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <Stock2HKDlg.h>
#include <StockManager.h>
#include <TestMarkets.h>
#include <VlmDlgSrvCondition.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

// Feeds two quote windows from a scripted server and checks the cells they show. Requests leave
// through the send hook, which looks up a live connection; the server's thread turns each frame
// into answers, and these come back through the routing window to QuoteWindowRouting, which passes
// them to whichever windows are open. The test's thread has to pump messages for any of this to
// arrive, and the login must be accepted before the first window is created, as that window asks
// at once. Hooks and services are global, so they are put back at the end.
struct ServerPrice {
    int32_t open;
    int32_t last;
};
// What the server quotes, by code text.
const std::map<std::string, ServerPrice> kServerPrices = {
    {"600000", {10100, 10500}}, {"600001", {20000, 19000}}, {"601939", {6600, 7000}}, {"00939", {5900, 7350}}};

// Starts from zeros and copies back the request's serial and requester key, by which an answer can
// be matched to its request. The request must have at least 8 bytes; Answers turns away anything
// under 18.
std::string AnswerHead(const std::string& request, uint16_t type, size_t size)
{
    std::string answer(size, '\0');
    kx::WriteAt<uint16_t>(answer.data(), 0, type);
    answer[2] = request[2];                      // the serial
    std::memcpy(answer.data() + 4, request.data() + 4, 4);  // the requester key
    return answer;
}

// The picks of any condition: 600000 and 600001.
std::string ServerPicksAnswer(const std::string& request)
{
    std::string answer = AnswerHead(request, 1032, 56 + 16);
    // The length counts what follows this field: 4 bytes up to offset 56 and two codes of 8 bytes,
    // so 20 of the 72 bytes.
    kx::WriteAt<uint32_t>(answer.data(), 48, 4 + 16);
    for (int i = 0; i < 2; ++i) {
        const StockCode code{0x1101, {'6', '0', '0', '0', '0', char('0' + i)}};
        std::memcpy(answer.data() + 56 + 8 * i, &code, sizeof code);
    }
    return answer;
}

// A quote record for every code asked: open and latest price in the body.
std::string QuoteAnswer(const std::string& request)
{
    const size_t count = kx::ReadAt<uint16_t>(request.data(), 16);
    std::string answer = AnswerHead(request, 0x0201, 20);
    kx::WriteAt<uint16_t>(answer.data(), 16, uint16_t(count));
    // Stops where a whole code no longer fits: a request of 36 bytes yields two codes, whatever
    // its count says.
    for (size_t i = 0; i < count && 20 + 8 * (i + 1) <= request.size(); ++i) {
        const auto code = kx::ReadAt<StockCode>(request.data(), 20 + 8 * i);
        // The record's length depends on the security, so it is asked for each code and not fixed.
        std::string record(size_t(GetRealTimeDataLength(&code, 32)), '\0');
        std::memcpy(record.data(), &code, sizeof code);
        // A code without a price still gets its record, zero after the code, so the answer holds
        // one record for each code read.
        if (const auto price = kServerPrices.find(code.GetCodeString()); price != kServerPrices.end()) {
            // Prices are in thousandths: 10100 is shown as 10.10.
            kx::WriteAt<int32_t>(record.data(), 32, price->second.open);
            kx::WriteAt<int32_t>(record.data(), 44, price->second.last);
        }
        answer += record;
    }
    return answer;
}

// The server's answers to one received frame.
std::vector<std::string> Answers(const std::string& frame)
{
    std::vector<std::string> answers;
    // 18 bytes reach just past the count at offset 16, which is read below without a further
    // check.
    if (frame.size() < 18)
        return answers;
    const uint16_t type = kx::ReadAt<uint16_t>(frame.data(), 0);
    if (type == 1032 && frame.size() == 64)
        answers.push_back(ServerPicksAnswer(frame));
    if (type != CombinedPacket::kType)
        return answers;
    const size_t count = kx::ReadAt<uint16_t>(frame.data(), 16);
    // A combined frame has the count, then one 16-bit length per part, then the parts themselves.
    // With two parts the first starts at 22.
    size_t at = 18 + 2 * count;
    for (size_t i = 0; i < count && 20 + 2 * i <= frame.size(); ++i) {
        const size_t length = kx::ReadAt<uint16_t>(frame.data(), 18 + 2 * i);
        // A part that would run past the end of the frame ends the walk; those before it are still
        // answered.
        if (at + length > frame.size())
            break;
        const std::string part = frame.substr(at, length);
        // Other kinds of part get no answer, but their length is still added so that the next one
        // is found.
        if (part.size() >= 20 && kx::ReadAt<uint16_t>(part.data(), 0) == 0x0201)
            answers.push_back(QuoteAnswer(part));
        at += length;
    }
    return answers;
}

// The page frame's broadcast: every received answer to the open windows.
class QuoteWindowRouting : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM wParam, CommNotify* notify) override
    {
        logins += notify->kind == kNotifyLoginAccepted;
        if (notify->kind != kNotifyReceived)
            return 0;
        // Both windows get every answer and have to pick out their own. One not yet created, or
        // already without a handle, is passed over.
        for (CWnd* window : {static_cast<CWnd*>(picks), static_cast<CWnd*>(compare)})
            if (window && window->m_hWnd)
                window->SendMessage(g_msgQuorCommData, wParam, reinterpret_cast<LPARAM>(notify));
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }

    std::atomic<int> logins{0};
    VlmDlgSrvCondition* picks = nullptr;
    CStock2HKDlg* compare = nullptr;
};

std::vector<std::string> Cells(const CListCtrl& list, int row, std::initializer_list<int> columns)
{
    std::vector<std::string> cells;
    for (int column : columns)
        cells.push_back(list.GetItemText(row, column));
    return cells;
}

}  // namespace

TEST(QuoteWindowsEndToEnd, PicksAndTheirPricesThenTheAHPricesComeFromTheServer)
{
    ReleaseAllMarkets();
    CreateDefaultMarkets();
    kxtest::AddTestMarket(MarketType::Shanghai, "上海", 1000,
                          {{0x1101, "600000", "东方材料", "", 10000}, {0x1101, "600001", "长河电力", "", 20000},
                           {0x1101, "601939", "江山银行", "", 6500}});
    kxtest::AddTestMarket(0x2100, "香港", 1000, {{0x2101, "00939", "江山银行", "", 5800}});
    ASSERT_TRUE(kx::ReplaceFileAtomically(ServerConditionFile(), "[技术]\r\n放量突破=成交量放大\r\n"));
    ASSERT_TRUE(kx::ReplaceFileAtomically(HACompareFile(), "601939,00939\r\n"));
    // The files were replaced directly, so settings cached from earlier reads are dropped.
    kx::FlushProfileCache();

    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<uint16_t> received;
    // The handler uses done, lock and received by reference from the server's thread; they are
    // declared before the server and so outlive it.
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // The short wait lets the loop notice done even when no frame comes.
            const auto frame = c.readFrame(30ms);
            if (!frame || frame->size() < 2)
                continue;
            {
                // Held only for the list, not while the answers are sent.
                std::lock_guard<std::mutex> guard(lock);
                received.push_back(kx::ReadAt<uint16_t>(frame->data(), 0));
            }
            for (const std::string& answer : Answers(*frame))
                c.sendFrame(answer);
        }
    });
    // Possible only now, since the port is known once the server exists.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    // With manual timers nothing connects by itself; the timer procedure is called by hand below.
    SetCommTimerService(&kxtest::ManualCommTimers());

    const BarServices savedBars = GetBarServices();
    kxtest::LoggingWnd frameStandIn;
    ASSERT_TRUE(frameStandIn.CreateAt(CRect(0, 0, 200, 100)));
    GetBlockHostHooks().activeChildFrame = [&] { return static_cast<CWnd*>(&frameStandIn); };
    GetBarServices().activePageFrame = [&] { return static_cast<CWnd*>(&frameStandIn); };
    QuoteWindowRouting routing;
    {
        CCommDataManager manager;
        kxtest::CommRoutingWindow window(manager, routing);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The connection's entry is passed as the timer id, the way the procedure learns which
        // connection it is for.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.logins == 1; }, 10000));
        const auto send = [&manager](const void* packet, int length, int, int kind) {
            CCommConnection* connection = manager.FindLiveConnection(kind);
            // Without a live connection 0 is returned, meaning that nothing was sent.
            return connection ? connection->SendData(packet, length) : 0;
        };
        QuoteWindowServices::Get().sendServerRequest = send;
        const ServerRequestSender savedSender = SetServerRequestSender(send);

        // The first condition is asked at once; its picks ask for their quotes.
        VlmDlgSrvCondition* picks = nullptr;
        // The window writes its address into picks and clears it again when it is destroyed, which
        // the checks near the end confirm.
        new VlmDlgSrvCondition(&frameStandIn, &picks);
        ASSERT_NE(picks, nullptr);
        routing.picks = picks;
        CListCtrl& stocks = picks->Stocks();
        // The codes arrive before their prices, so two rows are not enough; the wait ends when the
        // second row has its last price.
        EXPECT_TRUE(KxPumpMessagesUntil(
            [&] { return stocks.GetItemCount() == 2 && !stocks.GetItemText(1, VlmDlgSrvCondition::kLastColumn).empty(); },
            10000));
        using Column = VlmDlgSrvCondition::StockColumn;
        const std::initializer_list<int> shown = {Column::kCodeColumn, Column::kLastColumn, Column::kOpenColumn,
                                                  Column::kChangeColumn};
        // 10500 against the table's 10000 is +5.00%, and 19000 against 20000 is -5.00%. The open
        // of 600001 equals its reference, so a blank takes the place of the sign.
        EXPECT_EQ(Cells(stocks, 0, shown), (std::vector<std::string>{"600000", "+10.50", "+10.10", "+5.00%"}));
        EXPECT_EQ(Cells(stocks, 1, shown), (std::vector<std::string>{"600001", "-19.00", " 20.00", "-5.00%"}));

        // The comparison asks for both shares' quotes after its delay.
        CStock2HKDlg* compare = nullptr;
        new CStock2HKDlg(&frameStandIn, &compare);
        ASSERT_NE(compare, nullptr);
        routing.compare = compare;
        EXPECT_TRUE(KxPumpMessagesUntil(
            [&] { return !compare->List().GetItemText(0, CStock2HKDlg::kDifferencePercent).empty(); }, 10000));
        // 7.350 less 7.00 is 0.35, and 0.35 of 7.00 is 5.00 percent. The Hong Kong price has three
        // decimals, the Shanghai price two.
        EXPECT_EQ(Cells(compare->List(), 0, {3, 4, 5, 6}),
                  (std::vector<std::string>{"+7.350", "+7.00", "0.35", "5.00"}));
        {
            // The server's thread may still be adding frames.
            std::lock_guard<std::mutex> guard(lock);
            EXPECT_EQ(std::count(received.begin(), received.end(), uint16_t(1032)), 1);
            // One combined frame for the picks' quotes and one that carries both of the
            // comparison's requests.
            EXPECT_EQ(std::count(received.begin(), received.end(), CombinedPacket::kType), 2)
                << "the picks' quotes and the comparison's two requests";
        }

        // Cleared before the windows go, so that a late answer is not sent to them.
        routing.picks = nullptr;
        routing.compare = nullptr;
        picks->DestroyWindow();
        compare->DestroyWindow();
        EXPECT_EQ(picks, nullptr);
        EXPECT_EQ(compare, nullptr);
        // Both senders hold a reference to manager, so they are replaced before it goes out of
        // scope.
        SetServerRequestSender(savedSender);
        QuoteWindowServices::Get() = {};
        // Lets the server's handler leave its loop before the connections are closed.
        done = true;
        manager.CloseAll();
    }
    // The timer service is withdrawn only after the manager that used it has gone.
    SetCommTimerService(nullptr);
    // The hooks refer to frameStandIn, so they are reset while it still exists.
    GetBlockHostHooks() = {};
    GetBarServices() = savedBars;
    frameStandIn.DestroyWindow();
    ReleaseAllMarkets();
}
