/*
 * Runs a small message server for tests on a thread of its own. Serve waits for one packet at a
 * time and gives it to Answer with the port it came from. Answer chooses the reply by the packet's
 * first two bytes, and the helpers build that reply at fixed byte offsets. The server thread and
 * the thread that owns the object share m_stopping, which ends the loop.
 */
#include "MessageSite.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>

using namespace std::chrono_literals;

namespace kxtest {

namespace {

// Packet types and the fields the client reads.
constexpr uint16_t kLoginType = 0x8002;
constexpr uint16_t kAnswerNoticeType = 0x8009;
constexpr uint16_t kMessageType = 0x8014;
constexpr uint16_t kQuestionType = 0x8015;
constexpr uint16_t kKeepAliveType = 0x8016;
constexpr size_t kHeaderSize = 75;
constexpr size_t kStatusAt = 71;
constexpr int32_t kLoginAccepted = 1;
// The question's text starts four bytes past the header, at 75 + 4 = 79.
constexpr size_t kQuestionTextAt = kHeaderSize + 4;
constexpr size_t kAnsweredQuestionAt = 283;
constexpr size_t kMessageTimeAt = 83;
constexpr size_t kMessageTitleAt = 91;
constexpr size_t kMessageTextAt = 155;

uint16_t TypeOf(const std::string& packet)
{
    uint16_t type = 0;
    std::memcpy(&type, packet.data(), std::min<size_t>(sizeof type, packet.size()));
    return type;
}

// A packet of that type with a text at its place and a zero after it.
std::string PacketWithText(uint16_t type, size_t textAt, const std::string& text)
{
    std::string packet(textAt, '\0');
    std::memcpy(packet.data(), &type, sizeof type);
    return packet + text + '\0';
}

std::string LoginAccepted()
{
    // The status takes bytes 71 to 74, the last four of the 75-byte header, and one zero byte
    // follows it.
    std::string packet(kHeaderSize + 1, '\0');
    std::memcpy(packet.data(), &kLoginType, sizeof kLoginType);
    std::memcpy(packet.data() + kStatusAt, &kLoginAccepted, sizeof kLoginAccepted);
    return packet;
}

std::string PushedMessage()
{
    std::string packet = PacketWithText(kMessageType, kMessageTextAt, FixtureMessageText());
    const int64_t now = int64_t(std::time(nullptr));
    std::memcpy(packet.data() + kMessageTimeAt, &now, sizeof now);
    // The title is copied without a terminator. The bytes around it are already zero, so it must
    // stay shorter than the 64 bytes between offsets 91 and 155.
    std::memcpy(packet.data() + kMessageTitleAt, kFixtureMessageTitle, std::strlen(kFixtureMessageTitle));
    return packet;
}

std::string QuestionText(const std::string& packet)
{
    if (packet.size() <= kQuestionTextAt)
        return {};
    const char* text = packet.data() + kQuestionTextAt;
    // strnlen stops at the packet's end, so a text without a closing zero is still read within
    // bounds.
    return std::string(text, strnlen(text, packet.size() - kQuestionTextAt));
}

}  // namespace

std::string FixtureMessageText() { return "本机演示站点的消息中心已连接，提问将得到回复通知。"; }

MessageSite::MessageSite(uint16_t serverPort) : m_server(serverPort)
{
    if (m_server.port() != 0)
        m_thread = std::thread([this] { Serve(); });
}

MessageSite::~MessageSite()
{
    // The flag must be set before the join. Serve looks at it between reads, and each read is
    // asked to wait 100 ms.
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
}

void MessageSite::Serve()
{
    while (!m_stopping) {
        uint16_t clientPort = 0;
        if (const std::optional<std::string> packet = m_server.readPacket(100ms, &clientPort); packet && packet->size() >= 2)
            Answer(*packet, clientPort);
    }
}

void MessageSite::Answer(const std::string& packet, uint16_t clientPort)
{
    switch (TypeOf(packet)) {
    case kLoginType:
        m_server.sendPacket(LoginAccepted(), clientPort);
        m_server.sendPacket(PushedMessage(), clientPort);
        break;
    case kQuestionType:
        m_server.sendPacket(PacketWithText(kAnswerNoticeType, kAnsweredQuestionAt, QuestionText(packet)), clientPort);
        break;
    case kKeepAliveType:
        m_server.sendPacket(packet, clientPort);
        break;
    default:
        break;
    }
}

}  // namespace kxtest
