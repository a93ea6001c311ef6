// The layer's table of drawing objects: each handle id maps to an object held
// by shared ownership, so a DC that has it selected keeps it alive after
// DeleteObject. Only the layer's sources see this header.
#pragma once

#include <QFont>
#include <QImage>
#include <QRegion>

#include <memory>
#include <mutex>
#include <vector>

#include "kxplat/GdiObjects.h"

class CGdiObject;

namespace kxdraw {

struct GdiObject {
    explicit GdiObject(DWORD type) : type(type) {}
    virtual ~GdiObject() = default;
    const DWORD type;
    bool permanent = false;  // stock and system objects: DeleteObject leaves them
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(OBJ_PEN) {}
    LOGPEN log{};
};

struct BitmapObject;

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(OBJ_BRUSH) {}
    LOGBRUSH log{};
    QImage pattern;  // BS_PATTERN: a copy of the bitmap at creation
};

// The QFont is resolved on first use, not at creation: a font may be made by
// a static initialiser before the application object exists.
struct FontObject : GdiObject {
    FontObject() : GdiObject(OBJ_FONT) {}
    LOGFONT log{};
    const QFont& font() const;

private:
    mutable std::once_flag m_resolved;
    mutable QFont m_font;
};

// The pixels of a bitmap. A DIB section shares its pixels with the caller's
// memory: dibBits holds them and image looks at them; bottomUp tells that the
// memory stores the last row first, so drawing and reading flip rows.
struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(OBJ_BITMAP) {}
    QImage image;
    int bitsPerPixel = 32;  // 1 for a monochrome bitmap
    std::vector<uint8_t> dibBits;
    bool bottomUp = false;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(OBJ_REGION) {}
    QRegion region;
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

// Icons and cursors share the table; the type is the layer's own.
constexpr DWORD kIconType = 0x100;
struct IconObject : GdiObject {
    IconObject() : GdiObject(kIconType) {}
    QImage image;  // premultiplied ARGB: transparent where the icon is not
    QPoint hotSpot;
    int cursorShape = -1;  // the Qt cursor shape of a standard cursor, else -1
    bool shared = false;   // loaded for the run: DestroyIcon leaves it
};
std::shared_ptr<IconObject> FindIcon(HICON icon);
HICON MakeIcon(std::shared_ptr<IconObject> icon);

// Enters the object and returns its new handle id.
uint32_t Insert(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> Find(HGDIOBJ handle);
// Marks an object that DeleteObject must leave (the system colour brushes).
HGDIOBJ MakePermanent(HGDIOBJ handle);
// The 1 x 1 monochrome bitmap a memory DC starts with (a stock object kept at
// the index the stock table leaves unused).
constexpr int kDefaultBitmapIndex = 9;
HBITMAP DefaultBitmap();

template <class T>
std::shared_ptr<T> FindAs(HGDIOBJ handle)
{
    return std::dynamic_pointer_cast<T>(Find(handle));
}

template <class Handle, class T>
Handle Make(std::shared_ptr<T> object)
{
    return Handle(Insert(std::move(object)));
}

// The framework object registered for a handle (Attach) or a lasting wrapper.
void RegisterWrapper(HGDIOBJ handle, CGdiObject* object);
void UnregisterWrapper(HGDIOBJ handle, CGdiObject* object);

// QColor of a COLORREF (0x00BBGGRR).
QColor ToQColor(COLORREF color);
COLORREF ToColorRef(QRgb rgb);

// The QFont a logical font draws with.
QFont MakeQFont(const LOGFONT& log);
// GBK text to Qt's strings.
QString FromGbk(const char* text, int length = -1);

}  // namespace kxdraw
