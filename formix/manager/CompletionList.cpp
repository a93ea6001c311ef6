/*
 * Fills a sorted popup list from a typed word and puts the chosen row into the source view. Fill
 * remembers the word's range and picks one source: the whole function map, the functions whose key
 * contains the word, or the variables of a compiled formula when the word holds a dot. The item
 * data of a row later decides how OnChoose inserts it: a row without data goes in at the caret,
 * while one carrying a function value can replace the remembered range. Keys the list has no use
 * for are handed back to the view.
 */
#include "CompletionList.h"

#include "ScriptEditViewFormula.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <FunExpresion.h>
#include <Value.h>

#include <kxplat/Input.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <utility>
#include <vector>

BEGIN_MESSAGE_MAP(CCompletionList, CListCtrl)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BOOL CCompletionList::CreatePopup(CWnd* owner)
{
    if (!CreateControl("SysListView32", "", WS_POPUP | WS_BORDER | DS_MODALFRAME | LVS_REPORT | LVS_SINGLESEL |
                                                LVS_SORTASCENDING | LVS_NOSORTHEADER,
                       CRect(0, 0, 200, 170), owner, 0))
        return FALSE;
    // The column is far wider than the 200-pixel popup, so a long row is not cut off at a column
    // edge.
    InsertColumn(0, "请您选择", LVCFMT_CENTER, 10000);
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    return TRUE;
}

void CCompletionList::AddRow(const std::string& text, void* data)
{
    // With LVS_SORTASCENDING the row may land at another index than the one asked for, so the data
    // must go to the index InsertItem returns.
    const int row = InsertItem(GetItemCount(), text.c_str());
    SetItemData(row, reinterpret_cast<DWORD_PTR>(data));
}

int CCompletionList::Fill(const std::string& word, bool wordGiven, int start, int end)
{
    m_nStart = start;
    m_nEnd = end;
    DeleteAllItems();
    if (word.empty()) {
        if (!wordGiven)
            FillAllFunctions();
        return GetItemCount();
    }
    const std::string upper = kx::ToUpperAscii(word);
    const size_t dot = upper.rfind('.');
    // Only the part before the last dot is used: "ma.di" looks up the formula "MA" and lists all
    // its variables, without narrowing them by "DI".
    if (dot != std::string::npos)
        FillVariables(upper.substr(0, dot));
    else
        FillMatchingFunctions(upper);
    return GetItemCount();
}

namespace completion {

// Rows in ascending text order, as the sorted list shows them.
std::vector<std::pair<std::string, void*>> Sorted(std::vector<std::pair<std::string, void*>> rows)
{
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return rows;
}

}  // namespace completion

void CCompletionList::FillAllFunctions()
{
    if (!m_pFunctionMap)
        return;
    std::vector<std::pair<std::string, void*>> rows;
    for (const auto& [key, value] : m_pFunctionMap->GetEntries()) {
        auto* function = dynamic_cast<CFunExpresion*>(value);
        if (!function)
            continue;
        const std::string help = function->GetHelp();
        // The data stays null because these rows are listed without a typed word, so there is no
        // range to replace. The dash and the help text are for display and are cut off again in
        // OnChoose.
        rows.emplace_back(help.empty() ? function->GetName() : function->GetName() + "-" + help, nullptr);
    }
    for (const auto& [text, data] : completion::Sorted(std::move(rows)))
        AddRow(text, data);
}

// Stops at the first formula of kind 1 with this name. One that has no compiled form, or no
// variables map, leaves the list empty.
void CCompletionList::FillVariables(const std::string& formulaName)
{
    if (!m_pFormulaMap)
        return;
    for (const auto& [key, value] : m_pFormulaMap->GetEntries()) {
        const CExpression* formula = value->GetExp();
        if (!formula || formula->GetKind() != 1 || formula->GetName() != formulaName)
            continue;
        const CExpression* compiled = value->GetCompiledExp();
        const CExpressionMap* variables = compiled ? compiled->GetVariables() : nullptr;
        if (!variables)
            return;
        std::vector<std::pair<std::string, void*>> rows;
        for (const auto& entry : variables->GetEntries())
            rows.emplace_back(entry.first + "-绘图", nullptr);
        for (const auto& [text, data] : completion::Sorted(std::move(rows)))
            AddRow(text, data);
        return;
    }
}

void CCompletionList::FillMatchingFunctions(const std::string& word)
{
    if (!m_pFunctionMap)
        return;
    std::vector<std::pair<std::string, void*>> rows;
    // The word may stand anywhere in the key, so "MA" finds "EMA" as well as "MA". The value is
    // kept as row data for OnChoose to test.
    for (const auto& [key, value] : m_pFunctionMap->GetEntries())
        if (dynamic_cast<CFunExpresion*>(value) && kx::ToUpperAscii(key).find(word) != std::string::npos)
            rows.emplace_back(key, value);
    for (const auto& [text, data] : completion::Sorted(std::move(rows)))
        AddRow(text, data);
}

void CCompletionList::OnChoose()
{
    if (!m_pView || GetItemCount() == 0)
        return;
    int row = GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        row = 0;
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    std::string text = GetItemText(row, 0);
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    // "MA-help" becomes "MA"; a row without a dash is kept whole, since find then returns npos.
    text = text.substr(0, text.find('-'));
    const auto* value = reinterpret_cast<const CValue*>(GetItemData(row));
    if (value && value->TestFlag(CValue::kFunction | CValue::kExpValue))
        m_pView->SetSel(m_nStart, m_nEnd);  // the chosen name replaces the typed word
    // The record points into the local text, which is enough because SendMessage returns only
    // after the view has handled it.
    CCompileEditView::InsertRecord record{uint16_t(text.size()), text.data()};
    m_pView->SendMessage(CCompileEditView::kInsertMessage, 0, reinterpret_cast<LPARAM>(&record));
    ShowWindow(SW_HIDE);
    m_pView->SetFocus();
}

void CCompletionList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_RETURN: OnChoose(); return;
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT: ShowWindow(SW_HIDE); return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN: CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags); return;
    default:
        // Typing goes on in the view.
        if (m_pView) {
            // Taking the focus away also hides the list through OnKillFocus if it had the focus.
            m_pView->SetFocus();
            m_pView->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        }
    }
}

void CCompletionList::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // These two keys were already dealt with in OnKeyDown; passing their characters on would put
    // them into the formula text after a choice or a cancel.
    if (nChar == VK_RETURN || nChar == VK_ESCAPE)
        return;
    if (m_pView) {
        m_pView->SetFocus();
        m_pView->SendMessage(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
    }
}

void CCompletionList::OnKillFocus(CWnd* pNewWnd)
{
    CListCtrl::OnKillFocus(pNewWnd);
    ShowWindow(SW_HIDE);
}

void CCompletionList::OnLButtonDblClk(UINT, CPoint) { OnChoose(); }
