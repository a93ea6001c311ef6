// The traffic monitor over a loopback session of the library, and fed
// notification records directly for the cases a server cannot easily make.
#include "DialogTestSupport.h"

#include "CommManager.h"
#include "DlgCommStatus.h"
#include "Session.h"

#include <CommTestHost.h>
#include <QuoteServer.h>

#include <kxplat/Text.h>

#include <chrono>
#include <cstring>

namespace {

using namespace std::chrono_literals;
using commlet::CDlgCommStatus;

constexpr int32_t kStockServer = 258;

std::string Packet(uint16_t type, size_t size)
{
    std::string bytes(size, '\0');
    bytes[0] = char(type & 0xFF);
    bytes[1] = char(type >> 8);
    return bytes;
}

class TrafficMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        commlet::ShowTrafficMonitor(5, nullptr);
        monitor = commlet::TrafficMonitor();
        ASSERT_TRUE(monitor);
    }
    void TearDown() override
    {
        commlet::ShowTrafficMonitor(0, nullptr);
        EXPECT_FALSE(commlet::TrafficMonitor());
        for (uint32_t handle : commlet::CommManager().GetHandleList())
            commlet::CommManager().DeleteSession(handle);
    }
    std::string LogText()
    {
        std::string text;
        monitor->Log().GetWindowText(text);
        return text;
    }
    void Check(int id, bool on)
    {
        monitor->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
        monitor->SendMessage(WM_COMMAND, WPARAM(id));
    }
    // A notification of kind 32 or 64 as a session sends it.
    void Traffic(int32_t kind, uint32_t handle, int32_t event, std::string& bytes, int32_t current = -1)
    {
        CommNotify record{};
        record.size = 36;
        record.handle = handle;
        record.kind = kind;
        record.event = event;
        record.totalLength = int32_t(bytes.size());
        record.currentLength = current < 0 ? int32_t(bytes.size()) : current;
        record.data = bytes.data();
        monitor->SendMessage(RegisterWindowMessage(kCommDataMessageName), 0, reinterpret_cast<LPARAM>(&record));
    }
    void Closed(uint32_t handle)
    {
        CommNotify record{};
        record.size = 20;
        record.handle = handle;
        record.kind = kNotifyClosed;
        record.event = 1;
        monitor->SendMessage(RegisterWindowMessage(kCommDataMessageName), 0, reinterpret_cast<LPARAM>(&record));
    }
    void Tick() { monitor->SendMessage(WM_TIMER, 1); }

    CDlgCommStatus* monitor = nullptr;
};

TEST_F(TrafficMonitorTest, LogsALoopbackSessionInColour)
{
    kxtest::QuoteServer server([](kxtest::QuoteConnection& c) {
        c.readLogin(2s);
        c.answerLogin({});
        if (c.readFrame(2s)) {
            c.sendFrame(Packet(0x0301, 60));
            c.sendFrame(Packet(0x0A02, 30));
        }
        c.readFrame(2s);
    });
    commtest::OwnerWindow owner;
    commtest::ConnectRecord record(owner, server.port(), kFlagLoginAsGiven);
    record.params.callerKey = kStockServer;
    ASSERT_EQ(commlet::CommManager().Connect(&record.params, 0, nullptr, {}), 1);
    const uint32_t handle = record.HandleVariable();
    ASSERT_TRUE(owner.WaitFor([&] { return commlet::CommManager().IsConnect(handle) != 0; }));
    const int receivedBefore = monitor->Totals().packetsReceived;

    std::string request = Packet(0x0201, 40);
    ASSERT_EQ(commlet::CommManager().SendData(handle, request.data(), int(request.size())), 1);
    ASSERT_TRUE(owner.WaitFor([&] { return owner.Count(kNotifyReceived, kEventComplete) >= 2; }));
    KxPumpPendingMessages();

    const std::string log = LogText();
    const std::string place = kx::Format("127.0.0.1 : %d", server.port());
    EXPECT_NE(log.find("开始连接(股票) " + place), std::string::npos) << log;
    EXPECT_NE(log.find("连接成功(股票 " + place + ")"), std::string::npos) << log;
    EXPECT_NE(log.find("发送开始\t(0)(0x201) \"行情报价表"), std::string::npos) << log;
    EXPECT_NE(log.find("接收完成\t(0)(0x301) \"分时走势\""), std::string::npos) << log;
    EXPECT_EQ(log.find("精简主推"), std::string::npos) << "pushed data is not logged";
    EXPECT_EQ(monitor->Totals().packetsReceived, receivedBefore + 1) << "the push is not counted";
    EXPECT_EQ(monitor->PushAge(CDlgCommStatus::kCompactPush), 0);
    EXPECT_GE(monitor->Totals().bytesSent, 48);
    dialogtest::SavePicture(monitor->m_hWnd, "traffic-monitor.png");
}

TEST_F(TrafficMonitorTest, PushesResetOnlyTheirOwnAges)
{
    for (int i = 0; i < 3; ++i)
        Tick();
    const struct {
        uint16_t type;
        bool resetsCompact;
    } cases[] = {{0x0A02, true}, {0x0B01, false}, {0x0A08, false}};
    for (const auto& c : cases) {
        Tick();
        const int before = monitor->PushAge(CDlgCommStatus::kCompactPush);
        std::string push = Packet(c.type, 24);
        Traffic(kNotifyReceived, 0x77, kEventComplete, push);
        EXPECT_EQ(monitor->PushAge(CDlgCommStatus::kCompactPush) == 0, c.resetsCompact) << std::hex << c.type;
        EXPECT_EQ(monitor->PushAge(CDlgCommStatus::kCommonPush) > 0, true) << std::hex << c.type;
        EXPECT_EQ(monitor->Totals().packetsReceived, 0);
        EXPECT_EQ(monitor->Totals().bytesReceived, 0);
        (void)before;
    }
    EXPECT_EQ(LogText(), "");
}

TEST_F(TrafficMonitorTest, StopReceivingShortPacketsAndTheFilterKeepLinesOut)
{
    std::string answer = Packet(0x0301, 20);
    for (int32_t tooShort : {0, 1}) {
        Traffic(kNotifyReceived, 0x77, kEventComplete, answer, tooShort);
        EXPECT_EQ(LogText(), "") << tooShort;
    }

    Check(11016, true);
    Traffic(kNotifyReceived, 0x77, kEventComplete, answer);
    Closed(0x77);
    Tick();
    Tick();
    EXPECT_EQ(LogText(), "") << "nothing at all while receiving is stopped";
    EXPECT_EQ(monitor->PushAge(CDlgCommStatus::kBrokerPush), 2) << "the ages keep rising";
    Check(11016, false);

    monitor->ChooseServer({"", 0x77, false});
    EXPECT_EQ(monitor->Filter(), 0x77u);
    Traffic(kNotifyReceived, 0x88, kEventComplete, answer);
    EXPECT_EQ(LogText(), "") << "another session's packet";
    Closed(0x88);
    EXPECT_NE(LogText().find("连接断开():服务器端主动"), std::string::npos) << "its connection events still show";
    Traffic(kNotifyReceived, 0x77, kEventComplete, answer);
    EXPECT_NE(LogText().find("接收完成\t(0)(0x301)"), std::string::npos);
    EXPECT_EQ(monitor->ServerChoices().front().text, "所有服务器");
    monitor->ChooseServer(monitor->ServerChoices().front());
    EXPECT_EQ(monitor->Filter(), 0u);
}

TEST_F(TrafficMonitorTest, SmallSendsNeverClearTheLog)
{
    Check(11005, true);
    std::string answer = Packet(0x0301, 20);
    Traffic(kNotifyReceived, 0x77, kEventComplete, answer);
    std::string small = std::string(8, '\0') + Packet(0x0000, 2);  // a keep-alive behind its frame head
    Traffic(kNotifySent, 0x77, kEventComplete, small);
    EXPECT_NE(LogText().find("接收完成"), std::string::npos) << "10 bytes keep the log";
    std::string large = std::string(8, '\0') + Packet(0x0201, 40);
    Traffic(kNotifySent, 0x77, kEventComplete, large);
    EXPECT_EQ(LogText().find("接收完成"), std::string::npos) << "a larger send starts it afresh";
    EXPECT_EQ(monitor->Totals().packetsSent, 2);
    EXPECT_EQ(monitor->Totals().bytesSent, 58);
}

TEST_F(TrafficMonitorTest, PartialNotificationsCountTheBytesOnce)
{
    std::string answer = Packet(0x0301, 100);
    Traffic(kNotifyReceived, 0x77, kEventQueued, answer, 0);
    Traffic(kNotifyReceived, 0x77, kEventPartial, answer, 50);
    Traffic(kNotifyReceived, 0x77, kEventComplete, answer, 100);
    EXPECT_EQ(monitor->Totals().bytesReceived, 100);
    Traffic(kNotifyReceived, 0x77, kEventComplete, answer, 100);
    EXPECT_EQ(monitor->Totals().bytesReceived, 200);
    EXPECT_EQ(monitor->Totals().packetsReceived, 2);
}

} // namespace
