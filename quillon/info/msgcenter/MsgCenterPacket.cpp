#include "MsgCenterPacket.h"

#include <MD5.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace msgcenterpacket {

constexpr int32_t kLoginBodyLength = 192;
constexpr int32_t kQuestionBodyLength = 1004;
constexpr size_t kAnsweredQuestionAt = 283;
constexpr size_t kMessageTimeAt = 83;
constexpr size_t kMessageTitleAt = 91;
constexpr size_t kMessageTextAt = 155;

// A fixed field takes the text's first bytes; a text that fills it has no NUL.
template <size_t N>
void PutField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

MsgCenterPacket MakeHead(MsgCenterPacketType type, const std::string& userName, int32_t value)
{
    MsgCenterPacket head{};
    head.type = type;
    PutField(head.userName, userName);
    head.value = value;
    return head;
}

// The NUL-terminated text at offset, read no further than the packet's end.
std::string TextAt(const std::vector<uint8_t>& packet, size_t offset, size_t limit = SIZE_MAX)
{
    if (offset >= packet.size())
        return {};
    const auto* text = reinterpret_cast<const char*>(packet.data() + offset);
    return std::string(text, strnlen(text, std::min(packet.size() - offset, limit)));
}

}  // namespace msgcenterpacket

using namespace msgcenterpacket;

int MsgCenterBuffer::Allocate(int32_t size, int32_t unit)
{
    if (size <= 0) {
        bytes.clear();
        length = 0;
        units = 0;
        return 0;
    }
    if (length == size && !bytes.empty())
        return 2;
    bytes.assign(size_t(size) + 1, 0);
    length = size;
    if (unit != -1 && unit != 0 && size % unit == 0)
        units = size / unit;
    return 1;
}

std::unique_ptr<MsgCenterBuffer> PackMsgCenterPacket(const void* packet, int32_t length)
{
    if (!packet || length <= 0)
        return nullptr;
    // The room zlib may need, which for short packets exceeds their length.
    uLongf packed = compressBound(uLong(length));
    std::vector<Bytef> room(packed, 0);
    if (compress(room.data(), &packed, static_cast<const Bytef*>(packet), uLong(length)) != Z_OK)
        return nullptr;
    auto datagram = std::make_unique<MsgCenterBuffer>();
    datagram->Allocate(int32_t(sizeof(MsgCenterDatagram) + packed + 1), 1);
    MsgCenterDatagram head{};
    head.compressedLength = int32_t(packed);
    head.packetLength = length;
    std::memcpy(datagram->Data(), &head, sizeof head);
    std::memcpy(datagram->Data() + sizeof head, room.data(), packed);
    return datagram;
}

bool IsWholeMsgCenterDatagram(const uint8_t* datagram, size_t received)
{
    if (!datagram || received < sizeof(MsgCenterDatagram))
        return false;
    MsgCenterDatagram head;
    std::memcpy(&head, datagram, sizeof head);
    if (head.compressedLength <= 0 || head.packetLength <= 0 || head.packetLength > kMsgCenterPacketLimit)
        return false;
    const size_t whole = sizeof head + size_t(head.compressedLength) + 1;
    return whole <= kMsgCenterDatagramLimit && whole <= received;
}

MsgCenterLoginPacket MakeMsgCenterLogin(const MsgCenterLogin& login)
{
    MsgCenterLoginPacket packet{};
    packet.head = MakeHead(kMsgCenterLogin, login.userName, kLoginBodyLength);
    PutField(packet.userName, login.userName);
    PutField(packet.passwordDigest, login.passwordDigest);
    PutField(packet.siteText, login.siteText);
    return packet;
}

MsgCenterShortPacket MakeMsgCenterShort(MsgCenterPacketType type, const std::string& userName)
{
    MsgCenterShortPacket packet{};
    packet.head = MakeHead(type, userName, 0);
    return packet;
}

MsgCenterQuestionPacket MakeMsgCenterQuestion(const std::string& userName, int32_t target, const std::string& text)
{
    MsgCenterQuestionPacket packet{};
    packet.head = MakeHead(kMsgCenterQuestion, userName, kQuestionBodyLength);
    packet.target = target;
    std::memcpy(packet.text, text.data(), std::min(text.size(), kMsgCenterQuestionLimit));
    return packet;
}

std::string MsgCenterPasswordDigest(const std::string& password, const std::string& salt)
{
    const std::string inner = std::string(MD5HexDigest(password.c_str())) + salt;
    return MD5HexDigest(inner.c_str());
}

std::string ReadAnsweredQuestion(const std::vector<uint8_t>& packet) { return TextAt(packet, kAnsweredQuestionAt); }

MsgCenterMessage ReadMsgCenterMessage(const std::vector<uint8_t>& packet)
{
    MsgCenterMessage message;
    if (packet.size() >= kMessageTimeAt + sizeof message.time)
        std::memcpy(&message.time, packet.data() + kMessageTimeAt, sizeof message.time);
    message.title = TextAt(packet, kMessageTitleAt, kMsgCenterFieldBytes);
    message.text = TextAt(packet, kMessageTextAt);
    return message;
}
