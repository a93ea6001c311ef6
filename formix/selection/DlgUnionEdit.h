// The combination editor: a name and groups of condition items, each group
// requiring all or any of its items, optionally within a range of days.
#pragma once

#include "UnionTree.h"

#include <QuorBaseDialog.h>
#include <kxplat/TreeCtrl.h>

#include <functional>
#include <memory>

class CDlgUnionEdit : public CQuorBaseDialog {
public:
    enum {
        IDD = 385,
        kName = 1321,
        kTree = 1802,
        kAllOf = 1301,
        kAnyOf = 1302,
        kChange = 1073,
        kAdd = 1069,
        kRemove = 1016,
    };

    // Edits the caller's condition; with a null condition it starts a new one,
    // which Condition() hands over after IDOK.
    CDlgUnionEdit(CWnd* parent, UnionCondition* condition);

    UnionCondition* Condition() { return m_condition; }
    std::unique_ptr<UnionCondition> TakeNewCondition() { return std::move(m_created); }

    // Edits an item with the condition picker in item-edit mode; true on OK.
    std::function<bool(CWnd* parent, UnionItem& item)> m_editItem;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnRemove();
    afx_msg void OnJoin(UINT id);
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateItemButtons();

    UnionCondition* m_condition;
    std::unique_ptr<UnionCondition> m_created;
    CTreeCtrl m_tree;
    UnionTree m_view{m_tree};
};
