#include "PacketCompression.h"

#include "WireRecords.h"

#include <zlib.h>

#include <cstring>

namespace commlet {

std::vector<uint8_t> CompressPacket(const uint8_t* packet, size_t n)
{
    if (n < static_cast<size_t>(kCompressFrom))
        return {};
    std::vector<uint8_t> out(sizeof(CompressedPacketHead) + n + 1);
    uLongf streamLength = static_cast<uLongf>(n);
    if (compress(out.data() + sizeof(CompressedPacketHead), &streamLength, packet, static_cast<uLong>(n)) != Z_OK)
        return {};
    const CompressedPacketHead head{kCompressedType, 0, static_cast<int32_t>(streamLength), static_cast<int32_t>(n)};
    std::memcpy(out.data(), &head, sizeof head);
    out.resize(sizeof head + streamLength + 1);
    out.back() = 0;
    return out;
}

} // namespace commlet
