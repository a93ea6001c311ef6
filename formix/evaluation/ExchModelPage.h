// Page ④ of the system-test sheet: one stock at a time or the whole market
// with its holding limits, the capital, the fee rate and the test stocks.
#pragma once

#include "ExchPageBase.h"
#include "ExchSettings.h"

#include <SelectionRecords.h>

#include <functional>
#include <string>
#include <vector>

class CExpression;
class CListCtrl;
struct NMHDR;

class CExchModelPage : public CExchPageBase {
public:
    enum {
        IDD = 137,
        kPerStock = 1842, kWholeMarket = 1843,
        kHeldLabel = 1888, kMaxHeld = 1847, kHeldUnit = 1889, kBuyGroup = 1890,
        kBuyAll = 1166, kBuyAtMost = 1845, kMaxBuys = 1846, kBuysUnit = 1892,
        kRankLabel = 1891, kRandom = 1856, kByIndicator = 106, kDescending = 1874, kAscending = 1794, kSortText = 1873,
        kCapitalLabel = 1372, kCapital = 1163, kYuan = 32804, kFeeLabel = 1373, kFee = 1164,
        kStocks = 1335, kAdd = 1014, kRemove = 1016, kGroups = 1654, kGroupNames = 1364,
    };
    enum HostCode : uint32_t {
        kSetGroups = 1, kOpenRanges = 2, kGetGroups = 3, kFindStock = 19, kKeyboard = 23, kGroupStocks = 67,
    };

    explicit CExchModelPage(CWnd* parent) : CExchPageBase(IDD, parent) {}

    int SaveControls() override;
    int SetRecord(const ExchSettingsRecord* record) override;
    const ExchSettingsRecord* Record() const override { return &m_record; }
    const ExchTestSettings& Settings() const { return m_record; }
    const std::vector<StockCodeInfo*>& Stocks() const { return m_stocks; }

    int OnInitPage() override;
    void OnSetActive(CPageBaseDialog* previous, int direction) override;
    int OnKillActive(int direction) override;

    // 1 when the stock joined the list.
    int AddStock(StockCodeInfo* stock);
    void RemoveStock(int index);
    CListCtrl& List() const;

    // The formula manager's indicator picker; replaced by tests. Null when cancelled.
    std::function<CExpression*(CWnd* parent)> pickIndicator;

protected:
    afx_msg void OnModel();
    afx_msg void OnBuyMode() {}
    afx_msg void OnRandom();
    afx_msg void OnByIndicator();
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnGroups();
    afx_msg void OnRowClick(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM value);
    afx_msg LRESULT OnCompileDragData(WPARAM code, LPARAM record);
    DECLARE_MESSAGE_MAP()

private:
    HWND Host() const;
    intptr_t AskHost(uint32_t code, intptr_t argument) const;
    void LoadControls();
    void FillList();
    void ShowSortChoice();
    void UpdateRemove();
    void Show(UINT id, bool shown);
    std::string Text(UINT id) const;

    ExchTestSettings m_record;
    std::vector<StockCodeInfo*> m_stocks;
    RangeList m_groups;  // the test groups, as the host's range dialog speaks them
    int m_clicked = -1;
};
