/*
 * Checks how page styles are read from and written to the window style file, and how help text is
 * looked up. The style tests share one file path, so each first writes or deletes the file to
 * start from a known state. They then call the code and check its results, in part by reading
 * single keys back.
 */
#include "PublicData.h"

#include "SettingsLogs.h"
#include "SettingsTestFolder.h"
#include "SysPath.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

namespace {

class PageStyleFile : public ::testing::Test {
protected:
    void SetUp() override { file = GetWindowStyleFile(); }

    int StoredInt(const char* section, const char* key)
    {
        // The default of -99 tells a missing key from a stored 0.
        return static_cast<int>(GetPrivateProfileInt(section, key, -99, file.c_str()));
    }
    std::string Stored(const char* section, const char* key)
    {
        char value[64] = {};
        GetPrivateProfileString(section, key, "", value, sizeof(value), file.c_str());
        return value;
    }

    std::string file;
};

TEST_F(PageStyleFile, ShowWindowTabTogglesBitZeroAndKeepsBitOne)
{
    WriteTestFile(file, "[页面风格]\r\n当前风格=经典\r\n[经典]\r\n风格ID=3\r\n");
    PageStyle style;
    style.m_name = "经典";
    const int toggles[][2] = {{1, 0}, {0, 1}, {3, 2}, {2, 3}};
    for (const auto& [before, after] : toggles) {
        style.m_showWindowTab = static_cast<uint8_t>(before);
        // -1 means toggle: bit 0 flips and bit 1 stays, so 3 becomes 2. The 6 further down is
        // stored as given.
        EXPECT_EQ(style.SetShowWindowTab(-1), 1);
        EXPECT_EQ(style.m_showWindowTab, after) << before;
        EXPECT_EQ(StoredInt("经典", "是否显示窗口tab"), after) << before;
    }
    EXPECT_EQ(style.SetShowWindowTab(6), 1);
    EXPECT_EQ(StoredInt("经典", "是否显示窗口tab"), 6);
}

TEST_F(PageStyleFile, LoadCurrentStyleNeedsAStyleId)
{
    kx::DeleteFilePath(file);
    // Text read earlier must not answer for the deleted file.
    kx::FlushProfileCache();
    CPublicData data;
    EXPECT_EQ(data.LoadCurrentStyle(), 0);

    WriteTestFile(file, "[页面风格]\r\n当前风格=新风格\r\n[新风格]\r\n是否显示窗口tab=2\r\n");
    EXPECT_EQ(data.LoadCurrentStyle(), 0);
    EXPECT_EQ(StoredInt("新风格", "风格ID"), 0);  // written, the style not switched
    EXPECT_EQ(data.m_style.m_id, 128u);
    EXPECT_EQ(data.GetStyleName(), "");
    EXPECT_EQ(data.m_style.m_showWindowTab, 1);

    WriteTestFile(file,
                  "[页面风格]\r\n当前风格=新风格\r\n[新风格]\r\n风格ID=135\r\n是否显示窗口tab=258\r\n");
    EXPECT_EQ(data.LoadCurrentStyle(), 1);
    EXPECT_EQ(data.m_style.m_id, 135u);
    EXPECT_EQ(data.GetStyleName(), "新风格");
    EXPECT_EQ(data.m_style.m_showWindowTab, 2);  // the low byte
    // 135 is 0x87, which contains both bits of 0x81 but not 0x8.
    EXPECT_EQ(data.TestFlags(0x81), 0x81);
    EXPECT_EQ(data.TestFlags(0x8), 0);
    EXPECT_EQ(data.LoadCurrentStyle(), 0);  // already the current style
}

TEST_F(PageStyleFile, TemplatesOfTheStyle)
{
    WriteTestFile(file, "[页面风格]\r\n配色模板=黑底\r\n[经典]\r\n快键模板=默认\r\n");
    CPublicData data;
    std::string colour = "c", font = "f", hotKey = "h";
    EXPECT_EQ(data.LoadStyleTemplates(colour, font, hotKey), 0);  // no style name: nothing read
    EXPECT_EQ(colour, "c");

    data.m_style.m_name = "经典";
    // The colour comes from the common section, the hot key from the style's own. The missing font
    // makes the result 0, but the strings are overwritten all the same.
    EXPECT_EQ(data.LoadStyleTemplates(colour, font, hotKey), 0);  // no font template
    EXPECT_EQ(colour, "黑底");
    EXPECT_EQ(font, "");
    EXPECT_EQ(hotKey, "默认");

    // An empty argument leaves the stored value alone, so the colour stays.
    EXPECT_EQ(data.SaveStyleTemplates("", "大字", "新键"), 1);
    EXPECT_EQ(data.LoadStyleTemplates(colour, font, hotKey), 1);
    EXPECT_EQ(colour, "黑底");
    EXPECT_EQ(font, "大字");
    EXPECT_EQ(hotKey, "新键");

    data.m_style.m_name.clear();
    // Without a style name the colour is still saved, but the hot key is not.
    EXPECT_EQ(data.SaveStyleTemplates("白底", "", "别的"), 1);
    EXPECT_EQ(Stored("页面风格", "配色模板"), "白底");
    EXPECT_EQ(Stored("经典", "快键模板"), "新键");
}

TEST_F(PageStyleFile, StyleNamesAreReadOnceWithoutTheStyleSection)
{
    WriteTestFile(file, "[页面风格]\r\n当前风格=A\r\n[A]\r\n风格ID=1\r\n[B]\r\n风格ID=2\r\n");
    EXPECT_EQ(CPublicData::GetStyleNames(), (std::vector<std::string>{"A", "B"}));
    // The names are kept for the whole process, so the call above has to be the first one to
    // GetStyleNames.
    WriteTestFile(file, "[页面风格]\r\n[C]\r\n");
    EXPECT_EQ(CPublicData::GetStyleNames(), (std::vector<std::string>{"A", "B"}));
}

TEST(HelpIds, TextOfTheKeyInHelpIdCfg)
{
    WriteTestFile(GetSysPath(SysPathSetting) + "HelpID.cfg",
                  "[Quillon-294]\r\n常规设置的说明\r\n[Quillon-295]\r\n");
    CPublicData data;
    EXPECT_NE(data.GetHelpID("[Quillon-294]").find("常规设置的说明"), std::string::npos);
    // A key with no text below it gives the default question.
    EXPECT_EQ(data.GetHelpID("[Quillon-295]"), "这是什么?");
}

}  // namespace
