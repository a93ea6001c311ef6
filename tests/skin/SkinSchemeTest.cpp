// The system colour scheme: colours, brushes (solid and dithered), fonts and
// their line heights, and the release of every drawing object it holds.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include <cstring>
#include <string>
#include <vector>

#include "SkinScheme.h"
#include "kxplat/Picture.h"
#include "kxplat/SystemMetrics.h"

namespace {

// Fixed answers for the scheme's font family query, so the chosen face does not depend on the
// fonts installed where the test runs.
BOOL NoFamily(LPCSTR) { return FALSE; }
BOOL EveryFamily(LPCSTR) { return TRUE; }

// On failure the zeroed record is still returned, and its lbStyle 0 equals BS_SOLID, so the EXPECT
// here is what reveals a brush without an object.
LOGBRUSH LogBrush(const CBrush& brush)
{
    LOGBRUSH log{};
    EXPECT_TRUE(brush.GetLogBrush(&log));
    return log;
}

LOGFONT LogFont(const CFont& font)
{
    LOGFONT log{};
    EXPECT_TRUE(font.GetLogFont(&log));
    return log;
}

// The 8 x 8 pixels a brush paints from the origin.
std::vector<COLORREF> Paint(CBrush& brush)
{
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap target;
    EXPECT_TRUE(target.CreateBitmap(8, 8, 1, 32, nullptr));
    CBitmap* const old = dc.SelectObject(&target);
    const CRect all(0, 0, 8, 8);
    dc.FillRect(&all, &brush);
    std::vector<COLORREF> pixels;
    // Row by row, so the pixel at (x, y) is element y * 8 + x: element 9 is (1, 1).
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    // The old bitmap goes back first because `target` is destroyed before `dc`, and a bitmap still
    // selected into a device context cannot be deleted.
    dc.SelectObject(old);
    return pixels;
}

// Measures on a display context, the reference for the line heights the scheme stores; the font is
// deselected again so that its owner can delete it.
int TextHeight(CFont& font)
{
    CDC display;
    EXPECT_TRUE(display.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
    CFont* const old = display.SelectObject(&font);
    TEXTMETRIC metrics{};
    EXPECT_TRUE(display.GetTextMetrics(&metrics));
    display.SelectObject(old);
    return metrics.tmHeight;
}

}  // namespace

TEST(SkinScheme, HalftoneBitmapIsCheckerboardOfFaceAndHighlight)
{
    const CSkinScheme scheme(SkinSchemeSettings{8, NoFamily});
    // With equal colours any pattern would pass the pixel checks below.
    ASSERT_NE(scheme.m_clrBtnFace, scheme.m_clrBtnHilite);
    CBitmap halftone;
    // Attach hands the new bitmap to `halftone`, which deletes it at the end of the test.
    ASSERT_TRUE(halftone.Attach(scheme.CreateHalftoneBitmap(nullptr)));
    BITMAP info{};
    ASSERT_TRUE(halftone.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 8);

    // Read back bottom row first, the order in which the rows are stated.
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = 8;
    // A positive height asks for bottom-up rows, so row 0 of `bits` is the lowest line of the
    // bitmap. At 32 bits a row is 32 bytes and needs no padding.
    header.bmiHeader.biHeight = 8;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    std::vector<uint8_t> bits(8 * 8 * 4);
    ASSERT_EQ(GetDIBits(nullptr, halftone, 0, 8, bits.data(), &header, DIB_RGB_COLORS), 8);
    // Only the low byte of each value is tested, its bit 7 being the leftmost pixel. Row 0 ends in
    // 0xAA, 10101010, so x 0 is highlight and x 1 is face; row 1 ends in 0x55 and starts with
    // face.
    constexpr uint32_t kRows[8] = {0x5555AAAA, 0xAAAA5555, 0x5555AAAA, 0xAAAA5555,
                                   0x5555AAAA, 0xAAAA5555, 0x5555AAAA, 0xAAAA5555};
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t* pixel = &bits[size_t((row * 8 + x) * 4)];
            const COLORREF expected = (kRows[row] >> (7 - x)) & 1 ? scheme.m_clrBtnHilite : scheme.m_clrBtnFace;
            // A 32-bit pixel lies in memory as blue, green, red, unused, hence the indexes 2, 1,
            // 0.
            EXPECT_EQ(RGB(pixel[2], pixel[1], pixel[0]), expected) << "row " << row << " x " << x;
        }
    }
}

TEST(SkinScheme, LightBrushDependsOnScreenColours)
{
    // The layer's system colours: face (212, 208, 200), highlight white.
    const struct {
        int32_t bitsPerPixel;
        bool pattern;
    } cases[] = {{1, true}, {8, true}, {16, false}, {32, false}};
    // Depths 1 and 8 must give the dithered pattern brush, 16 and 32 a solid brush of the mixed
    // colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        CSkinScheme scheme(SkinSchemeSettings{c.bitsPerPixel, NoFamily});
        EXPECT_EQ(scheme.m_nBitsPerPixel, c.bitsPerPixel);
        const std::vector<COLORREF> painted = Paint(scheme.m_brLight);
        if (c.pattern) {
            EXPECT_EQ(LogBrush(scheme.m_brLight).lbStyle, UINT(BS_PATTERN));
            // The brush paints the halftone bitmap's own pixels.
            CBitmap halftone;
            ASSERT_TRUE(halftone.Attach(scheme.CreateHalftoneBitmap(nullptr)));
            CBrush expected;
            ASSERT_TRUE(expected.CreatePatternBrush(&halftone));
            EXPECT_EQ(painted, Paint(expected));
            // Side by side pixels differ, while element 9, one right and one down from element 0,
            // has the same colour: the checkerboard survived the painting.
            EXPECT_NE(painted[0], painted[1]);
            EXPECT_EQ(painted[0], painted[9]);
        } else {
            const LOGBRUSH log = LogBrush(scheme.m_brLight);
            EXPECT_EQ(log.lbStyle, UINT(BS_SOLID));
            // Halfway from the face to white, fractions dropped: (212 + 255) / 2 = 233.5 gives
            // 233, 208 gives 231 and 200 gives 227.
            EXPECT_EQ(log.lbColor, RGB(233, 231, 227));
            EXPECT_EQ(painted, std::vector<COLORREF>(64, RGB(233, 231, 227)));
        }
    }
}

// Where the halfway value ends in .5 it goes to the face's side, not simply down. From face 30 to
// highlight 61 the middle 45.5 becomes 45; from face 255 to highlight 0 the middle 127.5 becomes
// 128, and with the two swapped 127.
TEST(SkinScheme, LightColourIsHalfwayRoundedTowardFace)
{
    const struct {
        COLORREF face, highlight, light;
    } cases[] = {
        {RGB(192, 192, 192), RGB(255, 255, 255), RGB(223, 223, 223)},
        {RGB(10, 20, 30), RGB(20, 41, 61), RGB(15, 30, 45)},  // each channel on its own
        {RGB(255, 255, 0), RGB(0, 254, 255), RGB(128, 255, 127)},  // a darker highlight: toward the face
        {RGB(7, 7, 7), RGB(7, 7, 7), RGB(7, 7, 7)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSkinScheme::LightColour(c.face, c.highlight), c.light) << std::hex << c.face << " " << c.highlight;
}

TEST(SkinScheme, SystemColoursAndBrushes)
{
    CSkinScheme scheme(SkinSchemeSettings{32, NoFamily});
    EXPECT_EQ(scheme.m_clrBtnFace, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(scheme.m_clrBtnShadow, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(scheme.m_clrBtnHilite, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(scheme.m_clrBtnText, GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(scheme.m_clrWindowFrame, GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(scheme.m_clr3DDkShadow, GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(scheme.m_clr3DLight, GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(scheme.m_clrGrayText, GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(scheme.m_clrHighlight, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(scheme.m_clrHighlightText, GetSysColor(COLOR_HIGHLIGHTTEXT));

    EXPECT_EQ(scheme.m_header.back, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(scheme.m_header.text, GetSysColor(COLOR_BTNTEXT));
    // Only entry 0 has the button face as its background; the others start white. All share the
    // button text colour and a zero flag.
    for (size_t i = 0; i < scheme.m_colours.size(); ++i) {
        const SkinColourEntry& entry = scheme.m_colours[i];
        EXPECT_EQ(entry.back, i == 0 ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255)) << i;
        EXPECT_EQ(entry.text, GetSysColor(COLOR_BTNTEXT)) << i;
        EXPECT_EQ(entry.flag, 0u) << i;
    }

    // Every brush solid of its colour; a second pass replaces each one and
    // deletes the object it held.
    std::vector<std::pair<CBrush*, COLORREF>> brushes = {
        {&scheme.m_hbrHighlight, GetSysColor(COLOR_BTNHIGHLIGHT)},
        {&scheme.m_hbrShadow, GetSysColor(COLOR_BTNSHADOW)},
        {&scheme.m_header.brush, GetSysColor(COLOR_BTNFACE)},
        {&scheme.m_brBtnFace, GetSysColor(COLOR_BTNFACE)},
        {&scheme.m_brHighlight, GetSysColor(COLOR_HIGHLIGHT)},
        {&scheme.m_br3DDkShadow, GetSysColor(COLOR_3DDKSHADOW)},
        {&scheme.m_brLight, RGB(233, 231, 227)},
    };
    // The list points at the brushes inside `scheme`, so it stays usable after ApplySystemColours,
    // which changes the objects the brushes hold and not the brushes' addresses.
    for (SkinColourEntry& entry : scheme.m_colours)
        brushes.emplace_back(&entry.brush, entry.back);
    std::vector<HGDIOBJ> before;
    for (const auto& [brush, color] : brushes) {
        const LOGBRUSH log = LogBrush(*brush);
        EXPECT_EQ(log.lbStyle, UINT(BS_SOLID));
        EXPECT_EQ(log.lbColor, color);
        // The raw handle is kept because the CBrush will hold another one after the second pass.
        before.push_back(brush->GetSafeHandle());
    }
    scheme.ApplySystemColours();
    for (size_t i = 0; i < brushes.size(); ++i) {
        SCOPED_TRACE(i);
        // GetObjectType gives 0 for a handle that names no object, which shows the old brush was
        // deleted. The check counts on no new brush receiving a freed handle value.
        EXPECT_EQ(GetObjectType(before[i]), 0u);
        EXPECT_EQ(LogBrush(*brushes[i].first).lbColor, brushes[i].second);
    }
}

// A null pointer and a brush without an object are both left alone, so the call never creates a
// first object. A brush that has one keeps its CBrush, whose old object is deleted and replaced by
// a solid one of the new colour.
TEST(SkinScheme, SetBrushColorReplacesOnlyABrushThatHasAnObject)
{
    CSkinScheme::SetBrushColor(nullptr, RGB(1, 2, 3));
    CBrush empty;
    CSkinScheme::SetBrushColor(&empty, RGB(1, 2, 3));
    EXPECT_FALSE(empty.GetSafeHandle());

    CBrush brush(RGB(9, 9, 9));
    const HGDIOBJ old = brush.GetSafeHandle();
    CSkinScheme::SetBrushColor(&brush, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(old), 0u);
    const LOGBRUSH log = LogBrush(brush);
    EXPECT_EQ(log.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(log.lbColor, RGB(1, 2, 3));
}

// The character set is looked at first: with GB2312_CHARSET the menu's face stays whatever the
// query answers. For the other sets in the table Tahoma is taken when the query finds it, and MS
// Sans Serif when it does not or when there is no query at all.
TEST(SkinScheme, NormalFaceForMenuCharacterSet)
{
    // Longer than either replacement, so a copy that left out the terminator would show the old
    // tail; still short enough for the 32 characters of lfFaceName.
    constexpr char kMenuFace[] = "宋体 and a longer name";
    const struct {
        BYTE charSet;
        SkinFamilyQuery families;
        const char* face;  // null: the menu's own face stays
    } cases[] = {
        {ANSI_CHARSET, EveryFamily, "Tahoma"},
        {DEFAULT_CHARSET, EveryFamily, "Tahoma"},
        {SYMBOL_CHARSET, EveryFamily, "Tahoma"},
        {ANSI_CHARSET, NoFamily, "MS Sans Serif"},
        {SYMBOL_CHARSET, NoFamily, "MS Sans Serif"},
        {ANSI_CHARSET, nullptr, "MS Sans Serif"},
        {GB2312_CHARSET, EveryFamily, nullptr},
        {GB2312_CHARSET, NoFamily, nullptr},
    };
    for (const auto& c : cases) {
        LOGFONT font{};
        std::strcpy(font.lfFaceName, kMenuFace);
        CSkinScheme::ChooseNormalFace(font, c.charSet, c.families);
        EXPECT_STREQ(font.lfFaceName, c.face ? c.face : kMenuFace) << int(c.charSet);
    }
}

TEST(SkinScheme, FontFamilyQueryIgnoresCase)
{
    const QStringList installed = QFontDatabase::families();
    // first() may not be called on an empty list, so the test stops here if no family is
    // installed.
    ASSERT_FALSE(installed.isEmpty());
    // The temporaries made by the chain live until the call has returned, so the pointer from
    // constData() is valid throughout it.
    EXPECT_TRUE(KxFontFamilyExists(installed.first().toUpper().toUtf8().constData()));
    EXPECT_TRUE(KxFontFamilyExists(installed.first().toLower().toUtf8().constData()));
    // An unknown, an empty and a null name all count as not found.
    EXPECT_FALSE(KxFontFamilyExists("No Such Family 7x"));
    EXPECT_FALSE(KxFontFamilyExists(""));
    EXPECT_FALSE(KxFontFamilyExists(nullptr));
}

TEST(SkinScheme, FontsFollowMenuAndGuiFonts)
{
    NONCLIENTMETRICS metrics{};
    // A structure size one byte short must be refused; the call with the right size then fills the
    // metrics the scheme's fonts are compared with.
    metrics.cbSize = sizeof(metrics) - 1;
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    const LOGFONT& menu = metrics.lfMenuFont;
    // 9 * 96 / 72 = 12; the minus sign marks a character height.
    EXPECT_EQ(menu.lfHeight, -12);  // 9 points at 96 dots per inch
    LOGFONT gui{};
    ASSERT_TRUE(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui));

    CSkinScheme scheme(SkinSchemeSettings{32, NoFamily});
    const LOGFONT normal = LogFont(scheme.m_fontNormal);
    EXPECT_EQ(normal.lfHeight, menu.lfHeight);
    EXPECT_EQ(normal.lfWeight, menu.lfWeight);
    EXPECT_EQ(normal.lfItalic, menu.lfItalic);
    EXPECT_EQ(normal.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(normal.lfEscapement, 0);
    EXPECT_EQ(normal.lfUnderline, 0);

    // The underlined and bold fonts are the normal font with one property changed each, so weight,
    // face or underline must otherwise agree with it.
    const LOGFONT underline = LogFont(scheme.m_fontUnderline);
    EXPECT_EQ(underline.lfUnderline, 1);
    EXPECT_EQ(underline.lfWeight, normal.lfWeight);
    EXPECT_STREQ(underline.lfFaceName, normal.lfFaceName);
    const LOGFONT bold = LogFont(scheme.m_fontBold);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_EQ(bold.lfUnderline, 0);
    EXPECT_STREQ(bold.lfFaceName, normal.lfFaceName);

    const struct {
        CFont* font;
        // In tenths of a degree counter-clockwise: 2700 makes text run down, 900 makes it run up.
        LONG escapement;
    } vertical[] = {{&scheme.m_fontVertDown, 2700}, {&scheme.m_fontVertUp, 900}};
    for (const auto& v : vertical) {
        const LOGFONT log = LogFont(*v.font);
        EXPECT_EQ(log.lfEscapement, v.escapement);
        // The orientation is 900 for both fonts, also for the one whose escapement is 2700.
        EXPECT_EQ(log.lfOrientation, 900);
        // The vertical fonts take height and weight from the stock GUI font, not from the menu
        // font as the normal one does.
        EXPECT_EQ(log.lfHeight, gui.lfHeight);
        EXPECT_EQ(log.lfWeight, gui.lfWeight);
        EXPECT_STREQ(log.lfFaceName, "Arial");
    }

    // Without this a text height of 0 on both sides would satisfy the next line. The scheme adds 2
    // to the measured height, so a 15 pixel font gives a line height of 17.
    EXPECT_GT(scheme.m_nLineHeight, 2);
    EXPECT_EQ(scheme.m_nLineHeight, TextHeight(scheme.m_fontNormal) + 2);
    EXPECT_EQ(scheme.m_nVertLineHeight, TextHeight(scheme.m_fontVertDown) + 2);
    EXPECT_FALSE(scheme.m_bOldNt);
}

TEST(SkinScheme, DestructionDeletesEveryObject)
{
    // Declared outside the inner block so that the handles outlive the scheme.
    std::vector<HGDIOBJ> held;
    {
        // Depth 8 makes m_brLight a pattern brush, so the release of that kind is covered as well.
        CSkinScheme scheme(SkinSchemeSettings{8, NoFamily});
        for (const CGdiObject* object :
             std::initializer_list<const CGdiObject*>{&scheme.m_hbrHighlight, &scheme.m_hbrShadow, &scheme.m_header.brush,
                                                      &scheme.m_brBtnFace, &scheme.m_brHighlight, &scheme.m_brLight,
                                                      &scheme.m_br3DDkShadow, &scheme.m_fontNormal, &scheme.m_fontBold,
                                                      &scheme.m_fontUnderline, &scheme.m_fontVertDown,
                                                      &scheme.m_fontVertUp})
            held.push_back(object->GetSafeHandle());
        for (const SkinColourEntry& entry : scheme.m_colours)
            held.push_back(entry.brush.GetSafeHandle());
        // Every handle must name a live object first; a null one would otherwise pass the final
        // check without anything having been deleted.
        for (const HGDIOBJ object : held)
            ASSERT_NE(GetObjectType(object), 0u);
    }
    for (const HGDIOBJ object : held)
        EXPECT_EQ(GetObjectType(object), 0u);
}
