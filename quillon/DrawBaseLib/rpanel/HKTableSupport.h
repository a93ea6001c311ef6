// Painting helpers the Hong Kong tables share: settings colours by value,
// the pen of a line colour item, and a text painted in the colour its
// leading marker selects.
#pragma once

#include <kxplat/Geometry.h>
#include <kxplat/Types.h>

#include <string>

class CDC;
class ColorItem;

// The colour of a display-settings colour item; black without one.
COLORREF HKItemColor(int id);
// A line colour item (its width and colour); a blank item without one.
const ColorItem& HKLineItem(int id);
// "+" paints the rest in the up colour, "-" in the down colour; any other
// text is painted whole in the level colour.
void DrawSignedText(CDC* dc, const std::string& text, RECT rect, unsigned format);
