#include "ConnectionTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

const std::vector<TestServer> kThreeQuoteServers = {
    {"行情-甲", "10.0.0.1", 7001},
    {"行情-乙", "10.0.0.2", 7002},
    {"行情-丙", "10.0.0.3", 7003},
};

class ConnectionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteMarketSwitches({});
        ProgramSiteRecord() = SiteCommonRecord{};
    }

    // Opens the quote class on a private manager and gives its entry.
    CommThreadData& OpenQuote()
    {
        manager.OpenMarketConnections(owner.m_hWnd, true, false, false, false, false, false, false, nullptr);
        CommThreadData* entry = nullptr;
        manager.GetConnection(1, &entry);
        EXPECT_NE(entry, nullptr);
        return *entry;
    }

    // Ticks until the entry connects again; the number of ticks it took, or
    // 0 when it did not connect within limit ticks.
    int TicksUntilConnect(CommThreadData& entry, int limit = 30)
    {
        const size_t before = library.connectedAddresses.size();
        for (int tick = 1; tick <= limit; ++tick) {
            CommThreadData::TimerProc(owner.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(&entry), 0);
            if (library.connectedAddresses.size() > before)
                return tick;
        }
        return 0;
    }

    FakeCommLibrary library;
    FakeTimers timers;
    OwnerWindow owner;
    CCommDataManager manager;
};

TEST_F(ConnectionManagerTest, SingleServerGetsNoSubmenuAndIsRetriedEveryElevenTicks)
{
    WriteCommSettings(SiteWithCurrentQuoteServer("行情-甲"), {kThreeQuoteServers[0]});
    CommThreadData& entry = OpenQuote();

    ASSERT_EQ(TicksUntilConnect(entry), 1);  // the first choice
    std::vector<ConnectMenuItem> menu;
    manager.BuildConnectMenu(menu, false);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].kind, ConnectMenuItem::Command);
    EXPECT_EQ(menu[0].id, 1u);
    EXPECT_EQ(menu[0].text, "断开行情-甲");
    EXPECT_TRUE(menu[0].items.empty());

    // A first-choice connect is looked at again after four ticks, a rotation
    // connect after eleven; a single server rotates to itself.
    library.LoseSession();
    EXPECT_EQ(TicksUntilConnect(entry), 4);
    for (int loss = 0; loss < 2; ++loss) {
        library.LoseSession();
        EXPECT_EQ(TicksUntilConnect(entry), 11);
    }
    EXPECT_EQ(library.connectedAddresses, std::vector<std::string>(4, "10.0.0.1"));
    EXPECT_EQ(entry.firstServer, 0);
}

TEST_F(ConnectionManagerTest, LiveConnectionIsProbedEveryElevenTicks)
{
    WriteCommSettings(SiteWithCurrentQuoteServer("行情-甲"), {kThreeQuoteServers[0]});
    CommThreadData& entry = OpenQuote();
    ASSERT_EQ(TicksUntilConnect(entry), 1);

    EXPECT_EQ(TicksUntilConnect(entry, 4 + 22), 0);
    EXPECT_EQ(library.probes, 3);  // ticks 4, 15 and 26 after the connect
}

TEST_F(ConnectionManagerTest, SilentHeartbeatDisconnectsAndReconnectsOnTheProbeTick)
{
    WriteCommSettings(SiteWithCurrentQuoteServer("行情-乙"), kThreeQuoteServers);
    CommThreadData& entry = OpenQuote();
    ASSERT_EQ(TicksUntilConnect(entry), 1);

    library.probeAnswers = false;
    EXPECT_EQ(TicksUntilConnect(entry), 4);
    EXPECT_EQ(library.probes, 1);
    EXPECT_EQ(library.disconnects, 1);
    EXPECT_EQ(library.connectedAddresses.back(), "10.0.0.3");  // rotated on
}

TEST_F(ConnectionManagerTest, RandomFirstChoiceBecomesCurrentAndLossesRotateInFileOrder)
{
    SiteCommonRecord site = SiteWithCurrentQuoteServer("行情-甲");
    site.autoSelectSite[0] = 1;
    WriteCommSettings(site, kThreeQuoteServers);
    ProgramSiteRecord() = site;
    CommThreadData& entry = OpenQuote();

    ASSERT_EQ(TicksUntilConnect(entry), 1);
    const std::string picked = RecordText(ReadSiteFromFile().currentServer[0]);
    size_t position = 0;
    while (position < kThreeQuoteServers.size() && kThreeQuoteServers[position].key != picked)
        ++position;
    ASSERT_LT(position, kThreeQuoteServers.size()) << picked;
    EXPECT_EQ(library.connectedAddresses.back(), kThreeQuoteServers[position].address);

    for (int loss = 1; loss <= 4; ++loss) {
        library.LoseSession();
        ASSERT_NE(TicksUntilConnect(entry), 0);
        const TestServer& expected = kThreeQuoteServers[(position + loss) % kThreeQuoteServers.size()];
        EXPECT_EQ(library.connectedAddresses.back(), expected.address) << "loss " << loss;
        EXPECT_EQ(RecordText(ReadSiteFromFile().currentServer[0]), expected.key);
    }
}

TEST_F(ConnectionManagerTest, MarketSwitchesDecideWhichEntriesOpen)
{
    WriteCommSettings(SiteWithCurrentQuoteServer("行情-甲"), kThreeQuoteServers);
    WriteMarketSwitches({{"期货", 0}, {"外汇", 1}});
    const int opened =
        manager.OpenMarketConnections(owner.m_hWnd, true, true, true, true, false, false, false, nullptr);

    EXPECT_EQ(opened, 3);  // quote, information, forex
    EXPECT_EQ(manager.GetConnection(2), nullptr);
    for (int key : {1, 3, 4})
        EXPECT_NE(manager.GetConnection(key), nullptr) << key;
    CommThreadData* forex = nullptr;
    manager.FindConnectionByKind(0x0109, &forex);
    ASSERT_NE(forex, nullptr);
    EXPECT_EQ(forex->key16, 4);
}

TEST_F(ConnectionManagerTest, AddEntryForAnExistingKeyKeepsTheOldEntryAndItsTimer)
{
    WriteCommSettings(SiteWithCurrentQuoteServer("行情-甲"), kThreeQuoteServers);
    CommThreadData& entry = OpenQuote();
    const UINT_PTR timer = entry.timerId;
    ASSERT_TRUE(timers.IsRunning(timer));

    EXPECT_TRUE(manager.AddEntry(1, owner.m_hWnd, 0x0102, nullptr));
    CommThreadData* after = nullptr;
    manager.GetConnection(1, &after);
    EXPECT_EQ(after, &entry);
    EXPECT_EQ(entry.timerId, timer);
    EXPECT_TRUE(timers.IsRunning(timer));
    EXPECT_EQ(manager.EntryCount(), 1u);
    EXPECT_FALSE(manager.AddEntry(2, HWND(), 0x0108, nullptr));
}

TEST_F(ConnectionManagerTest, NotificationsAreRoutedBySessionHandle)
{
    WriteCommSettings(SiteWithCurrentQuoteServer("行情-甲"), kThreeQuoteServers);
    manager.OpenMarketConnections(owner.m_hWnd, true, true, false, false, false, false, false, nullptr);
    manager.ConnectMarket(1, nullptr, 0);
    const uint32_t quoteSession = manager.GetConnection(1)->GetHandle();
    manager.GetConnection(3)->SetHandle(0x9001);

    struct Case {
        uint32_t handle;
        std::vector<int> slots;
        int result;
    };
    const Case cases[] = {
        {quoteSession, {1}, 7},
        {0x9001, {2}, 7},
        {0x7777, {1, 2}, 0},  // no entry owns it: both slots, result 0
    };
    for (const Case& c : cases) {
        ReceiverSpy receiver;
        CommNotify notify{36, c.handle, kNotifyReceived, 0x0102, kEventComplete, 0, 0, 0, nullptr, nullptr};
        EXPECT_EQ(manager.OnCommData(&receiver, 0, reinterpret_cast<LPARAM>(&notify)), c.result) << c.handle;
        EXPECT_EQ(receiver.slots, c.slots) << c.handle;
    }

    // Outside host mode only the main thread is heard.
    ReceiverSpy receiver;
    CommNotify notify{36, quoteSession, kNotifyReceived, 0x0102, kEventComplete, 0, 0, 0, nullptr, nullptr};
    int fromWorker = -1;
    std::thread([&] { fromWorker = manager.OnCommData(&receiver, 0, reinterpret_cast<LPARAM>(&notify)); }).join();
    EXPECT_EQ(fromWorker, 0);
    EXPECT_TRUE(receiver.slots.empty());
}

TEST_F(ConnectionManagerTest, ClosedAfterAnErrorRetiresTheSession)
{
    WriteCommSettings(SiteWithCurrentQuoteServer("行情-甲"), kThreeQuoteServers);
    OpenQuote();
    manager.ConnectMarket(1, nullptr, 0);
    CCommConnection* quote = manager.GetConnection(1);
    ReceiverSpy receiver;
    CommNotify closed{20, quote->GetHandle(), kNotifyClosed, 0x0102, 1, 0, 0, 0, nullptr, nullptr};

    EXPECT_EQ(manager.OnCommData(&receiver, 0, reinterpret_cast<LPARAM>(&closed)), 7);
    EXPECT_FALSE(quote->HasHandle());
    EXPECT_EQ(library.liveHandle, 0u);
    EXPECT_EQ(receiver.slots, std::vector<int>{1});
}

TEST_F(ConnectionManagerTest, ExplicitLoginIsSavedOnAcceptanceWithoutAnUnsavedPassword)
{
    WriteCommSettings(SiteWithCurrentQuoteServer("行情-甲"), kThreeQuoteServers);
    CommThreadData& entry = OpenQuote();
    ExplicitLogin login{};
    std::strcpy(login.user, "typed-user");
    std::strcpy(login.password, "typed-secret");
    std::strcpy(login.address, "192.168.5.5");
    login.port = 7100;
    entry.Connection()->Params().loginOption = 0;  // the user did not ask to save it

    ASSERT_EQ(manager.ConnectWithLogin(entry.Connection(), &login), 1);
    EXPECT_EQ(library.connectedUsers.back(), "typed-user");
    EXPECT_EQ(entry.Connection()->Params().saveMarker, kSaveMarkerExplicitLogin);

    ReceiverSpy receiver;
    CommNotify accepted{24, entry.Connection()->GetHandle(), kNotifyLoginAccepted, 0x0102, 0, 0, 0, 0, nullptr,
                        nullptr};
    manager.OnCommData(&receiver, 0, reinterpret_cast<LPARAM>(&accepted));
    EXPECT_EQ(entry.Connection()->Params().saveMarker, 0);

    ServerRecord stored{};
    CIniProfile profile;
    ASSERT_TRUE(profile.ReadServerRecord("行情-甲", stored, 1, CommSettingsPath().c_str()));
    EXPECT_EQ(RecordText(stored.address), "192.168.5.5");
    EXPECT_EQ(stored.port, 7100);
    EXPECT_EQ(RecordText(stored.user), "typed-user");
    EXPECT_EQ(RecordText(stored.password), "");
}

TEST_F(ConnectionManagerTest, ChangeServerTogglesAndMovesToTheChosenEntry)
{
    WriteCommSettings(SiteWithCurrentQuoteServer("行情-甲"), kThreeQuoteServers);
    CommThreadData& entry = OpenQuote();

    manager.ChangeServer(1, "行情-丙");  // not connected: the command connects
    EXPECT_EQ(library.connectedAddresses.back(), "10.0.0.3");
    EXPECT_EQ(RecordText(ReadSiteFromFile().currentServer[0]), "行情-丙");
    EXPECT_EQ(entry.countdown, CommThreadData::kConnectCountdown);

    std::vector<ConnectMenuItem> menu;
    manager.BuildConnectMenu(menu, true);
    ASSERT_EQ(menu.size(), 4u);  // the market, a separator, settings, reconnect all
    ASSERT_EQ(menu[0].kind, ConnectMenuItem::Popup);
    EXPECT_EQ(menu[0].text, "行情-丙 已连接");
    ASSERT_EQ(menu[0].items.size(), 3u);
    EXPECT_EQ(menu[0].items[2].id, 0x1021u);
    EXPECT_TRUE(menu[0].items[2].checked);
    EXPECT_EQ(menu[0].items[2].text, "断开行情-丙");
    EXPECT_EQ(menu[0].items[0].text, "行情-甲");
    EXPECT_EQ(menu[1].kind, ConnectMenuItem::Separator);
    EXPECT_EQ(menu[2].id, kMenuCommSettings);
    EXPECT_EQ(menu[3].id, kMenuReconnectAll);

    manager.ChangeServer(1, nullptr);  // connected: the command disconnects
    EXPECT_FALSE(entry.Connection()->HasHandle());
    EXPECT_EQ(manager.GetStatusText(), "行情-丙：断开");
}

TEST(CommDllApiTest, MissingExportsFallBack)
{
    const CommExports none;
    SetCommExportsOverride(&none);
    CCommDllApi api;
    ConnectParams params{};
    char text[8] = "x";
    EXPECT_EQ(api.CommInit("a.ini", &params), 0);
    EXPECT_EQ(api.Connect(&params), 0);
    EXPECT_EQ(api.IsConnect(5), 0);
    EXPECT_EQ(api.IsdllConnect(), 0);
    EXPECT_EQ(api.Disconnect(5), 0);
    EXPECT_EQ(api.SendData(5, "a", 1), 0);
    EXPECT_EQ(api.SendFile(5, 0), 0);
    EXPECT_EQ(api.GetLastError(text, sizeof text), 0);
    EXPECT_EQ(api.SetCommOptions(0, nullptr, 0, 0, &params), 0);
    EXPECT_EQ(api.GetConnectStatus(5, 0), -1);
    api.SetControlColor(1, nullptr);
    SetCommExportsOverride(nullptr);
}

TEST(MarketFlagsTest, KeysOutsideTheTableChangeNothing)
{
    EXPECT_EQ(CCommDataManager::SetMarketConnected(3, 1), 1);
    EXPECT_EQ(CCommDataManager::MarketSwitch(6, 9), 9);
    EXPECT_EQ(CCommDataManager::SetMarketConnected(7, 1), 0);
    EXPECT_EQ(CCommDataManager::IsMarketConnected(7), 0);
    EXPECT_EQ(CCommDataManager::IsMarketConnected(3), 1);
    CCommDataManager::MarketSwitch(-1, 0);
    EXPECT_EQ(CCommDataManager::IsMarketConnected(3), 0);
    EXPECT_EQ(CCommDataManager::GetMarketSwitch(6), 0);
}

} // namespace
