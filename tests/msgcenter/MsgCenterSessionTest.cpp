#include "MsgCenterTestSupport.h"

#include <MD5.h>
#include <MessageServer.h>
#include <MsgCenterSession.h>
#include <SettingsFiles.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Profile.h>
#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace std::chrono_literals;
using namespace msgcentertest;

namespace {

constexpr UINT kReceivedMessage = WM_USER + 2;
const char kMarker[] = "QUILLON-MESSAGE-SERVER-HELLO";  // 28 bytes
static_assert(sizeof kMarker - 1 == 28);

// The session's window: takes the receive thread's datagrams.
class SessionWindow : public CWnd {
public:
    explicit SessionWindow(MsgCenterSession& session) : m_session(session)
    {
        CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    }

protected:
    LRESULT OnReceived(WPARAM, LPARAM lParam)
    {
        m_session.OnDatagram(*reinterpret_cast<const MsgCenterReceived*>(lParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    MsgCenterSession& m_session;
};

BEGIN_MESSAGE_MAP(SessionWindow, CWnd)
    ON_MESSAGE(kReceivedMessage, &SessionWindow::OnReceived)
END_MESSAGE_MAP()

class MsgCenterSessionTest : public ::testing::Test {
protected:
    // The program binds a port the system picks (beside other suites on one
    // machine); the defaults would bind the fixed port a later test can find taken.
    const MsgCenterPorts m_programPorts = MsgCenterPortsInUse();

    void SetUp() override
    {
        const std::string settings = GetMainSettingsFile();
        WritePrivateProfileString("MSG", "url", "127.0.0.1", settings.c_str());
        WritePrivateProfileString("MSG", "salt", "k7", settings.c_str());
        WritePrivateProfileString("MSG", "marker", kMarker, settings.c_str());
        MsgCenterPortsInUse() = {0, server.port()};
        ASSERT_TRUE(socket.Open(0, window.m_hWnd, kReceivedMessage));
        clientPort = socket.LocalPort();
        ASSERT_NE(clientPort, 0);
    }
    void TearDown() override
    {
        socket.Close();
        MsgCenterPortsInUse() = m_programPorts;
    }

    void StartAndLogIn()
    {
        session.Start(login);
        session.OnTick();
        ASSERT_TRUE(server.readPacket(2s));
        server.sendPacket(LoginAnswer(1), clientPort);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return session.LoggedIn(); }, 3000));
    }
    // A datagram as if the server had sent it, handed over directly.
    void Deliver(const std::string& bytes, uint16_t port = 0)
    {
        session.OnDatagram({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "127.0.0.1",
                            port ? port : server.port()});
    }
    // The type of the next packet, 0 when none comes.
    uint16_t NextPacketType(std::chrono::milliseconds wait = 500ms)
    {
        const std::optional<std::string> packet = server.readPacket(wait);
        return packet && packet->size() >= 2 ? kx::ReadAt<uint16_t>(packet->data(), 0) : 0;
    }

    kxtest::MessageServer server;
    std::vector<uint16_t> notices;
    MsgCenterSocket socket;
    MsgCenterSession session{[this](const MsgCenterBuffer& datagram,
                                    const std::string& address) { socket.SendTo(datagram, address, server.port()); },
                             [this](uint16_t type, const std::vector<uint8_t>&) { notices.push_back(type); }};
    SessionWindow window{session};
    uint16_t clientPort = 0;
    MsgCenterLogin login{"trader01", MsgCenterPasswordDigest("secret", "k7"), "行情主站-电信"};
};

TEST_F(MsgCenterSessionTest, LoginPacketAndItsAnswer)
{
    session.Start(login);
    EXPECT_EQ(NextPacketType(100ms), 0) << "the login waits for the tick";
    session.OnTick();
    const std::optional<std::string> datagram = server.readDatagram(2s);
    ASSERT_TRUE(datagram);
    const int32_t compressed = kx::ReadAt<int32_t>(datagram->data(), 260);
    EXPECT_EQ(datagram->size(), size_t(compressed) + 269);
    EXPECT_EQ(datagram->back(), '\0');
    const std::optional<std::string> packet = kxtest::OpenMessageEnvelope(*datagram);
    ASSERT_TRUE(packet);
    ASSERT_EQ(packet->size(), 267u);
    const auto sent = PacketAs<MsgCenterLoginPacket>(*packet);
    EXPECT_EQ(int(sent.head.type), 0x8002);
    EXPECT_EQ(int(sent.head.value), 192);
    EXPECT_STREQ(sent.head.userName, "trader01");
    EXPECT_STREQ(sent.userName, "trader01");
    EXPECT_STREQ(sent.siteText, "行情主站-电信");
    const std::string inner = std::string(MD5HexDigest("secret")) + "k7";
    EXPECT_EQ(std::string(sent.passwordDigest, 32), MD5HexDigest(inner.c_str()));

    // The same acceptance from another port changes nothing.
    kxtest::MessageServer stranger;
    stranger.sendPacket(LoginAnswer(1), clientPort);
    KxPumpMessagesUntil([] { return false; }, 200);
    EXPECT_FALSE(session.LoggedIn());
    // Refusals leave it logged out; the login goes again at the fifth tick.
    for (int32_t status : {0, 2})
        Deliver(kxtest::MessageEnvelope(LoginAnswer(status)));
    EXPECT_FALSE(session.LoggedIn());
    for (int tick = 2; tick < 5; ++tick)  // the first sent the login
        session.OnTick();
    EXPECT_EQ(NextPacketType(100ms), 0);
    session.OnTick();
    EXPECT_EQ(NextPacketType(), kMsgCenterLogin);

    server.sendPacket(LoginAnswer(1), clientPort);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return session.LoggedIn(); }, 3000));
}

TEST_F(MsgCenterSessionTest, SilentServerLogsOutAfterSixKeepAlives)
{
    StartAndLogIn();
    // The tick that sent the login was the first of the run.
    std::vector<std::pair<int, uint16_t>> sent;  // seconds, packet type
    for (int tick = 2; tick <= 35; ++tick) {
        session.OnTick();
        if (const uint16_t type = NextPacketType(tick % 5 == 0 ? 500ms : 20ms))
            sent.emplace_back(tick * 2, type);
    }
    const std::vector<std::pair<int, uint16_t>> expected = {
        {10, kMsgCenterKeepAlive}, {20, kMsgCenterKeepAlive}, {30, kMsgCenterKeepAlive}, {40, kMsgCenterKeepAlive},
        {50, kMsgCenterKeepAlive}, {60, kMsgCenterKeepAlive}, {70, kMsgCenterLogin}};
    EXPECT_EQ(sent, expected);
    EXPECT_FALSE(session.LoggedIn());

    // A keep-alive answer while logged out only clears the count.
    for (int tick = 0; tick < 5; ++tick)
        session.OnTick();
    Deliver(kxtest::MessageEnvelope(ServerPacket(kMsgCenterKeepAlive, 76)));
    EXPECT_FALSE(session.LoggedIn());
    EXPECT_EQ(session.UnansweredKeepAlives(), 0);
}

TEST_F(MsgCenterSessionTest, OneDatagramLeavesPerTick)
{
    StartAndLogIn();
    ASSERT_TRUE(session.QueueQuestion(2, "今天能买吗？"));
    ASSERT_TRUE(session.QueueQuestion(3, "明天呢？"));
    session.OnTick();
    const std::optional<std::string> first = server.readPacket(2s);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 1079u);
    const auto question = PacketAs<MsgCenterQuestionPacket>(*first);
    EXPECT_EQ(int(question.head.type), kMsgCenterQuestion);
    EXPECT_EQ(int(question.head.value), 1004);
    EXPECT_EQ(int(question.target), 2);
    EXPECT_STREQ(question.text, "今天能买吗？");
    EXPECT_EQ(NextPacketType(100ms), 0);
    EXPECT_EQ(session.QueuedCount(), 1u);

    session.SendLogout();  // at once, ahead of the queue
    EXPECT_EQ(NextPacketType(), kMsgCenterLogout);
}

// A datagram whose compressed data is a valid stream padded to the stated length.
std::string PaddedEnvelope(const std::string& packet, int32_t compressedLength)
{
    std::string envelope = kxtest::MessageEnvelope(packet);
    envelope.pop_back();
    envelope.resize(268 + size_t(compressedLength) + 1, '\0');
    std::memcpy(envelope.data() + 260, &compressedLength, 4);
    return envelope;
}

TEST_F(MsgCenterSessionTest, EnvelopesThatAreDropped)
{
    const std::string accepted = LoginAnswer(1);
    std::string marked = kxtest::MessageEnvelope(accepted);
    std::memcpy(marked.data(), kMarker, 28);
    std::string cut = kxtest::MessageEnvelope(accepted);
    cut.resize(cut.size() - 2);
    std::string noData = kxtest::MessageEnvelope(accepted);
    std::memset(noData.data() + 260, 0, 4);
    const struct {
        const char* name;
        std::string datagram;
        bool logsIn;
    } cases[] = {
        {"C + 269 = 18,000", PaddedEnvelope(accepted, 17731), true},
        {"C + 269 = 18,001", PaddedEnvelope(accepted, 17732), false},
        {"N = 0", kxtest::MessageEnvelope(accepted, 0), false},
        {"C = 0", noData, false},
        {"N above what it expands to", kxtest::MessageEnvelope(accepted, 77), false},
        {"N below what it expands to", kxtest::MessageEnvelope(accepted, 75), false},
        {"N beyond any packet", kxtest::MessageEnvelope(accepted, 1 << 20), false},
        {"the marker", marked, false},
        {"shorter than its C", cut, false},
        {"shorter than a head", std::string(100, '\0'), false},
    };
    for (const auto& c : cases) {
        MsgCenterSession fresh(nullptr, nullptr);
        fresh.Start(login);
        // Each case in a buffer of its exact length, so a read past it shows.
        const std::unique_ptr<uint8_t[]> exact(new uint8_t[c.datagram.size()]);
        std::memcpy(exact.get(), c.datagram.data(), c.datagram.size());
        fresh.OnDatagram({exact.get(), c.datagram.size(), "127.0.0.1", server.port()});
        EXPECT_EQ(fresh.LoggedIn(), c.logsIn) << c.name;
    }
}

TEST_F(MsgCenterSessionTest, NoticesGoToTheMainFrame)
{
    std::string answer = ServerPacket(kMsgCenterAnswerNotice, 300);
    std::memcpy(answer.data() + 283, "q", 1);
    server.sendPacket(answer, clientPort);
    server.sendPacket(ServerPacket(kMsgCenterMessage, 200), clientPort);
    server.sendPacket(ServerPacket(0x8001, 100), clientPort);
    session.Start(login);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return notices.size() == 2; }, 3000));
    EXPECT_EQ(notices, (std::vector<uint16_t>{kMsgCenterAnswerNotice, kMsgCenterMessage}));
}

TEST(MsgCenterPacketTest, FieldsAndTextsStayInsideTheirBytes)
{
    const std::string name64(64, 'u');
    const MsgCenterLoginPacket login = MakeMsgCenterLogin({name64, "d", "s"});
    EXPECT_EQ(std::string(login.head.userName, 64), name64);
    EXPECT_EQ(int(login.head.value), 192) << "the full name runs into no other field";
    EXPECT_EQ(std::string(login.userName, 64), name64);

    // Texts of notices are read no further than the packet.
    std::vector<uint8_t> message(160, 0);
    std::memset(message.data() + 91, 'T', 64);
    std::memset(message.data() + 155, 'x', 5);
    const MsgCenterMessage read = ReadMsgCenterMessage(message);
    EXPECT_EQ(read.title, std::string(64, 'T'));
    EXPECT_EQ(read.text, "xxxxx");
    EXPECT_EQ(ReadAnsweredQuestion(std::vector<uint8_t>(283, 'q')), "");

    MsgCenterBuffer buffer;
    EXPECT_EQ(buffer.Allocate(0, 1), 0);
    EXPECT_EQ(buffer.Allocate(10, 5), 1);
    EXPECT_EQ(buffer.units, 2);
    EXPECT_EQ(buffer.Allocate(10, 5), 2);
}

}  // namespace
