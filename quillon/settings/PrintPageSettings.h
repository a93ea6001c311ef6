// The process-wide print page record: the margins and the title that the
// print preview bar edits and the printing views and grids read.
#pragma once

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
