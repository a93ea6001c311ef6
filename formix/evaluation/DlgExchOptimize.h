// The trading-system optimiser: tests every checked trading system on the
// same stocks, one after another, and shows each one's best run.
#pragma once

#include "DlgStockList.h"
#include "ExchBatchCalc.h"

#include <QuorBaseDialog.h>

#include <functional>
#include <vector>

class CDlgExchOptimize : public CQuorBaseDialog {
public:
    enum {
        IDD = 7124,
        kCandidates = 1104,
        kDefaultStrategy = 7106,
        kOwnStrategy = 7107,
        kPeriod = 7108,
        kFrom = 7109,
        kTo = 7110,
        kTarget = 7111,
        kProgress = 7113,
        kAllLocalData = 7114,
        kCheckAll = 7115,
        kHint = 7116,
        kStartStop = IDOK,
    };
    enum HostCode : uint32_t { kCurrentStock = 71 };

    // host: the window that answers "Compile Data"; formulas: the formula
    // manager's trading systems.
    CDlgExchOptimize(CWnd* parent, HWND host, std::vector<ExchFormulaListEntry> formulas);

    CExchBatchCalc& Batch() { return m_batch; }
    // Runs the test-stock dialog; replaced by tests.
    std::function<INT_PTR(CDlgStockList&)> runStockList = [](CDlgStockList& dialog) { return dialog.DoModal(); };

protected:
    BOOL OnInitDialog() override;
    // "开始" starts the batch, "停止" stops it.
    void OnOK() override;
    // Stops and waits for a running batch first; stays open when it cannot.
    void OnCancel() override;
    afx_msg void OnDefaultStrategy();
    afx_msg void OnOwnStrategy();
    afx_msg void OnCheckAll();
    afx_msg void OnAllLocalData();
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM value);
    DECLARE_MESSAGE_MAP()

private:
    void EnableDates();
    // Without test stocks the default strategy's stock; false, after saying
    // so, when there is none.
    bool HasTestStocks();
    void TakeChoices();
    void ShowRunning(bool running);

    HWND m_host;
    std::vector<ExchFormulaListEntry> m_formulas;
    CExchBatchCalc m_batch;
};
