// The test stocks of the optimiser's own strategy: the fixed stock first,
// then the chosen ones; stocks come from the host's keyboard stock picker.
#pragma once

#include <QuorBaseDialog.h>

#include <MarketRecords.h>

#include <vector>

class CListCtrl;

// Test stocks are told apart by their six code characters alone, whatever the market.
bool SameStockCode(const StockCodeInfo& a, const StockCodeInfo& b);

// What the host's keyboard stock picker reads with "Compile Data" 23.
struct ExchKeyRequest {
    CWnd* window;
    MSG* message;
};

class CDlgStockList : public CQuorBaseDialog {
public:
    enum { IDD = 7125, kList = 7040, kAdd = IDCANCEL, kRemove = 3 };
    enum HostCode : uint32_t { kFindStock = 19, kKeyboard = 23 };

    CDlgStockList(CWnd* parent, HWND host);

    StockCodeInfo* fixedStock = nullptr;
    std::vector<StockCodeInfo*> stocks;  // the chosen ones, without the fixed stock

    CListCtrl& List() const;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    // "加入" carries the cancel id, so Escape opens the picker too.
    void OnCancel() override;
    afx_msg void OnRemove();
    afx_msg LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool AskPicker(MSG& message);
    void AddRow(const StockCodeInfo& stock);

    HWND m_host;
};
