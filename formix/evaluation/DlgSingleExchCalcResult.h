// The result of one system-test run: summary, details, trades, settings and
// the closing notice on five tabs, the stocks' results below. Modeless and
// kept: closing only hides it.
#pragma once

#include "ExchReportEdit.h"

#include <QuorBaseDialog.h>

#include <cstdint>

class CExchCalcMain;
class CListCtrl;
class CTabCtrl;

class CDlgSingleExchCalcResult : public CQuorBaseDialog {
public:
    enum {
        IDD = 7120,
        kTabs = 7038,
        kTrades = 7088,
        kStocks = 7089,
        kSave = 7056,
        kClose = 7087,
        kReport = 50004,
    };
    enum Tab { kSummaryTab, kDetailsTab, kTradesTab, kSettingsTab, kNoticeTab };

    // Creates the modeless window from its template.
    explicit CDlgSingleExchCalcResult(CWnd* parent);

    // Null takes the current calculation; -1 without any.
    int Initialise(CExchCalcMain* calc, int32_t runIndex);
    // Fills the window for a run and shows it; a missing run changes nothing.
    void Show(int32_t runIndex);

    CExchReportEdit& Report() { return m_report; }
    CListCtrl& TradeList() const;
    CListCtrl& StockList() const;
    CTabCtrl& Tabs() const;

protected:
    void OnCancel() override;
    void OnOK() override {}
    void OnSize(UINT nType, int cx, int cy) override;
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    afx_msg void OnStockClick(NMHDR* header, LRESULT* result);
    afx_msg void OnSave();
    afx_msg void OnCloseWindow();
    DECLARE_MESSAGE_MAP()

private:
    void ShowCurrentTab();
    void Layout();
    bool ManyStocks() const;

    CExchReportEdit m_report;
    CExchCalcMain* m_calc = nullptr;
    int32_t m_run = 0;
};
