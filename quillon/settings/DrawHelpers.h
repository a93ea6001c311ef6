// Drawing helpers the report tables, side panels, charts and dialogs share:
// the rise and fall arrow glyphs, gradient fills, shaded bar boxes, an image
// with a focus frame and a coloured quote number. Each draws through the
// given DC and restores what it selects.
#pragma once

#include <kxplat/Geometry.h>
#include <kxplat/Types.h>

#include <string>

class CBitmap;
class CDC;
class CImageList;
class CPalette;

// Glyph types: the low word picks the set (not 0: rising, 0: falling), the
// high word the shape.
constexpr unsigned MakeArrowGlyphType(unsigned set, unsigned shape) { return (shape << 16) | (set & 0xFFFF); }
constexpr unsigned kArrowUp = MakeArrowGlyphType(1, 0);
constexpr unsigned kArrowDown = MakeArrowGlyphType(0, 0);

void DrawArrowGlyph(CDC* dc, int x, int y, int unused1, int unused2, COLORREF colour, unsigned type);
// One-pixel lines from startColour towards endColour (a COLORREF held in a
// float): direction 0 horizontal lines top to bottom, 1 vertical lines left
// to right; any other direction draws nothing.
void DrawGradient(CDC* dc, int left, int top, int right, int bottom, int direction, float endColour,
                  COLORREF startColour);
// One-pixel strips from one colour to the other: columns with vertical set,
// else rows.
void GradientFillRect(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL vertical);
// A bar: type 1 a box with depth, 2 a horizontal gradient, 3 one that turns
// back in the middle, others a vertical gradient.
void DrawShadedBox(CDC* dc, int left, int top, int right, int bottom, int type, float colour, COLORREF colour2);
// With ILD_BLEND25 in the style, a dotted frame in the inverse of the
// background colour goes round focus (or the image's own place) first.
void DrawImageWithFocus(CImageList* images, CDC* dc, int image, int x, int y, unsigned style, RECT focus);
// A quote text whose first character is its sign. Colour -1 takes the rise,
// fall or unchanged colour of the settings by that sign. Returns the width
// of the text drawn (0 for an empty text).
int DrawValueText(CDC* dc, std::string text, int x, int y, COLORREF colour, BOOL arrow, BOOL drawText,
                  BOOL keepSign, BOOL rightAlign, int right, int bottom, unsigned format, COLORREF background);

// Through the control library's bitmap loader and data tip; the loader
// reports failure and the tip shows nothing until they are installed.
BOOL LoadBitmapFromPath(CBitmap* bitmap, const std::string& path, CPalette* palette);
void ShowTipMessage(int x, int y, const std::string& title, const std::string& text, int unused, unsigned flags);
