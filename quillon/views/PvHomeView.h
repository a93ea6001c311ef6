// The hot-block home page: four fixed panes, a sort-field ranking above the
// report of the security it focuses on the left and the lead-indicator
// charts of the two exchanges on the right.
#pragma once

#include "ViewCutPage.h"

class CPvHomeView : public CViewCutPage {
    DECLARE_DYNCREATE(CPvHomeView)
public:
    void OnInitialUpdate() override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    // The panes keep their own securities.
    int ChangeStockAll(int, const StockCodeInfo*, int) override { return 0; }
    uint8_t GetStartState() const { return m_nStartState; }

    static constexpr int kSideWidth = 300;
    static constexpr int kLeadWidth = 100;

protected:
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    BOOL CreatePanes();
    void ShowPaneRecord(CViewCutPage& pane, const PageItem& record);
    UINT_PTR StartTimerId() const { return reinterpret_cast<UINT_PTR>(this); }
    UINT_PTR FollowTimerId() const { return reinterpret_cast<UINT_PTR>(this) + 1; }

    uint8_t m_nStartState = 0;
};
