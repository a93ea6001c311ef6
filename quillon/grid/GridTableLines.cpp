// The report table's side of the indicator evaluator: one column per
// visible output line, and the rows its values go into.
#include "KxGridTable.h"

#include <kxplat/Text.h>

#include <algorithm>

namespace tablelines {
// Field id of the first line column; visible lines take consecutive ids, so three of them get
// 11324, 11325 and 11326.
constexpr int kFirstLineField = 11324;
constexpr int kLineWidthCap = 12;
constexpr int32_t kListPageKind = 162;
constexpr int32_t kListPageMode = 30999;
}  // namespace tablelines

using namespace tablelines;

// An empty setName falls back to the name GetTabColumnSet supplies, and a set without fields to
// the defaults. The old columns go first, and the index is rebuilt once the new ones are in place.
void CKxGridTable::BuildColumnsFromSet(const std::string& setName, const std::vector<int>& defaults)
{
    DeleteColumns(-1, -1);
    std::string name = setName;
    if (name.empty())
        GetTabColumnSet(name);
    m_strColumnSet = name;
    std::vector<int> fields = ReadColumnSetFields(name);
    if (fields.empty())
        fields = defaults;
    for (const int field : fields)
        AddColumnById(field);
    RebuildColumnIndex();
}

void CKxGridTable::SetupLineColumns(std::vector<FormulaLine*>* lines)
{
    if (!lines) {
        DeleteDataRows();
        FreeRowStockBuffer();
        TableStateInfo state;
        state.flags = TableStateInfo::kNewColumnSet;
        ApplyTableState(state);
        return;
    }
    // DeleteColumnCore also lowers m_nFixedCols, and the last call of this method raises it by
    // one: 2 becomes 1, then 2 again. With no fixed column nothing is removed and the count ends
    // at 1.
    if (m_nFixedCols > 0)
        DeleteColumnCore(m_nFixedCols - 1, FALSE);
    int field = kFirstLineField;
    for (FormulaLine* line : *lines) {
        if (!line || !line->HasStyle(kLineVisible))
            continue;
        // AddLineRows finds the line's column again by this id.
        line->nExtra = field;
        const int col = InsertColumnCore(field, -1, FALSE);
        ReportColumn* column = GetColumnInfo(col);
        if (column) {
            column->strText = line->name;
            // The column points into the line instead of copying the colour, so the line must
            // outlive the column's use of it.
            column->pTextColor = reinterpret_cast<uint32_t*>(&line->colour);
            if (ReportFieldDef* def = column->m_pFieldDef) {
                def->name = line->name;
                // Width is a signed eight-bit value, hence the limit of 127; a six-character name
                // gives 7.
                def->Width = static_cast<int8_t>(std::min<size_t>(line->name.size() + 1, 127));
            }
            uint32_t style = *column->pStyle | kColumnOwnColor;
            if (field == kFirstLineField)
                style = (style & ~0x60000u) | 0x80000u;
            *column->pStyle = style;
            AutoSizeColumn(col, FALSE);
        }
        ++field;
    }
    TableStateInfo state;
    state.flags = 0x200000;
    state.rows = 0;
    ApplyTableState(state);
    SetFixedColumnCount(m_nFixedCols + 1);
}

// A null line carries no values, only the stage of the run: the first stage hides an idle table's
// window, the last renumbers, restores the focus cell and shows it. A single run passes through
// both.
void CKxGridTable::OnLineResult(int index, FormulaLine* line, const StockCodeInfo* stock, int* rowCounter, int flags)
{
    if (line) {
        AddLineRows(index, line, stock, rowCounter, 0, flags);
        return;
    }
    if ((flags & (kRunSingle | kRunFirst)) && !IsRunning() && m_hWnd)
        ShowWindow(SW_HIDE);
    if (flags & (kRunSingle | kRunLast)) {
        RenumberRows();
        if (m_idFocus.IsValid())
            SetFocusCell(m_idFocus.row, m_idFocus.col);
        ResetScrollBars();
        if (m_hWnd)
            ShowWindow(SW_SHOW);
    }
}

void CKxGridTable::AddLineRows(int, FormulaLine* line, const StockCodeInfo* stock, int* rowCounter, int,
                               int flags)
{
    if (!line)
        return;
    if (m_bPaged) {
        SetupPages(line->count + m_nFixedRows, GetAbsFocusRow(), 1);
        return;
    }
    const bool listing = (flags & kRunList) != 0;
    const int codeCol = listing ? FindColumnById(kFieldCode) : -1;
    const int nameCol = listing ? FindColumnById(kFieldName) : -1;
    if (!rowCounter || *rowCounter < 1) {
        if (!(flags & (kRunList | kRunSingle)))
            return;
        // A list run appends below the existing rows, a single run starts below the headings: 5
        // rows and a line of 1 value give start 5 and 6 rows.
        const int start = listing ? m_nRows : m_nFixedRows;
        if (rowCounter)
            *rowCounter = start;
        SetRowCount(start + line->count);
    }
    int col = -1;
    ReportColumn* column = FindColumnInfo(line->nExtra, col);
    if (!column)
        return;
    ReportFieldDef* def = column->m_pFieldDef;
    size_t width = def && def->SavedWidth ? def->SavedWidth : std::min<int>(def ? def->Width : 0, kLineWidthCap);
    const bool ownName = m_PageItem.value0 == kListPageKind && m_PageItem.value1 == kListPageMode;
    int row = rowCounter ? *rowCounter : m_nFixedRows;
    for (int i = 0; i < line->count && row < m_nRows; ++i, ++row) {
        // A single run fills from the bottom: with 251 rows, values[0] goes to row 250 and
        // values[249] to row 1.
        const int target = (flags & kRunSingle) ? m_nRows - 1 - i : row;
        const std::string text = line->FormatValue(line->values[i]);
        SetCellText(target, col, text);
        width = std::max(width, text.size() + 1);
        if (stock && codeCol >= 0)
            SetCellText(target, codeCol, stock->code.GetCodeString());
        if (stock && nameCol >= 0) {
            // Reads at most 32 bytes, so a name without a terminating zero still ends.
            SetCellText(target, nameCol, ownName ? std::string(m_PageItem.name, strnlen(m_PageItem.name, 32))
                                                 : stock->GetName());
            AppendRowStock(const_cast<StockCodeInfo*>(stock));
        }
    }
    if (rowCounter)
        *rowCounter = row;
    if (def)
        def->Width = static_cast<int8_t>(std::min<size_t>(width, 127));
    AutoSizeColumn(col, FALSE);
    if (ownName && m_nRows > 0)
        AutoSizeRow(m_nRows - 1, FALSE);
}
