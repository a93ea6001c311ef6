// The grid that lists the hits of a stock-selection run of the formula
// library, inside the library's open selection dialog, with a one-line
// summary of the run. Its quote columns come from ordinary quote requests.
#pragma once

#include "GridReportAnalysisBase.h"

#include <string>

class CGridSelStockResult : public CGridReportAnalysisBase {
public:
    static constexpr UINT kControlId = 1001;

    void RefreshData(int flag, int arg) override;
    void OnFixedRowClick(const GridCellId& cell, int direction) override;
    // The run commands 30074 ... 30078 with the selection dialog's request
    // (or null): the run is prepared and the own request returned.
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void EndCalculation() override;
    void RefreshReport() override;
    void ShowIndicatorCaption() override;
    void SetupColumns(const std::string& setName) override;

    // The summary of the finished run.
    std::string GetSummaryText();

    std::string m_strResultBlock;
    CalcItem m_SelectionFormula;
    UnionCondition m_FormulaValues;

private:
    static bool IsRunCommand(WPARAM code) { return code >= kCmdConditionSelect && code <= kCmdPluginSelect; }
    void PrepareRun(const CalcRequest* request);
    // The run command received: the caption's format follows it, as a grid
    // made for the selection dialog never gets a page item.
    int32_t m_nRunCommand = 0;
};

// The selection result grid of the open selection dialog, or null.
CGridSelStockResult*& SelectionResultGrid();
// Makes the grid inside a window of the open selection dialog (none while
// no selection dialog is open); the page frame deletes it when it closes.
CGridSelStockResult* CreateSelectionResultGrid(CWnd* dialogWindow);
void DeleteSelectionResultGrid();
