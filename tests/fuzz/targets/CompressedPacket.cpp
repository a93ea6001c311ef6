// Compressed packets as they arrive from the server.
#include "FuzzTarget.h"

#include <CompressedPacket.h>

#include <vector>

KX_FUZZ_TARGET(CompressedPacket)
{
    std::vector<uint8_t> expanded;
    ExpandCompressedPacket(data, size, expanded);
    return 0;
}
