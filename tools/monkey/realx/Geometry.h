// Screen points and rectangles as the X server counts them (pixels from the
// root window's top-left).
#pragma once

#include <algorithm>

namespace kxrealx {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    Point Center() const { return {x + width / 2, y + height / 2}; }
    // The point at fractions of the width and height (0..1), kept inside.
    Point At(double fx, double fy) const
    {
        const int px = x + static_cast<int>(fx * width);
        const int py = y + static_cast<int>(fy * height);
        return {std::clamp(px, x, x + std::max(width, 1) - 1), std::clamp(py, y, y + std::max(height, 1) - 1)};
    }
};

}  // namespace kxrealx
