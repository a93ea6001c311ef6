#include "DataFileHelpers.h"

#include <kxplat/FileSystem.h>

int32_t TimeToYmd(time_t when)
{
    std::tm local{};
    if (!localtime_r(&when, &local))
        return 0;
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool WriteTextFile(const std::string& text, const std::string& path)
{
    // Without a flush: a generated page or note may be rewritten often, and a
    // crash still never leaves a half-written file.
    return kx::ReplaceFileAtomically(path, text, false);
}
