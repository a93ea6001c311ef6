// Pictures: BMP reading of every depth from byte images, forged and truncated
// files, writing, PNG, DIB sections, DIB transfers and icons.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "GuiTestSupport.h"

using kxtest::TestCanvas;

namespace {

// A BMP byte image: the two headers, a colour table or masks, and rows.
struct BmpImage {
    std::vector<uint8_t> bytes;

    // Lays the file out as 14 header bytes, 40 info bytes, 4 bytes per table entry, then the
    // pixels; with three palette entries the pixels start at 14 + 40 + 12 = 66. The caller
    // supplies rows already padded to a multiple of 4 bytes, as nothing here pads them.
    BmpImage(int width, int height, int bitCount, std::vector<uint32_t> table, std::vector<uint8_t> pixels,
             DWORD compression = BI_RGB)
    {
        const uint32_t offset = 14 + 40 + uint32_t(table.size()) * 4;
        BITMAPFILEHEADER file{0x4D42, uint32_t(offset + pixels.size()), 0, 0, offset};
        BITMAPINFOHEADER info{};
        info.biSize = 40;
        info.biWidth = width;
        info.biHeight = height;
        info.biPlanes = 1;
        info.biBitCount = WORD(bitCount);
        info.biCompression = compression;
        // Bit field masks take the same place as a palette but aren't colours, so they are left
        // out of the count: the 565 image has three table entries and biClrUsed 0.
        info.biClrUsed = bitCount <= 8 ? DWORD(table.size()) : 0;
        append(&file, sizeof(file));
        append(&info, sizeof(info));
        append(table.data(), table.size() * 4);
        append(pixels.data(), pixels.size());
    }

    void append(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }

    // Overwrites sizeof(T) bytes, so the type of the value must match the width of the field.
    // There is no range check: the whole field must lie inside bytes.
    template <class T>
    void patch(size_t offset, T value) { std::memcpy(bytes.data() + offset, &value, sizeof(T)); }
};

// The pixels of a bitmap through a memory DC.
std::vector<COLORREF> ReadBitmap(HBITMAP handle)
{
    CBitmap* bitmap = CBitmap::FromHandle(handle);
    const CSize size = bitmap->GetBitmapDimension();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    // The bitmap has to leave the DC before the function returns, because the caller goes on to
    // delete it and a bitmap still selected into a DC can't be deleted.
    dc.SelectObject(old);
    return pixels;
}

// 2 x 2, 24 bits, bottom-up: red green / blue white (rows padded to 8 bytes).
BmpImage TwoByTwo()
{
    return BmpImage(2, 2, 24, {},
                    {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0,    // bottom row: blue, white
                     0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0});  // top row: red, green
}

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kPixelWhite = RGB(255, 255, 255);

struct BitmapDeleter {
    void operator()(HBITMAP* b) const { DeleteObject(*b); delete b; }
};

}  // namespace

TEST(Bmp, ReadsEveryDepth)
{
    // Packed pixels start at the high bits: 0x10 in the 4-bit case is index 1, then 0, and 0xA0 in
    // the 1-bit case starts with 101, so white, black, white. Table entries are 0x00RRGGBB, while
    // COLORREF holds red in the low byte. The 16-bit words are little-endian: 0x00, 0x7C is
    // 0x7C00, full red in 555.
    const struct {
        const char* name;
        BmpImage image;
        std::vector<COLORREF> expected;
    } cases[] = {
        {"24-bit", TwoByTwo(), {kRed, kGreen, kBlue, kPixelWhite}},
        {"8-bit palette", BmpImage(3, 1, 8, {0x0000FF, 0x00FF00, 0xFF0000}, {2, 1, 0, 0}), {kRed, kGreen, kBlue}},
        {"4-bit palette", BmpImage(2, 1, 4, {0xFFFFFF, 0xFF0000}, {0x10, 0, 0, 0}), {kRed, kPixelWhite}},
        {"1-bit palette", BmpImage(3, 1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0}), {kPixelWhite, 0, kPixelWhite}},
        {"16-bit 555", BmpImage(2, 1, 16, {}, {0x00, 0x7C, 0x1F, 0x00}), {kRed, kBlue}},
        {"16-bit 565 masks", BmpImage(1, 1, 16, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0, 0}, BI_BITFIELDS), {kGreen}},
        {"32-bit top-down", BmpImage(1, -2, 32, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0}), {kRed, kBlue}},
    };
    for (const auto& c : cases) {
        const HBITMAP bitmap = KxDecodeBmp(c.image.bytes.data(), c.image.bytes.size());
        ASSERT_TRUE(bitmap) << c.name;
        EXPECT_EQ(ReadBitmap(bitmap), c.expected) << c.name;
        DeleteObject(bitmap);
    }
}

TEST(Bmp, ForgedOrTruncatedFilesReadAsNothing)
{
    const BmpImage valid = TwoByTwo();
    ASSERT_TRUE(KxDecodeBmp(valid.bytes.data(), valid.bytes.size()));
    // Offsets count from the start of the file, so the 14 bytes of the file header are added to
    // those of the info header: width at 14 + 4 = 18, height at 22, planes at 26, depth at 28 and
    // compression at 30.
    const struct {
        const char* name;
        size_t offset;
        int32_t value;
    } forgeries[] = {
        {"width larger than the file", 18, 4000},
        {"height larger than the file", 22, 4000},
        {"huge width", 18, 0x7FFFFFFF},
        {"most negative height", 22, INT32_MIN},
        {"zero width", 18, 0},
        {"negative width", 18, -2},
        {"bits offset past the end", 10, 1000},
        {"header size past the end", 14, 1000},
        {"header size too small", 14, 12},
        {"run-length compression", 30, BI_RLE8},
        {"unknown depth", 28, 7},
        {"no planes", 26, 0},
    };
    for (const auto& forged : forgeries) {
        BmpImage image = TwoByTwo();
        // Planes and depth are 16 bits wide. A 32-bit write at 26 would also replace the depth,
        // and one at 28 would reach into the compression, so more than the named field would be
        // forged.
        if (forged.offset == 26 || forged.offset == 28)
            image.patch(forged.offset, uint16_t(forged.value));
        else
            image.patch(forged.offset, forged.value);
        EXPECT_FALSE(KxDecodeBmp(image.bytes.data(), image.bytes.size())) << forged.name;
    }
    // Palette counts beyond the depth or the file.
    BmpImage palette(3, 1, 8, {0x0000FF, 0x00FF00, 0xFF0000}, {2, 1, 0, 0});
    // Offset 46 is biClrUsed. 257 is more than 8 bits can index; 200 is fine for the depth but
    // needs 800 bytes of table in a file of 70.
    palette.patch(46, uint32_t(257));
    EXPECT_FALSE(KxDecodeBmp(palette.bytes.data(), palette.bytes.size()));
    palette.patch(46, uint32_t(200));
    EXPECT_FALSE(KxDecodeBmp(palette.bytes.data(), palette.bytes.size()));
    // Every truncation of a valid file.
    for (size_t size = 0; size < valid.bytes.size(); ++size) {
        // Each cut gets a vector of exactly its size, so a read past the end leaves the
        // allocation, where a memory checker can see it, and doesn't land in the rest of the valid
        // file.
        const std::vector<uint8_t> cut(valid.bytes.begin(), valid.bytes.begin() + ptrdiff_t(size));
        EXPECT_FALSE(KxDecodeBmp(cut.data(), cut.size())) << size;
    }
    // A palette index past the table reads as black, not past the table.
    const BmpImage stray(1, 1, 8, {0xFFFFFF}, {9, 0, 0, 0});
    const HBITMAP bitmap = KxDecodeBmp(stray.bytes.data(), stray.bytes.size());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(ReadBitmap(bitmap), std::vector<COLORREF>{0});
    DeleteObject(bitmap);
}

TEST(Bmp, WrittenFilesReadBackTheSamePixels)
{
    // Two opposite corners get different colours with unequal channels, so a flipped image or
    // swapped red and blue would show.
    TestCanvas canvas(5, 3);
    canvas.dc.SetPixel(0, 0, RGB(1, 2, 3));
    canvas.dc.SetPixel(4, 2, RGB(250, 128, 7));
    const std::vector<uint8_t> bytes = KxEncodeBmp(canvas.bitmap);
    ASSERT_EQ(bytes.size(), 14u + 40u + 16u * 3u);  // 5 x 3 bytes padded to 16 per row
    BITMAPINFOHEADER info{};
    std::memcpy(&info, bytes.data() + 14, sizeof(info));
    EXPECT_EQ(info.biBitCount, 24);
    EXPECT_EQ(info.biHeight, 3);
    const HBITMAP back = KxDecodeBmp(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(ReadBitmap(back), canvas.Pixels());
    DeleteObject(back);

    const auto folder = std::filesystem::path(::testing::TempDir()) / "quillon-gui";
    std::filesystem::create_directories(folder);
    for (auto format : {KxPictureFormat::Bmp, KxPictureFormat::Png}) {
        const std::string path = (folder / (format == KxPictureFormat::Bmp ? "round.bmp" : "round.png")).string();
        ASSERT_TRUE(KxSavePictureFile(canvas.bitmap, path.c_str(), format));
        const HBITMAP loaded = KxLoadPictureFile(path.c_str());
        ASSERT_TRUE(loaded) << path;
        EXPECT_EQ(ReadBitmap(loaded), canvas.Pixels()) << path;
        DeleteObject(loaded);
    }
    EXPECT_FALSE(KxLoadPictureFile((folder / "missing.bmp").string().c_str()));
    const char notAPicture[] = "GIF89a....";
    EXPECT_FALSE(KxDecodePicture(notAPicture, sizeof(notAPicture)));
}

TEST(DibSection, CallerMemoryAndDrawingSeeTheSamePixels)
{
    for (LONG height : {-3, 3}) {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{40, 4, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        CBitmap section;
        ASSERT_TRUE(section.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)));
        ASSERT_NE(bits, nullptr);
        // Each 32-bit pixel is 0x00RRGGBB, with red and blue the other way round from COLORREF, so
        // kBlue is read back as 0x0000FF.
        auto* pixels = static_cast<uint32_t*>(bits);
        const bool bottomUp = height > 0;
        // Memory row 0 is the top row of a top-down section, the bottom one otherwise.
        pixels[0] = 0x00FF0000;  // red, in the first memory row
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&section);
        EXPECT_EQ(dc.GetPixel(0, bottomUp ? 2 : 0), kRed) << height;
        dc.FillSolidRect(3, 0, 1, 1, kBlue);  // top right
        dc.SelectObject(old);
        // The top right pixel is index 3 in a top-down section. In a bottom-up one the top row is
        // the last of three in memory, so it is 2 * 4 + 3 = 11. The mask drops the high byte,
        // which holds no colour.
        EXPECT_EQ(pixels[bottomUp ? 2 * 4 + 3 : 3] & 0xFFFFFF, 0x0000FFu) << height;
        BITMAP described{};
        section.GetBitmap(&described);
        EXPECT_EQ(described.bmBits, bits);
    }
    BITMAPINFO unsupported{};
    unsupported.bmiHeader = BITMAPINFOHEADER{40, 4, 4, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    // Starts as a non-null value, so the check below proves that the failing call sets it to null.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CreateDIBSection(nullptr, &unsupported, DIB_RGB_COLORS, &bits, nullptr, 0));
    EXPECT_EQ(bits, nullptr);
}

TEST(DibTransfer, GetDIBitsWritesPaddedRowsFromTheBottom)
{
    TestCanvas canvas(3, 2);
    canvas.dc.SetPixel(0, 0, RGB(10, 20, 30));  // top left
    canvas.dc.SetPixel(2, 1, RGB(40, 50, 60));  // bottom right
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biBitCount = 24;
    // Without a buffer the call only fills in the header, and biSizeImage then sizes the buffer
    // for the second call.
    ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);  // two rows of 9 bytes padded to 12
    std::vector<uint8_t> bits(info.bmiHeader.biSizeImage, 0xEE);
    ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
    // The bottom row comes first, so its pixel at x = 2 takes bytes 6 to 8, and the top row starts
    // at byte 12. Colours are in blue, green, red order.
    EXPECT_EQ((std::vector<uint8_t>(bits.begin() + 6, bits.begin() + 9)), (std::vector<uint8_t>{60, 50, 40}));
    EXPECT_EQ((std::vector<uint8_t>(bits.begin() + 12, bits.begin() + 15)), (std::vector<uint8_t>{30, 20, 10}));
}

TEST(Icon, MaskedIconDrawsOnlyItsShape)
{
    TestCanvas picture(4, 4, kRed);
    TestCanvas mask(4, 4, kPixelWhite);
    // White in the mask leaves the target as it is and black lets the picture through. The 2 x 2
    // black square at (1, 1), drawn at (3, 3), covers 4 to 5 both ways, which is the CRect(4, 4,
    // 6, 6) below.
    mask.dc.FillSolidRect(1, 1, 2, 2, 0);
    const HICON icon = KxCreateIcon(picture.bitmap, mask.bitmap, FALSE, POINT{0, 0});
    ASSERT_TRUE(icon);
    EXPECT_EQ(KxGetIconSize(icon).cx, 4);
    TestCanvas canvas(10, 10);
    canvas.dc.DrawIcon(3, 3, icon);
    EXPECT_EQ(canvas.BoundsOfOther(kPixelWhite), CRect(4, 4, 6, 6));
    EXPECT_EQ(canvas.Pixel(4, 4), kRed);

    TestCanvas disabled(10, 10);
    disabled.dc.DrawState(CPoint(3, 3), CSize(0, 0), icon, DST_ICON | DSS_MONO);
    EXPECT_EQ(disabled.Pixel(4, 4), RGB(0, 0, 0));  // the shape in the text colour
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST(Icon, StandardIconsAndCursorsAreSharedAndSurviveDestroy)
{
    for (UINT id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        const HICON icon = KxLoadStandardIcon(id);
        ASSERT_TRUE(icon) << id;
        // Loading twice gives the same handle, so one holder must not be able to take the icon
        // from another: DestroyIcon reports success, yet the size can still be read afterwards.
        EXPECT_EQ(KxLoadStandardIcon(id), icon);
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_EQ(KxGetIconSize(icon).cx, 32);
    }
    for (UINT id : {IDC_ARROW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_SIZENWSE, IDC_HAND})
        EXPECT_TRUE(KxLoadStandardCursor(id)) << id;
    EXPECT_FALSE(KxLoadStandardCursor(1));
}
