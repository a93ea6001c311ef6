// Page ① of the system-test sheet: the formula under test, its period and
// parameters.
#pragma once

#include "ExchPageBase.h"
#include "ExchSettings.h"

#include <FormulaSelTab.h>

#include <memory>

class CEditEidolon;

// Holds the formula header being edited. ChooseFormula writes the formula into it at once, while
// the period and data option follow only in OnKillActive, so Settings() can show a new formula
// with the old period.
class CExchMethodPage : public CExchPageBase {
public:
    enum {
        IDD = 134,
        kFormulaTabs = 1080, kPeriod = 32796, kExactRights = 7118, kParamFrame = 1093, kParamEditor = 1001,
        kFind = 1640, kParamGuide = 1639, kLabel = 1895,
        kFormulaChosen = WM_USER + 104, kChosenFlag = 0x800000, kDroppedFormula = 4098, kFindCommand = 7,
    };

    explicit CExchMethodPage(CWnd* parent);
    ~CExchMethodPage() override;

    int SetRecord(const ExchSettingsRecord* record) override;
    const ExchSettingsRecord* Record() const override { return &m_record; }
    const ExchFormulaHeader& Settings() const { return m_record; }
    // Returns 1 only when the parameter table was rebuilt; ChooseFormula calls it with the default
    // argument.
    int ApplyAndRebuildParams(CExchCalcMain* calc = nullptr) override;

    int OnInitPage() override;
    void OnSetActive(CPageBaseDialog* previous, int direction) override;
    int OnKillActive(int direction) override;
    // A formula picked in the tree, or dropped on the page.
    void ChooseFormula(CExpression* formula);

protected:
    afx_msg LRESULT OnTreeChoice(WPARAM flags, LPARAM formula);
    afx_msg LRESULT OnCompileDragData(WPARAM code, LPARAM formula);
    afx_msg void OnFind();
    DECLARE_MESSAGE_MAP()

private:
    // Stores the formula as a plain pointer; the page does not delete it.
    ExchFormulaHeader m_record;
    CFormulaSelTab m_tabs;
    // Null until OnInitPage creates it, which is why its users test it first.
    std::unique_ptr<CEditEidolon> m_params;
};
