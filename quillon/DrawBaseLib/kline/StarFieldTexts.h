// Texts of the star-field figure: axis decimals and captions, the title's
// star count and the hover tip.
#pragma once

#include "StarRecord.h"

#include <string>

// The figure's decimals, but none for fields counted in whole units.
int32_t StarAxisDecimals(uint16_t field, int32_t decimals);

// The X caption: the float capital fields read "流通盘(万股)", others their name.
std::string StarXCaption(uint16_t field, const std::string& fieldName);

// "星星数： %d 个" of the title line.
std::string StarCountText(int32_t count);

struct StarTip {
    std::string xText;
    std::string yText;
    std::string text;  // one block per star near the point
};

// The tip at a point: the values under it, and over the plot the stars near it.
StarTip MakeStarTip(const StarFieldScale& scale, const StarRecord* stars, int32_t count, CPoint point,
                    int32_t decimals);
