#include "GridIntensityReport.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Text.h>

#include <utility>

namespace {
constexpr int32_t kDefaultPeriods[] = {3, 5, 10, 20, 60};

// The format of a title by what it contains: the borrowed field and the
// bits of the default flags when the dictionary does not know the field.
constexpr struct {
    const char* part;
    int field;
    uint32_t fallbackBits;
} kStrengthFormats[] = {
    {"日强度", 10057, 0x60800},
    {"日换手", 10122, 0x10100},
    {"日涨跌", 10057, 0x60800},
};

template <class Visit>
bool VisitStrengthFormat(const std::string& title, Visit visit)
{
    for (const auto& format : kStrengthFormats)
        if (title.find(format.part) != std::string::npos) {
            visit(format.field, format.fallbackBits);
            return true;
        }
    return false;
}
}  // namespace

IMPLEMENT_DYNCREATE(CGridIntensityReport, CGridReportAnalysisBase)

CGridIntensityReport::CGridIntensityReport() { GetDefaultPeriod(-1); }

int CGridIntensityReport::GetDefaultPeriod(int position)
{
    if (position == -1) {
        m_arPeriods.assign(std::begin(kDefaultPeriods), std::end(kDefaultPeriods));
        return kDefaultPeriods[0];
    }
    return position >= 1 && position <= 4 ? kDefaultPeriods[position] : kDefaultPeriods[0];
}

void CGridIntensityReport::DefineColumns()
{
    m_arColumnList.clear();
    std::vector<int32_t> periods;
    for (size_t i = 0; i < m_arPeriods.size(); ++i)
        periods.push_back(m_arPeriods[i] < 1 ? GetDefaultPeriod(static_cast<int>(i)) : m_arPeriods[i]);
    for (const int32_t days : periods)
        AddAnalysisColumn(kx::Format("%d日强度(%%)", days), "QIANGDU", {double(days)});
    AddAnalysisColumn("当日涨跌(%)", "ZHANGDIEFUDU", {1.0});
    AddAnalysisColumn("当日换手(%)", "HUANSHOULV", {1.0});
    for (const int32_t days : periods) {
        AddAnalysisColumn(kx::Format("%d日涨跌(%%)", days), "ZHANGDIEFUDU", {double(days)});
        AddAnalysisColumn(kx::Format("%d日换手(%%)", days), "HUANSHOULV", {double(days)});
    }
}

uint32_t CGridIntensityReport::GetColumnFormatFlags(const std::string& title)
{
    uint32_t flags = 0;
    if (VisitStrengthFormat(title, [&](int field, uint32_t bits) { flags = FieldFormatFlags(field, bits); }))
        return flags;
    return CGridReportAnalysisBase::GetColumnFormatFlags(title);
}

int CGridIntensityReport::GetColumnColorId(const std::string& title)
{
    int color = -1;
    VisitStrengthFormat(title, [&](int field, uint32_t) { color = FieldColorId(field); });
    return color != -1 ? color : CGridReportAnalysisBase::GetColumnColorId(title);
}

LRESULT CGridIntensityReport::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (wParam != kCmdRun)
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    if (lParam == -1) {
        RefreshReport();
        return 1;
    }
    if (lParam < 0)
        return 1;
    BeginCalculation();
    ShowRangeCaption(m_arRange, FALSE);
    ShowPeriodCaption();
    FreeFormulaList();
    return reinterpret_cast<LRESULT>(&PrepareOwnRequest(kCalcRanking));
}

int CGridIntensityReport::OnReportCommand(UINT command)
{
    if (CGridReportAnalysisBase::OnReportCommand(command) < 0)
        return -1;
    if (command == kCmdSetPeriods) {
        const auto& edit = GetAnalysisReportHooks().editPeriods;
        if (edit && edit(this, &m_arPeriods) == IDOK) {
            DefineColumns();
            RefreshReport();
        }
    } else if (command == kCmdPeriodAndStocks) {
        OnSetPeriod();
    }
    return 1;
}

// ---------------------------------------------------------------- sorting by the shown texts

int CGridIntensityReport::FieldIdOfColumn(int col)
{
    for (const auto& [field, index] : m_mapColumnIndex)
        if (index == col)
            return field;
    return -1;
}

std::string CGridIntensityReport::GetCellSortText(int row, int col)
{
    const StockCodeInfo* stock = GetRowStock(row);
    const StockResultMap* map = stock ? GetStockResultMap(stock) : nullptr;
    const ResultText* entry = map ? map->Find(FieldIdOfColumn(col)) : nullptr;
    return entry ? entry->Display() : "0";
}

bool CGridIntensityReport::SortsBefore(const std::string& a, const std::string& b, BOOL ascending)
{
    const int order = CompareCellText(a, b);
    return ascending ? order < 0 : order > 0;
}

BOOL CGridIntensityReport::SortTextItems(int col, BOOL ascending, int low, int high)
{
    if (col >= GetColumnCount())
        return FALSE;
    if (high == -1)
        high = static_cast<int>(m_arRowStocks.size()) - 1;
    if (high <= low)
        return FALSE;
    const std::string pivot = GetCellSortText((low + high) / 2, col);
    int lo = low;
    int hi = high;
    while (lo <= hi) {
        while (lo < high && SortsBefore(GetCellSortText(lo, col), pivot, ascending))
            ++lo;
        while (hi > low && SortsBefore(pivot, GetCellSortText(hi, col), ascending))
            --hi;
        if (lo <= hi) {
            if (CompareCellText(GetCellSortText(lo, col), GetCellSortText(hi, col)) != 0)
                std::swap(m_arRowStocks[lo], m_arRowStocks[hi]);
            ++lo;
            --hi;
        }
    }
    if (low < hi)
        SortTextItems(col, ascending, low, hi);
    if (lo < high)
        SortTextItems(col, ascending, lo, high);
    return TRUE;
}

void CGridIntensityReport::OnFixedRowClick(const GridCellId& cell, int direction)
{
    if (!IsValidCell(cell))
        return;
    if (!(m_nGridStyle & kGridRowSelect)) {
        CKxGridCtrl::OnFixedRowClick(cell, direction);
        return;
    }
    if (!(m_nGridStyle & kGridSortMark) || !CanSortColumn(cell.row, cell.col))
        return;
    UpdateSortDirection(cell, direction);
    const ReportColumn* column = GetColumnInfo(m_nSortColumn);
    m_nSortStyle = column && column->pStyle ? *column->pStyle : 0;
    SortTextItems(m_nSortColumn, m_bSortAscending, m_nFixedRows, -1);
    m_idFocus = GridCellId{};
    ApplyReportRange(GetCurrentPageRange());
    RenumberRows();
    RedrawGrid();
}
