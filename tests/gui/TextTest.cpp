// Fonts and text: face mapping, heights, metrics, TextOut alignment,
// DrawText layout and measurement, GBK text.
#include <gtest/gtest.h>

#include <cstring>

#include "GuiTestSupport.h"

using kxtest::TestCanvas;

namespace {

constexpr COLORREF kTextBackground = RGB(255, 255, 255);

// Builds the font description the tests share. A negative height asks for a character size and a
// positive one for a cell size.
LOGFONT Font(int height, const char* face, LONG weight = FW_NORMAL)
{
    LOGFONT log{};
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfCharSet = GB2312_CHARSET;
    // The copy stops one byte short of the array, and the struct was zeroed, so even a face name
    // that is too long stays terminated.
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return log;
}

// A canvas with a font selected and black text on white.
struct TextCanvas : TestCanvas {
    TextCanvas(int width, int height, const LOGFONT& log) : TestCanvas(width, height)
    {
        font.CreateFontIndirect(&log);
        old = dc.SelectObject(&font);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
    }
    // The font is a member of this struct while the DC belongs to the base, so the font is
    // destroyed first. Selecting the old one back here keeps the DC from holding a deleted font.
    ~TextCanvas() { dc.SelectObject(old); }
    CFont font;
    CFont* old = nullptr;
};

}  // namespace

TEST(Font, OriginalFacesMapToTheInstalledCjkFace)
{
    // Known Chinese faces and an unknown name alike end at the one installed face, so text is
    // drawn whatever name the caller uses.
    for (const char* face : {"宋体", "黑体", "楷体_GB2312", "微软雅黑", "NoSuchFace", ""})
        EXPECT_EQ(KxResolveFontFace(face), "WenQuanYi Micro Hei") << face;
    EXPECT_EQ(KxResolveFontFace("WenQuanYi Micro Hei Mono"), "WenQuanYi Micro Hei Mono");  // installed: kept
}

TEST(Font, NegativeHeightIsTheCharacterAndPositiveTheCell)
{
    TextCanvas cell(10, 10, Font(20, "宋体"));
    TEXTMETRIC tm{};
    ASSERT_TRUE(cell.dc.GetTextMetrics(&tm));
    // The cell height includes the internal leading. One pixel of tolerance allows for rounding
    // when the font is scaled to fit.
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);

    TextCanvas character(10, 10, Font(-20, "宋体"));
    ASSERT_TRUE(character.dc.GetTextMetrics(&tm));
    EXPECT_GE(tm.tmHeight, 20);
    // With -20 the 20 pixels are the character alone, so whatever the cell has beyond them must be
    // reported as internal leading.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20);
    EXPECT_EQ(tm.tmCharSet, GB2312_CHARSET);

    LOGFONT back{};
    EXPECT_EQ(character.font.GetLogFont(&back), int(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfHeight, -20);
    EXPECT_STREQ(back.lfFaceName, "宋体");
    char face[LF_FACESIZE];
    // The DC reports the requested name, not the substituted face, and the count leaves out the
    // terminator.
    EXPECT_EQ(character.dc.GetTextFace(LF_FACESIZE, face), int(std::strlen("宋体")));
}

TEST(Font, PointFontUsesNinetySixDotsPerInch)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "宋体"));
    LOGFONT log{};
    font.GetLogFont(&log);
    // The size is in tenths of a point: 90 is 9 points, and 9 * 96 / 72 = 12 pixels, negative
    // because it is a character height.
    EXPECT_EQ(log.lfHeight, -12);
}

TEST(Text, ChineseTextCoversPixelsOfTheTextColourWithinItsExtent)
{
    TextCanvas canvas(200, 40, Font(-16, "宋体"));
    canvas.dc.SetTextColor(RGB(200, 0, 0));
    const std::string text = "上证指数 涨跌";
    canvas.dc.TextOut(10, 10, text);
    const CSize extent = canvas.dc.GetTextExtent(text);
    // Smoothed edges have mixed colours, so only pixels of the exact text colour are counted and
    // the threshold is kept low.
    EXPECT_GT(canvas.CountColor(RGB(200, 0, 0)), 20);
    const CRect drawn = canvas.BoundsOfOther(kTextBackground);
    EXPECT_GE(drawn.left, 10);
    EXPECT_LE(drawn.right, 10 + extent.cx + 1);
    // Glyphs have blank margins, so the ink may be narrower than the extent, but it must fill more
    // than eight tenths of it.
    EXPECT_GT(drawn.Width(), extent.cx * 8 / 10);
    EXPECT_LE(drawn.bottom, 10 + extent.cy);
    canvas.SavePng("chinese-text");
}

TEST(Text, ExtentOfGbkTextGrowsByCharacters)
{
    TextCanvas canvas(10, 10, Font(-12, "宋体"));
    // Lengths are in bytes, and a Chinese character takes two in GBK: 2 for one character, 4 for
    // two.
    const CSize one = canvas.dc.GetTextExtent("中", 2);
    const CSize two = canvas.dc.GetTextExtent("中文", 4);
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(two.cx, 2 * one.cx);
    EXPECT_EQ(one.cy, two.cy);
    EXPECT_EQ(canvas.dc.GetTextExtent("", 0).cx, 0);
}

TEST(Text, AlignmentPlacesTheTextAroundThePoint)
{
    // Both cases draw at (100, 40). Each flag says on which side of the point the ink must lie, so
    // the comparisons below test both the side it is on and the side it is not on.
    const struct {
        UINT align;
        bool endsAtX;   // right-aligned: the text ends at x
        bool aboveY;    // bottom-aligned: the text is above y
    } cases[] = {{TA_LEFT | TA_TOP, false, false}, {TA_RIGHT | TA_BOTTOM, true, true}};
    for (const auto& c : cases) {
        TextCanvas canvas(200, 80, Font(-16, "宋体"));
        canvas.dc.SetTextAlign(c.align);
        canvas.dc.TextOut(100, 40, "ABC");
        const CRect drawn = canvas.BoundsOfOther(kTextBackground);
        // The limits 101 and 41 allow one pixel of ink past the point.
        EXPECT_EQ(drawn.right <= 101, c.endsAtX) << c.align;
        EXPECT_EQ(drawn.left >= 100, !c.endsAtX) << c.align;
        EXPECT_EQ(drawn.bottom <= 41, c.aboveY) << c.align;
    }
}

TEST(Text, OpaqueModeFillsTheTextCell)
{
    TextCanvas canvas(100, 30, Font(-12, "宋体"));
    canvas.dc.SetBkMode(OPAQUE);
    canvas.dc.SetBkColor(RGB(0, 0, 255));
    canvas.dc.TextOut(5, 5, "AB");
    const CSize extent = canvas.dc.GetTextExtent("AB", 2);
    // The bounds must equal the whole extent and not just the ink of the letters, which shows that
    // the blank parts of the cell are filled too.
    EXPECT_EQ(canvas.BoundsOfOther(kTextBackground), CRect(5, 5, 5 + extent.cx, 5 + extent.cy));
}

TEST(Text, EscapementTurnsTheTextUpwards)
{
    LOGFONT log = Font(-16, "宋体");
    // Escapement is in tenths of a degree, counterclockwise, so 900 makes the line run straight up
    // from its starting point. It must be set before the canvas is built, because the constructor
    // creates the font.
    log.lfEscapement = 900;
    TextCanvas canvas(60, 200, log);
    canvas.dc.TextOut(20, 180, "中文中文");
    const CRect drawn = canvas.BoundsOfOther(kTextBackground);
    // Four characters in a row are about four times as long as they are wide, so a turned line
    // must be clearly taller than wide.
    EXPECT_GT(drawn.Height(), drawn.Width() * 2);
    EXPECT_LE(drawn.bottom, 181);
}

TEST(DrawText, CalcRectWithWordBreakReturnsTheHeightOfTheWrappedLines)
{
    TextCanvas canvas(10, 10, Font(-12, "宋体"));
    TEXTMETRIC tm{};
    canvas.dc.GetTextMetrics(&tm);
    const CSize word = canvas.dc.GetTextExtent("abcd", 4);
    // Three words that fit two to a line wrap into two lines.
    CRect rect(0, 0, word.cx * 2 + canvas.dc.GetTextExtent(" ", 1).cx + 2, 0);
    // The rectangle has room for two words, the space between them and 2 spare pixels, so the
    // third word must wrap. Only the width is given; DT_CALCRECT fills in the bottom.
    const int height = canvas.dc.DrawText("abcd abcd abcd", -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 2 * tm.tmHeight);
    EXPECT_EQ(rect.bottom, 2 * tm.tmHeight);
    EXPECT_LE(rect.right, word.cx * 2 + canvas.dc.GetTextExtent(" ", 1).cx + 2);

    // Chinese text breaks between characters.
    const CSize han = canvas.dc.GetTextExtent("中", 2);
    CRect narrow(0, 0, han.cx * 3, 0);
    // Eight characters at three to a line make lines of 3, 3 and 2.
    EXPECT_EQ(canvas.dc.DrawText("中文中文中文中文", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 3 * tm.tmHeight);

    // Line ends start lines; single-line ignores them.
    CRect lines(0, 0, 500, 0);
    // The pair "\r\n" counts as one line end, not two, so a, b and c make three lines.
    EXPECT_EQ(canvas.dc.DrawText("a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    CRect single(0, 0, 500, 0);
    EXPECT_EQ(canvas.dc.DrawText("a\r\nb\nc", -1, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
}

TEST(DrawText, SingleLinePlacementFollowsTheFormat)
{
    const struct {
        UINT format;
        int expectLeft;  // -1: centred
    } cases[] = {
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, -1},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 0},
    };
    for (const auto& c : cases) {
        TextCanvas canvas(200, 60, Font(-12, "宋体"));
        CRect box(0, 0, 200, 60);
        const int offset = canvas.dc.DrawText("中文", -1, &box, c.format);
        const CSize extent = canvas.dc.GetTextExtent("中文", 4);
        const CRect drawn = canvas.BoundsOfOther(kTextBackground);
        if (c.format & DT_CENTER) {
            EXPECT_NEAR(drawn.CenterPoint().x, 100, 3);
            EXPECT_NEAR(drawn.CenterPoint().y, 30, 3);
            // The result is the distance from the top of the box to the bottom of the text. A text
            // 14 pixels high would give (60 - 14) / 2 + 14 = 37.
            EXPECT_EQ(offset, (60 - extent.cy) / 2 + extent.cy);
        } else {
            // The cell touches the right and bottom edges, but the ink may start further in, so
            // its left and top have only a lower limit.
            EXPECT_GE(drawn.left, 200 - extent.cx);
            EXPECT_GE(drawn.top, 60 - extent.cy);
            EXPECT_EQ(offset, 60);
        }
    }
}

TEST(DrawText, PrefixesEllipsisAndClipping)
{
    TextCanvas canvas(10, 10, Font(-12, "宋体"));
    // "&&" is one ampersand; a lone "&" disappears unless DT_NOPREFIX.
    CRect prefixed(0, 0, 500, 0), plain(0, 0, 500, 0), raw(0, 0, 500, 0);
    canvas.dc.DrawText("&File", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    canvas.dc.DrawText("File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    canvas.dc.DrawText("&File", -1, &raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // Equal widths show that the "&" takes no room of its own; with DT_NOPREFIX it is measured
    // like any other character.
    EXPECT_EQ(prefixed.Width(), plain.Width());
    EXPECT_GT(raw.Width(), plain.Width());

    // The marked letter is underlined unless the prefix is hidden.
    for (UINT hide : {0u, UINT(DT_HIDEPREFIX)}) {
        TextCanvas shown(60, 20, Font(-12, "宋体"));
        CRect box(0, 0, 60, 20);
        shown.dc.DrawText("&__", -1, &box, DT_SINGLELINE | hide);
        TextCanvas bare(60, 20, Font(-12, "宋体"));
        bare.dc.DrawText("__", -1, &box, DT_SINGLELINE);
        // The two pictures must differ when the underline is drawn and be identical when it is
        // hidden, so one comparison covers both passes.
        EXPECT_EQ(shown.Pixels() == bare.Pixels(), hide != 0);
    }

    // A long line is cut with an ellipsis to the box, and clipped to it.
    TextCanvas clipped(200, 20, Font(-12, "宋体"));
    CRect narrow(0, 0, 60, 20);
    // Ten characters of about 12 pixels need some 120, twice the width of the box.
    clipped.dc.DrawText("一二三四五六七八九十", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(clipped.BoundsOfOther(kTextBackground).right, 60);
    TextCanvas unclipped(200, 20, Font(-12, "宋体"));
    unclipped.dc.DrawText("一二三四五六七八九十", -1, &narrow, DT_SINGLELINE | DT_NOCLIP);
    // The same text without clipping must pass the edge, which proves that the limit above came
    // from the format and not from a short text.
    EXPECT_GT(unclipped.BoundsOfOther(kTextBackground).right, 60);
}

TEST(ExtTextOut, OpaqueRectangleAndClipping)
{
    TextCanvas canvas(100, 30, Font(-12, "宋体"));
    canvas.dc.SetBkColor(RGB(0, 200, 0));
    const CRect box(10, 5, 30, 25);
    // The length is 12 bytes, six characters, about 72 pixels from x = 12, so without clipping the
    // text would run past the box's right edge at 30. ETO_OPAQUE fills the box even though the
    // background mode is transparent.
    canvas.dc.ExtTextOut(12, 8, ETO_OPAQUE | ETO_CLIPPED, &box, "中文中文中文", 12);
    EXPECT_EQ(canvas.BoundsOfOther(kTextBackground), box);
    EXPECT_LT(canvas.CountColor(RGB(0, 200, 0)), box.Width() * box.Height());  // text drawn over it
}
