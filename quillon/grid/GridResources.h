// The grid's resources: the string table of the report field names (under
// the field ids), the chart-link icon strip and the sort-arrow bitmap.
#pragma once

#include <kxplat/Types.h>

struct KxResourceTable;

enum GridBitmapId : UINT {
    kIdbGridChartLinks = 30501,  // 32 x 32: the chart-link icons, 16 pixels each
    kIdbGridSortArrows = 30502,  // 16 x 8: the ascending and descending arrows
};
constexpr int kGridChartLinkIconWidth = 16;
constexpr int kGridChartLinkStripSize = 32;
constexpr int kGridSortArrowWidth = 8;

const KxResourceTable& GetGridResources();
// Registers the table once.
void RegisterGridResources();
