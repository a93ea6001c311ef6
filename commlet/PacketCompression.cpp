#include "PacketCompression.h"

#include "WireRecords.h"

#include <zlib.h>

#include <cstring>

namespace commlet {

namespace {
// Deflate never expands a byte of its stream to more than this many bytes.
constexpr int32_t kMaxDeflateRatio = 1032;
} // namespace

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

bool UncompressPacket(const uint8_t* packet, size_t length, std::vector<uint8_t>& expanded)
{
    CompressedPacketHead head;
    if (length <= sizeof head)
        return false;
    std::memcpy(&head, packet, sizeof head);
    if (head.type != kCompressedType || head.originalLength <= 0 || head.compressedLength <= 0)
        return false;
    // The peer's lengths: the stream must lie inside the packet, and the size
    // it claims must be one a frame could carry and the stream could expand
    // to, so a short packet cannot make us allocate a frame's worth.
    if (static_cast<size_t>(head.compressedLength) > length - sizeof head || head.originalLength >= kMaxFrameLength ||
        head.originalLength / kMaxDeflateRatio > head.compressedLength)
        return false;
    std::vector<uint8_t> out(static_cast<size_t>(head.originalLength));
    uLongf outLength = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &outLength, packet + sizeof head, static_cast<uLong>(head.compressedLength)) != Z_OK ||
        outLength != out.size())
        return false;
    expanded = std::move(out);
    return true;
}

} // namespace commlet
