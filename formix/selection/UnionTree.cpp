#include "UnionTree.h"

#include "UnionEditing.h"

#include <Expression.h>
#include <kxplat/CommCtrl.h>

#include <algorithm>

namespace union_tree {
int ItemImage(const UnionItem& item)
{
    return item.kind == -2 ? 3 : CExpression::GetKindImage(item.kind);
}
}  // namespace union_tree

std::string UnionTree::ItemText(const UnionItem& item)
{
    std::string text;
    item.GetText(text, UnionKindLabel(item.kind));
    return text;
}

void UnionTree::Fill(UnionCondition& condition)
{
    for (const auto& group : condition.groups) {
        const HTREEITEM groupNode = InsertGroupNode(*group);
        m_tree.SelectItem(groupNode);
        for (const auto& item : group->items)
            InsertItemNode(groupNode, *item);
        m_tree.Expand(groupNode, TVE_EXPAND);
    }
}

HTREEITEM UnionTree::GroupNodeOf(HTREEITEM node) const
{
    const HTREEITEM parent = m_tree.GetParentItem(node);
    return parent ? parent : node;
}

UnionGroup* UnionTree::GroupAt(HTREEITEM groupNode) const
{
    return reinterpret_cast<UnionGroup*>(m_tree.GetItemData(groupNode));
}

UnionItem* UnionTree::ItemAt(HTREEITEM itemNode) const
{
    return reinterpret_cast<UnionItem*>(m_tree.GetItemData(itemNode));
}

HTREEITEM UnionTree::InsertGroupNode(UnionGroup& group)
{
    const HTREEITEM node = m_tree.InsertItem("", 0, 0, TVI_ROOT, TVI_LAST);
    m_tree.SetItemData(node, reinterpret_cast<DWORD_PTR>(&group));
    ShowGroup(node, group);
    return node;
}

void UnionTree::ShowGroup(HTREEITEM groupNode, const UnionGroup& group)
{
    const int image = group.anyOf ? kAllOfImage : kAnyOfImage;
    m_tree.SetItemText(groupNode, group.description.c_str());
    m_tree.SetItemImage(groupNode, image, image);
}

HTREEITEM UnionTree::InsertItemNode(HTREEITEM groupNode, UnionItem& item)
{
    const int image = union_tree::ItemImage(item);
    const HTREEITEM node = m_tree.InsertItem(ItemText(item).c_str(), image, image, groupNode, TVI_LAST);
    m_tree.SetItemData(node, reinterpret_cast<DWORD_PTR>(&item));
    return node;
}

void UnionTree::AppendItem(HTREEITEM node, const UnionItem& item)
{
    const HTREEITEM groupNode = GroupNodeOf(node);
    auto copy = std::make_unique<UnionItem>();
    copy->CopyFrom(&item);
    InsertItemNode(groupNode, *copy);
    GroupAt(groupNode)->items.push_back(std::move(copy));
    m_tree.Expand(groupNode, TVE_EXPAND);
}

void UnionTree::RefreshItem(HTREEITEM itemNode)
{
    const UnionItem& item = *ItemAt(itemNode);
    const int image = union_tree::ItemImage(item);
    m_tree.SetItemText(itemNode, ItemText(item).c_str());
    m_tree.SetItemImage(itemNode, image, image);
}

bool UnionTree::RemoveSelectedItem()
{
    const HTREEITEM selected = Selected();
    if (!IsItemNode(selected))
        return false;
    const UnionItem* item = ItemAt(selected);
    std::erase_if(GroupAt(GroupNodeOf(selected))->items, [item](const auto& held) { return held.get() == item; });
    m_tree.DeleteItem(selected);
    return true;
}

void UnionTree::JoinSelectedGroup(bool allOf)
{
    const HTREEITEM selected = Selected();
    if (!selected)
        return;
    const HTREEITEM groupNode = GroupNodeOf(selected);
    UnionGroup& group = *GroupAt(groupNode);
    SetGroupJoin(group, allOf);
    ShowGroup(groupNode, group);
}

int LoadUnionTree(CTreeCtrl& tree, const std::string& path, UnionConditionList& owner,
                  std::vector<UnionCondition*>* automatic)
{
    static constexpr int kConditionImage = 9;
    HTREEITEM root = tree.GetRootItem();
    while (root && std::string(tree.GetItemText(root)) != "组合条件")
        root = tree.GetNextSiblingItem(root);
    if (!root)
        return 0;
    UnionFileContents contents = ReadUnionFile(path);
    if (contents.state != UnionFileState::kRead)
        return 0;
    for (auto& condition : contents.conditions) {
        const HTREEITEM node = tree.InsertItem(condition->name.c_str(), kConditionImage, kConditionImage, root, TVI_LAST);
        tree.SetItemData(node, reinterpret_cast<DWORD_PTR>(condition.get()));
        if (automatic)
            automatic->push_back(condition.get());
        owner.push_back(std::move(condition));
    }
    return 1;
}
