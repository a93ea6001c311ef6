// Pictures: files, DIB sections, DIB transfers, icons and cursors.
#include "GdiTable.h"
#include "PictureCodec.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <climits>
#include <cstring>

#include "kxplat/File.h"

namespace kxdraw {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// 256 MiB, which also keeps the length within the UINT that CFile::Read takes.
constexpr ULONGLONG kMaxPictureFile = 256u << 20;

// The size test comes first so that a short buffer is never compared past its end.
bool IsPng(const void* data, size_t size)
{
    return size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

// Returns an empty vector when the path is null, the file cannot be opened, or its length is zero
// or above the limit. Callers see these cases as undecodable data.
std::vector<uint8_t> ReadWholeFile(LPCSTR path)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return {};
    const ULONGLONG length = file.GetLength();
    if (length == 0 || length > kMaxPictureFile)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    // Cut to the count really read, so a short read leaves no zero bytes at the tail.
    bytes.resize(file.Read(bytes.data(), UINT(length)));
    return bytes;
}

// Creates or truncates the target before writing, so a failed write does not leave the earlier
// contents in place.
BOOL WriteWholeFile(LPCSTR path, const void* data, size_t size)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    const BOOL written = file.Write(data, UINT(size));
    file.Close();
    return written;
}

}  // namespace

// Picks the decoder from the leading bytes and not from a file name. BMP goes to the layer's own
// DecodeBmpImage; PNG, GIF and JPEG go to Qt with the format named, so Qt does not probe for
// others. Anything else gives a null image, which MakeBitmap turns into a null handle.
QImage DecodePictureImage(const void* data, size_t size)
{
    if (!data || size < 2)
        return {};
    if (std::memcmp(data, "BM", 2) == 0)
        return DecodeBmpImage(data, size);
    const char* format = IsPng(data, size)                                           ? "PNG"
                         : size >= 3 && std::memcmp(data, "GIF", 3) == 0                ? "GIF"
                         : size >= 3 && std::memcmp(data, "\xFF\xD8\xFF", 3) == 0     ? "JPEG"
                                                                                        : nullptr;
    QImage image;
    // loadFromData takes an int length, hence the clamp before the cast.
    if (format && image.loadFromData(static_cast<const uchar*>(data), int(std::min<size_t>(size, INT32_MAX)), format))
        return image;
    return {};
}

// Brings the image to one of two 32-bit formats, so that code such as GetDIBits can read its scan
// lines as QRgb. Alpha is kept, premultiplied, only when the source has an alpha channel.
HBITMAP MakeBitmap(QImage image)
{
    if (image.isNull())
        return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->image = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                            : image.convertToFormat(QImage::Format_RGB32);
    return Make<HBITMAP>(bitmap);
}

QImage BitmapImage(HBITMAP bitmap)
{
    const auto object = FindAs<BitmapObject>(bitmap);
    if (!object)
        return {};
    // A bottom-up section stores its last row first, so mirroring restores the top-down order
    // callers expect. Both branches give an image with its own pixels.
    return object->bottomUp ? object->image.mirrored() : object->image.copy();
}

QImage IconImage(HICON icon)
{
    const auto object = FindIcon(icon);
    return object ? object->image : QImage();
}

QPoint CursorHotSpot(HCURSOR cursor)
{
    const auto object = FindIcon(cursor);
    return object ? object->hotSpot : QPoint();
}

// An unknown handle gives -1 too, the same answer as a cursor made from a picture.
int CursorShape(HCURSOR cursor)
{
    const auto object = FindIcon(cursor);
    return object ? object->cursorShape : -1;
}

}  // namespace kxdraw

using namespace kxdraw;

HBITMAP KxDecodeBmp(const void* data, size_t size) { return MakeBitmap(DecodeBmpImage(data, size)); }
HBITMAP KxDecodePicture(const void* data, size_t size) { return MakeBitmap(DecodePictureImage(data, size)); }

// A failed read needs no test here: the empty vector has size 0, which DecodePictureImage rejects,
// and the result is a null handle.
HBITMAP KxLoadPictureFile(LPCSTR path)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    return KxDecodePicture(bytes.data(), bytes.size());
}

std::vector<uint8_t> KxEncodeBmp(HBITMAP bitmap)
{
    const QImage image = BitmapImage(bitmap);
    return image.isNull() ? std::vector<uint8_t>() : EncodeBmpImage(image);
}

// The picture is encoded in memory first, so an encoding failure returns before the target file is
// opened and truncated.
BOOL KxSavePictureFile(HBITMAP bitmap, LPCSTR path, KxPictureFormat format)
{
    const QImage image = BitmapImage(bitmap);
    if (image.isNull())
        return FALSE;
    if (format == KxPictureFormat::Bmp) {
        const std::vector<uint8_t> bytes = EncodeBmpImage(image);
        return WriteWholeFile(path, bytes.data(), bytes.size());
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return FALSE;
    return WriteWholeFile(path, png.constData(), size_t(png.size()));
}

// Supports uncompressed 32-bit sections up to 32768 pixels a side. The device context, section
// handle and offset are ignored: the memory always comes from the bitmap object itself.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD)
{
    // Cleared before the checks, so the caller holds a null pointer on every failure path.
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // Widened before negating, since the lowest 32-bit height has no positive counterpart in 32
    // bits.
    const int64_t width = header.biWidth, rows = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
    if (header.biBitCount != 32 || header.biCompression != BI_RGB || width <= 0 || rows == 0 || width > (1 << 15) ||
        rows > (1 << 15))
        return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    // QImage neither copies nor owns a buffer passed to it, so dibBits must not be resized or
    // freed while the image uses it. The caller draws through the same memory by way of the
    // returned pointer.
    bitmap->dibBits.assign(size_t(width * rows * 4), 0);
    // The image looks at the section's memory: 32-bit rows are the layout both use.
    bitmap->image = QImage(bitmap->dibBits.data(), int(width), int(rows), int(width * 4), QImage::Format_RGB32);
    // A positive height means the first row in memory is the bottom one. The image then holds the
    // picture upside down, and BitmapImage turns it over on the way out.
    bitmap->bottomUp = header.biHeight > 0;
    if (bits)
        *bits = bitmap->dibBits.data();
    return Make<HBITMAP>(bitmap);
}

namespace {

// The default palette of 1, 4 and 8-bit DIBs: black and white, then the
// sixteen standard colours (an 8-bit table leaves the rest black).
constexpr QRgb kStandardColours[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// For 4 and 8 bits the first sixteen entries are the same; index 16 and up is black.
QRgb PaletteColour(int bpp, int index)
{
    if (bpp == 1)
        return index ? 0xFFFFFF : 0x000000;
    return index < 16 ? kStandardColours[index] : 0x000000;
}

// Takes the entry with the smallest squared RGB distance; on a tie the lower index wins. For 8
// bits just the first sixteen entries are searched, as the others repeat black. With 1 bit, grey
// 128 is 128 away from black and 127 from white in each channel, so it becomes white.
int NearestPaletteIndex(int bpp, QRgb colour)
{
    const int entries = bpp == 1 ? 2 : 16;
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < entries; ++i) {
        const QRgb entry = PaletteColour(bpp, i);
        const int dr = qRed(colour) - qRed(entry), dg = qGreen(colour) - qGreen(entry),
                  db = qBlue(colour) - qBlue(entry);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance)
            best = i, bestDistance = distance;
    }
    return best;
}

bool IsDibBitCount(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32; }

// Stores one pixel in DIB order: blue, green, red, then a zero byte at 32 bits. Palette depths OR
// the index into a shared byte, so the row must be zeroed before its first pixel.
void WritePixel(uint8_t* row, int x, int bpp, QRgb colour)
{
    if (bpp >= 24) {
        uint8_t* p = row + x * (bpp / 8);
        p[0] = uint8_t(qBlue(colour));
        p[1] = uint8_t(qGreen(colour));
        p[2] = uint8_t(qRed(colour));
        if (bpp == 32)
            p[3] = 0;
        return;
    }
    const int index = NearestPaletteIndex(bpp, colour);
    const int bit = x * bpp;
    // At 4 bits, x = 0 gives shift 4 and x = 1 gives shift 0. At 1 bit, x = 9 lands in byte 1 with
    // shift 6.
    const int shift = 8 - bpp - bit % 8;  // the leftmost pixel in the high bits
    row[bit / 8] = uint8_t(row[bit / 8] | (index << shift));
}

}  // namespace

// Works in two modes. With null bits it fills in the header and returns the height, so that the
// caller can allocate. Otherwise it converts up to scanLines rows and returns how many it wrote,
// or 0 when the arguments are refused.
int GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage)
{
    const auto object = FindAs<BitmapObject>(bitmap);
    if (!object || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    const int width = object->image.width(), height = object->image.height();
    if (!bits) {
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        // A supported depth set by the caller is kept, so the size below is computed for that
        // depth; any other value becomes 32.
        if (!IsDibBitCount(header.biBitCount))
            header.biBitCount = 32;
        header.biCompression = BI_RGB;
        // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, which round up to 256,
        // or 32 bytes a row.
        header.biSizeImage = ((uint32_t(width) * header.biBitCount + 31) / 32) * 4 * uint32_t(height);
        return height;
    }
    const int bpp = header.biBitCount;
    if (!IsDibBitCount(bpp) || header.biCompression != BI_RGB || startScan >= UINT(height))
        return 0;
    // Writes 2, 16 or 256 entries, so the caller's BITMAPINFO must have room for the full table of
    // its depth.
    if (bpp <= 8)  // the colour table of the default palette follows the header
        for (int i = 0; i < (1 << bpp); ++i) {
            const QRgb colour = PaletteColour(bpp, i);
            info->bmiColors[i] = RGBQUAD{uint8_t(qBlue(colour)), uint8_t(qGreen(colour)), uint8_t(qRed(colour)), 0};
        }
    const QImage image = BitmapImage(bitmap);
    // Width comes from the bitmap and not from header.biWidth, so the output buffer must be sized
    // for the bitmap's own rows.
    const size_t stride = ((size_t(width) * size_t(bpp) + 31) / 32) * 4;
    const bool bottomUp = header.biHeight > 0;
    // With height 100, startScan 90 and scanLines 20, ten rows are written. The subtraction cannot
    // wrap, because startScan was checked against the height.
    const UINT count = std::min<UINT>(scanLines, UINT(height) - startScan);
    auto* out = static_cast<uint8_t*>(bits);
    for (UINT i = 0; i < count; ++i) {
        const UINT scan = startScan + i;  // scan lines count from the bottom in a bottom-up DIB
        // In a bottom-up DIB of height 100, scan 0 reads image row 99 and scan 99 reads row 0.
        const int y = bottomUp ? height - 1 - int(scan) : int(scan);
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* row = out + stride * i;
        // Clears the padding bytes and gives WritePixel the zero bits it ORs into.
        std::memset(row, 0, stride);
        for (int x = 0; x < width; ++x)
            WritePixel(row, x, bpp, in[x]);
    }
    return int(count);
}

// ---- icons and cursors ----

namespace {

struct StandardCursor {
    UINT id;
    Qt::CursorShape shape;
};

// KxLoadStandardCursor builds its handles in the order of this table, so a new row here is enough
// to add a cursor.
constexpr StandardCursor kStandardCursors[] = {
    {IDC_ARROW, Qt::ArrowCursor},       {IDC_IBEAM, Qt::IBeamCursor},       {IDC_WAIT, Qt::WaitCursor},
    {IDC_CROSS, Qt::CrossCursor},       {IDC_UPARROW, Qt::UpArrowCursor},   {IDC_SIZENWSE, Qt::SizeFDiagCursor},
    {IDC_SIZENESW, Qt::SizeBDiagCursor}, {IDC_SIZEWE, Qt::SizeHorCursor},   {IDC_SIZENS, Qt::SizeVerCursor},
    {IDC_SIZEALL, Qt::SizeAllCursor},   {IDC_NO, Qt::ForbiddenCursor},      {IDC_HAND, Qt::PointingHandCursor},
    {IDC_APPSTARTING, Qt::BusyCursor},  {IDC_HELP, Qt::WhatsThisCursor},
};

// A round badge with a sign, or a warning triangle, drawn at 32 x 32.
QImage DrawStandardIcon(UINT id)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    const QRectF box(2, 2, 28, 28);
    // A rim darker than the fill, then the sign in white centred over the disc.
    auto badge = [&](QColor fill, const QString& sign) {
        painter.setPen(QPen(fill.darker(130), 1));
        painter.setBrush(fill);
        painter.drawEllipse(box);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, sign);
    };
    switch (id) {
    case IDI_HAND: badge(QColor(200, 30, 30), QStringLiteral("\u00D7")); break;
    case IDI_QUESTION: badge(QColor(30, 90, 200), QStringLiteral("?")); break;
    case IDI_ASTERISK: badge(QColor(30, 90, 200), QStringLiteral("i")); break;
    case IDI_EXCLAMATION: {
        QPainterPath triangle;
        triangle.moveTo(16, 2);
        triangle.lineTo(30, 29);
        triangle.lineTo(2, 29);
        triangle.closeSubpath();
        painter.setPen(QPen(QColor(150, 120, 0), 1));
        painter.setBrush(QColor(250, 210, 30));
        painter.drawPath(triangle);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(2, 8, 28, 22), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    default:  // the application: a small window
        painter.setPen(QPen(QColor(60, 60, 60), 1));
        painter.setBrush(Qt::white);
        // The half-pixel offsets make the one-pixel pen cover whole pixels, so the frame stays
        // sharp under antialiasing. The left edge fills column 3, and the title bar starts just
        // inside it at 4.
        painter.drawRect(QRectF(3.5, 5.5, 25, 21));
        painter.fillRect(QRectF(4, 6, 24, 5), QColor(10, 36, 106));
        break;
    }
    return image;
}

// Callers pass a Qt cursor shape, or -1 when the image itself is to be shown. Shared marks a
// handle that DestroyIcon must leave alone.
HICON MakeIconObject(QImage image, QPoint hotSpot, int cursorShape, bool shared)
{
    auto icon = std::make_shared<IconObject>();
    icon->image = std::move(image);
    icon->hotSpot = hotSpot;
    icon->cursorShape = cursorShape;
    icon->shared = shared;
    return MakeIcon(icon);
}

}  // namespace

// The handles are made once, on the first call, and the same one is returned for an id from then
// on. An id outside the table gives null.
HCURSOR KxLoadStandardCursor(UINT id)
{
    static const std::array<HCURSOR, std::size(kStandardCursors)> cursors = [] {
        std::array<HCURSOR, std::size(kStandardCursors)> made{};
        for (size_t i = 0; i < made.size(); ++i) {
            // The shape carries the cursor's look; the blank image gives the handle a picture, so
            // KxGetIconSize reports 32 x 32.
            QImage blank(32, 32, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            made[i] = MakeIconObject(blank, QPoint(), kStandardCursors[i].shape, true);
        }
        return made;
    }();
    for (size_t i = 0; i < cursors.size(); ++i)
        if (kStandardCursors[i].id == id)
            return cursors[i];
    return nullptr;
}

// Draws the whole set on the first call and then hands out the same shared handles.
// IDI_APPLICATION has no case in DrawStandardIcon and takes its default branch.
HICON KxLoadStandardIcon(UINT id)
{
    constexpr UINT kIds[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
    static const std::array<HICON, std::size(kIds)> icons = [&] {
        std::array<HICON, std::size(kIds)> made{};
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = MakeIconObject(DrawStandardIcon(kIds[i]), QPoint(16, 16), -1, true);
        return made;
    }();
    for (size_t i = 0; i < icons.size(); ++i)
        if (kIds[i] == id)
            return icons[i];
    return nullptr;
}

// Builds an unshared icon or cursor, which the caller releases with DestroyIcon. Both bitmaps are
// read as copies, so they may be deleted afterwards.
HICON KxCreateIcon(HBITMAP color, HBITMAP mask, BOOL cursor, POINT hotSpot)
{
    QImage image = BitmapImage(color);
    if (image.isNull())
        return nullptr;
    // Gives each pixel an alpha value, fully opaque when the source had none, so that the mask can
    // clear pixels below.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (mask) {
        const QImage shape = BitmapImage(mask);
        // A mask of another size is refused, as the loop uses the same coordinates for both
        // images.
        if (shape.size() != image.size())
            return nullptr;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            const auto* bits = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
            // White in the mask means transparent; any other mask colour leaves the picture's
            // pixel as it is. The top byte is left out of the test because it holds alpha, not
            // colour.
            for (int x = 0; x < image.width(); ++x)
                if ((bits[x] & 0xFFFFFF) == 0xFFFFFF)
                    row[x] = 0;
        }
    }
    // The caller's hot spot counts just for cursors. An icon gets its centre, (16, 16) for a 32 x
    // 32 picture.
    return MakeIconObject(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          cursor ? QPoint(hotSpot.x, hotSpot.y) : QPoint(image.width() / 2, image.height() / 2), -1, false);
}

BOOL DestroyIcon(HICON icon)
{
    // Shared icons and cursors (standard ones, resources) live for the run.
    const auto object = FindIcon(icon);
    // Destroying a shared handle reports success without deleting it, so other holders can go on
    // using it.
    if (!object)
        return FALSE;
    return object->shared ? TRUE : DeleteObject(HGDIOBJ(icon.id));
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// An unknown handle gives 0 x 0.
SIZE KxGetIconSize(HICON icon)
{
    const auto object = FindIcon(icon);
    return object ? SIZE{object->image.width(), object->image.height()} : SIZE{0, 0};
}
