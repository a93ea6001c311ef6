// What the figure and painter tests share: a chart DC over a bitmap whose
// pixels they read back, a figure whose painter maps XY values one to one
// onto pixels, and a small drawing tool with the factory that makes it.
#pragma once

#include <ChartDC.h>
#include <CurvePainter.h>
#include <DrawLineTool.h>
#include <ScreenLine.h>
#include <KxMinuteFigure.h>
#include <PublicData.h>

#include <kxplat/Archive.h>
#include <kxplat/Dc.h>

#include <cstdlib>
#include <memory>

namespace kxfigtest {

class Canvas {
public:
    Canvas(int width, int height, COLORREF background = RGB(0, 0, 0))
    {
        dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&dc, width, height);
        m_old = dc.SelectObject(&m_bitmap);
        dc.FillSolidRect(0, 0, width, height, background);
    }
    ~Canvas() { dc.SelectObject(m_old); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // Pixels of the colour within the rectangle.
    int Count(const RECT& area, COLORREF colour) const
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += At(x, y) == colour;
        return n;
    }
    HBITMAP Bitmap() const { return m_bitmap; }

    CChartDC dc;

private:
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// A figure whose painter has the style given, lays out on the rectangle and
// maps XY values to pixels one to one.
inline std::unique_ptr<CKxMinuteFigure> MakeFigure(const RECT& rect, uint32_t style = kPainterDefaultStyle)
{
    auto figure = std::make_unique<CKxMinuteFigure>(rect, RECT{});
    CFigurePainter* painter = figure->GetPainter();
    painter->m_dwStyle = style;
    painter->SetMarginsFromFlags(painter->m_axisMetrics[0].size, painter->m_axisMetrics[1].size,
                                 painter->m_axisMetrics[2].size, painter->m_axisMetrics[3].size);
    painter->SetBounds(rect);
    painter->SetXYRange(0, 0, painter->m_plot.width, painter->m_plot.height);
    painter->SetBounds(rect);
    return figure;
}

inline CCurvePainter& Curve(CKxMinuteFigure& figure)
{
    return static_cast<CCurvePainter&>(*figure.GetPainter());
}

// A drawing tool that stores its rectangle and a mark byte.
class TestTool : public CDrawLineTool {
public:
    static inline int live = 0;
    TestTool(const RECT& rect, CKxMinuteFigure* owner) : CDrawLineTool(rect, owner) { ++live; }
    ~TestTool() override { --live; }
    CScreenSegment GetSegment(int) override { return {}; }
    void DrawShape(CDC*) override {}

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << int32_t(m_rect.left) << int32_t(m_rect.top) << int32_t(m_rect.right) << int32_t(m_rect.bottom)
               << mark;
            return;
        }
        int32_t l = 0, t = 0, r = 0, b = 0;
        ar >> l >> t >> r >> b >> mark;
        m_rect = CRect(l, t, r, b);
    }
    void CopyToolState(const CDrawLineTool& source) override
    {
        CDrawLineTool::CopyToolState(source);
        mark = static_cast<const TestTool&>(source).mark;
        m_rect = source.Rect();
    }
    // A handle 1 at the top-left corner, 0 elsewhere.
    int HitTest(int x, int y, CKxView*, BOOL, LPARAM) override
    {
        return std::abs(x - m_rect.left) <= 3 && std::abs(y - m_rect.top) <= 3 ? 1 : 0;
    }

    uint8_t mark = 0;
};

inline CDrawLineTool* MakeTestTool(int32_t, const RECT& rect, CKxMinuteFigure* owner)
{
    return new TestTool(rect, owner);
}

}  // namespace kxfigtest
