/*
 * Keeps the program's hot keys, turns key presses into actions and reads and writes scheme files.
 * One shared table holds the entries, which the settings list shows and edits, and two maps made
 * from them, from key and from typed text to action id; looking up a key uses the maps alone. A
 * change to an entry therefore takes effect only once it is applied to the maps. Loading adds to
 * what is there and keeps existing mappings, so replacing a scheme means clearing the tables
 * first. CHotKeyDispatcher joins the pressed key with the modifiers held down, finds the action id
 * and calls its handler.
 */
#include "HotKeys.h"

#include "PublicData.h"

#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <exception>
#include <iterator>

namespace hotkeys {

constexpr uint16_t kFirstFunctionKey = 0x70;  // VK_F1
constexpr int kFunctionKeyCount = 12;
// The smallest stored entry, 10 bytes: the action id, two empty strings of one length byte each,
// and the key's two WORDs. It must follow HotKeyEntry::Serialize when a field is added.
constexpr int kMinEntryBytes = 4 + 1 + 1 + 2 + 2;
constexpr int kMinTextMappingBytes = 1 + 4;
constexpr int kMinKeyMappingBytes = 4 + 4;
// Goes before the table in a scheme file; its length must match what LoadScheme reads.
constexpr int32_t kSchemeHeader[4] = {0, 1, 0, 0};

HotKeyTables& Tables()
{
    // Made on first use and shared by all functions here.
    static HotKeyTables tables;
    return tables;
}

// Keeps each key in the map once. With replace off the mapping already there stays; with it on the
// new action takes over.
template <typename Key>
void PutMapping(std::vector<std::pair<Key, int32_t>>& map, const Key& key, int32_t action, bool replace)
{
    const auto found = std::find_if(map.begin(), map.end(), [&](const auto& pair) { return pair.first == key; });
    if (found == map.end())
        map.emplace_back(key, action);
    else if (replace)
        found->second = action;
}

template <typename Key>
int32_t FindMapping(const std::vector<std::pair<Key, int32_t>>& map, const Key& key)
{
    const auto found = std::find_if(map.begin(), map.end(), [&](const auto& pair) { return pair.first == key; });
    // -1 stands for not found, so action ids have to be 0 or more.
    return found == map.end() ? -1 : found->second;
}

void ClearMaps()
{
    // The entries stay, so the maps can be rebuilt from them.
    Tables().keyMap.clear();
    Tables().textMap.clear();
}

// The names of the actions that have a default entry, by action id.
const char* const kDefaultActionNames[] = {
    "成交明细", "分价表", "上证领先", "深证领先", "日线/分时走势切换", "自选板块", "日线周期-操作", "日线周期+操作", "个股资料",
};

void AddDefaultEntries()
{
    int32_t id = 0;
    for (const char* name : kDefaultActionNames) {
        auto entry = std::make_unique<HotKeyEntry>();
        // The id is the name's position in the list and must agree with the cases of CallAction:
        // the ninth name gets id 8, which calls OnHotKeyStockInfo. A name put in the middle would
        // shift the ids after it.
        entry->actionId = id++;
        entry->name = name;
        Tables().entries.push_back(std::move(entry));
    }
}

int32_t ReadCount(CArchive& ar, int minBytesEach)
{
    int32_t count = 0;
    ar >> count;
    // A negative count would become a huge one in the unsigned conversion below.
    if (count < 0)
        throw CArchiveException(CArchiveException::genericException);
    // The count is checked with the smallest size of an item before the caller starts its loop, so
    // a damaged count does not lead to endless reading.
    ar.CheckAvailable(ULONGLONG(count), ULONGLONG(minBytesEach));
    return count;
}

void StoreTable(CArchive& ar)
{
    // The order is entries, text mappings, key mappings, each after its count. ReadTable reads in
    // the same order, so both have to change together.
    const HotKeyTables& tables = Tables();
    ar << int32_t(tables.entries.size());
    for (const auto& entry : tables.entries)
        entry->Serialize(ar);
    ar << int32_t(tables.textMap.size());
    for (const auto& [text, action] : tables.textMap)
        ar << text << action;
    ar << int32_t(tables.keyMap.size());
    for (const auto& [key, action] : tables.keyMap)
        ar << key << action;
}

void ReadTable(CArchive& ar, HotKeyTables& tables)
{
    for (int32_t n = ReadCount(ar, kMinEntryBytes); n > 0; --n) {
        auto entry = std::make_unique<HotKeyEntry>();
        entry->Serialize(ar);
        tables.entries.push_back(std::move(entry));
    }
    for (int32_t n = ReadCount(ar, kMinTextMappingBytes); n > 0; --n) {
        std::string text;
        int32_t action = 0;
        ar >> text >> action;
        // When a file holds the same text or key twice, the first one counts.
        PutMapping(tables.textMap, text, action, false);
    }
    for (int32_t n = ReadCount(ar, kMinKeyMappingBytes); n > 0; --n) {
        uint32_t key = 0;
        int32_t action = 0;
        ar >> key >> action;
        PutMapping(tables.keyMap, key, action, false);
    }
}

// Read whole before anything is installed: a damaged file changes nothing.
void LoadTable(CArchive& ar)
{
    HotKeyTables read;
    ReadTable(ar, read);
    HotKeyTables& tables = Tables();
    // Moves the owning pointers and not the entries, so entries keep their addresses; the settings
    // list holds those addresses as item data.
    std::move(read.entries.begin(), read.entries.end(), std::back_inserter(tables.entries));
    // Mappings already in the table win over those of the file.
    for (const auto& [text, action] : read.textMap)
        PutMapping(tables.textMap, text, action, false);
    for (const auto& [key, action] : read.keyMap)
        PutMapping(tables.keyMap, key, action, false);
}

int LoadScheme(const std::string& path)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return 0;
    try {
        CArchive ar(&file, CArchive::load);
        int32_t header[4] = {};
        // Reads past the 16 header bytes to reach the table; the values are not compared with
        // anything.
        for (int32_t& value : header)
            ar >> value;
        SerializeHotKeyTable(ar);
        ar.Close();
        return 1;
    } catch (const std::exception&) {
        // Kept beside the scheme rather than deleted: the user's keys may be
        // recoverable from it.
        file.Abort();
        kx::MovePath(path, path + ".bad", true);
        return 0;
    }
}

int SaveScheme(const std::string& path)
{
    try {
        // The scheme is built in memory, so an exception while storing leaves the file on disk as
        // it was.
        CMemFile memory;
        {
            CArchive ar(&memory, CArchive::store);
            for (int32_t value : kSchemeHeader)
                ar << value;
            SerializeHotKeyTable(ar);
            // The archive must be closed before the bytes are taken, since it may still hold some
            // in its buffer.
            ar.Close();
        }
        const std::string_view bytes(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
        return kx::ReplaceFileAtomically(path, bytes) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace hotkeys

const HotKeyTables& GetHotKeyTables()
{
    return hotkeys::Tables();
}

int32_t FindHotKeyAction(uint32_t key)
{
    return hotkeys::FindMapping(hotkeys::Tables().keyMap, key);
}

int32_t FindHotKeyTextAction(const std::string& text)
{
    return hotkeys::FindMapping(hotkeys::Tables().textMap, text);
}

void HotKeyItem::Parse(const std::string& text)
{
    modifiers = 0;
    std::vector<std::string> pieces;
    SplitString(text, "+", pieces);
    static const struct {
        const char* name;
        uint16_t bit;
    } kModifierNames[] = {{"Ctrl", kHotKeyCtrl}, {"Shift", kHotKeyShift}, {"Alt", kHotKeyAlt}};
    // Modifiers may come in any order and any case, and the last piece is the key: "Ctrl+F5" gives
    // kHotKeyCtrl and 0x74.
    for (const std::string& piece : pieces)
        for (const auto& modifier : kModifierNames)
            if (kx::EqualsNoCase(piece, modifier.name))
                modifiers |= modifier.bit;
    keyCode = KeyTextToCode(pieces.back());
}

// Writes the modifiers in the fixed order Ctrl, Shift, Alt, whatever order Parse met them in. An
// entry without a key gives an empty text.
std::string HotKeyItem::ToText() const
{
    std::string text;
    if (modifiers & kHotKeyCtrl)
        text += "Ctrl+";
    if (modifiers & kHotKeyShift)
        text += "Shift+";
    if (modifiers & kHotKeyAlt)
        text += "Alt+";
    return text + KeyCodeToText(keyCode);
}

void HotKeyItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Two WORDs, modifiers first; the load branch reads them in that order.
        ar << WORD(modifiers) << WORD(keyCode);
        return;
    }
    WORD readModifiers = 0, readKeyCode = 0;
    ar >> readModifiers >> readKeyCode;
    modifiers = readModifiers;
    keyCode = readKeyCode;
}

void HotKeyEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << actionId << name << wizardText;
    else
        ar >> actionId >> name >> wizardText;
    // The key follows the texts in both directions, so it stands outside the branches.
    hotKey.Serialize(ar);
}

int32_t CHotKeyDispatcher::TranslateKey(UINT virtualKey, UINT repeatCount, UINT keyFlags, void* context)
{
    uint16_t modifiers = 0;
    // GetKeyState is negative while the key is down. A toggled but released key gives a positive
    // value and does not count.
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= kHotKeyShift;
    if (GetKeyState(VK_MENU) < 0)
        modifiers |= kHotKeyAlt;
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= kHotKeyCtrl;
    // Must build the key the same way as SetHotKeyCode, or no mapping would be found. The
    // modifiers have to match exactly: a mapping for F5 does not answer Ctrl+F5.
    const int32_t action = FindHotKeyAction(MakeHotKeyKey(uint16_t(virtualKey & 0xFFFF), modifiers));
    if (action < 0)
        return kHotKeyNotMapped;
    return CallAction(action, repeatCount, keyFlags, context);
}

int32_t CHotKeyDispatcher::CallAction(int32_t action, UINT repeatCount, UINT keyFlags, void* context)
{
    // Ids 0 to 8 are those of the default entries. Ids 9 to 15 have no default entry and are
    // reached through a scheme file or SetHotKeyText and SetHotKeyCode. Just the two period
    // actions get the repeat count and key flags.
    switch (action) {
    case 0: return OnHotKeyTradeDetail(context, 0);
    case 1: return OnHotKeyPriceTable(context, 0);
    case 2: return OnHotKeyShanghaiLead(context);
    case 3: return OnHotKeyShenzhenLead(context);
    case 4: return OnHotKeyToggleTrendDaily(context);
    case 5: return OnHotKeyOwnBlock(context);
    case 6: return OnHotKeyPrevPeriod(context, repeatCount, keyFlags);
    case 7: return OnHotKeyNextPeriod(context, repeatCount, keyFlags);
    case 8: return OnHotKeyStockInfo(context);
    case 9: return OnHotKeyAction10(context);
    case 10: return OnHotKeyAction11(context);
    case 11: return OnHotKeyAction12(context);
    case 12: return OnHotKeyNextChartPage(context);
    case 13: return OnHotKeyPrevChartPage(context);
    case 14: return OnHotKeyNextPageOfSet(context);
    case 15: return OnHotKeyPrevPageOfSet(context);
    default: return kHotKeyNotMapped;
    }
}

// These bodies do nothing but return 0, which CallAction passes on.
int32_t CHotKeyDispatcher::OnHotKeyTradeDetail(void*, int32_t) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyPriceTable(void*, int32_t) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyShanghaiLead(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyShenzhenLead(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyToggleTrendDaily(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyOwnBlock(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyPrevPeriod(void*, UINT, UINT) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyNextPeriod(void*, UINT, UINT) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyStockInfo(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyAction10(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyAction11(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyAction12(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyNextChartPage(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyPrevChartPage(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyNextPageOfSet(void*) { return 0; }
int32_t CHotKeyDispatcher::OnHotKeyPrevPageOfSet(void*) { return 0; }

uint16_t KeyTextToCode(const std::string& text)
{
    // Function keys are tried first, since the fallback would read "F5" as the letter F.
    for (int n = 0; n < hotkeys::kFunctionKeyCount; ++n)
        if (kx::EqualsNoCase(text, FunctionKeyName(uint16_t(hotkeys::kFirstFunctionKey + n))))
            return uint16_t(hotkeys::kFirstFunctionKey + n);
    // Takes the first byte as it stands. Letters need upper case to match their virtual-key codes:
    // "A" gives 0x41, while "a" would give 0x61, a keypad code.
    return text.empty() ? 0 : uint8_t(text[0]);
}

std::string FunctionKeyName(uint16_t keyCode)
{
    // 0x74 gives 5 and so "F5". Codes below F1 give 0 or less, as the subtraction is done in int,
    // and end in an empty name.
    const int number = keyCode - hotkeys::kFirstFunctionKey + 1;
    if (number < 1 || number > hotkeys::kFunctionKeyCount)
        return {};
    return "F" + std::to_string(number);
}

std::string KeyCodeToText(uint16_t keyCode)
{
    if (keyCode >= '0' && keyCode <= '9')
        return std::string(1, char(keyCode));
    // Has to stand before the next range, which overlaps it: 0x70 to 0x7A are F1 to F11 and would
    // otherwise turn into other characters.
    if (std::string name = FunctionKeyName(keyCode); !name.empty())
        return name;
    // 0x61-0x69 are the keypad digits; the rest of the range maps on the same
    // way, as the stored schemes expect.
    if (keyCode >= 0x61 && keyCode <= 0x7A)
        return std::string(1, char(keyCode - 0x30));
    if (keyCode >= 'A' && keyCode <= 'Z')
        return std::string(1, char(keyCode));
    return {};
}

void SetHotKeyText(const std::string& text, int32_t actionId)
{
    // Unlike loading, an explicit assignment replaces an earlier action of the same text. Other
    // texts that lead to this action stay.
    hotkeys::PutMapping(hotkeys::Tables().textMap, text, actionId, true);
}

void SetHotKeyCode(uint16_t keyCode, uint16_t modifiers, int32_t actionId)
{
    hotkeys::PutMapping(hotkeys::Tables().keyMap, MakeHotKeyKey(keyCode, modifiers), actionId, true);
}

void ApplyHotKeyEntry(const HotKeyEntry& entry)
{
    if (!entry.wizardText.empty())
        SetHotKeyText(entry.wizardText, entry.actionId);
    // No key and no modifiers means unassigned. Without the test, such entries would all be mapped
    // under the same zero key.
    if (entry.hotKey.modifiers != 0 || entry.hotKey.keyCode != 0)
        SetHotKeyCode(entry.hotKey.keyCode, entry.hotKey.modifiers, entry.actionId);
}

void ApplyHotKeyListItems(CListCtrl* list)
{
    if (!list || !list->GetSafeHwnd())
        return;
    // Cleared first so that keys the user has removed or changed stop working. When two rows carry
    // the same key, the later row wins.
    hotkeys::ClearMaps();
    for (int row = 0, rows = list->GetItemCount(); row < rows; ++row)
        if (const auto* entry = reinterpret_cast<const HotKeyEntry*>(list->GetItemData(row)))
            ApplyHotKeyEntry(*entry);
}

void ClearHotKeyTables()
{
    hotkeys::ClearMaps();
    auto& entries = hotkeys::Tables().entries;
    // This destroys the entries, so a list still filled by FillDefaultHotKeys holds dead addresses
    // afterwards and must not be applied.
    while (!entries.empty())
        entries.pop_back();
    entries.shrink_to_fit();
}

void FillDefaultHotKeys(CListCtrl* list)
{
    if (!list || !list->GetSafeHwnd())
        return;
    // The defaults are added just when the table is empty, so a loaded scheme shows its own
    // entries.
    if (hotkeys::Tables().entries.empty())
        hotkeys::AddDefaultEntries();
    for (const auto& entry : hotkeys::Tables().entries) {
        const int row = list->InsertItem(list->GetItemCount(), entry->name.c_str(), 0);
        // The table keeps ownership; the list only borrows the address. Rows are added after those
        // the list already has.
        list->SetItemData(row, reinterpret_cast<DWORD_PTR>(entry.get()));
        list->SetItemText(row, 1, entry->hotKey.ToText().c_str());
        list->SetItemText(row, 2, entry->wizardText.c_str());
    }
}

void SerializeHotKeyTable(CArchive& ar)
{
    if (ar.IsStoring())
        hotkeys::StoreTable(ar);
    else
        hotkeys::LoadTable(ar);
}

int SaveDefaultHotKeyScheme(const std::string& path)
{
    // Replaces the tables in use as well as writing the file, so the defaults are in force
    // afterwards.
    ClearHotKeyTables();
    hotkeys::AddDefaultEntries();
    // F1-F8 in action order; F10 stays unkeyed, as the chart hands it to the
    // security's custom links.
    constexpr int kKeyedActions = 8;
    // Action 0 gets 0x70 (F1) and action 7 gets 0x77 (F8); action 8 is left without a key and adds
    // no key mapping.
    for (const auto& entry : hotkeys::Tables().entries) {
        if (entry->actionId < kKeyedActions)
            entry->hotKey.keyCode = uint16_t(hotkeys::kFirstFunctionKey + entry->actionId);
        ApplyHotKeyEntry(*entry);
    }
    return hotkeys::SaveScheme(path);
}

int LoadOrSaveHotKeys(const std::string& path, int mode)
{
    if (mode == kSaveHotKeyScheme)
        return hotkeys::SaveScheme(path);
    // Clearing makes this a replacement. If the file then cannot be read, the tables stay empty.
    // Modes other than save and load skip this and merge the file into the current tables.
    if (mode == kLoadHotKeyScheme)
        ClearHotKeyTables();
    return hotkeys::LoadScheme(path);
}

std::string GetHotKeySchemePath(const std::string& name)
{
    // An empty path tells the caller that the name was refused.
    if (!IsSafeFileName(name))
        return {};
    return GetSysPath(SysPathKeyboard) + name;
}

void ApplyHotKeyScheme()
{
    std::string colour, font, hotKey;
    // Fetches the three template names together; the colour and font names are not used here.
    GetPublicData()->LoadStyleTemplates(colour, font, hotKey);
    // Without a scheme name, or with one that gives no path, the present keys stay in force.
    if (hotKey.empty())
        return;
    if (const std::string path = GetHotKeySchemePath(hotKey); !path.empty())
        LoadOrSaveHotKeys(path, kLoadHotKeyScheme);
}
