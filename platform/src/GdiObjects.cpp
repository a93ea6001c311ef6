/*
 * Creates, stores and deletes the pens, brushes, fonts, bitmaps, regions and palettes that drawing
 * code names by handle. A handle carries an id, which HandleTable maps to a shared object under
 * one mutex; the flat create functions fill an object and insert it there. Functions that take a
 * handle look the object up first and return a failure value when it is not found. On top, a
 * CGdiObject registers itself for the handle it holds, while an unwrapped handle gets a temporary
 * wrapper owned by the table. Stock objects are built with the table and marked permanent, so
 * deleting them leaves them in place.
 */
#include "GdiTable.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "kxplat/Text.h"

namespace kxdraw {
namespace {

// Stock indexes are array slots, so an index passed to put() must lie below this. Slots without an
// object keep a null handle.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// Three maps share the id as key: the objects, the wrappers registered by their owners, and the
// temporary wrappers owned by the table. The mutex is not recursive, so nothing that calls back
// into the table may run while it is held.
class HandleTable {
public:
    // Never destroyed: objects held by statics of other modules may be
    // deleted after this file's statics are gone.
    static HandleTable& instance()
    {
        static HandleTable* table = new HandleTable;
        return *table;
    }

    uint32_t insert(std::shared_ptr<GdiObject> object)
    {
        std::lock_guard lock(m_mutex);
        // Ids start at 1 and count up, so 0 remains the null handle and the id of a deleted object
        // is not handed straight to the next one.
        const uint32_t id = m_nextId++;
        m_objects.emplace(id, std::move(object));
        return id;
    }

    // The shared pointer keeps the object alive for the caller even if its handle is deleted
    // meanwhile.
    std::shared_ptr<GdiObject> find(uint32_t id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_objects.find(id);
        return it == m_objects.end() ? nullptr : it->second;
    }

    bool erase(uint32_t id)
    {
        // Both locals are declared outside the locked block, so what they hold is destroyed after
        // the mutex is released. Their destructors then cannot run into a lock that this thread
        // still holds.
        std::unique_ptr<CGdiObject> wrapper;
        std::shared_ptr<GdiObject> object;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_objects.find(id);
            if (it == m_objects.end())
                return false;
            object = std::move(it->second);
            m_objects.erase(it);
            // Drops the table's entry alone; a registered wrapper belongs to whoever created it.
            m_registered.erase(id);
            if (auto w = m_temporaries.find(id); w != m_temporaries.end()) {
                wrapper = std::move(w->second);
                m_temporaries.erase(w);
            }
        }
        if (wrapper)
            wrapper->m_hObject = nullptr;  // a wrapper never deletes what it wraps
        return true;
    }

    HGDIOBJ stock(int index) const
    {
        // Needs no lock, since m_stock is written during construction and just read afterwards. An
        // index out of range gives a null handle.
        return index >= 0 && index < kStockCount ? m_stock[size_t(index)] : HGDIOBJ();
    }

    void registerWrapper(uint32_t id, CGdiObject* object)
    {
        std::lock_guard lock(m_mutex);
        // With several wrappers on one handle, as can happen with stock objects, the latest
        // registration wins.
        m_registered[id] = object;
    }

    void unregisterWrapper(uint32_t id, CGdiObject* object)
    {
        std::lock_guard lock(m_mutex);
        // The entry goes only if it still points at this wrapper. Otherwise the end of an older
        // wrapper would unregister a newer one on the same handle.
        if (auto it = m_registered.find(id); it != m_registered.end() && it->second == object)
            m_registered.erase(it);
    }

    CGdiObject* wrapperFor(HGDIOBJ handle);

private:
    HandleTable();

    std::mutex m_mutex;
    uint32_t m_nextId = 1;
    std::unordered_map<uint32_t, std::shared_ptr<GdiObject>> m_objects;
    std::unordered_map<uint32_t, CGdiObject*> m_registered;
    std::unordered_map<uint32_t, std::unique_ptr<CGdiObject>> m_temporaries;
    std::array<HGDIOBJ, kStockCount> m_stock{};
};

// The wrapper gets the class that matches the object, so callers of FromHandle can cast it to
// CPen, CBrush and so on. Types without a class of their own get a plain CGdiObject.
std::unique_ptr<CGdiObject> NewWrapperOfType(DWORD type)
{
    switch (type) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    case OBJ_PAL: return std::make_unique<CPalette>();
    default: return std::make_unique<CGdiObject>();
    }
}

// Looks for a live object, then for the owner's registered wrapper, then for a temporary one, made
// on first request. Repeated calls give the same temporary pointer until the handle is erased.
CGdiObject* HandleTable::wrapperFor(HGDIOBJ handle)
{
    std::lock_guard lock(m_mutex);
    const auto object = m_objects.find(handle.id);
    if (object == m_objects.end())
        return nullptr;
    if (auto it = m_registered.find(handle.id); it != m_registered.end())
        return it->second;
    auto& temporary = m_temporaries[handle.id];
    if (!temporary) {
        temporary = NewWrapperOfType(object->second->type);
        // Set directly instead of through Attach, which would register the wrapper and try to lock
        // the mutex already held here.
        temporary->m_hObject = handle;
    }
    return temporary.get();
}

// A 1-bit bitmap keeps its two colours as black and white pixels.
QImage MakeBitmapImage(int width, int height)
{
    // A negative size counts as zero, and the pixels start out black when no bits are loaded over
    // them.
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

std::shared_ptr<PenObject> NewPen(UINT style, int width, COLORREF color)
{
    auto pen = std::make_shared<PenObject>();
    pen->log = LOGPEN{style, POINT{width, 0}, color};
    return pen;
}

std::shared_ptr<BrushObject> NewBrush(UINT style, COLORREF color, uintptr_t hatch = 0)
{
    auto brush = std::make_shared<BrushObject>();
    // hatch holds a hatch style for BS_HATCHED and the id of the source bitmap for BS_PATTERN.
    brush->log = LOGBRUSH{style, color, hatch};
    return brush;
}

LOGFONT MakeLogFont(int height, LONG weight, BYTE pitch, const char* face)
{
    LOGFONT log{};
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfCharSet = GB2312_CHARSET;
    log.lfPitchAndFamily = pitch;
    // The structure was zeroed and the last byte is not written, so the name stays terminated even
    // when it is cut.
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return log;
}

std::shared_ptr<FontObject> NewFont(const LOGFONT& log)
{
    auto font = std::make_shared<FontObject>();
    font->log = log;
    // The structure may come from a caller whose name fills the whole array, so the end is forced
    // here.
    font->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return font;
}

// Stock objects take the first ids, in the order of their indexes.
HandleTable::HandleTable()
{
    // Writes the maps directly. Insert would call instance() again while its static is still being
    // initialised.
    auto put = [this](int index, std::shared_ptr<GdiObject> object) {
        const uint32_t id = m_nextId++;
        object->permanent = true;
        m_objects.emplace(id, std::move(object));
        m_stock[size_t(index)] = HGDIOBJ(id);
    };
    put(WHITE_BRUSH, NewBrush(BS_SOLID, RGB(255, 255, 255)));
    put(LTGRAY_BRUSH, NewBrush(BS_SOLID, RGB(192, 192, 192)));
    put(GRAY_BRUSH, NewBrush(BS_SOLID, RGB(128, 128, 128)));
    put(DKGRAY_BRUSH, NewBrush(BS_SOLID, RGB(64, 64, 64)));
    put(BLACK_BRUSH, NewBrush(BS_SOLID, RGB(0, 0, 0)));
    put(NULL_BRUSH, NewBrush(BS_NULL, 0));
    put(WHITE_PEN, NewPen(PS_SOLID, 0, RGB(255, 255, 255)));
    put(BLACK_PEN, NewPen(PS_SOLID, 0, RGB(0, 0, 0)));
    put(NULL_PEN, NewPen(PS_NULL, 0, 0));
    auto defaultBitmap = std::make_shared<BitmapObject>();  // what a new memory DC holds
    defaultBitmap->bitsPerPixel = 1;
    defaultBitmap->image = MakeBitmapImage(1, 1);
    put(kDefaultBitmapIndex, defaultBitmap);
    put(OEM_FIXED_FONT, NewFont(MakeLogFont(16, FW_NORMAL, FIXED_PITCH, "Terminal")));
    put(ANSI_FIXED_FONT, NewFont(MakeLogFont(16, FW_NORMAL, FIXED_PITCH, "Courier")));
    put(ANSI_VAR_FONT, NewFont(MakeLogFont(-12, FW_NORMAL, VARIABLE_PITCH, "宋体")));
    put(SYSTEM_FONT, NewFont(MakeLogFont(16, FW_BOLD, VARIABLE_PITCH, "System")));
    put(DEVICE_DEFAULT_FONT, NewFont(MakeLogFont(16, FW_NORMAL, VARIABLE_PITCH, "System")));
    auto palette = std::make_shared<PaletteObject>();
    palette->entries = {{0, 0, 0, 0}, {128, 0, 0, 0}, {0, 128, 0, 0}, {128, 128, 0, 0}, {0, 0, 128, 0},
                        {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0},
                        {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0},
                        {255, 0, 0, 0}, {0, 255, 0, 0}, {255, 255, 0, 0}, {0, 0, 255, 0},
                        {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0}};
    put(DEFAULT_PALETTE, palette);
    put(SYSTEM_FIXED_FONT, NewFont(MakeLogFont(16, FW_NORMAL, FIXED_PITCH, "Fixedsys")));
    put(DEFAULT_GUI_FONT, NewFont(MakeLogFont(-12, FW_NORMAL, VARIABLE_PITCH, "宋体")));
}

}  // namespace

uint32_t Insert(std::shared_ptr<GdiObject> object) { return HandleTable::instance().insert(std::move(object)); }
std::shared_ptr<GdiObject> Find(HGDIOBJ handle) { return handle ? HandleTable::instance().find(handle.id) : nullptr; }
// After this, DeleteObject reports success for the handle but keeps the object. An unknown handle
// is returned unchanged.
HGDIOBJ MakePermanent(HGDIOBJ handle)
{
    if (const auto object = Find(handle))
        object->permanent = true;
    return handle;
}
HBITMAP DefaultBitmap() { return HBITMAP(HandleTable::instance().stock(kDefaultBitmapIndex)); }
void RegisterWrapper(HGDIOBJ handle, CGdiObject* object) { HandleTable::instance().registerWrapper(handle.id, object); }
void UnregisterWrapper(HGDIOBJ handle, CGdiObject* object) { HandleTable::instance().unregisterWrapper(handle.id, object); }

std::shared_ptr<IconObject> FindIcon(HICON icon)
{
    // The dynamic cast turns a handle of some other object type into null.
    return icon ? std::dynamic_pointer_cast<IconObject>(HandleTable::instance().find(icon.id)) : nullptr;
}

HICON MakeIcon(std::shared_ptr<IconObject> icon) { return HICON(Insert(std::move(icon))); }

const QFont& FontObject::font() const
{
    // The font is resolved at first use, once even with several threads, and then cached. Changing
    // log afterwards would not change the result.
    std::call_once(m_resolved, [this] { m_font = MakeQFont(log); });
    return m_font;
}

QColor ToQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }
COLORREF ToColorRef(QRgb rgb) { return RGB(BYTE(qRed(rgb)), BYTE(qGreen(rgb)), BYTE(qBlue(rgb))); }

// text is GBK; a negative length means it ends at its null byte, any other length is taken as it
// stands.
QString FromGbk(const char* text, int length)
{
    if (!text)
        return {};
    const std::string_view gbk(text, length < 0 ? std::strlen(text) : size_t(length));
    return QString::fromStdU16String(kx::GbkToUtf16(gbk));
}

QFont MakeQFont(const LOGFONT& log)
{
    QFont font(QString::fromStdString(KxResolveFontFace(log.lfFaceName)));
    // Both scales run from 100 to 900, so the number carries over: 0 means normal and 1000 becomes
    // 900.
    font.setWeight(QFont::Weight(std::clamp<int>(log.lfWeight ? log.lfWeight : FW_NORMAL, 100, 900)));
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    font.setStrikeOut(log.lfStrikeOut != 0);
    font.setKerning(false);
    if (log.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    if (log.lfHeight < 0) {
        // A negative height is the character size without internal leading, which a pixel size
        // expresses directly: -12 gives 12 pixels.
        font.setPixelSize(std::max(1, -log.lfHeight));
    } else {
        // A positive height is the cell height (ascent + descent); a zero one
        // the default cell of 16 pixels.
        const int cell = log.lfHeight ? log.lfHeight : 16;
        // The cell is measured at 100 pixels and scaled down, with half the divisor added to
        // round. If 100 pixels give a cell of 125, a cell of 16 becomes (1600 + 62) / 125 = 13
        // pixels.
        font.setPixelSize(100);
        const QFontMetrics metrics(font);
        const int cell100 = std::max(1, metrics.ascent() + metrics.descent());
        font.setPixelSize(std::max(1, (cell * 100 + cell100 / 2) / cell100));
    }
    return font;
}

}  // namespace kxdraw

using namespace kxdraw;

// Gives the asked name if it is installed, ignoring case, else a fixed fallback; a null face also
// falls back. The list is read once, so families added later are not noticed here, and
// QFontDatabase needs the QGuiApplication to exist before the first call.
std::string KxResolveFontFace(const char* face)
{
    static const QStringList installed = QFontDatabase::families();
    const QString name = FromGbk(face ? face : "").trimmed();
    if (!name.isEmpty() && installed.contains(name, Qt::CaseInsensitive))
        return name.toStdString();
    return "WenQuanYi Micro Hei";
}

// Tells whether the face itself is installed, without the fallback, and asks the font database
// afresh on each call.
BOOL KxFontFamilyExists(LPCSTR face)
{
    const QString name = FromGbk(face ? face : "").trimmed();
    return !name.isEmpty() && QFontDatabase::families().contains(name, Qt::CaseInsensitive) ? TRUE : FALSE;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // The style bits above PS_STYLE_MASK are ignored in this check but stay in the stored style. A
    // negative width becomes 0.
    if ((UINT(style) & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return nullptr;
    return Make<HPEN>(NewPen(UINT(style), std::max(width, 0), color));
}

HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    return logPen ? CreatePen(int(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) { return Make<HBRUSH>(NewBrush(BS_SOLID, color)); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return Make<HBRUSH>(NewBrush(BS_HATCHED, color, uintptr_t(hatch)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    const auto source = FindAs<BitmapObject>(bitmap);
    if (!source || source->image.isNull())
        return nullptr;
    // The bitmap's id goes into lbHatch, where CreateBrushIndirect reads it back for BS_PATTERN.
    auto brush = NewBrush(BS_PATTERN, 0, bitmap.id);
    // The pixels are copied, so drawing into the bitmap later or deleting it does not alter the
    // brush. A bottom-up image is flipped to put its top row first.
    brush->pattern = source->bottomUp ? source->image.mirrored() : source->image.copy();
    return Make<HBRUSH>(brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush)
        return nullptr;
    switch (logBrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(logBrush->lbColor);
    // Returns the shared stock brush instead of a new one; as it is permanent, a caller's
    // DeleteObject does not remove it.
    case BS_NULL: return HBRUSH(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(int(logBrush->lbHatch), logBrush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(uint32_t(logBrush->lbHatch)));
    default: return nullptr;
    }
}

HFONT CreateFontIndirect(const LOGFONT* logFont) { return logFont ? Make<HFONT>(NewFont(*logFont)) : nullptr; }

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName)
{
    // The values must follow the field order of LOGFONT. The empty last element zeroes the name,
    // so the bounded copy below leaves it terminated.
    LOGFONT log{height, width, escapement, orientation, weight, BYTE(italic), BYTE(underline), BYTE(strikeOut),
                BYTE(charSet), BYTE(outPrecision), BYTE(clipPrecision), BYTE(quality), BYTE(pitchAndFamily), {}};
    if (faceName)
        std::strncpy(log.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&log);
}

namespace {

// Copies rows of the bitmap format (padded to 16 bits) into the image.
void LoadBitmapRows(QImage& image, int bitsPerPixel, const uint8_t* bits)
{
    const int width = image.width();
    // Bits are rounded up to whole 16-bit words: 17 pixels at 1 bit take 4 bytes, 3 pixels at 24
    // bits take 10. The caller's buffer must hold this many bytes for each row.
    const int stride = ((width * bitsPerPixel + 15) / 16) * 2;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = bits + size_t(y) * size_t(stride);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 1) {
                // The leftmost pixel sits in the highest bit: x = 10 reads bit 5 of byte 1. A set
                // bit becomes white, a clear one black.
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
            } else {
                // The bytes lie in the order blue, green, red; a fourth byte at 32 bits is ignored
                // and the pixel is made opaque.
                const uint8_t* p = row + x * (bitsPerPixel / 8);
                out[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    const UINT depth = planes * bitsPerPixel;
    // Large enough for a page at printer resolution; beyond that an allocation would only fail later.
    constexpr int kMaxSide = 1 << 15;
    // The side limit alone would still admit 32768 by 32768, so the area is capped too: 8192 by
    // 8192 just fits.
    constexpr int64_t kMaxPixels = int64_t(1) << 26;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || int64_t(width) * height > kMaxPixels ||
        (depth != 1 && depth != 24 && depth != 32))
        return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    // 24-bit input is widened, so GetObject later reports 32 bits for it. A 1-bit bitmap also uses
    // 32-bit pixels inside but keeps its depth on record.
    bitmap->bitsPerPixel = depth == 1 ? 1 : 32;
    bitmap->image = MakeBitmapImage(width, height);
    if (bits && width > 0 && height > 0)
        LoadBitmapRows(bitmap->image, int(depth), static_cast<const uint8_t*>(bits));
    return Make<HBITMAP>(bitmap);
}

namespace {

HRGN MakeRegion(QRegion region)
{
    auto object = std::make_shared<RegionObject>();
    object->region = std::move(region);
    return Make<HRGN>(object);
}

// Takes corners in any order. The right and bottom edges are exclusive while QRect's corner is
// inclusive, hence the -1: (10, 10, 0, 0) covers pixels 0 to 9 both ways.
QRect ToQRect(int l, int t, int r, int b) { return QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1)); }

int Complexity(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return MakeRegion(QRegion(ToQRect(left, top, right, bottom))); }

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return MakeRegion(QRegion(ToQRect(left, top, right, bottom), QRegion::Ellipse));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    QPainterPath path;
    // The corner ellipse is given by its full width and height, while Qt wants radii, so both are
    // halved.
    path.addRoundedRect(QRectF(ToQRect(left, top, right, bottom)), ellipseWidth / 2.0, ellipseHeight / 2.0);
    return MakeRegion(QRegion(path.toFillPolygon().toPolygon()));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 0)
        return nullptr;
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    // Any mode other than WINDING fills by the odd-even rule.
    return MakeRegion(QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    if (!logPalette)
        return nullptr;
    auto palette = std::make_shared<PaletteObject>();
    // Copies palNumEntries entries, so the caller's variable-length array must really hold that
    // many.
    palette->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    return Make<HPALETTE>(palette);
}

// dst must already be a region; it is overwritten, not created, and may also be one of the
// sources. b may be missing for RGN_COPY. An unknown mode returns RGN_ERROR with dst unchanged.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode)
{
    const auto target = FindAs<RegionObject>(dst);
    const auto first = FindAs<RegionObject>(a);
    const auto second = FindAs<RegionObject>(b);
    if (!target || !first || (mode != RGN_COPY && !second))
        return RGN_ERROR;
    switch (mode) {
    case RGN_AND: target->region = first->region.intersected(second->region); break;
    case RGN_OR: target->region = first->region.united(second->region); break;
    case RGN_XOR: target->region = first->region.xored(second->region); break;
    case RGN_DIFF: target->region = first->region.subtracted(second->region); break;
    case RGN_COPY: target->region = first->region; break;
    default: return RGN_ERROR;
    }
    return Complexity(target->region);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    const auto object = FindAs<RegionObject>(region);
    return object && object->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    const auto object = FindAs<RegionObject>(region);
    return object && rect && object->region.intersects(ToQRect(rect->left, rect->top, rect->right, rect->bottom));
}

int GetRgnBox(HRGN region, RECT* box)
{
    const auto object = FindAs<RegionObject>(region);
    if (!object || !box)
        return RGN_ERROR;
    // QRect's right and bottom name the last pixel inside, so 1 is added for the exclusive edges:
    // pixels 0 to 9 give 10. An empty region gives all zeros.
    const QRect r = object->region.boundingRect();
    *box = r.isEmpty() ? RECT{0, 0, 0, 0} : RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return Complexity(object->region);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    const auto object = FindAs<RegionObject>(region);
    if (!object)
        return RGN_ERROR;
    object->region.translate(dx, dy);
    return Complexity(object->region);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    const auto first = FindAs<RegionObject>(a);
    const auto second = FindAs<RegionObject>(b);
    // Two handles that name no region do not count as equal.
    return first && second && first->region == second->region;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    const auto object = FindAs<RegionObject>(region);
    if (!object)
        return FALSE;
    // The region is replaced inside the existing object, so the handle stays the same for all who
    // hold it.
    object->region = QRegion(ToQRect(left, top, right, bottom));
    return TRUE;
}

HGDIOBJ GetStockObject(int index) { return HandleTable::instance().stock(index); }

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    const auto found = Find(object);
    if (!found)
        return FALSE;
    // erase drops the table's reference; code that still holds the shared pointer keeps the object
    // until it lets go.
    return found->permanent ? TRUE : HandleTable::instance().erase(object.id);
}

DWORD GetObjectType(HGDIOBJ object)
{
    const auto found = Find(object);
    return found ? found->type : 0;
}

namespace {

// A null buffer asks for the size needed. Otherwise at most size bytes are copied, so a short
// buffer gets the beginning of the structure and the return value tells how much.
template <class T>
int CopyOut(const T& value, int size, void* buffer)
{
    if (!buffer)
        return int(sizeof(T));
    const int n = std::min<int>(size, int(sizeof(T)));
    if (n <= 0)
        return 0;
    std::memcpy(buffer, &value, size_t(n));
    return n;
}

BITMAP DescribeBitmap(BitmapObject& bitmap)
{
    const int bpp = bitmap.bitsPerPixel;
    const int width = bitmap.image.width();
    // The row size uses the same 16-bit padding as LoadBitmapRows. The bits pointer refers into
    // the object's own dibBits and is null for a bitmap without them, so it must not outlive the
    // bitmap.
    return BITMAP{0, width, bitmap.image.height(), ((width * bpp + 15) / 16) * 2, 1, WORD(bpp),
                  bitmap.dibBits.empty() ? nullptr : bitmap.dibBits.data()};
}

}  // namespace

int GetObject(HGDIOBJ object, int size, void* buffer)
{
    const auto found = Find(object);
    if (!found)
        return 0;
    // The stored type selects the cast, so it must match the real class of the object. A palette
    // yields just its entry count as a WORD; regions and icons yield 0.
    switch (found->type) {
    case OBJ_PEN: return CopyOut(static_cast<PenObject&>(*found).log, size, buffer);
    case OBJ_BRUSH: return CopyOut(static_cast<BrushObject&>(*found).log, size, buffer);
    case OBJ_FONT: return CopyOut(static_cast<FontObject&>(*found).log, size, buffer);
    case OBJ_BITMAP: return CopyOut(DescribeBitmap(static_cast<BitmapObject&>(*found)), size, buffer);
    case OBJ_PAL: return CopyOut(WORD(static_cast<PaletteObject&>(*found).entries.size()), size, buffer);
    default: return 0;
    }
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    const auto object = FindAs<PaletteObject>(palette);
    if (!object)
        return 0;
    const size_t total = object->entries.size();
    if (!entries)
        return UINT(total);
    if (start >= total)
        return 0;
    // Clipped to what is left: with 20 entries, start 16 and count 10, 4 are copied.
    const UINT n = UINT(std::min<size_t>(count, total - start));
    std::copy_n(object->entries.begin() + start, n, entries);
    return n;
}

// ---- framework classes ----

CGdiObject::~CGdiObject() { DeleteObject(); }

// The result may be a temporary wrapper owned by the table, so callers must not delete it or keep
// it beyond the life of the handle.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    return object ? HandleTable::instance().wrapperFor(object) : nullptr;
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    // A failed creation passes a null handle, and the wrapper then keeps the object it had.
    if (!object)
        return FALSE;
    DeleteObject();  // attaching over a live object would leak it
    m_hObject = object;
    RegisterWrapper(object, this);
    return TRUE;
}

// Gives the handle to the caller, who must now delete it; the wrapper is left empty.
HGDIOBJ CGdiObject::Detach()
{
    const HGDIOBJ object = m_hObject;
    if (object)
        UnregisterWrapper(object, this);
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach comes first, so the wrapper is unregistered and empty before the object goes. A stock
    // object is merely let go, as it is permanent.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index)
{
    const HGDIOBJ object = GetStockObject(index);
    return object ? Attach(object) : FALSE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? Attach(::CreatePatternBrush(*bitmap)) : FALSE;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    // The result goes into this wrapper's region, which must have been created beforehand.
    return ::CombineRgn(*this, a ? HRGN(*a) : HRGN(), b ? HRGN(*b) : HRGN(), mode);
}

int CPalette::GetEntryCount() const
{
    WORD count = 0;
    // GetObject returns 0 on failure, which makes the count 0 as well.
    return GetObject(sizeof(count), &count) ? count : 0;
}

CSize CBitmap::GetBitmapDimension() const
{
    BITMAP info{};
    // Gives the size in pixels, or an empty size when there is no bitmap.
    return GetBitmap(&info) ? CSize(info.bmWidth, info.bmHeight) : CSize();
}
