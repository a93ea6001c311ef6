// Drawing of the star field's stars (icons 91-96 of the chart icon list, drawn
// as clean stars while the list does not hold them yet) and its cross cursor;
// the painter's DrawStars places the icons.
#pragma once

#include "StarRecord.h"

class CDC;

// Draws one 16 x 16 star icon with its top-left corner at (x, y).
void DrawStarIcon(CDC* dc, int32_t icon, int32_t x, int32_t y);

// The cross cursor through the point, drawn with XOR so that a second call at
// the same point erases it; nothing when the point lies outside the plot.
void DrawStarCursor(CDC* dc, const CRect& plot, CPoint point);
