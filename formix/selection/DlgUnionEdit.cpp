/*
 * Edits one combination condition in place through a tree: m_view shows the condition that
 * m_condition points to, which is either the caller's or the new one m_created owns. Adding and
 * changing work on a separate UnionItem, which reaches the tree only when the m_editItem callback
 * returns true. A selection change refreshes the Change and Remove buttons, and OnOK writes the
 * name last, once its checks have passed.
 */
#include "DlgUnionEdit.h"

#include "UnionEditing.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>

BEGIN_MESSAGE_MAP(CDlgUnionEdit, CQuorBaseDialog)
    ON_COMMAND(CDlgUnionEdit::kAdd, &CDlgUnionEdit::OnAdd)
    ON_COMMAND(CDlgUnionEdit::kChange, &CDlgUnionEdit::OnChange)
    ON_COMMAND(CDlgUnionEdit::kRemove, &CDlgUnionEdit::OnRemove)
    ON_COMMAND_RANGE(CDlgUnionEdit::kAllOf, CDlgUnionEdit::kAnyOf, &CDlgUnionEdit::OnJoin)
    ON_NOTIFY(TVN_SELCHANGED, CDlgUnionEdit::kTree, &CDlgUnionEdit::OnTreeSelChanged)
    ON_NOTIFY(NM_DBLCLK, CDlgUnionEdit::kTree, &CDlgUnionEdit::OnTreeDoubleClick)
END_MESSAGE_MAP()

CDlgUnionEdit::CDlgUnionEdit(CWnd* parent, UnionCondition* condition)
    : CQuorBaseDialog(IDD, parent), m_condition(condition)
{
    // With no condition given, m_created owns a fresh one. A non-null m_created also marks the new
    // case for OnInitDialog, which then leaves the name field alone.
    if (!m_condition) {
        m_created = NewUnionCondition();
        m_condition = m_created.get();
    }
}

BOOL CDlgUnionEdit::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kTree, this);
    if (!m_created)
        SetDlgItemText(kName, m_condition->name.c_str());
    m_view.Fill(*m_condition);
    UpdateItemButtons();
    return TRUE;
}

void CDlgUnionEdit::UpdateItemButtons()
{
    const bool itemNode = m_view.IsItemNode(m_view.Selected());
    GetDlgItem(kChange)->EnableWindow(itemNode);
    GetDlgItem(kRemove)->EnableWindow(itemNode);
}

void CDlgUnionEdit::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    UpdateItemButtons();
    *result = 0;
}

void CDlgUnionEdit::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    OnChange();
    *result = 0;
}

void CDlgUnionEdit::OnAdd()
{
    const HTREEITEM selected = m_view.Selected();
    if (!selected || !m_editItem)
        return;
    UnionItem item;
    if (m_editItem(this, item))
        m_view.AppendItem(selected, item);
}

void CDlgUnionEdit::OnChange()
{
    const HTREEITEM selected = m_view.Selected();
    if (!m_view.IsItemNode(selected) || !m_editItem)
        return;
    // The picker works on a copy, so cancelling it leaves the tree's item as it was.
    UnionItem edited;
    edited.CopyFrom(m_view.ItemAt(selected));
    if (!m_editItem(this, edited))
        return;
    m_view.ItemAt(selected)->CopyFrom(&edited);
    m_view.RefreshItem(selected);
}

void CDlgUnionEdit::OnRemove()
{
    if (m_view.RemoveSelectedItem())
        UpdateItemButtons();
}

void CDlgUnionEdit::OnJoin(UINT id) { m_view.JoinSelectedGroup(id == kAllOf); }

void CDlgUnionEdit::OnOK()
{
    std::string name;
    GetDlgItemText(kName, name);
    if (name.empty()) {
        ::MessageBox(m_hWnd, "名称不能为空！", "提示", MB_OK | MB_ICONINFORMATION);
        GetDlgItem(kName)->SetFocus();
        return;
    }
    // Asked only when the condition holds no items, with No as the default button. No keeps the
    // dialog open; Yes goes on and ends it with IDOK.
    if (!HasConditionItems(*m_condition) &&
        ::MessageBox(m_hWnd, "组合条件为空，确认是否删除？", "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    m_condition->name = name;
    EndDialog(IDOK);
}
