#include "SettingsResources.h"

#include "SettingsFiles.h"
#include "SharedObjectArray.h"

#include <kxplat/Resources.h>

namespace {

constexpr int kCursorSize = 32;
constexpr COLORREF kCursorTransparent = RGB(255, 0, 255);
constexpr POINT kCursorCentre{kCursorSize / 2, kCursorSize / 2};

// Draws the outline polygon in black with a white edge, so the cursor shows
// on dark charts and light dialogs alike.
void DrawCursorShape(CDC& dc, int width, int height, const POINT* points, int count)
{
    dc.FillSolidRect(0, 0, width, height, kCursorTransparent);
    CPen edge(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush fill(RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&edge);
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.Polygon(points, count);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void DrawMoveCursor(CDC& dc, int width, int height)
{
    static const POINT shape[] = {{16, 2},  {21, 7},  {18, 7},  {18, 14}, {25, 14}, {25, 11}, {30, 16},
                                  {25, 21}, {25, 18}, {18, 18}, {18, 25}, {21, 25}, {16, 30}, {11, 25},
                                  {14, 25}, {14, 18}, {7, 18},  {7, 21},  {2, 16},  {7, 11},  {7, 14},
                                  {14, 14}, {14, 7},  {11, 7}};
    DrawCursorShape(dc, width, height, shape, int(std::size(shape)));
}

void DrawSizeWECursor(CDC& dc, int width, int height)
{
    static const POINT shape[] = {{2, 16},  {8, 10},  {8, 14},  {24, 14}, {24, 10},
                                  {30, 16}, {24, 22}, {24, 18}, {8, 18},  {8, 22}};
    DrawCursorShape(dc, width, height, shape, int(std::size(shape)));
}

void DrawSizeNSCursor(CDC& dc, int width, int height)
{
    static const POINT shape[] = {{16, 2},  {22, 8},  {18, 8},  {18, 24}, {22, 24},
                                  {16, 30}, {10, 24}, {14, 24}, {14, 8},  {10, 8}};
    DrawCursorShape(dc, width, height, shape, int(std::size(shape)));
}

void DrawCrossCursor(CDC& dc, int width, int height)
{
    static const POINT shape[] = {{15, 2},  {17, 2},  {17, 15}, {30, 15}, {30, 17}, {17, 17},
                                  {17, 30}, {15, 30}, {15, 17}, {2, 17},  {2, 15},  {15, 15}};
    DrawCursorShape(dc, width, height, shape, int(std::size(shape)));
}

// A double arrow across a bar: a chart splitter being dragged.
void DrawSplitVerticalCursor(CDC& dc, int width, int height)
{
    DrawSizeWECursor(dc, width, height);
    dc.FillSolidRect(15, 6, 2, 20, RGB(0, 0, 0));
}

void DrawSplitHorizontalCursor(CDC& dc, int width, int height)
{
    DrawSizeNSCursor(dc, width, height);
    dc.FillSolidRect(6, 15, 20, 2, RGB(0, 0, 0));
}

// An arrow carrying a small square: an object being dragged.
void DrawDragCursor(CDC& dc, int width, int height)
{
    static const POINT arrow[] = {{0, 0}, {0, 20}, {5, 15}, {9, 23}, {12, 22}, {8, 14}, {14, 14}};
    DrawCursorShape(dc, width, height, arrow, int(std::size(arrow)));
    dc.FillSolidRect(16, 18, 12, 10, RGB(0, 0, 0));
    dc.Draw3dRect(16, 18, 12, 10, RGB(255, 255, 255), RGB(255, 255, 255));
}

KxPictureResource MakeCursorPicture(UINT id, void (*draw)(CDC&, int, int), POINT hotSpot = kCursorCentre)
{
    KxPictureResource picture;
    picture.id = id;
    picture.draw = draw;
    picture.width = kCursorSize;
    picture.height = kCursorSize;
    picture.transparent = kCursorTransparent;
    picture.hotSpot = hotSpot;
    return picture;
}

KxResourceTable MakeSettingsResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    table.strings = {
        {kIdsSystemSection, "system"},
        {kIdsFontAddSize, "Font_Add_Size"},
        {kIdsDefBigCode, "DefBigCode"},
    };
    table.cursors = {
        MakeCursorPicture(kIdcCursorMove, DrawMoveCursor),
        MakeCursorPicture(kIdcCursorSizeWE, DrawSizeWECursor),
        MakeCursorPicture(kIdcCursorSizeNS, DrawSizeNSCursor),
        MakeCursorPicture(kIdcCursorCross, DrawCrossCursor),
        MakeCursorPicture(kIdcCursorDrag, DrawDragCursor, POINT{0, 0}),
        MakeCursorPicture(kIdcCursorSplitVertical, DrawSplitVerticalCursor),
        MakeCursorPicture(kIdcCursorSplitHorizontal, DrawSplitHorizontalCursor),
    };
    table.bitmaps = {SharedImageStripResource()};
    return table;
}

}  // namespace

const KxResourceTable& GetSettingsResources()
{
    static const KxResourceTable table = MakeSettingsResources();
    return table;
}

void RegisterSettingsResources()
{
    static const bool registered = [] {
        KxRegisterResources(&GetSettingsResources());
        return true;
    }();
    (void)registered;
}
