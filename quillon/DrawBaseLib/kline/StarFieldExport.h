// The star field's text export: a header naming the category and the two
// axes, then one line per star.
#pragma once

#include "StarRecord.h"

#include <ctime>
#include <string>

struct StarExportHeader {
    std::tm time{};      // the export's local time
    std::string title;   // the category's title
    std::string xName;   // report field names of the axes
    std::string yName;
};

// The file's text (code page 936); stars without a stock are left out.
std::string FormatStarFieldExport(const StarExportHeader& header, const StarRecord* stars, int32_t count);

// Writes the text over the file; 1, or -1 when the file cannot be written.
int32_t WriteStarFieldExport(const std::string& path, const std::string& text);
