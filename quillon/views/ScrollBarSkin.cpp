/*
 * Paints a bitmap of 9 by 3 square cells, one for each scroll-bar part and state.
 * DrawScrollBarSkin walks the cells and DrawCell picks the picture by column: arrows are a button
 * face with a triangle on it, thumbs the bare face, the rest plain track. The row selects the face
 * colour and, for row 2, the pressed look.
 */
#include "ScrollBarSkin.h"

#include <kxplat/Dc.h>
#include <kxplat/Geometry.h>

#include <algorithm>
#include <array>

namespace {

constexpr int kColumns = 9;
constexpr int kRows = 3;
constexpr COLORREF kTrack = RGB(24, 24, 32);
constexpr COLORREF kArrowMark = RGB(200, 200, 210);
// Button faces by row: normal, hot (under the mouse), pressed.
constexpr std::array<COLORREF, kRows> kFaces = {RGB(64, 64, 78), RGB(88, 88, 110), RGB(40, 40, 52)};
constexpr COLORREF kLight = RGB(120, 120, 140);
constexpr COLORREF kShade = RGB(16, 16, 20);

enum class Arrow { kUp, kDown, kLeft, kRight };

void DrawFace(CDC& dc, const CRect& cell, int row)
{
    dc.FillSolidRect(&cell, kFaces[size_t(row)]);
    // Swapping the light and dark edges makes the pressed face look sunken.
    if (row == 2)
        dc.Draw3dRect(&cell, kShade, kLight);
    else
        dc.Draw3dRect(&cell, kLight, kShade);
}

void DrawArrow(CDC& dc, const CRect& cell, int row, Arrow arrow)
{
    DrawFace(dc, cell, row);
    // The mark of a pressed arrow moves one pixel right and down with the face.
    const CPoint c = cell.CenterPoint() + CPoint(row == 2 ? 1 : 0, row == 2 ? 1 : 0);
    // A 16-pixel cell gives r = 4, so the up arrow is 8 wide and 4 high; below 8 pixels r is held
    // at 2.
    const int r = std::max(2, cell.Width() / 4);
    std::array<POINT, 3> points{};
    switch (arrow) {
    case Arrow::kUp: points = {{{c.x - r, c.y + r / 2}, {c.x + r, c.y + r / 2}, {c.x, c.y - r / 2}}}; break;
    case Arrow::kDown: points = {{{c.x - r, c.y - r / 2}, {c.x + r, c.y - r / 2}, {c.x, c.y + r / 2}}}; break;
    case Arrow::kLeft: points = {{{c.x + r / 2, c.y - r}, {c.x + r / 2, c.y + r}, {c.x - r / 2, c.y}}}; break;
    case Arrow::kRight: points = {{{c.x - r / 2, c.y - r}, {c.x - r / 2, c.y + r}, {c.x + r / 2, c.y}}}; break;
    }
    CPen pen(PS_SOLID, 1, kArrowMark);
    CBrush brush(kArrowMark);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Polygon(points.data(), int(points.size()));
    // The old objects go back in before pen and brush are destroyed, as GDI objects must not be
    // deleted while selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// Columns 0-3 serve the vertical bar, 4-7 the horizontal one; 8 is unused.
void DrawCell(CDC& dc, const CRect& cell, int column, int row)
{
    switch (column) {
    case 0: DrawArrow(dc, cell, row, Arrow::kUp); break;
    case 1: DrawArrow(dc, cell, row, Arrow::kDown); break;
    case 4: DrawArrow(dc, cell, row, Arrow::kLeft); break;
    case 5: DrawArrow(dc, cell, row, Arrow::kRight); break;
    case 2:
    case 6: DrawFace(dc, cell, row); break;
    // Track columns 3 and 7 and the spare 8 look alike in all three rows.
    default: dc.FillSolidRect(&cell, kTrack); break;
    }
}

}  // namespace

bool DrawScrollBarSkin(CBitmap& skin, int cell)
{
    if (cell <= 0)
        return false;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr) || !skin.CreateCompatibleBitmap(&dc, kColumns * cell, kRows * cell))
        return false;
    CBitmap* old = dc.SelectObject(&skin);
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            DrawCell(dc, CRect(column * cell, row * cell, (column + 1) * cell, (row + 1) * cell), column, row);
    dc.SelectObject(old);
    return true;
}
