// Drawing of the star field's stars (icons 91-96 of the chart icon list, drawn
// as clean stars while the list does not hold them yet) and its cross cursor.
#pragma once

#include "StarRecord.h"

class CDC;
class CFigurePainter;

// The stars as icons over the painter's XY value ranges; stars beyond the
// ranges sit on the plot's edge.
void DrawStars(CFigurePainter& painter, const StarRecord* stars, int count);

// Draws one 16 x 16 star icon with its top-left corner at (x, y).
void DrawStarIcon(CDC* dc, int32_t icon, int32_t x, int32_t y);

// The cross cursor through the point, drawn with XOR so that a second call at
// the same point erases it; nothing when the point lies outside the plot.
void DrawStarCursor(CDC* dc, const CRect& plot, CPoint point);
