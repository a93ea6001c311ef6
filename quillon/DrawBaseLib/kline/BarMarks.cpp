#include "BarMarks.h"

#include <DayRecord.h>
#include <ExRights.h>
#include <TypedObject.h>

#include <cstring>

namespace kxbarmarks {

constexpr size_t kMemoDateAt = 195;
constexpr size_t kMemoTitleAt = 5;
constexpr size_t kMemoTitleBytes = 64;

std::string& SelectionRunText()
{
    static std::string text;
    return text;
}

InfoMineBrowserOpener& BrowserOpener()
{
    static InfoMineBrowserOpener opener = nullptr;
    return opener;
}

}  // namespace kxbarmarks

LinkedItem* BarNote(const DayRecord& bar, const LinkedItemArray* holders, int slot)
{
    LinkedItem* chain = holders ? ExtensionChainOf(bar, *holders) : nullptr;
    if (!chain || slot == kNoteInformation)
        return chain;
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
    std::memcpy(&date, memo.bytes + kxbarmarks::kMemoDateAt, sizeof date);
    return date;
}

std::string MemoTitle(const MemoRecord& memo)
{
    const char* title = reinterpret_cast<const char*>(memo.bytes + kxbarmarks::kMemoTitleAt);
    return std::string(title, strnlen(title, kxbarmarks::kMemoTitleBytes));
}

const std::string& LastSelectionRunText()
{
    return kxbarmarks::SelectionRunText();
}

void SetLastSelectionRunText(std::string text)
{
    kxbarmarks::SelectionRunText() = std::move(text);
}

InfoMineBrowserOpener SetInfoMineBrowserOpener(InfoMineBrowserOpener opener)
{
    InfoMineBrowserOpener previous = kxbarmarks::BrowserOpener();
    kxbarmarks::BrowserOpener() = opener;
    return previous;
}

bool ShowInfoMineBrowser(const InfoMineBrowserRequest& request)
{
    const InfoMineBrowserOpener opener = kxbarmarks::BrowserOpener();
    return opener && opener(request);
}
