// Drawing of the star field's stars: icons 91-96 of the chart icon list, drawn
// as clean stars while the list does not hold them yet.
#pragma once

#include "StarRecord.h"

class CDC;

// Draws one 16 x 16 star icon with its top-left corner at (x, y).
void DrawStarIcon(CDC* dc, int32_t icon, int32_t x, int32_t y);

// Draws every star that has both values, placed by the scale; nothing without
// stars.
void DrawStars(CDC* dc, const StarFieldScale& scale, const StarRecord* stars, int32_t count);

// The cross cursor through the point, drawn with XOR so that a second call at
// the same point erases it; nothing when the point lies outside the plot.
void DrawStarCursor(CDC* dc, const CRect& plot, CPoint point);
