#include "DownloadConfig.h"

#include "IniProfile.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cstring>

namespace {

std::string WithSeparator(const std::string& folder)
{
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder;
    return folder + "\\";
}

}  // namespace

std::vector<uint8_t> BuildDownloadRequest(const std::string& path, uint8_t index, bool skipState, int32_t stamp)
{
    if (path.empty())
        return {};
    std::vector<uint8_t> request(kDownloadRequestSize, 0);
    const uint16_t type = 0x0505;
    const uint16_t kindValue = 51;
    std::memcpy(request.data(), &type, sizeof type);
    request[2] = index;
    std::memcpy(request.data() + 16, &kindValue, sizeof kindValue);
    const size_t separator = kx::ReverseFindSeparator(path);
    const std::string folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    kx::CopyTruncated(reinterpret_cast<char*>(request.data() + 228), 192, name);
    if (!skipState) {
        ReadDownloadState(request.data() + 20, folder, name);
        kx::WriteAt<int32_t>(request.data(), 32, 1);
    }
    if (stamp != 0)
        kx::WriteAt<int32_t>(request.data(), 20, stamp);
    return request;
}

int ReadDownloadState(void* block, const std::string& folder, const std::string& fileName, const std::string& cfgName)
{
    if (!block)
        return 0;
    const std::string dir = WithSeparator(folder);
    const std::string path = dir + fileName;
    const std::string cfg = dir + cfgName;
    if (!kx::PathExists(path)) {
        WritePrivateProfileString(path.c_str(), nullptr, nullptr, cfg.c_str());
        return 0;
    }
    return ReadProfileStruct(path.c_str(), "1", block, kFileStateSize, cfg.c_str());
}

bool WriteDownloadState(const void* block, const std::string& folder, const std::string& fileName,
                        const std::string& cfgName)
{
    if (!block)
        return false;
    const std::string dir = WithSeparator(folder);
    return WriteProfileStruct((dir + fileName).c_str(), "1", block, kFileStateSize, (dir + cfgName).c_str());
}
