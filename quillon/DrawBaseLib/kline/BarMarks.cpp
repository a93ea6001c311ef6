/*
 * Reads the notes and memo entries behind a K-line bar's marks and turns an information-index
 * answer into date groups. BarNoteValue builds on BarNote, and ParseInfoIndexAnswer hands the
 * plug-in a list together with AddInfoGroup, the callback that fills it. The selection run text is
 * one string for the whole process, shared by its getter and setter.
 */
#include "BarMarks.h"

#include <DayRecord.h>
#include <ExRights.h>
#include <OutDataPlugin.h>
#include <TypedObject.h>

#include <cstring>
#include <memory>

namespace kxbarmarks {

constexpr size_t kMemoDateAt = 195;
constexpr size_t kMemoTitleAt = 5;
constexpr size_t kMemoTitleBytes = 64;

std::string& SelectionRunText()
{
    static std::string text;
    return text;
}

// The information plug-in of the program folder; one put in place later is
// bound on the next answer.
CExternDataDll* InfoPlugin()
{
    static CExternDataDll plugin("infoDll.dll");
    return plugin.Load("infoDll.dll") ? &plugin : nullptr;
}

void AddInfoGroup(InfoIndexList* list, int32_t date, const void* records, int32_t count)
{
    if (!list || !records || count <= 0)
        return;
    InfoDateGroup& group = list->emplace_back();
    group.date = date;
    const auto* entries = static_cast<const InfoRecord*>(records);
    // The entries are copied, so the group does not depend on the plug-in's memory after the call.
    group.records.assign(entries, entries + count);
}

}  // namespace kxbarmarks

LinkedItem* BarNote(const DayRecord& bar, const LinkedItemArray* holders, int slot)
{
    LinkedItem* chain = holders ? ExtensionChainOf(bar, *holders) : nullptr;
    if (!chain || slot == kNoteInformation)
        return chain;
    // Slot 0 is the chain's first item itself, so the others count from the item after it:
    // kNoteFinance asks for GetNext(0), kNoteSelection for GetNext(2).
    return chain->GetNext(slot - 1);
}

const void* BarNoteValue(const DayRecord& bar, const LinkedItemArray* holders, int slot)
{
    const LinkedItem* item = BarNote(bar, holders, slot);
    return item ? item->value : nullptr;
}

int32_t MemoDate(const MemoRecord& memo)
{
    int32_t date = 0;
    // Offset 195 is not a multiple of four, so the date is copied out bytewise instead of being
    // read through an int32_t pointer.
    std::memcpy(&date, memo.bytes + kxbarmarks::kMemoDateAt, sizeof date);
    return date;
}

std::string MemoTitle(const MemoRecord& memo)
{
    const char* title = reinterpret_cast<const char*>(memo.bytes + kxbarmarks::kMemoTitleAt);
    // strnlen stops at 64 bytes, so a title that fills its field does not run on into the bytes
    // behind it.
    return std::string(title, strnlen(title, kxbarmarks::kMemoTitleBytes));
}

bool ParseInfoIndexAnswer(const void* answer, int32_t length, InfoIndexList& list)
{
    CExternDataDll* plugin = kxbarmarks::InfoPlugin();
    if (!plugin || !answer || length <= 0)
        return false;
    ExternDataBuffer buffer{};
    buffer.Init(true);
    buffer.Resize(length);
    if (!buffer.IsValid())
        return false;
    std::memcpy(buffer.data, answer, size_t(length));
    InfoIndexFill fill{&list, &kxbarmarks::AddInfoGroup};
    const bool parsed = plugin->GetOutData(&buffer, &fill, kInfoIndexRequestCode) != 0;
    buffer.Free();
    return parsed;
}

const std::string& LastSelectionRunText()
{
    return kxbarmarks::SelectionRunText();
}

void SetLastSelectionRunText(std::string text)
{
    kxbarmarks::SelectionRunText() = std::move(text);
}
