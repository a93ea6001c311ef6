// The surface a window gives its device contexts: the DC's origin lies at the
// surface's area, drawing stays inside the area and the visible region, and
// every change is reported so the window can show it.
#include <gtest/gtest.h>

#include <QImage>

#include "GuiTestSupport.h"
#include "Surface.h"

namespace {

// A back buffer of 100 x 80 whose client area starts at (10, 20).
class TestSurface : public KxSurface {
public:
    QImage pixels{100, 80, QImage::Format_RGB32};
    QRect client{10, 20, 60, 40};
    QRegion visible;
    QRegion reported;

    TestSurface() { pixels.fill(Qt::white); }
    QImage* image() override { return &pixels; }
    QRect area() override { return client; }
    QRegion visibleRegion() override { return visible; }
    void changed(const QRect& imageRect) override { reported += imageRect; }
};

QRect Painted(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFF)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace

TEST(Surface, DrawingLandsInTheClientAreaAndIsReported)
{
    auto surface = std::make_shared<TestSurface>();
    CDC dc;
    ASSERT_TRUE(dc.Attach(KxCreateSurfaceDC(surface)));
    dc.FillSolidRect(-5, -5, 200, 200, RGB(255, 0, 0));
    EXPECT_EQ(Painted(surface->pixels), surface->client);
    EXPECT_EQ(surface->reported.boundingRect(), surface->client);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(60, 0), CLR_INVALID);

    // What a window DC drew stays in the buffer for the next screenshot.
    dc.SetPixel(1, 1, RGB(0, 0, 255));
    EXPECT_EQ(surface->pixels.pixel(11, 21), 0xFF0000FFu);
}

TEST(Surface, PaintingIsLimitedToTheVisibleRegion)
{
    auto surface = std::make_shared<TestSurface>();
    surface->visible = QRegion(5, 5, 10, 10);  // the update region of a paint
    CDC dc;
    ASSERT_TRUE(dc.Attach(KxCreateSurfaceDC(surface)));
    dc.FillSolidRect(0, 0, 60, 40, RGB(0, 128, 0));
    EXPECT_EQ(Painted(surface->pixels), QRect(15, 25, 10, 10));
    CRect clip;
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(5, 5, 15, 15));
}

TEST(Surface, ANewBufferKeepsTheDcsAttributes)
{
    auto first = std::make_shared<TestSurface>();
    CDC dc;
    ASSERT_TRUE(dc.Attach(KxCreateSurfaceDC(first)));
    dc.SetTextColor(RGB(1, 2, 3));
    auto second = std::make_shared<TestSurface>();
    second->client = QRect(0, 0, 100, 80);
    KxSetDCSurface(dc, second);
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    dc.FillSolidRect(0, 0, 1, 1, RGB(9, 9, 9));
    EXPECT_EQ(second->pixels.pixel(0, 0) & 0xFFFFFF, 0x090909u);
    EXPECT_EQ(Painted(first->pixels), QRect());
    // A memory DC blits from the window's buffer like from any bitmap.
    kxtest::TestCanvas copy(1, 1);
    copy.dc.BitBlt(0, 0, 1, 1, &dc, 0, 0, SRCCOPY);
    EXPECT_EQ(copy.Pixel(0, 0), RGB(9, 9, 9));
}
