// The compressed packet: a packet replaced by its zlib stream behind a 12-byte
// head. The communication library expands received packets when asked to;
// the program expands what still reaches it compressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint16_t kCompressedPacketType = 0x8001;
constexpr int32_t kMaxExpandedPacket = 104857600;  // no frame carries more

#pragma pack(push, 1)
// Followed by the zlib stream and one zero byte.
struct CompressedPacketHead {
    uint16_t type;  // kCompressedPacketType
    uint16_t zero;
    int32_t compressedLength;
    int32_t originalLength;
};
#pragma pack(pop)
static_assert(sizeof(CompressedPacketHead) == 12);

// The expanded bytes of a compressed packet, or false when the packet is not
// one, its lengths do not fit the bytes there, or the stream does not expand
// to exactly the stated size.
bool ExpandCompressedPacket(const uint8_t* packet, size_t length, std::vector<uint8_t>& expanded);
