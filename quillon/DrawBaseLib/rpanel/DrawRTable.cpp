/*
 * Lays out, paints and hit-tests a table of text cells whose rows stand in side-by-side groups.
 * SetTableLayout measures the row and column definitions and ends in MoveTo, which fits them to
 * the rectangle; InsetToCells, CellRect and LayoutCellText then give painting and mouse handling
 * the same geometry. The cell texts lie row by row in one vector, and a leading ASCII character in
 * a text is a marker that picks its colour and arrow. Changes note their area in m_invalidRect
 * before the view is asked to redraw, and m_rowsInUse limits which rows are painted and hit.
 */
#include "DrawRTable.h"

#include "RPanelSupport.h"

#include <ChartDC.h>
#include <KxView.h>
#include <RequestBatch.h>

#include <DrawHelpers.h>
#include <PublicData.h>
#include <ValueText.h>

#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Picture.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cstring>

// Definitions and tables keep pointers to colours, so the default black has to be an object that
// outlives them.
const COLORREF kTableFixedBlack = 0x000000;

namespace drawrtable {

constexpr int kMinFirstColumnWidth = 55;
constexpr int kMaxColumnFourWidth = 40;
constexpr int kFitSlack = 10;
constexpr int kArrowSpace = 10;
// TextHeight returns this as the height of a text line when it has no view to measure with.
constexpr int kRowsWithoutView = 20;
constexpr UINT kTableCursorId = 28550;
constexpr COLORREF kSelectionFrame = 0x0000FF;
constexpr COLORREF kHoverBox = 0xFF0000;
constexpr int kUpColor = 9, kDownColor = 10, kLevelColor = 11;
constexpr int kBackgroundColor = 4;

// The colour item a value's marker picks, and whether its leading arrow
// points down.
struct MarkerStyle {
    char marker;
    int colorId;
    bool down;
};
constexpr MarkerStyle kMarkerStyles[] = {
    {'+', kUpColor, false}, {'-', kDownColor, true}, {'~', 136, false}, {'`', 137, false}, {'^', 138, false},
};

MarkerStyle StyleOfMarker(char marker)
{
    for (const MarkerStyle& style : kMarkerStyles)
        if (style.marker == marker)
            return style;
    // Any other character, a digit or a blank included, gets the level colour and an arrow that
    // does not point down.
    return {marker, kLevelColor, false};
}

// Any ASCII first byte counts, even a digit: without kKeepSign "12.30" would be painted as "2.30",
// so a value needs a marker in front of it.
bool HasMarker(const std::string& text)
{
    return !text.empty() && uint8_t(text[0]) < 0x80;
}

// The text as painted: the marker goes unless the definition keeps signs
// and the marker is not "+". A leading double-byte character is no marker.
std::string ShownText(const std::string& text, const CellDefinition& definition)
{
    if (!HasMarker(text))
        return text;
    if (definition.Has(CellDefinition::kKeepSign) && text[0] != '+')
        return text;
    return text.substr(1);
}

COLORREF ColorValue(int id)
{
    const COLORREF* color = SettingColor(id);
    return color ? *color : 0;
}

}  // namespace drawrtable

// ---------------------------------------------------------------- CellDefinition

void CellDefinition::Init(int cellSize, const char* title, uint16_t flagsWord, uint16_t alignment,
                          const COLORREF* title_color, const COLORREF* value_color, uint8_t extraByte)
{
    // A size of 0 leaves the measuring to SetTableLayout, which replaces sizes too small for the
    // text. The colours are kept as pointers and must outlive the definition; a null valueColor
    // lets the text's marker choose the colour.
    size = cellSize;
    minSize = 0;
    flags = flagsWord;
    format = alignment;
    titleColor = title_color;
    valueColor = value_color;
    extra = extraByte;
    sepPenStyle = kNoSeparator;
    sepPenWidth = 1;
    sepPenHeight = 1;
    rowLineColor = &kTableFixedBlack;
    columnLineColor = &kTableFixedBlack;
    SetText(title);
}

void CellDefinition::SetText(const char* title)
{
    std::memset(text, 0, sizeof text);
    if (!title)
        return;
    size_t length = 0;
    // Copies whole characters only. A byte from 0x81 up takes the next byte with it, and if just
    // one byte is left before the terminator such a pair is dropped rather than split. A lead byte
    // at the very end of the title counts as one byte, so the scan does not run past the
    // terminator.
    for (size_t at = 0; title[at] && at < sizeof text - 1;) {
        const size_t step = uint8_t(title[at]) >= 0x81 && title[at + 1] ? 2 : 1;
        if (at + step > sizeof text - 1)
            break;
        at += step;
        length = at;
    }
    std::memcpy(text, title, length);
}

void CellDefinition::SetSeparator(int penStyle, const COLORREF* rowColor, const COLORREF* columnColor)
{
    sepPenStyle = penStyle;
    sepPenWidth = 1;
    sepPenHeight = 1;
    rowLineColor = rowColor;
    columnLineColor = columnColor;
}

int CellDefinition::Percentage() const
{
    // The percentage shares the flags word and sits in its low byte: 0x1E gives 30, while 0xC8 is
    // 200 and gives 0. FitToSize then finds no share above minSize and leaves the size as it was.
    const int percent = flags & 0xFF;
    return percent > 100 ? 0 : percent;
}

bool IsEmptyValueText(const std::string& text)
{
    return text == GetEmptyValueText();
}

// ---------------------------------------------------------------- construction

IMPLEMENT_SERIAL(CDrawRTable, CKxDrawObj, 0)

CDrawRTable::CDrawRTable(const RECT& rect) : CKxDrawObj(rect)
{
}

CDrawRTable::CDrawRTable() = default;

CDrawRTable::~CDrawRTable() = default;

// Neither reads nor writes anything, so a table created from an archive has no definitions and no
// stocks until they are set.
void CDrawRTable::Serialize(CArchive&) {}

StockCodeInfo* CDrawRTable::GetStock()
{
    // The pointer leads into m_stocks and is good only until SetStock or SetStockList refills that
    // vector.
    return m_stocks.empty() ? nullptr : &m_stocks.front();
}

void CDrawRTable::SetStock(const StockCodeInfo* stock)
{
    if (!stock)
        return;
    CKxDrawObj::SetStock(stock);
    // The list shrinks to this one entry. It is overwritten before the copy is taken, so stock
    // must not point into m_stocks itself.
    m_stocks.assign(1, StockCodeInfo());
    m_stocks.front().CopyFrom(stock);
}

BOOL CDrawRTable::IsOwnStockCode(const StockCode& code)
{
    const StockCodeInfo* stock = GetStock();
    return stock && stock->code == code;
}

// ---------------------------------------------------------------- layout

int CDrawRTable::SetTableLayout(uint16_t style, int columns, int rowsPerGroup, int groups, FontItem* font,
                                int penStyle, int lineWidth, int lineInsetY, const COLORREF* horzLineColor,
                                const COLORREF* vertLineColor, const CellDefinitions& columnList,
                                const CellDefinitions& rowList, CKxView* view)
{
    m_rowDefs.clear();
    m_columnDefs.clear();
    // 0xFFFF leaves the style alone; any other value is added to the flags, so those set in a
    // constructor stay.
    if (style != 0xFFFF)
        AddFlags(style);
    m_columnCount = columns;
    m_rowsPerGroup = rowsPerGroup;
    // InsetToCells divides by the group count, so it must not be 0.
    m_groupCount = std::max(1, groups);
    m_fontItem = font;
    m_linePenStyle = penStyle;
    m_lineWidth = lineWidth;
    m_lineInsetY = lineInsetY;
    m_horzLineColor = horzLineColor ? horzLineColor : &kTableFixedBlack;
    m_vertLineColor = vertLineColor ? vertLineColor : &kTableFixedBlack;

    const TableDC dc(view ? view : m_pView, m_fontItem);
    const int fontHeight = dc->GetTextExtent("8").cy;
    m_rowTitleWidth = 0;
    for (const CellDefinition& entry : rowList) {
        CellDefinition row = entry;
        const CSize title = dc->GetTextExtent(row.text);
        const int cy = std::max<int>(title.cy, fontHeight);
        // A row lower than the font gets its text height plus two fifths as padding: for a height
        // of 15 that is 15 + 3 * 2 = 21, with 16 as the least size. A row that is high enough
        // keeps the caller's size.
        if (row.size < fontHeight) {
            row.size = cy + (cy / 5) * 2;
            row.minSize = cy + 1;
        }
        if (HasStyle(kTableRowTitles))
            m_rowTitleWidth = std::max<int>(m_rowTitleWidth, title.cx);
        m_rowDefs.push_back(row);
    }
    if (rowList.size() > 1) {
        AddFlags(kTableRowsFromDefinitions);
        // Rounded up so that the last group may be short: 7 rows in 2 groups make (7 + 2 - 1) / 2
        // = 4 rows per group.
        m_rowsPerGroup = (int(rowList.size()) + m_groupCount - 1) / m_groupCount;
    }
    for (const CellDefinition& entry : columnList) {
        CellDefinition column = entry;
        const int width = dc->GetTextExtent(column.text).cx;
        if (column.size < width) {
            column.size = width + 2;
            column.minSize = 0;
        }
        m_columnDefs.push_back(column);
    }
    // With a single definition serving all rows, the rectangle decides how many there are: a
    // height of 200 and a row size of 21 give 9.
    if (!HasStyle(kTableRowsFromDefinitions) && !m_rowDefs.empty() && m_rowDefs.front().size > 0)
        m_rowsPerGroup = m_rect.Height() / m_rowDefs.front().size;
    // CellRect divides by this count, so it stays at 1 or more even when the rectangle is lower
    // than a row.
    m_rowsPerGroup = std::max(1, m_rowsPerGroup);
    m_headerHeight = HasStyle(kTableColumnTitles) && !m_rowDefs.empty() ? m_rowDefs.front().size : 0;
    // The vector must have its size before MoveTo, because FitToSize may append rows to it. Texts
    // already there are kept, but their places are now counted with the new column count.
    m_cellTexts.resize(size_t(m_rowsPerGroup) * m_groupCount * std::max(0, m_columnCount));
    const CRect current = m_rect;
    MoveTo(&current, view);
    return 1;
}

// Returns the cell area of the first group only; the others lie groupWidth further right each.
// With a width of 200, two groups, a line width of 1, row titles of 40 and no side lines, the
// group width is 100 and the cells run from 41 to 99.
CRect CDrawRTable::InsetToCells(const CRect& rect, int* groupWidth) const
{
    CRect cells = rect;
    if (HasStyle(kTableLeftLine))
        cells.left += m_lineWidth;
    if (HasStyle(kTableTopLine))
        cells.top += m_lineInsetY;
    if (HasStyle(kTableRightLine))
        cells.right -= m_lineWidth;
    if (HasStyle(kTableBottomLine))
        cells.bottom -= m_lineInsetY;
    if (HasStyle(kTableColumnTitles))
        cells.top += m_lineInsetY + m_headerHeight;
    const int width = (cells.right - cells.left) / m_groupCount;
    if (groupWidth)
        *groupWidth = width;
    cells.right = cells.left + width - m_lineWidth;
    if (HasStyle(kTableRowTitles))
        cells.left += m_rowTitleWidth + m_lineWidth;
    return cells;
}

// Takes the steps of InsetToCells back in reverse, so both have to change together: cells from 41
// to 99 become 0 to 200 again. A width that does not divide by the group count comes back smaller,
// 201 as 200.
CRect CDrawRTable::OutsetFromCells(const CRect& cells) const
{
    CRect rect = cells;
    if (HasStyle(kTableRowTitles))
        rect.left -= m_rowTitleWidth + m_lineWidth;
    rect.right = rect.left + (rect.right - rect.left + m_lineWidth) * m_groupCount;
    if (HasStyle(kTableColumnTitles))
        rect.top -= m_lineInsetY + m_headerHeight;
    if (HasStyle(kTableBottomLine))
        rect.bottom += m_lineInsetY;
    if (HasStyle(kTableRightLine))
        rect.right += m_lineWidth;
    if (HasStyle(kTableTopLine))
        rect.top -= m_lineInsetY;
    if (HasStyle(kTableLeftLine))
        rect.left -= m_lineWidth;
    return rect;
}

SIZE CDrawRTable::FitToSize(int width, int height)
{
    if (m_rowDefs.size() == 1) {
        CellDefinition& row = m_rowDefs.front();
        if (!HasStyle(kTableRowsFromDefinitions)) {
            // The slack lets a row in that almost fits: a height of 200 with rows of 21 gives 210
            // / 21 = 10 rows, not 9, and the height returned grows to 210 to hold them.
            const int n = std::max(1, row.size > 0 ? (height + drawrtable::kFitSlack) / row.size
                                                   : height + drawrtable::kFitSlack);
            if (n > m_rowsPerGroup) {
                const int grow = n - std::max(m_rowsInUse, m_rowsPerGroup);
                if (grow > 0)
                    AddRows(grow);
            }
            m_rowsPerGroup = n;
        } else if (row.Has(CellDefinition::kPercentage)) {
            row.size = m_rowsPerGroup ? height / m_rowsPerGroup : height;
        }
        height = std::max(height, row.size * m_rowsPerGroup);
    } else {
        int tallest = 0;
        for (int group = 0; group < m_groupCount; ++group) {
            int sum = 0;
            for (int k = 0; k < m_rowsPerGroup; ++k) {
                CellDefinition& row = DefinitionAt(m_rowDefs, group * m_rowsPerGroup + k);
                if (row.Has(CellDefinition::kPercentage)) {
                    const int share = row.Percentage() * height / 100;
                    // A share that does not exceed minSize is ignored, so a small rectangle cannot
                    // squeeze the row below its text. The table then becomes higher than was asked
                    // for.
                    if (share > row.minSize)
                        row.size = share;
                } else if (row.Has(CellDefinition::kEqualShare)) {
                    const int share = m_rowsPerGroup ? height / m_rowsPerGroup : 1;
                    row.size = row.minSize >= share ? row.minSize : share;
                }
                if (!row.Has(CellDefinition::kFill))
                    sum += row.size;
            }
            // The groups stand side by side, so the highest one sets the height of the table.
            tallest = std::max(tallest, sum);
        }
        height = tallest;
    }

    int sum = 0;
    CellDefinition* fill = nullptr;
    for (int i = 0; i < m_columnCount; ++i) {
        CellDefinition& column = DefinitionAt(m_columnDefs, i);
        // -1 means no share; it cannot exceed minSize, so a column with neither flag keeps its
        // size.
        int share = -1;
        if (column.Has(CellDefinition::kPercentage))
            share = column.Percentage() * width / 100;
        else if (column.Has(CellDefinition::kEqualShare))
            share = width / m_columnCount;
        if (share > column.minSize)
            column.size = share;
        if (column.Has(CellDefinition::kFill))
            fill = &column;
        else
            sum += column.size;
    }
    if (fill) {
        // The fill column takes what the others leave, but not less than its minimum: with a width
        // of 200 and 150 used it gets 50, or 60 if that is its minSize, and then the width
        // returned is 210.
        fill->size = std::max(width - sum, fill->minSize);
        width = sum + fill->size;
    } else {
        width = sum;
    }
    return {width, height};
}

int CDrawRTable::MoveTo(const RECT* rect, CKxView* view)
{
    if (!rect)
        return 0;
    const CRect requested = *rect;
    // Without definitions there are no cells to fit, and the rectangle is taken as it is.
    if (m_columnDefs.empty() || m_rowDefs.empty())
        return CKxDrawObj::MoveTo(&requested, view);
    const CRect cells = InsetToCells(requested, nullptr);
    const SIZE size = FitToSize(cells.Width(), cells.Height());
    const CRect fitted = OutsetFromCells(CRect(cells.left, cells.top, cells.left + size.cx, cells.top + size.cy));
    // Only the extent comes from the fitted rectangle; the top left corner stays where the caller
    // put it.
    const CRect placed(requested.left, requested.top, requested.left + fitted.Width(),
                       requested.top + fitted.Height());
    return CKxDrawObj::MoveTo(&placed, view);
}

int CDrawRTable::TextHeight(CKxView* view) const
{
    if (!view)
        return drawrtable::kRowsWithoutView;
    const TableDC dc(view, m_fontItem);
    return dc->GetTextExtent("8").cy;
}

RECT* CDrawRTable::GetContentRect(RECT* out)
{
    GetBoundRect(out);
    out->bottom = out->top + m_rowsPerGroup * TextHeight(m_pView);
    return out;
}

// ---------------------------------------------------------------- cells

CellDefinition& CDrawRTable::DefinitionAt(CellDefinitions& list, int index)
{
    static CellDefinition none;
    // An index outside the list falls back to the first entry, which is how one definition can
    // serve all rows. For an empty list the caller gets a shared object that is reset on each such
    // call, so nothing written to it lasts.
    if (list.empty())
        return none = CellDefinition();
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : list.front();
}

const CellDefinition& CDrawRTable::DefinitionAt(const CellDefinitions& list, int index)
{
    static const CellDefinition none;
    if (list.empty())
        return none;
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : list.front();
}

const CellDefinition& CDrawRTable::GoverningDefinition(int column, int row) const
{
    // With row titles a row has one format and colour across all its columns; otherwise each
    // column has its own.
    return HasStyle(kTableRowTitles) ? DefinitionAt(m_rowDefs, row) : DefinitionAt(m_columnDefs, column);
}

void CDrawRTable::SetCellText(int column, int row, const std::string& text)
{
    // The column is checked by itself because a bad one could still give a valid index: in a table
    // of 3 columns, column 3 of row 0 would write to column 0 of row 1.
    if (column < 0 || column >= m_columnCount || row < 0)
        return;
    const size_t index = size_t(column) + size_t(row) * size_t(m_columnCount);
    if (index >= m_cellTexts.size())
        return;
    m_cellTexts[index] = text;
    CRect cell;
    CellRect(column, row, &cell);
    // The cell's rectangle replaces the earlier one and no redraw is requested. After filling
    // several cells the caller has to invalidate the whole table, as SetStockList does.
    m_invalidRect = cell;
}

bool CDrawRTable::GetCellText(int index, std::string& out) const
{
    if (index < 0 || size_t(index) >= m_cellTexts.size())
        return false;
    out = m_cellTexts[size_t(index)];
    return true;
}

std::string CDrawRTable::CellText(int column, int row) const
{
    std::string text;
    if (column >= 0 && column < m_columnCount)
        GetCellText(column + row * m_columnCount, text);
    return text;
}

void CDrawRTable::IndexToCell(int index, int& column, int& row) const
{
    // An index without a cell gives -1 for both, which SelectCell uses to clear the selection. In
    // a table of 3 columns index 7 is column 1 of row 2.
    if (index < 0 || size_t(index) >= m_cellTexts.size() || m_columnCount <= 0) {
        column = row = -1;
        return;
    }
    column = index % m_columnCount;
    row = index / m_columnCount;
}

bool CDrawRTable::CellRect(int column, int row, RECT* out)
{
    *out = CRect();
    // Rows are counted from the first visible one, so a row scrolled off the top is negative and
    // has no rectangle; the caller is then left with an empty one.
    const int r = row - m_firstRow;
    if (column < 0 || column >= m_columnCount || r < 0 || r >= m_groupCount * m_rowsPerGroup || m_columnDefs.empty())
        return false;
    int groupWidth = 0;
    CRect cell = InsetToCells(m_rect, &groupWidth);
    const int group = r / m_rowsPerGroup;
    const int k = r % m_rowsPerGroup;
    int x = cell.left;
    for (int i = 0; i < column; ++i) {
        CellDefinition& definition = DefinitionAt(m_columnDefs, i);
        // The minimum is written into the definition, so asking for a cell right of the first
        // column also changes the width that later layout and painting use.
        if (i == 0)
            definition.size = std::max(definition.size, drawrtable::kMinFirstColumnWidth);
        x += definition.size;
    }
    if (column == 4) {
        CellDefinition& fourth = DefinitionAt(m_columnDefs, m_columnDefs.size() > 4 ? 4 : 0);
        // The cap is stored in the definition as well. A list with fewer than five definitions has
        // no entry 4, so the first one, which stands in for it, is capped.
        fourth.size = std::min(fourth.size, drawrtable::kMaxColumnFourWidth);
    }
    int y = cell.top;
    for (int j = 0; j < k; ++j)
        y += DefinitionAt(m_rowDefs, group * m_rowsPerGroup + j).size;
    cell.left = x + group * groupWidth;
    cell.top = y;
    cell.right = cell.left + DefinitionAt(m_columnDefs, column).size;
    cell.bottom = cell.top + DefinitionAt(m_rowDefs, group * m_rowsPerGroup + k).size;
    *out = cell;
    return true;
}

void CDrawRTable::AddRows(int n)
{
    // New rows go to the end of the vector, so the indices of existing cells do not move.
    if (n > 0 && m_columnCount > 0)
        m_cellTexts.resize(m_cellTexts.size() + size_t(n) * size_t(m_columnCount));
}

CRect CDrawRTable::LayoutCellText(const RECT& cellRect, int index, CDC* dc)
{
    const CRect cell = cellRect;
    if (index < 0 || size_t(index) >= m_cellTexts.size() || !dc)
        return cell;
    std::string& text = m_cellTexts[size_t(index)];
    // The placeholder is stored in the cell, not just measured. After the first layout a cell
    // without a value is no longer empty and has to be recognised with IsEmptyValueText.
    if (text.empty())
        text = GetEmptyValueText();
    int column = 0, row = 0;
    IndexToCell(index, column, row);
    const CellDefinition& definition = GoverningDefinition(column, row);
    const CSize extent = dc->GetTextExtent(drawrtable::ShownText(text, definition));
    CRect out = cell;
    // The whole format word is compared, so the alignment must be a plain DT_RIGHT or DT_CENTER;
    // combined with other bits it would be laid out as left-aligned.
    switch (definition.format) {
    case DT_RIGHT:
        // Keeps room for the arrow DrawValue puts after the text: in a cell from 100 to 160 a text
        // 30 wide lies from 120 to 150.
        out.right = cell.right - (definition.Has(CellDefinition::kTrailingArrow) ? drawrtable::kArrowSpace : 0);
        out.left = out.right - extent.cx;
        break;
    case DT_CENTER:
        out.left = cell.left + (cell.Width() - extent.cx) / 2;
        out.right = out.left + extent.cx;
        break;
    default:
        out.right = out.left + extent.cx;
        break;
    }
    // Centred and then moved down by 1: a text 15 high in a row of 21 starts 3 + 1 = 4 below the
    // top of the cell.
    out.top = cell.top + (cell.Height() - extent.cy) / 2 + 1;
    out.bottom = out.top + extent.cy;
    return out;
}

void CDrawRTable::SetTopCell(CKxView*, int column, int row)
{
    // Out-of-range positions are clamped, so -1 becomes 0. The upper bounds include the counts
    // themselves, which is why Draw checks that the first cell exists before it paints values.
    m_firstColumn = std::clamp(column, 0, std::max(0, m_columnCount));
    m_firstRow = std::clamp(row, 0, std::max(0, m_rowsInUse));
    m_invalidRect = m_rect;
}

// ---------------------------------------------------------------- stock list and request

void CDrawRTable::SetStockList(const StockCodeInfo* records, int count, CKxView* view)
{
    if (!records || count < 0)
        return;
    // The old entries are dropped before the copying starts, so records must not point into
    // m_stocks. A count of 0 empties the list but leaves the base class with its previous stock.
    m_stocks.assign(size_t(count), StockCodeInfo());
    for (int i = 0; i < count; ++i)
        m_stocks[size_t(i)].CopyFrom(&records[i]);
    if (count > 0)
        CKxDrawObj::SetStock(&records[0]);
    m_cellTexts.assign(size_t(m_columnCount) * m_rowsPerGroup * m_groupCount, std::string());
    // Compares pointers, not colours: names are filled in only if the first column was set up with
    // SettingColor(6) itself and the table has column titles.
    if (!m_columnDefs.empty() && m_columnDefs.front().valueColor == SettingColor(6) && HasStyle(kTableColumnTitles)) {
        // Records beyond the visible places stay in m_stocks but get no row: of 20 records, a
        // table of one group with 9 rows shows 9.
        m_rowsInUse = std::min(count, m_rowsPerGroup * m_groupCount);
        for (int i = 0; i < m_rowsInUse; ++i)
            SetCellText(0, i, std::string(records[i].name, strnlen(records[i].name, sizeof records[i].name)));
    }
    SetTopCell(view, 0, 0);
    m_invalidRect = m_rect;
    if (view)
        view->RedrawObject(this);
}

PacketBuffer CDrawRTable::MakeRequest(int serial, int16_t* length, int, LPARAM extra, PacketArray*, LengthArray*)
{
    return MakeCodeRequest(0x0201, serial, length, extra);
}

PacketBuffer CDrawRTable::MakeCodeRequest(uint16_t type, int serial, int16_t* length, LPARAM extra)
{
    // Cleared before the first exit, so a caller that gets no packet also reads a length of 0.
    if (length)
        *length = 0;
    StockCodeInfo* stock = GetStock();
    if (!stock)
        return nullptr;
    // Starts out zeroed, so a field not set below is sent as 0.
    RequestPacket request{};
    request.header.type = type;
    // Only the low 8 bits of the serial travel in the header: 300 is sent as 44.
    request.header.index = uint8_t(serial);
    request.header.op = 0;
    request.header.requester = GetRequesterKey();
    request.header.code = stock->code;
    request.count = 1;
    request.option = 0;
    request.codes[0] = stock->code;
    PacketBuffer packet(new uint8_t[sizeof request]);
    std::memcpy(packet.get(), &request, sizeof request);
    if (length)
        *length = int16_t(sizeof request);
    // The cast cannot be checked, so extra has to be 0 or the address of a CodeArray.
    if (auto* codes = reinterpret_cast<CodeArray*>(extra))
        codes->push_back(stock);
    return packet;
}

// ---------------------------------------------------------------- painting

void CDrawRTable::DrawFrame(CDC* dc)
{
    const CRect rect = m_rect;
    if (HasStyle(kTableBackground))
        dc->FillSolidRect(&rect, drawrtable::ColorValue(drawrtable::kBackgroundColor));
    {
        CPen vertical(m_linePenStyle, m_lineWidth, *m_vertLineColor);
        CPen* old = dc->SelectObject(&vertical);
        if (HasStyle(kTableLeftLine)) {
            dc->MoveTo(rect.left, rect.top);
            dc->LineTo(rect.left, rect.bottom);
        }
        if (HasStyle(kTableRightLine)) {
            // The right edge of a rectangle lies just outside it, so the line is drawn one pixel
            // further in.
            dc->MoveTo(rect.right - 1, rect.top);
            dc->LineTo(rect.right - 1, rect.bottom);
        }
        CPen horizontal(m_linePenStyle, m_lineWidth, *m_horzLineColor);
        dc->SelectObject(&horizontal);
        if (HasStyle(kTableTopLine)) {
            dc->MoveTo(rect.left, rect.top);
            dc->LineTo(rect.right + 1, rect.top);
        }
        if (HasStyle(kTableBottomLine)) {
            dc->MoveTo(rect.left, rect.bottom - 1);
            dc->LineTo(rect.right + 1, rect.bottom - 1);
        }
        // Both pens end with this block, and GDI cannot delete a pen that is still selected, so
        // the old one goes back first.
        dc->SelectObject(old);
    }

    int groupWidth = 0;
    const CRect cells = InsetToCells(rect, &groupWidth);
    // InsetToCells has already stepped past the row titles and the header; adding them back gives
    // the left edge of the first group and the top of the column titles.
    const int groupsLeft = cells.left - (HasStyle(kTableRowTitles) ? m_rowTitleWidth + m_lineWidth : 0);
    const int headerTop = cells.top - (HasStyle(kTableColumnTitles) ? m_headerHeight : 0);
    for (int group = 0; group < m_groupCount; ++group) {
        const int left = groupsLeft + group * groupWidth;
        // The bands use whatever brush the DC holds on entry; none is selected here.
        if (HasStyle(kTableGroupBand) && group > 0)
            dc->FillRect(CRect(left - m_lineWidth, rect.top, left, rect.bottom), dc->GetCurrentBrush());
        int x = left + (HasStyle(kTableRowTitles) ? m_rowTitleWidth + m_lineWidth : 0);
        for (int i = 0; i < m_columnCount; ++i) {
            const CellDefinition& column = DefinitionAt(m_columnDefs, i);
            if (HasStyle(kTableColumnTitles)) {
                CRect title(x, headerTop, x + column.size, headerTop + m_headerHeight);
                if (column.titleColor)
                    dc->SetTextColor(*column.titleColor);
                dc->DrawText(column.text, &title, column.format | DT_SINGLELINE | DT_VCENTER);
            }
            x += column.size;
            // x has already moved on, so the separator stands on the column's right edge; the last
            // column gets none.
            if (i + 1 < m_columnCount && column.sepPenStyle != CellDefinition::kNoSeparator) {
                CPen separator(column.sepPenStyle, column.sepPenWidth, *column.columnLineColor);
                CPen* old = dc->SelectObject(&separator);
                dc->MoveTo(x, headerTop);
                dc->LineTo(x, rect.bottom);
                dc->SelectObject(old);
            }
        }
    }

    int titlesTop = headerTop;
    if (HasStyle(kTableColumnTitles) && HasStyle(kTableBands)) {
        dc->FillRect(CRect(rect.left, cells.top - m_lineInsetY, rect.right, cells.top), dc->GetCurrentBrush());
        titlesTop = cells.top;
    }
    for (int group = 0; group < m_groupCount; ++group) {
        const int left = groupsLeft + group * groupWidth;
        if (HasStyle(kTableRowTitles) && HasStyle(kTableBands))
            dc->FillRect(CRect(groupsLeft + m_rowTitleWidth, rect.top, groupsLeft + m_rowTitleWidth + m_lineWidth,
                               rect.bottom),
                         dc->GetCurrentBrush());
        int y = titlesTop;
        for (int k = 0; k < m_rowsPerGroup; ++k) {
            const int row = m_firstRow + group * m_rowsPerGroup + k;
            // Titles stop where the data ends, so definitions beyond m_rowsInUse are not shown.
            if (row >= m_rowsInUse)
                break;
            const CellDefinition& definition = DefinitionAt(m_rowDefs, row);
            CRect title(left + 2, y, left + groupWidth, y + definition.size);
            if (definition.titleColor)
                dc->SetTextColor(*definition.titleColor);
            dc->DrawText(definition.text, &title, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
            y += definition.size;
            if (k + 1 < m_rowsPerGroup && definition.sepPenStyle != CellDefinition::kNoSeparator) {
                CPen separator(definition.sepPenStyle, definition.sepPenWidth, *definition.rowLineColor);
                CPen* old = dc->SelectObject(&separator);
                dc->MoveTo(left, y - 2);
                dc->LineTo(left + groupWidth + 4, y - 2);
                dc->SelectObject(old);
            }
        }
    }
}

void CDrawRTable::DrawValue(CDC* dc, int index, int column, int row, const CRect& textRect)
{
    const std::string& text = m_cellTexts[size_t(index)];
    const CellDefinition& definition = GoverningDefinition(column, row);
    const drawrtable::MarkerStyle marker = drawrtable::StyleOfMarker(text.empty() ? ' ' : text[0]);
    // A fixed value colour overrides the marker's. It also keeps the leading arrow pointing up:
    // "-1.20" gets a down arrow only when its colour comes from the marker.
    const COLORREF color = definition.valueColor ? *definition.valueColor : drawrtable::ColorValue(marker.colorId);
    dc->SetTextColor(color);
    if (definition.Has(CellDefinition::kLeadingArrow) && !IsEmptyValueText(text)) {
        const bool down = !definition.valueColor && marker.down;
        DrawArrowGlyph(dc, textRect.left - drawrtable::kArrowSpace,
                       textRect.top + (textRect.Height() - drawrtable::kArrowSpace) / 2, 0, 0, color,
                       down ? kArrowDown : kArrowUp);
    }
    const std::string shown = drawrtable::ShownText(text, definition);
    CRect target = textRect;
    dc->DrawText(shown, &target, definition.format | DT_SINGLELINE);
    if (definition.Has(CellDefinition::kTrailingArrow) && !(shown.empty() || shown[0] == ' ')) {
        // Taken from the stored text, because ShownText may have removed the sign. Unlike the
        // leading arrow, this one follows the sign even when the value colour is fixed.
        const char sign = text.empty() ? ' ' : text[0];
        const int x = textRect.right + 2, y = textRect.top + 2;
        if (sign == '+')
            DrawArrowGlyph(dc, x, y, 0, 0, drawrtable::ColorValue(drawrtable::kUpColor), kArrowUp);
        else if (sign == '-')
            DrawArrowGlyph(dc, x, y, 0, 0, drawrtable::ColorValue(drawrtable::kDownColor), kArrowDown);
        else
            DrawArrowGlyph(dc, x, y, 0, 0, drawrtable::ColorValue(drawrtable::kLevelColor), 0x40001);
    }
    if (HasStyle(kTableRowSelection) && column == m_selectedColumn && row == m_selectedRow) {
        CPen frame(PS_SOLID, 1, drawrtable::kSelectionFrame);
        CPen* oldPen = dc->SelectObject(&frame);
        // Rectangle fills its inside with the current brush; the empty brush keeps it from
        // painting over the text just drawn.
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        CRect around = textRect;
        around.InflateRect(1, 1);
        dc->Rectangle(&around);
        dc->SelectObject(oldPen);
        if (oldBrush)
            dc->SelectObject(oldBrush);
    }
}

void CDrawRTable::DrawValues(CDC* dc, const RECT* clip)
{
    const int first = m_firstColumn + m_firstRow * m_columnCount;
    for (int index = first; index >= 0 && size_t(index) < m_cellTexts.size(); ++index) {
        int column = 0, row = 0;
        IndexToCell(index, column, row);
        CRect cell;
        // Row numbers only grow with the index, so the first row past the data or the visible grid
        // ends the loop.
        if (row >= m_rowsInUse || !CellRect(column, row, &cell))
            break;
        const CRect textRect = LayoutCellText(cell, index, dc);
        if (clip && !CRect(textRect).IntersectRect(&textRect, clip))
            continue;
        if (!GoverningDefinition(column, row).Has(CellDefinition::kValueCell))
            continue;
        // The box has to be filled before DrawValue, or it would cover the text. It is measured
        // back from the right edge of the cell, so it fits a right-aligned value.
        if (index == m_hoverCell) {
            const CRect box(cell.right - textRect.Width() - 1, cell.top + 2, cell.right + 1, cell.bottom + 1);
            dc->FillSolidRect(&box, drawrtable::kHoverBox);
        }
        DrawValue(dc, index, column, row, textRect);
    }
}

void CDrawRTable::Draw(CChartDC* dc, const RECT* clip)
{
    if (!dc)
        return;
    CFont* oldFont = nullptr;
    if (CFont* font = FontOf(m_fontItem))
        oldFont = dc->SelectObject(font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->GetTextColor();
    DrawFrame(dc);
    const bool firstValid = m_firstColumn < m_columnCount &&
                            size_t(m_firstColumn + m_firstRow * m_columnCount) < m_cellTexts.size();
    if (m_rowsInUse > 0 && firstValid) {
        dc->SetTextColor(0x000000);
        // The values are painted in the font the DC came with.
        if (oldFont)
            dc->SelectObject(oldFont);
        DrawValues(dc, clip);
        // The old font is already back in the DC, so the restore below is skipped.
        oldFont = nullptr;
    }
    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

// ---------------------------------------------------------------- mouse and keys

int CDrawRTable::HitTestCell(int x, int y, CKxView* view, RECT* textRect, std::string* text)
{
    // No font is passed here, as Draw paints the values in the DC's own font and the hit areas
    // should have the same widths.
    const TableDC dc(view ? view : m_pView, nullptr);
    const POINT point{x, y};
    const int first = m_firstColumn + m_firstRow * m_columnCount;
    for (int index = std::max(0, first); size_t(index) < m_cellTexts.size(); ++index) {
        int column = 0, row = 0;
        IndexToCell(index, column, row);
        CRect cell;
        if (row >= m_rowsInUse || !CellRect(column, row, &cell))
            break;
        const CRect rect = LayoutCellText(cell, index, dc.Get());
        // Only the text's own rectangle counts as a hit, not the blank part of the cell.
        if (!GoverningDefinition(column, row).Has(CellDefinition::kValueCell) || !rect.PtInRect(point))
            continue;
        if (textRect)
            *textRect = rect;
        if (text)
            *text = m_cellTexts[size_t(index)];
        // One more than the index, so that 0 can mean no hit even though cell 0 exists.
        return index + 1;
    }
    return 0;
}

int CDrawRTable::HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM)
{
    if (!HasStyle(kTableRowSelection))
        return 0;
    const TableDC dc(view ? view : m_pView, m_fontItem);
    const POINT point{x, y};
    for (int index = 0; size_t(index) < m_cellTexts.size(); ++index) {
        int column = 0, row = 0;
        IndexToCell(index, column, row);
        CRect cell;
        if (!CellRect(column, row, &cell))
            continue;
        if (!LayoutCellText(cell, index, dc.Get()).PtInRect(point))
            continue;
        // Only the first column selects a row; a hit on any other text ends the search with 0.
        if (column != 0 || row >= m_rowsInUse)
            return 0;
        if (selected) {
            SelectCell(index, view);
        } else if (m_selectedColumn != 0 || m_selectedRow != row) {
            // Called before and after the change, so that both the old place and the new one are
            // repainted. Pointing at the row that is already selected redraws nothing.
            RedrawSelectedCell(view);
            m_selectedColumn = 0;
            m_selectedRow = row;
            RedrawSelectedCell(view);
        }
        return index + 1;
    }
    return 0;
}

void CDrawRTable::RedrawSelectedCell(CKxView* view)
{
    CRect cell;
    // Without a selection the column or row is -1 and CellRect fails, so callers need not check
    // first.
    if (!view || !CellRect(m_selectedColumn, m_selectedRow, &cell))
        return;
    m_invalidRect = cell;
    view->RedrawObject(this);
}

int CDrawRTable::SelectCell(int index, CKxView* view)
{
    if (!HasStyle(kTableRowSelection))
        return -1;
    RedrawSelectedCell(view);
    int column = 0, row = 0;
    IndexToCell(index, column, row);
    m_selectedColumn = column;
    m_selectedRow = row;
    // An invalid index thus clears the selection: the old cell has been redrawn, and there is no
    // new one to draw.
    if (column < 0)
        return -1;
    RedrawSelectedCell(view);
    return index;
}

bool CDrawRTable::StepAcrossGroups(UINT key, int& row) const
{
    if (m_groupCount < 2)
        return false;
    if (key == VK_LEFT) {
        if (row - m_rowsPerGroup >= 0)
            row -= m_rowsPerGroup;
    } else {
        // Past the last used row the step wraps to the same line of the first group: with 5 rows
        // per group and 12 in use, row 7 goes to 12 and then to 12 % 5 = 2. A left step from the
        // first group leaves the row unchanged but still counts as handled.
        row += m_rowsPerGroup;
        if (row >= m_rowsInUse)
            row %= m_rowsPerGroup;
    }
    return true;
}

int CDrawRTable::OnKeyDown(UINT key, UINT, UINT, CKxView* view)
{
    if (m_cellTexts.empty() || m_rowsInUse <= 0 || m_selectedColumn < 0 || m_selectedRow < 0)
        return 0;
    RedrawSelectedCell(view);
    int row = m_selectedRow;
    switch (key) {
    case VK_UP:
        if (row - 1 < 0)
            return 0;
        --row;
        break;
    case VK_DOWN: {
        CRect below, overlap;
        if (CellRect(m_selectedColumn, m_rowsInUse, &below) && overlap.IntersectRect(&below, &m_rect))
            return 0;
        if (row + 1 >= m_rowsInUse)
            return 0;
        ++row;
        break;
    }
    case VK_LEFT:
    case VK_RIGHT:
        if (!StepAcrossGroups(key, row))
            return 0;
        break;
    default:
        return 0;
    }
    m_selectedRow = row;
    CRect cell;
    CellRect(m_selectedColumn, m_selectedRow, &cell);
    m_invalidRect = cell;
    if (view) {
        view->ShowObjectRect(cell);
        // Makes the selected cell the top left one and sets m_invalidRect to the whole table, so
        // the redraw that follows covers more than the cell.
        SetTopCell(view, m_selectedColumn, m_selectedRow);
        view->RedrawObject(this);
    }
    return 1;
}

AnswerPacket CDrawRTable::AcceptedAnswer(const CommNotify* notify)
{
    const AnswerPacket packet = CompleteAnswer(notify);
    // Emptiness is tested first, so the bytes are read only from a complete packet. A table
    // without a stock accepts no answer, and callers need to test only Empty().
    if (packet.Empty() || !GetStock() || !IsCurrentReply(packet.Bytes(), packet.Length()))
        return AnswerPacket(nullptr, 0);
    return packet;
}

void CDrawRTable::RedrawTable(CKxView* view)
{
    m_invalidRect = m_rect;
    if (view)
        view->RedrawObject(this);
}

BOOL CDrawRTable::OnLButtonDown(UINT, int, int, LPARAM)
{
    return FALSE;
}

int CDrawRTable::OnMouseMove(UINT, int x, int y, LPARAM)
{
    if (IsPastDay() || !m_pView)
        return 0;
    POINT point{x, y};
    // Mouse positions arrive in device units, while the cell rectangles are in logical ones.
    m_pView->DPtoLP(&point);
    const int hit = HitTestCell(point.x, point.y, m_pView, nullptr, nullptr);
    const int previous = m_hoverCell;
    // No hit gives -1, which matches no cell index, so DrawValues paints no hover box.
    m_hoverCell = hit - 1;
    if (m_hoverCell != previous) {
        // The old box has to disappear as well as the new one appear, so the whole table is
        // invalidated.
        m_invalidRect = m_rect;
        m_pView->RedrawObject(this);
    }
    if (hit > 0) {
        ::SetCursor(KxLoadStandardCursor(IDC_HAND));
        return 1;
    }
    return 0;
}

int CDrawRTable::OnRButtonUp(UINT, int x, int y, CKxView* view, LPARAM)
{
    if (IsPastDay())
        return 0;
    return HitTestCell(x, y, view, nullptr, nullptr) > 0 ? 1 : 0;
}

int CDrawRTable::OnLButtonDblClk(UINT, int, int, LPARAM)
{
    // A value text is no price, and no trading module takes order records.
    return 0;
}

HCURSOR CDrawRTable::GetHandleCursor(int)
{
    return KxLoadCursorResource(drawrtable::kTableCursorId);
}

void CDrawRTable::OnOpen(BOOL open, CKxView* view)
{
    if (!open || !view)
        return;
    // SendMessage waits, so the window has dealt with the Enter key before OnOpen returns.
    if (CWnd* window = view->GetWnd())
        window->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
}
