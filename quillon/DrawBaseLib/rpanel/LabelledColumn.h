// The layout most right-hand quote tables share: one value column beside
// row titles, the rows split evenly into side-by-side groups, the table font
// and the grid colours of the display settings.
#pragma once

#include "DrawRTable.h"

#include <string>
#include <vector>

// Value cell, equal share.
constexpr uint16_t kPlainValueRow = CellDefinition::kValueCell | CellDefinition::kEqualShare;

struct RowDef {
    std::string label;
    int valueColor = 0;  // colour item; 0 colours each value by its marker
    uint16_t flags = kPlainValueRow;
    bool separator = false;  // a line under the row
};

// Lays the table out with every row in use; returns SetTableLayout's result.
int LayoutLabelledColumn(CDrawRTable& table, const char* columnTitle, uint16_t columnFormat,
                         const std::vector<RowDef>& rows, int groups, CKxView* view);
