/*
 * Lays the numbers 1 to N x N on a grid, paints them as prices or plain numbers, and answers
 * clicks, tips and the settings dialog. Layout first fills m_table, which gives the number of a
 * cell, and then builds m_cells in number order, so drawing and tips go from position to number to
 * the record at number - 1. Records keep their boxes without the pan; drawing and hit testing both
 * add it and have to stay in step. Two process-wide flags decide between price and number for all
 * squares together.
 */
#include "DrawGannSquare.h"

#include <KxView.h>
#include <PainterTools.h>

#include <kxplat/Dc.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gannsquare {

constexpr int kContextMenu = 26091;
// Taken off on all four sides, so the drawn boxes of two neighbours stand 4 pixels apart.
constexpr int kCellGap = 2;
constexpr float kDegreesPerNumber = 0.36f;

}  // namespace gannsquare

int& GannShowNumbers()
{
    static int showNumbers = 0;
    return showNumbers;
}

// Starts at 1, so until a drawing has measured the prices they count as fitting. DrawCells then
// overwrites it for all squares at once.
int& GannPricesFit()
{
    static int pricesFit = 1;
    return pricesFit;
}

CDrawGannSquare::CDrawGannSquare(const RECT& rect) : CDrawGannBase(rect)
{
    m_crossColour = RGB(0, 200, 200);
    m_diagonalColour = RGB(0, 0, 200);
    m_centreColour = RGB(200, 0, 0);
    m_selectedColour = RGB(200, 100, 255);
    SetFixedId(kGannSquareId, kDragBoth);
    SetName("[江恩正方]");
}

CDrawGannSquare::~CDrawGannSquare() = default;

int CDrawGannSquare::GetContextMenuId(int, int, LPARAM)
{
    return gannsquare::kContextMenu;
}

// The clamp keeps later indexes inside m_table, which has kGannMaxCells entries each way: 0
// becomes 1 and 40 becomes 25.
void CDrawGannSquare::SetGridCount(int n)
{
    m_columns = m_rows = std::clamp(n, 1, kGannMaxCells);
    m_layoutValid = 0;
}

// Picks the step from the offset to the centre alone, with no memory of the path. As (column, row)
// offsets the walk runs (0,0), (1,0), (1,-1), (0,-1), (-1,-1), (-1,0), (-1,1), (0,1), (1,1),
// (2,1). Rows grow downwards, so it turns counterclockwise on screen.
void CDrawGannSquare::NextCell(int& column, int& row) const
{
    const int dc = column - m_columns / 2;
    const int dr = row - m_rows / 2;
    if (dc == 0 && dr == 0) {
        ++column;
        return;
    }
    const int h = std::abs(dc);
    const int v = std::abs(dr);
    enum { kLeft, kRight, kUp, kDown } step;
    // Ties at the corners make the turns: top left goes down, bottom left goes right, top right
    // goes left, and bottom right goes right once more, which leaves the finished ring.
    if (dr < 0)
        step = dc < 0 ? (h >= v ? kDown : kLeft) : (v < h ? kUp : kLeft);
    else
        step = dc < 0 ? (v < h ? kDown : kRight) : (v < h ? kUp : kRight);
    switch (step) {
    case kLeft: --column; break;
    case kRight: ++column; break;
    case kUp: --row; break;
    case kDown: ++row; break;
    }
}

void CDrawGannSquare::FillTable()
{
    const int total = m_columns * m_rows;
    if (m_arrangement == kGannColumns) {
        // Climbs each column from the bottom: in a 3 by 3 grid the first column holds 1, 2, 3
        // upwards and the second begins with 4.
        int number = 1;
        for (int column = 0; column < m_columns; ++column)
            for (int row = m_rows - 1; row >= 0; --row)
                m_table[column][row] = number++;
        return;
    }
    int column = m_columns / 2;
    int row = m_rows / 2;
    // An even grid leaves its first column and row outside the spiral; the
    // walk also stops should it leave the grid.
    for (int number = 1; number <= total; ++number) {
        m_table[column][row] = number;
        // The bottom right corner ends the last full ring. It is number 9 in a 3 by 3 grid and
        // also in a 4 by 4 one, whose centre is column 2, row 2.
        if (column == m_columns - 1 && row == m_rows - 1)
            break;
        NextCell(column, row);
        if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
            break;
    }
}

bool CDrawGannSquare::FindCell(int number, int& column, int& row) const
{
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r)
            if (m_table[c][r] == number) {
                column = c;
                row = r;
                return true;
            }
    return false;
}

BOOL CDrawGannSquare::GetCellRect(int column, int row, RECT* out) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return FALSE;
    const CRect grid = GetGridRect();
    // Whole pixels only: a grid 100 wide with 9 columns gets cells of 11, and one pixel at the
    // right stays unused.
    const int width = grid.Width() / m_columns;
    const int height = grid.Height() / m_rows;
    const int left = grid.left + column * width;
    const int top = grid.top + row * height;
    *out = CRect(left + gannsquare::kCellGap, top + gannsquare::kCellGap, left + width - gannsquare::kCellGap,
                 top + height - gannsquare::kCellGap);
    return TRUE;
}

BOOL CDrawGannSquare::GetNumberRect(int number, RECT* out) const
{
    int column = 0;
    int row = 0;
    return FindCell(number, column, row) && GetCellRect(column, row, out);
}

bool CDrawGannSquare::CellAt(int x, int y, int& column, int& row) const
{
    // Moved by the pan just as GannSquareCell::Draw moves its box; without this, clicks would miss
    // what is drawn.
    CRect grid = GetGridRect();
    grid.OffsetRect(m_pan.x, m_pan.y);
    if (!grid.PtInRect(CPoint(x, y)))
        return false;
    const float width = float(grid.Width()) / float(m_columns);
    const float height = float(grid.Height()) / float(m_rows);
    if (width == 0 || height == 0)
        return false;
    column = std::clamp(int((x - grid.left) / width), 0, m_columns - 1);
    row = std::clamp(int((y - grid.top) / height), 0, m_rows - 1);
    return true;
}

const GannSquareCell* CDrawGannSquare::CellRecordAt(int x, int y) const
{
    int column = 0;
    int row = 0;
    if (!CellAt(x, y, column, row))
        return nullptr;
    const int number = m_table[column][row];
    // A table entry may have no record, such as the initial 0 of a cell the spiral never reached.
    return number >= 1 && number <= int(m_cells.size()) ? &m_cells[size_t(number - 1)] : nullptr;
}

// With a start of 10 and a step of 0.5, number 3 is 9 as support and 11 as resistance.
float CDrawGannSquare::PriceOf(int number) const
{
    const float offset = float(number - 1) * m_step;
    return m_support ? m_startPrice - offset : m_startPrice + offset;
}

// Appends, so it has to be called with 1, 2, 3 and so on after FreeCells; only then does number n
// lie at n - 1. FillTable must have run, because the box is found through the table.
bool CDrawGannSquare::CreateCell(int number)
{
    if (number <= 0 || number > m_columns * m_rows)
        return false;
    GannSquareCell cell;
    cell.number = number;
    if (!GetNumberRect(number, &cell.rect)) {
        LogGannError("DrawGannSquare", 615, "GetDescStr() get rect error");
        return false;
    }
    const float price = PriceOf(number);
    std::snprintf(cell.priceText, sizeof cell.priceText, "%.3f", price);
    // Keeps a start price of 0 from dividing by zero. From a start of 10, a price of 11 gives 10
    // percent.
    const float base = m_startPrice == 0 ? 1.0f : m_startPrice;
    cell.percent = (price - m_startPrice) * 100 / base;
    // Number 1 lies at 0 degrees, number 251 at 250 x 0.36 = 90.
    cell.degrees = float(number - 1) * gannsquare::kDegreesPerNumber;
    m_cells.push_back(cell);
    return true;
}

int CDrawGannSquare::Layout()
{
    if (CDrawGannBase::Layout())
        return 1;
    FillTable();
    FreeCells();
    // CreateCell ends the loop by returning false, past the last number or at the first one that
    // has no cell.
    for (int number = 1; CreateCell(number); ++number) {
    }
    return 1;
}

// The first match wins: a selected centre cell keeps the centre colour, while a selected cell on
// the cross or a diagonal shows the selection.
COLORREF CDrawGannSquare::FillOf(int column, int row) const
{
    const int centreColumn = m_columns / 2;
    const int centreRow = m_rows / 2;
    if (column == centreColumn && row == centreRow)
        return m_centreColour;
    if (m_table[column][row] == m_selected)
        return m_selectedColour;
    if (column == centreColumn || row == centreRow)
        return m_crossColour;
    if (std::abs(column - centreColumn) == std::abs(row - centreRow))
        return m_diagonalColour;
    return m_backColour;
}

void CDrawGannSquare::DrawCells(CDC* dc)
{
    const int count = m_columns * m_rows;
    const std::string sample =
        GannShowNumbers() ? kx::Format("%d", count) : kx::Format("%.3f", m_support ? m_startPrice : PriceOf(count));
    const int cellWidth = GetGridRect().Width() / m_columns;
    {
        kxpaint::ScopedFont settingsFont(dc, GannCellSettingsFont());
        GannPricesFit() = 1;
        MakeCellFont(cellWidth < dc->GetTextExtent(sample).cx);
    }
    kxpaint::ScopedFont cellFont(dc, GetCellFont());
    // Measured again in the cell font, with 2 pixels to spare. This has to be settled before the
    // loop, since GannSquareCell::Draw reads the flag to choose between price and number.
    if (!GannShowNumbers())
        GannPricesFit() = cellWidth - 2 >= dc->GetTextExtent(sample).cx ? 1 : 0;
    const COLORREF oldColour = dc->SetTextColor(m_textColour);
    for (int column = 0; column < m_columns; ++column)
        for (int row = 0; row < m_rows; ++row) {
            const int number = m_table[column][row];
            if (number >= 1 && number <= int(m_cells.size()))
                m_cells[size_t(number - 1)].Draw(dc, m_borderColour, FillOf(column, row), *this);
        }
    dc->SetTextColor(oldColour);
}

void CDrawGannSquare::Draw(CChartDC* dc, const RECT* clip)
{
    if (!dc)
        return;
    CDrawGannBase::Draw(dc, clip);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    FillBackground(dc);
    DrawCells(dc);
    DrawTitleBand(dc);
    dc->SetBkMode(oldMode);
}

void GannSquareCell::Draw(CDC* dc, COLORREF border, COLORREF fill, const CDrawGannSquare& square) const
{
    CRect cell(rect);
    const POINT pan = square.GetPan();
    cell.OffsetRect(pan.x, pan.y);
    CRect visible;
    if (!visible.IntersectRect(&cell, &square.GetBody()))
        return;
    dc->FillSolidRect(&cell, fill);
    const std::string text = GannShowNumbers() || !GannPricesFit() ? kx::Format("%d", number) : std::string(priceText);
    dc->DrawText(text, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    kxpaint::ScopedNewPen pen(dc, PS_SOLID, 1, border);
    const POINT corners[] = {{cell.left, cell.top}, {cell.right, cell.top}, {cell.right, cell.bottom},
                             {cell.left, cell.bottom}, {cell.left, cell.top}};
    dc->Polyline(corners, int(std::size(corners)));
}

std::string GannSquareCell::GetDescription() const
{
    return kx::Format("编号：%d\r\n数据：%s\r\n度数：%.2f\r\n百分比：%.2f%%", number, priceText, degrees, percent);
}

int CDrawGannSquare::ClickAt(int, int x, int y)
{
    int column = 0;
    int row = 0;
    if (!CellAt(x, y, column, row))
        return 0;
    const int number = m_table[column][row];
    if (number < 0 || number > int(m_cells.size()))
        return 0;
    // Kept as a number, not a position, so the selection follows its number when the arrangement
    // changes.
    m_selected = number;
    RedrawSelf();
    return 1;
}

int CDrawGannSquare::GetTipText(std::string& text, int x, int y)
{
    text.clear();
    const GannSquareCell* cell = CellRecordAt(x, y);
    if (!cell)
        return 0;
    text = cell->GetDescription();
    return 1;
}

std::string CDrawGannSquare::GetTitle() const
{
    // Two passes: the first fills in the decimals and turns each doubled percent sign into one, so
    // 2 decimals yield %.2f for the second.
    const std::string format = kx::Format("江恩正方   起始价格:%%.%df   变换系数:%%.3f   格数:%%d   %%s   %%s   ", int(m_decimals));
    std::string title = kx::Format(format.c_str(), double(m_startPrice), double(m_step), m_columns,
                                          m_support ? "支撑位" : "阻力位",
                                          m_arrangement == kGannSpiral ? "逆时针螺旋排列" : "普通排列");
    return title + (GannShowNumbers() || !GannPricesFit() ? "显示编号" : "显示价格");
}

BOOL CDrawGannSquare::EditProperties()
{
    if (!m_pView)
        return 0;
    const GannSquareParams old{m_startPrice, m_step, m_columns, m_arrangement, m_support, GannShowNumbers()};
    GannSquareParams edited = old;
    if (!m_pView->EditObjectParams(kGannSquareParamsKind, &edited))
        return 0;
    if (edited == old)
        return 0;
    m_startPrice = float(edited.startPrice);
    m_step = float(edited.step);
    SetGridCount(edited.gridCount);
    m_arrangement = edited.arrangement == kGannColumns ? kGannColumns : kGannSpiral;
    m_support = edited.support ? 1 : 0;
    GannShowNumbers() = edited.showNumbers ? 1 : 0;
    // Price texts, percentages and boxes are stored in the records, so new settings need a rebuild
    // to show.
    m_layoutValid = 0;
    RedrawSelf();
    return 1;
}
