// The quote fixture's message-centre peer against the program's own packets
// and readers: a client socket logs in, asks and keeps alive.
#include "MsgCenterTestSupport.h"

#include <MessageSite.h>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

std::string Bytes(const void* packet, size_t size) { return std::string(static_cast<const char*>(packet), size); }

std::vector<uint8_t> AsVector(const std::string& packet) { return {packet.begin(), packet.end()}; }

uint16_t TypeOf(const std::string& packet) { return msgcentertest::PacketAs<MsgCenterPacket>(packet).type; }

// The next packet the client receives, of any type.
std::string NextPacket(kxtest::MessageServer& client)
{
    std::optional<std::string> packet = client.readPacket(5s);
    return packet && packet->size() >= sizeof(MsgCenterPacket) ? *packet : std::string(sizeof(MsgCenterPacket), '\0');
}

TEST(MessageSite, AcceptsTheLoginPushesAMessageAnswersQuestionsAndKeepsAlive)
{
    kxtest::MessageServer client;
    ASSERT_NE(client.port(), 0);
    const kxtest::MessageSite site(0);
    ASSERT_NE(site.port(), 0);

    const MsgCenterLoginPacket login = MakeMsgCenterLogin({"demo", "digest", "site"});
    ASSERT_TRUE(client.sendPacket(Bytes(&login, sizeof login), site.port()));
    const std::string accepted = NextPacket(client);
    EXPECT_EQ(TypeOf(accepted), kMsgCenterLogin);
    const int32_t status = msgcentertest::PacketAs<MsgCenterPacket>(accepted).value;
    EXPECT_EQ(status, 1);
    const std::string pushed = NextPacket(client);
    EXPECT_EQ(TypeOf(pushed), kMsgCenterMessage);
    const MsgCenterMessage message = ReadMsgCenterMessage(AsVector(pushed));
    EXPECT_EQ(message.title, kxtest::kFixtureMessageTitle);
    EXPECT_EQ(message.text, kxtest::FixtureMessageText());
    EXPECT_GT(message.time, 0);

    const std::string question = "蒲帆银行后市如何？";
    const MsgCenterQuestionPacket asked = MakeMsgCenterQuestion("demo", 0, question);
    ASSERT_TRUE(client.sendPacket(Bytes(&asked, sizeof asked), site.port()));
    const std::string notice = NextPacket(client);
    EXPECT_EQ(TypeOf(notice), kMsgCenterAnswerNotice);
    EXPECT_EQ(ReadAnsweredQuestion(AsVector(notice)), question);

    const MsgCenterShortPacket keepAlive = MakeMsgCenterShort(kMsgCenterKeepAlive, "demo");
    ASSERT_TRUE(client.sendPacket(Bytes(&keepAlive, sizeof keepAlive), site.port()));
    EXPECT_EQ(TypeOf(NextPacket(client)), kMsgCenterKeepAlive);
}

}  // namespace
