/*
 * Formats the texts around the star field figure. MakeStarTip relies on the scale both for the
 * values under the pointer and for the stars near it, and prints all of them with the same
 * decimals.
 */
#include "StarFieldTexts.h"

#include <MarketRecords.h>

#include <cstdio>

namespace startexts {

constexpr uint16_t kWholeUnitFields[] = {10051, 10052, 10072, 11151};  // 总手 现手 委差 总股本(万)

std::string FormatValue(double value, int32_t decimals)
{
    // Results longer than 63 characters are cut.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(decimals), value);
    return text;
}

} // namespace startexts

int32_t StarAxisDecimals(uint16_t field, int32_t decimals)
{
    // With two decimals asked for, 10051 gets 0 and 10049 keeps 2.
    for (uint16_t whole : startexts::kWholeUnitFields)
        if (field == whole)
            return 0;
    return decimals;
}

std::string StarXCaption(uint16_t field, const std::string& fieldName)
{
    return (field == 11157 || field == 11155) ? std::string("流通盘(万股)") : fieldName;
}

std::string StarCountText(int32_t count)
{
    char text[64];
    std::snprintf(text, sizeof text, "星星数： %d 个", static_cast<int>(count));
    return text;
}

StarTip MakeStarTip(const StarFieldScale& scale, const StarRecord* stars, int32_t count, CPoint point,
                    int32_t decimals)
{
    using startexts::FormatValue;
    StarTip tip;
    double xValue = 0;
    double yValue = 0;
    // The point is clamped to the inset plot, so both value texts are filled even for a point
    // outside, with the values at the nearest edge.
    scale.PointToValues(point.x, point.y, &xValue, &yValue);
    tip.xText = FormatValue(xValue, decimals);
    tip.yText = FormatValue(yValue, decimals);
    if (!scale.GetPlotRect().PtInRect(point))
        return tip;
    std::vector<const StarRecord*> found;
    // The stars must be in ascending X order, because the search stops at the first one too far
    // right.
    scale.FindStarsNear(stars, count, xValue, yValue, &found);
    for (const StarRecord* star : found) {
        if (!star->stock)
            continue;
        tip.text += "代码:" + GetCodeText(*star->stock) + "\r\n名称:" + star->stock->GetName() + "\r\n";
        tip.text += " X    :" + FormatValue(star->xValue, decimals) + "\r\n Y    :" + FormatValue(star->yValue, decimals)
                    + "\r\n";
    }
    return tip;
}
