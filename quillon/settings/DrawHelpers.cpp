/*
 * Paints arrows, gradients, bars, framed images and signed quote numbers straight onto a caller's
 * DC. The larger helpers are built from the small ones: DrawShadedBox picks between DrawGradient
 * and the depth box, the depth box uses GradientFillRect and FillPolygon, and DrawValueText adds
 * its arrow through DrawArrowGlyph. Default colours come from the shared settings object, while
 * bitmap loading and data tips go through hooks in the settings services. The CPublicData methods
 * here hand out a brush and a link font that the object owns and reuses, so a later call changes
 * what an earlier pointer shows.
 */
#include "DrawHelpers.h"

#include "FontFactory.h"
#include "PublicData.h"
#include "SettingsServices.h"

#include <kxplat/Dc.h>
#include <kxplat/ImageList.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One arrow shape, found by its direction and shape number. The points are relative to the x, y
// passed to DrawArrowGlyph.
struct ArrowGlyph {
    bool rising;
    unsigned shape;
    bool outline;  // also drawn as a polyline before the fill
    std::vector<POINT> points;
};

// Rising arrows have shapes 0 to 4, falling ones 0 to 3. A type without a row here draws nothing.
const ArrowGlyph kArrowGlyphs[] = {
    {true, 0, true, {{0, 8}, {8, 8}, {4, 0}}},
    {true, 1, false, {{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}}},
    {true, 2, true, {{0, 0}, {4, 4}, {0, 8}}},
    {true, 3, false, {{0, 6}, {3, 6}, {3, 12}, {9, 12}, {9, 6}, {12, 6}, {6, 0}}},
    {true, 4, true, {{2, 2}, {2, 8}, {8, 8}, {8, 1}}},
    {false, 0, true, {{0, 2}, {8, 2}, {4, 10}}},
    {false, 1, false, {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}}},
    {false, 2, true, {{0, 0}, {4, 4}, {0, 8}}},
    {false, 3, false, {{0, 6}, {6, 12}, {12, 6}, {9, 6}, {9, 0}, {3, 0}, {3, 6}}},
};

// Fills a polygon in the colour (with its outline first when asked), the pen
// of the colour selected meanwhile.
void FillPolygon(CDC& dc, const std::vector<POINT>& points, COLORREF colour, bool outline)
{
    CPen pen(PS_SOLID, 1, colour);
    CPen* oldPen = dc.SelectObject(&pen);
    if (outline)
        dc.Polyline(points.data(), static_cast<int>(points.size()));
    CRgn region;
    CBrush brush(colour);
    if (region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE))
        dc.FillRgn(&region, &brush);
    // The pen has to leave the DC before its destructor runs, since a GDI object must not be
    // deleted while it is selected.
    dc.SelectObject(oldPen);
}

// Converts the number, not the bits. A float holds whole numbers exactly up to 16777216, so an RGB
// value up to white (16777215) survives the trip; the value must not be negative.
COLORREF ColorFromFloat(float colour) { return static_cast<COLORREF>(colour); }

void DrawGradientLine(CDC& dc, COLORREF colour, POINT from, POINT to)
{
    CPen pen(PS_SOLID, 1, colour);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(from.x, from.y);
    // LineTo leaves out its end point, so a line from left to right covers left up to right - 1,
    // like a filled rectangle.
    dc.LineTo(to.x, to.y);
    dc.SelectObject(oldPen);
}

// Shift 0 gives red, 8 green and 16 blue, the byte order of a COLORREF.
int ColourChannel(COLORREF colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// The box with depth: a front fading to black, a top face and a side face.
void DrawDepthBox(CDC& dc, int left, int top, int right, int bottom, COLORREF colour)
{
    // The faces are painted outside the given box, to the right and above. With left 10 and right
    // 30 the depth is 5, so the side face reaches x = 35 and the top face rises 5 pixels over the
    // top.
    const int depth = std::abs((right - left) / 4);
    CRect box(left, top, right, bottom);
    // Bars may come with swapped edges; the faces below rely on left < right and top < bottom.
    box.NormalizeRect();
    GradientFillRect(&dc, &box, colour, RGB(0, 0, 0), TRUE);
    // Clears the low four bits of each channel, so 0xFF becomes 0xF0 and the faces are slightly
    // darker than the front's first column.
    const COLORREF faceColour = colour & 0xF0F0F0;
    const std::vector<POINT> topFace = {{box.right, box.top},
                                        {box.right + depth, box.top - depth},
                                        {box.left + depth, box.top - depth},
                                        {box.left, box.top}};
    const std::vector<POINT> sideFace = {{box.right, box.top},
                                         {box.right + depth, box.top - depth},
                                         {box.right + depth, box.bottom - depth},
                                         {box.right, box.bottom}};
    FillPolygon(dc, topFace, faceColour, false);
    FillPolygon(dc, sideFace, faceColour, false);
}

enum class ValueArrow { None, Up, Down };

}  // namespace

void DrawArrowGlyph(CDC* dc, int x, int y, int /*unused1*/, int /*unused2*/, COLORREF colour, unsigned type)
{
    if (!dc)
        return;
    // Any low word other than 0 means rising. Type 0x20001, for example, is the rising arrow of
    // shape 2.
    const bool rising = (type & 0xFFFF) != 0;
    const unsigned shape = type >> 16;
    for (const ArrowGlyph& glyph : kArrowGlyphs) {
        if (glyph.rising != rising || glyph.shape != shape)
            continue;
        // A copy is moved to x, y because the table is shared by all calls.
        std::vector<POINT> points = glyph.points;
        for (POINT& point : points) {
            point.x += x;
            point.y += y;
        }
        FillPolygon(*dc, points, colour, glyph.outline);
        return;
    }
}

void DrawGradient(CDC* dc, int left, int top, int right, int bottom, int direction, float endColour,
                  COLORREF startColour)
{
    if (!dc || (direction != 0 && direction != 1))
        return;
    const bool horizontalLines = direction == 0;
    const int count = horizontalLines ? bottom - top : right - left;
    // Keeps the division below from dividing by zero for an empty area; the loop then draws no
    // line, nor does it for a negative count.
    const int range = count == 0 ? 1 : count;
    const COLORREF end = ColorFromFloat(endColour);
    int start[3];
    float step[3];
    for (int c = 0; c < 3; ++c) {
        start[c] = ColourChannel(startColour, 8 * c);
        step[c] = static_cast<float>(start[c] - ColourChannel(end, 8 * c)) / static_cast<float>(range);
    }
    for (int i = 0; i < count; ++i) {
        int value[3];
        // The first line has exactly the start colour and the last stops one step short of the
        // end. A channel going from 200 to 100 over 10 lines has step 10 and runs 200, 190, down
        // to 110.
        for (int c = 0; c < 3; ++c)
            value[c] = static_cast<int>(static_cast<float>(start[c]) - step[c] * static_cast<float>(i));
        const COLORREF colour = RGB(value[0], value[1], value[2]);
        if (horizontalLines)
            DrawGradientLine(*dc, colour, {left, top + i}, {right, top + i});
        else
            DrawGradientLine(*dc, colour, {left + i, top}, {left + i, bottom});
    }
}

void GradientFillRect(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL vertical)
{
    if (!dc || !rect)
        return;
    const CRect box(*rect);
    if (box.IsRectEmpty())
        return;
    const int n = vertical ? box.Width() : box.Height();
    // Only the coordinate along the gradient counts here: a box with a negative left draws no
    // columns but can still be drawn as rows.
    if ((vertical ? box.left : box.top) < 0)
        return;
    for (int i = 0; i < n; ++i) {
        int value[3];
        for (int c = 0; c < 3; ++c) {
            const int a = ColourChannel(from, 8 * c), b = ColourChannel(to, 8 * c);
            // Multiplying before dividing keeps the integer steps even: from 200 to 0 over 4
            // strips gives 200, 150, 100, 50. The empty test above ensures n > 0.
            value[c] = a + (b - a) * i / n;
        }
        CBrush brush(RGB(value[0], value[1], value[2]));
        const CRect strip = vertical ? CRect(box.left + i, box.top, box.left + i + 1, box.bottom)
                                     : CRect(box.left, box.top + i, box.right, box.top + i + 1);
        dc->FillRect(&strip, &brush);
    }
}

void DrawShadedBox(CDC* dc, int left, int top, int right, int bottom, int type, float colour, COLORREF colour2)
{
    if (!dc)
        return;
    const float colour2AsFloat = static_cast<float>(colour2);
    const int halfWidth = (right - left) / 2;
    switch (type) {
    case 1:
        DrawDepthBox(*dc, left, top, right, bottom, ColorFromFloat(colour));
        break;
    case 2:
        // The gradient starts with colour2 at the left and runs towards colour, as DrawGradient
        // takes its end colour first.
        DrawGradient(dc, left, top, right, bottom, 1, colour, colour2);
        break;
    case 3:
        // The halves overlap by one column for an odd width, so no gap appears. For left 0 and
        // right 11 the half is 5: the first part covers columns 0 to 5, the second 5 to 10.
        DrawGradient(dc, left, top, right - halfWidth, bottom, 1, colour, colour2);
        DrawGradient(dc, left + halfWidth, top, right, bottom, 1, colour2AsFloat, ColorFromFloat(colour));
        break;
    default:
        DrawGradient(dc, left, top, right, bottom, 0, colour, colour2);
        break;
    }
}

void DrawImageWithFocus(CImageList* images, CDC* dc, int image, int x, int y, unsigned style, RECT focus)
{
    if (!images || !dc)
        return;
    if (style & ILD_BLEND25) {
        // The flag serves here as the request for a frame, so it is taken out and the image is
        // drawn without the blend.
        style &= ~static_cast<unsigned>(ILD_BLEND25);
        CRect frame(focus);
        // An empty focus rectangle means the image's own place, 11 by 13 pixels starting one pixel
        // left of x.
        if (frame.IsRectEmpty())
            frame.SetRect(x - 1, y, x + 10, y + 13);
        CPen pen(PS_DOT, 1, GetPublicData()->m_colors[4].GetInverseColor());
        CPen* oldPen = dc->SelectObject(&pen);
        const POINT corners[] = {{frame.left, frame.top},
                                 {frame.right, frame.top},
                                 {frame.right, frame.bottom},
                                 {frame.left, frame.bottom},
                                 {frame.left, frame.top}};
        dc->Polyline(corners, static_cast<int>(std::size(corners)));
        dc->SelectObject(oldPen);
    }
    ImageList_Draw(images->GetSafeHandle(), image, dc->GetSafeHdc(), x, y, style);
}

int DrawValueText(CDC* dc, std::string text, int x, int y, COLORREF colour, BOOL arrow, BOOL drawText,
                  BOOL keepSign, BOOL rightAlign, int right, int bottom, unsigned format, COLORREF background)
{
    if (!dc || text.empty())
        return 0;
    const ValueArrow sign = text[0] == '+' ? ValueArrow::Up : (text[0] == '-' ? ValueArrow::Down : ValueArrow::None);
    // Colour -1 asks for the settings' colour by sign: item 9 for plus, 10 for minus, 11 for
    // neither.
    if (colour == static_cast<COLORREF>(-1)) {
        const int item = sign == ValueArrow::Up ? 9 : (sign == ValueArrow::Down ? 10 : 11);
        colour = GetPublicData()->m_colors[static_cast<size_t>(item)].m_color;
    }
    const COLORREF oldColour = dc->SetTextColor(colour);
    // Drops the first character whatever it is, so an unsigned number needs a filler there: "12.5"
    // would come out as "2.5". The sign was read above, before it goes.
    if (!keepSign)
        text.erase(0, 1);
    const CSize size = dc->GetTextExtent(text);
    // With rightAlign, x is the right edge of the text.
    const int left = rightAlign ? x - size.cx : x;
    if (arrow && sign != ValueArrow::None) {
        // Centres a glyph of height 10 in the line, or between y and bottom when a bottom is
        // given: y 20 and bottom 40 put it at 25. It stands 10 pixels left of the text, and the
        // returned width does not include it.
        const int offset = bottom < 1 ? (size.cy - 10) / 2 : (bottom - y - 10) / 2;
        DrawArrowGlyph(dc, left - 10, y + offset, 0, 0, colour, sign == ValueArrow::Up ? kArrowUp : kArrowDown);
    }
    if (drawText) {
        // Format 0 draws by position and ignores right, bottom and background. Otherwise the box
        // ends at the text's width or at right, whichever comes first.
        if (format != 0) {
            CRect box(left, y, std::min(left + static_cast<int>(size.cx), right), bottom);
            if (background != static_cast<COLORREF>(-1) && !box.IsRectEmpty())
                dc->FillSolidRect(CRect(left, y + 2, box.right, bottom - 2), background);
            dc->DrawText(text, &box, format);
        } else {
            dc->TextOut(left, y, text);
        }
    }
    dc->SetTextColor(oldColour);
    return size.cx;
}

BOOL LoadBitmapFromPath(CBitmap* bitmap, const std::string& path, CPalette* palette)
{
    const auto load = GetSettingsServices().loadBitmapFile;
    return load ? load(bitmap, path, palette) : FALSE;
}

void ShowTipMessage(int x, int y, const std::string& title, const std::string& text, int /*unused*/, unsigned flags)
{
    if (const auto show = GetSettingsServices().showDataTip)
        show(x, y, title, text, flags, AfxGetMainWnd(), FALSE);
}

CFont* CPublicData::CreateFont(const char* face, int size, int flags) { return CreateFontByName(face, size, flags); }

CBrush* CPublicData::SetBrushColor(COLORREF colour)
{
    // One brush serves all callers. The old one is deleted first, so it must not be selected in a
    // DC at this point.
    m_brush.DeleteObject();
    return m_brush.CreateSolidBrush(colour) ? &m_brush : nullptr;
}

CFont* CPublicData::CreateUnderlineFont(HFONT font)
{
    LOGFONT logFont{};
    if (!font || !::GetObject(font, sizeof(logFont), &logFont))
        return nullptr;
    // Deleted only after the description was read above, so font may be the handle of m_linkFont
    // itself.
    m_linkFont.DeleteObject();
    // A height of 0 says nothing about the size, so the system font's whole description is used in
    // its place.
    if (logFont.lfHeight == 0 && !::GetObject(GetStockObject(SYSTEM_FONT), sizeof(logFont), &logFont))
        return nullptr;
    if (logFont.lfFaceName[0] == '\0' || kx::EqualsNoCase(logFont.lfFaceName, "System")) {
        std::strncpy(logFont.lfFaceName, "宋体", sizeof(logFont.lfFaceName) - 1);
        logFont.lfWidth = 0;
        logFont.lfCharSet = DEFAULT_CHARSET;
        // Turns a positive height (cell height) into a negative one (character height) for the new
        // face. A System font of 16 becomes -16 here and -14 after the next step.
        logFont.lfHeight = -logFont.lfHeight;
    }
    // Moves the height 2 towards zero whatever its sign, so the link font is a little smaller: -12
    // becomes -10 and 16 becomes 14.
    logFont.lfHeight += logFont.lfHeight < 0 ? 2 : -2;
    logFont.lfUnderline = 1;
    return m_linkFont.CreateFontIndirect(&logFont) ? &m_linkFont : nullptr;
}

SIZE CPublicData::GetTextSize(HDC dc, const char* text, int length)
{
    SIZE size{0, 0};
    GetTextExtentPoint(dc, text, length, &size);
    return size;
}
