/*
 * Draws the library's bitmaps and cursors with GDI fills and lines, and offers them to the
 * resource system as one table. Each table entry pairs an id and a size with a plain function
 * pointer, so a drawer with an extra parameter gets thin wrappers that fix its value. Table builds
 * the entries on first use and returns the same object from then on; registering and withdrawing
 * both pass its address. Where a picture has a transparent colour, its drawer fills the background
 * with it, so the drawer and the users of the picture must change together.
 */
#include "ControlResources.h"

#include <utility>

#include "kxplat/Resources.h"

namespace controlresources {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kCheckSize = 9;
constexpr int kCheckImages = 4;

// Four 9 x 9 images: empty box, checked box, empty radio, checked radio.
// Magenta is transparent; black, the greys and white take the system's
// button colours when the strip is prepared.
void DrawCheckStrip(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kMagenta);
    for (int image = 0; image < kCheckImages; ++image) {
        const int x = image * kCheckSize;
        const bool radio = image >= 2;
        const bool checked = image % 2 == 1;
        if (!radio) {
            dc.FillSolidRect(x, 0, kCheckSize, kCheckSize, kWhite);
            dc.Draw3dRect(x, 0, kCheckSize, kCheckSize, kGrey, kLight);
        } else {
            CBrush white(kWhite);
            CPen grey(PS_SOLID, 1, kGrey);
            // The old brush and pen go back before this block ends, since GDI does not delete an
            // object that is still selected into a DC.
            CBrush* oldBrush = dc.SelectObject(&white);
            CPen* oldPen = dc.SelectObject(&grey);
            // Right and bottom edges lie outside the figure, so the circle stays in its own 9
            // pixels; the corners around it keep the magenta.
            dc.Ellipse(x, 0, x + kCheckSize, kCheckSize);
            dc.SelectObject(oldPen);
            dc.SelectObject(oldBrush);
        }
        if (!checked)
            continue;
        if (radio) {
            dc.FillSolidRect(x + 3, 3, 3, 3, kBlack);
        } else {
            // The short stroke falls through (2,4), (3,5), (4,6) and the long one rises through
            // (4,5), (5,4), (6,3), relative to x; they overlap in column 4.
            for (int i = 0; i < 3; ++i)
                dc.FillSolidRect(x + 2 + i, 4 + i, 1, 2, kBlack);
            for (int i = 0; i < 3; ++i)
                dc.FillSolidRect(x + 5 + i - 1, 5 - i, 1, 2, kBlack);
        }
    }
}

// A padlock, closed or open.
void DrawLock(CDC& dc, int width, int height, bool locked)
{
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 225));
    dc.FillSolidRect(2, 6, 8, 5, RGB(96, 96, 96));
    CPen pen(PS_SOLID, 1, RGB(96, 96, 96));
    CPen* old = dc.SelectObject(&pen);
    // The body covers x 2 to 9 and y 6 to 10. Closed, the right leg at x = 8 runs down to it;
    // open, the leg at x = 10 stops at y = 3, as LineTo leaves out its end pixel, and hangs free.
    const int right = locked ? 8 : 10;
    dc.MoveTo(3, 6);
    dc.LineTo(3, 2);
    dc.LineTo(right, 2);
    dc.LineTo(right, locked ? 6 : 4);
    dc.SelectObject(old);
}

void DrawLocked(CDC& dc, int width, int height) { DrawLock(dc, width, height, true); }
void DrawUnlocked(CDC& dc, int width, int height) { DrawLock(dc, width, height, false); }

void DrawClose(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 225));
    CPen pen(PS_SOLID, 1, RGB(96, 96, 96));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(2, 2);
    dc.LineTo(width - 2, height - 2);
    // LineTo omits its end pixel, hence the uneven ends: at 12 x 12 the strokes run from (2,2) to
    // (9,9) and from (9,2) to (2,9).
    dc.MoveTo(width - 3, 2);
    dc.LineTo(1, height - 2);
    dc.SelectObject(old);
}

constexpr int kListImage = 16;
// A COLORREF keeps red in its low byte, so green and blue of 128 read as 0x808000.
constexpr COLORREF kListMask = RGB(0, 128, 128);  // 0x808000

// Two boxes on the background: empty, then ticked.
void DrawCheckBoxes(CDC& dc, int width, int height, COLORREF background)
{
    dc.FillSolidRect(0, 0, width, height, background);
    for (int image = 0; image < 2; ++image) {
        const int x = image * kListImage + 2;
        dc.FillSolidRect(x, 2, 12, 12, kGrey);
        // One step short of white: DrawListCheckBoxes has white as its background and mask, and a
        // pure white box would turn transparent with it.
        dc.FillSolidRect(x + 1, 3, 10, 10, RGB(254, 254, 254));
        if (image == 1)
            for (int i = 0; i < 6; ++i)
                dc.FillSolidRect(x + 2 + i, (i < 2 ? 6 + i : 9 - (i - 2)), 2, 2, kBlack);
    }
}

void DrawListCheckBoxes(CDC& dc, int width, int height) { DrawCheckBoxes(dc, width, height, kWhite); }
void DrawSettingsCheckBoxes(CDC& dc, int width, int height) { DrawCheckBoxes(dc, width, height, 0x0000FF); }

// A stock sheet, a folder and a block mark on the mask colour.
void DrawListImages(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kListMask);
    const COLORREF colours[] = {RGB(255, 255, 255), RGB(240, 200, 80), RGB(200, 40, 40)};
    for (int image = 0; image < 3; ++image) {
        const int x = image * kListImage;
        dc.FillSolidRect(x + 3, 2, 10, 12, kGrey);
        dc.FillSolidRect(x + 4, 3, 8, 10, colours[image]);
    }
}

// An arrow with a small sheet below it; outside the list, the sheet is crossed.
void DrawDragCursor(CDC& dc, int width, int height, bool outside)
{
    dc.FillSolidRect(0, 0, width, height, kMagenta);
    for (int y = 0; y < 12; ++y) {
        dc.FillSolidRect(0, y, y / 2 + 1, 1, kBlack);
        // White starts at column 1 and ends one short of the black row's end, which leaves a black
        // outline: row 10 is black over 0 to 5 and white over 1 to 4.
        if (y > 1)
            dc.FillSolidRect(1, y, y / 2 - 1 > 0 ? y / 2 - 1 : 0, 1, kWhite);
    }
    dc.FillSolidRect(8, 14, 12, 9, kBlack);
    dc.FillSolidRect(9, 15, 10, 7, kWhite);
    if (outside)
        for (int i = 0; i < 7; ++i)
            dc.FillSolidRect(10 + i, 15 + i, 2, 1, RGB(200, 0, 0));
}
void DrawDragInside(CDC& dc, int width, int height) { DrawDragCursor(dc, width, height, false); }
void DrawDragOutside(CDC& dc, int width, int height) { DrawDragCursor(dc, width, height, true); }

// Two arrows pointing apart across a bar.
void DrawDividerCursor(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kMagenta);
    const int mid = height / 2;
    dc.FillSolidRect(14, 4, 4, height - 8, kBlack);
    // Both heads grow from a 1-pixel tip to 9 pixels at i = 4. Columns 4 + i and 27 - i mirror
    // each other in a width of 32, so the drawing follows a changed height but not a changed
    // width.
    for (int i = 0; i < 5; ++i) {
        dc.FillSolidRect(4 + i, mid - i, 1, 2 * i + 1, kBlack);
        dc.FillSolidRect(27 - i, mid - i, 1, 2 * i + 1, kBlack);
    }
    dc.FillSolidRect(8, mid, 16, 1, kBlack);
}

// The folder bar's header button: one wide box (maximise) or two stacked (restore).
void DrawOutBarButton(CDC& dc, int width, int height, bool restore)
{
    dc.FillSolidRect(0, 0, width, height, RGB(214, 211, 206));
    const COLORREF ink = RGB(64, 64, 64);
    if (!restore) {
        dc.Draw3dRect(5, 6, 11, 10, ink, ink);
        dc.FillSolidRect(5, 7, 11, 1, ink);
        return;
    }
    dc.Draw3dRect(8, 5, 8, 7, ink, ink);
    // Wipes the corner of the rear box that the front box covers, so its lines do not show
    // through.
    dc.FillSolidRect(5, 9, 8, 7, RGB(214, 211, 206));
    dc.Draw3dRect(5, 9, 8, 7, ink, ink);
}
void DrawOutBarMaximize(CDC& dc, int width, int height) { DrawOutBarButton(dc, width, height, false); }
void DrawOutBarRestore(CDC& dc, int width, int height) { DrawOutBarButton(dc, width, height, true); }

KxPictureResource Drawn(UINT id, void (*draw)(CDC&, int, int), int width, int height)
{
    KxPictureResource picture;
    picture.id = id;
    picture.draw = draw;
    picture.width = width;
    picture.height = height;
    return picture;
}

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Controls";
        t.bitmaps = {
            Drawn(kCheckImageStripId, DrawCheckStrip, kCheckSize * kCheckImages, kCheckSize),
            Drawn(kTipLockedBitmapId, DrawLocked, 12, 12),
            Drawn(kTipUnlockedBitmapId, DrawUnlocked, 12, 12),
            Drawn(kTipCloseBitmapId, DrawClose, 12, 12),
            Drawn(kListCheckBitmapId, DrawListCheckBoxes, 2 * kListImage, kListImage),
            Drawn(kListImagesBitmapId, DrawListImages, 3 * kListImage, kListImage),
            Drawn(kSettingsCheckBitmapId, DrawSettingsCheckBoxes, 2 * kListImage, kListImage),
            Drawn(kOutBarMaximizeBitmapId, DrawOutBarMaximize, 21, 22),
            Drawn(kOutBarRestoreBitmapId, DrawOutBarRestore, 21, 22),
        };
        for (auto [id, draw] : {std::pair{UINT(kDragInsideCursorId), &DrawDragInside},
                                std::pair{UINT(kDragOutsideCursorId), &DrawDragOutside},
                                std::pair{UINT(kDividerCursorId), &DrawDividerCursor}}) {
            KxPictureResource cursor = Drawn(id, draw, 32, 32);
            cursor.transparent = kMagenta;
            t.cursors.push_back(cursor);
        }
        return t;
    }();
    return table;
}

}  // namespace controlresources

void RegisterControlResources()
{
    // The static's initialiser makes the call, once. It stays set after
    // UnregisterControlResources, so a later call does not put the table back.
    static const bool registered = (KxRegisterResources(&controlresources::Table()), true);
    (void)registered;
}

void UnregisterControlResources() { KxUnregisterResources(&controlresources::Table()); }
