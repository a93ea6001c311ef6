// The file-download request (0x0505) and the per-file state that travels with
// it: DownLoadCfg.cfg in the folder of each downloaded file keeps the 16-byte
// file-state block of the answer that delivered the file, in a section named
// by the file's full path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kDownloadConfigName = "DownLoadCfg.cfg";
constexpr size_t kFileStateSize = 16;
constexpr size_t kDownloadRequestSize = 436;

// Empty for an empty path. Unless skipState, the stored state of the file is
// looked up and marked (value at 32 set to 1); a non-zero stamp replaces the
// value at 20.
std::vector<uint8_t> BuildDownloadRequest(const std::string& path, uint8_t index, bool skipState, int32_t stamp);

// The 16-byte state of folder + fileName; a missing file loses its section.
int ReadDownloadState(void* block, const std::string& folder, const std::string& fileName,
                      const std::string& cfgName = kDownloadConfigName);
bool WriteDownloadState(const void* block, const std::string& folder, const std::string& fileName,
                        const std::string& cfgName = kDownloadConfigName);
