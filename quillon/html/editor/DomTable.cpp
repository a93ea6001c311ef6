// Table editing under a simple model: every cell spans one row, and every
// row covers the same number of grid columns. Cells are addressed by their
// grid column, so inserting, deleting, merging and splitting keep rows aligned.
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "DomDocument.h"

using kx::html::Node;

namespace {

constexpr const char* kEmptyCellHtml = "<P>&nbsp;</P>";
constexpr const char* kRowSpanError = "Cells which span over multiple rows are NOT supported !";
constexpr const char* kColumnCountError = "All rows must contain the same amount of columns!";
constexpr const char* kNoCellError = "Please set the cursor into a table cell!";
constexpr const char* kMultipleCellsError = "A selection spanning over multiple cells is not allowed.";

bool IsCell(const Node& node) { return node.Is("TD") || node.Is("TH"); }

// The limits browsers apply to spans, and the largest grid the table
// operations lay out (4 MB of span numbers).
constexpr long kMaxColumnSpan = 1000;
constexpr long kMaxRowSpan = 65534;
constexpr int64_t kMaxGridCells = int64_t(1) << 20;

int SpanAttribute(const CDomElement& cell, const char* name, long maxSpan)
{
    const long span = std::strtol(cell.GetAttribute(name).c_str(), nullptr, 10);
    return int(std::clamp(span, 1L, maxSpan));
}

std::vector<Node*> CellsOf(Node* row)
{
    std::vector<Node*> cells;
    if (row)
        for (const auto& child : row->Children())
            if (IsCell(*child))
                cells.push_back(child.get());
    return cells;
}

void ShowEditorError(HWND owner, const char* text) { MessageBox(owner, text, "Error", MB_OK | MB_ICONERROR); }

}  // namespace

// Cells.

int CDomTableCell::GetColumnSpan() const { return IsValid() ? SpanAttribute(*this, "colspan", kMaxColumnSpan) : 0; }

void CDomTableCell::SetColumnSpan(int span) const
{
    if (IsValid())
        SetAttribute("colspan", std::to_string(span));
}

int CDomTableCell::GetRowSpan() const { return IsValid() ? SpanAttribute(*this, "rowspan", kMaxRowSpan) : 0; }

int CDomTableCell::GetColumn() const
{
    int column = 0;
    for (CDomTableCell cell = GetPreviousElement(); cell.IsValid(); cell = cell.GetPreviousElement())
        column += cell.GetColumnSpan();
    return column;
}

int CDomTableCell::GetRowIndex() const
{
    const CDomTableRow row = GetParentRow();
    const CDomTable table = row.GetParentTable();
    for (int i = 0; i < table.GetRowCount(); ++i)
        if (table.GetRow(i).GetElement() == row.GetElement())
            return i;
    return 0;
}

void CDomTableCell::Split() const
{
    if (!IsValid())
        return;
    const int row = GetRowIndex();
    const int column = GetColumn();
    const int span = GetColumnSpan();
    const CDomTableCell added = GetParentRow().InsertCellAtColumn(unsigned(column + span));
    if (span == 1) {
        // The table grows by a grid column: the other rows widen the cell over it.
        const CDomTable table = GetParentTable();
        for (int i = 0; i < table.GetRowCount(); ++i)
            if (i != row)
                if (const CDomTableCell covering = table.GetCellAt(i, column, 1); covering.IsValid())
                    covering.SetColumnSpan(covering.GetColumnSpan() + 1);
        return;
    }
    SetColumnSpan(span / 2);
    added.SetColumnSpan(span - span / 2);
}

int CDomTableCell::MergeRight() const
{
    const CDomTableCell right = GetNextElement();
    if (!IsValid() || !right.IsValid())
        return 0;
    const std::string left = StripAffix(StripOuterTag(GetInnerHtml(), "P"), "&nbsp;", 1);
    const std::string rightText = StripAffix(StripOuterTag(right.GetInnerHtml(), "P"), "&nbsp;", 0);
    SetInnerHtml("<P>" + left + "&nbsp;" + rightText + "</P>");
    SetColumnSpan(GetColumnSpan() + right.GetColumnSpan());
    right.Remove();
    GetParentTable().CompactColumns();
    return 1;
}

// Rows.

int CDomTableRow::GetCellCount() const { return int(CellsOf(IsValid() ? GetElement() : nullptr).size()); }

CDomTableCell CDomTableRow::GetCell(int index) const
{
    const auto cells = CellsOf(IsValid() ? GetElement() : nullptr);
    return index >= 0 && size_t(index) < cells.size() ? CDomTableCell(CDomElement(m_engine, cells[size_t(index)]))
                                                     : CDomTableCell();
}

CDomTableCell CDomTableRow::GetCellAtColumn(unsigned column, int covering) const
{
    CDomTableCell remembered;
    unsigned start = 0;
    for (int i = 0; start <= column; ++i) {
        const CDomTableCell cell = GetCell(i);
        if (!cell.IsValid())
            break;
        if (start == column)
            return cell;
        remembered = cell;
        start += unsigned(cell.GetColumnSpan());
    }
    return covering ? remembered : CDomTableCell();
}

CDomTableCell CDomTableRow::InsertCell(int index) const
{
    if (!IsValid())
        return {};
    const auto cells = CellsOf(GetElement());
    if (index > int(cells.size()))
        return {};
    Node* before = index >= 0 && size_t(index) < cells.size() ? cells[size_t(index)] : nullptr;
    Node* cell = m_engine->CreateElement("TD");
    if (!m_engine->InsertBefore(*GetElement(), *cell, before))
        return {};
    const CDomTableCell inserted = CDomElement(m_engine, cell);
    inserted.SetInnerHtml(kEmptyCellHtml);
    return inserted;
}

CDomTableCell CDomTableRow::InsertCellAtColumn(unsigned column) const
{
    if (!IsValid())
        return {};
    unsigned start = 0;
    int index = 0;
    for (CDomTableCell cell = GetCell(0); cell.IsValid(); cell = GetCell(++index)) {
        const unsigned span = unsigned(cell.GetColumnSpan());
        if (start == column)
            return InsertCell(index);
        if (start < column && column < start + span) {
            cell.SetColumnSpan(int(span) + 1);
            return cell;
        }
        start += span;
    }
    return InsertCell(-1);
}

int CDomTableRow::DeleteCellAtColumn(unsigned column) const
{
    unsigned start = 0;
    for (CDomTableCell cell = GetCell(0); cell.IsValid(); cell = cell.GetNextElement()) {
        const unsigned span = unsigned(cell.GetColumnSpan());
        if (span == 1 && start == column) {
            const int removed = cell.Remove();
            if (GetCellCount() == 0)
                GetParentTable().Remove();
            return removed;
        }
        if (span >= 2 && start <= column && column < start + span) {
            cell.SetColumnSpan(int(span) - 1);
            return 1;
        }
        start += span;
    }
    return 0;
}

// Tables.

std::vector<Node*> CDomTable::Rows() const
{
    std::vector<Node*> rows;
    if (!IsValid())
        return rows;
    for (const auto& child : GetElement()->Children()) {
        if (child->Is("TR"))
            rows.push_back(child.get());
        else if (child->Is("THEAD") || child->Is("TBODY") || child->Is("TFOOT"))
            for (const auto& row : child->Children())
                if (row->Is("TR"))
                    rows.push_back(row.get());
    }
    return rows;
}

void CDomTable::ShowError(const char* text) const
{
    CWnd* owner = m_owner ? m_owner : AfxGetMainWnd();
    ShowEditorError(owner ? owner->GetSafeHwnd() : HWND(), text);
}

int CDomTable::GetRowCount() const { return int(Rows().size()); }

int CDomTable::GetColumnCount() const
{
    const CDomTableRow first = GetRow(0);
    int64_t columns = 0;
    for (int i = 0; i < first.GetCellCount() && columns < INT_MAX; ++i)
        columns += first.GetCell(i).GetColumnSpan();
    return int(std::min<int64_t>(columns, INT_MAX));
}

CDomTableRow CDomTable::GetRow(int index) const
{
    const auto rows = Rows();
    return index >= 0 && size_t(index) < rows.size() ? CDomTableRow(CDomElement(m_engine, rows[size_t(index)]))
                                                    : CDomTableRow();
}

CDomTableCell CDomTable::GetCellAt(int row, int column, int covering) const
{
    return GetRow(row).GetCellAtColumn(unsigned(column), covering);
}

int CDomTable::GetGrid(int& rows, int& columns, std::vector<int>& grid) const
{
    const int rowCount = GetRowCount();
    const int columnCount = GetColumnCount();
    if (rowCount == 0 || columnCount == 0 || int64_t(rowCount) * columnCount > kMaxGridCells)
        return 0;
    std::vector<int> spans(size_t(rowCount * columnCount), 0);
    for (int r = 0; r < rowCount; ++r) {
        const CDomTableRow row = GetRow(r);
        int column = 0;
        for (int i = 0; i < row.GetCellCount(); ++i) {
            const CDomTableCell cell = row.GetCell(i);
            if (cell.GetRowSpan() >= 2) {
                ShowError(kRowSpanError);
                return 0;
            }
            if (column >= columnCount) {
                ShowError(kColumnCountError);
                return 0;
            }
            spans[size_t(r * columnCount + column)] = cell.GetColumnSpan();
            column += cell.GetColumnSpan();
        }
        if (column != columnCount) {
            ShowError(kColumnCountError);
            return 0;
        }
    }
    rows = rowCount;
    columns = columnCount;
    grid = std::move(spans);
    return 1;
}

CDomTableRow CDomTable::InsertRowAt(int index, int cells) const
{
    if (!IsValid())
        return {};
    const auto rows = Rows();
    if (index < -1 || index > int(rows.size()))
        return {};
    if (cells < 0)
        cells = GetColumnCount();
    Node* row = m_engine->CreateElement("TR");
    bool inserted = false;
    if (index >= 0 && size_t(index) < rows.size()) {
        inserted = m_engine->InsertBefore(*rows[size_t(index)]->Parent(), *row, rows[size_t(index)]);
    } else if (!rows.empty()) {
        Node* last = rows.back();
        const auto& siblings = last->Parent()->Children();
        const size_t next = kx::html::ChildIndex(*last) + 1;
        inserted = m_engine->InsertBefore(*last->Parent(), *row, next < siblings.size() ? siblings[next].get() : nullptr);
    } else {
        Node* section = m_engine->CreateElement("TBODY");
        inserted = m_engine->AppendChild(*GetElement(), *section) && m_engine->AppendChild(*section, *row);
    }
    if (!inserted)
        return {};
    const CDomTableRow added = CDomElement(m_engine, row);
    for (int i = 0; i < cells; ++i)
        added.InsertCell(0);
    return added;
}

int CDomTable::InsertColumnAt(int column) const
{
    int all = IsValid() ? 1 : 0;
    for (Node* row : Rows())
        if (!CDomTableRow(CDomElement(m_engine, row)).InsertCellAtColumn(unsigned(column)).IsValid())
            all = 0;
    return all;
}

void CDomTable::DeleteRow(int index) const
{
    const CDomTableRow row = GetRow(index);
    if (!row.IsValid())
        return;
    row.Remove();
    if (GetRowCount() > 0)
        CompactColumns();
    else
        Remove();
}

int CDomTable::DeleteColumn(int column) const
{
    int all = IsValid() ? 1 : 0;
    for (Node* row : Rows())
        if (!CDomTableRow(CDomElement(m_engine, row)).DeleteCellAtColumn(unsigned(column)))
            all = 0;
    return all;
}

void CDomTable::CompactColumns() const
{
    int rows = 0;
    int columns = 0;
    std::vector<int> grid;
    if (!GetGrid(rows, columns, grid))
        return;
    for (int c = columns - 1; c >= 0; --c) {
        bool starts = false;
        for (int r = 0; r < rows; ++r)
            starts = starts || grid[size_t(r * columns + c)] != 0;
        if (!starts)
            DeleteColumn(c);
    }
}

// The document's table operations at the selection.

CDomTableCell CDomDocument::GetCurrentCell() const
{
    const CDomElement selected = GetSelectedElement(1);
    const std::string tag = selected.GetTagName();
    if (tag == "TR" || tag == "TBODY" || tag == "TABLE") {
        ShowEditorError(MessageParent(), kMultipleCellsError);
        return {};
    }
    const CDomTableCell cell = selected.GetAncestor("TD");
    if (!cell.IsValid())
        ShowEditorError(MessageParent(), kNoCellError);
    return cell;
}

int CDomDocument::InsertTable(unsigned rows, unsigned columns)
{
    if (rows == 0 || columns == 0)
        return 0;
    std::string html = "<TABLE border=1 cellpadding=3>";
    for (unsigned r = 0; r < rows; ++r) {
        html += "<TR>";
        for (unsigned c = 0; c < columns; ++c)
            html += "<TD><P>&nbsp;</P></TD>";
        html += "</TR>";
    }
    html += "</TABLE>";
    return PasteHtml(html);
}

void CDomDocument::InsertRow(int after)
{
    const CDomTableCell cell = GetCurrentCell();
    if (!cell.IsValid())
        return;
    const CDomTable table = cell.GetParentTable();
    table.InsertRowAt(cell.GetRowIndex() + (after ? 1 : 0), table.GetColumnCount());
}

void CDomDocument::InsertColumn(int after)
{
    const CDomTableCell cell = GetCurrentCell();
    if (!cell.IsValid())
        return;
    cell.GetParentTable().InsertColumnAt(cell.GetColumn() + (after ? cell.GetColumnSpan() : 0));
}
