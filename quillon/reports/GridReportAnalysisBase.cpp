#include "GridReportAnalysisBase.h"

#include <algorithm>
#include <cstdlib>

void StockResultMap::SetEntry(int field, const std::string& number, const std::string& unit, uint8_t isText)
{
    std::unique_ptr<ResultText>& entry = m_entries[field];
    if (!entry)
        entry = std::make_unique<ResultText>();
    entry->isText = isText;
    entry->number = number;
    entry->unit = unit;
}

const ResultText* StockResultMap::Find(int field) const
{
    const auto it = m_entries.find(field);
    return it == m_entries.end() ? nullptr : it->second.get();
}

IMPLEMENT_DYNCREATE(CGridReportAnalysisBase, CKxGridTable)

CGridReportAnalysisBase::CGridReportAnalysisBase() { m_nParts = 1; }

CGridReportAnalysisBase::~CGridReportAnalysisBase() = default;

StockResultMap* CGridReportAnalysisBase::AddResultStock(StockCodeInfo* stock)
{
    if (!stock)
        return nullptr;
    std::unique_ptr<StockResultMap>& results = m_results[stock];
    if (!results)
        results = std::make_unique<StockResultMap>();
    if (m_arRowStocks.empty() && m_nFixedRows > 0)
        m_arRowStocks.resize(static_cast<size_t>(m_nFixedRows), nullptr);
    m_arRowStocks.push_back(stock);
    return results.get();
}

StockResultMap* CGridReportAnalysisBase::GetStockResultMap(StockCodeInfo* stock)
{
    const auto it = m_results.find(stock);
    return it == m_results.end() ? nullptr : it->second.get();
}

void CGridReportAnalysisBase::ClearResults(int clearRows, int which)
{
    if (which == -1)
        m_results.clear();
    if (clearRows)
        m_arRowStocks.clear();
}

int CGridReportAnalysisBase::FillRowResults(StockCodeInfo* stock, int row)
{
    const StockResultMap* results = GetStockResultMap(stock);
    if (!results)
        return 0;
    for (const auto& [field, text] : results->Entries())
        SetCellString(row, field, text->number + text->unit, kWriteByField | kWritePaint | kWriteMeasure);
    return 0;
}

void CGridReportAnalysisBase::ApplyReportRange(const GridPageRecord* page)
{
    CKxGridTable::ApplyReportRange(page);
    if (!page)
        return;
    for (int position = page->firstRow; position <= page->lastRow; ++position)
        if (StockCodeInfo* stock = GetRowStock(position))
            FillRowResults(stock, m_nFixedRows + position - page->firstRow);
    RedrawGrid();
}

void CGridReportAnalysisBase::ShowResultRows()
{
    const int listed = std::max(0, static_cast<int>(m_arRowStocks.size()) - m_nFixedRows);
    SetRowCount(m_nFixedRows + listed);
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        StockCodeInfo* stock = m_arRowStocks[static_cast<size_t>(row)];
        for (int col = 0; col < m_nCols; ++col)
            FillCell(row, col, stock, 0, row - m_nFixedRows + 1, 0, FALSE);
        FillRowResults(stock, row);
    }
    AutoSizeTableColumns();
    RedrawGrid();
}

double CGridReportAnalysisBase::GetCellValue(const StockResultMap* results, int field)
{
    const ResultText* text = results ? results->Find(field) : nullptr;
    if (!text || text->isText)
        return 0;
    if (field == 11000) {
        std::string digits = text->number;
        digits.erase(std::remove(digits.begin(), digits.end(), ':'), digits.end());
        return std::atof(digits.c_str());
    }
    const double value = std::atof(text->number.c_str());
    if (text->unit.empty())
        return value;
    if (text->unit == "亿")
        return value * 100000000;
    if (text->unit == "万")
        return value * 10000;
    if (text->unit == "千")
        return value * 1000;
    return 0;
}

void CGridReportAnalysisBase::SortByField(int field)
{
    if (m_results.empty() || field == 10073 || field == 10075)
        return;
    std::vector<StockCodeInfo*> rows(m_arRowStocks.begin() + std::min<size_t>(m_arRowStocks.size(), m_nFixedRows),
                                     m_arRowStocks.end());
    std::stable_sort(rows.begin(), rows.end(), [&](StockCodeInfo* a, StockCodeInfo* b) {
        const double left = GetCellValue(GetStockResultMap(a), field);
        const double right = GetCellValue(GetStockResultMap(b), field);
        return m_bSortAscending ? left < right : right < left;
    });
    m_arRowStocks.resize(std::min<size_t>(m_arRowStocks.size(), m_nFixedRows));
    m_arRowStocks.insert(m_arRowStocks.end(), rows.begin(), rows.end());
    ShowResultRows();
}
