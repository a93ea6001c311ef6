/*
 * Checks a table of face, height and flags against the LOGFONT read back from each font that
 * CreateFontByName returns.
 */
#include "FontFactory.h"

#include <kxplat/GdiObjects.h>

#include <gtest/gtest.h>

#include <memory>

TEST(FontFactory, FlagsAndDefaultFace)
{
    struct Case {
        const char* face;
        int height;
        int flags;
        const char* wantFace;
        LONG wantHeight;
        LONG wantWeight;
        BYTE wantItalic;
        BYTE wantUnderline;
    };
    // A named face turns height 12 into lfHeight -12, a character height rather than a cell
    // height. An empty or null face yields 宋体 at -16 with normal weight, so neither the height 30
    // nor the bold or italic flag counts there.
    const Case cases[] = {
        {"黑体", 12, 0, "黑体", -12, FW_NORMAL, 0, 0},
        {"黑体", 12, kFontBold, "黑体", -12, FW_BOLD, 0, 0},
        {"Arial", 20, kFontItalic | kFontUnderline, "Arial", -20, FW_NORMAL, 1, 1},
        {"", 30, kFontBold, "宋体", -16, FW_NORMAL, 0, 0},
        {nullptr, 30, kFontItalic, "宋体", -16, FW_NORMAL, 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CFont> font(CreateFontByName(c.face, c.height, c.flags));
        ASSERT_NE(font, nullptr);
        LOGFONT lf{};
        ASSERT_NE(font->GetLogFont(&lf), 0);
        EXPECT_STREQ(lf.lfFaceName, c.wantFace);
        EXPECT_EQ(lf.lfHeight, c.wantHeight);
        EXPECT_EQ(lf.lfWeight, c.wantWeight);
        EXPECT_EQ(lf.lfItalic, c.wantItalic);
        EXPECT_EQ(lf.lfUnderline, c.wantUnderline);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    }
}
