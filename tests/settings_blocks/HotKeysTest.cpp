/*
 * Checks hot keys from three sides: the text form of a key, the binary scheme file, and the way
 * from a key press to an action. The last two meet in one set of tables shared by the whole
 * process, so both fixtures clear the tables before and after each test. SchemeBytes builds file
 * images by hand, which lets loading and saving be compared with bytes that the scheme code did
 * not produce. For dispatch, KeyWindow passes key presses to RecordingPage, which notes the slot
 * reached and returns a number that identifies it.
 */
#include "HotKeys.h"
#include "PublicData.h"

#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/Profile.h>
#include <kxplat/Window.h>

#include "GuiTestSupport.h"

#include <NoBytesWritable.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct ParseCase {
    const char* text;
    uint16_t modifiers;
    uint16_t keyCode;
    const char* printed;
};

TEST(HotKeyItem, ParsesAndPrintsKeyTexts)
{
    // Modifiers are bit flags: 4 is Shift, 8 is Ctrl and 0x10 is Alt, so Ctrl+Shift gives 12 and
    // Ctrl+Alt gives 0x18. Letter case in the input does not matter. "F13" is not taken as a
    // function key and falls back to its first letter, so it prints as "F".
    const ParseCase cases[] = {
        {"ctrl+shift+f5", 12, 0x74, "Ctrl+Shift+F5"},
        {"Alt+F12", 0x10, 0x7B, "Alt+F12"},
        {"Ctrl+Alt+1", 0x18, 0x31, "Ctrl+Alt+1"},
        {"Shift", 4, 0x53, "Shift+S"},  // the last piece is a modifier and a key
        {"F13", 0, 'F', "F"},
        {"", 0, 0, ""},
    };
    for (const ParseCase& c : cases) {
        HotKeyItem item;
        item.Parse(c.text);
        EXPECT_EQ(item.modifiers, c.modifiers) << c.text;
        EXPECT_EQ(item.keyCode, c.keyCode) << c.text;
        EXPECT_EQ(item.ToText(), c.printed) << c.text;
    }
    EXPECT_EQ((HotKeyItem{kHotKeyCtrl, 0x2E}).ToText(), "Ctrl+");  // a key without a text
}

TEST(HotKeyItem, KeyCodeTexts)
{
    // 0x65 is the 5 of the numeric pad and prints like a plain digit. Function keys start at 0x70,
    // so 0x7B is F12, while 0x7C just past it has no text.
    const std::pair<uint16_t, const char*> cases[] = {
        {0x65, "5"}, {0x74, "F5"}, {0x7A, "F11"}, {0x7B, "F12"}, {0x31, "1"},
        {0x41, "A"}, {0x5A, "Z"}, {0x2E, ""}, {0x7C, ""}, {0, ""},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(KeyCodeToText(code), text) << code;
    EXPECT_EQ(FunctionKeyName(0x6F), "");
    // F10 is 0x70 + 9 = 0x79. F0 lies outside the range and becomes the letter F, as F13 does
    // above.
    EXPECT_EQ(KeyTextToCode("f10"), 0x79);
    EXPECT_EQ(KeyTextToCode("F0"), 'F');
}

// Little-endian byte image of a scheme file.
class SchemeBytes {
public:
    SchemeBytes& Int(int32_t value) { return Raw(&value, 4); }
    SchemeBytes& Word(uint16_t value) { return Raw(&value, 2); }
    SchemeBytes& Text(const std::string& text)
    {
        // A single length byte precedes the text, so a text can have at most 255 bytes. The length
        // counts bytes, not characters, which matters for the Chinese names.
        const uint8_t length = uint8_t(text.size());
        Raw(&length, 1);
        return Raw(text.data(), text.size());
    }
    SchemeBytes& Entry(int32_t id, const std::string& name, const std::string& wizard, uint16_t mods, uint16_t key)
    {
        return Int(id).Text(name).Text(wizard).Word(mods).Word(key);
    }
    SchemeBytes& Header() { return Int(0).Int(1).Int(0).Int(0); }
    const std::string& Bytes() const { return m_bytes; }

private:
    SchemeBytes& Raw(const void* data, size_t size)
    {
        m_bytes.append(static_cast<const char*>(data), size);
        return *this;
    }
    std::string m_bytes;
};

class HotKeySchemes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tables and files both outlive a test, so a leftover scheme or ".bad" copy could decide
        // the result of the next one.
        ClearHotKeyTables();
        m_path = GetSysPath(SysPathKeyboard) + "scheme";
        kx::DeleteFilePath(m_path);
        kx::DeleteFilePath(m_path + ".bad");
    }
    void TearDown() override { ClearHotKeyTables(); }

    // A failed ASSERT returns from this helper only; the calling test goes on with the failure
    // recorded.
    void Write(const std::string& bytes) { ASSERT_TRUE(kx::ReplaceFileAtomically(m_path, bytes)); }
    std::string Read() const
    {
        std::string bytes;
        kx::ReadWholeFile(m_path, bytes);
        return bytes;
    }

    std::string m_path;
};

TEST_F(HotKeySchemes, AFileRoundTripsByteForByte)
{
    // Three counted sections follow the header: entries, text mappings and key mappings. A packed
    // key has the key code in its high 16 bits and the modifiers in its low ones, so 0x0074000C is
    // key 0x74 with 12, Ctrl+Shift. Entry 13 has no key of its own, yet the last section maps 0x21
    // to it, so the two records must survive independently.
    SchemeBytes file;
    file.Header()
        .Int(2)
        .Entry(0, "成交明细", "01", kHotKeyCtrl | kHotKeyShift, 0x74)
        .Entry(13, "前一页", "", 0, 0)
        .Int(1).Text("01").Int(0)
        .Int(2).Int(0x0074000C).Int(0).Int(0x00210000).Int(13);
    Write(file.Bytes());

    ASSERT_EQ(LoadOrSaveHotKeys(m_path, kLoadHotKeyScheme), 1);
    const HotKeyTables& tables = GetHotKeyTables();
    ASSERT_EQ(tables.entries.size(), 2u);
    EXPECT_EQ(tables.entries[0]->name, "成交明细");
    EXPECT_EQ(tables.entries[0]->hotKey.ToText(), "Ctrl+Shift+F5");
    EXPECT_EQ(tables.entries[1]->actionId, 13);
    EXPECT_EQ(FindHotKeyTextAction("01"), 0);
    EXPECT_EQ(FindHotKeyAction(MakeHotKeyKey(0x21, 0)), 13);

    // With the file gone first, the bytes read below can only come from the save.
    kx::DeleteFilePath(m_path);
    ASSERT_EQ(LoadOrSaveHotKeys(m_path, kSaveHotKeyScheme), 1);
    EXPECT_EQ(Read(), file.Bytes());

    // Loading again replaces the table rather than adding to it.
    ASSERT_EQ(LoadOrSaveHotKeys(m_path, kLoadHotKeyScheme), 1);
    EXPECT_EQ(GetHotKeyTables().entries.size(), 2u);
}

TEST_F(HotKeySchemes, TheFirstMappingOfAKeyOrTextWins)
{
    // There are no entries, only mappings, with "60" and Ctrl+F6 (0x00750008) each given twice.
    // The later actions, 4 and 7, are dropped without making the load fail.
    SchemeBytes file;
    file.Header()
        .Int(0)
        .Int(2).Text("60").Int(3).Text("60").Int(4)
        .Int(2).Int(0x00750008).Int(6).Int(0x00750008).Int(7);
    Write(file.Bytes());

    ASSERT_EQ(LoadOrSaveHotKeys(m_path, kLoadHotKeyScheme), 1);
    EXPECT_EQ(FindHotKeyTextAction("60"), 3);
    EXPECT_EQ(FindHotKeyAction(MakeHotKeyKey(0x75, kHotKeyCtrl)), 6);
    EXPECT_EQ(GetHotKeyTables().keyMap.size(), 1u);
}

TEST_F(HotKeySchemes, ADamagedFileIsKeptAsideAndAMissingOneLoadsNothing)
{
    SchemeBytes damaged;
    damaged.Header().Int(1000000).Int(1);  // more entries than bytes
    Write(damaged.Bytes());
    // A rejected file is moved, not deleted: its path is free afterwards and the ".bad" copy has
    // the same bytes. The second load below therefore meets a missing file, which also gives 0.
    EXPECT_EQ(LoadOrSaveHotKeys(m_path, kLoadHotKeyScheme), 0);
    EXPECT_FALSE(kx::FileExists(m_path));
    std::string kept;
    ASSERT_TRUE(kx::ReadWholeFile(m_path + ".bad", kept));
    EXPECT_EQ(kept, damaged.Bytes());

    EXPECT_EQ(LoadOrSaveHotKeys(m_path, kLoadHotKeyScheme), 0);
    EXPECT_TRUE(GetHotKeyTables().entries.empty());
}

TEST_F(HotKeySchemes, AFileDamagedAfterItsFirstEntriesInstallsNoneOfThem)
{
    SchemeBytes damaged;
    damaged.Header()
        .Int(1)
        .Entry(0, "成交明细", "01", kHotKeyCtrl, 0x74)
        .Int(1).Text("01").Int(0)
        .Int(5);  // five key mappings, no bytes for them
    // Loading with kLoadHotKeyScheme drops the mapping set beforehand even when the file is
    // rejected, while mode 2 keeps it. In both modes the complete entry and the "01" text that
    // precede the damage stay out of the tables. Each pass sets up its own tables and file, so the
    // first cannot influence the second.
    for (const int mode : {int(kLoadHotKeyScheme), 2}) {
        SCOPED_TRACE(mode);
        ClearHotKeyTables();
        SetHotKeyCode(0x76, kHotKeyAlt, 4);
        Write(damaged.Bytes());
        EXPECT_EQ(LoadOrSaveHotKeys(m_path, mode), 0);
        EXPECT_TRUE(GetHotKeyTables().entries.empty());
        EXPECT_EQ(FindHotKeyTextAction("01"), -1);
        // The table stays as a missing file leaves it.
        EXPECT_EQ(FindHotKeyAction(MakeHotKeyKey(0x76, kHotKeyAlt)), mode == kLoadHotKeyScheme ? -1 : 4);
    }
}

TEST_F(HotKeySchemes, AFailedSaveLeavesTheOldSchemeAlone)
{
    Write("old scheme");
    SetHotKeyCode(0x74, 0, 1);
    // No byte can be written (as a full disk or a read-only folder would do,
    // and unlike a folder's mode, this holds for root too).
    const int result = [&] {
        // The guard lives only inside the lambda, so writing works again before the checks run.
        const kxtest::NoBytesWritable full;
        return LoadOrSaveHotKeys(m_path, kSaveHotKeyScheme);
    }();

    EXPECT_EQ(result, 0);
    EXPECT_EQ(Read(), "old scheme");
}

TEST(HotKeySchemePath, RefusesNamesThatLeaveTheFolder)
{
    EXPECT_EQ(GetHotKeySchemePath("我的方案"), GetSysPath(SysPathKeyboard) + "我的方案");
    for (const char* name : {"..", "a\\b", "a/b", "", "x\ty"})
        EXPECT_EQ(GetHotKeySchemePath(name), "") << name;
}

TEST_F(HotKeySchemes, TheSchemeOfThePageStyleIsAppliedAtStartUp)
{
    SetHotKeyCode(0x76, kHotKeyAlt, 4);
    ASSERT_EQ(LoadOrSaveHotKeys(GetSysPath(SysPathKeyboard) + "交易", kSaveHotKeyScheme), 1);
    ClearHotKeyTables();

    CPublicData& data = *GetPublicData();
    const std::string savedStyle = data.m_style.m_name;
    data.m_style.m_name = "经典";
    const std::string styles = GetSysPath(SysPathSetting) + "windowstyle.ini";
    // The name with a parent step comes first and must not keep the plain one from being applied
    // after it. The settings file is replaced on disk behind the profile functions, so their cache
    // is flushed before each ApplyHotKeyScheme; otherwise older values could be read.
    for (const char* scheme : {"..\\交易", "交易"}) {
        ASSERT_TRUE(kx::ReplaceFileAtomically(styles, std::string("[经典]\r\n快键模板=") + scheme + "\r\n"));
        kx::FlushProfileCache();
        ApplyHotKeyScheme();
    }
    data.m_style.m_name = savedStyle;
    kx::DeleteFilePath(styles);
    EXPECT_EQ(FindHotKeyAction(MakeHotKeyKey(0x76, kHotKeyAlt)), 4);
}

// A page that records which action slot a key reached.
class RecordingPage : public CHotKeyDispatcher {
public:
    int32_t OnHotKeyTradeDetail(void* context, int32_t value) override { return Note(0, context, value); }
    int32_t OnHotKeyPrevPeriod(void* context, UINT repeat, UINT flags) override
    {
        return Note(6, context, int32_t(repeat * 1000 + flags));
    }
    int32_t OnHotKeyPrevPageOfSet(void* context) override { return Note(15, context, 0); }

    int32_t action = -1;
    void* context = nullptr;
    int32_t value = -1;

private:
    int32_t Note(int32_t id, void* ctx, int32_t v)
    {
        action = id;
        context = ctx;
        value = v;
        // The offset tells a slot's result apart from a plain 0: slot 6 returns 106.
        return 100 + id;
    }
};

// A window whose key presses go to the page's dispatcher, as a chart page's do.
class KeyWindow : public CWnd {
public:
    explicit KeyWindow(RecordingPage& page) : m_page(page) {}
    int32_t lastResult = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The low word of lParam is the repeat count and the high word holds the key flags. Only
        // key-down messages change lastResult, so releasing a modifier afterwards leaves the key's
        // own result in place.
        if (message == WM_KEYDOWN)
            lastResult = m_page.TranslateKey(UINT(wParam), LOWORD(lParam), HIWORD(lParam), this);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    RecordingPage& m_page;
};

class HotKeyDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearHotKeyTables();
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "keys", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    }
    void TearDown() override
    {
        m_window.DestroyWindow();
        ClearHotKeyTables();
    }

    // The key with a modifier held (0: none), as the user types it.
    void Press(UINT vk, UINT modifier)
    {
        const HWND hwnd = m_window.GetSafeHwnd();
        if (modifier)
            kxtest::KeyDown(hwnd, modifier);
        kxtest::PressKey(hwnd, vk);
        if (modifier)
            kxtest::KeyUp(hwnd, modifier);
    }

    RecordingPage m_page;
    // Declared after m_page because it keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    KeyWindow m_window{m_page};
};

TEST_F(HotKeyDispatch, AMappedKeyReachesItsSlotAndOthersFallThrough)
{
    SetHotKeyCode(0x74, kHotKeyCtrl, 0);     // Ctrl+F5: trade detail
    SetHotKeyCode(0x21, kHotKeyShift, 6);    // Shift+PgUp: previous period
    SetHotKeyCode(0x22, 0, 15);              // PgDn: previous page of the set

    Press(VK_F5, VK_CONTROL);
    EXPECT_EQ(m_window.lastResult, 100);
    EXPECT_EQ(m_page.action, 0);
    EXPECT_EQ(m_page.context, &m_window);
    EXPECT_EQ(m_page.value, 0);

    // Without this reset the 0 noted by the press above would look like another hit.
    m_page.action = -1;
    Press(VK_F5, 0);  // F5 alone is not Ctrl+F5
    EXPECT_EQ(m_window.lastResult, kHotKeyNotMapped);
    EXPECT_EQ(m_page.action, -1);

    Press(VK_NEXT, 0);
    EXPECT_EQ(m_page.action, 15);

    // The period slots receive the repeat count and key flags.
    EXPECT_EQ(m_page.TranslateKey(0x21, 3, 7, nullptr), kHotKeyNotMapped);  // Shift is up
    Press(VK_PRIOR, VK_SHIFT);
    EXPECT_EQ(m_page.action, 6);
    // TranslateKey takes no modifier argument and depends on the keyboard state, so the call that
    // fell through with Shift up now returns 106. The page packs repeat 3 and flags 7 as 3 * 1000
    // + 7 = 3007.
    kxtest::KeyDown(m_window.GetSafeHwnd(), VK_SHIFT);
    EXPECT_EQ(m_page.TranslateKey(0x21, 3, 7, nullptr), 106);
    kxtest::KeyUp(m_window.GetSafeHwnd(), VK_SHIFT);
    EXPECT_EQ(m_page.value, 3007);
}

TEST_F(HotKeyDispatch, UnmappedKeysAndUnknownActionsFallThroughWithEntriesPresent)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | DWORD(LVS_REPORT), CRect(0, 0, 90, 90), &m_window, 1));
    FillDefaultHotKeys(&list);  // nine entries, no keys
    EXPECT_EQ(GetHotKeyTables().entries.size(), 9u);
    EXPECT_EQ(m_page.TranslateKey(0x74, 1, 0, nullptr), kHotKeyNotMapped);

    // A mapped action without a slot gives the same result as an unmapped key, so a caller sees
    // both as a key not handled.
    SetHotKeyCode(0x74, 0, 16);  // an action no slot serves
    EXPECT_EQ(m_page.TranslateKey(0x74, 1, 0, nullptr), kHotKeyNotMapped);
}

TEST_F(HotKeyDispatch, TheSettingsListEditsAndSavesTheTable)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | DWORD(LVS_REPORT), CRect(0, 0, 90, 90), &m_window, 1));
    for (int column = 0; column < 3; ++column)
        list.InsertColumn(column, "");
    FillDefaultHotKeys(&list);
    ASSERT_EQ(list.GetItemCount(), 9);
    EXPECT_EQ(list.GetItemText(0, 0), "成交明细");
    EXPECT_EQ(list.GetItemText(4, 0), "日线/分时走势切换");
    EXPECT_EQ(list.GetItemText(8, 0), "个股资料");

    // The row's item data points to the entry itself, so the edits below change the entry in
    // place. ApplyHotKeyListItems then carries them into the key lookup.
    auto* entry = reinterpret_cast<HotKeyEntry*>(list.GetItemData(1));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->actionId, 1);
    entry->hotKey = {0, 0x74};  // F5 for the price table
    entry->wizardText = "02";
    ApplyHotKeyListItems(&list);
    EXPECT_EQ(FindHotKeyAction(MakeHotKeyKey(0x74, 0)), 1);

    // Moving the action to F6 takes F5 off the table and out of the file.
    entry->hotKey = {0, 0x75};
    ApplyHotKeyListItems(&list);
    EXPECT_EQ(FindHotKeyAction(MakeHotKeyKey(0x74, 0)), -1);
    const std::string path = GetSysPath(SysPathKeyboard) + "moved";
    ASSERT_EQ(LoadOrSaveHotKeys(path, kSaveHotKeyScheme), 1);

    ClearHotKeyTables();
    ASSERT_EQ(LoadOrSaveHotKeys(path, kLoadHotKeyScheme), 1);
    EXPECT_EQ(FindHotKeyAction(MakeHotKeyKey(0x74, 0)), -1);
    EXPECT_EQ(FindHotKeyAction(MakeHotKeyKey(0x75, 0)), 1);
    EXPECT_EQ(FindHotKeyTextAction("02"), 1);
    std::string bytes;
    ASSERT_TRUE(kx::ReadWholeFile(path, bytes));
    // F5 without modifiers packs to 0x00740000, in the file 00 00 74 00. An entry record with
    // modifiers 0 and key 0x74 has the same four bytes, so one search covers both the entries and
    // the key mappings.
    const uint32_t f5 = MakeHotKeyKey(0x74, 0);
    EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(&f5), 4)), std::string::npos);
}

}  // namespace
