/*
 * Keeps one working condition, m_current, shown through m_view, beside m_saved, the list of named
 * conditions read from the file when the dialog opens. Items come from the parent, which is asked
 * for a candidate at the moment of adding, or from m_editItem when one is changed. Saving and
 * removing change m_saved and the file separately by name. The load dialog works on the panel's
 * own list and calls back into ReplaceCondition and RemoveSaved.
 */
#include "DlgUnionList.h"

#include "UnionEditing.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>

#include <algorithm>

BEGIN_MESSAGE_MAP(CDlgUnionList, CQuorBaseDialog)
    ON_COMMAND(CDlgUnionList::kAdd, &CDlgUnionList::OnAdd)
    ON_COMMAND(CDlgUnionList::kChange, &CDlgUnionList::OnChange)
    ON_COMMAND(CDlgUnionList::kRemove, &CDlgUnionList::OnRemove)
    ON_COMMAND_RANGE(CDlgUnionList::kAllOf, CDlgUnionList::kAnyOf, &CDlgUnionList::OnJoin)
    ON_COMMAND(CDlgUnionList::kSave, &CDlgUnionList::OnSave)
    ON_COMMAND(CDlgUnionList::kLoad, &CDlgUnionList::OnLoad)
    ON_NOTIFY(TVN_SELCHANGED, CDlgUnionList::kTree, &CDlgUnionList::OnTreeSelChanged)
END_MESSAGE_MAP()

CDlgUnionList::CDlgUnionList(CWnd* parent, std::string unionPath)
    : CQuorBaseDialog(IDD, parent), m_path(unionPath.empty() ? DefaultUnionFilePath() : std::move(unionPath))
{
}

BOOL CDlgUnionList::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kTree, this);
    m_current = NewUnionCondition();
    m_view.Fill(*m_current);
    m_saved = ReadUnionFile(m_path).conditions;
    UpdateItemButtons();
    return TRUE;
}

void CDlgUnionList::ReplaceCondition(const UnionCondition& condition)
{
    // Copying into the existing object keeps pointers handed out by GetCondition valid. m_current
    // exists only from OnInitDialog on, so the dialog must be initialised before this is called.
    m_current->CopyFrom(&condition);
    m_view.Clear();
    m_view.Fill(*m_current);
    UpdateItemButtons();
}

void CDlgUnionList::EnableButton(int type, bool enable)
{
    static constexpr UINT kButtons[] = {kAdd, kChange, kRemove};
    if (type >= 0 && type < 3)
        GetDlgItem(kButtons[type])->EnableWindow(enable);
}

void CDlgUnionList::UpdateItemButtons()
{
    const bool itemNode = m_view.IsItemNode(m_view.Selected());
    EnableButton(1, itemNode);
    EnableButton(2, itemNode);
}

void CDlgUnionList::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    UpdateItemButtons();
    *result = 0;
}

// From the selected node down to its deepest first child, then along that
// child's siblings: the whole group for a group node, the items from the
// selected one on for an item node.
bool CDlgUnionList::IsRepeatedFrom(HTREEITEM node, UnionItem& candidate) const
{
    HTREEITEM first = node;
    // For a group with items a, b and c, selecting the group ends at a, so the test starts at
    // index 0; selecting b starts it at index 1 and leaves a out. A node with nothing below it
    // that is no item itself counts as not repeated.
    for (HTREEITEM child; (child = m_tree.GetChildItem(first));)
        first = child;
    if (!m_view.IsItemNode(first))
        return false;
    const UnionGroup* group = m_view.GroupAt(m_view.GroupNodeOf(first));
    const UnionItem* firstItem = m_view.ItemAt(first);
    for (size_t i = 0; i < group->items.size(); ++i)
        if (group->items[i].get() == firstItem)
            return IsRepeatedCondition(group->items, i, candidate);
    return false;
}

void CDlgUnionList::OnAdd()
{
    // SendMessage returns only after the parent has handled the request, so a candidate set there
    // is ready below. The panel borrows that pointer and does not own it.
    if (CWnd* parent = GetParent())
        parent->SendMessage(kOwnerRequest, kCandidateRequest, reinterpret_cast<LPARAM>(this));
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected || !m_candidate)
        return;
    if (HasConditionItems(*m_current) && IsRepeatedFrom(selected, *m_candidate)) {
        ::MessageBox(m_hWnd, "条件重复，请重新选择！", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_view.AppendItem(selected, *m_candidate);
}

void CDlgUnionList::OnChange()
{
    const HTREEITEM selected = m_view.Selected();
    CWnd* parent = GetParent();
    // The panel is itself a child window, so the picker gets the owner's parent as its own parent;
    // without one nothing is edited.
    CWnd* grandparent = parent ? parent->GetParent() : nullptr;
    if (!m_view.IsItemNode(selected) || !grandparent || !m_editItem)
        return;
    UnionItem edited;
    edited.CopyFrom(m_view.ItemAt(selected));
    if (!m_editItem(grandparent, edited))
        return;
    m_view.ItemAt(selected)->CopyFrom(&edited);
    m_view.RefreshItem(selected);
}

void CDlgUnionList::OnRemove()
{
    if (m_view.RemoveSelectedItem())
        UpdateItemButtons();
}

BOOL CDlgUnionList::PreTranslateMessage(MSG* message)
{
    // Only a Delete key sent to the tree itself removes an item. Another control, such as the
    // tree's in-place label editor, has its own window handle and keeps the key.
    if (message->message == WM_KEYDOWN && message->wParam == VK_DELETE && message->hwnd == m_tree.m_hWnd) {
        OnRemove();
        return TRUE;
    }
    return CQuorBaseDialog::PreTranslateMessage(message);
}

void CDlgUnionList::OnJoin(UINT id)
{
    m_view.JoinSelectedGroup(id == kAllOf);
}

void CDlgUnionList::OnSave()
{
    if (!HasConditionItems(*m_current)) {
        ::MessageBox(m_hWnd, "条件为空，请输入条件再保存,谢谢！", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string name = ProposedUnionName(*m_current);
    if (!m_askName || !m_askName(this, name))
        return;
    if (FindUnionCondition(m_saved, name) &&
        ::MessageBox(m_hWnd, "有重名,请确认是否覆盖?", "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    StoreUnionCondition(m_saved, *m_current, name);
    // The same store is applied to the list UpdateUnionFile hands over, instead of writing m_saved
    // out, so the file's list need not match the one read at start.
    UpdateUnionFile(m_path, [&](UnionConditionList& onDisk) { StoreUnionCondition(onDisk, *m_current, name); });
}

void CDlgUnionList::RemoveSaved(const UnionCondition* condition)
{
    const auto held = std::find_if(m_saved.begin(), m_saved.end(),
                                   [condition](const auto& saved) { return saved.get() == condition; });
    if (held == m_saved.end())
        return;
    // Erasing the entry destroys the condition, so its name is copied first for the file update;
    // the caller's pointer is dead from then on.
    const std::string name = (*held)->name;
    m_saved.erase(held);
    UpdateUnionFile(m_path, [&](UnionConditionList& onDisk) { RemoveUnionCondition(onDisk, name); });
}

void CDlgUnionList::OnLoad()
{
    CSelUnionDlg dialog(this);
    dialog.DoModal();
}

// ---- CSelUnionDlg

BEGIN_MESSAGE_MAP(CSelUnionDlg, CQuorBaseDialog)
    ON_COMMAND(CSelUnionDlg::kDelete, &CSelUnionDlg::OnDelete)
    ON_CONTROL(LBN_DBLCLK, CSelUnionDlg::kList, &CSelUnionDlg::OnOK)
END_MESSAGE_MAP()

CSelUnionDlg::CSelUnionDlg(CDlgUnionList* panel) : CQuorBaseDialog(IDD, panel), m_panel(panel) {}

BOOL CSelUnionDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    for (const auto& condition : m_panel->Saved()) {
        const int row = m_list.AddString(condition->name.c_str());
        // Each row carries the address of a condition owned by the panel's m_saved. Removing
        // another entry moves only the owning pointers, so the remaining addresses stay good.
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(condition.get()));
    }
    m_list.SetCurSel(0);
    return TRUE;
}

void CSelUnionDlg::OnOK()
{
    const int row = m_list.GetCurSel();
    // GetCurSel gives -1 when no row is selected, as with an empty list; the dialog then stays
    // open.
    if (row < 0)
        return;
    m_panel->ReplaceCondition(*reinterpret_cast<const UnionCondition*>(m_list.GetItemData(row)));
    EndDialog(IDOK);
}

void CSelUnionDlg::OnDelete()
{
    const int row = m_list.GetCurSel();
    if (row < 0)
        return;
    // The condition is destroyed here, so its row has to go as well, or it would keep a dead
    // address.
    m_panel->RemoveSaved(reinterpret_cast<const UnionCondition*>(m_list.GetItemData(row)));
    m_list.DeleteString(UINT(row));
}
