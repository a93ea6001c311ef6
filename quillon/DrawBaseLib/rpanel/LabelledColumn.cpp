/*
 * Turns a list of row descriptions into the cell definitions of a one-column table, then hands
 * them with the shared font, pens and colours to the table's own layout call.
 */
#include "LabelledColumn.h"

namespace labelledcolumn {
constexpr int kFixedText = 5, kHorizontalLine = 17, kVerticalLine = 18, kTableFont = 2003;
constexpr int kSeparatorPen = 6;
}  // namespace labelledcolumn

int LayoutLabelledColumn(CDrawRTable& table, const char* columnTitle, uint16_t columnFormat,
                         const std::vector<RowDef>& rows, int groups, CKxView* view)
{
    using namespace labelledcolumn;
    const COLORREF* fixedText = SettingColor(kFixedText);
    CellDefinitions columns(1);
    columns[0].Init(0, columnTitle, CellDefinition::kFill | CellDefinition::kValueCell, columnFormat, fixedText,
                    nullptr, 0);
    CellDefinitions definitions(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const RowDef& row = rows[i];
        // A valueColor of 0 passes no colour, which leaves the choice to each value's marker.
        definitions[i].Init(0, row.label.c_str(), row.flags, DT_RIGHT, fixedText,
                            row.valueColor ? SettingColor(row.valueColor) : nullptr, 0);
        if (row.separator)
            definitions[i].SetSeparator(kSeparatorPen, SettingColor(kHorizontalLine), SettingColor(kVerticalLine));
    }
    table.SetRowsInUse(int(rows.size()));
    // Rows per group come from an integer division, so groups must not be 0 and should divide the
    // row count: 12 rows in 2 groups give 6 each.
    return table.SetTableLayout(0, 1, int(rows.size()) / groups, groups, SettingFont(kTableFont), kSeparatorPen, 1, 1,
                                SettingColor(kHorizontalLine), SettingColor(kVerticalLine), columns, definitions,
                                view);
}
