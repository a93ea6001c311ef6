// The trading bar against a loopback quote server through the real
// communication library: the quote requests it sends for the module's list
// are answered and the answers reach the module.
#include "BarTestSupport.h"
#include "BlocksTestSupport.h"
#include "DlgToolBarInfoXiaDan.h"

#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <atomic>
#include <cstring>
#include <set>

using namespace std::chrono_literals;

namespace {

// The answer the server gives a request: its header, a count of two and
// two records of the type's size.
std::string AnswerTo(const uint8_t* request, int length)
{
    if (length < 20)
        return {};
    const uint16_t type = kx::ReadAt<uint16_t>(request, 0);
    const size_t recordSize = type == 0x0201 ? 144 : type == 0x0207 ? 16 : 0;
    if (!recordSize)
        return {};
    std::string answer(20 + 2 * recordSize, '\x11');
    std::memcpy(answer.data(), request, 16);
    if (type == 0x0201)
        kx::WriteAt<int16_t>(answer.data(), 16, 2);
    else
        kx::WriteAt<int32_t>(answer.data(), 16, 2);
    return answer;
}

// The page frame hands every complete answer to the bar.
class BarRouting : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        logins += notify->kind == kNotifyLoginAccepted;
        if (notify->kind == kNotifyReceived && notify->event == kEventComplete && bar)
            bar->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(notify));
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    std::atomic<int> logins{0};
    CWnd* bar = nullptr;
};

using TradingBarEndToEnd = bartest::BarFrameTest;

TEST_F(TradingBarEndToEnd, TheBarsQuoteRequestsAreAnsweredAndReachTheModule)
{
    MakeTestStockTables();
    kx::CopyFilePath(kx::GetProgramFolder() + "fakes\\libFakeDivOdozud.so", kx::GetProgramFolder() + "libDivOdozud.so",
                     false);
    HMODULE fake = LoadLibrary(CDlgToolBarInfoXiaDan::kModuleName);
    ASSERT_TRUE(fake);
    const auto recordCount = reinterpret_cast<int (*)()>(GetProcAddress(fake, "FakeRecordCount"));
    const auto record =
        reinterpret_cast<int (*)(int, int32_t*, int32_t*, uint8_t*, int)>(GetProcAddress(fake, "FakeRecord"));
    const auto reset = reinterpret_cast<void (*)()>(GetProcAddress(fake, "FakeResetRecords"));
    const auto sendRequest = reinterpret_cast<void (*)(const void*)>(GetProcAddress(fake, "FakeSendRequest"));
    ASSERT_TRUE(recordCount && record && reset && sendRequest);
    reset();

    std::atomic<bool> done{false};
    std::atomic<int> answered{0};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            const auto frame = c.readFrame(30ms);
            if (!frame)
                continue;
            ForEachAnswer(reinterpret_cast<const uint8_t*>(frame->data()), int(frame->size()),
                          [&](const uint8_t* request, int length) {
                              if (const std::string answer = AnswerTo(request, length); !answer.empty()) {
                                  c.sendFrame(answer);
                                  ++answered;
                              }
                          });
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());

    kxtest::LoggingWnd page;
    page.CreateAt(CRect(0, 0, 50, 50));
    GetBarServices().activePageFrame = [&page]() -> CWnd* { return &page; };
    auto* bar = dynamic_cast<CDlgToolBarInfoXiaDan*>(CreateDialogToolBar(&bars, frame, nullptr, kBarKindTrading));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->ContainerWindow());
    BarRouting routing;
    routing.bar = bar;
    {
        CCommDataManager manager;
        kxtest::CommRoutingWindow window(manager, routing);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.logins == 1; }, 10000));
        const ServerRequestSender previous = SetServerRequestSender([&](const void* packet, int length, int, int kind) {
            CCommConnection* connection = manager.FindLiveConnection(kind);
            return connection ? connection->SendData(packet, length) : 0;
        });

        std::vector<uint8_t> request(8 + 16, 0);
        kx::WriteAt<int32_t>(request, 0, kTradingAskListB);
        kx::WriteAt<int32_t>(request, 4, 2);
        std::memcpy(request.data() + 8 + 2, "600000", 6);
        std::memcpy(request.data() + 16 + 2, "000001", 6);
        sendRequest(request.data());
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return recordCount() >= 3; }, 5000));

        SetServerRequestSender(previous);
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    EXPECT_EQ(answered, 2);
    std::vector<std::pair<int32_t, int32_t>> kinds;  // kind, count
    for (int i = 0; i < recordCount(); ++i) {
        int32_t kind = 0, count = 0;
        std::vector<uint8_t> items(1024);
        record(i, &kind, &count, items.data(), int(items.size()));
        kinds.emplace_back(kind, count);
    }
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], std::make_pair(int32_t(kTradingFoundSecurities), 2));
    // The quotes come as the kind the module asked with, the list answer as 8.
    std::sort(kinds.begin() + 1, kinds.end());
    EXPECT_EQ(kinds[1], std::make_pair(int32_t(kTradingListQuotes), 2));
    EXPECT_EQ(kinds[2], std::make_pair(int32_t(kTradingListAnswer), 2));
    RemoveControlBarFromMap(&bars, kBarKindTrading, true);
    FreeLibrary(fake);
    page.DestroyWindow();
}

}  // namespace
