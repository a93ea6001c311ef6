#include "BlockFile.h"

#include "GlobalBlock.h"
#include "SysPath.h"
#include "TextTools.h"
#include "WriteReadStandardConfig.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>

#include <atomic>
#include <cstring>

namespace {

constexpr size_t kHeadBytes = 4;
constexpr size_t kOldRecordBytes = 12;
constexpr size_t kOldCodeOffset = 6;

std::atomic<BlockStockLookup> g_lookup{nullptr};

StockCodeInfo* LookUp(const StockCode& code, bool useDefault)
{
    const BlockStockLookup lookup = g_lookup;
    return lookup ? lookup(code, useDefault) : nullptr;
}

// The current form of an old file. A code the stock tables lack keeps its
// text (market type 0) so that no stock of the block is lost.
std::string ConvertOldBlock(const std::string& old)
{
    std::string current(kHeadBytes, '\0');
    std::memcpy(current.data(), &kBlockFileMark, kHeadBytes);
    for (size_t at = kHeadBytes; at + kOldRecordBytes <= old.size(); at += kOldRecordBytes) {
        StockCode code{};
        std::memcpy(code.code, old.data() + at + kOldCodeOffset, sizeof code.code);
        if (const StockCodeInfo* stock = LookUp(code, false))
            code = stock->code;
        current.append(reinterpret_cast<const char*>(&code), sizeof code);
    }
    return current;
}

std::string InfoTreePath()
{
    return GetSysPath(SysPathSetting) + "InfoTree.ini";
}

}  // namespace

void SetBlockStockLookup(BlockStockLookup lookup)
{
    g_lookup = lookup;
}

std::string GetBlockFilePath(const std::string& name)
{
    const std::string trimmed = TrimBlanks(name);
    if (!IsSafeFileName(trimmed))
        return {};
    return GetSysPath(SysPathBlock, 0) + trimmed + ".blk";
}

int LoadBlockFile(GlobalBlock& holder, const std::string& name)
{
    const std::string path = GetBlockFilePath(name);
    std::string bytes;
    if (path.empty() || !kx::ReadWholeFile(path, bytes) || bytes.size() <= kHeadBytes)
        return 0;
    if (kx::ReadAt<uint32_t>(bytes.data(), 0) != kBlockFileMark)
        return 0;
    const size_t count = (bytes.size() - kHeadBytes) / sizeof(StockCode);
    if (count == 0)
        return 0;
    void* records = holder.Alloc(count * sizeof(StockCode));
    if (!records)
        return 0;
    std::memcpy(records, bytes.data() + kHeadBytes, count * sizeof(StockCode));
    return static_cast<int>(count);
}

int LoadBlockStocks(std::vector<StockCodeInfo*>* stocks, const std::string& name)
{
    const std::string path = GetBlockFilePath(name);
    std::string bytes;
    if (path.empty() || !kx::ReadWholeFile(path, bytes) || bytes.size() < kHeadBytes)
        return 0;
    if (kx::ReadAt<uint32_t>(bytes.data(), 0) != kBlockFileMark) {
        if (kx::ReadAt<uint16_t>(bytes.data(), 0) != kOldBlockFileMark)
            return 0;
        bytes = ConvertOldBlock(bytes);
        if (!kx::ReplaceFileAtomically(path, bytes))
            return 0;
    }
    int count = 0;
    for (size_t at = kHeadBytes; at + sizeof(StockCode) <= bytes.size(); at += sizeof(StockCode)) {
        StockCodeInfo* stock = LookUp(kx::ReadAt<StockCode>(bytes.data(), at), true);
        if (!stock)
            continue;
        if (stocks)
            stocks->push_back(stock);
        ++count;
    }
    return count;
}

int GetInfoTreeSections(std::vector<std::string>& sections)
{
    std::vector<std::string> all;
    ReadProfileSectionNames(nullptr, all, InfoTreePath().c_str());
    for (const std::string& section : all)
        if (FindText(section, "网上个股资料") != std::string::npos)
            sections.push_back(section);
    return static_cast<int>(sections.size());
}

int GetInfoTreeKeys(const std::vector<std::string>& sections, std::vector<std::string>& keys)
{
    const std::string path = InfoTreePath();
    for (const std::string& section : sections) {
        if (section.empty())
            continue;
        std::vector<std::string> names;
        ReadProfileSectionNames(section.c_str(), names, path.c_str());
        keys.insert(keys.end(), names.begin(), names.end());
    }
    return static_cast<int>(keys.size());
}

bool HasOnlineStockInfo()
{
    std::vector<std::string> sections, keys;
    return GetInfoTreeSections(sections) > 0 && GetInfoTreeKeys(sections, keys) > 0;
}
