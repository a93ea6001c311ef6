// BMP files: every field that sizes or places data is checked against the
// bytes there before it is used, so a damaged or forged file reads as nothing.
#include "GdiTable.h"

#include <kxplat/ByteAccess.h>

#include <cstring>
#include <optional>

#include "kxplat/Picture.h"

namespace kxdraw {
namespace {

constexpr int64_t kMaxSide = 1 << 15;
// Both limits apply: 8192 x 8192 is exactly at this one, while 32768 x 32768 passes the side test
// and fails here.
constexpr int64_t kMaxPixels = int64_t(1) << 26;  // 256 MiB of 32-bit pixels

// Little-endian reads that fail past the end.
class ByteView {
public:
    ByteView(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    template <class T>
    std::optional<T> read(uint64_t offset) const
    {
        // The offset is tested first so that the subtraction cannot wrap. Comparing offset +
        // sizeof(T) with the size could overflow for a large offset.
        if (!m_data || offset > m_size || m_size - offset < sizeof(T))
            return std::nullopt;
        return kx::ReadAt<T>(m_data, offset);
    }

    bool holds(uint64_t offset, uint64_t length) const { return offset <= m_size && m_size - offset >= length; }
    // Does no check of its own; the range must have passed holds() first, as the pixel rows do in
    // ReadLayout.
    const uint8_t* at(uint64_t offset) const { return m_data + offset; }
    size_t size() const { return m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// One channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Finds the lowest set bit and the length of the run that starts there. Mask 0x7C00 gives
    // shift 10 and 5 bits. A zero mask leaves bits at 0, and its channel reads as 0.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        // The bound keeps shift + bits below 32, since shifting a 32-bit value by 32 is undefined.
        while (bits < 32 - shift && ((m >> (shift + bits)) & 1))
            ++bits;
    }

    int value(uint32_t pixel) const
    {
        if (!bits)
            return 0;
        const uint32_t v = (pixel & mask) >> shift;
        const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        // Scales with rounding, in 64 bits because a wide channel times 255 overflows 32. With 5
        // bits the maximum is 31, so 31 becomes 255 and 16 becomes (4080 + 15) / 31 = 132.
        return int((uint64_t(v) * 255 + max / 2) / max);
    }
};

// What ReadLayout hands to the decoder once its checks have passed. The default masks describe
// plain 32-bit pixels.
struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint64_t stride = 0;
    uint64_t bitsOffset = 0;
    std::vector<QRgb> palette;
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
};

// Walks the file in order: headers, masks, colour table, pixel range. A result means the pixel
// rows lie within the bytes, so DecodeRow needs no bounds checks on them.
std::optional<BmpLayout> ReadLayout(const ByteView& bytes)
{
    const auto file = bytes.read<BITMAPFILEHEADER>(0);
    const auto info = bytes.read<BITMAPINFOHEADER>(sizeof(BITMAPFILEHEADER));
    if (!file || !info || file->bfType != 0x4D42 || info->biSize < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    const uint64_t headerEnd = sizeof(BITMAPFILEHEADER) + uint64_t(info->biSize);
    if (!bytes.holds(0, headerEnd) || info->biPlanes != 1)
        return std::nullopt;
    // Taken as 64-bit so that negating the height and multiplying the sides cannot overflow.
    const int64_t width = info->biWidth, height = info->biHeight;
    const int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide || width * rows > kMaxPixels)
        return std::nullopt;

    BmpLayout layout;
    layout.width = int(width);
    layout.height = int(rows);
    layout.topDown = height < 0;
    layout.bitCount = info->biBitCount;
    const int bpp = layout.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return std::nullopt;
    uint64_t tableOffset = headerEnd;
    if (info->biCompression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32)
            return std::nullopt;
        // The masks follow a plain header, and are inside the larger ones.
        const uint64_t maskOffset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        for (int i = 0; i < 3; ++i) {
            const auto mask = bytes.read<uint32_t>(maskOffset + 4 * uint64_t(i));
            if (!mask)
                return std::nullopt;
            layout.masks[i] = *mask;
        }
        // The 12 bytes are the three masks. They move the default start of the pixels, used when
        // bfOffBits is zero, from 54 to 66.
        if (info->biSize == sizeof(BITMAPINFOHEADER))
            tableOffset += 12;
    } else if (info->biCompression != BI_RGB) {
        return std::nullopt;
    } else if (bpp == 16) {
        // Uncompressed 16-bit pixels are 5-5-5, with the top bit unused.
        layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
    }

    if (bpp <= 8) {
        // A zero count means a full table: 2, 16 or 256 entries. A smaller count is accepted, and
        // a larger one than the depth can index is refused.
        const uint64_t colors = info->biClrUsed ? info->biClrUsed : (uint64_t(1) << bpp);
        if (colors > (uint64_t(1) << bpp) || !bytes.holds(tableOffset, colors * 4))
            return std::nullopt;
        for (uint64_t i = 0; i < colors; ++i) {
            // The read can be dereferenced at once because holds() has covered the whole table.
            const auto entry = *bytes.read<RGBQUAD>(tableOffset + 4 * i);
            layout.palette.push_back(qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
        }
        tableOffset += colors * 4;
    }
    layout.bitsOffset = file->bfOffBits ? file->bfOffBits : tableOffset;
    // Three pixels at 24 bits are 72 bits, padded to 96, so the stride is 12 bytes.
    layout.stride = ((uint64_t(width) * uint64_t(bpp) + 31) / 32) * 4;
    if (layout.bitsOffset < headerEnd || !bytes.holds(layout.bitsOffset, layout.stride * uint64_t(rows)))
        return std::nullopt;
    return layout;
}

// A pixel may name an entry beyond a short colour table; it reads as black.
QRgb PalettePixel(const BmpLayout& layout, uint32_t index)
{
    return index < layout.palette.size() ? layout.palette[index] : qRgb(0, 0, 0);
}

// Packed pixels start at the high end of the byte: at 4 bits, 0xAB holds index 0xA and then 0xB.
// The default case handles 16 and 32 bits through the masks, and is the one that uses channels.
void DecodeRow(const BmpLayout& layout, const uint8_t* row, QRgb* out, const Channel* channels)
{
    const int bpp = layout.bitCount;
    for (int x = 0; x < layout.width; ++x) {
        switch (bpp) {
        case 1: out[x] = PalettePixel(layout, (row[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: out[x] = PalettePixel(layout, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
        case 8: out[x] = PalettePixel(layout, row[x]); break;
        case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: {
            const uint32_t pixel = bpp == 16 ? uint32_t(row[2 * x] | (row[2 * x + 1] << 8))
                                             : uint32_t(row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) |
                                                        (uint32_t(row[4 * x + 3]) << 24));
            out[x] = qRgb(channels[0].value(pixel), channels[1].value(pixel), channels[2].value(pixel));
        }
        }
    }
}

}  // namespace

QImage DecodeBmpImage(const void* data, size_t size)
{
    const ByteView bytes(data, size);
    const auto layout = ReadLayout(bytes);
    if (!layout)
        return {};
    QImage image(layout->width, layout->height, QImage::Format_RGB32);
    // QImage is null when its pixel memory could not be allocated.
    if (image.isNull())
        return {};
    const Channel channels[3] = {Channel(layout->masks[0]), Channel(layout->masks[1]), Channel(layout->masks[2])};
    for (int y = 0; y < layout->height; ++y) {
        // The image is always filled from the top. In a bottom-up file of height 10, image row 0
        // comes from file row 9.
        const int fileRow = layout->topDown ? y : layout->height - 1 - y;
        const uint8_t* row = bytes.at(layout->bitsOffset + layout->stride * uint64_t(fileRow));
        DecodeRow(*layout, row, reinterpret_cast<QRgb*>(image.scanLine(y)), channels);
    }
    return image;
}

// Writes a 24-bit, uncompressed, bottom-up file, so alpha is not stored. The pixels start right
// after the two headers, with no colour table.
std::vector<uint8_t> EncodeBmpImage(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const uint32_t stride = ((uint32_t(image.width()) * 24 + 31) / 32) * 4;
    const uint32_t imageSize = stride * uint32_t(image.height());
    constexpr uint32_t kBitsOffset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    // Zero-filled, so the padding at the end of each row needs no separate write: 3 pixels take 9
    // bytes of a 12-byte row.
    std::vector<uint8_t> out(kBitsOffset + imageSize, 0);
    const BITMAPFILEHEADER file{0x4D42, kBitsOffset + imageSize, 0, 0, kBitsOffset};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = image.width();
    info.biHeight = image.height();
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = imageSize;
    std::memcpy(out.data(), &file, sizeof(file));
    std::memcpy(out.data() + sizeof(file), &info, sizeof(info));
    for (int y = 0; y < image.height(); ++y) {
        // The positive biHeight promises bottom-up rows, so file row 0 takes the last image row.
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1 - y));
        uint8_t* row = out.data() + kBitsOffset + size_t(stride) * size_t(y);
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = uint8_t(qBlue(in[x]));
            row[3 * x + 1] = uint8_t(qGreen(in[x]));
            row[3 * x + 2] = uint8_t(qRed(in[x]));
        }
    }
    return out;
}

}  // namespace kxdraw
