// Device contexts: pixels, blits, icons.
#include "DcState.h"

#include "kxplat/SystemMetrics.h"

namespace kxdraw {
namespace {

// Copies, fills and reads pixels of device contexts with Qt's painter. A blit looks its raster
// operation up in a table, turns both rectangles into device pixels, reads the source, matches its
// colour depth to the destination and paints it; operations that need no source become a fill. The
// transparent blit shares that path but clears the key colour before painting. Single-pixel access
// goes around the painter and addresses the image directly. Icons and bitmaps for DrawState are
// first recoloured if their state asks for it, then painted at a logical position.
enum class Operand { None, Source, Pattern };

// Operand tells Blit where the colour comes from, and mode is the Qt composition that gives the
// same result as rop.
struct RasterOp {
    DWORD rop;
    Operand operand;
    QPainter::CompositionMode mode;
};

// PATCOPY uses SourceOver, so the gaps of a hatched brush keep the destination. DSTINVERT ignores
// the brush colour, while BLACKNESS and WHITENESS depend on the brush that Blit picks for them.
constexpr RasterOp kRasterOps[] = {
    {SRCCOPY, Operand::Source, QPainter::CompositionMode_Source},
    {SRCPAINT, Operand::Source, QPainter::RasterOp_SourceOrDestination},
    {SRCAND, Operand::Source, QPainter::RasterOp_SourceAndDestination},
    {SRCINVERT, Operand::Source, QPainter::RasterOp_SourceXorDestination},
    {SRCERASE, Operand::Source, QPainter::RasterOp_SourceAndNotDestination},
    {NOTSRCCOPY, Operand::Source, QPainter::RasterOp_NotSource},
    {MERGEPAINT, Operand::Source, QPainter::RasterOp_NotSourceOrDestination},
    {PATCOPY, Operand::Pattern, QPainter::CompositionMode_SourceOver},
    {PATINVERT, Operand::Pattern, QPainter::RasterOp_SourceXorDestination},
    {DSTINVERT, Operand::None, QPainter::RasterOp_NotDestination},
    {BLACKNESS, Operand::None, QPainter::CompositionMode_Source},
    {WHITENESS, Operand::None, QPainter::CompositionMode_Source},
};

// The whole code must match. An operation that is not in the table gives null, which makes Blit
// and PatBlt return FALSE.
const RasterOp* FindRasterOp(DWORD rop)
{
    for (const RasterOp& op : kRasterOps)
        if (op.rop == rop)
            return &op;
    return nullptr;
}

// Monochrome and colour meet as the original platform has them meet: black
// source bits take the destination's text colour and white ones its
// background colour; colour pixels equal to the source's background colour
// become white in a monochrome destination, all others black.
void ConvertDepth(QImage& pixels, const DcObject& src, const DcObject& dst)
{
    // From here on rows are read as QRgb, so pixels must already be in a 32-bit format;
    // SourcePixels sees to that.
    if (src.monochrome() == dst.monochrome())
        return;
    if (src.monochrome()) {
        const QRgb fore = ToQColor(dst.attr.textColor).rgb(), back = ToQColor(dst.attr.bkColor).rgb();
        for (int y = 0; y < pixels.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                row[x] = (row[x] & 0xFFFFFF) ? back : fore;
        }
        return;
    }
    // The alpha byte is masked off on both sides, since the comparison is about colour alone.
    const QRgb key = ToQColor(src.attr.bkColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            row[x] = (row[x] & 0xFFFFFF) == key ? 0xFFFFFFFF : 0xFF000000;
    }
}

// A blit's two rectangles in device pixels, and whether the picture flips.
struct BlitGeometry {
    QRect dst;
    QRect src;
    bool mirrorX = false;
    bool mirrorY = false;
};

// Works in the logical units of each DC and returns device pixels. A null src leaves g.src empty
// and skips the clipping.
BlitGeometry Geometry(const DcObject& dst, const DcObject* src, int x, int y, int w, int h, int xs, int ys, int ws, int hs)
{
    BlitGeometry g;
    g.dst = dst.toDeviceRect(RECT{x, y, x + w, y + h});
    if (src)
        g.src = src->toDeviceRect(RECT{xs, ys, xs + ws, ys + hs});
    // Two negative widths cancel out: -10 onto -10 is not mirrored, -10 onto 10 is.
    g.mirrorX = (w < 0) != (ws < 0);
    g.mirrorY = (h < 0) != (hs < 0);
    // An unscaled blit from partly outside the source copies only what is there.
    if (src && g.src.size() == g.dst.size() && !g.mirrorX && !g.mirrorY) {
        // The destination moves by as much as the source loses. A source starting at -3 with width
        // 10 keeps 0 to 6, so a destination at 20 becomes 23 with width 7. If nothing overlaps,
        // both rectangles end up empty.
        const QRect available = g.src & QRect(QPoint(0, 0), src->area().size());
        g.dst = QRect(g.dst.topLeft() + (available.topLeft() - g.src.topLeft()), available.size());
        g.src = available;
    }
    return g;
}

// Stretches the pixels to g.dst when the sizes differ. It returns false for a null image or an
// empty destination, so callers that count those as success must test first.
bool DrawSourcePixels(DcObject& dst, const BlitGeometry& g, QImage pixels, QPainter::CompositionMode mode)
{
    if (pixels.isNull() || g.dst.isEmpty())
        return false;
    if (g.mirrorX || g.mirrorY)
        pixels = pixels.mirrored(g.mirrorX, g.mirrorY);
    // Smoothing blends neighbouring pixels, so it is kept to the HALFTONE stretch mode.
    const bool smooth = dst.attr.stretchMode == HALFTONE;
    dst.paint(
        [&](QPainter& painter) {
            painter.setCompositionMode(mode);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            painter.drawImage(g.dst, pixels);
        },
        false, &g.dst);
    return true;
}

// Returns an opaque 32-bit picture in the destination's colours, or a null image if the source
// could not be read.
QImage SourcePixels(const DcObject& src, const DcObject& dst, const QRect& rect)
{
    QImage pixels = ReadDevicePixels(src, rect);
    if (!pixels.isNull()) {
        // Must come before ConvertDepth, which casts the rows to QRgb.
        pixels = pixels.convertToFormat(QImage::Format_RGB32);
        ConvertDepth(pixels, src, dst);
    }
    return pixels;
}

BOOL Blit(HDC dstHandle, int x, int y, int w, int h, CDC* srcDc, int xs, int ys, int ws, int hs, DWORD rop)
{
    const auto dst = FindDc(dstHandle);
    const RasterOp* op = FindRasterOp(rop);
    if (!dst || !op)
        return FALSE;
    if (op->operand != Operand::Source) {
        const BlitGeometry g = Geometry(*dst, nullptr, x, y, w, h, 0, 0, w, h);
        // DSTINVERT gets the white brush too, but its mode does not look at the colour.
        QBrush brush = op->rop == BLACKNESS ? QBrush(Qt::black) : QBrush(Qt::white);
        if (op->operand == Operand::Pattern)
            brush = MakeQBrush(*dst, dst->attr.brush.object.get());
        FillDevice(*dst, g.dst, brush, op->mode);
        return TRUE;
    }
    const auto src = srcDc ? FindDc(srcDc->GetSafeHdc()) : nullptr;
    if (!src)
        return FALSE;
    const BlitGeometry g = Geometry(*dst, src.get(), x, y, w, h, xs, ys, ws, hs);
    // A blit clipped to nothing has succeeded. Without this test DrawSourcePixels would turn it
    // into FALSE.
    if (g.dst.isEmpty())
        return TRUE;
    return DrawSourcePixels(*dst, g, SourcePixels(*src, *dst, g.src), op->mode);
}

// The pixels of an icon or a bitmap for DrawState, with their transparency.
QImage StatePicture(const QImage& picture, UINT look, COLORREF monoColor)
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    if ((look & (DSS_DISABLED | DSS_MONO)) == 0)
        return result;
    // The shape: opaque pixels that are not light.
    for (int y = 0; y < result.height(); ++y) {
        // The writable scanLine detaches shared image data, so the caller's picture keeps its
        // colours.
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // An opaque grey of 128 is part of the shape and takes monoColor. Opaque white, with
            // grey 255, and a pixel with alpha 100 both become clear.
            const bool shape = qAlpha(row[x]) > 127 && qGray(row[x]) < 192;
            row[x] = shape ? (0xFF000000u | (ToQColor(monoColor).rgb() & 0xFFFFFF)) : 0;
        }
    }
    return result;
}

BOOL DrawPicture(HDC handle, POINT pt, SIZE size, const QImage& picture, UINT flags, CBrush* brush)
{
    const auto dc = FindDc(handle);
    if (!dc || picture.isNull())
        return FALSE;
    // A size with a zero or negative side means the picture's own size.
    const QSize drawn = (size.cx > 0 && size.cy > 0) ? QSize(size.cx, size.cy) : picture.size();
    const QRect target(QPoint(pt.x, pt.y), drawn);
    const auto brushObject = brush ? FindAs<BrushObject>(*brush) : nullptr;
    // The brush colours the DSS_MONO look; without a usable brush the DC's text colour does. The
    // disabled look ignores both.
    const COLORREF mono = brushObject ? brushObject->log.lbColor : dc->attr.textColor;
    dc->paint([&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (flags & DSS_DISABLED) {
            // The highlight goes first, one unit down and right, so that the shadow-coloured shape
            // covers it where they overlap and the picture looks engraved.
            painter.drawImage(target.translated(1, 1), StatePicture(picture, DSS_MONO, GetSysColor(COLOR_BTNHIGHLIGHT)));
            painter.drawImage(target, StatePicture(picture, DSS_MONO, GetSysColor(COLOR_BTNSHADOW)));
        } else {
            painter.drawImage(target, StatePicture(picture, flags & DSS_MONO, mono));
        }
    });
    return TRUE;
}

// Bottom-up bitmaps are flipped to put their top row first. An unknown handle gives a null image,
// for which DrawPicture returns FALSE.
QImage BitmapPicture(HBITMAP bitmap)
{
    const auto object = FindAs<BitmapObject>(bitmap);
    if (!object)
        return {};
    return object->bottomUp ? object->image.mirrored() : object->image;
}

// The pixel of a logical point in the DC's image, or none when the point is
// outside what the DC may draw.
std::optional<QPoint> ImagePixel(const DcObject& dc, int x, int y)
{
    const QImage* pixels = dc.image();
    const QPoint device = dc.toDevice(QPoint(x, y));
    if (!pixels || !dc.drawableRegion().contains(device))
        return std::nullopt;
    // Device coordinates count from the corner of the DC's area, image coordinates from the corner
    // of the whole image.
    QPoint inImage = device + dc.area().topLeft();
    // In an image 10 rows high, row 0 becomes row 9.
    if (dc.bottomUp())
        inImage.setY(pixels->height() - 1 - inImage.y());
    // Checked again after the shift and flip, because QImage needs coordinates inside the image
    // for direct pixel access.
    if (!pixels->rect().contains(inImage))
        return std::nullopt;
    return inImage;
}

}  // namespace
}  // namespace kxdraw

using namespace kxdraw;

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    const auto dc = FindDc(m_hDC);
    if (!dc)
        return CLR_INVALID;
    const auto pixel = ImagePixel(*dc, x, y);
    if (!pixel)
        return CLR_INVALID;
    // A monochrome bitmap keeps white for the background colour, black otherwise.
    const QRgb value = dc->monochrome() ? ((color & 0xFFFFFF) == RGB(255, 255, 255) ? 0xFFFFFFFFu : 0xFF000000u)
                                        : ToQColor(color).rgb();
    dc->image()->setPixel(*pixel, value);
    // Writing into the image bypasses paint, so the surface has to be told which pixel changed.
    if (dc->kind == DcKind::Surface && dc->surface)
        dc->surface->changed(QRect(*pixel, QSize(1, 1)));
    // Reports the colour that was stored, not the one asked for: red set on a monochrome DC comes
    // back as black.
    return ToColorRef(value);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const auto dc = FindDc(m_hDC);
    if (!dc)
        return CLR_INVALID;
    const auto pixel = ImagePixel(*dc, x, y);
    return pixel ? ToColorRef(dc->image()->pixel(*pixel)) : CLR_INVALID;
}

// Both sizes are equal in logical units, yet DCs with different mappings can give different device
// sizes, and then the picture is scaled.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    return Blit(m_hDC, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop)
{
    return Blit(m_hDC, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    const RasterOp* op = FindRasterOp(rop);
    if (!op || op->operand == Operand::Source)
        return FALSE;
    return Blit(m_hDC, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight, UINT keyColor)
{
    const auto dst = FindDc(m_hDC);
    const auto source = src ? FindDc(src->GetSafeHdc()) : nullptr;
    // Negative sizes are refused, so Geometry cannot ask for mirroring here.
    if (!dst || !source || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    const BlitGeometry g = Geometry(*dst, source.get(), x, y, width, height, xSrc, ySrc, srcWidth, srcHeight);
    QImage pixels = SourcePixels(*source, *dst, g.src);
    if (pixels.isNull())
        return TRUE;
    // SourcePixels returns a format without alpha, which could not hold the cleared pixels.
    pixels = pixels.convertToFormat(QImage::Format_ARGB32);
    // The key is compared after depth conversion, so for a monochrome source on a colour DC it is
    // matched against the destination's text and background colours.
    const QRgb key = ToQColor(keyColor).rgb() & 0xFFFFFF;
    for (int row = 0; row < pixels.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(row));
        for (int col = 0; col < pixels.width(); ++col)
            if ((line[col] & 0xFFFFFF) == key)
                line[col] = 0;
    }
    DrawSourcePixels(*dst, g, pixels, QPainter::CompositionMode_SourceOver);
    return TRUE;
}

// The zero size makes DrawPicture use the icon image's own size.
BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    const auto object = FindIcon(icon);
    return object ? DrawPicture(m_hDC, POINT{x, y}, SIZE{0, 0}, object->image, DSS_NORMAL, nullptr) : FALSE;
}

BOOL CDC::DrawState(POINT pt, SIZE size, HICON icon, UINT flags, CBrush* brush)
{
    const auto object = FindIcon(icon);
    return object ? DrawPicture(m_hDC, pt, size, object->image, flags, brush) : FALSE;
}

BOOL CDC::DrawState(POINT pt, SIZE size, HBITMAP bitmap, UINT flags, CBrush* brush)
{
    return DrawPicture(m_hDC, pt, size, BitmapPicture(bitmap), flags, brush);
}

BOOL CDC::DrawState(POINT pt, SIZE size, CBitmap* bitmap, UINT flags, CBrush* brush)
{
    return bitmap ? DrawState(pt, size, HBITMAP(*bitmap), flags, brush) : FALSE;
}
