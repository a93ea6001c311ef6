// A market initialisation answer from a loopback quote server, through the
// real communication library and the connection manager, to the
// initialisation worker and the market file; a later run loads the market
// back without a server.
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <DataInitThread.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace std::chrono_literals;

namespace {

// The page frame's part: initialisation answers go to the worker.
class InitReceiver : public CommNotifyReceiver {
public:
    // Counts accepted logins and hands a completed initialisation answer to the worker's queue,
    // where it is applied later.
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        const auto* data = static_cast<const uint8_t*>(notify->data);
        // The null and length tests come before the byte tests, so data[0] and data[1] are not
        // read from a missing or too short body.
        if (notify->size == 36 && notify->kind == kNotifyReceived && notify->event == kEventComplete && data &&
            notify->currentLength > 2 && data[0] == 0x01 && data[1] == 0x01)
            PostInitPacket(InitJob::FromAnswer(data, static_cast<size_t>(notify->currentLength)));
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    int logins = 0;
};


TEST(InitEndToEnd, AnAnswerFromTheServerIsAppliedSavedAndLoadedAgain)
{
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    ReleaseAllMarkets();
    // Declared ahead of the server and so destroyed after it, because the session lambda holds it
    // by reference.
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        c.sendFrame(kxtest::ShanghaiInitAnswer({"600000", "600001"}));
        // Keeps the session going after the answer; the 50 ms wait lets the loop look at done
        // again.
        while (!done)
            c.readFrame(50ms);
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};

    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        CCommDataManager manager;
        InitReceiver receiver;
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // Runs the timer procedure by hand, with the entry pointer as the timer id.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);

        const StockCode code{0x1101, {'6', '0', '0', '0', '0', '1'}};
        // The file is named after the market in decimal: 0x1100 is 4352.
        const std::string marketFile = GetSysPath(SysPathInitDat) + "4352.int";
        // A timeout here only records a failure, so the lines below still set done and end the
        // server's loop.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return GetStock(&code, false) && kx::FileExists(marketFile); }, 10000));
        EXPECT_EQ(receiver.logins, 1);
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    // Stopped before the markets are released, so a late packet cannot fill them again and the
    // load below has only the file to draw on.
    StopInitWorker();

    // The next run, without a server.
    ReleaseAllMarkets();
    LoadAllMarketFiles("");
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '0'}};
    const StockCodeInfo* stock = GetStock(&code, false);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetName(), "股票600000");
    // The unary plus passes a copy of the value rather than a reference to the field.
    EXPECT_EQ(+GetMarketInfo(0x1100)->date, 20240102);
    ReleaseAllMarkets();
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
