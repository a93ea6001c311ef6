// The report tables' scroll-bar skin, drawn in code: the 9 x 3 cells a
// skinned scroll bar reads (arrows, thumb and track, normal, hot and pressed).
#pragma once

#include <kxplat/GdiObjects.h>

// Draws the skin with square cells of the given size into the bitmap;
// false when the bitmap cannot be made.
bool DrawScrollBarSkin(CBitmap& skin, int cell);
