// The block manager: categories, their blocks and a block's members, with
// which the user keeps the watch list and the user blocks. Other dialogs
// and pages run it as their block chooser; the mode value decides caption,
// layout, the live commands and what OK does.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

#include <MarketRecords.h>
#include <kxplat/ComboBox.h>

#include <string>
#include <vector>

// A forward declaration is enough because AddWizardStock takes the record by reference; a source
// file that reads its fields needs the full definition.
struct DragDataRecord;

class CDlgAddToBlock : public CQuorBaseDialog {
public:
    CDlgAddToBlock(int32_t mode, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    // MFC calls this before a message is dispatched, including keystrokes meant for the child
    // controls. Returning TRUE swallows the message, so whatever is not handled here has to go on
    // to the base class.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

    // The list controls and the combo box are members by value: the objects live as long as the
    // dialog object, but their windows exist only while the dialog window does.
    CQuorListCtrlBase m_blockList;
    std::string m_strBlockInfo;
    CQuorListCtrlBase m_codeList;
    CQuorListCtrlBase m_categoryList;
    int32_t m_nMode = 0;
    std::string m_strPreviousLabel;
    // A raw pointer does not keep the window alive, so the parent has to outlast every use of it.
    CWnd* m_pParentWnd = nullptr;
    CComboBox m_columnGroups;
    std::string m_strCategory;
    std::vector<std::string> m_systemCategories;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    // The label edit handlers return nothing; their answer to the control goes out through
    // pResult.
    afx_msg void OnBeginBlockEdit(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnEndBlockEdit(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnBeginCategoryEdit(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnNewBlock();
    afx_msg void OnRenameBlock();
    afx_msg void OnEmptyBlock();
    afx_msg void OnDeleteBlock();
    afx_msg void OnAddCode();
    afx_msg void OnDeleteCode();
    afx_msg void OnBlockWizard();
    afx_msg void OnColumnGroupChanged();
    DECLARE_MESSAGE_MAP()

private:
    void FillColumnGroups();
    std::string CaptionOfMode() const;
    void RebuildCategories();
    void LoadBlocks(const std::string& category);
    void LoadMembers(const std::string& block);
    void RefreshButtons();
    void LayOutLists();
    void ShowBlockInfo(const std::string& block, int count);
    // Returns a copy, so the name stays usable after the list has been refilled or the row
    // deleted.
    std::string SelectedBlock() const;
    std::string SelectedCategory() const;
    bool IsUserCategory(const std::string& category) const;
    bool IsSystemCategory(const std::string& category) const;
    bool BlockListHolds(const std::string& name) const;
    bool CodeListHolds(const std::string& name) const;
    void AppendToCodeList(StockCodeInfo* stock);
    bool RenameBlock(const std::string& oldName, const std::string& newName);
    void DeleteCategory();
    LRESULT DropBlocks(WPARAM kind, const POINT& screenPoint);
    void AddWizardStock(const DragDataRecord& record);
    void OnCategorySelected(const std::string& category);
    void OnBlockDoubleClick();
    void OpenSecurity(StockCodeInfo* stock);
};

// The new-name prompt of the block manager.
class CDlgNewName : public CQuorBaseDialog {
public:
    explicit CDlgNewName(CWnd* pParent = nullptr);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // Once DoModal has returned the controls are gone, so a caller can read the outcome only from
    // these members.
    std::string m_strName;
    int m_nRadio = 1;  // 0 "新建自选", 1 "新建板块"
    BOOL m_bValidate = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
