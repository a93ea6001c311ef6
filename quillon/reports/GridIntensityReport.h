// The strength report: every security's relative strength, rise and
// turnover over five editable day counts, sorted by the texts it shows.
#pragma once

#include "GridReportAnalysisBase.h"

#include <vector>

class CGridIntensityReport : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridIntensityReport)
public:
    enum : UINT { kCmdRun = 30107, kCmdPeriodAndStocks = 30130, kCmdSetPeriods = 30131 };

    CGridIntensityReport();
    std::string GetTableName() override { return "[强弱分析报表]"; }

    // The day count of a list position; -1 resets the list to 3, 5, 10, 20, 60.
    int GetDefaultPeriod(int position);
    std::string GetCellSortText(int row, int col);
    int FieldIdOfColumn(int col);

    BOOL SortTextItems(int col, BOOL ascending, int low, int high) override;
    void OnFixedRowClick(const GridCellId& cell, int direction) override;
    BOOL CanSortColumn(int, int col) override { return col != 0; }
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void DefineColumns() override;
    void RefreshReport() override { RequestRunFromFrame(kCmdRun); }
    int OnReportCommand(UINT command) override;
    int GetValueKind(int) override { return 2; }
    uint32_t GetColumnFormatFlags(const std::string& title) override;
    int GetColumnColorId(const std::string& title) override;

    std::vector<int32_t> m_arPeriods;

private:
    // Whether a key sorts before another in the requested direction.
    bool SortsBefore(const std::string& a, const std::string& b, BOOL ascending);
};
