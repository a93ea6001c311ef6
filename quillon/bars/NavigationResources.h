// The navigation bar's template, its function menu and its close glyph.
#pragma once

#include <kxplat/Types.h>

enum : UINT {
    IDD_NAVIGATION_BAR = 30848,
    IDR_NAVIGATION_FUNCTIONS = 26026,
    IDB_NAVIGATION_CLOSE = 30999,
};

// The glyph's size and the colour its background is drawn in.
constexpr int kNavigationGlyphSize = 14;
constexpr COLORREF kNavigationGlyphKey = 0xCED3D6;

void RegisterNavigationResources();
