// The inside of a device context: its target, the attributes SaveDC keeps, and
// the painter set-up every drawing function starts from. Only the layer's
// sources see this header.
#pragma once

#include <QPainter>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "GdiTable.h"
#include "Surface.h"
#include "kxplat/Dc.h"

namespace kxdraw {

// A selected object: its handle (returned when it is replaced) and a share of
// the object, so deleting it while selected does not free it under the DC.
template <class T, class Handle>
struct Selected {
    Handle handle;
    std::shared_ptr<T> object;
};

struct DcAttributes {
    Selected<PenObject, HPEN> pen;
    Selected<BrushObject, HBRUSH> brush;
    Selected<FontObject, HFONT> font;
    Selected<BitmapObject, HBITMAP> bitmap;  // memory DCs only
    HPALETTE palette;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    QPoint brushOrg;
    QPoint currentPosition;
    int mapMode = MM_TEXT;
    QPoint windowOrg;
    QSize windowExt{1, 1};
    QPoint viewportOrg;
    QSize viewportExt{1, 1};
    std::optional<QRegion> clip;  // device pixels; none: no clip of the DC's own
};

enum class DcKind { Memory, Surface, Display };

class DcObject {
public:
    explicit DcObject(DcKind kind);

    DcKind kind;
    std::shared_ptr<KxSurface> surface;  // DcKind::Surface
    DcAttributes attr;
    std::vector<DcAttributes> saved;
    std::unique_ptr<CDC> temporaryWrapper;  // made by CDC::FromHandle
    // A page of a print run: the device is the paper, not the screen.
    std::optional<QSize> printerPage;
    CDC* attached = nullptr;                // the CDC that Attach registered

    // The pixels drawn into (null: nothing to draw on) and the DC's area in them.
    QImage* image() const;
    QRect area() const;
    bool bottomUp() const;
    bool monochrome() const;

    // Logical -> device pixels.
    QTransform mapping() const;
    QPoint toDevice(QPoint logical) const { return mapping().map(logical); }
    QRect toDeviceRect(const RECT& logical) const;
    // Where drawing may land, in device pixels (the DC's clip, the surface's
    // visible region, the area).
    QRegion drawableRegion() const;

    // Runs draw with a painter on the target: device pixels when logical is
    // false, else logical units. changedDevice is what may change (device
    // pixels; null: the whole drawable region). Returns false when there is
    // nothing to draw on.
    bool paint(const std::function<void(QPainter&)>& draw, bool logical = true,
               const QRect* changedDevice = nullptr);

    QFont font() const;
};

// The selected brush as Qt draws it (hatch and pattern aligned to the brush
// origin); NoBrush for the null brush.
QBrush MakeQBrush(const DcObject& dc, const BrushObject* brush);
// Fills a device rectangle with a brush under a raster operation.
void FillDevice(DcObject& dc, const QRect& deviceRect, const QBrush& brush, QPainter::CompositionMode mode);

std::shared_ptr<DcObject> FindDc(HDC dc);

// Makes a DC a print run's page: its device size is the paper's.
void MarkPrinterPage(HDC dc, QSize paper);

// The pixels of a DC in a device rectangle, as a top-down image (empty when
// the DC has no pixels there). Monochrome sources keep black and white.
QImage ReadDevicePixels(const DcObject& dc, const QRect& deviceRect);

}  // namespace kxdraw
