/*
 * Lets the user choose the formula under test from the tree tabs or by dropping one on the page.
 * Both ways end in ChooseFormula, which stores the pointer, tells the sheet, shows the formula's
 * parameters and, for a different formula, resets the buy condition and rebuilds the parameter
 * table. Period and data option are read from the controls only when the page is left forwards.
 */
#include "ExchMethodPage.h"

#include "ExchCalcMain.h"

#include <ConditionControls.h>
#include <EditEidolon.h>
#include <Expression.h>
#include <FormulaTree.h>
#include <RegisteredMessages.h>
#include <UnionCondition.h>

#include <kxplat/Button.h>
#include <kxplat/ComboBox.h>

BEGIN_MESSAGE_MAP(CExchMethodPage, CExchPageBase)
    ON_MESSAGE(CExchMethodPage::kFormulaChosen, &CExchMethodPage::OnTreeChoice)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CExchMethodPage::OnCompileDragData)
    ON_COMMAND(CExchMethodPage::kFind, &CExchMethodPage::OnFind)
END_MESSAGE_MAP()

CExchMethodPage::CExchMethodPage(CWnd* parent) : CExchPageBase(IDD, parent) {}

// Defined here because the header only forward-declares CEditEidolon, and unique_ptr needs the
// complete type to delete it.
CExchMethodPage::~CExchMethodPage() = default;

int CExchMethodPage::SetRecord(const ExchSettingsRecord* record)
{
    const auto* header = dynamic_cast<const ExchFormulaHeader*>(record);
    if (!header)
        return 0;
    m_record.CopyFrom(*header);
    return 1;
}

// Apply runs first, even when no formula is chosen; the table is rebuilt only if it succeeds and
// both a formula and a calculation exist.
int CExchMethodPage::ApplyAndRebuildParams(CExchCalcMain* calc)
{
    CExchCalcMain* current = Calc();
    if (!Apply(calc) || !m_record.formula || !current)
        return 0;
    InitParamTable(current->Settings().params, m_record.formula, 0);
    return 1;
}

int CExchMethodPage::OnInitPage()
{
    auto* period = static_cast<CComboBox*>(GetDlgItem(kPeriod));
    FillPeriodCombo(*period);
    // Periods 1 to 9 fill the list in order; any other is the daily period.
    period->SetCurSel(m_record.period >= 1 && m_record.period <= 9 ? m_record.period - 1 : 5);

    // GetWindowRect gives screen coordinates; the editor is a child of this page, so the frame is
    // converted to client coordinates first.
    CRect frame;
    GetDlgItem(kParamFrame)->GetWindowRect(&frame);
    ScreenToClient(&frame);
    m_params = std::make_unique<CEditEidolon>();
    m_params->CreateForm(this, frame, kParamEditor);
    m_params->SetTextFont(GetFont(), FALSE);

    m_tabs.SubclassTabs(kFormulaTabs, this);
    m_tabs.KeepFirstTabOnly();
    m_tabs.Empty();
    for (int kind : {CExpression::kTech, CExpression::kSystem, CExpression::kExplorer})
        m_tabs.AppendManagerTree(kind, CFormulaSelTab::TabFilter(0));
    // The formula passed is the one already stored, so ChooseFormula sees no change and keeps the
    // buy condition and parameter table.
    if (CExpression* formula = m_record.formula) {
        if (CFormulaTree* tree = m_tabs.GetTree())
            tree->SelectByData(formula);
        ChooseFormula(formula);
    }
    CheckDlgButton(kExactRights, m_record.dataOption ? BST_CHECKED : BST_UNCHECKED);
    return 1;
}

void CExchMethodPage::OnSetActive(CPageBaseDialog*, int) { ShowCaption("选择方法"); }

// Needs a non-null formula, since it is dereferenced for the parameter editor; the callers test
// for null first.
void CExchMethodPage::ChooseFormula(CExpression* formula)
{
    // Compared before the member is overwritten, otherwise no choice would ever count as a change.
    const bool changed = formula != m_record.formula;
    m_record.formula = formula;
    if (m_pSheet)
        m_pSheet->SendMessage(g_msgCompileData, kExchPickedFormula, reinterpret_cast<LPARAM>(formula));
    if (m_params) {
        m_params->ShowParamsOf(*formula, false);
        m_params->ShowWindow(SW_SHOW);
    }
    CExchCalcMain* calc = Calc();
    if (!changed || !calc)
        return;
    // The line name refers to an output of the previous formula, so the condition goes back to a
    // default: greater than "5", no second operand.
    UnionCompare& condition = calc->Settings().buy.condition;
    calc->Settings().buy.lineName.clear();
    condition.op = UnionCompare::kGreater;
    condition.operand1 = "5";
    condition.operand2.clear();
    ApplyAndRebuildParams();
}

// Any other tree message clears the formula, so OnKillActive then refuses to go forwards. Picking
// the same formula again afterwards counts as a change.
LRESULT CExchMethodPage::OnTreeChoice(WPARAM flags, LPARAM formula)
{
    if (flags == kChosenFlag && formula) {
        ChooseFormula(reinterpret_cast<CExpression*>(formula));
        return 0;
    }
    if (m_params)
        m_params->ShowWindow(SW_HIDE);
    m_record.formula = nullptr;
    return 0;
}

LRESULT CExchMethodPage::OnCompileDragData(WPARAM code, LPARAM formula)
{
    if (code != kDroppedFormula || !formula)
        return 0;
    auto* dropped = reinterpret_cast<CExpression*>(formula);
    if (CFormulaTree* tree = m_tabs.GetTree())
        tree->SelectByData(dropped);
    ChooseFormula(dropped);
    return 1;
}

void CExchMethodPage::OnFind()
{
    if (CWnd* manager = m_pSheet ? m_pSheet->GetParent() : nullptr)
        manager->SendMessage(WM_COMMAND, kFindCommand, 0);
}

int CExchMethodPage::OnKillActive(int direction)
{
    // Only a forward move needs a formula and saves; any other leaves m_record untouched.
    if (direction < 1)
        return 1;
    if (!m_record.formula)
        return Warn("请选择指标!");
    m_record.dataOption = IsDlgButtonChecked(kExactRights) == BST_CHECKED ? 1 : 0;
    std::string period;
    GetDlgItemText(kPeriod, period);
    m_record.period = GetPeriodType(period);
    return Apply();
}
