// The compressed packet: a payload replaced by its zlib stream behind a
// 12-byte head, and its expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace commlet {

// The CompressedPacket of n bytes, or an empty vector when the packet goes as
// it is: shorter than 50 bytes, or the zlib stream does not fit into n bytes.
std::vector<uint8_t> CompressPacket(const uint8_t* packet, size_t n);

// The expanded bytes of a CompressedPacket, or false when the packet is not
// one, its lengths do not fit the bytes there, or the stream does not expand
// to exactly the stated size; the packet is then used as it is.
bool UncompressPacket(const uint8_t* packet, size_t length, std::vector<uint8_t>& expanded);

} // namespace commlet
