// System colours, brushes and metrics; rectangle arithmetic.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "kxplat/SystemMetrics.h"

// The colour table and the brushes are read through separate calls, so this test ties them
// together: three fixed colours first, then each index compared with the colour inside its brush.
TEST(SystemColors, TableAndBrushesAgree)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
    for (int index = COLOR_SCROLLBAR; index <= COLOR_MENUBAR; ++index) {
        LOGBRUSH log{};
        // A missing brush ends the test here with its index printed; going on would read a
        // LOGBRUSH that was never filled.
        ASSERT_TRUE(CBrush::FromHandle(GetSysColorBrush(index))->GetLogBrush(&log)) << index;
        EXPECT_EQ(log.lbColor, GetSysColor(index)) << index;
        // Two requests must give one handle: system brushes are shared, not made anew per call.
        EXPECT_EQ(GetSysColorBrush(index), GetSysColorBrush(index));
    }
    // Deletion reports success but must leave the brush alive, because other holders use the same
    // handle.
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));  // system brushes stay
    EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_BTNFACE)), DWORD(OBJ_BRUSH));
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_FALSE(GetSysColorBrush(99));
}

TEST(SystemMetrics, ScreenAndWorkArea)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    CRect work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_FALSE(work.IsRectEmpty());
    // The union with the screen equals the screen only when the work area lies wholly inside it.
    EXPECT_EQ(work | CRect(0, 0, width, height), CRect(0, 0, width, height));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYDLGFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(999), 0);

    CDC display;
    ASSERT_TRUE(display.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
    EXPECT_EQ(display.GetDeviceCaps(HORZRES), width);
    EXPECT_EQ(display.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(display.GetDeviceCaps(BITSPIXEL) * display.GetDeviceCaps(PLANES), 32);
    EXPECT_FALSE(CreateDC("PRINTER", nullptr, nullptr, nullptr));
}

TEST(Geometry, RectangleArithmetic)
{
    const struct {
        CRect a, b, intersection, uni;
    } cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), CRect(5, 5, 10, 10), CRect(0, 0, 15, 15)},
        {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), CRect(), CRect(0, 0, 20, 10)},  // touching: no overlap
        {CRect(0, 0, 10, 10), CRect(3, 3, 3, 8), CRect(), CRect(0, 0, 10, 10)},     // empty one is ignored
        {CRect(5, 5, 5, 5), CRect(1, 1, 1, 1), CRect(), CRect()},
    };
    for (const auto& c : cases) {
        CRect result;
        // The return value must agree with the result: nonzero exactly when the overlap has an
        // area.
        EXPECT_EQ(result.IntersectRect(&c.a, &c.b) != 0, !c.intersection.IsRectEmpty());
        EXPECT_EQ(result, c.intersection);
        EXPECT_EQ(c.a | c.b, c.uni);
    }
    const CRect r(2, 3, 6, 8);
    EXPECT_TRUE(r.PtInRect(CPoint(2, 3)));
    // Right and bottom edges are exclusive: r holds x from 2 to 5 and y from 3 to 7.
    EXPECT_FALSE(r.PtInRect(CPoint(6, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(4, 8)));
    CRect moved = r;
    moved.OffsetRect(1, -1);
    moved.InflateRect(1, 2);
    // The offset gives (3, 2, 7, 7); inflating by 1 and 2 on both sides gives (2, 0, 8, 9).
    EXPECT_EQ(moved, CRect(2, 0, 8, 9));
    CRect flipped(6, 8, 2, 3);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, r);
    EXPECT_EQ(r.Size(), CSize(4, 5));
    EXPECT_EQ(r.CenterPoint(), CPoint(4, 5));
    // The low word 0x0005 is x = 5; the high word 0xFFFE read as a signed 16-bit value is y = -2.
    EXPECT_EQ(CPoint(DWORD(0xFFFE0005)), CPoint(5, -2));  // packed mouse coordinates are signed
}
