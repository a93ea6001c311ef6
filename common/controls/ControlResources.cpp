#include "ControlResources.h"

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
            CBrush* oldBrush = dc.SelectObject(&white);
            CPen* oldPen = dc.SelectObject(&grey);
            dc.Ellipse(x, 0, x + kCheckSize, kCheckSize);
            dc.SelectObject(oldPen);
            dc.SelectObject(oldBrush);
        }
        if (!checked)
            continue;
        if (radio) {
            dc.FillSolidRect(x + 3, 3, 3, 3, kBlack);
        } else {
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
    dc.MoveTo(width - 3, 2);
    dc.LineTo(1, height - 2);
    dc.SelectObject(old);
}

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
        };
        return t;
    }();
    return table;
}

}  // namespace controlresources

void RegisterControlResources()
{
    static const bool registered = (KxRegisterResources(&controlresources::Table()), true);
    (void)registered;
}
