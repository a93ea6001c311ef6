// "函数管理": the built-in functions by category with their help, and the
// chosen function's call template inserted into the formula editor's text.
// Modeless; "关闭" destroys it and the next request makes a new one.
#pragma once

#include "ReportListCtrl.h"

#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <array>

class CExpressionMap;
class CFormulaEditFields;
class CValue;

class CFunctionPickerDlg : public CQuorBaseDialog {
public:
    enum { IDD = 339, kHelp = 1023, kCategories = 1308, kFunctions = 1309, kInsert = 1094 };
    static const std::array<const char*, 12> kCategoryNames;

    // owner: the process-wide pointer that holds the picker, cleared when it goes.
    CFunctionPickerDlg(CWnd* editor, CExpressionMap* functions, CExpressionMap* formulas,
                       CQuorBaseDialog** owner);

    void FillFunctions(int category);
    // The function's call template replaces the editor view's selection.
    void InsertFunction(CValue* function);
    CReportListCtrl& GetFunctionList() { return m_functions; }
    CReportListCtrl& GetCategoryList() { return m_categories; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnInsert();
    void OnCategoryChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnFunctionChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnChosen(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CQuorEdit m_help;
    CReportListCtrl m_categories;
    CReportListCtrl m_functions;
    CWnd* m_pEditor;
    CExpressionMap* m_pFunctions;
    CExpressionMap* m_pFormulas;
};
