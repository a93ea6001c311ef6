// The keyboard page and the key dialog: schemes of Keyboard\, key capture,
// editing a row and the saved scheme's bytes.
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"
#include "ModalLoopDriver.h"
#include "SettingsTestFolder.h"
#include "SheetTestSupport.h"

#include <HotKeys.h>
#include <KeyboardSet.h>
#include <PublicData.h>
#include <SettingsSheetResources.h>
#include <SysPath.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/PropertyPage.h>
#include <kxplat/WidgetWindow.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "ControlPeer.h"

namespace {

using sheettest::RunSheet;

// A key as the edit's own widget receives it from the keyboard.
void SendEditKey(HWND edit, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers held, const char* text = "")
{
    QWidget* view = kx::controls::ControlPeer::Of(edit)->view();
    QKeyEvent event(type, key, held, QString::fromUtf8(text));
    QCoreApplication::sendEvent(view, &event);
}

const char* const kDefaultNames[] = {"成交明细", "分价表", "上证领先", "深证领先", "日线/分时走势切换",
                                     "自选板块", "日线周期-操作", "日线周期+操作", "个股资料"};

class KeyboardPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = GetSysPath(SysPathKeyboard);
        kx::RemoveFolderTree(folder);
        kx::CreateFolderChain(folder);
        ClearHotKeyTables();
        sheettest::UseStyleTemplates("", "", "");
    }
    void TearDown() override { ClearHotKeyTables(); }

    static std::string HotKeyTemplate()
    {
        std::string colour, font, hotKey;
        GetPublicData()->LoadStyleTemplates(colour, font, hotKey);
        return hotKey;
    }
    static CListCtrl& List(CPropertyPage& page) { return *static_cast<CListCtrl*>(page.GetDlgItem(IDC_KEYBOARD_LIST)); }
    static CComboBox& Combo(CPropertyPage& page) { return *static_cast<CComboBox*>(page.GetDlgItem(IDC_KEYBOARD_COMBO)); }
    static std::vector<std::string> ComboLines(CPropertyPage& page)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < Combo(page).GetCount(); ++i) {
            std::string line;
            Combo(page).GetLBText(i, line);
            lines.push_back(line);
        }
        return lines;
    }
    static std::vector<std::string> FolderFiles(const std::string& folder)
    {
        std::vector<std::string> names;
        CFileFind finder;
        for (BOOL more = finder.FindFile((folder + "*.*").c_str()); more;) {
            more = finder.FindNextFile();
            if (!finder.IsDots())
                names.push_back(finder.GetFileName());
        }
        return names;
    }

    std::string folder;
    sheettest::RecordedServices services;
};

TEST_F(KeyboardPage, EmptyFolderShowsTheNineDefaultsAndSaveAsksForAName)
{
    int rows = 0;
    std::vector<std::string> names, combo;
    RunSheet(30851, [&](CSystemSetProSheet& sheet) {
        CPropertyPage& page = *sheet.GetActivePage();
        rows = List(page).GetItemCount();
        for (int i = 0; i < rows; ++i)
            names.push_back(List(page).GetItemText(i, 0) + "|" + List(page).GetItemText(i, 1));
        combo = ComboLines(page);
        sheettest::Notify(page, IDC_KEYBOARD_SAVE, BN_CLICKED);
    }, IDCANCEL);
    ASSERT_EQ(rows, 9);
    for (int i = 0; i < rows; ++i)
        EXPECT_EQ(names[size_t(i)], std::string(kDefaultNames[i]) + "|") << i;
    EXPECT_TRUE(combo.empty());
    EXPECT_EQ(services.prompts, std::vector<std::string>{"请输入名称...|键盘名称："});
    EXPECT_TRUE(FolderFiles(folder).empty());  // cancelled: nothing saved
}

TEST_F(KeyboardPage, KeyFieldCapturesCombinationsAndLeavesPlainTyping)
{
    HotKeyEntry entry;
    entry.name = "成交明细";
    CKeySet dialog;
    dialog.m_strPageName = entry.name;
    dialog.m_pEntry = &entry;
    std::string captured, typed;
    kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       CWnd* field = dialog.GetDlgItem(IDC_KEY_SET_KEY);
                                       field->SetFocus();
                                       field->SetWindowText("");
                                       const HWND edit = field->m_hWnd;
                                       SendEditKey(edit, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
                                       SendEditKey(edit, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
                                       field->GetWindowText(typed);
                                       const auto held = Qt::ControlModifier | Qt::ShiftModifier;
                                       SendEditKey(edit, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
                                       SendEditKey(edit, QEvent::KeyPress, Qt::Key_Shift, held);
                                       SendEditKey(edit, QEvent::KeyPress, Qt::Key_A, held, "\x01");
                                       field->GetWindowText(captured);
                                       dialogtest::SaveWindowPicture(dialog.m_hWnd, "key-set.png");
                                       SendEditKey(edit, QEvent::KeyRelease, Qt::Key_A, held);
                                       SendEditKey(edit, QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
                                       SendEditKey(edit, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
                                       dialog.GetDlgItem(IDC_KEY_SET_WIZARD)->SetWindowText("CJMX");
                                       dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                   });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(typed, "a");
    EXPECT_EQ(captured, "Ctrl+Shift+A");
    EXPECT_EQ(entry.hotKey.modifiers, kHotKeyCtrl | kHotKeyShift);
    EXPECT_EQ(entry.hotKey.keyCode, 'A');
    EXPECT_EQ(entry.wizardText, "CJMX");
}

// Edits row 0 through "设置..." and saves the scheme under a new name.
TEST_F(KeyboardPage, EditedRowShowsAtOnceAndTheSavedSchemeMatchesItsBytes)
{
    services.answers = {"我的键盘"};
    std::string rowKey;
    RunSheet(30851, [&](CSystemSetProSheet& sheet) {
        CPropertyPage& page = *sheet.GetActivePage();
        List(page).SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        List(page).SetSelectionMark(0);
        kxtest::ModalLoopDriver keyDialog(
            [] {
                const HWND active = GetActiveWindow();
                return active && GetDlgItem(active, IDC_KEY_SET_KEY);
            },
            [] {
                const HWND active = GetActiveWindow();
                CWnd::FromHandle(GetDlgItem(active, IDC_KEY_SET_KEY))->SetWindowText("Ctrl+F5");
                CWnd::FromHandle(GetDlgItem(active, IDC_KEY_SET_WIZARD))->SetWindowText("CJ");
                CWnd::FromHandle(active)->SendMessage(WM_COMMAND, IDOK, 0);
            });
        sheettest::Notify(page, IDC_KEYBOARD_EDIT, BN_CLICKED);
        rowKey = List(page).GetItemText(0, 1) + "|" + List(page).GetItemText(0, 2);
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "settings-keyboard.png");
    });
    EXPECT_EQ(rowKey, "Ctrl+F5|CJ");
    EXPECT_EQ(HotKeyTemplate(), "我的键盘");
    EXPECT_EQ(FindHotKeyAction(MakeHotKeyKey(VK_F5, kHotKeyCtrl)), 0);

    // The scheme file: header, the nine entries, the text map, the key map.
    std::string expected;
    const auto int32 = [&expected](int32_t v) { expected.append(reinterpret_cast<const char*>(&v), 4); };
    const auto text = [&expected](const std::string& s) { expected += char(s.size()) + s; };
    for (const int32_t v : {0, 1, 0, 0, 9})
        int32(v);
    for (int i = 0; i < 9; ++i) {
        int32(i);
        text(kDefaultNames[i]);
        text(i == 0 ? "CJ" : "");
        int32(i == 0 ? (VK_F5 << 16) | kHotKeyCtrl : 0);
    }
    int32(1);
    text("CJ");
    int32(0);
    int32(1);
    int32(int32_t(MakeHotKeyKey(VK_F5, kHotKeyCtrl)));
    int32(0);
    EXPECT_EQ(ReadTestFile(folder + "我的键盘"), expected);
}

TEST_F(KeyboardPage, FileTitlesAreSchemesAndAnUnreadableOneShowsTheDefaults)
{
    WriteTestFile(folder + "abc.txt", "not a scheme");
    sheettest::UseStyleTemplates("", "", "ABC");
    std::vector<std::string> combo;
    std::string selected;
    int rows = 0;
    RunSheet(30851, [&](CSystemSetProSheet& sheet) {
        CPropertyPage& page = *sheet.GetActivePage();
        combo = ComboLines(page);
        Combo(page).GetWindowText(selected);
        sheettest::Notify(page, IDC_KEYBOARD_COMBO, CBN_SELCHANGE);
        rows = List(page).GetItemCount();
    }, IDCANCEL);
    EXPECT_EQ(combo, std::vector<std::string>{"abc"});
    EXPECT_EQ(selected, "abc");
    EXPECT_EQ(rows, 9);
}

TEST_F(KeyboardPage, DeletingTheSchemeInUseKeepsItsName)
{
    WriteTestFile(folder + "旧键盘", "x");
    sheettest::UseStyleTemplates("", "", "旧键盘");
    RunSheet(30851, [&](CSystemSetProSheet& sheet) {
        sheettest::Notify(*sheet.GetActivePage(), IDC_KEYBOARD_DELETE, BN_CLICKED);
    }, IDCANCEL);
    EXPECT_TRUE(FolderFiles(folder).empty());
    EXPECT_EQ(HotKeyTemplate(), "旧键盘");
}

TEST_F(KeyboardPage, ANameLeadingOutOfTheFolderIsRefused)
{
    for (const char* name : {"..\\evil", "a/b", "C:x", ".."}) {
        services.answers = {name};
        std::vector<std::string> messages;
        RunSheet(30851, [&](CSystemSetProSheet& sheet) {
            dialogtest::MessageBoxRecorder boxes;
            sheettest::Notify(*sheet.GetActivePage(), IDC_KEYBOARD_SAVE_AS, BN_CLICKED);
            messages = boxes.texts;
        }, IDCANCEL);
        EXPECT_EQ(messages.size(), 1u) << name;
        EXPECT_TRUE(FolderFiles(folder).empty()) << name;
        EXPECT_TRUE(FolderFiles(GetSysPath(SysPathSetting) + "..\\").size() > 0);
        EXPECT_EQ(HotKeyTemplate(), "") << name;
    }
}

}  // namespace
