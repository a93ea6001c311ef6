// Drawing fixtures: a memory DC over a 32-bit bitmap whose pixels a test reads
// through the layer's own calls, and saves as a PNG a reviewer can look at.
#pragma once

#include <string>
#include <vector>

#include "kxplat/Dc.h"
#include "kxplat/Picture.h"

#include <ostream>

// Readable failures for the geometry types.
inline void PrintTo(const RECT& r, std::ostream* os) { *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")"; }
inline void PrintTo(const CRect& r, std::ostream* os) { PrintTo(static_cast<const RECT&>(r), os); }
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
inline void PrintTo(const CSize& s, std::ostream* os) { *os << "[" << s.cx << "x" << s.cy << "]"; }

namespace kxtest {

class TestCanvas {
public:
    TestCanvas(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~TestCanvas();

    CDC dc;
    CBitmap bitmap;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // All pixels, row by row from the top, as COLORREF values.
    std::vector<COLORREF> Pixels() const;
    COLORREF Pixel(int x, int y) const { return Pixels()[size_t(y) * size_t(m_width) + size_t(x)]; }
    int CountColor(COLORREF color) const;
    // Smallest rectangle holding every pixel that is not the colour (empty when none).
    CRect BoundsOfOther(COLORREF background) const;
    // Writes the picture to <test temp folder>/quillon-gui/<name>.png and
    // returns the path.
    std::string SavePng(const std::string& name) const;

private:
    int m_width;
    int m_height;
    CBitmap* m_oldBitmap = nullptr;
};

}  // namespace kxtest
