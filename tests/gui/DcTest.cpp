// Device contexts: pens and raster operations, shapes, blits, clipping,
// mapping and saved states, drawn into memory bitmaps and read back.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "kxplat/SystemMetrics.h"

using kxtest::TestCanvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A picture with many different pixels, for raster operations to work on.
void PaintNoise(CDC& dc, int width, int height)
{
    // The BYTE casts keep the low eight bits, so the values wrap: at x 7, y 0 red is 259 - 256 =
    // 3. The pattern is the same on each run.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dc.SetPixel(x, y, RGB(BYTE(x * 37 + y * 11), BYTE(x * 5 + y * 53), BYTE(x * y + 7)));
}

}  // namespace

TEST(DcPen, LineExcludesItsLastPixel)
{
    TestCanvas canvas(10, 10);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = canvas.dc.SelectObject(&pen);
    canvas.dc.MoveTo(1, 2);
    canvas.dc.LineTo(6, 2);
    // The pen is declared after the canvas and so is destroyed first; the old pen goes back before
    // that.
    canvas.dc.SelectObject(old);
    // The position moves to the end point although that pixel is not drawn: x 1 to 5 turn red and
    // x 6 stays white.
    EXPECT_EQ(canvas.dc.GetCurrentPosition(), CPoint(6, 2));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(canvas.Pixel(x, 2), x >= 1 && x <= 5 ? RGB(255, 0, 0) : kWhite) << "x " << x;
}

// Each mode undoes itself: (d ^ p) ^ p is d, the inverted XOR cancels in the same way, and R2_NOT
// flips the bits back.
TEST(DcPen, InvertingModesDrawnTwiceLeaveThePicture)
{
    for (int mode : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        TestCanvas canvas(40, 30);
        PaintNoise(canvas.dc, 40, 30);
        const auto before = canvas.Pixels();
        CPen pen(PS_SOLID, 3, RGB(200, 100, 50));
        canvas.dc.SelectObject(&pen);
        // Without a null brush Rectangle would also fill its inside, and the test would no longer
        // be about the pen alone.
        canvas.dc.SelectStockObject(NULL_BRUSH);
        canvas.dc.SetROP2(mode);
        for (int pass = 0; pass < 2; ++pass) {
            canvas.dc.MoveTo(0, 15);
            canvas.dc.LineTo(40, 15);
            canvas.dc.MoveTo(20, 0);
            canvas.dc.LineTo(20, 30);
            canvas.dc.Rectangle(5, 5, 30, 25);
            // Guards against a pass that draws nothing, which would also leave the picture
            // unchanged at the end.
            if (pass == 0) {
                EXPECT_NE(canvas.Pixels(), before) << "mode " << mode;
            }
        }
        canvas.dc.SelectStockObject(BLACK_PEN);
        EXPECT_EQ(canvas.Pixels(), before) << "mode " << mode;
    }
}

TEST(DcPen, XorPenFlipsTheColourBits)
{
    TestCanvas canvas(8, 8, RGB(0x10, 0x20, 0x30));
    CPen pen(PS_SOLID, 1, RGB(0xFF, 0xFF, 0xFF));
    canvas.dc.SelectObject(&pen);
    canvas.dc.SetROP2(R2_XORPEN);
    canvas.dc.MoveTo(0, 3);
    canvas.dc.LineTo(8, 3);
    canvas.dc.SelectStockObject(BLACK_PEN);
    // XOR with 0xFF inverts each channel: 0x10 becomes 0xEF, 0x20 becomes 0xDF and 0x30 becomes
    // 0xCF.
    EXPECT_EQ(canvas.Pixel(4, 3), RGB(0xEF, 0xDF, 0xCF));
}

TEST(DcPen, DottedPenFillsItsGapsOnlyInOpaqueMode)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        TestCanvas canvas(40, 4, RGB(0, 0, 128));
        CPen pen(PS_DOT, 1, RGB(255, 0, 0));
        canvas.dc.SelectObject(&pen);
        canvas.dc.SetBkMode(mode);
        canvas.dc.SetBkColor(RGB(0, 255, 0));
        canvas.dc.MoveTo(0, 1);
        canvas.dc.LineTo(40, 1);
        canvas.dc.SelectStockObject(BLACK_PEN);
        int red = 0, gaps = 0;
        // Counts x 0 to 38. The sum of 39 below means that each of these pixels is either pen red
        // or the expected gap colour, with no third colour from blending.
        for (int x = 0; x < 39; ++x) {
            const COLORREF c = canvas.Pixel(x, 1);
            red += c == RGB(255, 0, 0);
            // An opaque gap shows the DC's background colour, a transparent one the canvas
            // underneath.
            gaps += c == (mode == OPAQUE ? RGB(0, 255, 0) : RGB(0, 0, 128));
        }
        EXPECT_GT(red, 10);
        EXPECT_GT(gaps, 10);
        EXPECT_EQ(red + gaps, 39) << "mode " << mode;
    }
}

TEST(DcShape, RectangleFramesWithThePenAndFillsWithTheBrush)
{
    TestCanvas canvas(12, 12);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(0, 0, 255));
    canvas.dc.SelectObject(&pen);
    canvas.dc.SelectObject(&brush);
    // Right and bottom are exclusive, so the frame covers x 2 to 7 and y 2 to 6, and (7, 6) is its
    // last corner.
    canvas.dc.Rectangle(2, 2, 8, 7);
    canvas.dc.SelectStockObject(BLACK_PEN);
    canvas.dc.SelectStockObject(WHITE_BRUSH);
    EXPECT_EQ(canvas.BoundsOfOther(kWhite), CRect(2, 2, 8, 7));
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(7, 6), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(4, 4), RGB(0, 0, 255));
}

TEST(DcShape, EllipsePieAndPolygonStayInsideTheirBoxes)
{
    TestCanvas canvas(60, 60);
    CBrush brush(RGB(0, 128, 0));
    canvas.dc.SelectObject(&brush);
    canvas.dc.Ellipse(10, 10, 30, 40);
    const CRect bounds = canvas.BoundsOfOther(kWhite);
    // The union with the box equals the box only if the drawn bounds do not reach outside it.
    EXPECT_EQ(bounds | CRect(10, 10, 30, 40), CRect(10, 10, 30, 40));  // inside the box
    // The box is 20 by 30; one pixel less is accepted each way. These lower limits also catch an
    // ellipse that was not drawn, whose empty bounds would pass the union check.
    EXPECT_GE(bounds.Width(), 19);
    EXPECT_GE(bounds.Height(), 29);
    EXPECT_EQ(canvas.Pixel(20, 25), RGB(0, 128, 0));
    EXPECT_EQ(canvas.Pixel(10, 10), kWhite);

    TestCanvas pie(60, 60);
    pie.dc.SelectObject(&brush);
    // The quarter from 3 o'clock counter-clockwise to 12 o'clock: top right.
    pie.dc.Pie(0, 0, 60, 60, 60, 30, 30, 0);
    // The centre is (30, 30), so (45, 15) lies in the painted quarter, and the next two points lie
    // top left and bottom right.
    EXPECT_EQ(pie.Pixel(45, 15), RGB(0, 128, 0));
    EXPECT_EQ(pie.Pixel(15, 15), kWhite);
    EXPECT_EQ(pie.Pixel(45, 45), kWhite);

    TestCanvas triangle(20, 20);
    triangle.dc.SelectObject(&brush);
    const POINT points[] = {{2, 2}, {17, 2}, {2, 17}};
    triangle.dc.Polygon(points, 3);
    // The slanted side runs along x + y = 19: (5, 5) sums to 10 and is inside, (15, 15) sums to 30
    // and is outside.
    EXPECT_EQ(triangle.Pixel(5, 5), RGB(0, 128, 0));
    EXPECT_EQ(triangle.Pixel(15, 15), kWhite);
    canvas.dc.SelectStockObject(WHITE_BRUSH);
    pie.dc.SelectStockObject(WHITE_BRUSH);
    triangle.dc.SelectStockObject(WHITE_BRUSH);
}

TEST(DcObjects, SelectionReturnsThePreviousObjectAndSurvivesDeletion)
{
    TestCanvas canvas(10, 10);
    CPen* stockPen = canvas.dc.GetCurrentPen();
    ASSERT_NE(stockPen, nullptr);
    {
        // The inner block ends the pen's life while it is still selected.
        CPen pen(PS_SOLID, 1, RGB(9, 9, 9));
        EXPECT_EQ(canvas.dc.SelectObject(&pen), stockPen);
        EXPECT_EQ(canvas.dc.GetCurrentPen(), &pen);
    }
    // The pen was deleted while selected: the DC still draws with it.
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(5, 0);
    EXPECT_EQ(canvas.Pixel(2, 0), RGB(9, 9, 9));
    canvas.dc.SelectStockObject(BLACK_PEN);

    LOGPEN log{};
    EXPECT_EQ(stockPen->GetLogPen(&log), int(sizeof(LOGPEN)));
    EXPECT_EQ(log.lopnColor, kBlack);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), DWORD(OBJ_PEN));
}

TEST(DcState, RestoreDcBringsBackObjectsColoursClipAndMapping)
{
    TestCanvas canvas(20, 20);
    CDC& dc = canvas.dc;
    CBrush red(RGB(255, 0, 0));
    // The returned level names this saved state, so it can be restored later even with newer
    // states on top of it.
    const int level = dc.SaveDC();
    dc.SelectObject(&red);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkMode(TRANSPARENT);
    dc.IntersectClipRect(0, 0, 5, 5);
    dc.SetViewportOrg(3, 3);
    // A second state on the stack. Restoring to the first level must drop this one as well, which
    // is why the last RestoreDC finds nothing.
    dc.SaveDC();
    dc.SetTextColor(RGB(4, 5, 6));
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    // FromHandle has to give the same wrapper object for the same stock handle, since the pointers
    // are compared.
    EXPECT_EQ(dc.GetCurrentBrush(), CBrush::FromHandle(HBRUSH(GetStockObject(WHITE_BRUSH))));
    CRect clip;
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 20, 20));
    EXPECT_FALSE(dc.RestoreDC(-1));  // nothing left to restore
}

TEST(DcClip, RectanglesAndRegionsLimitDrawing)
{
    TestCanvas canvas(30, 30);
    CDC& dc = canvas.dc;
    dc.IntersectClipRect(5, 5, 25, 25);
    // What remains is a ring: x and y from 5 to 24 without the square from 10 to 19. The fill
    // covers the whole canvas, so the clip alone decides what turns red.
    dc.ExcludeClipRect(10, 10, 20, 20);
    dc.FillSolidRect(0, 0, 30, 30, RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(4, 4), kWhite);
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(15, 15), kWhite);
    EXPECT_EQ(canvas.Pixel(24, 24), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(25, 25), kWhite);
    EXPECT_FALSE(dc.PtVisible(15, 15));
    EXPECT_TRUE(dc.PtVisible(6, 6));

    CRgn ellipse;
    ellipse.CreateEllipticRgn(0, 0, 30, 30);
    // Selecting a region replaces the clip and does not intersect with it: (15, 15), excluded
    // before, can be painted again.
    dc.SelectClipRgn(&ellipse);
    dc.FillSolidRect(0, 0, 30, 30, RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(0, 0), kWhite);
    EXPECT_EQ(canvas.Pixel(15, 15), RGB(0, 0, 255));
    // A null region removes the clip, so the corner that the ellipse left white can now turn blue.
    dc.SelectClipRgn(nullptr);
    dc.FillSolidRect(0, 0, 1, 1, RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 0, 255));
}

TEST(DcMapping, AnisotropicScalingMapsLogicalUnitsToPixels)
{
    TestCanvas canvas(100, 100);
    CDC& dc = canvas.dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 50);
    // x is doubled (200 / 100) and y is halved (50 / 100) after the origin is taken off: x 10 to
    // 30 becomes 0 to 40, and y 0 to 40 becomes 0 to 20.
    dc.SetWindowOrg(10, 0);
    CRect r(10, 0, 30, 40);
    dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(0, 0, 40, 20));
    dc.DPtoLP(&r);
    EXPECT_EQ(r, CRect(10, 0, 30, 40));
    // The arguments are position and size in logical units, so width 20 and height 40 paint 40 by
    // 20 pixels.
    dc.FillSolidRect(10, 0, 20, 40, RGB(0, 0, 0));
    EXPECT_EQ(canvas.BoundsOfOther(kWhite), CRect(0, 0, 40, 20));

    // Back to pixels: extents no longer apply.
    dc.SetMapMode(MM_TEXT);
    // The map mode does not reset the window origin. Left at 10, it would still shift x in the
    // conversion below.
    dc.SetWindowOrg(0, 0);
    CRect same(1, 2, 3, 4);
    dc.LPtoDP(&same);
    EXPECT_EQ(same, CRect(1, 2, 3, 4));
}

TEST(DcBlit, RasterOperationsCombineSourcePatternAndDestination)
{
    // The colours have mixed bits in their channels, so different operations give different
    // results. For SRCAND red is 0x33 & 0x5A = 0x12.
    constexpr COLORREF kDest = RGB(0x5A, 0xC3, 0x0F);
    constexpr COLORREF kSource = RGB(0x33, 0x0F, 0xF0);
    constexpr COLORREF kBrush = RGB(0x81, 0x42, 0x24);
    const struct {
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, kSource},
        {SRCINVERT, kSource ^ kDest},
        {SRCAND, kSource & kDest},
        {SRCPAINT, kSource | kDest},
        {PATINVERT, kBrush ^ kDest},
        {PATCOPY, kBrush},
        {DSTINVERT, ~kDest & 0xFFFFFF},
        {BLACKNESS, kBlack},
        {WHITENESS, kWhite},
    };
    TestCanvas source(4, 4, kSource);
    for (const auto& c : cases) {
        TestCanvas canvas(8, 8, kDest);
        CBrush brush(kBrush);
        // The pattern operations take their colour from the brush selected in the destination DC.
        canvas.dc.SelectObject(&brush);
        EXPECT_TRUE(canvas.dc.BitBlt(2, 2, 4, 4, &source.dc, 0, 0, c.rop));
        canvas.dc.SelectStockObject(WHITE_BRUSH);
        // (3, 3) lies inside the 4 by 4 target at (2, 2), while (1, 1) lies outside and must keep
        // its colour.
        EXPECT_EQ(canvas.Pixel(3, 3), c.expected) << std::hex << c.rop;
        EXPECT_EQ(canvas.Pixel(1, 1), kDest) << std::hex << c.rop;
    }
}

// The whole picture blitted onto itself, shifted: every pixel comes from the
// picture as it was before the blit, not from what the blit already wrote.
TEST(DcBlit, WholePictureOntoItselfReadsThePictureBeforeTheBlit)
{
    TestCanvas canvas(4, 4, kWhite);
    canvas.dc.SetPixel(0, 0, kBlack);
    // The target reaches one pixel past the right and bottom edges, so 3 by 3 pixels are written.
    // Reading pixels already written would carry the black corner on to (2, 2) and (3, 3).
    EXPECT_TRUE(canvas.dc.BitBlt(1, 1, 4, 4, &canvas.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(canvas.Pixel(0, 0), kBlack);
    EXPECT_EQ(canvas.Pixel(1, 1), kBlack);
    EXPECT_EQ(canvas.Pixel(2, 2), kWhite);
    EXPECT_EQ(canvas.Pixel(3, 3), kWhite);
}

TEST(DcBlit, StretchMirrorsAndScales)
{
    TestCanvas source(2, 1);
    source.dc.SetPixel(0, 0, RGB(255, 0, 0));
    source.dc.SetPixel(1, 0, RGB(0, 0, 255));
    TestCanvas canvas(8, 4);
    // Each source pixel becomes a 4 by 4 block: red for x 0 to 3, blue for x 4 to 7.
    canvas.dc.StretchBlt(0, 0, 8, 4, &source.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(7, 3), RGB(0, 0, 255));
    // A negative width draws leftwards from x 7, so the first source pixel ends up at the right
    // and blue comes to x 0.
    canvas.dc.StretchBlt(7, 0, -8, 4, &source.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 0, 255));
}

TEST(DcBlit, MonochromeMasksMeetColourThroughTextAndBackgroundColours)
{
    // Colour to monochrome: the source's background colour becomes white.
    TestCanvas colour(4, 1, RGB(255, 0, 255));
    colour.dc.SetPixel(1, 0, RGB(10, 20, 30));
    CDC maskDc;
    maskDc.CreateCompatibleDC(nullptr);
    CBitmap mask;
    // One plane with one bit per pixel makes this a monochrome bitmap, which is what turns on the
    // colour conversion in the blits.
    mask.CreateBitmap(4, 1, 1, 1, nullptr);
    CBitmap* old = maskDc.SelectObject(&mask);
    // For this direction the background colour is read from the source DC; for the way back both
    // colours are set on the target DC.
    colour.dc.SetBkColor(RGB(255, 0, 255));
    maskDc.BitBlt(0, 0, 4, 1, &colour.dc, 0, 0, SRCCOPY);
    // Source pixel 0 equals the background colour and gives white. Pixel 1 differs and gives
    // black, however bright it is.
    EXPECT_EQ(maskDc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(maskDc.GetPixel(1, 0), kBlack);

    // Monochrome to colour: black takes the text colour, white the background.
    TestCanvas target(4, 1);
    target.dc.SetTextColor(RGB(1, 2, 3));
    target.dc.SetBkColor(RGB(4, 5, 6));
    target.dc.BitBlt(0, 0, 4, 1, &maskDc, 0, 0, SRCCOPY);
    EXPECT_EQ(target.Pixel(0, 0), RGB(4, 5, 6));
    EXPECT_EQ(target.Pixel(1, 0), RGB(1, 2, 3));
    // The mask is declared after its DC and is destroyed first, so it must not be selected any
    // more.
    maskDc.SelectObject(old);
}

TEST(DcBlit, TransparentBlitLeavesTheKeyColourOut)
{
    constexpr COLORREF kKey = RGB(255, 0, 255);
    TestCanvas source(10, 10, kKey);
    source.dc.FillSolidRect(3, 3, 4, 4, RGB(0, 0, 200));
    TestCanvas canvas(20, 20, RGB(0, 90, 0));
    // Scaled by two, the blue square at 3 to 6 covers 6 to 13, so (10, 10) is blue and (0, 0)
    // falls on the key colour.
    canvas.dc.TransparentBlt(0, 0, 20, 20, &source.dc, 0, 0, 10, 10, kKey);
    // No key pixel may be copied during the scaling, not even along the edge of the square.
    EXPECT_EQ(canvas.CountColor(kKey), 0);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 90, 0));
    EXPECT_EQ(canvas.Pixel(10, 10), RGB(0, 0, 200));
}

TEST(DcFill, FillSolidRectSetsTheBackgroundColourAndFrameHelpersDrawEdges)
{
    TestCanvas canvas(20, 20);
    CDC& dc = canvas.dc;
    dc.FillSolidRect(0, 0, 1, 1, RGB(7, 8, 9));
    // The fill changes the DC's background colour as a side effect, so code that relies on the
    // earlier colour has to set it again.
    EXPECT_EQ(dc.GetBkColor(), RGB(7, 8, 9));

    dc.Draw3dRect(2, 2, 10, 10, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(11, 11), RGB(0, 0, 255));
    // The box covers 2 to 11 each way. Its top right corner belongs to both edges and must take
    // the second colour, that of the right and bottom.
    EXPECT_EQ(canvas.Pixel(11, 2), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(5, 5), kWhite);

    CRect edge(0, 0, 20, 20);
    // BF_ADJUST shrinks the rectangle to what the edge leaves free: two pixels off each side, from
    // 0..20 to 2..18.
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(edge, CRect(2, 2, 18, 18));
    EXPECT_EQ(canvas.Pixel(0, 0), COLORREF(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(canvas.Pixel(19, 19), COLORREF(GetSysColor(COLOR_BTNHIGHLIGHT)));
}

TEST(DcFill, FocusRectangleDrawnTwiceDisappears)
{
    TestCanvas canvas(20, 20);
    PaintNoise(canvas.dc, 20, 20);
    const auto before = canvas.Pixels();
    const CRect box(2, 3, 17, 15);
    // The focus rectangle is drawn by XOR, so the same call with the same box removes it. The
    // noisy picture shows that any background comes back.
    canvas.dc.DrawFocusRect(box);
    EXPECT_NE(canvas.Pixels(), before);
    canvas.dc.DrawFocusRect(box);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST(DcFill, GradientRunsFromTheFirstColourToTheSecond)
{
    TestCanvas canvas(101, 4);
    // Vertex colours have 16 bits per channel, with the visible value in the high byte: 0xFF00 is
    // 255. The fields after x and y are red, green, blue and alpha.
    TRIVERTEX vertices[] = {{0, 0, 0xFF00, 0, 0, 0}, {101, 4, 0, 0, 0xFF00, 0}};
    GRADIENT_RECT rect{0, 1};
    ASSERT_TRUE(canvas.dc.GradientFill(vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(100, 3), RGB(0, 0, 255));
    // Starts below any blue value, so the first pixel passes. From there blue may stay level or
    // rise but not fall.
    int previousBlue = -1;
    for (int x = 0; x < 101; ++x) {
        const int blue = GetBValue(canvas.Pixel(x, 2));
        EXPECT_GE(blue, previousBlue);
        previousBlue = blue;
    }
    // With two vertices the valid indexes are 0 and 1, so a rectangle that names vertex 2 must be
    // refused.
    GRADIENT_RECT outOfRange{0, 2};
    EXPECT_FALSE(canvas.dc.GradientFill(vertices, 2, &outOfRange, 1, GRADIENT_FILL_RECT_H));
}

TEST(DcPixel, OutsideTheBitmapReadsAsInvalid)
{
    TestCanvas canvas(4, 4);
    EXPECT_EQ(canvas.dc.SetPixel(1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(canvas.dc.GetPixel(1, 1), RGB(1, 2, 3));
    // Columns run from 0 to 3, so x 4 is the first one outside. Writing outside must report
    // CLR_INVALID as well.
    EXPECT_EQ(canvas.dc.GetPixel(4, 0), CLR_INVALID);
    EXPECT_EQ(canvas.dc.SetPixel(-1, 0, kBlack), CLR_INVALID);
}

TEST(DcFill, FrameControlsShowTheirState)
{
    const struct {
        UINT type;
        UINT state;
    } cases[] = {
        {DFC_BUTTON, DFCS_BUTTONPUSH},  {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
        {DFC_BUTTON, DFCS_BUTTONCHECK}, {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
        {DFC_BUTTON, DFCS_BUTTONRADIO}, {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
        {DFC_SCROLL, DFCS_SCROLLUP},    {DFC_SCROLL, DFCS_SCROLLDOWN},
    };
    std::vector<std::vector<COLORREF>> pictures;
    for (const auto& c : cases) {
        TestCanvas canvas(16, 16);
        CRect box(0, 0, 16, 16);
        EXPECT_TRUE(canvas.dc.DrawFrameControl(&box, c.type, c.state));
        pictures.push_back(canvas.Pixels());
    }
    // Every state looks different from its neighbour in the table.
    for (size_t i = 1; i < pictures.size(); i += 2)
        EXPECT_NE(pictures[i], pictures[i - 1]) << i;
    TestCanvas canvas(16, 16);
    CRect box(0, 0, 16, 16);
    // A control type outside the button and scroll cases above must be reported as a failure.
    EXPECT_FALSE(canvas.dc.DrawFrameControl(&box, DFC_CAPTION, 0));
}

TEST(DcFill, HatchGapsTakeTheBackgroundOnlyInOpaqueMode)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        TestCanvas canvas(16, 16, RGB(0, 0, 90));
        CBrush hatch(HS_CROSS, RGB(255, 0, 0));
        canvas.dc.SetBkMode(mode);
        canvas.dc.SetBkColor(RGB(0, 255, 0));
        const CRect box(0, 0, 16, 16);
        canvas.dc.FillRect(box, &hatch);
        const int red = canvas.CountColor(RGB(255, 0, 0));
        // The gap colour depends on the mode: the DC's green background if opaque, the canvas's
        // own blue if transparent.
        const int gaps = canvas.CountColor(mode == OPAQUE ? RGB(0, 255, 0) : RGB(0, 0, 90));
        EXPECT_GT(red, 0) << mode;
        // All 256 pixels must be hatch or gap colour, which rules out blended pixels and places
        // left unpainted.
        EXPECT_EQ(red + gaps, 16 * 16) << mode;
    }
}

TEST(DcFill, PatternBrushTilesItsBitmapFromTheBrushOrigin)
{
    TestCanvas tile(2, 2, RGB(0, 0, 0));
    // One white pixel in a black tile shows where each repetition starts.
    tile.dc.SetPixel(0, 0, RGB(255, 255, 255));
    CBrush pattern;
    ASSERT_TRUE(pattern.CreatePatternBrush(&tile.bitmap));
    for (int origin : {0, 1}) {
        TestCanvas canvas(6, 6);
        canvas.dc.SetBrushOrg(origin, 0);
        const CRect box(0, 0, 6, 6);
        canvas.dc.FillRect(box, &pattern);
        // With origin 1 the white pixel moves to x 1, x 2 is black, and the next tile across and
        // down begins at (3, 2).
        EXPECT_EQ(canvas.Pixel(origin, 0), RGB(255, 255, 255)) << origin;
        EXPECT_EQ(canvas.Pixel(origin + 1, 0), RGB(0, 0, 0)) << origin;
        EXPECT_EQ(canvas.Pixel(origin + 2, 2), RGB(255, 255, 255)) << origin;
    }
}
