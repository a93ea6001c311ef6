#include "TechRecords.h"

#include <TextTools.h>

#include <algorithm>
#include <cstring>

namespace {

std::string BoundedFieldText(const char* field, size_t size)
{
    return TrimBlanks(std::string_view(field, strnlen(field, size)));
}

} // namespace

std::string GroupEntry::GetText() const
{
    return BoundedFieldText(text, sizeof(text));
}

void IndicatorGroupBlock::SetName(std::string_view text)
{
    std::memset(name, 0, sizeof(name));
    std::memcpy(name, text.data(), std::min(text.size(), sizeof(name)));
}

std::string IndicatorGroupBlock::GetName() const
{
    return BoundedFieldText(name, sizeof(name));
}

void IndicatorGroupBlock::ClearGroups()
{
    std::memset(groupTable, 0, sizeof(groupTable));
}

int IndicatorGroupBlock::BuildGroupList(std::vector<GroupListEntry>& list) const
{
    if (groupCount <= 0)
        return 0;
    // A count that runs past the table ends the walk rather than reading
    // beyond the record.
    size_t offset = 0;
    for (int32_t group = 0; group < groupCount; ++group) {
        int32_t entryCount = 0;
        if (offset + sizeof(entryCount) > sizeof(groupTable))
            break;
        std::memcpy(&entryCount, groupTable + offset, sizeof(entryCount));
        offset += sizeof(entryCount);
        if (entryCount < 0 || static_cast<size_t>(entryCount) > (sizeof(groupTable) - offset) / sizeof(GroupEntry))
            break;
        GroupListEntry entry;
        for (int32_t i = 0; i < entryCount; ++i) {
            GroupEntry stored;
            std::memcpy(&stored, groupTable + offset, sizeof(stored));
            offset += sizeof(stored);
            if (i == 0)
                entry.name = stored.GetText();
            else
                entry.members.push_back(stored.GetText());
        }
        list.push_back(std::move(entry));
    }
    return static_cast<int>(list.size());
}

void CutStateRecord::Clear()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

void TextListBuffer::Store(const std::vector<std::string>& texts)
{
    std::memset(text, 0, sizeof(text));
    terminator = 0;
    size_t used = 0;
    for (const std::string& item : texts) {
        const size_t length = item.size() + 2;
        if (used + length + 1 > kTextBytes)
            continue;
        std::memcpy(text + used, item.data(), item.size());
        std::memcpy(text + used + item.size(), "\r\n", 2);
        used += length;
    }
}

void TextListBuffer::Load(std::vector<std::string>& texts) const
{
    std::vector<std::string> parts;
    SplitString(std::string_view(text, strnlen(text, sizeof(text))), "\r\n", parts);
    // Every stored text ends with "\r\n": the empty rest after the last is no text.
    if (!parts.empty() && parts.back().empty())
        parts.pop_back();
    texts.insert(texts.end(), parts.begin(), parts.end());
}

int PageCodeTable::Test(const PageCodeTable* other) const
{
    for (size_t i = 0; i < std::size(codes); ++i) {
        if (other == nullptr ? codes[i] == 0 : other->codes[i] != 0 && other->codes[i] == codes[i])
            return 1;
    }
    return 0;
}
