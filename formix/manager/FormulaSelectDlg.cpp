/*
 * Fills a check-box tree from an import or from the manager's library, and on OK hands the checked
 * formulas to the manager or writes them to m_fileName. Imported formulas first go into
 * m_pImportMap, the dialog's own map, and reach the manager through HandOver. The tree's records
 * point at values in that map, which is why the tree is emptied or destroyed before the map is
 * freed. OnInitDialog reads m_pManager, m_mode and the source of the formulas, so the owner sets
 * them before the window is created.
 */
#include "FormulaSelectDlg.h"

#include "DlgFormulaMan.h"
#include "FormixState.h"
#include "FormulaPrompt.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <RunLog.h>
#include <SharedObjects.h>
#include <Value.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>

#include <exception>

namespace formula_select {

constexpr UINT kTreeMessage = WM_USER + 103;
// FindFirstConflict: checked formulas only, or (ImportNow) every formula.
constexpr int kCheckedConflicts = 8;
constexpr int kAnyConflict = 0x18;
// EnumerateForManager: every item, checked or not.
constexpr int kEveryItem = 0x10;

}  // namespace formula_select

BEGIN_MESSAGE_MAP(CFormulaSelectDlg, CQuorBaseDialog)
    ON_MESSAGE(formula_select::kTreeMessage, &CFormulaSelectDlg::OnSelectItem)
END_MESSAGE_MAP()

CFormulaSelectDlg::CFormulaSelectDlg(CWnd* parent) : CQuorBaseDialog(IDD, parent) {}

CFormulaSelectDlg::~CFormulaSelectDlg()
{
    // OK, Cancel and ImportNow have already released the map when they closed the dialog; this
    // covers a dialog that goes away without them.
    if (m_tree.GetSafeHwnd())
        m_tree.DestroyWindow();
    if (m_pImportMap)
        FreeExpressionMap(m_pImportMap.release(), true);
}

BOOL CFormulaSelectDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_source.SubclassDlgItem(kSource, this);
    m_notes.SubclassDlgItem(kNotes, this);
    // The tree takes the place the template marks for it.
    CRect place;
    CWnd* frame = GetDlgItem(kTree);
    frame->GetWindowRect(&place);
    ScreenToClient(&place);
    // The placeholder has to go first, because the tree is created with the same control id.
    frame->DestroyWindow();
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_CHECKBOXES | TVS_HASBUTTONS | TVS_HASLINES |
                      TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_EDITLABELS,
                  place, this, kTree);
    if (!m_pManager)
        return TRUE;
    CDlgFormulaMan::GiveTreeImages(m_tree);
    m_tree.SetManager(m_pManager);
    if (m_mode == kImportMode) {
        m_pImportMap = std::make_unique<CExpressionMap>();
        // Set before loading, because InsertExportItem registers the values of a check-box tree in
        // this map.
        m_tree.SetPrivateMap(m_pImportMap.get());
        if (m_pForeign)
            for (const auto& foreign : *m_pForeign)
                ImportForeignFormula(*m_pManager, *m_pImportMap, m_importFlags, *foreign, &m_tree);
        else if (!m_fileName.empty())
            m_tree.SerializeFile(1, m_fileName, nullptr, m_importFlags);
        ShowStatus("", false);
    } else if (!m_fileName.empty()) {
        SetWindowText((" 输出公式 - \" " + m_fileName + " \"").c_str());
        m_pManager->FillTree(&m_tree, 0x10000);
        ShowStatus("请在要输出的公式名前或公式组前打钩。", true);
    }
    return TRUE;
}

void CFormulaSelectDlg::ShowStatus(const std::string& text, bool shown)
{
    m_status = text;
    SetDlgItemText(kStatus, text.c_str());
    GetDlgItem(kStatus)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

LRESULT CFormulaSelectDlg::OnSelectItem(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const FormulaTreeItem*>(lParam);
    const CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
    // Groups and subgroups have no formula, so selecting one leaves the previous texts in place.
    if (!formula)
        return 0;
    if (m_mode == kImportMode) {
        CValue* present = nullptr;
        const CExpressionMap* formulas = GetSharedMaps().formulas;
        // The library is asked for the same name and kind, so a formula of another kind under that
        // name raises no note.
        const bool twin = formulas && formulas->LookupExpression(formula->GetName(), formula->GetKind(), present);
        ShowStatus(twin ? kSameNameNote : "", twin);
    }
    SetDlgItemText(kDescription, formula->GetDescription().c_str());
    m_notes.SetWindowText(formula->GetNotes().c_str());
    m_source.SetWindowText(formula->GetSource().c_str());
    return 0;
}

BOOL CFormulaSelectDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
        // F2 renames in the tree; Enter never presses OK.
        if (pMsg->wParam == VK_F2) {
            // Sent straight to the tree, so F2 reaches it wherever the focus is in the dialog.
            m_tree.SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        if (pMsg->wParam == VK_RETURN) {
            // The key goes directly to the focused window and the base class is skipped, since the
            // usual dialog handling would turn Enter into a press of the default button.
            if (::GetFocus() == m_tree.m_hWnd)
                m_tree.SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            else if (const HWND focus = ::GetFocus())
                ::SendMessage(focus, pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

// ---- closing -------------------------------------------------------------------------------

bool CFormulaSelectDlg::ResolveConflicts(int findFlags)
{
    // Without a conflict there is nothing to ask, and m_importFlags stays as it was.
    if (m_tree.FindFirstConflict(findFlags, HTREEITEM()) != 8)
        return true;
    CDlgImportConflict prompt(this, &m_importFlags);
    // The prompt can end with IDOK and still have set the go-back bit, 4, in m_importFlags, so
    // both are tested.
    return prompt.DoModal() == IDOK && !(m_importFlags & CDlgImportConflict::kBitGoBack);
}

void CFormulaSelectDlg::HandOver(int extraFlags)
{
    // The conflict choice in m_importFlags travels with the items to the manager; extraFlags may
    // add 0x10 to take unchecked ones too.
    m_tree.EnumerateForManager(m_pManager, m_importFlags | extraFlags, false);
    m_pManager->RefreshEmbeddedTrees();
}

void CFormulaSelectDlg::OnOK()
{
    if (m_pManager) {
        try {
            if (m_mode == kImportMode) {
                // Going back returns before the clean-up, so the tree and m_pImportMap stay usable
                // for another try.
                if (!ResolveConflicts(formula_select::kCheckedConflicts))
                    return;  // back to the checks
                HandOver(0);
            } else {
                m_tree.SerializeFile(0, m_fileName, nullptr, 0);
            }
        } catch (const std::exception& error) {
            // The exception ends here, so the clean-up and the closing below still run.
            ReportError(kFormixLogModule, ".\\FormulaSelectDlg", __LINE__, error.what());
        }
    }
    if (m_pImportMap) {
        m_tree.DeleteAllItems();
        FreeExpressionMap(m_pImportMap.release(), true);
    }
    EndDialog(IDOK);
}

void CFormulaSelectDlg::OnCancel()
{
    if (m_pImportMap) {
        m_tree.DeleteAllItems();
        FreeExpressionMap(m_pImportMap.release(), true);
    }
    EndDialog(IDCANCEL);
}

void CFormulaSelectDlg::ImportNow()
{
    if (m_mode == kImportMode && m_pManager) {
        try {
            // With overwriting already chosen, the conflict search and its prompt are skipped.
            const bool overwrite = (m_importFlags & CDlgImportConflict::kBitOverwrite) != 0;
            // Nothing was checked by anyone: the whole file is taken.
            if (overwrite || ResolveConflicts(formula_select::kAnyConflict))
                HandOver(formula_select::kEveryItem);
        } catch (const std::exception& error) {
            ReportError(kFormixLogModule, ".\\FormulaSelectDlg", __LINE__, error.what());
        }
    }
    if (m_pImportMap) {
        m_tree.DeleteAllItems();
        FreeExpressionMap(m_pImportMap.release(), true);
    }
    // DestroyWindow and not EndDialog, which would only end the loop of a DoModal call.
    DestroyWindow();
}
