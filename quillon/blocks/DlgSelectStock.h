// The stock picker: classifications, system blocks (a tree of block.def)
// and user blocks on the left, their securities on the right. The mode word
// decides what choosing does: overlay, open, return a code, a
// classification or block, or several securities.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>
#include <QuorTabCtrl.h>

#include <MarketRecords.h>
#include <SharedRecords.h>
#include <kxplat/ImageList.h>
#include <kxplat/TreeCtrl.h>

#include <string>
#include <vector>

// Mode word bits, tested in this order when a security is chosen.
enum StockPickMode : uint16_t {
    kPickOverlay = 0x100,
    kPickOpen = 0x200,
    kPickReturnCode = 0x800,
    kPickClassification = 0x1000,
    kPickMultiple = 0x2000,
};

struct DragDataRecord;

class CDlgSelectStock : public CQuorBaseDialog {
public:
    explicit CDlgSelectStock(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

    CQuorListCtrlBase m_stockList;
    CQuorListCtrlBase m_leftList;
    CQuorTabCtrl m_tabs;
    uint16_t m_wMode = 0;
    // The caller's record for modes 0x800 and 0x1000: kind at +0, choice at
    // +4, the code at +8, the name at +16.
    PageItem* m_pResultRecord = nullptr;
    uint16_t m_wMarketFilter = 0;
    std::vector<StockCodeInfo*>* m_pResultArray = nullptr;
    std::vector<std::string> m_blockGroups;
    CTreeCtrl m_blockTree;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSize(UINT nType, int cx, int cy) override;
    afx_msg void OnTabChange(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnTreeChange(NMHDR* pNotify, LRESULT* pResult);
    afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    enum Tab { kClassTab = 0, kSystemTab = 1, kUserTab = 2, kOverlayTab = 3 };

    bool BlocksMakeSense() const;
    void BuildBlockTree();
    void AddTabs();
    void ShowTab(int tab);
    void FillLeft(char listMode, const std::vector<std::pair<std::string, uint16_t>>& entries);
    std::vector<std::pair<std::string, uint16_t>> ClassificationEntries() const;
    std::vector<std::pair<std::string, uint16_t>> SystemBlockEntries() const;
    std::vector<std::pair<std::string, uint16_t>> UserBlockEntries() const;
    void ListStocks(const std::vector<StockCodeInfo*>& stocks);
    void OnLeftChosen(const std::string& text, uint16_t data);
    void ChooseStock(StockCodeInfo* stock);
    void CollectSelected();
    void LayOut();
    void RefreshOk();

    int m_nTab = kClassTab;
    bool m_bBlockTreeShown = false;
    CImageList m_treeImages;
};
