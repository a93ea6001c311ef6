/*
 * Searches module files for the marker bytes and copies the name and version behind them into a
 * fixed buffer. ListModuleVersions and ScanModuleVersions share ForEachTaggedFile, which walks the
 * files of a pattern and hands each tag that ReadModuleTag finds to a visitor; the visitor decides
 * whether it becomes text or a record. Their result tells whether files matched, so 1 with nothing
 * added means files without a tag.
 */
#include "ModuleVersions.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "ModuleTag.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Text.h"

namespace kxmoduletag {

std::string Marker()
{
    // rbegin stands on the array's closing zero; + 1 skips it, or the text would begin with a zero
    // byte and match nothing.
    return std::string(std::rbegin(kReversedMarker) + 1, std::rend(kReversedMarker));
}

}  // namespace kxmoduletag

namespace moduleversions {

// Copies the zero-terminated text at from (bounded by end) into the buffer
// field of the size, cut on a whole character; returns where the text ended.
const uint8_t* CopyField(const uint8_t* from, const uint8_t* end, char* field, size_t size)
{
    // Without a zero before end, find returns end and the field takes all the remaining bytes.
    const auto* zero = std::find(from, end, uint8_t(0));
    kx::CopyTruncated(field, size, std::string_view(reinterpret_cast<const char*>(from), size_t(zero - from)));
    return zero;
}

// Calls the visitor with the file name and the tag of each matching file
// that has one; false when no file matches.
bool ForEachTaggedFile(const std::string& pattern, const std::function<void(const std::string&, const ModuleTagBuffer&)>& visit)
{
    CFileFind finder;
    BOOL more = finder.FindFile(pattern.c_str());
    if (!more)
        return false;
    while (more) {
        // FindNextFile loads the current file and tells whether another follows, so the body still
        // has to run when it returns false.
        more = finder.FindNextFile();
        if (finder.IsDirectory())
            continue;
        ModuleTagBuffer tag;
        if (ReadModuleTag(finder.GetFilePath(), &tag))
            visit(finder.GetFileName(), tag);
    }
    return true;
}

}  // namespace moduleversions

const uint8_t* FindBytes(const uint8_t* pData, size_t nLength, const std::string& strText)
{
    if (!pData || nLength == 0 || strText.empty())
        return nullptr;
    const auto* end = pData + nLength;
    // The cast matters where char is signed: a text byte from 0x80 up would turn negative and
    // never equal the data byte.
    const auto* found = std::search(pData, end, strText.begin(), strText.end(),
                                    [](uint8_t a, char b) { return a == uint8_t(b); });
    return found == end ? nullptr : found;
}

int ReadModuleTag(const std::string& strPath, ModuleTagBuffer* pBuffer)
{
    std::string bytes;
    if (!pBuffer || !kx::ReadWholeFile(strPath, bytes) || bytes.empty())
        return 0;
    const std::string marker = kxmoduletag::Marker();
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto* end = data + bytes.size();
    const uint8_t* found = FindBytes(data, bytes.size(), marker);
    if (!found)
        return 0;
    // Cleared first, so that a missing name or version reads as empty even when the caller's
    // buffer held an earlier tag. The marker is copied without its zero; the cleared byte behind
    // it ends it.
    std::memset(pBuffer->bytes, 0, sizeof pBuffer->bytes);
    std::memcpy(pBuffer->bytes, marker.data(), marker.size());
    const uint8_t* name = found + marker.size() + 1;
    if (name >= end)
        return 1;
    // The place is 128 - 64 = 64 bytes: the longest name MakeTag allows, 63, and its zero.
    const uint8_t* nameEnd = moduleversions::CopyField(name, end, pBuffer->bytes + ModuleTagBuffer::kNameAt,
                                                       ModuleTagBuffer::kVersionAt - ModuleTagBuffer::kNameAt);
    // The version is looked for only after a non-empty name whose zero has at least one more byte
    // behind it in the file.
    if (nameEnd != name && nameEnd + 1 < end)
        moduleversions::CopyField(nameEnd + 1, end, pBuffer->bytes + ModuleTagBuffer::kVersionAt,
                                  ModuleTagBuffer::kSize - ModuleTagBuffer::kVersionAt);
    return 1;
}

int ListModuleVersions(const std::string& strPattern, std::vector<std::string>* pLines, int nFormat)
{
    return moduleversions::ForEachTaggedFile(strPattern, [&](const std::string& file, const ModuleTagBuffer& tag) {
        if (pLines)
            pLines->push_back(nFormat == 1 ? tag.Name() + "(" + file + ")\t" + tag.Version() : tag.Version());
    });
}

int ScanModuleVersions(const std::string& strPattern, std::vector<ModuleVersionRecord>* pRecords)
{
    return moduleversions::ForEachTaggedFile(strPattern, [&](const std::string& file, const ModuleTagBuffer& tag) {
        // Null is allowed: the files are still walked for the return value.
        if (!pRecords)
            return;
        ModuleVersionRecord& record = pRecords->emplace_back();
        record.strFileName = file;
        kx::CopyTruncated(record.szVersion, sizeof record.szVersion, tag.Version());
    });
}
