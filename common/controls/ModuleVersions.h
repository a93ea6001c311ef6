// Module versions read from the tags in module files, without loading them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What ReadModuleTag fills: the marker at 0, the display name at 64, the
// version at 128 (each zero-terminated; empty when the tag has none).
struct ModuleTagBuffer {
    static constexpr size_t kSize = 144;
    static constexpr size_t kNameAt = 64;
    static constexpr size_t kVersionAt = 128;
    char bytes[kSize] = {};

    std::string Name() const { return bytes + kNameAt; }
    std::string Version() const { return bytes + kVersionAt; }
};

struct ModuleVersionRecord {
    std::string strFileName;  // without its folder
    char szVersion[16] = {};
};

// The first occurrence of the text's bytes in the data; null when none (or
// for no data).
const uint8_t* FindBytes(const uint8_t* pData, size_t nLength, const std::string& strText);

// 1 when the file holds the marker (name and version copied, each cut to its
// place in the buffer); 0 when it cannot be read whole, is empty or has none.
int ReadModuleTag(const std::string& strPath, ModuleTagBuffer* pBuffer);

// For each file of the pattern (folder and name pattern) with a tag: format 1
// "name(file)\tversion", other formats the version alone. 0 when no file
// matches, else 1.
int ListModuleVersions(const std::string& strPattern, std::vector<std::string>* pLines, int nFormat);
// The same as records of file name and version.
int ScanModuleVersions(const std::string& strPattern, std::vector<ModuleVersionRecord>* pRecords);
