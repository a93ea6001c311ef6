// Device contexts: the handle table, targets, attributes, mapping and clipping.
#include "DcState.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "kxplat/SystemMetrics.h"

namespace kxdraw {
namespace {

// Implements device contexts: a table maps HDC numbers to DcObject records, and the global
// functions and CDC methods look the record up anew for each operation, so a deleted handle makes
// them fail instead of reaching freed state. Selected objects, colours, mapping and clip live
// together in the record's attr, which SaveDC copies and RestoreDC puts back as a whole. Drawing
// goes through DcObject::paint, which combines the target image, clip, mapping and raster
// operation before it calls the drawing function. Clip regions are kept in device coordinates
// relative to the DC's area, while callers pass rectangles in logical ones. A CDC owns the DC
// attached to it, whereas temporary wrappers are owned by the record.
class DcTable {
public:
    // Never destroyed, like the object table: a static CDC may outlive it.
    static DcTable& instance()
    {
        static DcTable* table = new DcTable;
        return *table;
    }

    HDC insert(std::shared_ptr<DcObject> dc)
    {
        std::lock_guard lock(m_mutex);
        // Numbering starts at 1 because a zero handle means "no DC" to FindDc. Numbers are not
        // handed out again after a delete, so an old handle does not reach a newer DC until the
        // counter wraps.
        const uint32_t id = m_nextId++;
        m_dcs.emplace(id, std::move(dc));
        return HDC(id);
    }

    std::shared_ptr<DcObject> find(HDC dc)
    {
        // The shared pointer is copied under the lock, so the record outlives a delete made while
        // the caller is still using it.
        std::lock_guard lock(m_mutex);
        const auto it = m_dcs.find(dc.id);
        return it == m_dcs.end() ? nullptr : it->second;
    }

    std::shared_ptr<DcObject> erase(HDC dc)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_dcs.find(dc.id);
        if (it == m_dcs.end())
            return nullptr;
        // The record is handed out instead of being destroyed here. Its temporary wrapper is a
        // CDC, whose destructor can come back to this table, and the mutex can't be locked twice
        // by one thread.
        auto object = std::move(it->second);
        m_dcs.erase(it);
        return object;
    }

private:
    std::mutex m_mutex;
    uint32_t m_nextId = 1;
    std::unordered_map<uint32_t, std::shared_ptr<DcObject>> m_dcs;
};

template <class T, class Handle>
Selected<T, Handle> SelectStock(int index)
{
    // Both parts are kept: the handle is what SelectObject returns later, the object is what
    // drawing uses.
    const Handle handle(GetStockObject(index));
    return {handle, FindAs<T>(handle)};
}

QPainter::CompositionMode CompositionForRop2(int rop2)
{
    switch (rop2) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    // Qt names the negated forms by their expansion: not (pen and screen) equals (not pen) or (not
    // screen). The next case follows the same rule with "and" and "or" exchanged.
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    // Over, not Source: the gaps of hatch and pattern brushes keep what is under them.
    default: return QPainter::CompositionMode_SourceOver;
    }
}

int ClipComplexity(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

DcObject::DcObject(DcKind kind) : kind(kind)
{
    attr.pen = SelectStock<PenObject, HPEN>(BLACK_PEN);
    attr.brush = SelectStock<BrushObject, HBRUSH>(WHITE_BRUSH);
    attr.font = SelectStock<FontObject, HFONT>(SYSTEM_FONT);
    // A memory DC starts with the default bitmap selected, so there is a previous handle to return
    // when the first real bitmap is selected.
    if (kind == DcKind::Memory)
        attr.bitmap = {DefaultBitmap(), FindAs<BitmapObject>(DefaultBitmap())};
    attr.palette = HPALETTE(GetStockObject(DEFAULT_PALETTE));
}

QImage* DcObject::image() const
{
    // A display DC has no pixels. paint then returns false and ReadDevicePixels returns an empty
    // image.
    switch (kind) {
    case DcKind::Memory: return attr.bitmap.object ? &attr.bitmap.object->image : nullptr;
    case DcKind::Surface: return surface ? surface->image() : nullptr;
    case DcKind::Display: return nullptr;
    }
    return nullptr;
}

QRect DcObject::area() const
{
    // A surface DC may cover just a part of its image. The top left of this rectangle is the DC's
    // device point (0, 0), so it has to be added when going from device to image coordinates.
    if (kind == DcKind::Surface)
        return surface ? surface->area() : QRect();
    const QImage* pixels = image();
    return pixels ? pixels->rect() : QRect();
}

bool DcObject::bottomUp() const
{
    if (kind == DcKind::Surface)
        return surface && surface->bottomUp();
    return kind == DcKind::Memory && attr.bitmap.object && attr.bitmap.object->bottomUp;
}

bool DcObject::monochrome() const
{
    return kind == DcKind::Memory && attr.bitmap.object && attr.bitmap.object->bitsPerPixel == 1;
}

QTransform DcObject::mapping() const
{
    // The text mode only shifts: the extents play no part in it.
    if (attr.mapMode == MM_TEXT)
        return QTransform::fromTranslate(attr.viewportOrg.x() - attr.windowOrg.x(), attr.viewportOrg.y() - attr.windowOrg.y());
    const double sx = double(attr.viewportExt.width()) / attr.windowExt.width();
    const double sy = double(attr.viewportExt.height()) / attr.windowExt.height();
    // This is device = (logical - windowOrg) * scale + viewportOrg in matrix form. With window
    // extent 1000, viewport extent 500, window origin 100 and viewport origin 10, the scale is 0.5
    // and the offset 10 - 50 = -40, so logical 300 maps to 110. Extents of opposite sign flip the
    // axis.
    return QTransform(sx, 0, 0, sy, attr.viewportOrg.x() - attr.windowOrg.x() * sx,
                      attr.viewportOrg.y() - attr.windowOrg.y() * sy);
}

QRect DcObject::toDeviceRect(const RECT& logical) const
{
    // A flipped axis swaps the corners, so they are sorted below. The -1 is there because RECT
    // excludes its right and bottom edges while QRect(QPoint, QPoint) includes them: 0 to 10
    // becomes 0 to 9, still 10 wide.
    const QPoint a = toDevice(QPoint(logical.left, logical.top));
    const QPoint b = toDevice(QPoint(logical.right, logical.bottom));
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

QRegion DcObject::drawableRegion() const
{
    const QRect bounds(QPoint(0, 0), area().size());
    QRegion region(bounds);
    if (kind == DcKind::Surface && surface) {
        // An empty visible region is taken as "no restriction", not as "nothing visible".
        const QRegion visible = surface->visibleRegion();
        if (!visible.isEmpty())
            region &= visible;
    }
    if (attr.clip)
        region &= *attr.clip;
    return region;
}

bool DcObject::paint(const std::function<void(QPainter&)>& draw, bool logical, const QRect* changedDevice)
{
    QImage* pixels = image();
    if (!pixels || pixels->isNull())
        return false;
    const QRegion drawable = drawableRegion();
    // Everything being clipped away counts as success; false is returned only when there is no
    // image to draw on.
    if (drawable.isEmpty())
        return true;
    const QRect target = area();
    QPainter painter(pixels);
    // A bottom-up image stores its last row first. With height 100, y becomes 100 - y, so device
    // row 0 lands in memory row 99.
    if (bottomUp())
        painter.setTransform(QTransform(1, 0, 0, -1, 0, pixels->height()));
    // Moves the origin to the DC's area. This has to come before the clip, which is relative to
    // that origin.
    painter.translate(target.topLeft());
    // Qt reads a clip region in the painter's current coordinates. Set after the mapping below,
    // the device region would be scaled and shifted a second time.
    painter.setClipRegion(drawable);
    // The true argument adds the mapping to the flip and shift already set; without it they would
    // be replaced.
    if (logical)
        painter.setTransform(mapping(), true);
    painter.setCompositionMode(CompositionForRop2(attr.rop2));
    draw(painter);
    // Painting is ended before the surface hears of the change, so the image is complete by then.
    painter.end();
    if (kind == DcKind::Surface && surface) {
        // A caller that knows what it touched can narrow the report; otherwise all of the drawable
        // bounds count as changed. Both are in device coordinates and are shifted to image
        // coordinates for the surface.
        QRect changed = changedDevice ? drawable.boundingRect() & *changedDevice : drawable.boundingRect();
        if (!changed.isEmpty())
            surface->changed(changed.translated(target.topLeft()));
    }
    return true;
}

QFont DcObject::font() const
{
    return attr.font.object ? attr.font.object->font() : QFont();
}

std::shared_ptr<DcObject> FindDc(HDC dc) { return dc ? DcTable::instance().find(dc) : nullptr; }

QImage ReadDevicePixels(const DcObject& dc, const QRect& deviceRect)
{
    const QImage* pixels = dc.image();
    if (!pixels || pixels->isNull())
        return {};
    QRect inImage = deviceRect.translated(dc.area().topLeft());
    if (dc.bottomUp()) {
        // Device row y is stored in row height - 1 - y. With height 100, rows 10 to 19 are stored
        // in rows 80 to 89, so the top becomes 99 - 19 = 80. The copy is then mirrored to put its
        // top row first.
        inImage.moveTop(pixels->height() - 1 - inImage.bottom());
        return pixels->copy(inImage).mirrored();
    }
    // The whole image is shared, not copied: a back buffer blitted to its
    // window each paint would otherwise be copied each time.
    if (inImage == pixels->rect())
        return *pixels;
    // The result has the size asked for even where the rectangle leaves the image; Qt fills those
    // pixels with zero.
    return pixels->copy(inImage);
}

}  // namespace kxdraw

using namespace kxdraw;

HDC KxCreateSurfaceDC(std::shared_ptr<KxSurface> surface)
{
    auto dc = std::make_shared<DcObject>(DcKind::Surface);
    dc->surface = std::move(surface);
    return DcTable::instance().insert(std::move(dc));
}

void KxSetDCSurface(HDC dc, std::shared_ptr<KxSurface> surface)
{
    // Only the target changes: the attributes and saved levels of the DC stay. Handles of other
    // kinds are ignored.
    if (const auto object = FindDc(dc); object && object->kind == DcKind::Surface)
        object->surface = std::move(surface);
}

HDC CreateCompatibleDC(HDC)
{
    // The argument is ignored, so a null or unknown DC works too. The new DC can be drawn on in
    // full only after a larger bitmap has been selected into it.
    return DcTable::instance().insert(std::make_shared<DcObject>(DcKind::Memory));
}

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*)
{
    // Only the display driver is known, in upper or lower case. The resulting DC serves for
    // queries such as GetDeviceCaps, not for drawing.
    if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        return nullptr;
    return DcTable::instance().insert(std::make_shared<DcObject>(DcKind::Display));
}

BOOL DeleteDC(HDC dc)
{
    // The record leaves the table first, and this local pointer keeps it alive until the wrappers
    // below have been cleared.
    const auto object = DcTable::instance().erase(dc);
    if (!object)
        return FALSE;
    // The wrapper is destroyed together with the record. With its handle still set, its destructor
    // would try to delete the DC again.
    if (object->temporaryWrapper)
        object->temporaryWrapper->m_hDC = object->temporaryWrapper->m_hAttribDC = nullptr;
    // The attached CDC lives on, so it has to forget the handle, or it would go on using a deleted
    // DC.
    if (object->attached)
        object->attached->m_hDC = object->attached->m_hAttribDC = nullptr;
    return TRUE;
}

namespace {

template <class T, class Handle>
HGDIOBJ Replace(Selected<T, Handle>& slot, HGDIOBJ object)
{
    // The object is looked up before the slot is touched, so a handle of the wrong kind leaves the
    // selection unchanged.
    auto found = FindAs<T>(object);
    if (!found)
        return nullptr;
    const HGDIOBJ previous = slot.handle;
    slot = {Handle(object), std::move(found)};
    return previous;
}

}  // namespace

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    const auto target = FindDc(dc);
    if (!target)
        return nullptr;
    switch (GetObjectType(object)) {
    case OBJ_PEN: return Replace(target->attr.pen, object);
    case OBJ_BRUSH: return Replace(target->attr.brush, object);
    case OBJ_FONT: return Replace(target->attr.font, object);
    case OBJ_BITMAP:
        // Only a memory DC holds a bitmap.
        return target->kind == DcKind::Memory ? Replace(target->attr.bitmap, object) : nullptr;
    case OBJ_REGION: {
        const auto region = FindAs<RegionObject>(object);
        // The region is copied in device coordinates, so changing or deleting the region object
        // later does not alter the clip.
        target->attr.clip = region->region;
        // For a region the result is a complexity code in the form of a handle, not the previous
        // object, so it can't be selected back.
        return HGDIOBJ(uint32_t(ClipComplexity(region->region)));
    }
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    const auto target = FindDc(dc);
    if (!target)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return target->attr.pen.handle;
    case OBJ_BRUSH: return target->attr.brush.handle;
    case OBJ_FONT: return target->attr.font.handle;
    case OBJ_BITMAP: return target->attr.bitmap.handle;
    case OBJ_PAL: return target->attr.palette;
    default: return nullptr;
    }
}

namespace kxdraw {

void MarkPrinterPage(HDC dc, QSize paper)
{
    // From here on GetDeviceCaps reports this paper size in place of the screen size.
    if (const auto target = FindDc(dc))
        target->printerPage = paper;
}

}  // namespace kxdraw

int GetDeviceCaps(HDC dc, int index)
{
    const auto target = FindDc(dc);
    if (!target)
        return 0;
    constexpr int kDpi = 96;
    const QSize device = target->printerPage.value_or(QSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    const int width = device.width(), height = device.height();
    switch (index) {
    case HORZRES: return width;
    case VERTRES: return height;
    // Pixels to millimetres at 25.4 mm an inch, with both factors times ten to stay in integers:
    // 1920 * 254 / 960 = 508. The division drops the fraction, so 800 pixels give 211.
    case HORZSIZE: return width * 254 / (kDpi * 10);
    case VERTSIZE: return height * 254 / (kDpi * 10);
    case BITSPIXEL: return target->monochrome() ? 1 : 32;
    case PLANES: return 1;
    // -1 is the usual answer of devices with more than 8 bits per pixel.
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    default: return 0;
    }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    // Always a colour bitmap, even for a memory DC still holding its 1 x 1
    // monochrome default: callers want a picture they can draw in colour.
    return FindDc(dc) ? CreateBitmap(width, height, 1, 32, nullptr) : nullptr;
}

// ---- CDC: lifecycle ----

CDC::~CDC()
{
    // A CDC deletes the DC it still holds. Call Detach first if the DC has to outlive the object.
    if (m_hDC)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC dc)
{
    const auto object = FindDc(dc);
    if (!object)
        return nullptr;
    // The attached CDC comes first, so callers get the very object that owns the DC. Otherwise one
    // wrapper is made on first use and returned again on later calls. The record owns it, so
    // callers must not delete it or keep it beyond the DC's life.
    if (object->attached)
        return object->attached;
    if (!object->temporaryWrapper) {
        object->temporaryWrapper = std::make_unique<CDC>();
        object->temporaryWrapper->m_hDC = object->temporaryWrapper->m_hAttribDC = dc;
    }
    return object->temporaryWrapper.get();
}

BOOL CDC::Attach(HDC dc)
{
    // The new handle is checked before the old DC is deleted, so a failed Attach leaves this
    // object as it was. This also covers the null handle of a failed create call.
    const auto object = FindDc(dc);
    if (!object)
        return FALSE;
    if (m_hDC)
        DeleteDC();
    m_hDC = m_hAttribDC = dc;
    object->attached = this;
    return TRUE;
}

HDC CDC::Detach()
{
    const HDC dc = m_hDC;
    // The link is cleared only if it points here, since a temporary wrapper may be detaching a DC
    // that is attached to another CDC.
    if (const auto object = FindDc(dc); object && object->attached == this)
        object->attached = nullptr;
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach clears the members before the record goes. If this object is the DC's temporary
    // wrapper, the call can destroy it as well, so no member may be used afterwards.
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : HDC())); }

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    return Attach(::CreateDC(driver, device, output, initData));
}

int CDC::SaveDC()
{
    const auto dc = FindDc(m_hDC);
    if (!dc)
        return 0;
    // The copy takes in the selected objects, colours, mapping and clip. The level returned counts
    // from 1, which leaves 0 to mean failure.
    dc->saved.push_back(dc->attr);
    return int(dc->saved.size());
}

BOOL CDC::RestoreDC(int savedLevel)
{
    const auto dc = FindDc(m_hDC);
    if (!dc)
        return FALSE;
    const int depth = int(dc->saved.size());
    // Negative levels count back from the newest: with 3 saved, -1 is level 3 and -2 is level 2.
    // Zero and levels beyond the depth are refused by the next test.
    const int level = savedLevel < 0 ? depth + 1 + savedLevel : savedLevel;
    if (level < 1 || level > depth)
        return FALSE;
    dc->attr = dc->saved[size_t(level - 1)];
    // The restored level and those above it are dropped: after restoring level 2 of 3, only level
    // 1 is left. The copy above has to come first, because this removes its source.
    dc->saved.resize(size_t(level - 1));
    return TRUE;
}

// ---- CDC: objects ----

CPen* CDC::SelectObject(CPen* pen) { return pen ? CPen::FromHandle(HPEN(::SelectObject(m_hDC, *pen))) : nullptr; }
// A null pointer selects nothing and returns null. Otherwise the object selected before is
// returned, for the caller to select back when done.
CBrush* CDC::SelectObject(CBrush* brush) { return brush ? CBrush::FromHandle(HBRUSH(::SelectObject(m_hDC, *brush))) : nullptr; }
CFont* CDC::SelectObject(CFont* font) { return font ? CFont::FromHandle(HFONT(::SelectObject(m_hDC, *font))) : nullptr; }
CBitmap* CDC::SelectObject(CBitmap* bitmap) { return bitmap ? CBitmap::FromHandle(HBITMAP(::SelectObject(m_hDC, *bitmap))) : nullptr; }

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return object ? CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject)) : nullptr;
}

int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectStockObject(int index)
{
    const HGDIOBJ object = GetStockObject(index);
    return object ? CGdiObject::FromHandle(::SelectObject(m_hDC, object)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(HPEN(GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(HBRUSH(GetCurrentObject(m_hDC, OBJ_BRUSH))); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(HFONT(GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(HBITMAP(GetCurrentObject(m_hDC, OBJ_BITMAP))); }

CPalette* CDC::SelectPalette(CPalette* palette, BOOL)
{
    const auto dc = FindDc(m_hDC);
    // The last argument is not used. The type is checked first, so the attribute only ever
    // receives a palette handle here.
    if (!dc || !palette || GetObjectType(*palette) != OBJ_PAL)
        return nullptr;
    const HPALETTE previous = dc->attr.palette;
    dc->attr.palette = *palette;
    return CPalette::FromHandle(previous);
}

// Every pixel holds true colour: there is nothing to realise.
UINT CDC::RealizePalette() { return 0; }

// ---- CDC: attributes ----

namespace {

// Sets one attribute of the DC and returns its previous value, or fallback
// when the DC does not exist.
template <class T, class Member>
T Exchange(HDC handle, Member member, T value, T fallback)
{
    const auto dc = FindDc(handle);
    if (!dc)
        return fallback;
    // Writing through attr makes the setting part of what SaveDC and RestoreDC cover.
    T previous = dc->attr.*member;
    dc->attr.*member = value;
    return previous;
}

template <class T, class Member>
T Read(HDC handle, Member member, T fallback)
{
    const auto dc = FindDc(handle);
    return dc ? dc->attr.*member : fallback;
}

}  // namespace

COLORREF CDC::SetTextColor(COLORREF color) { return Exchange(m_hDC, &DcAttributes::textColor, color, CLR_INVALID); }
COLORREF CDC::GetTextColor() const { return Read(m_hDC, &DcAttributes::textColor, CLR_INVALID); }
COLORREF CDC::SetBkColor(COLORREF color) { return Exchange(m_hDC, &DcAttributes::bkColor, color, CLR_INVALID); }
COLORREF CDC::GetBkColor() const { return Read(m_hDC, &DcAttributes::bkColor, CLR_INVALID); }

int CDC::SetBkMode(int mode)
{
    // An unknown mode changes nothing and returns 0, which is neither of the two valid modes and
    // so can't be mistaken for a previous one.
    return mode == TRANSPARENT || mode == OPAQUE ? Exchange(m_hDC, &DcAttributes::bkMode, mode, 0) : 0;
}
int CDC::GetBkMode() const { return Read(m_hDC, &DcAttributes::bkMode, 0); }

int CDC::SetROP2(int mode)
{
    return mode >= R2_BLACK && mode <= R2_WHITE ? Exchange(m_hDC, &DcAttributes::rop2, mode, 0) : 0;
}
int CDC::GetROP2() const { return Read(m_hDC, &DcAttributes::rop2, 0); }
// Zero is a valid alignment (left and top), so a missing DC is reported with all bits set.
UINT CDC::SetTextAlign(UINT flags) { return Exchange(m_hDC, &DcAttributes::textAlign, flags, UINT(0xFFFFFFFF)); }
UINT CDC::GetTextAlign() const { return Read(m_hDC, &DcAttributes::textAlign, UINT(0xFFFFFFFF)); }

int CDC::SetPolyFillMode(int mode)
{
    return mode == ALTERNATE || mode == WINDING ? Exchange(m_hDC, &DcAttributes::polyFillMode, mode, 0) : 0;
}
int CDC::GetPolyFillMode() const { return Read(m_hDC, &DcAttributes::polyFillMode, 0); }
int CDC::SetStretchBltMode(int mode) { return Exchange(m_hDC, &DcAttributes::stretchMode, mode, 0); }
int CDC::GetStretchBltMode() const { return Read(m_hDC, &DcAttributes::stretchMode, 0); }

CPoint CDC::SetBrushOrg(int x, int y)
{
    // A missing DC yields (0, 0), which can't be told from a real previous origin.
    const QPoint previous = Exchange(m_hDC, &DcAttributes::brushOrg, QPoint(x, y), QPoint());
    return CPoint(previous.x(), previous.y());
}

// ---- CDC: mapping ----

namespace {

CPoint ToCPoint(QPoint pt) { return CPoint(pt.x(), pt.y()); }
CSize ToCSize(QSize size) { return CSize(size.width(), size.height()); }

// In the isotropic mode the viewport extent shrinks so that one logical unit
// is as wide as it is high.
void FitIsotropic(DcAttributes& attr)
{
    if (attr.mapMode != MM_ISOTROPIC)
        return;
    // The smaller scale is used for both axes, and each keeps its direction. With window 100 x 100
    // and viewport 200 x 300 the scales are 2 and 3, so the viewport becomes 200 x 200; a height
    // of -300 would become -200. SetExtent refuses zero extents, which would be divided by here.
    const double sx = double(attr.viewportExt.width()) / attr.windowExt.width();
    const double sy = double(attr.viewportExt.height()) / attr.windowExt.height();
    const double scale = std::min(std::abs(sx), std::abs(sy));
    attr.viewportExt = QSize(int(std::lround(attr.windowExt.width() * scale * (sx < 0 ? -1 : 1))),
                             int(std::lround(attr.windowExt.height() * scale * (sy < 0 ? -1 : 1))));
}

}  // namespace

int CDC::SetMapMode(int mode)
{
    const auto dc = FindDc(m_hDC);
    // Modes other than these three are refused with 0, and the current mode stays.
    if (!dc || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC))
        return 0;
    const int previous = dc->attr.mapMode;
    dc->attr.mapMode = mode;
    if (mode == MM_TEXT) {
        // The extents go back to 1 x 1, so a later switch to a scaled mode starts out at one to
        // one.
        dc->attr.windowExt = dc->attr.viewportExt = QSize(1, 1);
    }
    return previous;
}

int CDC::GetMapMode() const { return Read(m_hDC, &DcAttributes::mapMode, 0); }

CPoint CDC::SetViewportOrg(int x, int y) { return ToCPoint(Exchange(m_hDC, &DcAttributes::viewportOrg, QPoint(x, y), QPoint())); }
CPoint CDC::SetWindowOrg(int x, int y) { return ToCPoint(Exchange(m_hDC, &DcAttributes::windowOrg, QPoint(x, y), QPoint())); }
CPoint CDC::GetViewportOrg() const { return ToCPoint(Read(m_hDC, &DcAttributes::viewportOrg, QPoint())); }
CPoint CDC::GetWindowOrg() const { return ToCPoint(Read(m_hDC, &DcAttributes::windowOrg, QPoint())); }
CSize CDC::GetViewportExt() const { return ToCSize(Read(m_hDC, &DcAttributes::viewportExt, QSize())); }
CSize CDC::GetWindowExt() const { return ToCSize(Read(m_hDC, &DcAttributes::windowExt, QSize())); }

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    // The offset is added to the stored origin as it is, in viewport units, without going through
    // the mapping.
    const CPoint previous = GetViewportOrg();
    SetViewportOrg(previous.x + dx, previous.y + dy);
    return previous;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    const CPoint previous = GetWindowOrg();
    SetWindowOrg(previous.x + dx, previous.y + dy);
    return previous;
}

namespace {

// Extents are ignored in the text mode and may not be zero.
CSize SetExtent(HDC handle, QSize DcAttributes::*member, int cx, int cy)
{
    const auto dc = FindDc(handle);
    // A zero extent would make the mapping divide by zero or lose its inverse.
    if (!dc || cx == 0 || cy == 0)
        return CSize();
    const QSize previous = dc->attr.*member;
    if (dc->attr.mapMode == MM_TEXT)
        return ToCSize(previous);
    dc->attr.*member = QSize(cx, cy);
    // The fit overwrites the viewport extent, so the order of calls matters: set the window first.
    // Window 100 x 200 and then viewport 200 x 300 gives 150 x 300. Setting the viewport first
    // against a 1 x 1 window cuts it to 200 x 200, and the window then reduces it to 100 x 200.
    FitIsotropic(dc->attr);
    return ToCSize(previous);
}

}  // namespace

CSize CDC::SetViewportExt(int cx, int cy) { return SetExtent(m_hDC, &DcAttributes::viewportExt, cx, cy); }
CSize CDC::SetWindowExt(int cx, int cy) { return SetExtent(m_hDC, &DcAttributes::windowExt, cx, cy); }

namespace {

void MapPoints(HDC handle, POINT* points, int count, bool toDevice)
{
    const auto dc = FindDc(handle);
    if (!dc || !points)
        return;
    const QTransform forward = dc->mapping();
    // The matrix is worked out once for the whole array.
    const QTransform transform = toDevice ? forward : forward.inverted();
    for (int i = 0; i < count; ++i) {
        const QPointF mapped = transform.map(QPointF(points[i].x, points[i].y));
        // Rounding means a round trip need not return the same point: at scale 0.5, logical 3 maps
        // to 1.5, is rounded to 2, and comes back as 4.
        points[i] = POINT{LONG(std::lround(mapped.x())), LONG(std::lround(mapped.y()))};
    }
}

}  // namespace

void CDC::LPtoDP(POINT* points, int count) const { MapPoints(m_hDC, points, count, true); }
void CDC::DPtoLP(POINT* points, int count) const { MapPoints(m_hDC, points, count, false); }

void CDC::LPtoDP(SIZE* size) const
{
    // A size has no position, so the origin and the far corner are both mapped and subtracted,
    // which cancels the origins. The absolute value keeps sizes positive on a flipped axis.
    POINT points[2] = {{0, 0}, {size->cx, size->cy}};
    LPtoDP(points, 2);
    *size = SIZE{std::abs(points[1].x - points[0].x), std::abs(points[1].y - points[0].y)};
}

void CDC::DPtoLP(SIZE* size) const
{
    // The same two-point method as in LPtoDP, through the inverse mapping.
    POINT points[2] = {{0, 0}, {size->cx, size->cy}};
    DPtoLP(points, 2);
    *size = SIZE{std::abs(points[1].x - points[0].x), std::abs(points[1].y - points[0].y)};
}

// ---- CDC: clipping ----

namespace {

int ChangeClip(HDC handle, const std::function<QRegion(const QRegion&)>& change)
{
    const auto dc = FindDc(handle);
    if (!dc)
        return RGN_ERROR;
    // No clip means the whole area, so the first change starts from there. The result is stored as
    // a fixed region: it does not grow if the area does, until the clip is removed with
    // SelectClipRgn(nullptr).
    const QRegion current = dc->attr.clip ? *dc->attr.clip : QRegion(QRect(QPoint(0, 0), dc->area().size()));
    dc->attr.clip = change(current);
    return ClipComplexity(*dc->attr.clip);
}

}  // namespace

int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    const auto dc = FindDc(m_hDC);
    if (!dc)
        return RGN_ERROR;
    // The rectangle is converted now and kept in device coordinates, so changing the mapping later
    // does not move the clip.
    const QRect rect = dc->toDeviceRect(RECT{l, t, r, b});
    return ChangeClip(m_hDC, [&](const QRegion& clip) { return clip.intersected(rect); });
}

int CDC::ExcludeClipRect(int l, int t, int r, int b)
{
    const auto dc = FindDc(m_hDC);
    if (!dc)
        return RGN_ERROR;
    const QRect rect = dc->toDeviceRect(RECT{l, t, r, b});
    return ChangeClip(m_hDC, [&](const QRegion& clip) { return clip.subtracted(rect); });
}

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    const auto dc = FindDc(m_hDC);
    if (!dc)
        return RGN_ERROR;
    if (!region) {
        // A null region can only be copied, which removes the clip; there is nothing to combine in
        // the other modes.
        if (mode != RGN_COPY)
            return RGN_ERROR;
        dc->attr.clip.reset();
        return SIMPLEREGION;
    }
    const auto object = FindAs<RegionObject>(*region);
    if (!object)
        return RGN_ERROR;
    // Region coordinates are taken as device units: unlike the rectangles above, they do not pass
    // through the mapping.
    const QRegion& other = object->region;
    switch (mode) {
    case RGN_COPY: dc->attr.clip = other; return ClipComplexity(other);
    case RGN_AND: return ChangeClip(m_hDC, [&](const QRegion& clip) { return clip.intersected(other); });
    // With no clip set, the union starts from the whole area, so adding a region inside it leaves
    // everything drawable.
    case RGN_OR: return ChangeClip(m_hDC, [&](const QRegion& clip) { return clip.united(other); });
    case RGN_XOR: return ChangeClip(m_hDC, [&](const QRegion& clip) { return clip.xored(other); });
    case RGN_DIFF: return ChangeClip(m_hDC, [&](const QRegion& clip) { return clip.subtracted(other); });
    default: return RGN_ERROR;
    }
}

int CDC::GetClipBox(RECT* rect) const
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !rect)
        return RGN_ERROR;
    // The box takes in the surface's visible region as well as the clip, so it can be smaller than
    // what was selected.
    const QRegion drawable = dc->drawableRegion();
    // QRect includes its last row and column while RECT does not, hence the + 1 on the right and
    // bottom.
    const QRect box = drawable.boundingRect();
    *rect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    // Callers get the box in logical units; the complexity returned still describes the device
    // region.
    DPtoLP(rect);
    return ClipComplexity(drawable);
}

BOOL CDC::PtVisible(int x, int y) const
{
    const auto dc = FindDc(m_hDC);
    // The point is logical and is mapped first, since the region is in device coordinates.
    return dc && dc->drawableRegion().contains(dc->toDevice(QPoint(x, y)));
}

BOOL CDC::RectVisible(const RECT* rect) const
{
    const auto dc = FindDc(m_hDC);
    return dc && rect && dc->drawableRegion().intersects(dc->toDeviceRect(*rect));
}

// ---- fonts and bitmaps that need a DC ----

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc)
{
    if (!logFont)
        return FALSE;
    // Works on a copy, so the caller's structure keeps its height in tenths of a point.
    LOGFONT log = *logFont;
    // The divisor 720 below is 72 points an inch times 10. At 96 dpi a height of 120, or 12
    // points, gives 120 * 96 / 720 = 16, stored as -16. The negative sign asks for character
    // height instead of cell height, and the absolute value makes either sign of the input work.
    const int dpi = dc && dc->GetSafeHdc() ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // lfHeight holds tenths of a point here; it becomes a character height.
    log.lfHeight = -int(std::lround(std::abs(log.lfHeight) * dpi / 720.0));
    return CreateFontIndirect(&log);
}

BOOL CFont::CreatePointFont(int pointSize10, LPCSTR faceName, CDC* dc)
{
    // Zeroing also ends the face name: at most LF_FACESIZE - 1 bytes are copied, so the last one
    // stays zero even for a name that is too long.
    LOGFONT log{};
    log.lfHeight = pointSize10;
    log.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        std::strncpy(log.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&log, dc);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return dc ? Attach(::CreateCompatibleBitmap(*dc, width, height)) : FALSE;
}
