// Painting of the grid: the whole grid through a memory DC, part by part;
// heading, fixed-column and data cells with their colours, sign markers,
// markup, icons, sort marks, bars and grid lines; single cells at once.
#include "KxGridCtrl.h"

#include "ChartDC.h"
#include "DrawHelpers.h"
#include "GridResources.h"
#include "GridSettings.h"
#include "MemoryDC.h"
#include "PublicData.h"
#include "ValueText.h"

#include <MarketRecords.h>

#include <kxplat/ImageList.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cstring>
#include <set>

using namespace gridsettings;

namespace {

// Blank pixels kept left and right of a cell's text. GetTextExtent adds the same margin to its
// measurements, so a change here has to keep drawing and measuring in step.
constexpr int kCellMargin = 1;
// The column a painted-cell visitor gets once a row's cells are done.
constexpr int kRowEnd = -1;
constexpr int kArrowRoom = 10;  // the arrow glyph is 9 pixels square
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBarShade = RGB(128, 0, 0);
constexpr char kSubOpen[] = "<sub>";
constexpr char kSubClose[] = "</sub>";

// The fields whose changed values are drawn in the highlight record.
bool IsUpdateHighlightField(int field)
{
    // Being in this set is not enough for the highlight: DrawCellText also needs a highlight
    // record from its caller and the option kOptionUpdateHighlight switched on.
    static const std::set<int> fields = {10049, 10050, 10052, 10057, 10170, 10175, 10177, 10178};
    return fields.count(field) != 0;
}

bool IsPriceField(int field)
{
    static const std::set<int> fields = {10048, 10049, 10053, 10054, 10055, 10056, 10061, 10063};
    return fields.count(field) != 0;
}

// One set serves every grid in the process. It is filled by ReloadSelfSelectedCodes and stays
// empty until that has run once.
std::set<std::string>& SelfSelectedCodes()
{
    static std::set<std::string> codes;
    return codes;
}

bool HasSubMarkup(const std::string& text) { return text.find(kSubOpen) != std::string::npos; }

// Counts the reloads of the self-selected codes, whose fixed cells they colour.
uint64_t& SelfSelectedGeneration()
{
    static uint64_t generation = 0;
    return generation;
}

// The colours and pens a paint reads, by their item ids.
constexpr int kPaintedColors[] = {kBackground,     kRise,          kFall,           kFlat,
                                  kHighlightBack,  kHighlightText, kSortDescending, kSortAscending,
                                  kHeadingText,    kFixedText,     kDynamicText,    kHorzLinePen,
                                  kVertLinePen};

// A cell whose drawing can reach past its rectangle (a box around its text,
// subscript pieces drawn unclipped) cannot be redrawn alone.
bool DrawsPastItsCell(const std::string& text, uint32_t state)
{
    return (state & kCellBoxed) || HasSubMarkup(text);
}

// Used wherever text is measured, since the tags take no room on screen: "H<sub>2</sub>O" is
// measured as "H2O". Each search starts again at the front, so a tag that comes together when
// another is erased is removed as well.
std::string WithoutSubMarkup(std::string text)
{
    for (const char* tag : {kSubOpen, kSubClose})
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.erase(at, std::strlen(tag));
    return text;
}

// Looks at the sign character, not at a number, so "0.00" and "?" both give the flat colour.
// Callers with empty text have to pass some other character, such as a blank.
COLORREF SignColor(char first)
{
    return first == '+' ? Color(kRise) : first == '-' ? Color(kFall) : Color(kFlat);
}

// White text would vanish on paper, so it turns black there. Other colours print as they are.
COLORREF ForPrinter(COLORREF color, bool printing) { return printing && color == kWhite ? kBlack : color; }

bool HasOwnColor(const GridCellItem& item) { return item.pTextColor && *item.pTextColor != kGridNoColor; }

// The column's own colour: its descriptor's colour, else its field's colour item.
bool ColumnOwnColor(const ReportColumn* desc, COLORREF& color)
{
    if (!desc)
        return false;
    // kGridNoColor counts as no colour at all, just like a null pointer, and sends the search on
    // to the field's colour item.
    if (desc->pTextColor && *desc->pTextColor != kGridNoColor) {
        color = *desc->pTextColor;
        return true;
    }
    const ReportFieldDef* def = desc->m_pFieldDef;
    return def && def->ColorItemId != -1 && ItemColor(def->ColorItemId, color);
}

bool FieldHasColorItem(const ReportColumn* desc)
{
    return desc && desc->m_pFieldDef && desc->m_pFieldDef->ColorItemId != -1;
}

// Takes off one character at most: "+1.25" becomes "1.25", while "?" or a digit in front stays.
// The sign also decides colour and arrow direction, so callers must read it before they call this.
void StripSignMarker(std::string& text)
{
    if (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' '))
        text.erase(0, 1);
}

// LineTo leaves out its end point. A line from rect.left to rect.right therefore ends on pixel
// rect.right - 1, the last one inside the cell.
void DrawLine(CDC* dc, CPen* pen, int x1, int y1, int x2, int y2)
{
    GridSelect<CPen> select(dc, pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// A font two thirds as high as the current one, for the <sub> pieces.
void MakeSubscriptFont(CDC* dc, CFont& font)
{
    LOGFONT log{};
    if (CFont* current = dc->GetCurrentFont())
        current->GetLogFont(&log);
    // A negative lfHeight keeps its sign, so -12 gives -8. A height of -1 is rounded to 0, which
    // GDI reads as "default size" and could make the subscript larger than the text; -8 takes its
    // place.
    log.lfHeight = log.lfHeight * 2 / 3;
    if (log.lfHeight == 0)
        log.lfHeight = -8;
    font.CreateFontIndirect(&log);
}

}  // namespace

bool StripsSign(uint32_t style, const std::string& text, bool fixedCell)
{
    // kColumnKeepSign cancels the link rule alone; a column that also has kColumnNoSign still
    // loses its sign in the next test.
    if ((style & kColumnLink) && !(style & kColumnKeepSign))
        return true;
    if (style & kColumnNoSign)
        return true;
    // In a data cell the arrow replaces the sign, so the sign goes. A fixed cell loses it only
    // when the text is a single character: "-" is stripped, "-5" keeps its sign beside the arrow.
    return (style & kColumnArrow) && (!fixedCell || text.size() < 2);
}

// ---------------------------------------------------------------- self-selected codes

void CKxGridCtrl::ReloadSelfSelectedCodes()
{
    CPublicData* data = GetPublicData();
    std::string name = data->GetSelfBlockName();
    if (name.empty())
        name = "自选板块";
    std::vector<StockCodeInfo*> stocks;
    data->LoadBlockFile(&stocks, name.c_str(), false, nullptr, nullptr, nullptr);
    std::set<std::string>& codes = SelfSelectedCodes();
    // Cleared after the new block is loaded, so codes that left the block lose their colour. Null
    // entries are skipped and duplicates fall together in the set.
    codes.clear();
    for (const StockCodeInfo* stock : stocks)
        if (stock)
            codes.insert(stock->code.GetCodeString());
    // The counter is part of the key built by DescribePicture. Without this step the next paint
    // would find the same cell texts, keep the old picture and show the old colours.
    ++SelfSelectedGeneration();
}

// Compares the whole text exactly. DrawCell passes the cell text with markup removed but with any
// sign still in place.
bool CKxGridCtrl::IsSelfSelectedCode(const std::string& code) { return SelfSelectedCodes().count(code) != 0; }

// ---------------------------------------------------------------- the whole grid

void CKxGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

// Reports the background as erased. OnDraw fills the whole client area itself, so erasing here as
// well would only make the window flicker.
BOOL CKxGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// Paints by one of two routes. If the kept back buffer already shows the same layout,
// RepaintChangedCells touches just the cells that differ; otherwise the client area is filled and
// each part is drawn in full. m_lastPicture must describe what the back buffer holds, because the
// next paint builds on it.
void CKxGridCtrl::OnDraw(CDC* dc)
{
    CMemoryDC memory(dc, &m_backBuffer);
    memory.SetBkMode(TRANSPARENT);
    RECT client{};
    if (m_hWnd)
        GetClientRect(&client);
    RECT clip{}, overlap{};
    dc->GetClipBox(&clip);
    // False when the clip box misses the client area, and also without a window, as the client
    // rectangle is then empty. In that case just the background is handled and no picture is
    // recorded.
    const bool drawsCells = ::IntersectRect(&overlap, &clip, &client);
    // Only the kept back buffer holds a picture to build on, and only a
    // picture of one part whose heading the grid draws itself is described.
    PaintedPicture picture;
    if (drawsCells && memory.m_bOffscreen && m_nParts == 1 && !UsesCustomHeader())
        picture = DescribePicture(clip);
    CChartDC chart(&memory);
    // An empty layout means that no description was made. RepaintChangedCells refuses before it
    // has drawn anything, so the full paint below starts from an untouched buffer.
    if (!picture.layout.empty() && RepaintChangedCells(&chart, picture)) {
        m_lastPicture = std::move(picture);
        return;
    }
    // From here on the buffer is being overwritten and matches no description. The new one is
    // stored after the last part is drawn; on the early return below it stays empty, which forces
    // a full paint next time.
    m_lastPicture = PaintedPicture{};
    memory.FillSolidRect(&client, GetBackColor());
    if (!drawsCells)
        return;
    RECT part;
    GetGridClientRect(&part);
    const int partWidth = part.right - part.left;
    // Tells the cell methods that the fill above has covered their background. It must be cleared
    // again afterwards, because RedrawCell draws over an old picture and relies on each cell
    // filling itself.
    m_bBackgroundLaid = true;
    for (int k = 0; k < m_nParts; ++k)
        DrawGridPart(&chart, k * partWidth, k);
    m_bBackgroundLaid = false;
    m_lastPicture = std::move(picture);
}

// Visits the data rows from the top down: in each row the fixed columns, then the visible
// scrolling ones, then one call with kRowEnd. With one fixed column and columns 3 to 4 in view the
// calls are 0, 3, 4, kRowEnd. DescribePicture and RepaintChangedCells match cells by their
// position in this sequence, so the order must stay the same for both.
template <class Visit>
void CKxGridCtrl::ForEachPaintedDataCell(int dx, int part, int top, Visit visit)
{
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    GridCellRange visible;
    RECT visibleRect{};
    GetVisibleNonFixedCellRange(visible, &visibleRect);
    RECT area;
    GetGridClientRect(&area);
    int offset = m_bPaged ? std::max(topLeft.row - m_nFixedRows, 0) : 0;
    // Each further part goes on where the one before it stopped. Unscrolled, with one heading row
    // and visible.maxRow 20, part 0 shows rows 1 to 20 and part 1, with offset 20, rows 21 to 40.
    if (part > 0)
        offset += part * visible.maxRow;
    int y = top;
    for (int shown = topLeft.row; shown >= 0 && shown <= visible.maxRow; ++shown) {
        const int row = shown + offset;
        // The last part may run out of rows before it is full. lastRow is then not reported for
        // it, since that flag belongs to the last slot and not to the last row of data.
        if (row >= m_nRows)
            break;
        const int height = GetRowHeight(row);
        const bool lastRow = shown == visible.maxRow;
        int x = area.left + dx;
        const auto cell = [&](int col) {
            const int width = GetColumnWidth(col);
            visit(row, col, RECT{x, y, x + width, y + height}, lastRow);
            x += width;
        };
        for (int col = 0; col < m_nFixedCols; ++col)
            cell(col);
        // A negative minCol, meaning no scrolling column in view, skips the loop instead of asking
        // for the width of column -1.
        for (int col = visible.minCol; col >= 0 && col <= visible.maxCol; ++col)
            cell(col);
        // The rectangle covers the whole row, from the part's left edge to the right edge of its
        // last cell. It is sent before y moves on, so its bottom is where the next row starts.
        visit(row, kRowEnd, RECT{area.left + dx, y, x, y + height}, lastRow);
        y += height;
    }
}

// Records what a cell's look depends on, so that two paints can be compared. When a drawing method
// starts to use another property of the item, it has to be added here too, or a change in it will
// not be repainted.
CKxGridCtrl::PaintedCell CKxGridCtrl::DescribePaintedCell(int row, int col)
{
    PaintedCell cell;
    uint32_t mask = kGridItemText | kGridItemData | kGridItemState | kGridItemBackColor | kGridItemTextColor |
                    kGridItemFormat;
    GridCellItem item;
    item.row = row;
    item.col = col;
    // The item points to this local mask, so the item must not outlive the call. PaintedCell
    // therefore takes over the values it needs instead of the whole item.
    item.pStyle = &mask;
    const int32_t format = GetCellFormat(row, col);
    ReportColumn* desc = GetColumnDesc(col);
    // A cell without a column or without data gives an empty description. Two such cells compare
    // equal and are not repainted.
    if (!desc || !GetItemForColumn(item, desc, &format))
        return cell;
    cell.text = std::move(item.strText);
    cell.state = item.nState;
    cell.format = item.Format();
    // The colours are copied by value. Comparing pointers would miss a colour that changed in
    // place, and a null pointer counts the same as kGridNoColor.
    cell.backColor = item.pBackColor ? *item.pBackColor : kGridNoColor;
    cell.textColor = item.pTextColor ? *item.pTextColor : kGridNoColor;
    cell.data = item.pData;
    cell.focusRow = row == m_idFocus.row;  // raised fixed cells are drawn flat there
    return cell;
}

// Sorts the picture into three lists by what a change costs: a difference in layout or headings
// forces a full paint, while one in cells repaints that cell alone. The layout is a flat run of
// numbers in a fixed order, so comparing two paints is one comparison of vectors.
CKxGridCtrl::PaintedPicture CKxGridCtrl::DescribePicture(const RECT& clip)
{
    PaintedPicture picture;
    std::vector<int64_t>& key = picture.layout;
    const auto addRect = [&key](const RECT& rect) {
        key.insert(key.end(), {rect.left, rect.top, rect.right, rect.bottom});
    };
    RECT client{}, area{};
    GetClientRect(&client);
    GetGridClientRect(&area);
    // A paint under another clip box thus counts as a different picture and is done in full.
    addRect(clip);
    addRect(client);
    addRect(area);
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    GridCellRange visible;
    RECT visibleRect{};
    GetVisibleNonFixedCellRange(visible, &visibleRect);
    // Which rows the slots show does not matter, only what their cells hold:
    // a scrolled or re-sorted picture keeps the cells whose text stayed.
    key.insert(key.end(), {m_nGridStyle, m_nCols, m_nFixedRows, m_nFixedCols, m_bPaged, topLeft.col, visible.minCol,
                           visible.maxCol, m_nSortColumn, m_bSortAscending});
    // Uses the font handles and not the CFont addresses, because a font object can get a new
    // handle while it stays at the same address.
    for (CFont* font : {GetGridFont(0), GetGridFont(1), GetGridFont(2), Font(kCodeFont)})
        key.push_back(font ? static_cast<int64_t>(HFONT(*font).id) : 0);
    const CPublicData* settings = GetPublicData();
    for (int id : kPaintedColors) {
        const ColorItem& item = settings->m_colors[static_cast<size_t>(id)];
        key.insert(key.end(), {item.m_color, item.m_value1, item.m_value2});
    }
    key.insert(key.end(), {settings->m_dwOptions, static_cast<int64_t>(SelfSelectedGeneration())});
    const auto addColumn = [&](int col) {
        const ReportColumn* desc = GetColumnDesc(col);
        COLORREF own = kGridNoColor;
        // The result is reset when there is no own colour, so the key does not depend on what a
        // failed lookup left in the variable.
        if (!ColumnOwnColor(desc, own))
            own = kGridNoColor;
        // Includes the descriptor's address, so a different column in the same place counts as a
        // new layout even when its width and style are equal.
        key.insert(key.end(), {GetColumnWidth(col), static_cast<int64_t>(reinterpret_cast<uintptr_t>(desc)),
                               desc && desc->pStyle ? *desc->pStyle : 0, own});
        for (int row = 0; row < m_nFixedRows; ++row)
            picture.headings.push_back(DescribePaintedCell(row, col));
    };
    for (int row = 0; row < m_nFixedRows; ++row)
        key.push_back(GetRowHeight(row));
    for (int col = 0; col < m_nFixedCols; ++col)
        addColumn(col);
    for (int col = visible.minCol; col >= 0 && col <= visible.maxCol; ++col)
        addColumn(col);
    // Row ends put the top and bottom of each row into the layout, so a changed row height or row
    // count leads to a full paint. The start height must equal the one used by
    // RepaintChangedCells.
    ForEachPaintedDataCell(0, 0, area.top + GetFixedRowsHeight(), [&](int row, int col, const RECT& rect, bool) {
        if (col == kRowEnd)
            key.insert(key.end(), {rect.top, rect.bottom});
        else
            picture.cells.push_back(DescribePaintedCell(row, col));
    });
    return picture;
}

// Expects a grid with one part and no custom header, which OnDraw checks before it makes a
// description. Each reason to refuse is tested before the first drawing call, so a false result
// leaves the DC as it was.
bool CKxGridCtrl::RepaintChangedCells(CDC* dc, const PaintedPicture& picture)
{
    // The equal cell counts also keep the index into the old list below within its bounds.
    if (picture.layout != m_lastPicture.layout || picture.headings != m_lastPicture.headings ||
        picture.cells.size() != m_lastPicture.cells.size())
        return false;
    std::vector<bool> changed(picture.cells.size());
    for (size_t at = 0; at < picture.cells.size(); ++at) {
        const PaintedCell& now = picture.cells[at];
        const PaintedCell& before = m_lastPicture.cells[at];
        if (now == before)
            continue;
        // The old cell matters as much as the new one: a box or subscript drawn last time may have
        // left pixels outside the rectangle, and filling the cell again would not remove them.
        if (DrawsPastItsCell(now.text, now.state) || DrawsPastItsCell(before.text, before.state))
            return false;
        changed[at] = true;
    }
    const bool horzLines = m_nGridStyle & (kGridHorzLines | kGridBothLines);
    const bool vertLines = m_nGridStyle & (kGridVertLines | kGridBothLines);
    CPen horzSolid, vertSolid;
    MakeLinePen(horzSolid, kHorzLinePen, false);
    MakeLinePen(vertSolid, kVertLinePen, false);
    CFont* fixedFont = GetGridFont(1);
    CFont* dataFont = GetGridFont(2);
    RECT area;
    GetGridClientRect(&area);
    const int top = area.top + GetFixedRowsHeight();
    size_t at = 0;
    m_bBackgroundLaid = true;
    ForEachPaintedDataCell(0, 0, top, [&](int row, int col, const RECT& rect, bool lastRow) {
        // The index moves on for real cells only, because the left side of the || ends the test at
        // a row end. Swapping the two conditions would count row ends as cells and shift the marks
        // that follow.
        if (col == kRowEnd || !changed[at++])
            return;
        // Wipes the old content. m_bBackgroundLaid is set, so the cell methods rely on this fill
        // and do not make their own.
        dc->FillSolidRect(&rect, GetBackColor());
        if (col < m_nFixedCols) {
            DrawCell(dc, row, col, rect, TRUE, lastRow ? 1 : 0, nullptr, nullptr, FixedColumnFont(col, fixedFont));
        } else {
            // Despite its name, DrawFixedCell paints the scrolling data cells, while DrawCell
            // paints the headings and fixed columns. Data cells do not draw their own grid lines,
            // so the vertical one is added here.
            DrawFixedCell(dc, row, col, rect, TRUE, lastRow ? 1 : 0, nullptr, nullptr, dataFont);
            if (vertLines)
                DrawLine(dc, &vertSolid, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
        }
        // A full paint draws this line once across the row at its end. Here the fill has wiped one
        // cell's share of it, and that share alone is put back.
        if (horzLines)
            DrawLine(dc, &horzSolid, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
    });
    m_bBackgroundLaid = false;
    return true;
}

CFont* CKxGridCtrl::FixedColumnFont(int col, CFont* fixedFont)
{
    // The code column has a font of its own, except in the big-font style, where it follows the
    // other fixed columns.
    return !(m_nGridStyle & kGridBigFont) && GetColumnFieldId(col) == kFieldCode ? Font(kCodeFont) : fixedFont;
}

// Keeps the last underlined font, since this runs for each link cell that is painted. The font is
// requested again when the base handle differs, or when the link font no longer has the handle
// recorded for it. If none can be made, the plain font is returned and the next call tries again.
CFont* CKxGridCtrl::UnderlinedFont(CFont* font)
{
    const HFONT base = font ? HFONT(*font) : HFONT{};
    if (!m_pLinkFont || base != m_hLinkBase || HFONT(*m_pLinkFont) != m_hLinkFont) {
        m_pLinkFont = GetPublicData()->CreateUnderlineFont(font);
        m_hLinkBase = base;
        m_hLinkFont = m_pLinkFont ? HFONT(*m_pLinkFont) : HFONT{};
    }
    return m_pLinkFont ? m_pLinkFont : font;
}

// Draws one part shifted right by dx pixels. The order matters: y runs down through the headings
// and data rows and then tells where the empty space below them starts, and the frame lines come
// last so that no cell covers them.
void CKxGridCtrl::DrawGridPart(CDC* dc, int dx, int part)
{
    const int fixedHeight = GetFixedRowsHeight();
    GridCellRange visible;
    RECT visibleRect{};
    GetVisibleNonFixedCellRange(visible, &visibleRect);
    RECT area;
    GetGridClientRect(&area);
    const int partRight = area.right + dx;
    // Adds the height of a horizontal scroll bar, so the lines below the data run on down through
    // that strip.
    area.bottom += GetSystemMetrics(SM_CYHSCROLL);
    const bool horzLines = m_nGridStyle & (kGridHorzLines | kGridBothLines);
    const bool vertLines = m_nGridStyle & (kGridVertLines | kGridBothLines);
    CFont* headingFont = GetGridFont(0);
    CFont* fixedFont = GetGridFont(1);
    CFont* dataFont = GetGridFont(2);
    CPen horzSolid, horzDotted, vertSolid, vertDotted;
    MakeLinePen(horzSolid, kHorzLinePen, false);
    MakeLinePen(horzDotted, kHorzLinePen, true);
    MakeLinePen(vertSolid, kVertLinePen, false);
    MakeLinePen(vertDotted, kVertLinePen, true);
    const bool multiPart = m_nParts > 1;
    const bool lastPart = part == m_nParts - 1;

    // Heading rows.
    int y = area.top;
    for (int row = 0; row < m_nFixedRows; ++row) {
        int height = GetRowHeight(row);
        if (UsesCustomHeader()) {
            // When the overlay draws the heading, the row takes its height from the font in use
            // plus 5 pixels. The data rows start from the resulting y, not from
            // GetFixedRowsHeight.
            if (DrawOverlay(dc, area.left + dx + 1, y, partRight - 1, y + height, headingFont)) {
                TEXTMETRIC metrics{};
                dc->GetTextMetrics(&metrics);
                height = metrics.tmHeight + 5;
            }
            y += height;
            continue;
        }
        int x = area.left + dx;
        for (int col = 0; col < m_nFixedCols; ++col) {
            DrawCell(dc, row, col, RECT{x, y, x + GetColumnWidth(col), y + height}, TRUE, 0, nullptr, nullptr,
                     headingFont);
            x += GetColumnWidth(col);
        }
        for (int col = visible.minCol; col >= 0 && col <= visible.maxCol; ++col) {
            // In a grid with several parts the last visible column may be wider than the space
            // left. Its heading is cut at the part's right edge, so that it does not run into the
            // next part.
            const int mode = multiPart && col == visible.maxCol ? 3 : 0;
            RECT cell{x, y, x + GetColumnWidth(col), y + height};
            if (mode == 3)
                cell.right = std::min<LONG>(cell.right, partRight);
            DrawCell(dc, row, col, cell, TRUE, mode, nullptr, nullptr, headingFont);
            x += GetColumnWidth(col);
        }
        y += height;
    }

    // Data rows: fixed columns, then the data cells.
    ForEachPaintedDataCell(dx, part, y, [&](int row, int col, RECT cell, bool lastRow) {
        if (col == kRowEnd) {
            // Remembers the bottom of the last row drawn, for the vertical lines after the loop.
            y = cell.bottom;
            if (horzLines) {
                // The line is solid under the cells and goes on dotted through the empty space up
                // to the part's edge.
                DrawLine(dc, &horzSolid, cell.left, y - 1, cell.right, y - 1);
                DrawLine(dc, &horzDotted, cell.right, y - 1, partRight, y - 1);
            }
            return;
        }
        if (col < m_nFixedCols) {
            DrawCell(dc, row, col, cell, TRUE, lastRow ? 1 : 0, nullptr, nullptr, FixedColumnFont(col, fixedFont));
            return;
        }
        int mode = lastRow ? 1 : 0;
        // Leaves a gap of 5 pixels between neighbouring parts. With partRight at 400, a cell
        // ending at 420 is cut to 395 and gets mode 5, which keeps DrawCellText from boxing text
        // that is cut off; one ending at 390 shrinks to 385. The last part has no neighbour and
        // gets 4 pixels back, giving 399 and 389.
        if (multiPart && col == visible.maxCol) {
            if (cell.right > partRight - 5) {
                cell.right = partRight - 5;
                mode = 5;
            } else {
                cell.right -= 5;
            }
            if (lastPart)
                cell.right += 4;
        }
        DrawFixedCell(dc, row, col, cell, TRUE, mode, nullptr, nullptr, dataFont);
        if (vertLines)
            DrawLine(dc, &vertSolid, cell.right - 1, cell.top, cell.right - 1, cell.bottom);
    });

    // Vertical lines on down to the bottom of the area.
    if (vertLines && y < area.bottom) {
        // Up to 19 pixels of leftover space are bridged with solid lines, as if the columns just
        // went on; a larger empty area gets dotted ones.
        CPen* pen = area.bottom - y > 19 ? &vertDotted : &vertSolid;
        int x = area.left + dx + GetFixedColumnsWidth();
        for (int col = visible.minCol; col >= 0 && col <= visible.maxCol; ++col) {
            x += GetColumnWidth(col);
            DrawLine(dc, pen, x - 1, y, x - 1, area.bottom);
        }
    }

    if (m_nFixedCols > 0) {
        if (!(m_nGridStyle & kGridNoLines))
            DrawLine(dc, &horzSolid, area.left + dx, area.top, partRight, area.top);
        // The line between two parts lies 2 pixels left of this part, inside the gap the part
        // before it left free.
        if (part > 0)
            DrawLine(dc, &vertSolid, area.left + dx - 2, area.top + fixedHeight, area.left + dx - 2, area.bottom + 3);
        // The line under the headings is left out in one case: when vertical lines are the sole
        // line style.
        if ((m_nGridStyle & kGridLineBits) != kGridVertLines)
            DrawLine(dc, &horzSolid, area.left + dx, area.top + fixedHeight - 1, partRight, area.top + fixedHeight - 1);
    }
}

// ---------------------------------------------------------------- fixed cells

void CKxGridCtrl::FillInset(CDC* dc, RECT rect, COLORREF color)
{
    // The last pixel column and row of a cell belong to the grid lines. They are spared, so a fill
    // made after the lines does not wipe them out.
    if (m_nGridStyle & (kGridVertLines | kGridBothLines))
        rect.right -= 1;
    if (m_nGridStyle & (kGridHorzLines | kGridBothLines))
        rect.bottom -= 1;
    dc->FillSolidRect(&rect, color);
}

void CKxGridCtrl::DrawCellGridLines(CDC* dc, const RECT& rect, int row, int col)
{
    CPen horz, vert;
    MakeLinePen(horz, kHorzLinePen, false);
    MakeLinePen(vert, kVertLinePen, false);
    int verticalTop = rect.top;
    const ReportColumn* desc = GetColumnDesc(col);
    const bool groupedHeading = row < m_nFixedRows && desc && desc->pStyle && (*desc->pStyle & kColumnGrouped);
    if (groupedHeading) {
        // A grouped heading has a line across it, 3 pixels below the wrapped name. With a name 14
        // pixels high, that line lies 17 pixels below the top of the cell.
        const SIZE name = MeasureText(GetGridFont(0), desc->strText.c_str(), DT_WORDBREAK, rect.right - rect.left);
        const int lineY = rect.top + name.cy + 3;
        DrawLine(dc, &horz, rect.left, lineY, rect.right, lineY);
        const bool hasSubFields = desc->m_pFieldDef && !desc->m_pFieldDef->SubFields.empty();
        // Columns without sub fields start their vertical line at that inner line, so the shared
        // caption above can run across them unbroken. The column that has the sub fields keeps its
        // full line.
        if (!hasSubFields)
            verticalTop = lineY;
    }
    if (m_nGridStyle & (kGridHorzLines | kGridBothLines))
        DrawLine(dc, &horz, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
    if (m_nGridStyle & (kGridVertLines | kGridBothLines))
        DrawLine(dc, &vert, rect.right - 1, verticalTop, rect.right - 1, rect.bottom);
}

// Needs the heading font to be selected already, as it measures the text through the DC. In narrow
// columns, or where text and arrow would not both fit, the mark is left out.
void CKxGridCtrl::DrawSortMark(CDC* dc, const RECT& rect, UINT format, const std::string& text)
{
    CBitmap* arrows = SortArrows();
    const int width = rect.right - rect.left;
    if (!arrows || width <= 18)
        return;
    const int textWidth = dc->GetTextExtent(text).cx;
    if (textWidth + 20 > width)
        return;
    int x = rect.right - 12 - kGridSortArrowWidth / 2;
    // The arrow follows centred or left-aligned text; otherwise it stays near the right edge. In a
    // cell 100 pixels wide starting at 0, centred text of 40 pixels ends at 70 and puts the arrow
    // at 72.
    if (format & DT_CENTER)
        x = rect.left + (width + textWidth) / 2 + 2;
    else if (!(format & DT_RIGHT))
        x = rect.left + textWidth + 4;
    const int y = rect.top + (rect.bottom - rect.top - kGridSortArrowWidth) / 2;
    // The DC is declared before the selection, so the bitmap is deselected before the DC goes
    // away. The strip holds the ascending arrow first and the descending one next to it, and black
    // counts as transparent.
    CDC source;
    source.CreateCompatibleDC(dc);
    GridSelect<CBitmap> select(&source, arrows);
    dc->TransparentBlt(x, y, kGridSortArrowWidth, kGridSortArrowWidth, &source,
                       m_bSortAscending ? 0 : kGridSortArrowWidth, 0, kGridSortArrowWidth, kGridSortArrowWidth,
                       kBlack);
}

// Paints headings and fixed-column cells in layers: background, raised edge or grid lines, arrow
// or icons, sort fill and mark, and then the text. Null for desc, format or font means the grid's
// own values for that cell. Mode 2 draws a drag image and mode 3 a column cut at the part's edge.
// FALSE means that nothing was drawn.
BOOL CKxGridCtrl::DrawCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc,
                           const int32_t* format, CFont* font)
{
    const bool heading = row < m_nFixedRows;
    if ((heading && UsesCustomHeader()) || !(m_nGridStyle & kGridDrawing))
        return FALSE;
    if (!desc)
        desc = GetColumnDesc(col);
    if (!desc)
        return FALSE;
    uint32_t mask = kGridItemDefaultMask | kGridItemState;
    GridCellItem item;
    item.row = row;
    item.col = col;
    item.pStyle = &mask;
    const int32_t dataFormat = GetCellFormat(row, col);
    if (!GetItemForColumn(item, desc, format ? format : &dataFormat))
        return FALSE;
    const bool printing = dc->IsPrinting();
    const bool dragImage = mode == 2;
    const uint32_t style = desc->pStyle ? *desc->pStyle : 0;
    const int field = desc->m_nFieldId;
    // This copy without tags serves for colour, measuring and plain drawing. item.strText keeps
    // the tags, which are needed later to draw the subscripts.
    std::string text = WithoutSubMarkup(item.strText);
    // A blank in place of empty text lets the code below look at text[0] and still draws nothing
    // visible.
    if (text.empty())
        text = " ";
    const bool blanked = text[0] == '!';

    // The colour is settled step by step and a later rule wins over an earlier one: kind of cell,
    // sign, the column's own colour, sort heading, selection and finally black on paper.
    COLORREF textColor = heading ? Color(kHeadingText)
                         : col < m_nFixedCols && IsSelfSelectedCode(text) ? Color(kHeadingText)
                         : col < m_nFixedCols ? Color(kFixedText)
                                              : Color(kDynamicText);
    if (text[0] == '+' || text[0] == '-')
        textColor = SignColor(text[0]);
    COLORREF own;
    if ((style & kColumnOwnColor) && ColumnOwnColor(desc, own))
        textColor = own;
    const bool sortHeading = heading && (m_nGridStyle & kGridSortMark) && col == m_nSortColumn;
    const COLORREF sortColor = Color(m_bSortAscending ? kSortAscending : kSortDescending);
    // The sort heading is filled with sortColor further down, so its text takes the inverse of
    // that colour to stay readable.
    if (sortHeading)
        textColor = ColorItem(sortColor, 0, 0).GetInverseColor();

    // Paper shows no selection: a filled row would hide its text.
    const bool selectedFixed = !printing && !heading && col < m_nFixedCols && (item.nState & kCellSelected);
    if (selectedFixed) {
        FillInset(dc, rect, Color(kHighlightBack));
        textColor = Color(kHighlightText);
    } else if ((erase || (item.pBackColor && *item.pBackColor != kGridNoColor)) &&
               (dragImage || !m_bBackgroundLaid)) {
        FillInset(dc, rect, dragImage ? RGB(255, 0, 0) : GetBackColor());
    }
    textColor = printing ? kBlack : textColor;

    // The row with the focus is drawn flat, headings are not affected by it. Moving the focus thus
    // changes the look of fixed cells whose text is the same.
    if ((m_nGridStyle & kGridRaised) && !(!heading && row == m_idFocus.row)) {
        CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen dark(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
        DrawLine(dc, &light, rect.left, rect.bottom - 1, rect.left, rect.top);
        DrawLine(dc, &light, rect.left, rect.top, rect.right - 1, rect.top);
        DrawLine(dc, &dark, rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1);
        DrawLine(dc, &dark, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
    }
    if (!(m_nGridStyle & (kGridNoLines | kGridParts | kGridRaised)) && !dragImage)
        DrawCellGridLines(dc, rect, row, col);

    RECT textRect{rect.left + kCellMargin, rect.top, rect.right - kCellMargin, rect.bottom};
    GridSelect<CFont> selectFont(dc, font ? font : GetCellFont(row, col));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColor);
    const std::string empty = GetEmptyValueText();
    // The empty-value text and blanks get no arrow. Any other text without a leading minus points
    // up, also when it has no plus sign.
    if (!heading && (style & kColumnArrow) && text != empty && text != " ") {
        const int glyphWidth = field == kFieldChartLinks ? dc->GetTextExtent("B").cx : kArrowRoom;
        const int glyphTop = textRect.top + (textRect.bottom - textRect.top - kArrowRoom) / 2;
        DrawArrowGlyph(dc, textRect.left, glyphTop, 0, 0, textColor, text[0] == '-' ? kArrowDown : kArrowUp);
        textRect.left += glyphWidth;
    }
    if (!heading && field == kFieldChartLinks && !blanked)
        if (CBitmap* icons = ChartLinkIcons()) {
            CDC source;
            source.CreateCompatibleDC(dc);
            GridSelect<CBitmap> select(&source, icons);
            // The strip starts 3 pixels below the top, so its height is held to what remains: in a
            // cell 20 pixels high at most 17 are copied.
            const int height = std::min<int>(kGridChartLinkStripSize, rect.bottom - rect.top - 3);
            dc->BitBlt(rect.left, rect.top + 3, kGridChartLinkStripSize, height, &source, 0, 0, SRCCOPY);
        }
    if (sortHeading && !dragImage) {
        // This fill covers what was drawn inside the cell so far, so the sort mark and the text
        // have to come after it.
        FillInset(dc, rect, sortColor);
        DrawSortMark(dc, textRect, static_cast<UINT>(item.Format()), text);
    }
    if (blanked)
        text = " ";
    if (StripsSign(style, text, true))
        StripSignMarker(text);

    UINT drawFormat = static_cast<UINT>(item.Format()) | DT_NOPREFIX;
    if (heading) {
        // A grouped heading is drawn completely by that method, with its own placing of caption
        // and name, so nothing more is added here.
        if (DrawColumnGroupTitle(dc, row, col, textRect, item, desc))
            return TRUE;
        RECT measure = textRect;
        // DT_CALCRECT draws nothing and just sets the rectangle. Windows centres vertically for
        // single lines only, so wrapped headings are moved down by hand: text 28 pixels high in a
        // cell of 40 starts 6 pixels down, and text that is too high starts at the top.
        dc->DrawText(text, &measure, DT_WORDBREAK | DT_CALCRECT | (drawFormat & (DT_CENTER | DT_RIGHT)));
        const int textHeight = measure.bottom - measure.top;
        textRect.top += std::max(0, (int(rect.bottom - rect.top) - textHeight) / 2);
        drawFormat &= ~(DT_VCENTER | DT_BOTTOM | DT_SINGLELINE);
        if (DrawCellIcon(dc, row, col, textRect, item, desc))
            return TRUE;
    }
    if (HasSubMarkup(item.strText) && !blanked) {
        if (mode != 3 || textRect.left < rect.right)
            DrawSubscriptText(dc, item.strText, textRect, drawFormat);
    } else {
        dc->DrawText(text, &textRect, drawFormat);
    }
    return TRUE;
}

// Draws nothing itself. TRUE tells DrawCell to leave out the heading's text, either because the
// field is one of two that show no caption or because the text is empty.
BOOL CKxGridCtrl::DrawCellIcon(CDC*, int row, int col, const RECT&, const GridCellItem& item, ReportColumn* desc)
{
    const int field = desc ? desc->m_nFieldId : 0;
    if (row < m_nFixedRows && (field == kFieldMine || field == kFieldChartLinks))
        return TRUE;
    (void)col;
    return item.strText.empty();
}

BOOL CKxGridCtrl::DrawColumnGroupTitle(CDC* dc, int row, int col, const RECT& rect, const GridCellItem& item,
                                       ReportColumn* desc)
{
    if (row >= m_nFixedRows || !desc || desc->m_nFieldId < 10128 || desc->m_nFieldId > 10146)
        return FALSE;
    if (!desc->pStyle || !(*desc->pStyle & kColumnGrouped))
        return FALSE;
    const ReportFieldDef* def = desc->m_pFieldDef ? desc->m_pFieldDef : GetReportFieldDef(desc->m_nFieldId);
    // The column that has the sub fields draws the caption for the whole group, widened to the
    // left by one column for each sub field. With two sub fields in column 5 it spans columns 3 to
    // 5, and it stops at column 0.
    if (def && !def->CompositeCaption.empty()) {
        RECT caption = rect;
        caption.top += 2;
        for (size_t n = 0; n < def->SubFields.size() && col - 1 - int(n) >= 0; ++n)
            caption.left -= GetColumnWidth(col - 1 - static_cast<int>(n));
        dc->DrawText(def->CompositeCaption, &caption, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The part of the name from '&' on is not shown. Without an '&' the search gives npos and the
    // whole text is taken.
    const std::string name = item.strText.substr(0, item.strText.find('&'));
    RECT bottom = rect;
    bottom.bottom -= 2;
    dc->DrawText(name, &bottom, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    return TRUE;
}

// ---------------------------------------------------------------- data cells

BOOL CKxGridCtrl::DrawFixedCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc,
                                const int32_t* format, CFont* font, float largest, float smallest,
                                const GridHighlight* highlight)
{
    // Gets the data of a scrolling cell and hands it to one of two methods: DrawCellValue for bar
    // columns, which alone uses largest and smallest, or DrawCellText for the rest, which alone
    // uses mode and highlight.
    if ((row < m_nFixedRows && UsesCustomHeader()) || !(m_nGridStyle & kGridDrawing))
        return FALSE;
    if (!desc)
        desc = GetColumnDesc(col);
    if (!desc)
        return FALSE;
    uint32_t mask = 0x7B;
    GridCellItem item;
    item.row = row;
    item.col = col;
    item.pStyle = &mask;
    const int32_t dataFormat = GetCellFormat(row, col);
    if (!GetItemForColumn(item, desc, format ? format : &dataFormat))
        return FALSE;
    // The style from the field table wins over the descriptor's. DrawCellValue makes the same
    // choice, so both agree on which kind of bar is meant.
    const int32_t* fieldStyle = GetReportFieldStyle(desc->m_nFieldId);
    const uint32_t style = fieldStyle ? static_cast<uint32_t>(*fieldStyle) : desc->pStyle ? *desc->pStyle : 0;
    if (style & (kColumnHorzBar | kColumnVertBar | kColumnTextBar))
        return DrawCellValue(dc, row, col, rect, item, desc, font, largest, smallest);
    return DrawCellText(dc, row, col, rect, item, desc, font, erase, mode, highlight);
}

// Starts from the colour for the sign, or questionColor for text that begins with '?'. The
// column's colour can replace it if the column's style asks for that or its field has a colour
// item.
COLORREF CKxGridCtrl::ResolveValueColor(const std::string& text, const GridCellItem& item, ReportColumn* desc,
                                        COLORREF questionColor, bool printing)
{
    COLORREF color = !text.empty() && text[0] == '?' ? questionColor : SignColor(text.empty() ? ' ' : text[0]);
    const uint32_t style = desc && desc->pStyle ? *desc->pStyle : 0;
    COLORREF own;
    if (!HasOwnColor(item) && ((style & kColumnOwnColor) || FieldHasColorItem(desc)) && ColumnOwnColor(desc, own))
        color = own;
    return ForPrinter(color, printing);
}

BOOL CKxGridCtrl::DrawCellText(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc,
                               CFont* font, BOOL erase, int mode, const GridHighlight* highlight)
{
    const bool printing = dc->IsPrinting();
    const uint32_t style = desc && desc->pStyle ? *desc->pStyle : 0;
    const int field = desc ? desc->m_nFieldId : 0;
    // All later uses of the highlight record depend on this flag, which also proves that the
    // pointer is not null.
    const bool updateHighlight =
        highlight && OptionSet(kOptionUpdateHighlight) && IsUpdateHighlightField(field);
    std::string text = item.strText;
    COLORREF color = ResolveValueColor(text, item, desc, Color(kFlat), printing);
    if (updateHighlight)
        color = ForPrinter(highlight->color, printing);

    // The selection is not printed. Apart from that, a cell fills its own background only when the
    // caller has not already done so.
    if ((item.nState & kCellHighlighted) && !printing)
        FillInset(dc, rect, Color(kHighlightBack));
    else if ((erase || (item.pBackColor && *item.pBackColor != kGridNoColor)) && !m_bBackgroundLaid)
        dc->FillSolidRect(&rect, GetBackColor());
    if ((item.nState & kCellFramed) && !printing) {
        CPen black(PS_SOLID, 1, kBlack);
        GridSelect<CPen> pen(dc, &black);
        GridSelect<CGdiObject> brush(dc, dc->SelectStockObject(NULL_BRUSH));
        dc->Rectangle(&rect);
    }

    // The highlight record's font comes first, then the caller's, then the cell's. The link
    // underline is added on top of whichever was chosen.
    CFont* drawFont = updateHighlight && highlight->font ? highlight->font : font ? font : GetCellFont(row, col);
    RECT textRect{rect.left + kCellMargin, rect.top, rect.right - kCellMargin, rect.bottom};
    const std::string empty = GetEmptyValueText();
    const UINT format = static_cast<UINT>(item.Format()) | DT_NOPREFIX;
    if ((style & kColumnLink) && text != empty)
        drawFont = UnderlinedFont(drawFont);
    GridSelect<CFont> selectFont(dc, drawFont);
    // Whether there is an arrow, and which way it points, must be decided before the sign is
    // stripped two steps below.
    const bool arrow = (style & kColumnArrow) && text != empty && !text.empty() && text != " ";
    const bool downArrow = arrow && text[0] == '-';
    if (StripsSign(style, text, false))
        StripSignMarker(text);
    if (arrow) {
        // The arrow stands in for the stripped sign, so it sits just before
        // the text; only left-aligned text moves over to make room for it.
        const bool leftAligned = !(format & (DT_RIGHT | DT_CENTER));
        int textLeft = textRect.left;
        if (!leftAligned) {
            // Measured after stripping and in the font now selected, as the text will appear. For
            // right-aligned text 40 pixels wide that ends at 99, the text starts at 59 and the
            // arrow at 49; it is never placed left of the text rectangle.
            const int width = dc->GetTextExtent(WithoutSubMarkup(text)).cx;
            textLeft = format & DT_RIGHT ? textRect.right - width : (textRect.left + textRect.right - width) / 2;
        }
        const int glyphLeft = leftAligned ? textRect.left : std::max<int>(textRect.left, textLeft - kArrowRoom);
        DrawArrowGlyph(dc, glyphLeft, textRect.top + (textRect.bottom - textRect.top - kArrowRoom) / 2, 0, 0, color,
                       downArrow ? kArrowDown : kArrowUp);
        if (leftAligned)
            textRect.left += kArrowRoom;
    }
    dc->SetBkMode(TRANSPARENT);

    // The box hugs the text and can pass the cell's edge: for right-aligned text it ends 2 pixels
    // beyond a text rectangle that is inset by 1. This is why DrawsPastItsCell rules boxed cells
    // out of the single-cell repaint.
    if (mode != 5 && (updateHighlight || (item.nState & kCellBoxed))) {
        const int width = dc->GetTextExtent(WithoutSubMarkup(text)).cx;
        RECT box = textRect;
        if (format & DT_RIGHT) {
            box.left = textRect.right - width - 4;
            box.right = textRect.right + 2;
        } else {
            box.left = textRect.left - 2;
            box.right = textRect.left + width + 2;
        }
        // A boxed cell gets a white frame with no fill. It wins over the update highlight, which
        // fills its box first and then frames it.
        if (item.nState & kCellBoxed) {
            CBrush white(kWhite);
            dc->FrameRect(&box, &white);
        } else {
            dc->FillSolidRect(&box, highlight->boxColor);
            CBrush frame(highlight->color);
            dc->FrameRect(&box, &frame);
        }
    }
    dc->SetTextColor(color);
    if (HasSubMarkup(text))
        DrawSubscriptText(dc, text, textRect, format);
    else
        dc->DrawText(text, &textRect, format);
    (void)col;
    return TRUE;
}

// Draws a number as a bar whose length shows where it lies between smallest and largest. A
// vertical bar style wins over the horizontal ones. FALSE means that the style asks for no bar at
// all.
BOOL CKxGridCtrl::DrawCellValue(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc,
                                CFont* font, float largest, float smallest)
{
    const bool printing = dc->IsPrinting();
    const uint32_t style = desc && desc->pStyle ? *desc->pStyle : 0;
    const int32_t* fieldStyle = desc ? GetReportFieldStyle(desc->m_nFieldId) : nullptr;
    const uint32_t barStyle = fieldStyle ? static_cast<uint32_t>(*fieldStyle) : style;
    const std::string text = item.strText.empty() ? std::string(" ") : item.strText;
    // Text that does not start with a number counts as 0 and so gets the shortest horizontal bar.
    const double value = std::atof(text.c_str());
    COLORREF color = ResolveValueColor(text, item, desc, Color(kFlat), false);
    if (printing)
        color = kBlack;

    // The sorted column is shaded in the same colour as highlighted cells. On paper no background
    // is filled.
    const bool sortColumn = (m_nGridStyle & kGridSortMark) && col == m_nSortColumn;
    if (!printing) {
        if ((item.nState & kCellHighlighted) || sortColumn)
            FillInset(dc, rect, Color(kHighlightBack));
        else if (!m_bBackgroundLaid)
            dc->FillSolidRect(&rect, GetBackColor());
    }
    if ((item.nState & kCellFramed) && !printing) {
        CPen black(PS_SOLID, 1, kBlack);
        GridSelect<CPen> pen(dc, &black);
        GridSelect<CGdiObject> brush(dc, dc->SelectStockObject(NULL_BRUSH));
        dc->Rectangle(&rect);
    }

    // An empty range gives every bar its shortest length.
    const double range = static_cast<double>(largest) - smallest;
    // Values outside the range are held at its ends. With smallest -2 and largest 8, a value of 3
    // gives 0.5 and a value of 20 gives 1.
    const double frac = range > 0 ? std::clamp((value - smallest) / range, 0.0, 1.0) : 0.0;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const int top = rect.top + 3;
    const int bottom = rect.bottom - 3;
    const UINT format = static_cast<UINT>(item.Format());
    // Widens an empty bar to one pixel, so that even the smallest value leaves a visible trace.
    auto horizontalBar = [&](int left, int right) {
        if (right <= left)
            right = left + 1;
        if (printing)
            dc->FillSolidRect(left, top, right - left, bottom - top, kBlack);
        else
            DrawGradient(dc, left, top, right, bottom, 0, static_cast<float>(kBarShade), color);
    };
    // A value of 0 gets one pixel wherever 0 lies in the range, so with a range from -5 to 5 it
    // does not show as a half-length bar.
    auto barLength = [&](double full) { return value == 0 || range <= 0 ? 1 : std::max(1, int(frac * full)); };

    if (barStyle & (kColumnHorzBar | kColumnTextBar) && !(barStyle & kColumnVertBar)) {
        const bool textBar = !(barStyle & kColumnHorzBar);
        if (format & DT_RIGHT) {
            horizontalBar(rect.left + 3, rect.left + 3 + barLength(w));
        } else if (format & DT_CENTER) {
            // A full centred bar takes 0.8 of the width less 6 pixels: in a cell 106 pixels wide
            // that is 80, and a fraction of 0.5 gives 40, about 20 on each side of the middle.
            const int length = barLength(0.8 * (w - 6));
            const int middle = rect.left + w / 2;
            horizontalBar(middle - length / 2, middle - length / 2 + length);
        } else if (textBar) {
            horizontalBar(rect.left, rect.left + barLength(w));
        } else {
            horizontalBar(rect.right - 3 - barLength(0.8 * (w - 6)), rect.right - 3);
        }
        // The text comes after the bar, because it lies on top of it. A column that also has the
        // plain horizontal style shows the bar alone.
        if (textBar) {
            GridSelect<CFont> selectFont(dc, font ? font : GetCellFont(row, col));
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(printing ? kBlack : Color(kDynamicText));
            RECT textRect = rect;
            dc->DrawText(item.strText, &textRect, format | DT_NOPREFIX);
        }
        return TRUE;
    }
    if (barStyle & kColumnVertBar) {
        // Grows upwards from 3 pixels above the bottom, with 3 more kept free at the top: a cell
        // 30 pixels high with a fraction of 0.5 gets a bar of 12.
        const int length = std::max(1, int(frac * (h - 6)));
        RECT bar{0, bottom - length, 0, bottom};
        if (format & DT_RIGHT) {
            bar.left = rect.right - 3 - (w - 3) / 2;
            bar.right = rect.right - 3;
        } else if (format & DT_CENTER) {
            bar.left = rect.left + (w - w / 4) / 4;
            bar.right = rect.right - w / 4;
        } else {
            bar.left = rect.left + 3;
            bar.right = rect.left + 3 + (w - 3) / 2;
        }
        if (printing)
            dc->FillSolidRect(&bar, kBlack);
        else
            GradientFillRect(dc, &bar, color, kBarShade, TRUE);
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------- text helpers

void CKxGridCtrl::DrawSubscriptText(CDC* dc, const std::string& text, RECT rect, UINT format)
{
    struct Piece {
        std::string text;
        bool sub;
    };
    // Cuts the text into plain and lowered pieces: "H<sub>2</sub>O" gives "H", "2" lowered, and
    // "O". If the closing tag is missing, everything after the opening one is lowered.
    std::vector<Piece> pieces;
    for (size_t at = 0; at < text.size();) {
        const size_t open = text.find(kSubOpen, at);
        if (open == std::string::npos) {
            pieces.push_back({text.substr(at), false});
            break;
        }
        if (open > at)
            pieces.push_back({text.substr(at, open - at), false});
        const size_t from = open + std::strlen(kSubOpen);
        const size_t close = text.find(kSubClose, from);
        pieces.push_back({text.substr(from, close == std::string::npos ? std::string::npos : close - from), true});
        at = close == std::string::npos ? text.size() : close + std::strlen(kSubClose);
    }
    CFont subFont;
    // Derived from the font now in the DC, so the caller must select the cell's font before
    // calling. Plain pieces are measured and drawn in that same font.
    MakeSubscriptFont(dc, subFont);
    int total = 0;
    int height = 0;
    for (const Piece& piece : pieces) {
        GridSelect<CFont> select(dc, piece.sub ? &subFont : nullptr);
        const CSize size = dc->GetTextExtent(piece.text);
        total += size.cx;
        // Only plain pieces count for the height, so the main text sits on the same line as in
        // cells without subscripts.
        if (!piece.sub)
            height = std::max<int>(height, size.cy);
    }
    const int rectHeight = rect.bottom - rect.top;
    // TextOut knows nothing of the DT flags, so the alignment is worked out here from the total
    // width of all pieces.
    int x = format & DT_RIGHT ? rect.right - total
            : format & DT_CENTER ? rect.left + (rect.right - rect.left - total) / 2
                                 : rect.left;
    const int y = format & DT_BOTTOM ? rect.bottom - height
                  : format & DT_VCENTER ? rect.top + (rectHeight - height) / 2
                                        : rect.top;
    for (const Piece& piece : pieces) {
        // Stops before a piece that would start beyond the right edge. A piece that starts inside
        // is drawn whole and may reach past the cell.
        if (x > rect.right)
            break;
        GridSelect<CFont> select(dc, piece.sub ? &subFont : nullptr);
        // Lowered pieces start a third of the way down the rectangle, whatever the vertical
        // alignment: 6 pixels down in one that is 18 high.
        dc->TextOut(x, piece.sub ? rect.top + rectHeight / 3 : y, piece.text);
        x += dc->GetTextExtent(piece.text).cx;
    }
}

// Draws a value outside the cell flow, coloured by its sign or by its field's colour item, and
// strips the sign whatever the column style says. Returns 0 for an unknown field, with nothing
// drawn, and otherwise the right edge that was passed in.
int CKxGridCtrl::DrawFieldText(CDC* dc, const std::string& value, int field, RECT rect, UINT format)
{
    const ReportFieldDef* def = GetReportFieldDef(field);
    if (!def)
        return 0;
    std::string text = value.empty() ? GetEmptyValueText() : value;
    COLORREF color = SignColor(text[0]);  // "?" and blanks take the flat colour
    COLORREF own;
    if (def->ColorItemId != -1 && ItemColor(def->ColorItemId, own))
        color = own;
    StripSignMarker(text);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ForPrinter(color, dc->IsPrinting()));
    dc->DrawText(text, &rect, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return rect.right;
}

// ---------------------------------------------------------------- single cells and geometry

BOOL CKxGridCtrl::GetCellRect(int row, int col, RECT* rect)
{
    // On success the right and bottom edges are the last pixels inside the cell, not one past them
    // as Windows expects. Callers that fill or invalidate the cell must add 1 to both.
    if (!IsValidCell(row, col) || !m_hWnd)
        return FALSE;
    int part = 0;
    int localRow = row;
    if (m_nParts > 1 && m_nRowsPerPart > 0 && row > m_nRowsPerPart) {
        // Finds the part a row is shown in and its place there. With 20 rows per part, row 20
        // stays in part 0, row 21 is row 1 of part 1 and row 40 is row 20 of part 1; a plain
        // division would put row 40 into part 2.
        part = row % m_nRowsPerPart == 0 ? (row - 1) / m_nRowsPerPart : row / m_nRowsPerPart;
        localRow = row - part * m_nRowsPerPart;
    }
    POINT origin;
    if (!GetCellOrigin(localRow, col, &origin))
        return FALSE;
    RECT area;
    GetGridClientRect(&area);
    origin.x += part * (area.right - area.left);
    *rect = RECT{origin.x, origin.y, origin.x + GetColumnWidth(col) - 1, origin.y + GetRowHeight(row) - 1};
    return TRUE;
}

BOOL CKxGridCtrl::GetCellOrigin(int row, int col, POINT* point)
{
    // The point is written on success only. A cell fails if it is scrolled off above or to the
    // left, or if it would start beyond the right or bottom edge; one that is partly in view still
    // counts.
    if (!IsValidCell(row, col))
        return FALSE;
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    RECT area;
    GetGridClientRect(&area);
    int x = area.left;
    if (col < m_nFixedCols) {
        for (int c = 0; c < col; ++c)
            x += GetColumnWidth(c);
    } else {
        if (col < topLeft.col)
            return FALSE;
        x += GetFixedColumnsWidth();
        for (int c = topLeft.col; c < col; ++c)
            x += GetColumnWidth(c);
        if (x >= area.right)
            return FALSE;
    }
    int y = area.top;
    if (row < m_nFixedRows) {
        for (int r = 0; r < row; ++r)
            y += GetRowHeight(r);
    } else {
        if (row < topLeft.row)
            return FALSE;
        y += GetFixedRowsHeight();
        for (int r = topLeft.row; r < row; ++r)
            y += GetRowHeight(r);
        if (y >= area.bottom)
            return FALSE;
    }
    *point = POINT{x, y};
    return TRUE;
}

BOOL CKxGridCtrl::IsCellVisible(int row, int col)
{
    RECT rect;
    return GetCellRect(row, col, &rect);
}

void CKxGridCtrl::InvalidateCell(const GridCellId& id)
{
    RECT rect;
    if (!GetCellRect(id.row, id.col, &rect))
        return;
    ++rect.right;
    ++rect.bottom;
    InvalidateGridRect(&rect);
}

// Draws one cell at once instead of waiting for a paint message. FALSE means that nothing was
// drawn directly, because the cell is out of view, has a custom heading or there is no DC.
BOOL CKxGridCtrl::RedrawCell(int row, int col, CDC* dc, int mode)
{
    if (!(m_nGridStyle & kGridDrawing) || !IsCellVisible(row, col))
        return FALSE;
    // With several parts the cells at a part's edge are cut and shifted by DrawGridPart. That is
    // not repeated here, so the cell is left to the next paint.
    if (m_nParts > 1) {
        InvalidateCell(GridCellId{row, col});
        return TRUE;
    }
    RECT rect;
    GetCellRect(row, col, &rect);
    ++rect.right;
    ++rect.bottom;
    const bool heading = row < m_nFixedRows;
    if (heading && UsesCustomHeader()) {
        InvalidateGridRect(&rect);
        return FALSE;
    }
    // A DC is fetched only if the caller gave none, and only that one is released at the end; the
    // caller's stays the caller's.
    CDC* own = dc ? nullptr : GetDrawDC();
    CDC* target = dc ? dc : own;
    if (!target)
        return FALSE;
    BOOL drawn;
    if (heading || col < m_nFixedCols)
        drawn = DrawCell(target, row, col, rect, TRUE, 0);
    else
        drawn = DrawFixedCell(target, row, col, rect, TRUE, mode);
    // Drawn after the cell, because a data cell's background fill covers the pixels of its lines.
    if (m_nGridStyle & (kGridHorzLines | kGridVertLines | kGridBothLines)) {
        CPen horz, vert;
        MakeLinePen(horz, kHorzLinePen, false);
        MakeLinePen(vert, kVertLinePen, false);
        DrawLine(target, &horz, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
        DrawLine(target, &vert, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
    }
    if (own)
        ReleaseDrawDC(own);
    return drawn;
}

void CKxGridCtrl::RedrawRow(int row)
{
    // Runs over all columns; RedrawCell itself skips those that are out of view.
    for (int col = 0; col < m_nCols; ++col)
        RedrawCell(row, col);
}

void CKxGridCtrl::RedrawVisibleCells()
{
    GridCellRange visible;
    RECT rect;
    GetVisibleNonFixedCellRange(visible, &rect);
    for (int row = visible.minRow; row >= 0 && row <= visible.maxRow; ++row)
        for (int col = visible.minCol; col >= 0 && col <= visible.maxCol; ++col)
            RedrawCell(row, col);
}

void CKxGridCtrl::RedrawFixedRows()
{
    for (int row = 0; row < m_nFixedRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            if (IsCellVisible(row, col))
                RedrawCell(row, col);
}

// The state bit changed is kCellBoxed, the frame around the text, not the kCellHighlighted fill.
// TRUE removes the box and FALSE sets it. A cell without stored state is left alone.
void CKxGridCtrl::SetCellHighlight(int row, int col, BOOL clear)
{
    uint32_t* state = GetCellStatePtr(row, col);
    if (!state)
        return;
    if (clear)
        *state &= ~static_cast<uint32_t>(kCellBoxed);
    else
        *state |= kCellBoxed;
    RedrawCell(row, col);
}

// Tells whether the point is on the price itself and not just somewhere in its cell. The cell
// found is handed back even when the answer is FALSE.
BOOL CKxGridCtrl::HitTestPriceText(POINT point, GridCellId& cell)
{
    cell = GetCellFromPt(point.x, point.y);
    if (!IsValidCell(cell) || !IsPriceField(GetColumnFieldId(cell.col)))
        return FALSE;
    const std::string text = GetItemText(cell.row, cell.col);
    if (text.empty() || kx::EqualsNoCase(text, GetEmptyValueText()))
        return FALSE;
    RECT rect;
    if (!GetCellRect(cell.row, cell.col, &rect))
        return FALSE;
    const int width = MeasureText(GetGridFont(2), text.c_str()).cx;
    const UINT format = static_cast<UINT>(GetCellFormat(cell.row, cell.col));
    // Follows the box that DrawCellText puts around the text, so the two should change together.
    // With the cell's right edge at 200 and text 40 pixels wide, the hit area runs from 156 up to
    // but not including 202.
    RECT hit = rect;
    if (format & DT_CENTER) {
        // the whole cell
    } else if (format & DT_RIGHT) {
        hit.left = rect.right - width - 4;
        hit.right = rect.right + 2;
    } else {
        hit.left = rect.left - 2;
        hit.right = rect.left + width;
    }
    return ::PtInRect(&hit, point);
}

CSize CKxGridCtrl::GetTextExtent(int row, int col, const std::string& text, CDC* dc)
{
    GridSelect<CFont> select(dc, GetCellFont(row, col));
    CSize size = dc->GetTextExtent(WithoutSubMarkup(text));
    size.cx += 2 * kCellMargin;
    size.cy += 2 * kCellMargin;
    return size;
}

CSize CKxGridCtrl::GetCellExtent(int row, int col, CDC* dc)
{
    if (!dc)
        return CSize(m_nDefColWidth, m_nDefRowHeight);
    CSize size = GetTextExtent(row, col, GetItemText(row, col), dc);
    // The second helping of margin comes on top of the one from GetTextExtent, so a cell is 4
    // margins wider than its text.
    size.cx += 2 * kCellMargin;
    return size;
}

CSize CKxGridCtrl::GetMinCellExtent(int row, int col, CDC* dc, int n)
{
    GridSelect<CFont> select(dc, GetCellFont(row, col));
    const CSize a = dc->GetTextExtent("A");
    // Makes room for n letters "A" and one spare. With n = 5 and an "A" 8 pixels wide this is 6 *
    // 8 + 4 = 52.
    return CSize(a.cx * (n + 1) + 4 * kCellMargin, a.cy + 2 * kCellMargin);
}

// Draws the focused cell into a bitmap of its own and puts it into an image list that the caller
// then owns. Returns null if the focused cell is not in view; size may be null.
std::unique_ptr<CImageList> CKxGridCtrl::CreateDragImage(SIZE* size)
{
    RECT rect;
    if (!GetCellRect(m_idFocus.row, m_idFocus.col, &rect))
        return nullptr;
    const int width = rect.right - rect.left + 1;
    const int height = rect.bottom - rect.top + 1;
    CClientDC client(this);
    CDC memory;
    memory.CreateCompatibleDC(&client);
    CBitmap picture;
    // Made to match the client DC, because a new memory DC still holds a monochrome bitmap and
    // would give a picture without colours.
    picture.CreateCompatibleBitmap(&client, width, height);
    {
        // The inner block ends the selection before the bitmap goes into the image list, which
        // needs a bitmap that is not selected into a DC.
        GridSelect<CBitmap> select(&memory, &picture);
        DrawFixedCell(&memory, m_idFocus.row, m_idFocus.col, RECT{0, 0, width, height}, TRUE, 0);
    }
    auto images = std::make_unique<CImageList>();
    images->Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 1);
    // Pixels in the grid's background colour become transparent, so that just the cell's content
    // is seen while dragging.
    images->Add(&picture, GetBackColor());
    if (size)
        *size = SIZE{width, height};
    return images;
}
