/*
 * Checks the settings schema that CPublicData builds (colours, fonts, options, cursors, data-tip
 * hooks) and the font zoom with its registry value. The lookup tests share the one object behind
 * GetPublicData(), which must be set up before they run, so whatever they change in it has to be
 * put back. Set-up and zoom are exercised on local CPublicData objects, where lifetime matters:
 * the zoom is picked up on construction and, if the registry key exists, is stored there by the
 * time the object is gone.
 */
#include "PublicData.h"

#include "SettingsServices.h"

#include <kxplat/Registry.h>
#include <kxplat/SystemMetrics.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(SettingsSchema, ListsDefaultsAndLookups)
{
    CPublicData& data = *GetPublicData();
    // Each list must be as long as its table of defaults (115 colours, 23 fonts, 51 options), so
    // an item added to one without the other shows up here.
    EXPECT_EQ(data.GetColorItems().size(), 115u);
    EXPECT_EQ(data.GetFontItems().size(), 23u);
    EXPECT_EQ(data.m_optionItems.size(), 51u);
    EXPECT_EQ(data.m_colorDefaults.size(), 115u);
    EXPECT_EQ(data.m_fontDefaults.size(), 23u);
    EXPECT_EQ(data.m_optionDefaults.size(), 51u);
    EXPECT_EQ(data.m_indicatorLineColors.size(), 23u);

    const ColorItem* rise = data.GetColorItem(9);
    ASSERT_NE(rise, nullptr);
    EXPECT_EQ(rise->m_name, "上涨");
    EXPECT_EQ(rise->m_color, 0x3C3CFFu);
    // The id indexes m_colors directly and the lookup hands out the live element, not a copy.
    EXPECT_EQ(rise, &data.m_colors[9]);
    ASSERT_NE(data.GetColorItem(119), nullptr);
    EXPECT_EQ(data.GetColorItem(119)->m_name, "缺省指标线23");
    // A null here has two meanings: 57 is a member left out of the list, while 45 is no member at
    // all. ColorMember below tells the two apart.
    for (int16_t unlisted : {57, 45, 2, 141, -1})
        EXPECT_EQ(data.GetColorItem(unlisted), nullptr) << unlisted;
    // Unlisted items are members all the same, with their defaults.
    EXPECT_EQ(data.ColorMember(57)->m_name, "对话框背景");
    EXPECT_EQ(data.ColorMember(57)->m_color, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(data.ColorMember(31)->m_value1, 0);
    EXPECT_EQ(data.ColorMember(31)->m_value2, 2);
    // The default indicator pens are ordinary colour items: pen index n is id 97 + n, so index 0
    // is id 97 and index 22 is id 119.
    EXPECT_EQ(data.ColorMember(97), data.GetPenByIndex(0));
    for (int none : {45, 1, 141})
        EXPECT_EQ(data.ColorMember(none), nullptr) << none;

    ASSERT_NE(data.GetPenByIndex(0), nullptr);
    EXPECT_EQ(data.GetPenByIndex(0)->m_name, "缺省指标线1");
    EXPECT_EQ(data.GetPenByIndex(22)->m_name, "缺省指标线23");
    EXPECT_EQ(data.GetPenByIndex(23), nullptr);
    // 0x8000 turns negative when narrowed to 16 bits, so it also catches a range check that tests
    // only the upper end.
    EXPECT_EQ(data.GetPenByIndex(0x8000), nullptr);

    ASSERT_NE(data.GetFontItem(2018), nullptr);
    EXPECT_EQ(data.GetFontItem(2018)->m_face, "报表动态提示文本");
    EXPECT_EQ(data.GetFontItem(2000), nullptr);  // unlisted
    ASSERT_NE(data.FontMember(2000)->m_font, nullptr);
    LOGFONT logFont{};
    data.FontMember(2000)->m_font->GetLogFont(&logFont);
    // A negative lfHeight asks for a character height; a positive one would mean the cell height.
    EXPECT_EQ(logFont.lfHeight, -14);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_STREQ(logFont.lfFaceName, "楷体_GB2312");
    EXPECT_EQ(data.m_fontPageTab.m_id, -1);
    EXPECT_EQ(data.m_fontPageTab.m_face, "页面Tab标签文本");
}

TEST(SettingsSchema, OptionItemsAndWords)
{
    CPublicData& data = *GetPublicData();
    // The switches take 4000-4017, the parameters 4019 on.
    for (size_t i = 0; i < data.m_optionItems.size(); ++i)
        EXPECT_EQ(data.m_optionItems[i]->m_id, int(kFirstOptionId + i + (i >= 18 ? 1 : 0)));
    EXPECT_EQ(data.GetOptionItem(4000)->m_name, "分时图, 横坐标");
    EXPECT_EQ(data.GetOptionItem(4017)->m_name, "行情报价, 有行情更新时高亮显示");
    // 4018 is a gap in the ids: index 17 is 4017 but index 18 is 4019, so the 51 items end at
    // 4051.
    EXPECT_EQ(data.GetOptionItem(4018), nullptr);
    EXPECT_EQ(data.GetOptionItem(4019)->m_name, "自动换页时间");
    EXPECT_EQ(data.GetOptionItem(4051)->m_name, "多分时组图中，不使用多图组合");
    EXPECT_EQ(data.GetOptionItem(4052), nullptr);

    struct Case {
        int key;
        const char* name;
        const char* text;
    };
    // These keys are a second way in, separate from the 4000 ids: key 0x4000000 finds the item
    // that id 4017 names above.
    const Case cases[] = {
        {26172, "多分钟线5分钟数", "120"},
        {26228, "快速隐藏热键", "131194"},
        {26194, "窗口风格", "1, 单窗口风格"},
        {0x4000000, "行情报价, 有行情更新时高亮显示", "1"},
    };
    for (const Case& c : cases) {
        const OptionItem* item = data.FindOptionItem(c.key);
        ASSERT_NE(item, nullptr) << c.key;
        EXPECT_EQ(item->m_name, c.name);
        EXPECT_EQ(item->m_text, c.text);
    }
    EXPECT_EQ(data.FindOptionItem(12345), nullptr);

    EXPECT_EQ(data.m_dwOptions, 0x615310FAu);
    EXPECT_EQ(data.m_dwOptions2, 0u);
    EXPECT_EQ(data.m_nKLineParamLimit, 3);
    // Matches the DefBigCode that the test environment writes before it builds the schema.
    EXPECT_EQ(data.m_strDefaultCode, "600000");
    // Bit 0 is clear by default, so setting 0x1 turns 0x615310FA into 0x615310FB. Clearing the
    // same masks brings both words back, which also leaves the shared object as it was found.
    data.SetOptionBits(0x1, 0x10);
    EXPECT_EQ(data.m_dwOptions, 0x615310FBu);
    EXPECT_EQ(data.m_dwOptions2, 0x10u);
    data.ClearOptionBits(0x1, 0x10);
    EXPECT_EQ(data.m_dwOptions, 0x615310FAu);
    EXPECT_EQ(data.m_dwOptions2, 0u);
}

TEST(SettingsSchema, CursorsAndTipPointers)
{
    CPublicData& data = *GetPublicData();
    for (size_t slot = 0; slot < data.m_hCursors.size(); ++slot) {
        // Loaded slots are 0, 7 to 10, 12 and 13. The comparison works both ways, so a cursor in
        // any other slot fails too.
        const bool loaded = slot == 0 || (slot >= 7 && slot <= 10) || slot == 12 || slot == 13;
        EXPECT_EQ(bool(data.m_hCursors[slot]), loaded) << slot;
    }
    EXPECT_EQ(data.m_hCursors[12], data.m_hCursors[13]);
    // The tip members point at the items themselves, so a changed colour or font reaches the tip
    // without being copied.
    EXPECT_EQ(data.m_pTipBkColor, data.GetColorItem(139));
    EXPECT_EQ(data.m_pTipTextColor, data.GetColorItem(140));
    EXPECT_EQ(data.m_pTipFont, data.GetFontItem(2018));
}

// The calls other parts install, seen through a second object: the merge
// runs once, the data tip gets the addresses of the live colour fields, and
// a second set-up is refused.
struct RecordedTipStyle {
    CFont* textFont;
    CFont* titleFont;
    COLORREF* colours[4];
};
int g_merges = 0;
std::optional<RecordedTipStyle> g_tipStyle;

TEST(SettingsSchema, ServicesAndSecondSetUp)
{
    SettingsServices& services = GetSettingsServices();
    // GetSettingsServices() returns a reference to shared state. Without this copy and the
    // assignment at the end, later set-ups would still call the two recording lambdas.
    const SettingsServices saved = services;
    services.mergeBlockDefinitions = [] { return ++g_merges; };
    services.setDataTipStyle = [](CFont* text, CFont* title, COLORREF* a, COLORREF* b, COLORREF* c, COLORREF* d) {
        g_tipStyle = RecordedTipStyle{text, title, {a, b, c, d}};
    };
    {
        CPublicData data;
        EXPECT_EQ(data.InitSettingsSchema(), 1);
        // The refused call must leave no trace: the merge count stays at 1 and the lists stay at
        // 115 and 51 instead of growing.
        EXPECT_EQ(data.InitSettingsSchema(), 0);
        EXPECT_EQ(g_merges, 1);
        EXPECT_EQ(data.GetColorItems().size(), 115u);
        EXPECT_EQ(data.m_optionItems.size(), 51u);
        ASSERT_TRUE(g_tipStyle.has_value());
        // Text is font 2022 and title is 2021, and the colours arrive as 123, 124, 121, 122.
        // Neither follows id order, so a swapped argument is noticed.
        EXPECT_EQ(g_tipStyle->textFont, data.GetFontItem(2022)->m_font.get());
        EXPECT_EQ(g_tipStyle->titleFont, data.GetFontItem(2021)->m_font.get());
        EXPECT_EQ(g_tipStyle->colours[0], &data.m_colors[123].m_color);
        EXPECT_EQ(g_tipStyle->colours[1], &data.m_colors[124].m_color);
        EXPECT_EQ(g_tipStyle->colours[2], &data.m_colors[121].m_color);
        EXPECT_EQ(g_tipStyle->colours[3], &data.m_colors[122].m_color);
    }
    services = saved;
}

TEST(FontZoom, StepsStopAtTheLimits)
{
    CPublicData data;
    // The constructor may have read a stored zoom, so the starting point is set by hand.
    data.m_fFontZoom = 1.0f;
    struct Step {
        int steps;
        float zoom;
        int changed;
    };
    // A step is 0.1 within 0.7 to 1.2, and 0 steps goes back to 1.0. The result tells whether the
    // zoom changed: a third step up from 1.0 gives 0, and so does a reset at 1.0.
    const Step steps[] = {
        {1, 1.1f, 1}, {1, 1.2f, 1}, {1, 1.2f, 0}, {0, 1.0f, 1},
        {-1, 0.9f, 1}, {-1, 0.8f, 1}, {-1, 0.7f, 1}, {-1, 0.7f, 0}, {0, 1.0f, 1}, {0, 1.0f, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(data.StepFontZoom(s.steps), s.changed) << s.steps << " to " << s.zoom;
        // An exact comparison: a zoom that drifts through repeated float addition can miss the
        // literal and fail.
        EXPECT_EQ(data.m_fFontZoom, s.zoom);
    }
    struct Limit {
        float zoom;
        int enlarge;
        int atLimit;
    };
    const Limit limits[] = {{1.2f, 1, 1}, {1.1f, 1, 0}, {0.7f, 0, 1}, {0.8f, 0, 0}};
    for (const Limit& l : limits) {
        data.m_fFontZoom = l.zoom;
        // The enlarge flag picks the end that is tested, 1.2 when set and 0.7 when not.
        EXPECT_EQ(data.IsFontZoomAtLimit(l.enlarge), l.atLimit) << l.zoom;
    }
}

// Reads the value straight from the registry, past CPublicData. A missing key, a missing value, a
// wrong type or a wrong size all come back as nullopt.
std::optional<float> StoredFontZoom()
{
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kFontSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    float zoom = 0;
    // Goes in as the buffer size and comes back as the stored size, which is why it is compared
    // again afterwards.
    DWORD size = sizeof(zoom);
    DWORD type = 0;
    const LONG result = RegQueryValueEx(key, kFontZoomValue, nullptr, &type, reinterpret_cast<BYTE*>(&zoom), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_BINARY || size != sizeof(zoom))
        return std::nullopt;
    return zoom;
}

// Creates the key if needed. The ASSERT leaves only this helper, so the calling test carries on
// after a failure.
void StoreFontZoom(float zoom)
{
    HKEY key{};
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kFontSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, kFontZoomValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&zoom), sizeof(zoom));
    RegCloseKey(key);
}

TEST(FontZoom, KeptInTheRegistryOnlyWhereTheKeyExists)
{
    RegDeleteKey(HKEY_CURRENT_USER, kFontSettingsKey);
    {
        CPublicData data;
        EXPECT_EQ(data.m_fFontZoom, 1.0f);
        data.StepFontZoom(1);
    }
    EXPECT_FALSE(StoredFontZoom().has_value());  // the key is never created

    // A stored zoom of 0 is not accepted; the object starts at 1.0 instead.
    StoreFontZoom(0.0f);
    {
        CPublicData data;
        EXPECT_EQ(data.m_fFontZoom, 1.0f);
    }
    StoreFontZoom(1.2f);
    {
        CPublicData data;
        EXPECT_EQ(data.m_fFontZoom, 1.2f);
        data.StepFontZoom(-3);
    }
    // Three steps down from 1.2 give 0.9. An empty optional never equals a float, so a missing
    // value fails as well.
    EXPECT_EQ(StoredFontZoom(), 0.9f);
    RegDeleteKey(HKEY_CURRENT_USER, kFontSettingsKey);
}

}  // namespace
