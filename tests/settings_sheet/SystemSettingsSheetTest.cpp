// The sheet "系统设置": start pages by key, the help press, and the two system
// parameter pages run through the sheet's OK.
#include "DialogTestSupport.h"
#include "SettingsTestFolder.h"
#include "SheetTestSupport.h"

#include <PublicData.h>
#include <SettingsFiles.h>
#include <SettingsSheetResources.h>
#include <SystemSetPage.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Profile.h>
#include <kxplat/PropertyPage.h>
#include <kxplat/WidgetWindow.h>

#include <gtest/gtest.h>

namespace {

using sheettest::RunSheet;
using sheettest::ShowPage;
using sheettest::TemplateFile;

// A missing entry and an empty one both read as "", which is how the tests below check that
// nothing was stored.
std::string ProfileValue(const char* section, const char* key, const std::string& file)
{
    char value[256] = {};
    GetPrivateProfileString(section, key, "", value, sizeof(value), file.c_str());
    return value;
}

// The page must already be created and hold the control, since the pointer is used directly.
std::string ControlText(CWnd& page, int id)
{
    std::string text;
    page.GetDlgItem(id)->GetWindowText(text);
    return text;
}

// Option texts saved before and restored after each test.
class SystemPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptying the file first keeps lines stored by an earlier test from satisfying StoredLine
        // in this one.
        WriteTestFile(TemplateFile("ColorTempl.cfg"), "");
        sheettest::UseStyleTemplates("", "", "");
        // Names the section that StoredLine reads, so both must use the same name.
        sheettest::SetCurrentTemplateEntry("ColorTempl.cfg", "当前");
        // The option items belong to the shared public data and outlive the test, so their texts
        // are copied before a test body can change them.
        for (const auto& item : settings.m_optionItems)
            savedTexts.push_back(item->m_text);
    }
    void TearDown() override
    {
        // Texts go back by position, which relies on the item list keeping its order and length
        // during a test.
        for (size_t i = 0; i < savedTexts.size(); ++i)
            settings.m_optionItems[i]->m_text = savedTexts[i];
    }

    // The id must belong to an existing item, as the result is dereferenced at once.
    OptionItem& Item(int id) { return *settings.GetOptionItem(int16_t(id)); }
    std::string StoredLine(const char* key) { return ProfileValue("当前", key, TemplateFile("ColorTempl.cfg")); }

    CPublicData& settings = *GetPublicData();
    std::vector<std::string> savedTexts;
    // The test framework builds a new fixture for each test, so the recorded calls start out empty
    // each time.
    sheettest::RecordedServices services;
};

TEST_F(SystemPages, StartPageByKeyOrPosition)
{
    const struct {
        int start;
        UINT shownTemplate;
    } cases[] = {
        {10021, 130},  // no page has the key: the first page
        {130, 130}, {30853, 30853}, {10020, 10020}, {30849, 30849}, {30851, 30851}, {3, 10102},
    };
    for (const auto& c : cases) {
        // Zero is no template in the table, so a step that did not run cannot pass as a match.
        UINT shown = 0;
        RunSheet(c.start, [&](CSystemSetProSheet& sheet) { shown = sheet.GetActivePage()->GetTemplateId(); },
                 IDCANCEL);
        EXPECT_EQ(shown, c.shownTemplate) << c.start;
    }
}

TEST_F(SystemPages, NoApplyButtonAndTheHelpPressNamesTheActivePage)
{
    const std::string helpFile = TemplateFile("HelpID.cfg");
    WriteTestFile(helpFile, "");
    std::string key;
    // Starts as true so that the expectation fails unless the step really found the button absent
    // or hidden.
    bool apply = true;
    RunSheet(10020, [&](CSystemSetProSheet& sheet) {
        CWnd* button = sheet.GetDlgItem(ID_APPLY_NOW);
        apply = button && button->IsWindowVisible();
        key = sheet.GetHelpKey();
        CRect window;
        sheet.GetWindowRect(&window);
        // Imitates a press on the caption's help button: the hit code goes in WPARAM and a screen
        // point just inside the window's top left corner in LPARAM.
        sheet.SendMessage(WM_NCLBUTTONDOWN, HTHELP, MAKELPARAM(window.left + 20, window.top + 10));
    }, IDCANCEL);
    EXPECT_FALSE(apply);
    EXPECT_EQ(key, "[系统设置-外部程序]");
    // A key not yet in the help file is added there to be filled in.
    EXPECT_NE(ReadTestFile(helpFile).find("[系统设置-外部程序]"), std::string::npos);
}

TEST_F(SystemPages, BasicPageShowsAndStoresEveryBinding)
{
    // 131194 is 2 * 65536 + 122. The high word 2 stands for Ctrl and the low word 122 is the
    // virtual key F11, hence the "Ctrl + F11" expected below.
    Item(4046).m_text = "131194";
    Item(4034).m_text = "4,无表格线";
    Item(4045).m_text = "1";
    std::string hotKeyShown, pageTurnShown;
    RunSheet(294, [&](CSystemSetProSheet& sheet) {
        CPropertyPage& page = *sheet.GetActivePage();
        hotKeyShown = ControlText(page, 26228);
        pageTurnShown = ControlText(page, 26165);
        // The typed 0 and 70000 do not survive OK: item 4019 ends as 1 and item 4049 as 800, while
        // the 12 for item 4048 is kept as typed.
        page.SetDlgItemText(26165, "0");
        page.SetDlgItemText(26176, "70000");
        page.SetDlgItemText(26175, "12");
        // SelectString matches by prefix, so "2," finds the entry "2,纵向表格线" and the whole entry
        // text becomes the item's value.
        static_cast<CComboBox*>(page.GetDlgItem(26189))->SelectString(-1, "2,");
        page.CheckDlgButton(26213, BST_UNCHECKED);
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "settings-basic.png");
    });
    EXPECT_EQ(hotKeyShown, "Ctrl + F11");
    EXPECT_EQ(pageTurnShown, "1");
    const struct {
        int id;
        const char* text;
        const char* line;
    } stored[] = {
        {4019, "1", "自动换页时间-4019"},
        {4049, "800", "TIP提示自动激活等待时间-4049"},
        {4048, "12", "TIP提示文本显示最大行数-4048"},
        {4046, "131194", "快速隐藏热键-4046"},
        {4034, "2,纵向表格线", "报表分析表格线-4034"},
        {4045, "0", "快速隐藏时候显示提示-4045"},
    };
    for (const auto& s : stored) {
        EXPECT_EQ(Item(s.id).m_text, s.text) << s.id;
        // Each stored line carries the item id and its text, for example "8;4019;2;1" for item
        // 4019 with the text 1.
        EXPECT_EQ(StoredLine(s.line), "8;" + std::to_string(s.id) + ";2;" + s.text) << s.id;
    }
    // The advanced page was never shown: nothing of it is saved.
    EXPECT_EQ(StoredLine("多日线天数-4024"), "");
    // The options must be applied once for the whole sheet, not once per item; for refreshes only
    // a minimum is required.
    EXPECT_EQ(services.Count("options"), 1);
    EXPECT_GE(services.Count("refresh"), 1);
}

TEST_F(SystemPages, AdvancedPageQuotientRuleChecksAndProfileCopies)
{
    const std::string profile = GetMainSettingsFile();
    for (const char* minutes : {"12", "120"}) {
        Item(4028).m_text = minutes;
        // Set again in each round, because the unticked box of the round before left this item at
        // 0.
        Item(4043).m_text = "1";
        bool ticked = false;
        RunSheet(10102, [&](CSystemSetProSheet& sheet) {
            CPropertyPage& page = *sheet.GetActivePage();
            ticked = page.IsDlgButtonChecked(26211) == BST_CHECKED;
            page.CheckDlgButton(26211, BST_UNCHECKED);
            page.SetDlgItemText(26170, "15");
            page.SetDlgItemText(26178, "5");
            dialogtest::SaveWindowPicture(sheet.m_hWnd, "settings-advanced.png");
        });
        EXPECT_TRUE(ticked);
        // Of the two starting texts, 12 comes out of the sheet as 2 and 120 comes out unchanged,
        // though the step types only 15 and 5.
        EXPECT_EQ(Item(4028).m_text, std::string(minutes) == "12" ? "2" : "120");
        EXPECT_EQ(Item(4043).m_text, "0");
        EXPECT_EQ(StoredLine("关闭系统时候显示提示-4043"), "8;4043;2;0");
    }
    // These two are read from the main settings file rather than the template file, which shows
    // that OK puts the typed 15 and 5 there as well.
    EXPECT_EQ(ProfileValue("多日线天数", "多日线天数", profile), "15");
    EXPECT_EQ(ProfileValue("通讯测试时间", "自动连接测试最长等待时间", profile), "5");
}

TEST_F(SystemPages, CancelKeepsTheItemsAndRefreshes)
{
    Item(4019).m_text = "9";
    RunSheet(294, [&](CSystemSetProSheet& sheet) { sheet.GetActivePage()->SetDlgItemText(26165, "30"); }, IDCANCEL);
    // The typed 30 reaches neither the item, which keeps its 9, nor the template file; the refresh
    // is still asked for.
    EXPECT_EQ(Item(4019).m_text, "9");
    EXPECT_EQ(StoredLine("自动换页时间-4019"), "");
    EXPECT_GE(services.Count("refresh"), 1);
}

}  // namespace
