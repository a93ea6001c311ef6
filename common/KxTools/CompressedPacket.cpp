#include "CompressedPacket.h"

#include <zlib.h>

#include <cstring>

namespace {
// Deflate never expands a byte of its stream to more than this many bytes.
constexpr int32_t kMaxDeflateRatio = 1032;
} // namespace

bool ExpandCompressedPacket(const uint8_t* packet, size_t length, std::vector<uint8_t>& expanded)
{
    CompressedPacketHead head;
    if (!packet || length <= sizeof head)
        return false;
    std::memcpy(&head, packet, sizeof head);
    if (head.type != kCompressedPacketType || head.originalLength <= 0 || head.compressedLength <= 0)
        return false;
    // The peer's lengths: the stream must lie inside the packet, and the size
    // it claims must be one a frame could carry and the stream could expand
    // to, so a short packet cannot make us allocate a frame's worth.
    if (static_cast<size_t>(head.compressedLength) > length - sizeof head || head.originalLength >= kMaxExpandedPacket ||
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
