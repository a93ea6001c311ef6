/*
 * Lists a security's ex-rights events in a one-column grid, each formatted as a line of text.
 * CreateGrid makes the grid once and keeps it. GetGrid runs the base class first, then, if
 * m_pStock is set, copies the event list and writes one FormatPlacingEvent text per row, reusing
 * the rows that are there.
 */
#include "RightPlacing.h"

#include <ExRights.h>
#include <KxGridTable.h>

#include <algorithm>
#include <cstdio>

namespace rightplacing {

constexpr UINT kPlacingGridId = 1003;
constexpr DWORD kPlacingGridStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
constexpr int kDateField = 11090;

// "%.3f" without its trailing zeros, and without the point when nothing
// follows it.
std::string ShortNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string number(text);
    // The point stops the search, so zeros before it survive: 10 gives "10.000", then "10.", then
    // "10"; 1.5 gives "1.5".
    number.erase(number.find_last_not_of('0') + 1);
    if (!number.empty() && number.back() == '.')
        number.pop_back();
    return number;
}

}  // namespace rightplacing

std::string FormatPlacingEvent(const ExRightRecord& record)
{
    using rightplacing::ShortNumber;
    char date[16];
    // The date is a yyyymmdd number: 20050630 gives 05/06/30.
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", (record.date / 10000) % 100, (record.date / 100) % 100,
                  record.date % 100);
    std::string text = date;
    // Ratios and dividend are held per share and shown per ten, so 0.3 reads as 10送3; the rights
    // price is not scaled. Zero parts are skipped, so an event may come out as a bare date.
    if (record.bonusRatio != 0)
        text += " 10送" + ShortNumber(10.0 * record.bonusRatio);
    if (record.rightsRatio != 0)
        text += " 10配" + ShortNumber(10.0 * record.rightsRatio);
    if (record.rightsPrice != 0)
        text += " 配价" + ShortNumber(record.rightsPrice) + "元";
    if (record.dividend != 0)
        text += " 10派" + ShortNumber(10.0 * record.dividend) + "元";
    return text;
}

// ---------------------------------------------------------------- CGridRightPlacing

IMPLEMENT_DYNCREATE(CGridRightPlacing, CGridRightBase)

CGridRightPlacing::CGridRightPlacing() { SetName("[个股-右小图配]"); }

void CGridRightPlacing::SetupColumns(const std::string& setName)
{
    DeleteColumns(0, -1);
    AddColumnById(rightplacing::kDateField);
    CGridRightBase::SetupColumns(setName);
}

BOOL CGridRightPlacing::DrawCellIcon(CDC*, int row, int col, const RECT&, const GridCellItem&, ReportColumn*)
{
    return row == 0 && col == 0 ? TRUE : FALSE;
}

// ---------------------------------------------------------------- CDefRightPlacing

IMPLEMENT_DYNCREATE(CDefRightPlacing, CDefRightBase)

CKxGridTable* CDefRightPlacing::CreateGrid()
{
    if (m_pGrid)
        return m_pGrid.get();
    auto grid = std::make_unique<CGridRightPlacing>();
    // On failure m_pGrid stays empty, so a later call tries again.
    if (!grid->Create(CRect(0, 0, 0, 0), this, rightplacing::kPlacingGridId, rightplacing::kPlacingGridStyle))
        return nullptr;
    ApplyHeaderState(*grid, 1, 1, 0, 3);
    m_pGrid = std::move(grid);
    return m_pGrid.get();
}

CKxGridTable* CDefRightPlacing::GetGrid(StockCodeInfo* stock)
{
    CKxGridTable* grid = CDefRightBase::GetGrid(stock);
    if (!m_pStock || !grid)
        return grid;
    grid->ClearSelection();
    ExRightList events;
    CopyExRightList(&m_pStock->code, events);
    const int column = std::max(0, grid->GetColumnIndexById(rightplacing::kDateField));
    int row = grid->GetFixedRowCount();
    for (const ExRightRecord* event : events) {
        const std::string text = FormatPlacingEvent(*event);
        if (row >= grid->GetRowCount())
            grid->InsertRowStock(text, -1);
        grid->SetCellString(row, column, text, 0);
        grid->AutoSizeRow(row, FALSE);
        ++row;
    }
    // Rows left from a longer list are deleted from the end up, so the remaining indices stay
    // right: with 1 fixed row, 5 rows and 2 events, row 4 goes and then row 3.
    for (int last = grid->GetRowCount() - 1; last >= row; --last)
        grid->DeleteRow(last);
    grid->RedrawVisibleCells();
    grid->ResetScrollBars();
    return grid;
}
