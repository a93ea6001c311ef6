// Compressing a packet before it is sent; CompressedPacket.h expands it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace commlet {

// The CompressedPacket of n bytes, or an empty vector when the packet goes as
// it is: shorter than 50 bytes, or the zlib stream does not fit into n bytes.
std::vector<uint8_t> CompressPacket(const uint8_t* packet, size_t n);

} // namespace commlet
