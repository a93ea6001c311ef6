#include "GridSelStockResult.h"

#include <CalcWorker.h>
#include <RegisteredMessages.h>

#include <kxplat/Text.h>

namespace {
constexpr DWORD kSelectionGridStyle = 0x50810000;  // child, visible, border, tab stop

// The summary formats of the run commands 30074 ... 30078.
constexpr const char* kSummaryFormats[] = {
    "条件选股,共选中 %i 个，选中率 %i%s。 ", "定制选股,共选中 %i 个，选中率 %i%s。 ", "指标选股,共选中 %i 个，选中率 %i%s。 ",
    "智能选股,共选中 %i 个，选中率 %i%s。 ", "插件选股,共选中 %i 个，选中率 %i%s。 ",
};

// The quote columns of a run without a column set of its own.
const std::vector<int> kSelectionColumns = {10073, 10075, 10058, 10047, 10048, 10049, 10050, 10051, 10052, 10053,
                                            10054, 10055, 10056, 10057, 10067, 10122, 10070, 10059, 10060};
constexpr char kDefaultColumnSet[] = "缺省";
}  // namespace

CGridSelStockResult*& SelectionResultGrid()
{
    static CGridSelStockResult* grid = nullptr;
    return grid;
}

CGridSelStockResult* CreateSelectionResultGrid(CWnd* dialogWindow)
{
    CWnd* selection = OpenSelectionDialog();
    if (!selection || !dialogWindow)
        return nullptr;
    auto grid = std::make_unique<CGridSelStockResult>();
    RECT client{};
    selection->GetClientRect(&client);
    if (!grid->Create(client, dialogWindow, CGridSelStockResult::kControlId, kSelectionGridStyle))
        return nullptr;
    grid->MoveWindow(&client);
    grid->ApplyTableState(TableStateInfo{});
    DeleteSelectionResultGrid();
    SelectionResultGrid() = grid.release();
    return SelectionResultGrid();
}

void DeleteSelectionResultGrid()
{
    CGridSelStockResult*& grid = SelectionResultGrid();
    if (!grid)
        return;
    if (grid->GetSafeHwnd())
        grid->CKxGridTable::DestroyWindow();
    delete grid;
    grid = nullptr;
}

void CGridSelStockResult::RefreshData(int, int)
{
    const int field = SortColumnField();
    if (field >= 0 && field != kFieldSequence)
        RequestSortedData(m_nSortColumn, -1, 1);
    else
        CKxGridTable::RequestData(-1, -1, 1, 0);
}

void CGridSelStockResult::OnFixedRowClick(const GridCellId& cell, int direction)
{
    if (HandleHeaderClick(cell))
        return;
    UpdateSortDirection(cell, direction);
    RequestSortedData(m_nSortColumn, -1, 1);
}

LRESULT CGridSelStockResult::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (!IsRunCommand(wParam))
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    if (lParam < 0)
        return 0;
    m_nRunCommand = static_cast<int32_t>(wParam);
    ResetTable();
    PrepareRun(reinterpret_cast<const CalcRequest*>(lParam));
    ShowPeriodCaption();
    ShowIndicatorCaption();
    return reinterpret_cast<LRESULT>(&m_Request);
}

void CGridSelStockResult::PrepareRun(const CalcRequest* request)
{
    const auto* range = request ? static_cast<const RangeList*>(request->blockList) : nullptr;
    if (range && !range->empty()) {
        m_arRange.clear();
        ShowRangeCaption(*range, TRUE);
    } else {
        ShowRangeCaption(m_arRange, FALSE);
    }
    if (request) {
        m_Request.flags = request->flags;
        m_strResultBlock = request->name ? request->name : "";
        if (request->formula)
            m_SelectionFormula.CopyFrom(request->formula);
        if (request->conditions)
            m_FormulaValues.CopyFrom(request->Conditions());
        m_Request.formula = request->formula ? &m_SelectionFormula : nullptr;
        m_Request.conditions = request->conditions ? &m_FormulaValues : nullptr;
        m_Request.endDate = request->endDate;
        m_Request.startDate = request->startDate;
    }
    m_Request.blockList = &m_arRange;
    m_Request.name = m_strResultBlock.empty() ? nullptr : m_strResultBlock.c_str();
    m_Request.columns = nullptr;
}

void CGridSelStockResult::EndCalculation()
{
    CGridReportAnalysisBase::RequestData(-1, -1, 1, 0);
    if (!m_strResultBlock.empty()) {
        const char* name = m_strResultBlock.c_str();
        SendMessage(g_msgCompileData, kCodeAppendToBlock, reinterpret_cast<LPARAM>(&name));
        m_strResultBlock.clear();
        m_Request.name = nullptr;
    }
    CGridReportAnalysisBase::EndCalculation();
}

void CGridSelStockResult::RefreshReport()
{
    if (CWnd* frame = ActivePageFrame())
        frame->SendMessage(g_msgCompileData, kCmdConditionSelect, 0);
}

std::string CGridSelStockResult::GetSummaryText()
{
    if (!IsRunCommand(WPARAM(m_nRunCommand)))
        return {};
    const size_t total = GetCalcContext().stocks.size();
    const size_t hits = m_mapResults.size();
    const int rate = total ? static_cast<int>(hits * 100 / total) : 0;
    return kx::Format(kSummaryFormats[m_nRunCommand - kCmdConditionSelect], static_cast<int>(hits), rate, "%");
}

void CGridSelStockResult::ShowIndicatorCaption() { SetCaptionText(kBarIndicatorCaption, GetSummaryText()); }

void CGridSelStockResult::SetupColumns(const std::string& setName)
{
    BuildColumnsFromSet(setName, kSelectionColumns);
    if (ReadColumnSetFields(m_strColumnSet).empty())
        SaveTabColumnSet(kDefaultColumnSet);
    CKxGridTable::SetupColumns(m_strColumnSet);
}
