// The two-step block wizard: pick a group and a block (or name a new one),
// then collect its stocks from the markets into an ordered list; "完成"
// rewrites the block's member file with that list.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

#include <MarketRecords.h>
#include <kxplat/ComboBox.h>
#include <kxplat/ListBox.h>

#include <string>
#include <vector>

class VLMBlockPPageBlock : public CQuorBaseDialog {
public:
    explicit VLMBlockPPageBlock(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void FillGroups();
    void FillBlocks(const std::string& group);

    CQuorListCtrlBase m_groupList;
    CQuorListCtrlBase m_blockList;
    std::vector<std::string> m_blockFileTitles;
    std::string m_strBlockName;
    std::string m_strGroupName;
    int m_bNewBlock = 0;
    int m_nReserved = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNewBlock();
    afx_msg void OnBlockItemChanged(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void EnableNameEdit(bool enable);
};

class VLMBlockPPageT : public CQuorBaseDialog {
public:
    explicit VLMBlockPPageT(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void LoadBlock(const std::string& name);
    std::vector<StockCodeInfo*> ChosenStocks() const;
    void FillFound();

    CComboBox m_marketList;
    CComboBox m_categoryList;
    CComboBox m_fieldList;
    std::string m_strFilter;
    CListBox m_foundList;
    CListBox m_chosenList;
    uint16_t m_wFirstMarket = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnMarketChanged();
    afx_msg void OnCategoryChanged();
    afx_msg void OnFilterChanged();
    afx_msg void OnAdd();
    afx_msg void OnAddAll();
    afx_msg void OnRemove();
    afx_msg void OnRemoveAll();
    afx_msg void OnUp();
    afx_msg void OnDown();
    DECLARE_MESSAGE_MAP()

private:
    void FillCategories();
    static void MoveEntry(CListBox& from, int index, CListBox& to);
    void Swap(int step);
};

class VLMBlockWIZDlg : public CQuorBaseDialog {
public:
    explicit VLMBlockWIZDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    std::string m_strGroupName;
    std::string m_strBlockName;
    VLMBlockPPageBlock m_blockPage;
    VLMBlockPPageT m_stockPage;
    std::vector<CWnd*> m_pages;
    std::vector<std::string> m_titles;
    int m_nMargin = 10;
    int m_nCurrent = 0;
    int m_nLast = 0;

protected:
    afx_msg void OnNext();
    afx_msg void OnBack();
    DECLARE_MESSAGE_MAP()

private:
    void AddPage(CWnd* page, const std::string& title);
    void ShowPage(int index);
    void RefreshButtons();
};
