// A chart-like picture drawn the way the system's windows draw: grid lines,
// a gradient title band, text in 宋体, a keyed bitmap and an XOR cross
// cursor. Saved as scene.png in the test temp folder for review.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"

using kxtest::TestCanvas;

namespace {

constexpr COLORREF kBackground = RGB(0, 0, 0);
constexpr COLORREF kTextColor = RGB(255, 255, 0);
constexpr COLORREF kSceneKey = RGB(255, 0, 255);

void DrawGrid(CDC& dc, int width, int height)
{
    CPen grid(PS_DOT, 1, RGB(160, 0, 0));
    CPen* old = dc.SelectObject(&grid);
    dc.SetBkMode(TRANSPARENT);
    for (int x = 0; x < width; x += 50) {
        dc.MoveTo(x, 30);
        dc.LineTo(x, height);
    }
    for (int y = 30; y < height; y += 40) {
        dc.MoveTo(0, y);
        dc.LineTo(width, y);
    }
    dc.SelectObject(old);
}

void DrawTitleBand(CDC& dc, int width)
{
    TRIVERTEX band[] = {{0, 0, 0x1000, 0x2000, 0x8000, 0}, {width, 30, 0x6000, 0xA000, 0xFF00, 0}};
    GRADIENT_RECT rect{0, 1};
    dc.GradientFill(band, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

void DrawQuoteText(CDC& dc)
{
    CFont font;
    font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(kTextColor);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 40, "上证指数 3051.22 涨幅 +1.25%");
    CRect box(10, 70, 200, 200);
    dc.SetTextColor(RGB(0, 255, 255));
    dc.DrawText("成交量与成交金额按日汇总，换行显示在方框内。", -1, &box, DT_WORDBREAK);
    dc.SelectObject(old);
}

void DrawKeyedPicture(CDC& dc)
{
    TestCanvas picture(40, 40, kSceneKey);
    CBrush green(RGB(0, 200, 0));
    CBrush* old = picture.dc.SelectObject(&green);
    picture.dc.SelectStockObject(NULL_PEN);
    picture.dc.Ellipse(4, 4, 36, 36);
    picture.dc.SelectObject(old);
    dc.TransparentBlt(320, 60, 40, 40, &picture.dc, 0, 0, 40, 40, kSceneKey);
}

void DrawPriceLine(CDC& dc)
{
    CPen line(PS_SOLID, 2, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&line);
    const POINT prices[] = {{210, 200}, {240, 170}, {270, 185}, {300, 140}, {330, 150}, {360, 110}, {390, 120}};
    dc.Polyline(prices, int(std::size(prices)));
    dc.SelectObject(old);
}

void DrawCrossCursor(CDC& dc, CPoint at, int width, int height)
{
    CPen cross(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&cross);
    const int mode = dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, at.y);
    dc.LineTo(width, at.y);
    dc.MoveTo(at.x, 30);
    dc.LineTo(at.x, height);
    dc.SetROP2(mode);
    dc.SelectObject(old);
}

}  // namespace

TEST(Scene, ChartPictureShowsEveryKindOfContent)
{
    constexpr int kWidth = 400, kHeight = 240;
    TestCanvas canvas(kWidth, kHeight, kBackground);
    DrawTitleBand(canvas.dc, kWidth);
    DrawGrid(canvas.dc, kWidth, kHeight);
    DrawQuoteText(canvas.dc);
    DrawKeyedPicture(canvas.dc);
    DrawPriceLine(canvas.dc);
    canvas.SavePng("scene");

    // The Chinese text covers pixels of the text colour.
    EXPECT_GT(canvas.CountColor(kTextColor), 50);
    // The colour key of the picture does not appear; its content does.
    EXPECT_EQ(canvas.CountColor(kSceneKey), 0);
    EXPECT_EQ(canvas.Pixel(340, 80), RGB(0, 200, 0));
    // The band runs from dark to light blue, top to bottom.
    EXPECT_LT(GetBValue(canvas.Pixel(5, 0)), GetBValue(canvas.Pixel(5, 29)));

    // An XOR cursor drawn twice leaves the picture as it was.
    const auto before = canvas.Pixels();
    DrawCrossCursor(canvas.dc, CPoint(150, 130), kWidth, kHeight);
    canvas.SavePng("scene-cursor");
    EXPECT_NE(canvas.Pixels(), before);
    DrawCrossCursor(canvas.dc, CPoint(150, 130), kWidth, kHeight);
    EXPECT_EQ(canvas.Pixels(), before);
}
