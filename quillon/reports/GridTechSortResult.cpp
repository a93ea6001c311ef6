/*
 * Turns a picked indicator formula into a ranking run over the report's range. Menu commands open
 * the formula picker or the period dialog. A pick comes back to OnCompileData, which updates the
 * formula list, rebuilds the stock list and captions, and returns the prepared request. The list
 * has to be settled before the captions are written and the calculation begins, because both work
 * from it.
 */
#include "GridTechSortResult.h"

#include <Expression.h>

#include <kxplat/MessageBox.h>

IMPLEMENT_DYNCREATE(CGridTechSortResult, CGridReportAnalysisBase)

LRESULT CGridTechSortResult::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (wParam != kCmdChooseIndicator && wParam != kCmdAddIndicator)
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    // A negative lParam is a bare activation and leaves table and formulas untouched.
    if (lParam < 0) {
        if (CWnd* top = GetTopLevelParent())
            top->SetForegroundWindow();
        return 0;
    }
    ResetTable();
    // The library's picker hands over the chosen formula itself.
    const auto* formula = reinterpret_cast<const CExpression*>(lParam);
    // Choosing replaces the list, adding extends it. A null formula skips both steps, so the
    // listed indicators are run again.
    if (wParam == kCmdChooseIndicator && formula)
        FreeFormulaList();
    if (formula) {
        CalcItem item;
        item.formulaName = formula->GetName();
        item.kind = formula->GetKind();
        AddFormula(item);
    }
    if (const auto& build = GetAnalysisReportHooks().buildStockList)
        build(m_arRange);
    ShowRangeCaption(m_arRange, FALSE);
    ShowPeriodCaption();
    ShowIndicatorCaption();
    if (m_arFormulas.empty()) {
        MessageBox(GetSafeHwnd(), "请先选择分析指标！", "提示", MB_OK | MB_ICONWARNING);
        return 0;
    }
    BeginCalculation();
    // The result carries the request's address, while 0 tells the caller that there is nothing to
    // run.
    return reinterpret_cast<LRESULT>(&PrepareOwnRequest(kCalcRanking));
}

void CGridTechSortResult::ShowIndicatorCaption()
{
    std::string text = "指标:";
    for (size_t i = 0; i < m_arFormulas.size(); ++i)
        text += (i ? "," : "") + m_arFormulas[i]->formulaName;
    SetCaptionText(kBarIndicatorCaption, text);
}

int CGridTechSortResult::OnReportCommand(UINT command)
{
    if (CGridReportAnalysisBase::OnReportCommand(command) < 0)
        return -1;
    switch (command) {
    case kCmdAddFormula: OpenFormulaPicker(kCmdAddIndicator); break;
    case kCmdPeriodAndStocks: OnSetPeriod(); break;
    case kCmdChangeFormula: OpenFormulaPicker(kCmdChooseIndicator); break;
    default: break;
    }
    return 0;
}
