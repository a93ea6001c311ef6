#include "DlgSelectCondition.h"

#include <DlgFormulaMan.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FormixState.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <Value.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>

namespace select_condition {

constexpr char kNoFormula[] = " 请选择一个公式! ";
constexpr char kNoFormulaCaption[] = " 提示 ";
constexpr int32_t kHandToHost = 0x700;
constexpr int32_t kReturnChoice = 0x800;
constexpr int32_t kKindBits = 0x0F;
constexpr int32_t kActionBits = 0xF0;

int32_t TargetOf(const ExpressRequest& request) { return request.requestType & 0xF00; }

}  // namespace select_condition

using namespace select_condition;

BEGIN_MESSAGE_MAP(CDlgSelectCondition, CQuorBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, ConditionControls::kCompare, &CDlgSelectCondition::OnCompareChange)
    ON_CONTROL(CBN_SELCHANGE, ConditionControls::kLine, &CDlgSelectCondition::OnCompareChange)
    ON_COMMAND(CDlgSelectCondition::kFind, &CDlgSelectCondition::OnFind)
    ON_COMMAND(CDlgSelectCondition::kModify, &CDlgSelectCondition::OnModify)
    ON_COMMAND(CDlgSelectCondition::kNotes, &CDlgSelectCondition::OnNotes)
    ON_MESSAGE(CDlgSelectCondition::kTreeNotify, &CDlgSelectCondition::OnTreeNotify)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgSelectCondition::OnCompileDragData)
END_MESSAGE_MAP()

CDlgSelectCondition::CDlgSelectCondition(CWnd* parent, ExpressRequest* request)
    : CQuorBaseDialog(IDD, parent), m_mode(request ? kRequestMode : kItemEditMode), m_request(request)
{
    m_host = request && request->extra2 ? HWND(uint32_t(request->extra2)) : Formix().hostWindow;
}

int CDlgSelectCondition::RequestFilter(const ExpressRequest& request)
{
    int filter = 0x10000;
    if ((request.requestType & kHandToHost) == kHandToHost && (request.requestType & kActionBits) == 0x10)
        filter = 0x90008;
    if (uint32_t(request.extra1) > 0xFFFFFFu)
        filter += 0x80000;
    return filter;
}

LRESULT CDlgSelectCondition::SendHost(UINT message, WPARAM code, LPARAM argument) const
{
    if (m_host)
        return ::SendMessage(m_host, message, code, argument);
    return message == g_msgCompileData ? SendCompileData(code, argument) : SendCompileDragData(code, argument);
}

BOOL CDlgSelectCondition::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_controls.Attach();
    m_controls.HideAll();
    m_tabs.SubclassTabs(kTabs, this);
    // The static only marks the place: drawn over the form it would hide it.
    CWnd* place = GetDlgItem(kParameterArea);
    CRect area;
    place->GetWindowRect(&area);
    ScreenToClient(&area);
    place->ShowWindow(SW_HIDE);
    m_parameters.CreateForm(this, area, kParameterEdit);
    m_parameters.SetTextFont(GetFont(), FALSE);
    m_parameters.ShowWindow(SW_HIDE);
    for (const int id : {int(kModify), int(kNotes)})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    if (m_mode == kItemEditMode)
        InitItemEditMode();
    else
        InitRequestMode();
    return TRUE;
}

void CDlgSelectCondition::InitRequestMode()
{
    if (m_request->pObject)
        SetWindowText(static_cast<const char*>(m_request->pObject));
    else if (m_request->requestType == 0x801)
        SetWindowText("选择指标!");
    const int filter = RequestFilter(*m_request);
    if ((filter & 0x90008) == 0x90008)
        m_tabs.DeleteAllItems();
    const int32_t kinds = m_request->requestType & kKindBits;
    if (kinds == 0) {
        m_tabs.FillFromManager(0x20000);
    } else {
        m_tabs.Empty();
        for (const int kind : {1, 2, 4, 8})
            if (kinds & kind)
                m_tabs.AppendManagerTree(kind, filter);
    }
    if (CFormulaTree* tree = m_tabs.GetTree()) {
        auto* preselected = static_cast<CExpression*>(m_request->pSecond);
        tree->SelectByData(preselected);
        const FormulaTreeItem* record = tree->RecordOf(tree->GetSelectedItem());
        ChooseFormula(record ? record->GetExpression() : nullptr);
    }
}

void CDlgSelectCondition::InitItemEditMode()
{
    m_tabs.FillFromManager(0x10000);
    m_tabs.AddRoot(CFormulaSelTab::kFieldRoot);
    SetWindowText("选择条件");
    const UnionItem item = m_item;
    if (item.kind == 18) {
        if (CFormulaTree* tree = m_tabs.GetTree())
            tree->SelectItem(m_tabs.FindRoot(CFormulaSelTab::kFieldRoot));
        ChooseFieldRoot();
    } else {
        CValue* value = nullptr;
        const SharedFormulaMaps& maps = GetSharedMaps();
        CExpression* formula = maps.formulas && maps.formulas->LookupExpression(item.formulaName, item.kind, value) &&
                                       value
                                   ? value->GetExp()
                                   : nullptr;
        if (formula) {
            if (CFormulaTree* tree = m_tabs.GetTree())
                tree->SelectByData(formula);
            ChooseFormula(formula);
        } else if (CFormulaTree* tree = m_tabs.GetTree()) {
            tree->SelectItem(HTREEITEM());
        }
    }
    if (m_kind != 0)
        m_controls.Preset(item);
}

void CDlgSelectCondition::ChooseFormula(CExpression* formula)
{
    if (!formula)
        return;
    m_formula = formula;
    m_kind = formula->GetKind() & 0xF;
    m_name = formula->GetName();
    for (const int id : {int(kModify), int(kNotes)})
        GetDlgItem(id)->ShowWindow(SW_SHOW);
    m_parameters.ShowParamsOf(*formula, false);
    m_parameters.ShowWindow(SW_SHOW);
    if (m_mode != kItemEditMode)
        return;
    m_controls.HideAll();
    m_controls.SetPeriod(ConditionControls::kDayPeriod);
    m_controls.Show({ConditionControls::kPeriodLabel, ConditionControls::kPeriod});
    if (m_kind == 1) {
        m_controls.SetLineLabel("指标线");
        m_controls.FillIndicatorLines(*formula);
        m_controls.Show({ConditionControls::kLineLabel, ConditionControls::kLine, ConditionControls::kSatisfy,
                         ConditionControls::kCompare, ConditionControls::kOperand1});
        m_controls.ApplyCompareRule(m_kind);
    } else if (m_kind == 4) {
        m_controls.SetLineLabel("发出");
        m_controls.Show({ConditionControls::kLineLabel});
    }
}

void CDlgSelectCondition::ChooseFieldRoot()
{
    m_formula = nullptr;
    m_kind = 18;
    m_name = kCaptionCurrentSelection;
    m_parameters.ShowWindow(SW_HIDE);
    m_controls.HideAll();
    m_controls.SetPeriod(ConditionControls::kDayPeriod);
    m_controls.SetLineLabel("财务指标");
    m_controls.FillFields(false);
    m_controls.Show({ConditionControls::kLineLabel, ConditionControls::kLine, ConditionControls::kSatisfy,
                     ConditionControls::kCompare, ConditionControls::kOperand1});
    m_controls.ApplyCompareRule(m_kind);
}

LRESULT CDlgSelectCondition::OnTreeNotify(WPARAM code, LPARAM argument)
{
    switch (code) {
    case kTreeFormulaChosen:
        ChooseFormula(reinterpret_cast<CExpression*>(argument));
        return 0;
    case kTreeRootChosen:
        if (m_mode == kItemEditMode && m_tabs.GetTree() &&
            m_tabs.RootKindOf(m_tabs.GetTree()->GetSelectedItem()) == CFormulaSelTab::kFieldRoot)
            ChooseFieldRoot();
        return 0;
    case kTreeChangeFormula:
        OnModify();
        return 0;
    default:
        return 0;
    }
}

void CDlgSelectCondition::OnCompareChange() { m_controls.ApplyCompareRule(m_kind); }

void CDlgSelectCondition::OnOK()
{
    if (m_mode == kItemEditMode) {
        if (m_kind == 0) {
            ::MessageBox(m_hWnd, kNoFormula, kNoFormulaCaption, MB_OK);
            return;
        }
        SelectionCriterion criterion = m_controls.Read(m_kind, m_name);
        if (m_controls.Period().GetCurSel() < 0)
            criterion.periodText = GetPeriodName(m_item.period);
        FillConditionItem(m_item, criterion, false);
        EndDialog(IDOK);
        return;
    }
    CFormulaTree* tree = m_tabs.GetTree();
    const FormulaTreeItem* record = tree ? tree->RecordOf(tree->GetSelectedItem()) : nullptr;
    CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
    if (!formula) {
        ::MessageBox(m_hWnd, kNoFormula, kNoFormulaCaption, MB_OK);
        return;
    }
    const int32_t type = m_request->requestType;
    if (TargetOf(*m_request) == kReturnChoice && (type & kKindBits) <= 8)
        m_request->pSecond = formula;
    else if (TargetOf(*m_request) == kHandToHost)
        HandToHost(formula);
    EndDialog(IDOK);
}

void CDlgSelectCondition::HandToHost(CExpression* formula)
{
    const auto argument = reinterpret_cast<LPARAM>(formula);
    switch (m_request->requestType & kActionBits) {
    case 0x10: SendHost(g_msgCompileDragData, kApplyFormulaAlt, argument); break;
    case 0x20: SendHost(g_msgCompileData, kRankingIndicator, argument); break;
    case 0x30: SendHost(g_msgCompileData, kAddedIndicator, argument); break;
    default: SendHost(g_msgCompileDragData, kApplyFormula, argument); break;
    }
}

void CDlgSelectCondition::OnCancel()
{
    if (m_mode == kRequestMode && TargetOf(*m_request) == kHandToHost) {
        const int32_t action = m_request->requestType & kActionBits;
        if (action == 0x20)
            SendHost(g_msgCompileData, kRankingIndicator, kCancelled);
        else if (action == 0x30)
            SendHost(g_msgCompileData, kAddedIndicator, kCancelled);
    }
    CQuorBaseDialog::OnCancel();
}

void CDlgSelectCondition::OnFind()
{
    if (CDlgFormulaMan* manager = GetFormulaMan(); manager && Seams().findFormula)
        Seams().findFormula(*manager);
}

void CDlgSelectCondition::OnModify()
{
    CDlgFormulaMan* manager = GetFormulaMan();
    if (manager && m_formula && Seams().loadInEditor)
        Seams().loadInEditor(*manager, m_formula, 1);
}

void CDlgSelectCondition::OnNotes()
{
    CDlgFormulaMan* manager = GetFormulaMan();
    if (!m_formula) {
        ::MessageBox(m_hWnd, kNoFormula, kNoFormulaCaption, MB_OK);
        return;
    }
    if (manager && Seams().showUsage)
        Seams().showUsage(*manager, m_formula);
}

LRESULT CDlgSelectCondition::OnCompileDragData(WPARAM code, LPARAM argument)
{
    auto* formula = reinterpret_cast<CExpression*>(argument);
    if (code != 4098 || !formula)
        return 0;
    if (CFormulaTree* tree = m_tabs.GetTree())
        tree->SelectByData(formula);
    ChooseFormula(formula);
    return 1;
}

bool EditConditionItem(CWnd* parent, UnionItem& item)
{
    CDlgSelectCondition picker(parent, nullptr);
    picker.m_item.CopyFrom(&item);
    if (picker.DoModal() != IDOK)
        return false;
    item.CopyFrom(&picker.m_item);
    return true;
}
