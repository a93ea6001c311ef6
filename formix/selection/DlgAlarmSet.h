// The alarm condition editor: the formula or combination condition watched,
// the stocks or the block, the name and the behaviour flags. It works on
// copies and writes them back on OK only.
#pragma once

#include "AlarmRecords.h"
#include "FormulaSelTab.h"

#include <QuorBaseDialog.h>
#include <kxplat/ComboBox.h>
#include <kxplat/Edit.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <memory>
#include <string>
#include <vector>

class CExpression;

// "Compile Data" 23 to the host: offer a key to its keyboard wizard on
// behalf of the window (the page frame's record).
struct AlarmKeyRequest {
    CWnd* window;
    MSG* message;
};

class CDlgAlarmSet : public CQuorBaseDialog {
public:
    enum {
        IDD = 290,
        kFormulaTabs = 1080,
        kNotes = 7051,
        kPeriod = 1341,
        kName = 1089,
        kAddStock = 1014,
        kRemoveStock = 1016,
        kStocks = 1335,
        kWatchBlock = 1521,
        kBlocks = 1405,
        kSound = 1496,
        kPopUp = 1498,
        kKeepWatching = 1427,
        kAdvanced = 3,
        kDescriptionArea = 1093,
        kDescription = 1001,
    };
    // WM_USER+104 from the formula tree: wParam says what was chosen.
    static constexpr UINT kChosenMessage = WM_USER + 104;
    static constexpr WPARAM kChoseFormula = 0x800000;
    static constexpr WPARAM kChoseUnion = 0x8000000;
    enum HostCode : WPARAM { kFindStock = 19, kKeyboard = 23, kBlockNames = 24, kBlockMembers = 30, kBlockSize = 31 };

    CDlgAlarmSet(CWnd* parent, AlarmCondition& condition, const StockCodeInfo* presetStock, CWnd* manager);

    bool m_changeMode = false;

    const std::vector<const StockCodeInfo*>& WorkStocks() const { return m_workStocks; }
    // A stock from the keyboard wizard or the preset one; refused when its
    // code is already listed, whatever its market.
    void AddStock(const StockCodeInfo* stock);
    void RemoveSelectedStock();
    void SetBlockMode(bool on);
    void ChooseFormula(const CExpression& formula);
    void ChooseUnion(const UnionCondition& condition);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnOK() override;
    afx_msg void OnAddStockButton();
    afx_msg void OnRemoveStock();
    afx_msg void OnWatchBlock();
    afx_msg void OnBlockChange();
    afx_msg void OnBlockFocus();
    afx_msg void OnNameChange();
    afx_msg void OnAdvanced();
    afx_msg void OnStockClick(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnChosen(WPARAM what, LPARAM argument);
    afx_msg LRESULT OnDragData(WPARAM, LPARAM argument);
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    void FillFormulaTree();
    // A condition that watches a formula shows it chosen.
    void SelectItemFormula();
    void FillStockList();
    void SelectStockRow(int row);
    void UpdateButtons();
    void TakeBlock(const std::string& name);
    void LoadBlockMembers();

    AlarmCondition& m_condition;
    const StockCodeInfo* m_presetStock;
    CWnd* m_manager;
    int32_t m_kind;
    std::unique_ptr<UnionItem> m_workItem;
    std::unique_ptr<UnionCondition> m_workUnion;
    std::vector<const StockCodeInfo*> m_workStocks;
    std::string m_blockName;
    int m_selectedStock = -1;
    CImageList m_images;
    CFormulaSelTab m_tabs;
    CListCtrl m_stockList;
    CComboBox m_blockCombo;
    CEdit m_description;
};
