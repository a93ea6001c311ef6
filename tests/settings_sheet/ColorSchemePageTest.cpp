// The colour and font pages: choosing, saving, copying and deleting schemes
// through the sheet, with the live preview and Cancel.
#include "DialogTestSupport.h"
#include "SettingsTestFolder.h"
#include "SheetTestSupport.h"

#include <DlgColorSetting.h>
#include <PublicData.h>
#include <SettingsSheetResources.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/PropertyPage.h>

#include <gtest/gtest.h>

namespace {

using sheettest::RunSheet;
using sheettest::TemplateFile;

// Equals 1122867, the last number of the colour line that SetUp writes for the first scheme.
constexpr COLORREF kStoredColour = 0x112233;

class SchemePages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are global, so colour 5 is copied here and put back in TearDown. Both
        // template files contain a scheme named "黑底", which lets a test notice when an action on
        // one file spills over into the other.
        saved = *settings.GetColorItem(5);
        WriteTestFile(TemplateFile("ColorTempl.cfg"),
                      "[黑底]\r\n固定文本-5=1;5;0;0;1122867\r\n[白底]\r\n固定文本-5=1;5;0;0;16777215\r\n");
        WriteTestFile(TemplateFile("FontTempl.cfg"), "[黑底]\r\na-2003=2;2003;-16;0;0;0;700;0;0;0;134;0;0;0;0;宋体\r\n"
                                                     "[小字]\r\na-2003=2;2003;-12;0;0;0;400;0;0;0;134;0;0;0;0;宋体\r\n");
        sheettest::UseStyleTemplates("黑底", "黑底", "我的键盘");
    }
    void TearDown() override { settings.GetColorItem(5)->Assign(saved); }

    static CDlgColorSetting& ColourPage(CSystemSetProSheet& sheet, int key)
    {
        // The colour page (130) and the font page (30853) are the same class, so one cast serves
        // both.
        return *static_cast<CDlgColorSetting*>(sheettest::ShowPage(sheet, key));
    }
    static void Choose(CDlgColorSetting& page, const char* scheme)
    {
        auto* combo = static_cast<CComboBox*>(page.GetDlgItem(IDC_SCHEME_COMBO));
        // SelectString does not send CBN_SELCHANGE by itself, so the notification is sent by hand;
        // without it the page would not learn of the choice.
        combo->SelectString(-1, scheme);
        sheettest::Notify(page, IDC_SCHEME_COMBO, CBN_SELCHANGE);
    }
    static std::string StyleTemplates()
    {
        std::string colour, font, hotKey;
        GetPublicData()->LoadStyleTemplates(colour, font, hotKey);
        return colour + "|" + font + "|" + hotKey;
    }

    CPublicData& settings = *GetPublicData();
    ColorItem saved;
    sheettest::RecordedServices services;
};

TEST_F(SchemePages, ChoosingASchemeAppliesItAndRecordsOnlyItsOwnName)
{
    // Values are collected while the sheet is open and compared after it has closed. The sheet
    // ends with Cancel, yet the new colour scheme name stays recorded, while the font and keyboard
    // names keep their values.
    std::string shownAtStart, listTop;
    COLORREF afterChoice = 0;
    RunSheet(130, [&](CSystemSetProSheet& sheet) {
        CDlgColorSetting& page = ColourPage(sheet, 130);
        shownAtStart = page.CurrentName();
        EXPECT_EQ(settings.GetColorItem(5)->m_color, kStoredColour);  // the current scheme applied
        Choose(page, "白底");
        afterChoice = settings.GetColorItem(5)->m_color;
        const std::vector<SettingsItem> entries = page.ListEntries();
        ASSERT_FALSE(entries.empty());
        listTop = entries.front().strText;
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "settings-colours.png");
    }, IDCANCEL);
    EXPECT_EQ(shownAtStart, "黑底");
    EXPECT_EQ(afterChoice, COLORREF(0xFFFFFF));
    EXPECT_EQ(StyleTemplates(), "白底|黑底|我的键盘");
    EXPECT_NE(listTop.find(' '), std::string::npos);
    EXPECT_GE(services.Count("refresh"), 1);
}

TEST_F(SchemePages, CancelRestoresTheStoredColoursAfterAPreview)
{
    COLORREF previewed = 0;
    RunSheet(130, [&](CSystemSetProSheet& sheet) {
        CDlgColorSetting& page = ColourPage(sheet, 130);
        // The colour message acts on the selected line, so a line has to be selected first.
        page.SendDlgItemMessage(IDC_SCHEME_LIST, LB_SETCURSEL, 0);
        // The first line is colour 4 ("背景"); choose a colour for it.
        page.SendMessage(WM_SETTINGS_SET_COLOR_2, 0x0000FF);
        previewed = settings.GetColorItem(page.ListEntries().front().nId)->m_color;
        // Changes a second colour without going through the page; Cancel brings back the stored
        // value for this one as well.
        settings.GetColorItem(5)->m_color = 0x00FF00;
    }, IDCANCEL);
    EXPECT_EQ(previewed, COLORREF(0x0000FF));
    EXPECT_EQ(settings.GetColorItem(5)->m_color, kStoredColour);
    EXPECT_EQ(StyleTemplates(), "黑底|黑底|我的键盘");
}

TEST_F(SchemePages, OkStoresTheListUnderTheChosenScheme)
{
    // 0x0A0B0C is 658188 in decimal, the form in which the template file keeps a colour.
    RunSheet(130, [&](CSystemSetProSheet&) { settings.GetColorItem(5)->m_color = 0x0A0B0C; });
    EXPECT_NE(ReadTestFile(TemplateFile("ColorTempl.cfg")).find("固定文本-5=1;5;0;0;658188"), std::string::npos);
    EXPECT_EQ(services.Count("colours"), 1);
}

TEST_F(SchemePages, SaveAsAsksAgainForAnExistingNameInOtherLetterCase)
{
    WriteTestFile(TemplateFile("ColorTempl.cfg"), "[Dark]\r\n固定文本-5=1;5;0;0;1122867\r\n");
    // "DARK" clashes with the existing "Dark", and Yes in the message box means entering another
    // name. That makes two prompts but one question, and the second answer is used.
    services.answers = {"DARK", "新方案"};
    std::vector<std::string> questions;
    RunSheet(130, [&](CSystemSetProSheet& sheet) {
        dialogtest::MessageBoxRecorder boxes(IDYES);
        sheettest::Notify(ColourPage(sheet, 130), IDC_SCHEME_SAVE_AS, BN_CLICKED);
        questions = boxes.texts;
    }, IDCANCEL);
    EXPECT_EQ(services.prompts, (std::vector<std::string>{"方案另存为|色彩方案名称：", "方案另存为|色彩方案名称："}));
    EXPECT_EQ(questions, (std::vector<std::string>{"命名为：\"DARK\"的摸板已经存在，重新输入新的名字吗？"}));
    EXPECT_NE(ReadTestFile(TemplateFile("ColorTempl.cfg")).find("[新方案]"), std::string::npos);
}

TEST_F(SchemePages, DeletingAFontSchemeTouchesTheFontFileOnly)
{
    const std::string colours = ReadTestFile(TemplateFile("ColorTempl.cfg"));
    std::vector<std::string> questions;
    RunSheet(30853, [&](CSystemSetProSheet& sheet) {
        CDlgColorSetting& page = ColourPage(sheet, 30853);
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "settings-fonts.png");
        dialogtest::MessageBoxRecorder boxes(IDYES);
        sheettest::Notify(page, IDC_SCHEME_DELETE, BN_CLICKED);
        questions = boxes.texts;
    }, IDCANCEL);
    EXPECT_EQ(questions, (std::vector<std::string>{"您确定删除命名为：\"黑底\"的摸板吗？"}));
    EXPECT_EQ(ReadTestFile(TemplateFile("FontTempl.cfg")),
              "[小字]\r\na-2003=2;2003;-12;0;0;0;400;0;0;0;134;0;0;0;0;宋体\r\n");
    EXPECT_EQ(ReadTestFile(TemplateFile("ColorTempl.cfg")), colours);
}

TEST_F(SchemePages, CancelWithoutSchemesRestoresTheDefaultsAndReloadsTheSystemPages)
{
    // An empty file means there is no scheme to return to, so Cancel has to fall back on the
    // default settings.
    WriteTestFile(TemplateFile("ColorTempl.cfg"), "");
    OptionItem& pageTurn = *settings.GetOptionItem(4019);
    const std::string savedText = pageTurn.m_text;
    const uint32_t savedOptions = settings.m_dwOptions;
    std::string reloaded;
    RunSheet(294, [&](CSystemSetProSheet& sheet) {
        // Taken before the colour page is shown, because GetActivePage would then return that
        // page.
        CPropertyPage& basic = *sheet.GetActivePage();
        sheettest::ShowPage(sheet, 130);
        settings.GetColorItem(5)->m_color = 0x010203;
        pageTurn.m_text = "33";
        // Flipping one bit makes the option word differ from its value at the start, so a reset to
        // the defaults has something to undo.
        settings.m_dwOptions ^= 0x2;
        // Cancel of the colour page alone: the defaults come back.
        sheet.GetPage(0)->OnCancel();
        // Pending messages are handled before the control is read, so a reload that was posted has
        // taken effect.
        sheettest::Pump();
        basic.GetDlgItem(26165)->GetWindowText(reloaded);
    }, IDCANCEL);
    for (const auto& original : settings.m_colorDefaults)
        if (original->m_id == 5)
            EXPECT_EQ(settings.GetColorItem(5)->m_color, original->m_color);
    EXPECT_EQ(pageTurn.m_text, "1");
    EXPECT_EQ(reloaded, "1") << "the basic page reloaded its controls";
    EXPECT_EQ(settings.m_dwOptions, GetDefaultOptionWords().first);
    // These two options are not covered by TearDown, so the test puts them back itself for those
    // that follow.
    pageTurn.m_text = savedText;
    settings.m_dwOptions = savedOptions;
}

}  // namespace
