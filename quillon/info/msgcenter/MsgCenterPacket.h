// The message server's datagrams: a packet of a 75-byte header and a body,
// compressed with zlib inside an envelope of 268 bytes and a trailing zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum MsgCenterPacketType : uint16_t {
    kMsgCenterLogin = 0x8002,
    kMsgCenterLogout = 0x8004,
    kMsgCenterAnswerNotice = 0x8009,
    kMsgCenterMessage = 0x8014,
    kMsgCenterQuestion = 0x8015,
    kMsgCenterKeepAlive = 0x8016,
};

constexpr size_t kMsgCenterFieldBytes = 64;
constexpr size_t kMsgCenterQuestionRoom = 1000;
constexpr size_t kMsgCenterQuestionLimit = 800;
// An envelope longer than this is dropped unread.
constexpr size_t kMsgCenterDatagramLimit = 18000;
// The largest packet an envelope may expand to; the largest real one is 1,079 bytes.
constexpr int32_t kMsgCenterPacketLimit = 65536;

#pragma pack(push, 1)
struct MsgCenterPacket {
    uint16_t type;
    uint8_t zero[5];
    char userName[kMsgCenterFieldBytes];
    int32_t value;  // a request's body length; the login answer's status
};
static_assert(sizeof(MsgCenterPacket) == 75);

struct MsgCenterLoginPacket {
    MsgCenterPacket head;
    char userName[kMsgCenterFieldBytes];
    char passwordDigest[kMsgCenterFieldBytes];
    char siteText[kMsgCenterFieldBytes];
};
static_assert(sizeof(MsgCenterLoginPacket) == 267);

// Logout and keep-alive: the header and one zero byte.
struct MsgCenterShortPacket {
    MsgCenterPacket head;
    uint8_t end;
};
static_assert(sizeof(MsgCenterShortPacket) == 76);

struct MsgCenterQuestionPacket {
    MsgCenterPacket head;
    int32_t target;
    char text[kMsgCenterQuestionRoom];
};
static_assert(sizeof(MsgCenterQuestionPacket) == 1079);

struct MsgCenterDatagram {
    uint8_t reserved[260];
    int32_t compressedLength;
    int32_t packetLength;
};
static_assert(sizeof(MsgCenterDatagram) == 268);
#pragma pack(pop)

// One packet or datagram: length bytes and a zero after them.
struct MsgCenterBuffer {
    std::vector<uint8_t> bytes;
    int32_t length = 0;
    int32_t units = 0;

    // 0 (and emptied) for a size of 0 or less, 2 when already of that size,
    // else 1 with size zeroed bytes.
    int Allocate(int32_t size, int32_t unit);
    const uint8_t* Data() const { return bytes.data(); }
    uint8_t* Data() { return bytes.data(); }
};

// The login fields, each at most 64 bytes.
struct MsgCenterLogin {
    std::string userName;
    std::string passwordDigest;
    std::string siteText;
};

// The envelope of a packet; null when it cannot be compressed.
std::unique_ptr<MsgCenterBuffer> PackMsgCenterPacket(const void* packet, int32_t length);
// Whether received bytes hold a whole envelope the session may open: at most
// 18,000 bytes stated, its data and trailing zero all there, and a packet
// length the limit allows (the expanding itself is UnpackMsgCenterPacket's).
bool IsWholeMsgCenterDatagram(const uint8_t* datagram, size_t received);

MsgCenterLoginPacket MakeMsgCenterLogin(const MsgCenterLogin& login);
MsgCenterShortPacket MakeMsgCenterShort(MsgCenterPacketType type, const std::string& userName);
MsgCenterQuestionPacket MakeMsgCenterQuestion(const std::string& userName, int32_t target, const std::string& text);

// The lower-case MD5 of the lower-case MD5 of the password followed by the salt.
std::string MsgCenterPasswordDigest(const std::string& password, const std::string& salt);

// The text of the answered question (0x8009), read within the packet.
std::string ReadAnsweredQuestion(const std::vector<uint8_t>& packet);
struct MsgCenterMessage {
    int64_t time = 0;  // seconds since 1970, UTC
    std::string title;
    std::string text;
};
// A message (0x8014), its texts read within the packet.
MsgCenterMessage ReadMsgCenterMessage(const std::vector<uint8_t>& packet);
