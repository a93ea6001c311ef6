#include "FunctionPickerDlg.h"

#include "DlgFormulaEdit.h"
#include "ScriptEditViewFormula.h"

#include <ExpressionMap.h>
#include <FunExpresion.h>
#include <Value.h>

#include <kxplat/CommCtrl.h>

const std::array<const char*, 12> CFunctionPickerDlg::kCategoryNames = {
    "所有", "行情", "时间", "引用", "逻辑", "算术", "数学", "统计", "指标", "大盘", "常数", "绘图",
};

BEGIN_MESSAGE_MAP(CFunctionPickerDlg, CQuorBaseDialog)
    ON_COMMAND(kInsert, &CFunctionPickerDlg::OnInsert)
    ON_NOTIFY(LVN_ITEMCHANGED, kCategories, &CFunctionPickerDlg::OnCategoryChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, kFunctions, &CFunctionPickerDlg::OnFunctionChanged)
    ON_MESSAGE(CReportListCtrl::kChosenMessage, &CFunctionPickerDlg::OnChosen)
END_MESSAGE_MAP()

CFunctionPickerDlg::CFunctionPickerDlg(CWnd* editor, CExpressionMap* functions, CExpressionMap* formulas,
                                       CQuorBaseDialog** owner)
    : CQuorBaseDialog(IDD, editor), m_pEditor(editor), m_pFunctions(functions), m_pFormulas(formulas)
{
    m_ppOwnerRef = owner;
}

BOOL CFunctionPickerDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_help.SubclassDlgItem(kHelp, this);
    m_categories.SubclassDlgItem(kCategories, this);
    m_functions.SubclassDlgItem(kFunctions, this);
    m_categories.SetupImageList();
    m_functions.SetupImageList();
    for (size_t i = 0; i < kCategoryNames.size(); ++i)
        m_categories.InsertItem(int(i), (std::string(kCategoryNames[i]) + "函数").c_str(), int(i));
    m_functions.InsertColumn(0, "请选择函数：", LVCFMT_CENTER, 280);
    FillFunctions(0);
    return TRUE;
}

void CFunctionPickerDlg::FillFunctions(int category)
{
    if (!m_pFunctions || category < 0 || category >= int(kCategoryNames.size()))
        return;
    m_functions.DeleteAllItems();
    const std::vector<CValue*>* order = m_pFunctions->GetOrder();
    if (!order)
        return;
    for (CValue* value : *order) {
        auto* function = dynamic_cast<CFunExpresion*>(value);
        if (!function || int16_t(function->GetId()) < 0 || (category != 0 && function->GetCategory() != category))
            continue;
        const std::string help = function->GetHelp();
        const std::string text = help.empty() ? m_pFunctions->GetKeyOf(value) : function->GetName() + "-" + help;
        const int row = m_functions.InsertItem(m_functions.GetItemCount(), text.c_str(), category);
        m_functions.SetItemData(row, reinterpret_cast<DWORD_PTR>(value));
    }
}

void CFunctionPickerDlg::InsertFunction(CValue* value)
{
    auto* function = dynamic_cast<CFunExpresion*>(value);
    auto* editor = dynamic_cast<CDlgFormulaEdit*>(m_pEditor);
    CCompileEditView* view = editor ? editor->GetView() : nullptr;
    if (!function || !value->TestFlag(CValue::kFunction) || !view)
        return;
    std::string call;
    const int32_t caret = function->FormatHelp(call);
    CCompileEditView::InsertRecord record{uint16_t(caret), call.data()};
    view->SendMessage(CCompileEditView::kInsertMessage, 0, reinterpret_cast<LPARAM>(&record));
}

void CFunctionPickerDlg::OnInsert()
{
    const int row = m_functions.GetSelectionMark();
    if (row >= 0)
        InsertFunction(reinterpret_cast<CValue*>(m_functions.GetItemData(row)));
}

LRESULT CFunctionPickerDlg::OnChosen(WPARAM, LPARAM lParam)
{
    InsertFunction(reinterpret_cast<CValue*>(lParam));
    return 0;
}

void CFunctionPickerDlg::OnCategoryChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
        FillFunctions(change->iItem);
}

void CFunctionPickerDlg::OnFunctionChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    Invalidate();
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (!(change->uNewState & LVIS_SELECTED) || change->iItem < 0)
        return;
    auto* value = reinterpret_cast<CValue*>(m_functions.GetItemData(change->iItem));
    if (value && value->TestFlag(CValue::kFunction))
        m_help.SetWindowText(value->GetHelpText().c_str());
}

void CFunctionPickerDlg::OnCancel() { DestroyWindow(); }
