// Compressed packets as they arrive from the server.
#include "FuzzTarget.h"

#include <PacketCompression.h>

#include <vector>

KX_FUZZ_TARGET(CompressedPacket)
{
    std::vector<uint8_t> expanded;
    commlet::UncompressPacket(data, size, expanded);
    return 0;
}
