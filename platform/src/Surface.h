// What a device context draws into. A memory DC draws into its selected
// bitmap; a window DC into a surface the window layer gives it (the window's
// back buffer), which also says where the DC's origin lies, what part is
// visible, and hears which pixels changed so the window can show them.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <memory>

#include "kxplat/GdiObjects.h"

class KxSurface {
public:
    virtual ~KxSurface() = default;

    // The pixels, or null while there are none (a window not yet shown).
    virtual QImage* image() = 0;
    // The DC's pixels inside image(): device (0, 0) is area().topLeft() and
    // nothing outside area() is drawn. The whole image by default.
    virtual QRect area();
    // The part of area() a DC may draw, in device pixels (a paint DC's update
    // region); an empty region means all of area().
    virtual QRegion visibleRegion() { return {}; }
    // Called after drawing with the image pixels that may have changed.
    virtual void changed(const QRect& imageRect) { (void)imageRect; }
    // True when the image holds the last row first (a bottom-up DIB section).
    virtual bool bottomUp() { return false; }
};

// A new DC that draws into the surface. The DC shares ownership of it.
HDC KxCreateSurfaceDC(std::shared_ptr<KxSurface> surface);
// Replaces the surface of a DC made by KxCreateSurfaceDC (a window resized
// its back buffer). The DC's attributes stay.
void KxSetDCSurface(HDC dc, std::shared_ptr<KxSurface> surface);
