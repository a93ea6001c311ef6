#include "UnionFile.h"

#include <FormulaFileHeader.h>
#include <RunLog.h>
#include <SysPath.h>
#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>

namespace union_file {
constexpr char kSignature[] = "组合条件";
constexpr uint8_t kEntryPresent = 1;

void StoreEntries(CArchive& ar, const UnionConditionList& conditions)
{
    for (const auto& condition : conditions) {
        ar << kEntryPresent;
        condition->Serialize(ar);
    }
}

UnionConditionList::const_iterator FindByName(const UnionConditionList& conditions, const std::string& name)
{
    return std::find_if(conditions.begin(), conditions.end(),
                        [&](const auto& condition) { return kx::EqualsNoCase(condition->name, name); });
}
}  // namespace union_file

std::string DefaultUnionFilePath()
{
    return GetSysPath(SysPathSetting) + "Union.exp";
}

UnionFileContents ParseUnionFile(const std::string& bytes)
{
    UnionFileContents contents;
    contents.state = UnionFileState::kDamaged;
    try {
        CMemFile memory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), UINT(bytes.size()));
        CArchive ar(&memory, CArchive::load);
        FormulaFileHeader header;
        header.Serialize(ar);
        if (!header.IsValid() || header.count < 0)
            return contents;
        ar.CheckAvailable(ULONGLONG(header.count));
        UnionConditionList read;
        for (int32_t i = 0; i < header.count; ++i) {
            uint8_t present = 0;
            ar >> present;
            if (present == 0)
                continue;
            auto condition = std::make_unique<UnionCondition>();
            condition->Serialize(ar);
            read.push_back(std::move(condition));
        }
        contents.conditions = std::move(read);
        contents.state = UnionFileState::kRead;
    } catch (const std::exception&) {
        // contents stay empty and damaged
    }
    return contents;
}

UnionFileContents ReadUnionFile(const std::string& path)
{
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes))
        return {};
    return ParseUnionFile(bytes);
}

std::string FormatUnionFile(const UnionConditionList& conditions)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        FormulaFileHeader header;
        header.count = int32_t(conditions.size());
        header.signature = union_file::kSignature;
        header.Serialize(ar);
        union_file::StoreEntries(ar, conditions);
        ar.Close();
    }
    return std::string(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
}

bool UpdateUnionFile(const std::string& path, const std::function<void(UnionConditionList&)>& change)
{
    UnionFileContents contents = ReadUnionFile(path);
    if (contents.state == UnionFileState::kDamaged) {
        const std::string kept = path + ".bad";
        if (!kx::MovePath(path, kept, true))
            return false;  // never overwrite a file we could not keep
        WriteRunLog("Unreadable combination condition file kept as " + kept);
    }
    change(contents.conditions);
    std::string bytes;
    try {
        bytes = FormatUnionFile(contents.conditions);
    } catch (const std::exception& error) {
        WriteRunLog(std::string("Combination conditions not written: ") + error.what());
        return false;
    }
    return kx::ReplaceFileAtomically(path, bytes);
}

UnionCondition* FindUnionCondition(const UnionConditionList& conditions, const std::string& name)
{
    const auto found = union_file::FindByName(conditions, name);
    return found == conditions.end() ? nullptr : found->get();
}

bool RemoveUnionCondition(UnionConditionList& conditions, const std::string& name)
{
    const auto found = union_file::FindByName(conditions, name);
    if (found == conditions.end())
        return false;
    conditions.erase(found);
    return true;
}

void StoreUnionCondition(UnionConditionList& conditions, const UnionCondition& condition, const std::string& name)
{
    auto copy = std::make_unique<UnionCondition>();
    copy->CopyFrom(&condition);
    copy->name = name;
    RemoveUnionCondition(conditions, name);
    conditions.push_back(std::move(copy));
}
