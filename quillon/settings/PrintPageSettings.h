// The process-wide print page record: the margins and the title that the
// print preview bar edits and the printing views and grids read.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <string>

struct PrintPageSettings {
    int32_t leftMargin = 0;  // logical units of the printing views
    int32_t topMargin = 0;
    int32_t rightMargin = 0;
    int32_t bottomMargin = 0;
    std::string title;  // empty: each printer prints its own title
};

PrintPageSettings* GetPrintPageSettings();

class CDC;
// "第 n 页,共 m 页".
std::string FormatPrintPageFooter(int page, int pageCount);
// The footer texts of a printed page in the band, in the selected font: the
// page number at the left, the local time at the right.
void DrawPrintFooterTexts(CDC* dc, const RECT& band, int page, int pageCount);
