// A tree control showing one combination condition: groups as roots, items
// as their children, each node's data the group or item it shows. Shared by
// the combination panel and the combination editor.
#pragma once

#include "UnionFile.h"

#include <UnionCondition.h>
#include <kxplat/TreeCtrl.h>

#include <string>
#include <vector>

class UnionTree {
public:
    static constexpr int kAllOfImage = 44;
    static constexpr int kAnyOfImage = 45;

    explicit UnionTree(CTreeCtrl& tree) : m_tree(tree) {}

    // Every group, selected in turn and expanded, with its items.
    void Fill(UnionCondition& condition);
    void Clear() { m_tree.DeleteAllItems(); }

    HTREEITEM Selected() const { return m_tree.GetSelectedItem(); }
    bool IsItemNode(HTREEITEM node) const { return node && m_tree.GetParentItem(node); }
    // The node itself for a group node, else its parent.
    HTREEITEM GroupNodeOf(HTREEITEM node) const;
    UnionGroup* GroupAt(HTREEITEM groupNode) const;
    UnionItem* ItemAt(HTREEITEM itemNode) const;

    // Appends a copy of the item to the node's group and shows it.
    void AppendItem(HTREEITEM node, const UnionItem& item);
    void RefreshItem(HTREEITEM itemNode);
    // Removes the selected item; a group is never removed.
    bool RemoveSelectedItem();
    // The selected node's group requires all or any of its items.
    void JoinSelectedGroup(bool allOf);

    static std::string ItemText(const UnionItem& item);

private:
    HTREEITEM InsertGroupNode(UnionGroup& group);
    HTREEITEM InsertItemNode(HTREEITEM groupNode, UnionItem& item);
    void ShowGroup(HTREEITEM groupNode, const UnionGroup& group);

    CTreeCtrl& m_tree;
};

// Inserts the conditions of a Union.exp file under the tree's root named
// "组合条件" (icon 9, item data the condition, which `owner` keeps), and
// appends each to `automatic` when given. 1 when read; 0 when the file is
// missing or unreadable or the tree has no such root.
int LoadUnionTree(CTreeCtrl& tree, const std::string& path, UnionConditionList& owner,
                  std::vector<UnionCondition*>* automatic = nullptr);
