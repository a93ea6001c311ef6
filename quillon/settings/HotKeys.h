// The process-wide table of page shortcuts: named page actions, each with an
// optional hot key and keyboard-wizard text, the key and text maps built from
// them, the scheme files of Keyboard\ and the dispatcher every chart page
// hands its key presses to.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CArchive;
class CListCtrl;

// Modifier bits of a hot key.
enum HotKeyModifier : uint16_t {
    kHotKeyShift = 0x4,
    kHotKeyCtrl = 0x8,
    kHotKeyAlt = 0x10,
};

// What TranslateKey answers for a key the table does not hold: the page goes
// on with its own key handling.
constexpr int32_t kHotKeyNotMapped = 0x7FFFFFFF;
constexpr int kHotKeyActionCount = 16;

#pragma pack(push, 1)
struct HotKeyItem {
    uint16_t modifiers = 0;  // HotKeyModifier bits
    uint16_t keyCode = 0;    // virtual-key code, 0 = none

    // "Ctrl+Shift+F5" and the like; unknown pieces add no modifier.
    void Parse(const std::string& text);
    std::string ToText() const;
    void Serialize(CArchive& ar);
};
#pragma pack(pop)
static_assert(sizeof(HotKeyItem) == 4);

struct HotKeyEntry {
    int32_t actionId = -1;   // 0-15; -1 until read
    std::string name;
    std::string wizardText;  // may be empty
    HotKeyItem hotKey;

    void Serialize(CArchive& ar);
};

// The key of the key map: key code in the high 16 bits, modifiers in the low.
constexpr uint32_t MakeHotKeyKey(uint16_t keyCode, uint16_t modifiers)
{
    return (uint32_t(keyCode) << 16) | modifiers;
}

// The table. Maps keep their insertion order, so a scheme file is written
// back in the order it was read.
struct HotKeyTables {
    std::vector<std::unique_ptr<HotKeyEntry>> entries;
    std::vector<std::pair<uint32_t, int32_t>> keyMap;
    std::vector<std::pair<std::string, int32_t>> textMap;
};
const HotKeyTables& GetHotKeyTables();
// The action of a key or wizard text; -1 when unmapped.
int32_t FindHotKeyAction(uint32_t key);
int32_t FindHotKeyTextAction(const std::string& text);

// The page side of the table: TranslateKey calls the action slot that the key
// maps to. The base slots do nothing and answer 0.
class CHotKeyDispatcher {
public:
    virtual ~CHotKeyDispatcher() = default;

    // The slot's answer, or kHotKeyNotMapped for a key without an action.
    int32_t TranslateKey(UINT virtualKey, UINT repeatCount, UINT keyFlags, void* context);

    virtual int32_t OnHotKeyTradeDetail(void* context, int32_t value);
    virtual int32_t OnHotKeyPriceTable(void* context, int32_t value);
    virtual int32_t OnHotKeyShanghaiLead(void* context);
    virtual int32_t OnHotKeyShenzhenLead(void* context);
    virtual int32_t OnHotKeyToggleTrendDaily(void* context);
    virtual int32_t OnHotKeyOwnBlock(void* context);
    virtual int32_t OnHotKeyPrevPeriod(void* context, UINT repeatCount, UINT keyFlags);
    virtual int32_t OnHotKeyNextPeriod(void* context, UINT repeatCount, UINT keyFlags);
    virtual int32_t OnHotKeyStockInfo(void* context);
    virtual int32_t OnHotKeyAction10(void* context);
    virtual int32_t OnHotKeyAction11(void* context);
    virtual int32_t OnHotKeyAction12(void* context);
    virtual int32_t OnHotKeyNextChartPage(void* context);
    virtual int32_t OnHotKeyPrevChartPage(void* context);
    virtual int32_t OnHotKeyNextPageOfSet(void* context);
    virtual int32_t OnHotKeyPrevPageOfSet(void* context);

private:
    int32_t CallAction(int32_t action, UINT repeatCount, UINT keyFlags, void* context);
};

// "F1"-"F12" (any case) give 0x70-0x7B; any other text the code of its first
// byte, 0 when empty.
uint16_t KeyTextToCode(const std::string& text);
std::string KeyCodeToText(uint16_t keyCode);
// "F1"-"F12" for the function keys, else empty.
std::string FunctionKeyName(uint16_t keyCode);

// Put one mapping, replacing the action of an existing text or key.
void SetHotKeyText(const std::string& text, int32_t actionId);
void SetHotKeyCode(uint16_t keyCode, uint16_t modifiers, int32_t actionId);
// Adds the entry's mappings to both maps; removes nothing.
void ApplyHotKeyEntry(const HotKeyEntry& entry);
// Rebuilds both maps from the entries held as item data of the list's rows,
// so a key taken off an entry stops acting.
void ApplyHotKeyListItems(CListCtrl* list);
void ClearHotKeyTables();
// Rows of name, hot-key text and wizard text, one per entry (the nine
// defaults first when the table has no entry); the entry is the item data.
void FillDefaultHotKeys(CListCtrl* list);
// Stores the table, or appends what the archive holds to it (a mapping whose
// key or text is present already is dropped). Throws the archive's exception.
void SerializeHotKeyTable(CArchive& ar);

enum HotKeySchemeMode : int {
    kSaveHotKeyScheme = 0,
    kLoadHotKeyScheme = 1,  // empties the table first; other non-zero modes append
};
// 1 on success. A scheme that cannot be read is renamed "<path>.bad" and
// gives 0; saving replaces the file through a temporary one in its folder and
// gives 0 (the old file unchanged) when it cannot.
int LoadOrSaveHotKeys(const std::string& path, int mode);
// Puts the default table in place, the named actions on their function keys
// (成交明细 F1 ... 日线周期+操作 F8, 个股资料 without a key), and stores it as
// a scheme at path; 1 on success.
int SaveDefaultHotKeyScheme(const std::string& path);
// Keyboard\<name>; empty for a name that cannot be one file name.
std::string GetHotKeySchemePath(const std::string& name);
// Loads the scheme the current page style names, when it names one.
void ApplyHotKeyScheme();
