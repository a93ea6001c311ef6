// The formula picker of the feature dialogs: a tab control whose four tabs
// re-filter one embedded formula tree copied from the formula manager's
// trees, with the selection's own roots: the combination conditions of
// Union.exp ("组合条件") and the field conditions ("当前<基本面/行情>选股").
#pragma once

#include "UnionFile.h"

#include <FormulaTree.h>
#include <QuorTabCtrl.h>

#include <memory>
#include <string>
#include <vector>

class CFormulaSelTab : public CQuorTabCtrl {
public:
    enum { kTreeId = 1001, kTabCount = 4 };
    enum RootKind : int { kCombinationRoot = 17, kFieldRoot = 18 };

    CFormulaSelTab();
    ~CFormulaSelTab() override;

    // Takes over the dialog's tab control: the four tabs and the tree below
    // the strip.
    BOOL SubclassTabs(UINT id, CWnd* parent);
    // The embedded tree while its window exists.
    CFormulaTree* GetTree() const;
    // The copy filter of a tab.
    static int TabFilter(int tab);
    // Drops every tab but the first.
    void KeepFirstTabOnly();

    // Empties the tree and copies every tree of the formula manager into it.
    void FillFromManager(int filter);
    // Empties the tree and forgets its combinations.
    void Empty();
    // Appends a copy of the manager's tree of one kind.
    void AppendManagerTree(int kind, int filter);
    void Refilter(int tab);

    HTREEITEM AddRoot(RootKind kind);
    HTREEITEM FindRoot(RootKind kind) const;
    // 17 or 18 for the selection's roots, else 0.
    int RootKindOf(HTREEITEM item) const;

    // The Union.exp the combinations come from and go to; empty: the
    // settings folder's.
    void SetUnionPath(std::string path) { m_unionPath = std::move(path); }
    std::string UnionPath() const;
    // A new combination is written by the next store; one read from the
    // file only when it changes.
    HTREEITEM AddCombination(std::unique_ptr<UnionCondition> condition, bool fromFile = false);
    // The combination shown by the item, null for any other item.
    UnionCondition* CombinationAt(HTREEITEM item) const;
    // The item's combination changed (or is new): the next store writes it.
    void MarkChanged(HTREEITEM item);
    void RemoveCombination(HTREEITEM item);
    void RefreshCombinationText(HTREEITEM item);
    // Writes this picker's changes into Union.exp as it stands on disk.
    bool StoreCombinations();

protected:
    afx_msg void OnSelChange(NMHDR* header, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy) override;
    afx_msg void OnDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    struct Combination {
        HTREEITEM item;
        std::unique_ptr<UnionCondition> condition;
        std::string storedName;  // the name it has in the file, empty when new
        bool changed = false;
    };
    class Tree;

    void PlaceTree();
    void ForgetCombinations();
    std::vector<Combination>::const_iterator FindCombination(HTREEITEM item) const;

    std::unique_ptr<Tree> m_tree;
    std::vector<Combination> m_combinations;
    std::vector<std::string> m_removedNames;
    std::string m_unionPath;
};

// The combination file service of the selection dialogs. mode 0 stores the
// picker's changes, otherwise loads the file's conditions under the
// "组合条件" root (and appends each to `automatic` when given). An empty
// file name is the settings folder's Union.exp. 1 when done; 0 when the file
// cannot be read or written or the tree has no such root.
int LoadSaveUnionTree(int mode, CFormulaSelTab& tabs, const std::string& fileName,
                      std::vector<UnionCondition*>* automatic);
