// The records of the quote-server protocol: the frame head, the compressed
// packet, the keep-alive packet, the login packets and the fields of the login
// answer. Byte-packed and little-endian, as they travel.
#pragma once

#include <CompressedPacket.h>

#include <cstddef>
#include <cstdint>

namespace commlet {

constexpr char kFrameMagic[4] = {'2', '0', '1', '0'};
constexpr int32_t kMaxFrameLength = kMaxExpandedPacket;  // a head's length must lie below this
constexpr int kCompressAbove = 148;             // payloads longer than this are compressed
constexpr int kCompressFrom = 50;               // shorter packets are never compressed
constexpr uint16_t kCompressedType = kCompressedPacketType;
constexpr uint16_t kKeepAliveType = 0x0905;
constexpr uint16_t kShortLoginType = 0x0A00;
constexpr uint16_t kQueryLoginType = 0x07B6;
constexpr uint16_t kCookieType = 0x1DBB;
constexpr uint16_t kCookieLoginKind = 0xFA01;
constexpr uint16_t kRefusalType = 0x0104;

#pragma pack(push, 1)

struct WireFrameHead {
    char magic[4];
    int32_t length;
};
static_assert(sizeof(WireFrameHead) == 8);

using ::CompressedPacketHead;

struct KeepAlivePacket {
    uint16_t type;
    uint16_t marker;
};
static_assert(sizeof(KeepAlivePacket) == 4);

struct LoginRecord {
    uint16_t callerKey;
    uint16_t zero2;
    int32_t version;  // 3
    uint8_t zero8[8];
    uint16_t recordKind;  // 16
    uint8_t options;      // 0x08: session flag kFlagLoginOption
    uint8_t zero19;
    char user[64];
    char password[64];  // the enciphered password text
};
static_assert(sizeof(LoginRecord) == 148);
static_assert(offsetof(LoginRecord, user) == 20);
static_assert(offsetof(LoginRecord, password) == 84);

struct ShortLoginRecord {
    uint16_t type;  // kShortLoginType
    uint8_t zero[14];
    char user[16];
    char password[16];
};
static_assert(sizeof(ShortLoginRecord) == 48);

constexpr int kQueryLoginTextLength = 111;
struct QueryLoginPacket {
    uint16_t type;  // kQueryLoginType
    int32_t textLength;
    char text[kQueryLoginTextLength];
};
static_assert(sizeof(QueryLoginPacket) == 117);

// Followed by the host's D bytes of extra login data.
struct CookieLoginHead {
    uint16_t type;       // kCookieType
    int32_t lengthAfter; // total length - 6
    uint16_t kind;       // kCookieLoginKind
    uint8_t zero[22];
    char line[14];       // "cdehqbr=49530\n"
    char blockName[9];   // "[cookie]{"
    int32_t dataLength;  // D
    char blockEnd;       // '}'
};
static_assert(sizeof(CookieLoginHead) == 58);

// The server's answer to the cookie login: this head, then a text of
// lengthAfter - 24 bytes.
struct CookieReplyHead {
    uint16_t type;  // kCookieType
    int32_t lengthAfter;
    uint8_t unread[24];
};
static_assert(sizeof(CookieReplyHead) == 30);

// The fields of a login answer that the session reads; an answer shorter than
// this is not looked at.
struct LoginAnswerHead {
    uint16_t type;
    uint8_t unread2[9];
    uint8_t options;  // bit 0: heartbeat on
    uint8_t unread12[4];
    uint16_t result;  // 0 accepted (types other than 0x0104 and 0x8001)
    uint8_t unread18[2];
    int32_t textFollows;  // above 0: a refusal text at +24 (types other than 0x0104)
};
static_assert(sizeof(LoginAnswerHead) == 24);
static_assert(offsetof(LoginAnswerHead, options) == 11);
static_assert(offsetof(LoginAnswerHead, result) == 16);

#pragma pack(pop)

} // namespace commlet
