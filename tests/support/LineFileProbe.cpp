/*
 * Builds the path of a line file from its code and reads the count straight from the file's bytes.
 */
#include "LineFileProbe.h"

#include <SysPath.h>

#include <kxplat/FileSystem.h>

#include <cstdint>
#include <cstring>

namespace kxtest {

std::string LineFilePath(const std::string& code) { return GetSysPath(SysPathSaveDrawInfo) + code + ".dawline"; }

int LinesOnFile(const std::string& code)
{
    // Four header words, then the figure's tool count.
    constexpr size_t kCountOffset = 16;
    std::string bytes;
    // The count ends at byte 16 + 4 = 20; a shorter file gives -1, like a missing one.
    if (!kx::ReadWholeFile(LineFilePath(code), bytes) || bytes.size() < kCountOffset + sizeof(int32_t))
        return -1;
    int32_t count = -1;
    std::memcpy(&count, bytes.data() + kCountOffset, sizeof count);
    return count;
}

}  // namespace kxtest
