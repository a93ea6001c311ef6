/*
 * Checks the drawing helpers by painting on a small in-memory bitmap and reading the colours back.
 * A test draws through the dc of a Canvas, and Pixel and Count then look at a fresh copy of its
 * bitmap. Expected colours are worked out by hand or taken from the shared object behind
 * GetPublicData, whose link font and brush are tested here too.
 */
#include "DrawHelpers.h"

#include "FontFactory.h"
#include "PublicData.h"

#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ImageList.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A memory DC over a bitmap whose pixels the test reads back.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background) : m_width(width), m_height(height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        // The previous bitmap is kept so that the destructor can take this one out of the DC.
        // Members go in reverse order, so bitmap is destroyed before dc and must not still be
        // selected then.
        m_oldBitmap = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, background);
    }
    ~Canvas() { dc.SelectObject(m_oldBitmap); }

    // Copies the whole bitmap on every call, so a result kept from before a call can prove that
    // the call drew nothing.
    std::vector<COLORREF> Pixels() const
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = m_width;
        // A negative height asks for rows from the top down; with a positive one row 0 would be
        // the bottom line.
        info.bmiHeader.biHeight = -m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<uint32_t> bgra(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
        GetDIBits(dc, bitmap, 0, static_cast<UINT>(m_height), bgra.data(), &info, DIB_RGB_COLORS);
        std::vector<COLORREF> pixels;
        // A 32-bit DIB value has blue in its low byte and COLORREF has red there, so the channels
        // are swapped: 0x00FF0000 becomes RGB(255, 0, 0), which is 0x000000FF.
        for (uint32_t v : bgra)
            pixels.push_back(RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v)));
        return pixels;
    }
    COLORREF Pixel(int x, int y) const { return Pixels()[static_cast<size_t>(y * m_width + x)]; }
    // How many pixels of the rectangle have the colour.
    int Count(const CRect& area, COLORREF colour) const
    {
        const std::vector<COLORREF> pixels = Pixels();
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += pixels[static_cast<size_t>(y * m_width + x)] == colour;
        return count;
    }

    CDC dc;
    CBitmap bitmap;

private:
    int m_width;
    int m_height;
    CBitmap* m_oldBitmap = nullptr;
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(Gradients, LinesStepFromTheStartColour)
{
    Canvas canvas(8, 8, kBlack);
    const std::vector<COLORREF> before = canvas.Pixels();
    // Type 2 draws nothing, even with a valid rectangle. A colour survives the cast to float
    // because 0xFFFFFF is below 2^24, up to which a float holds integers exactly.
    DrawGradient(&canvas.dc, 0, 0, 8, 8, 2, static_cast<float>(kWhite), kBlack);
    EXPECT_EQ(canvas.Pixels(), before);

    // Type 0 steps down the rows. The last argument colours the first row, and the float colour is
    // approached but not reached: 255 - 255 * y / 4 gives 255, 191, 127 and 63 with the fraction
    // dropped.
    DrawGradient(&canvas.dc, 0, 0, 6, 4, 0, static_cast<float>(kBlack), kWhite);
    const BYTE rows[] = {255, 191, 127, 63};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(canvas.Pixel(0, y), RGB(rows[y], rows[y], rows[y])) << y;
        EXPECT_EQ(canvas.Pixel(5, y), RGB(rows[y], rows[y], rows[y])) << y;
        EXPECT_EQ(canvas.Pixel(6, y), kBlack) << y;
    }
    EXPECT_EQ(canvas.Pixel(0, 4), kBlack);

    DrawGradient(&canvas.dc, 0, 6, 4, 8, 1, static_cast<float>(RGB(0, 0, 200)), RGB(200, 0, 0));
    EXPECT_EQ(canvas.Pixel(0, 7), RGB(200, 0, 0));
    EXPECT_EQ(canvas.Pixel(2, 7), RGB(100, 0, 100));
    EXPECT_EQ(canvas.Pixel(4, 7), kBlack);
}

TEST(Gradients, FillRectInColumnsOrRows)
{
    Canvas canvas(8, 8, kBlack);
    CRect columns(0, 0, 4, 2);
    GradientFillRect(&canvas.dc, &columns, RGB(255, 0, 0), RGB(0, 0, 255), TRUE);
    // The change is multiplied by the column before the division by the width: -255 * 3 / 4 is
    // -191 and leaves 64, while three rounded steps of 63 would leave 66.
    EXPECT_EQ(canvas.Pixel(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(192, 0, 63));  // integer steps toward zero
    EXPECT_EQ(canvas.Pixel(3, 0), RGB(64, 0, 191));

    CRect rows(0, 4, 8, 8);
    GradientFillRect(&canvas.dc, &rows, kWhite, kBlack, FALSE);
    EXPECT_EQ(canvas.Pixel(7, 4), kWhite);
    EXPECT_EQ(canvas.Pixel(7, 6), RGB(128, 128, 128));

    const std::vector<COLORREF> before = canvas.Pixels();
    // The second rectangle overlaps the canvas, yet its negative left edge stops the whole fill,
    // not just the part outside.
    CRect empty(2, 2, 2, 6), offCanvas(-1, 0, 3, 3);
    GradientFillRect(&canvas.dc, &empty, kWhite, kWhite, TRUE);
    GradientFillRect(&canvas.dc, &offCanvas, kWhite, kWhite, TRUE);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST(ArrowGlyphs, NineShapesAndNothingElse)
{
    const COLORREF red = RGB(255, 0, 0);
    for (unsigned set : {1u, 0u})
        for (unsigned shape = 0; shape < 6; ++shape) {
            Canvas canvas(20, 20, kBlack);
            DrawArrowGlyph(&canvas.dc, 4, 4, 0, 0, red, MakeArrowGlyphType(set, shape));
            // Set 1 has shapes 0 to 4 and set 0 has shapes 0 to 3, nine in total; the numbers
            // above those must leave the canvas black.
            const bool known = shape < (set ? 5u : 4u);
            EXPECT_EQ(canvas.Count(CRect(0, 0, 20, 20), red) > 0, known) << set << "/" << shape;
            EXPECT_EQ(canvas.Count(CRect(0, 0, 20, 20), red) + canvas.Count(CRect(0, 0, 20, 20), kBlack), 400);
        }

    Canvas up(20, 20, kBlack);
    DrawArrowGlyph(&up.dc, 4, 4, 0, 0, red, kArrowUp);  // (0,8) (8,8) (4,0)
    EXPECT_EQ(up.Pixel(8, 10), red);
    EXPECT_EQ(up.Pixel(8, 3), kBlack);
    Canvas down(20, 20, kBlack);
    DrawArrowGlyph(&down.dc, 4, 4, 0, 0, red, kArrowDown);  // (0,2) (8,2) (4,10)
    EXPECT_EQ(down.Pixel(8, 8), red);
    EXPECT_EQ(down.Pixel(8, 15), kBlack);
}

TEST(ShadedBoxes, DepthFacesAndTurningGradient)
{
    Canvas canvas(60, 40, kBlack);
    const COLORREF blue = RGB(0, 0, 255);
    // The depth faces lie outside the given rectangle, above its top at 10 and beyond its right
    // edge at 30, so a caller has to leave room there.
    DrawShadedBox(&canvas.dc, 10, 10, 30, 30, 1, static_cast<float>(blue), 0);
    EXPECT_EQ(canvas.Pixel(10, 20), blue);                // the front starts in the colour
    EXPECT_EQ(canvas.Pixel(25, 7), RGB(0, 0, 0xF0));      // top face
    EXPECT_EQ(canvas.Pixel(32, 20), RGB(0, 0, 0xF0));     // side face

    // Type 3 runs from the last colour at the left edge to the float colour in the middle and
    // back. An even fall leaves about 51 at x = 58 (255 - 8 * 25.5), hence the limit of 60.
    DrawShadedBox(&canvas.dc, 40, 0, 60, 10, 3, static_cast<float>(kWhite), kBlack);
    EXPECT_EQ(canvas.Pixel(40, 5), kBlack);
    EXPECT_EQ(canvas.Pixel(50, 5), kWhite);
    EXPECT_LT(GetRValue(canvas.Pixel(58, 5)), 60);
}

TEST(ValueTexts, SignChoosesColourArrowAndText)
{
    CPublicData& data = *GetPublicData();
    // Declared before the canvas so that the DC it is selected into goes first.
    std::unique_ptr<CFont> font(CreateFontByName("宋体", 16, kFontBold));
    Canvas canvas(200, 60, kBlack);
    canvas.dc.SelectObject(font.get());
    canvas.dc.SetBkMode(TRANSPARENT);

    EXPECT_EQ(DrawValueText(&canvas.dc, "", 20, 0, static_cast<COLORREF>(-1), TRUE, TRUE, FALSE, FALSE, 0, 0, 0,
                            static_cast<COLORREF>(-1)),
              0);
    const int width = DrawValueText(&canvas.dc, "+12.35", 20, 0, static_cast<COLORREF>(-1), TRUE, TRUE, FALSE,
                                    FALSE, 0, 0, 0, static_cast<COLORREF>(-1));
    // The plus sign is left out of the text, and the returned width is that of the remaining
    // characters; the arrow shows the sign instead.
    EXPECT_EQ(width, canvas.dc.GetTextExtent("12.35").cx);
    EXPECT_GT(canvas.Count(CRect(10, 0, 20, 20), data.m_colors[9].m_color), 10);  // the up arrow
    EXPECT_GT(canvas.Count(CRect(20, 0, 20 + width, 20), kBlack), 0);
    EXPECT_LT(canvas.Count(CRect(20, 0, 20 + width, 20), kBlack), width * 20);

    // Right-aligned, the sign kept, a given colour: the arrow still follows the sign.
    const COLORREF yellow = RGB(255, 255, 0);
    // The text would end at x = 180, so the arrow sits in the 10 pixels left of 180 minus the
    // width. The width is returned although no text is drawn.
    const int signed_ = DrawValueText(&canvas.dc, "-0.87", 180, 20, yellow, TRUE, FALSE, TRUE, TRUE, 0, 40, 0,
                                      static_cast<COLORREF>(-1));
    EXPECT_EQ(signed_, canvas.dc.GetTextExtent("-0.87").cx);
    EXPECT_GT(canvas.Count(CRect(170 - signed_, 20, 180 - signed_, 40), yellow), 10);
    EXPECT_EQ(canvas.Count(CRect(180 - signed_, 20, 180, 40), yellow), 0);  // no text asked for

    // With a format, the background band is filled first, inside the right edge.
    DrawValueText(&canvas.dc, " 10.00", 20, 40, static_cast<COLORREF>(-1), TRUE, TRUE, FALSE, FALSE, 40, 60,
                  DT_LEFT | DT_SINGLELINE, RGB(0, 0, 128));
    EXPECT_EQ(canvas.Pixel(30, 42), RGB(0, 0, 128));
    EXPECT_EQ(canvas.Pixel(45, 50), kBlack);
    EXPECT_EQ(canvas.Count(CRect(0, 40, 20, 60), kBlack), 400);  // no arrow for an unchanged value
}

TEST(SettingsFonts, UnderlineFontAndBrush)
{
    CPublicData& data = *GetPublicData();
    struct Case {
        const char* face;
        LONG height;
        const char* wantFace;
        LONG wantHeight;
    };
    // The size shrinks by two units in each case. A face that is System or empty is replaced, and
    // the sign of the height flips as well: 16 becomes -14 and -12 becomes 10.
    const Case cases[] = {
        {"Arial", -16, "Arial", -14},
        {"Arial", 20, "Arial", 18},
        {"System", 16, "宋体", -14},
        {"", -12, "宋体", 10},
    };
    for (const Case& c : cases) {
        CFont font;
        font.CreateFont(c.height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face);
        // The result points to a member of data, so the next call changes the font behind a
        // pointer handed out earlier, and the caller must not delete it.
        const CFont* link = data.CreateUnderlineFont(&font);
        ASSERT_EQ(link, &data.m_linkFont) << c.face;
        LOGFONT logFont{};
        link->GetLogFont(&logFont);
        EXPECT_STREQ(logFont.lfFaceName, c.wantFace);
        EXPECT_EQ(logFont.lfHeight, c.wantHeight) << c.face << " " << c.height;
        EXPECT_EQ(logFont.lfUnderline, 1);
        EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    }
    EXPECT_EQ(data.CreateUnderlineFont(HFONT{}), nullptr);
    EXPECT_NE(data.m_linkFont.GetSafeHandle(), HGDIOBJ{});  // kept

    CBrush* brush = data.SetBrushColor(RGB(1, 2, 3));
    ASSERT_EQ(brush, &data.m_brush);
    LOGBRUSH logBrush{};
    brush->GetLogBrush(&logBrush);
    EXPECT_EQ(logBrush.lbColor, RGB(1, 2, 3));
}

TEST(ImageFocus, DottedFrameInTheInverseBackground)
{
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR32, 1, 0));
    Canvas picture(8, 8, RGB(255, 0, 0));
    picture.dc.SelectObject(static_cast<CBitmap*>(nullptr));
    ASSERT_GE(images.Add(&picture.bitmap, CLR_NONE), 0);

    Canvas canvas(40, 40, kBlack);
    DrawImageWithFocus(&images, &canvas.dc, 0, 10, 10, ILD_NORMAL, CRect());
    EXPECT_EQ(canvas.Count(CRect(0, 0, 40, 40), kWhite), 0);
    EXPECT_EQ(canvas.Pixel(12, 12), RGB(255, 0, 0));

    const COLORREF inverse = GetPublicData()->m_colors[4].GetInverseColor();
    DrawImageWithFocus(&images, &canvas.dc, 0, 10, 10, ILD_BLEND25, CRect(5, 5, 30, 30));
    // A solid line would fill the 26 pixels from x = 5 to 30 of this row.
    EXPECT_GT(canvas.Count(CRect(5, 5, 31, 6), inverse), 5);
    EXPECT_LT(canvas.Count(CRect(5, 5, 31, 6), inverse), 26);  // dotted
    EXPECT_EQ(canvas.Pixel(12, 12), RGB(255, 0, 0));
}

// The picture a trader sees: the three kinds of quote number, both glyph sets
// and the four bar boxes, on the black of the quote pages.
TEST(ValueTexts, RendersThePicture)
{
    CPublicData& data = *GetPublicData();
    std::unique_ptr<CFont> font(CreateFontByName("宋体", 16, kFontBold));
    Canvas canvas(320, 200, kBlack);
    canvas.dc.SelectObject(font.get());
    canvas.dc.SetBkMode(TRANSPARENT);
    const COLORREF none = static_cast<COLORREF>(-1);
    int y = 10;
    for (const char* text : {"+12.35", "-0.87", " 10.00"}) {
        DrawValueText(&canvas.dc, text, 100, y, none, TRUE, TRUE, FALSE, TRUE, 0, 0, 0, none);
        y += 22;
    }
    canvas.dc.SetTextColor(data.m_colors[5].m_color);
    canvas.dc.TextOut(130, 10, "涨跌 上涨");
    canvas.dc.TextOut(130, 32, "涨跌 下跌");
    canvas.dc.TextOut(130, 54, "涨跌 平盘");

    for (unsigned shape = 0; shape < 5; ++shape)
        DrawArrowGlyph(&canvas.dc, 20 + 24 * int(shape), 90, 0, 0, data.m_colors[9].m_color,
                       MakeArrowGlyphType(1, shape));
    for (unsigned shape = 0; shape < 4; ++shape)
        DrawArrowGlyph(&canvas.dc, 20 + 24 * int(shape), 112, 0, 0, data.m_colors[10].m_color,
                       MakeArrowGlyphType(0, shape));

    // Boxes 50 wide start every 70 pixels, which leaves 20 for the faces that stick out on the
    // right.
    for (int type = 0; type < 4; ++type)
        DrawShadedBox(&canvas.dc, 20 + 70 * type, 150, 70 + 70 * type, 190, type,
                      static_cast<float>(RGB(255, 60, 60)), RGB(60, 0, 0));

    EXPECT_GT(canvas.Count(CRect(0, 0, 320, 200), data.m_colors[9].m_color), 0);
    const std::string path = kx::GetProgramFolder() + "value-texts.png";
    EXPECT_TRUE(KxSavePictureFile(canvas.bitmap, path.c_str(), KxPictureFormat::Png)) << path;
}

}  // namespace
