// The external programs page: entries edited, added, deleted and saved into
// both profile sections; the menu and command look-ups; the published window.
#include "DialogTestSupport.h"
#include "SettingsTestFolder.h"
#include "SheetTestSupport.h"

#include <DlgAddExpPro.h>
#include <SettingsFiles.h>
#include <SettingsSheetResources.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Menu.h>
#include <kxplat/Profile.h>
#include <kxplat/PropertyPage.h>
#include <kxplat/Registry.h>

#include <gtest/gtest.h>

namespace {

using sheettest::RunSheet;

std::string SectionText(const char* section)
{
    std::vector<char> buffer(4096);
    const DWORD used = GetPrivateProfileSection(section, buffer.data(), DWORD(buffer.size()),
                                                GetMainSettingsFile().c_str());
    std::string lines;
    for (DWORD i = 0; i < used; ++i)
        lines += buffer[i] ? buffer[i] : '\n';
    return lines;
}

class ExternalPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* section : {"外部程序", "外部委托设置"})
            WritePrivateProfileString(section, nullptr, nullptr, GetMainSettingsFile().c_str());
    }
    static void Type(CPropertyPage& page, UINT id, const char* text)
    {
        page.SetDlgItemText(int(id), text);
        sheettest::Notify(page, id, EN_CHANGE);
    }
    static CDlgAddExpPro& Page(CSystemSetProSheet& sheet) { return *static_cast<CDlgAddExpPro*>(sheet.GetActivePage()); }

    sheettest::RecordedServices services;
};

TEST_F(ExternalPrograms, NormalisingFillsFieldsAndDerivesTheStartFolder)
{
    const struct {
        ExternalProgramEntry in;
        const char* command;
        const char* folder;
    } cases[] = {
        {{0x30, "交易", "D:\\Trade\\xd.exe", "", "", ""}, "D:\\Trade\\xd.exe", "D:\\Trade\\"},
        {{0x30, "交易", "D:/Trade/xd.exe", "", "", ""}, "D:\\Trade\\xd.exe", "D:\\Trade\\"},
        {{0x30, "交易", "xd.exe", "", "", ""}, "xd.exe", "无"},
        {{0x30, "交易", "", "", "", ""}, "无", ""},
        {{0x30, "交易", "D:/a.exe", "", "", "E:\\keep"}, "D:/a.exe", "E:\\keep"},
        // This system's own paths stay as typed.
        {{0x30, "终端", "/usr/bin/xterm", "", "", ""}, "/usr/bin/xterm", "/usr/bin/"},
        {{0x30, "终端", "bin/tool", "", "", ""}, "bin/tool", "无"},
    };
    for (const auto& c : cases) {
        ExternalProgramEntry entry = c.in;
        entry.Normalise();
        EXPECT_EQ(entry.command, c.command) << c.in.command;
        EXPECT_EQ(entry.startFolder, c.folder) << c.in.command;
        EXPECT_EQ(entry.parameters, "无");
        EXPECT_EQ(entry.identification, "无");
    }
    ExternalProgramEntry untitled{0x30, "", "x.exe", "", "", ""};
    untitled.Normalise();
    EXPECT_EQ(untitled.title, "[无标题]");
}

TEST_F(ExternalPrograms, EditedEntriesAreSavedInListOrderIntoBothSections)
{
    RunSheet(10020, [&](CSystemSetProSheet& sheet) {
        CDlgAddExpPro& page = Page(sheet);
        const struct {
            const char* title;
            const char* command;
        } typed[] = {{"交易", "D:\\Trade\\xd.exe"}, {"无", "C:\\x.exe"}, {"行情", "E:\\hq.exe"}, {"交易", "F:\\new.exe"}};
        for (const auto& t : typed) {
            sheettest::Notify(page, IDC_EXTERNAL_ADD, BN_CLICKED);
            Type(page, IDC_EXTERNAL_TITLE, t.title);
            Type(page, IDC_EXTERNAL_COMMAND, t.command);
        }
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "settings-external.png");
    });
    // "无" is not saved; the second "交易" replaces the first one's value in its place.
    EXPECT_EQ(SectionText("外部程序"), "交易=交易;F:\\new.exe;无;无;F:\\;48\n行情=行情;E:\\hq.exe;无;无;E:\\;48\n");
    EXPECT_EQ(SectionText("外部委托设置"),
              "交易=交易;xiadan;F:\\new.exe;无;无;F:\\;48\n行情=行情;xiadan;E:\\hq.exe;无;无;E:\\;48\n");

    ExternalProgramEntry entry;
    EXPECT_EQ(GetExternalProgramTitle(29112, entry), "交易");
    EXPECT_EQ(entry.command, "F:\\new.exe");
    EXPECT_EQ(GetExternalProgramTitle(29113, entry), "行情");
    EXPECT_EQ(GetExternalProgramTitle(29114, entry), "");
    EXPECT_EQ(GetExternalProgramTitle(29111, entry), "");
    CMenu menu;
    menu.CreatePopupMenu();
    EXPECT_EQ(BuildExternalProgramMenu(&menu), 2);
    EXPECT_EQ(menu.GetMenuItemID(1), 29113u);
}

TEST_F(ExternalPrograms, ATwelfthEntryIsRefusedWithTheLimitQuoted)
{
    std::vector<std::string> messages;
    int lines = 0;
    RunSheet(10020, [&](CSystemSetProSheet& sheet) {
        CDlgAddExpPro& page = Page(sheet);
        dialogtest::MessageBoxRecorder boxes;
        for (int i = 0; i < 12; ++i)
            sheettest::Notify(page, IDC_EXTERNAL_ADD, BN_CLICKED);
        messages = boxes.texts;
        lines = page.m_list.GetCount();
    }, IDCANCEL);
    EXPECT_EQ(lines, 11);
    EXPECT_EQ(messages, std::vector<std::string>{"最多只可以定义11条！\t\n（建议您删除目前不常使用的快捷设置）"});
}

TEST_F(ExternalPrograms, ABrowsedPosixProgramKeepsItsPathAndFolder)
{
    RunSheet(10020, [&](CSystemSetProSheet& sheet) {
        CDlgAddExpPro& page = Page(sheet);
        sheettest::Notify(page, IDC_EXTERNAL_ADD, BN_CLICKED);
        KxCommonDialogHookScope chooser([](KxCommonDialogRequest& request) {
            request.path = "/usr/bin/xterm";
            return IDOK;
        });
        sheettest::Notify(page, IDC_EXTERNAL_BROWSE, BN_CLICKED);
    });
    EXPECT_EQ(SectionText("外部程序"), "xterm=xterm;/usr/bin/xterm;无;无;/usr/bin;48\n");
}

TEST_F(ExternalPrograms, ABrowsedDllClearsTheProgramBitsAndNamesTheEntry)
{
    WritePrivateProfileString("外部程序", "旧", "旧;D:\\old.exe;无;无;D:\\;52", GetMainSettingsFile().c_str());
    ExternalProgramEntry shown;
    std::vector<std::string> questions;
    RunSheet(10020, [&](CSystemSetProSheet& sheet) {
        CDlgAddExpPro& page = Page(sheet);
        sheettest::Notify(page, IDC_EXTERNAL_ADD, BN_CLICKED);
        KxCommonDialogHookScope chooser([](KxCommonDialogRequest& request) {
            request.path = "C:/a/b.dll";
            return IDOK;
        });
        sheettest::Notify(page, IDC_EXTERNAL_BROWSE, BN_CLICKED);
        shown = page.Entries().back();
        // The old entry is valid: deleting it asks first.
        page.m_list.SetCurSel(0);
        sheettest::Notify(page, IDC_EXTERNAL_LIST, LBN_SELCHANGE);
        dialogtest::MessageBoxRecorder boxes(IDNO);
        sheettest::Notify(page, IDC_EXTERNAL_DELETE, BN_CLICKED);
        questions = boxes.texts;
    });
    EXPECT_EQ(shown.command, "C:\\a\\b.dll");
    EXPECT_EQ(shown.title, "b.dll");
    EXPECT_EQ(shown.startFolder, "C:\\a");
    EXPECT_EQ(shown.flags & 0x30, 0);
    EXPECT_EQ(questions, std::vector<std::string>{"您确定要删除条目“旧”吗？"});
    EXPECT_EQ(SectionText("外部程序"), "旧=旧;D:\\old.exe;无;无;D:\\;52\nb.dll=b.dll;C:\\a\\b.dll;无;无;C:\\a;0\n");
    ExternalProgramEntry entry;
    GetExternalProgramTitle(29112, entry);
    EXPECT_EQ(entry.flags, 52);
    CMenu menu;
    menu.CreatePopupMenu();
    EXPECT_EQ(BuildExternalProgramMenu(&menu), 1);  // the menu bit (4) keeps "旧" out
    EXPECT_EQ(menu.GetMenuItemID(0), 29113u);
}

TEST(PublishClientWindowTest, FallsBackToTheClientKeyAndNeedsATitle)
{
    RegDeleteKey(HKEY_CURRENT_USER, "Software\\KxInfo\\ZudEvUrerov");
    RegDeleteKey(HKEY_CURRENT_USER, "Software\\KxInfo\\HqClient");
    HKEY vendor{};
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\KxInfo", &vendor), ERROR_SUCCESS);
    RegCloseKey(vendor);
    EXPECT_EQ(PublishClientWindow("行情终端"), 1);
    EXPECT_EQ(PublishClientWindow(""), 0);
    HKEY client{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\KxInfo\\HqClient", 0, KEY_READ, &client), ERROR_SUCCESS);
    char title[64] = {};
    DWORD size = sizeof(title);
    EXPECT_EQ(RegQueryValueEx(client, "Title", nullptr, nullptr, reinterpret_cast<BYTE*>(title), &size), ERROR_SUCCESS);
    EXPECT_STREQ(title, "行情终端");
    char handle[16] = {};
    size = sizeof(handle);
    EXPECT_EQ(RegQueryValueEx(client, "Handle", nullptr, nullptr, reinterpret_cast<BYTE*>(handle), &size), ERROR_SUCCESS);
    RegCloseKey(client);

    HKEY own{};
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\KxInfo\\ZudEvUrerov", &own), ERROR_SUCCESS);
    RegCloseKey(own);
    EXPECT_EQ(PublishClientWindow("二"), 1);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\KxInfo\\ZudEvUrerov", 0, KEY_READ, &own), ERROR_SUCCESS);
    size = sizeof(title);
    EXPECT_EQ(RegQueryValueEx(own, "Title", nullptr, nullptr, reinterpret_cast<BYTE*>(title), &size), ERROR_SUCCESS);
    EXPECT_STREQ(title, "二");
    RegCloseKey(own);

    RegDeleteKey(HKEY_CURRENT_USER, "Software\\KxInfo\\ZudEvUrerov");
    RegDeleteKey(HKEY_CURRENT_USER, "Software\\KxInfo\\HqClient");
    RegDeleteKey(HKEY_CURRENT_USER, "Software\\KxInfo");
    EXPECT_EQ(PublishClientWindow("三"), 0);  // neither key can be opened
}

}  // namespace
