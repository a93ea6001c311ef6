#include "DlgUnionList.h"

#include "SelectionResources.h"
#include "UnionEditing.h"

#include <Expression.h>
#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

namespace union_list {

UnionGroup* GroupOf(const CTreeCtrl& tree, HTREEITEM groupNode)
{
    return reinterpret_cast<UnionGroup*>(tree.GetItemData(groupNode));
}

int ItemImage(const UnionItem& item)
{
    return item.kind == -2 ? 3 : CExpression::GetKindImage(item.kind);
}

void SetGroupNode(CTreeCtrl& tree, HTREEITEM node, const UnionGroup& group)
{
    const int image = group.anyOf ? CDlgUnionList::kAllOfImage : CDlgUnionList::kAnyOfImage;
    tree.SetItemText(node, group.description.c_str());
    tree.SetItemImage(node, image, image);
}

HTREEITEM InsertItemNode(CTreeCtrl& tree, HTREEITEM groupNode, UnionItem& item)
{
    const int image = ItemImage(item);
    const HTREEITEM node =
        tree.InsertItem(CDlgUnionList::ItemText(item).c_str(), image, image, groupNode, TVI_LAST);
    tree.SetItemData(node, reinterpret_cast<DWORD_PTR>(&item));
    return node;
}

}  // namespace union_list

using namespace union_list;

BEGIN_MESSAGE_MAP(CDlgUnionList, CQuorBaseDialog)
    ON_COMMAND(CDlgUnionList::kAdd, &CDlgUnionList::OnAdd)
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

std::string CDlgUnionList::ItemText(const UnionItem& item)
{
    std::string text;
    item.GetText(text, UnionKindLabel(item.kind));
    return text;
}

BOOL CDlgUnionList::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kTree, this);
    m_current = NewUnionCondition();
    FillTree(m_tree, *m_current);
    m_saved = ReadUnionFile(m_path).conditions;
    UpdateItemButtons();
    return TRUE;
}

void CDlgUnionList::FillTree(CTreeCtrl& tree, UnionCondition& condition)
{
    for (const auto& group : condition.groups) {
        const HTREEITEM groupNode = tree.InsertItem("", 0, 0, TVI_ROOT, TVI_LAST);
        tree.SetItemData(groupNode, reinterpret_cast<DWORD_PTR>(group.get()));
        SetGroupNode(tree, groupNode, *group);
        tree.SelectItem(groupNode);
        for (const auto& item : group->items)
            InsertItemNode(tree, groupNode, *item);
        tree.Expand(groupNode, TVE_EXPAND);
    }
}

void CDlgUnionList::ReplaceCondition(const UnionCondition& condition)
{
    m_current->CopyFrom(&condition);
    m_tree.DeleteAllItems();
    FillTree(m_tree, *m_current);
    UpdateItemButtons();
}

void CDlgUnionList::EnableButton(int type, bool enable)
{
    static constexpr UINT kButtons[] = {kAdd, kChange, kRemove};
    if (type >= 0 && type < 3)
        GetDlgItem(kButtons[type])->EnableWindow(enable);
}

HTREEITEM CDlgUnionList::GroupNodeOf(HTREEITEM node) const
{
    const HTREEITEM parent = m_tree.GetParentItem(node);
    return parent ? parent : node;
}

void CDlgUnionList::UpdateItemButtons()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    const bool itemNode = selected && m_tree.GetParentItem(selected);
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
    for (HTREEITEM child; (child = m_tree.GetChildItem(first));)
        first = child;
    const UnionGroup* group = GroupOf(m_tree, GroupNodeOf(first));
    if (!group || first == GroupNodeOf(first))
        return false;
    const auto* firstItem = reinterpret_cast<const UnionItem*>(m_tree.GetItemData(first));
    for (size_t i = 0; i < group->items.size(); ++i)
        if (group->items[i].get() == firstItem)
            return IsRepeatedCondition(group->items, i, candidate);
    return false;
}

void CDlgUnionList::OnAdd()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(kOwnerRequest, kCandidateRequest, reinterpret_cast<LPARAM>(this));
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected || !m_candidate)
        return;
    if (HasConditionItems(*m_current) && IsRepeatedFrom(selected, *m_candidate)) {
        ::MessageBox(m_hWnd, "条件重复，请重新选择！", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const HTREEITEM groupNode = GroupNodeOf(selected);
    UnionGroup* group = GroupOf(m_tree, groupNode);
    auto copy = std::make_unique<UnionItem>();
    copy->CopyFrom(m_candidate);
    InsertItemNode(m_tree, groupNode, *copy);
    group->items.push_back(std::move(copy));
    m_tree.Expand(groupNode, TVE_EXPAND);
}

void CDlgUnionList::OnRemove()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected || !m_tree.GetParentItem(selected))
        return;  // groups stay
    UnionGroup* group = GroupOf(m_tree, m_tree.GetParentItem(selected));
    const auto* item = reinterpret_cast<const UnionItem*>(m_tree.GetItemData(selected));
    std::erase_if(group->items, [item](const auto& held) { return held.get() == item; });
    m_tree.DeleteItem(selected);
    UpdateItemButtons();
}

BOOL CDlgUnionList::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && message->wParam == VK_DELETE && message->hwnd == m_tree.m_hWnd) {
        OnRemove();
        return TRUE;
    }
    return CQuorBaseDialog::PreTranslateMessage(message);
}

void CDlgUnionList::OnJoin(UINT id)
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected)
        return;
    const HTREEITEM groupNode = GroupNodeOf(selected);
    UnionGroup* group = GroupOf(m_tree, groupNode);
    SetGroupJoin(*group, id == kAllOf);
    SetGroupNode(m_tree, groupNode, *group);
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
    UpdateUnionFile(m_path, [&](UnionConditionList& onDisk) { StoreUnionCondition(onDisk, *m_current, name); });
}

void CDlgUnionList::RemoveSaved(const UnionCondition* condition)
{
    const auto held = std::find_if(m_saved.begin(), m_saved.end(),
                                   [condition](const auto& saved) { return saved.get() == condition; });
    if (held == m_saved.end())
        return;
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
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(condition.get()));
    }
    m_list.SetCurSel(0);
    return TRUE;
}

void CSelUnionDlg::OnOK()
{
    const int row = m_list.GetCurSel();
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
    m_panel->RemoveSaved(reinterpret_cast<const UnionCondition*>(m_list.GetItemData(row)));
    m_list.DeleteString(UINT(row));
}
