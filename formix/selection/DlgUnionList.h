// The combination panel: builds a combination condition from the owner's
// candidate items, saves it under a name into Union.exp and loads saved ones
// (CSelUnionDlg). A child window of its owner's dialog.
#pragma once

#include "UnionFile.h"
#include "UnionTree.h"

#include <QuorBaseDialog.h>
#include <kxplat/ListBox.h>
#include <kxplat/TreeCtrl.h>

#include <functional>
#include <memory>
#include <string>

class CDlgUnionList : public CQuorBaseDialog {
public:
    enum {
        IDD = 7077,
        kTree = 1802,
        kAdd = 1069,
        kChange = 1073,
        kRemove = 1016,
        kSave = 1017,
        kLoad = 1018,
        kAllOf = 1301,
        kAnyOf = 1302,
    };
    // Sent to the parent before an item is added, so that it sets the candidate.
    static constexpr UINT kOwnerRequest = WM_USER + 104;
    static constexpr WPARAM kCandidateRequest = 153;

    // An empty path means the settings folder's Union.exp.
    explicit CDlgUnionList(CWnd* parent, std::string unionPath = {});

    UnionCondition* GetCondition() { return m_current.get(); }
    void SetCandidate(UnionItem* candidate) { m_candidate = candidate; }
    void ReplaceCondition(const UnionCondition& condition);
    // 0 add, 1 change, 2 remove; other types change nothing.
    void EnableButton(int type, bool enable);
    static void FillTree(CTreeCtrl& tree, UnionCondition& condition) { UnionTree(tree).Fill(condition); }

    const UnionConditionList& Saved() const { return m_saved; }
    // Removes a saved condition here and in the file.
    void RemoveSaved(const UnionCondition* condition);

    // Asks for the name to save under, offering the proposed one; false on
    // cancel. The owner gives the library's name prompt.
    std::function<bool(CWnd* parent, std::string& name)> m_askName;
    // Edits an item with the condition picker in change mode; true on OK.
    std::function<bool(CWnd* parent, UnionItem& item)> m_editItem;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* message) override;

    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnRemove();
    afx_msg void OnJoin(UINT id);
    afx_msg void OnSave();
    afx_msg void OnLoad();
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    bool IsRepeatedFrom(HTREEITEM node, UnionItem& candidate) const;
    void UpdateItemButtons();

    CTreeCtrl m_tree;
    UnionTree m_view{m_tree};
    std::unique_ptr<UnionCondition> m_current;
    UnionItem* m_candidate = nullptr;
    UnionConditionList m_saved;
    std::string m_path;
};

// Lists the panel's saved conditions: OK loads the chosen one into the
// panel, "删除(&R)" removes it.
class CSelUnionDlg : public CQuorBaseDialog {
public:
    enum { IDD = 7123, kList = 10211, kDelete = 10212 };

    explicit CSelUnionDlg(CDlgUnionList* panel);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    CDlgUnionList* m_panel;
    CListBox m_list;
};
