/*
 * Draws the status window's pictures from filled rectangles and registers them, with the client
 * title string, in one resource table. The table stores the two strip-drawing functions, and each
 * of them places its pictures side by side at fixed offsets. A picture's place in a strip is
 * therefore its index, which the drawing code and the users of the strips must agree on.
 */
#include "StatusResources.h"

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Resources.h>

namespace {

constexpr int kGlyph = 6;
constexpr COLORREF kGlyphGround = RGB(192, 192, 192);
constexpr COLORREF kGlyphRed = RGB(255, 0, 0);
constexpr COLORREF kGlyphGreen = RGB(0, 160, 0);

enum class GlyphShape { Up, Down, Equal };

// x is the left edge of a 6-pixel cell. The up arrow has rows 2, 4 and 6 pixels wide above a 2 x 2
// stem; the down arrow is the same shape upside down.
void DrawTrendGlyph(CDC& dc, int x, GlyphShape shape, COLORREF colour)
{
    switch (shape) {
    case GlyphShape::Up:
        for (int row = 0; row < 3; ++row)
            dc.FillSolidRect(x + 2 - row, 1 + row, 2 + 2 * row, 1, colour);
        dc.FillSolidRect(x + 2, 4, 2, 2, colour);
        break;
    case GlyphShape::Down:
        dc.FillSolidRect(x + 2, 0, 2, 2, colour);
        for (int row = 0; row < 3; ++row)
            dc.FillSolidRect(x + row, 2 + row, 6 - 2 * row, 1, colour);
        break;
    case GlyphShape::Equal:
        dc.FillSolidRect(x, 1, kGlyph, 1, colour);
        dc.FillSolidRect(x, 4, kGlyph, 1, colour);
        break;
    }
}

void DrawTrendGlyphs(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kGlyphGround);
    const GlyphShape shapes[] = {GlyphShape::Up, GlyphShape::Down, GlyphShape::Equal};
    // Three red glyphs, then the same three in green. Index 4, for example, is the green down
    // arrow and starts at x = 24.
    for (int i = 0; i < 6; ++i)
        DrawTrendGlyph(dc, i * kGlyph, shapes[i % 3], i < 3 ? kGlyphRed : kGlyphGreen);
}

// A plug: two pins into a socket, green when connected, red when not.
void DrawConnectionIcon(CDC& dc, int x, bool connected)
{
    const COLORREF body = connected ? RGB(0, 170, 60) : RGB(210, 40, 40);
    dc.FillSolidRect(x + 2, 5, 7, 7, body);
    dc.FillSolidRect(x + 9, 6, 4, 1, RGB(200, 200, 200));
    dc.FillSolidRect(x + 9, 10, 4, 1, RGB(200, 200, 200));
    dc.FillSolidRect(x + 0, 8, 2, 1, body);
    // Two white strokes, above the upper pin and below the lower one, so the disconnected state
    // differs in shape as well as colour.
    if (!connected) {
        dc.FillSolidRect(x + 11, 2, 1, 4, RGB(255, 255, 255));
        dc.FillSolidRect(x + 11, 11, 1, 4, RGB(255, 255, 255));
    }
}

// A bell, lit red while the alarm icon blinks.
void DrawAlarmIcon(CDC& dc, int x, bool lit)
{
    const COLORREF bell = lit ? RGB(255, 40, 40) : RGB(230, 190, 40);
    dc.FillSolidRect(x + 7, 1, 2, 2, bell);
    for (int row = 0; row < 8; ++row) {
        // The integer division widens the bell every second row: 4, 4, 6, 6, 8, 8, 10 and 10
        // pixels, centred on x + 8.
        const int half = 2 + row / 2;
        dc.FillSolidRect(x + 8 - half, 3 + row, 2 * half, 1, bell);
    }
    dc.FillSolidRect(x + 2, 11, 12, 2, bell);
    dc.FillSolidRect(x + 7, 13, 2, 2, RGB(120, 90, 20));
}

// A speech bubble with an "i".
void DrawPromptIcon(CDC& dc, int x)
{
    const COLORREF blue = RGB(40, 110, 220);
    dc.FillSolidRect(x + 1, 2, 14, 10, blue);
    dc.FillSolidRect(x + 4, 12, 3, 2, blue);
    dc.FillSolidRect(x + 7, 4, 2, 1, RGB(255, 255, 255));
    dc.FillSolidRect(x + 7, 6, 2, 5, RGB(255, 255, 255));
}

void DrawStatusIcons(CDC& dc, int width, int height)
{
    // Pixels that no icon covers keep the mask colour, so no icon may use that colour itself.
    dc.FillSolidRect(0, 0, width, height, kStatusIconMask);
    // The enum value times the icon size gives the left edge; a new icon needs its own enum value
    // before kStatusIconCount, or the strip is too narrow for it.
    DrawConnectionIcon(dc, kIconConnected * kStatusIconSize, true);
    DrawConnectionIcon(dc, kIconDisconnected * kStatusIconSize, false);
    DrawAlarmIcon(dc, kIconAlarm * kStatusIconSize, false);
    DrawAlarmIcon(dc, kIconAlarmLit * kStatusIconSize, true);
    DrawPromptIcon(dc, kIconPrompts * kStatusIconSize);
}

const KxResourceTable& StatusTable()
{
    // Built once on first use and kept until the program ends, so the address given to the
    // registration stays valid.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        KxPictureResource glyphs;
        glyphs.id = IDB_STATUS_TREND_GLYPHS;
        glyphs.draw = &DrawTrendGlyphs;
        // The six glyphs cover 36 pixels; the last two columns show the ground colour.
        glyphs.width = 38;
        glyphs.height = kGlyph;
        KxPictureResource icons;
        icons.id = IDB_STATUS_ICONS;
        icons.draw = &DrawStatusIcons;
        icons.width = kStatusIconCount * kStatusIconSize;
        icons.height = kStatusIconSize;
        t.bitmaps = {glyphs, icons};
        // The id equals kClientTitleString in the status window's code, which loads this text when
        // the profile has no title.
        t.strings = {{26113, "Velmora贵金属行情分析"}};
        return t;
    }();
    return table;
}

}  // namespace

void RegisterStatusResources()
{
    // The static's initialiser runs once, so repeated calls register the table a single time; the
    // comma expression merely gives it a value.
    static const bool registered = (KxRegisterResources(&StatusTable()), true);
    (void)registered;
}
