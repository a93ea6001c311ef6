// The indicator ranking report: the chosen indicator formulas evaluated for
// every security of the range over the period, ranked by a header click.
#pragma once

#include "GridReportAnalysisBase.h"

class CGridTechSortResult : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridTechSortResult)
public:
    // Page-menu commands of the report.
    enum : UINT { kCmdAddFormula = 30129, kCmdPeriodAndStocks = 30130, kCmdChangeFormula = 30131 };

    std::string GetTableName() override { return "[指标排列分析报表]"; }
    // Codes 30080 (replace the indicators) and 30081 (add one) with the
    // chosen formula item: -1 activates the page, 0 asks for a run with
    // the listed indicators.
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void RefreshReport() override { RequestRunFromFrame(kCmdChooseIndicator); }
    void ShowIndicatorCaption() override;
    int OnReportCommand(UINT command) override;
};
