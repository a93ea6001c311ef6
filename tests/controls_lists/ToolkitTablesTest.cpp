/*
 * Checks shared tables against fixed values: a registered message id, star ratings, HTML
 * templates, editor menus and palette classes. The tests share no state and open no window; they
 * read globals that must already be filled when a test runs. The ratings and the font face are
 * compared as GBK bytes, so a change of encoding shows up as a wrong length or a failed match.
 */
#include <gtest/gtest.h>

#include <string>

#include "ColorPalette.h"
#include "RegisteredMessages.h"
#include "ToolkitTables.h"
#include "kxplat/WidgetWindow.h"

namespace {

using namespace toolkittables;

TEST(ToolkitTables, EveryRegistrationOfTheRoutingMessageGetsOneId)
{
    EXPECT_NE(g_msgQnnnrkr, 0u);
    // Registering a name again returns the id it already has, so code that registers the string
    // itself reaches the same handlers.
    EXPECT_EQ(RegisterWindowMessage("QNNNRKR"), g_msgQnnnrkr);
    EXPECT_EQ(RegisterWindowMessage("QNNNRKR"), RegisterWindowMessage("QNNNRKR"));
}

TEST(ToolkitTables, StarRatingsAreTenBytesOfGbk)
{
    const std::string star = "\xA1\xEF";  // "★" in code page 936
    for (size_t i = 0; i < kStarRatings.size(); ++i) {
        EXPECT_EQ(kStarRatings[i].size(), 10u) << i;
        size_t stars = 0;
        // Each character takes two bytes, so ten bytes are five characters, and stepping by 2
        // passes the pair just counted. Index i holds i + 1 filled stars; index 0 holds one.
        for (size_t at = kStarRatings[i].find(star); at != std::string::npos; at = kStarRatings[i].find(star, at + 2))
            ++stars;
        EXPECT_EQ(stars, i + 1);
    }
}

TEST(ToolkitTables, HtmlTemplatesHoldTheirPlaceholdersAndGbkFace)
{
    EXPECT_EQ(kHtmlListTemplates[0], "<DIV>TMKHTML_Replace_Name_List</DIV>");
    EXPECT_EQ(kHtmlListTemplates[1].size(), 102u);
    EXPECT_EQ(kHtmlListTemplates[2].size(), 112u);
    // "黑体" as GBK bytes.
    EXPECT_EQ(kHtmlListTemplates[3], "<DIV><STRONG><font face=\xBA\xDA\xCC\xE5 color=\"red\">TMKHTML_Replace_ExtendInfo</font></STRONG></DIV>");
}

TEST(ToolkitTables, EditorMenusMarkSeparatorsAndKeepTheirCommands)
{
    ASSERT_EQ(kHtmlTableMenu.size(), 15u);
    EXPECT_EQ(kHtmlTableMenu[0].text, "插入表格\tCtrl + T");
    EXPECT_EQ(kHtmlTableMenu[0].commandId, 4098);
    EXPECT_EQ(kHtmlTableMenu[2].flags, kMenuSeparatorFlag);
    EXPECT_EQ(kHtmlTableMenu.back().commandId, 4108);
    ASSERT_EQ(kHtmlEditMenu.size(), 13u);
    EXPECT_EQ(kHtmlEditMenu[9].commandId, 31) << "恢复";
    EXPECT_EQ(kHtmlEditMenu[10].commandId, 30) << "撤销";
    EXPECT_EQ(kHtmlParagraphMenu[0].flags, kMenuItemFlag);
}

TEST(ToolkitTables, ThePaletteClassesAreRegisteredByName)
{
    EXPECT_NE(CRuntimeClass::FromName("CFOColorCellObj"), nullptr);
    EXPECT_NE(CRuntimeClass::FromName("CFODropColorPaletteControl"), nullptr);
}

}  // namespace
