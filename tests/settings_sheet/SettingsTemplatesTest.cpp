// The template files: reading, applying and writing colour, font, option and
// column-group lines.
#include "SettingsTestFolder.h"
#include "SheetTestSupport.h"

#include <PublicData.h>
#include <ReportFieldDictionary.h>
#include <RunLog.h>
#include <SettingsListBox.h>
#include <SettingsFiles.h>
#include <SettingsTemplates.h>

#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using sheettest::TemplateFile;

// Restores what a test changes in the shared settings.
class TemplateFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file : {"ColorTempl.cfg", "FontTempl.cfg", "TableColGroup.cfg"})
            WriteTestFile(TemplateFile(file), "");
        sheettest::UseStyleTemplates("", "", "");
        sheettest::SetCurrentTemplateEntry("ColorTempl.cfg", "");
        saved.options = settings.m_dwOptions;
        saved.zoom = settings.m_fFontZoom;
        saved.colour = *settings.GetColorItem(5);
        saved.pageTurn = settings.GetOptionItem(4019)->m_text;
    }
    void TearDown() override
    {
        settings.m_dwOptions = saved.options;
        settings.m_fFontZoom = saved.zoom;
        settings.GetColorItem(5)->Assign(saved.colour);
        settings.GetOptionItem(4019)->m_text = saved.pageTurn;
    }

    static void SetFont(int id, int height, const char* face)
    {
        LOGFONT font{};
        font.lfHeight = height;
        font.lfWeight = 700;
        font.lfCharSet = 134;
        std::strcpy(font.lfFaceName, face);
        auto made = std::make_unique<CFont>();
        ASSERT_TRUE(made->CreateFontIndirect(&font));
        GetPublicData()->GetFontItem(int16_t(id))->m_font = std::move(made);
    }
    static LONG FontHeight(int id)
    {
        LOGFONT font{};
        GetPublicData()->GetFontItem(int16_t(id))->m_font->GetLogFont(&font);
        return font.lfHeight;
    }
    static SettingsItem Entry(uint8_t kind, int id)
    {
        SettingsItem item;
        item.nKind = kind;
        item.nId = id;
        return item;
    }

    CPublicData& settings = *GetPublicData();
    struct {
        uint32_t options;
        float zoom;
        ColorItem colour;
        std::string pageTurn;
    } saved;
};

TEST_F(TemplateFiles, FileNamesByKindBits)
{
    const struct {
        int kind;
        const char* name;
    } cases[] = {{1, "ColorTempl.cfg"}, {3, "ColorTempl.cfg"}, {9, "ColorTempl.cfg"}, {2, "FontTempl.cfg"},
                 {4, "TableColGroup.cfg"}, {8, "TableColGroup.cfg"}, {0, "TableColGroup.cfg"}, {0x80, "外部程序"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetTemplateFileName(c.kind), c.name) << c.kind;
}

TEST_F(TemplateFiles, ColourAndOptionLinesApply)
{
    WriteTestFile(TemplateFile("ColorTempl.cfg"), "[红]\r\n固定文本-5=1;5;-1;0;255\r\n日线图, 横坐标-4003=8;4003;1;0\r\n"
                                                  "自动换页时间-4019=8;4019;2;5\r\n短-6=1;6;0\r\n无此项-9999=1;9999;0;0;1\r\n");
    settings.SetOptionBits(0x2, 0);
    EXPECT_EQ(ApplySettingsTemplateByKind("红", kTemplateColours, nullptr), 0);
    const ColorItem& colour = *settings.GetColorItem(5);
    EXPECT_EQ(colour.m_color, COLORREF(255));
    EXPECT_EQ(colour.m_value1, -1);
    EXPECT_EQ(colour.m_value2, 0);
    EXPECT_EQ(settings.m_dwOptions & 0x2, 0u);
    EXPECT_EQ(settings.GetOptionItem(4019)->m_text, "5");

    WriteTestFile(TemplateFile("ColorTempl.cfg"), "[开]\r\nx=8;4003;1;2\r\n");
    ApplySettingsTemplateByKind("开", kTemplateColours, nullptr);
    EXPECT_EQ(settings.m_dwOptions & 0x2, 0x2u);
}

TEST_F(TemplateFiles, FontZoomTruncatesBothWaysAndShortLinesAreIgnored)
{
    settings.m_fFontZoom = 1.2f;
    SetFont(2001, -20, "宋体");
    WriteTestFile(TemplateFile("FontTempl.cfg"), "[大]\r\na-2003=2;2003;-12;0;0;0;400;0;0;0;134;0;0;0;0;黑体\r\n"
                                                 "b-2001=2;2001;-12;0;0;0;400;0;0;0;134;0;0;0;0\r\n");
    EXPECT_EQ(ApplySettingsTemplateByKind("大", kTemplateFonts, nullptr), 0);
    EXPECT_EQ(FontHeight(2003), -14);
    EXPECT_EQ(FontHeight(2001), -20);  // fifteen fields: ignored

    SetFont(2003, -14, "黑体");
    SaveSettingsTemplate("存", {Entry(SettingsItem::kFont, 2003)}, kTemplateColours);
    char value[128] = {};
    GetPrivateProfileString("存", "固定文本-2003", "", value, sizeof(value),
                            TemplateFile("FontTempl.cfg").c_str());
    EXPECT_STREQ(value, "2;2003;-11;0;0;0;700;0;0;0;134;0;0;0;0;黑体");
}

TEST_F(TemplateFiles, SavedTemplatesMatchTheirFilesByteForByte)
{
    settings.m_fFontZoom = 1.0f;
    ColorItem& colour = *settings.GetColorItem(5);
    colour.m_color = 0x123456;
    colour.m_value1 = 3;
    colour.m_value2 = -2;
    settings.ClearOptionBits(0x2, 0);
    settings.GetOptionItem(4019)->m_text = "7";
    SetFont(2001, -12, "宋体");
    // An old section of the same name is replaced, another kept.
    WriteTestFile(TemplateFile("ColorTempl.cfg"), "[旧]\r\na=1\r\n[方案一]\r\nstale=1\r\n");

    SaveSettingsTemplate("方案一",
                         {Entry(SettingsItem::kColor, 5), Entry(SettingsItem::kOption, 4003),
                          Entry(SettingsItem::kOption, 4019), Entry(SettingsItem::kFont, 2001)},
                         kTemplateColours);
    BuildReportFieldDictionary();
    SettingsItem known, unknown;
    known.nId = 11600;
    unknown.nId = 99;
    SaveSettingsTemplate("分组", {known, unknown, known}, kTemplateColumnGroups);

    EXPECT_EQ(ReadTestFile(TemplateFile("ColorTempl.cfg")),
              "[旧]\r\na=1\r\n[方案一]\r\n固定文本-5=1;5;3;-2;1193046\r\n日线图, 横坐标-4003=8;4003;1;0\r\n"
              "自动换页时间-4019=8;4019;2;7\r\n");
    EXPECT_EQ(ReadTestFile(TemplateFile("FontTempl.cfg")),
              "[方案一]\r\n指数条-2001=2;2001;-12;0;0;0;700;0;0;0;134;0;0;0;0;宋体\r\n");
    EXPECT_EQ(ReadTestFile(TemplateFile("TableColGroup.cfg")), "[分组]\r\n0=11600\r\n2=11600\r\n");
    std::vector<TemplateFields> group;
    EXPECT_EQ(ApplySettingsTemplateByKind("分组", kTemplateColumnGroups, &group), 2);
    EXPECT_EQ(group[1], TemplateFields{"11600"});

    std::string colourName, fontName, hotKey;
    settings.LoadStyleTemplates(colourName, fontName, hotKey);
    EXPECT_EQ(colourName, "");  // the last entry was a font: the name goes to the font template
    EXPECT_EQ(fontName, "方案一");
}

TEST_F(TemplateFiles, AnEmptyListWritesNothingAndLogsTheError)
{
    sheettest::SetCurrentTemplateEntry("ColorTempl.cfg", "空");
    SaveSettingsTemplate("空", {}, kTemplateColours);
    EXPECT_EQ(ReadTestFile(TemplateFile("ColorTempl.cfg")), "");
    char value[32] = {};
    GetPrivateProfileString("system", "ColorTempl.cfg", "", value, sizeof(value), GetMainSettingsFile().c_str());
    EXPECT_STREQ(value, "");
    const std::string log = ReadTestFile(GetRunLogPath());
    EXPECT_NE(log.find("DlgColorSetting"), std::string::npos);
    EXPECT_NE(log.find("色彩出错喽"), std::string::npos);
}

TEST_F(TemplateFiles, StartUpWithoutAColourTemplateAppliesNothing)
{
    WriteTestFile(TemplateFile("FontTempl.cfg"), "[字]\r\na=2;2003;-30;0;0;0;400;0;0;0;134;0;0;0;0;黑体\r\n");
    sheettest::UseStyleTemplates("", "字", "");
    SetFont(2003, -12, "宋体");
    EXPECT_EQ(ApplySettingsTemplate("", "", kTemplateColours | kTemplateFonts, nullptr), -1);
    EXPECT_EQ(FontHeight(2003), -12);
    // Fonts alone go on without a colour name.
    EXPECT_EQ(ApplySettingsTemplate("", "", kTemplateFonts, nullptr), 0);
    EXPECT_EQ(FontHeight(2003), -30);
}

// A system option goes into the scheme the [system] entry names, else the
// current colour scheme, else a new scheme that becomes current, so that the
// next start-up applies it again.
TEST_F(TemplateFiles, OptionLinesGoToTheNamedOrCurrentSchemeOrANewOne)
{
    OptionItem& pageTurn = *settings.GetOptionItem(4019);
    pageTurn.m_text = "3";
    const struct {
        const char* systemEntry;
        const char* current;
        std::string written;
    } cases[] = {{"当前", "方案甲", "当前"}, {"", "方案甲", "方案甲"}, {"", "", "默认方案"}};
    for (const auto& c : cases) {
        WriteTestFile(TemplateFile("ColorTempl.cfg"), "");
        sheettest::SetCurrentTemplateEntry("ColorTempl.cfg", c.systemEntry);
        sheettest::UseStyleTemplates(c.current, "", "");
        EXPECT_NE(SaveOptionItem(pageTurn, kTemplateOptions, "3"), 0);
        EXPECT_EQ(ReadTestFile(TemplateFile("ColorTempl.cfg")), "[" + c.written + "]\r\n自动换页时间-4019=8;4019;2;3\r\n");
        std::string colourName, fontName, hotKey;
        settings.LoadStyleTemplates(colourName, fontName, hotKey);
        EXPECT_EQ(colourName, *c.current ? c.current : "默认方案");
    }
    pageTurn.m_text = "1";
    ASSERT_EQ(ApplySettingsTemplate("", "", kTemplateColours | kTemplateFonts, nullptr), 0);
    EXPECT_EQ(pageTurn.m_text, "3") << "start-up applies the new scheme";

    std::vector<TemplateFields> lines;
    EXPECT_EQ(ReadTemplateSection("默认方案", lines, kTemplateColours), 1);
    EXPECT_EQ(lines[0], (TemplateFields{"8", "4019", "2", "3"}));
    std::vector<std::string> names{"已有"};
    EXPECT_EQ(ReadTemplateNames(names, kTemplateColours), 2);
    EXPECT_EQ(names.back(), "默认方案");
}

// The colour page saves its list over the scheme's section; the system
// options the settings pages wrote there are not in that list and stay.
TEST_F(TemplateFiles, SavingTheColourListKeepsTheSystemOptionLines)
{
    WriteTestFile(TemplateFile("ColorTempl.cfg"), "[方案一]\r\n自动换页时间-4019=8;4019;2;5\r\n"
                                                  "日线图, 横坐标-4003=8;4003;1;1\r\nold=1;5;0;0;0\r\n");
    settings.GetColorItem(5)->m_color = 255;
    settings.GetColorItem(5)->m_value1 = 0;
    settings.GetColorItem(5)->m_value2 = 0;
    SaveSettingsTemplate("方案一", {Entry(SettingsItem::kColor, 5)}, kTemplateColours);
    EXPECT_EQ(ReadTestFile(TemplateFile("ColorTempl.cfg")),
              "[方案一]\r\n自动换页时间-4019=8;4019;2;5\r\n固定文本-5=1;5;0;0;255\r\n");
}

TEST(OptionText, FirstBytesCompared)
{
    OptionItem item;
    item.m_text = "1";
    EXPECT_TRUE(OptionTextFirstCharEquals(&item, "1"));
    EXPECT_TRUE(OptionTextFirstCharEquals(&item, "10"));
    EXPECT_FALSE(OptionTextFirstCharEquals(&item, "0"));
    EXPECT_FALSE(OptionTextFirstCharEquals(&item, ""));
    item.m_text.clear();
    EXPECT_FALSE(OptionTextFirstCharEquals(&item, "1"));
    EXPECT_FALSE(OptionTextFirstCharEquals(nullptr, "1"));
}

}  // namespace
