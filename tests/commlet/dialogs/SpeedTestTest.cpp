// The automatic speed test against loopback quote servers that accept or stay
// silent, its per-server timers driven by the test, and its use by the login
// window.
#include "DialogTestSupport.h"

#include "CommManager.h"
#include "PropertyPageLogin.h"
#include "SpeedTestDlg.h"

#include <QuoteServer.h>

#include <chrono>
#include <deque>

namespace {

using namespace std::chrono_literals;
using commlet::CPropertyPageLogin;
using commlet::CSpeedTestDlg;

constexpr int kLongWait = 60;  // seconds: the per-server timers never fire by themselves

// An accepting server that waits up to three seconds for the login and, after answering, as long
// again for a further frame.
kxtest::QuoteServer::Script AcceptingPatiently()
{
    return [](kxtest::QuoteConnection& c) {
        c.readLogin(3s);
        c.answerLogin({});
        c.readFrame(3s);
    };
}

// Scripted clock readings, used up from the front, one per call. An empty queue yields 0, so a
// surplus reading does no harm but measures nothing useful.
std::deque<DWORD> g_ticks;
DWORD ScriptedTick()
{
    const DWORD tick = g_ticks.empty() ? 0 : g_ticks.front();
    if (!g_ticks.empty())
        g_ticks.pop_front();
    return tick;
}

class SpeedTestTest : public dialogtest::SettingsTest {
protected:
    void TearDown() override
    {
        // Some tests leave the window open. The slot is null once the window has been closed, so
        // this does not destroy it twice.
        if (slot)
            static_cast<CSpeedTestDlg*>(slot)->DestroyWindow();
        CSpeedTestDlg::SetTickSource(nullptr);
    }

    // The result of new is not kept: the constructor puts the window into slot, and closing the
    // window sets slot back to null. A reference from here must not be used after that.
    CSpeedTestDlg& Open()
    {
        new CSpeedTestDlg(nullptr, &slot);
        return *static_cast<CSpeedTestDlg*>(slot);
    }
    // Changes one slot of the stored record and writes the whole back, so current servers set
    // earlier for other markets survive.
    void MakeCurrent(int market, const std::string& name)
    {
        SiteCommonRecord site = StoredSite();
        SetRecordText(site.currentServer[market - 1], commlet::EntryKey(market, name));
        commlet::CommletApp().WriteSiteCommon(site);
    }
    bool WaitForResults(CSpeedTestDlg& test, size_t count)
    {
        return KxPumpMessagesUntil([&] { return test.Results().size() >= count; }, 5000);
    }
    static std::vector<std::string> Keys(const CSpeedTestDlg& test)
    {
        std::vector<std::string> keys;
        for (const auto& result : test.Results())
            keys.push_back(RecordText(result.server.key));
        return keys;
    }
    // Tries to read each section as a server record of any market and keeps those that succeed, in
    // stored order; this makes the saved ranking visible.
    static std::vector<std::string> ServerSections()
    {
        std::vector<std::string> sections;
        ServerRecord scratch;
        for (const std::string& section : commlet::SettingsSections())
            if (commlet::CommletApp().ReadServerRecord(section.c_str(), scratch, kAnyServerMarket))
                sections.push_back(section);
        return sections;
    }

    CQuorBaseDialog* slot = nullptr;
};

TEST_F(SpeedTestTest, OnlyMarketsWithTwoServersCount)
{
    WriteServer(kQuote, "A", "127.0.0.1", 1);
    WriteServer(kFutures, "F", "127.0.0.1", 2);
    // One quote and one futures server leave nothing to compare. Adding a second quote server
    // gives 2, not 3, as the lone futures server still does not count.
    EXPECT_EQ(Open().PrepareAutomatic(2), 0);
    WriteServer(kQuote, "B", "127.0.0.1", 3);
    EXPECT_EQ(static_cast<CSpeedTestDlg*>(slot)->PrepareAutomatic(2), 2);
}

// A (current) answers in 0.120 s, B stays silent until its timer, C answers
// in 0.050 s; the lone futures server is not tried.
TEST_F(SpeedTestTest, TriesEachServerOnceAndSavesTheReachableFastestFirst)
{
    kxtest::QuoteServer a(AcceptingPatiently()), b, c(AcceptingPatiently());
    const std::string longName = "电信主站一号机房的备用服务器";
    WriteServer(kQuote, longName, kxtest::QuoteServer::address(), a.port());
    WriteServer(kQuote, "B", kxtest::QuoteServer::address(), b.port());
    WriteServer(kQuote, "C", kxtest::QuoteServer::address(), c.port());
    WriteServer(kFutures, "F", kxtest::QuoteServer::address(), b.port());
    MakeCurrent(kQuote, longName);
    MakeCurrent(kFutures, "F");
    // Two readings per server in the order tried: 1120 - 1000 gives 0.120 s, 9000 - 2000 gives
    // 7.000 s and 10050 - 10000 gives 0.050 s. Real network delays do not matter.
    g_ticks = {1000, 1120, 2000, 9000, 10000, 10050};
    CSpeedTestDlg::SetTickSource(ScriptedTick);

    CSpeedTestDlg& test = Open();
    const int servers = test.PrepareAutomatic(kLongWait);
    ASSERT_EQ(servers, 3);
    test.SetTimeLimit(servers * kLongWait);
    test.StartAutomatic();
    // B already has a result entry while it is being tried, so two results do not mean that two
    // servers are finished.
    ASSERT_TRUE(WaitForResults(test, 2)) << "A answers and B is tried";
    EXPECT_FALSE(test.IsFinished());
    // Stands in for B's timeout; the timer id is the market number. It must come after the wait
    // above, when B is the server being tried.
    test.SendMessage(WM_TIMER, kQuote);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return test.IsFinished(); }, 5000));

    const std::string keyA = "行情-" + longName;
    // The results stay in the order tried; ranking by speed happens on saving.
    EXPECT_EQ(Keys(test), (std::vector<std::string>{keyA, "行情-B", "行情-C"}));
    std::vector<std::string> lines(3);
    for (int i = 0; i < 3; ++i)
        test.ResultList().GetText(i, lines[i]);
    EXPECT_EQ(lines[0], keyA + ">>0.120") << "a key wider than the column gets no blanks";
    EXPECT_TRUE(lines[1].starts_with("行情-B  ") && lines[1].ends_with("测试失败7.000")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(">>0.050")) << lines[2];
    EXPECT_EQ(test.StatusText(), "测试结束!结果查看下面列表.\n成功:2, 失败:1, 错误:0, 未测试:0");

    // Closing a finished test is what saves. C with 0.050 s beats the former current server with
    // 0.120 s, and B goes last as unreachable.
    test.OnCancel();
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(RecordText(StoredSite().currentServer[0]), "行情-C");
    EXPECT_EQ(RecordText(commlet::Site().currentServer[0]), "行情-C") << "the library sees the new current server";
    // Written as A, B, C, F, the sections now read F, C, A, B: the quote servers were put back in
    // ranked order behind the untouched futures entry.
    EXPECT_EQ(ServerSections(), (std::vector<std::string>{"期货-F", "行情-C", keyA, "行情-B"}));
}

TEST_F(SpeedTestTest, ClosingWhileAMarketIsPendingSavesNothing)
{
    kxtest::QuoteServer a(AcceptingPatiently()), b;
    WriteServer(kQuote, "A", kxtest::QuoteServer::address(), a.port());
    WriteServer(kQuote, "B", kxtest::QuoteServer::address(), b.port());
    MakeCurrent(kQuote, "B");

    CSpeedTestDlg& test = Open();
    test.PrepareAutomatic(kLongWait);
    test.StartAutomatic();
    ASSERT_TRUE(WaitForResults(test, 1));
    // Gives the test time to finish wrongly before checking that it has not.
    KxPumpMessagesFor(100);
    EXPECT_FALSE(test.IsFinished()) << "B is silent";
    test.OnCancel();
    EXPECT_EQ(RecordText(StoredSite().currentServer[0]), "行情-B");
    // A has answered, but with B pending neither the order nor the current server may change.
    EXPECT_EQ(ServerSections(), (std::vector<std::string>{"行情-A", "行情-B"}));
}

class LoginSpeedTestTest : public SpeedTestTest {
protected:
    // Runs a login window with the test's login; `inside` sees it running.
    int RunLogin(ConnectParams& params, bool& testRunning)
    {
        kxtest::ModalLoopDriver driver([] { return dialogtest::Active<CPropertyPageLogin>() != nullptr; }, [&] {
            CPropertyPageLogin& login = *dialogtest::Active<CPropertyPageLogin>();
            testRunning = commlet::AutomaticSpeedTest() != nullptr;
            login.SetDlgItemText(1007, "trader");
            login.SetDlgItemText(1008, "secret7x");
            // Posted so that this action returns before the login window handles OK, which may
            // have to wait for the speed test.
            login.PostMessage(WM_COMMAND, IDOK);
        });
        return commlet::CommManager().SetCommOptions(1, nullptr, 0, 0x01, &params);
    }
};

TEST_F(LoginSpeedTestTest, OnlyTheFirstLoginWindowRunsTheTestAndOkWaitsForIt)
{
    kxtest::QuoteServer a(AcceptingPatiently()), b(AcceptingPatiently());
    WriteServer(kQuote, "A", kxtest::QuoteServer::address(), a.port());
    WriteServer(kQuote, "B", kxtest::QuoteServer::address(), b.port());
    MakeCurrent(kQuote, "A");
    // Read after MakeCurrent, so writing the record back keeps A as the current server.
    SiteCommonRecord site = StoredSite();
    site.chooseFastestSite = 1;
    site.saveUserName = 1;
    commlet::CommletApp().WriteSiteCommon(site);
    WritePrivateProfileString("通讯测试时间", "自动连接测试最长等待时间", "5",
                              dialogtest::SettingFile("JovixStar.ini").c_str());
    WritePrivateProfileString("LoginPostionSetting", "Address", "130,86,210,22",
                              dialogtest::SettingFile("JovixStar.ini").c_str());
    // The automatic test runs once per library load, so it is armed again here in case an earlier
    // test has used it up.
    commlet::RearmAutomaticSpeedTest();

    ConnectParams params{};
    bool testRunning = false;
    EXPECT_EQ(RunLogin(params, testRunning), 1);
    EXPECT_TRUE(testRunning);
    EXPECT_EQ(commlet::AutomaticSpeedTest(), nullptr) << "OK waited for the test and closed it";
    EXPECT_EQ(ServerSections().size(), 2u);
    const std::string current = RecordText(StoredSite().currentServer[0]);
    // Both servers answer and are timed by the real clock, so either may win; the current server
    // is compared with the first section instead of a fixed name.
    EXPECT_EQ(current, ServerSections().front()) << "the fastest leads and is current";
    EXPECT_EQ(RecordText(StoredSite().commonUser), "trader") << "the typed login survives the test's save";

    // Not armed again, so this second login window must open without a test.
    EXPECT_EQ(RunLogin(params, testRunning), 1);
    EXPECT_FALSE(testRunning) << "once per library load";
}

} // namespace
