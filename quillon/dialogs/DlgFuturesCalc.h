// The futures calculator: margins, fee, amounts, net profit and its rate and
// three reference closing prices of one trade of a contract variety.
#pragma once

#include "FuturesFeeTable.h"

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>

#include <memory>
#include <string>

class CDlgFuturesCalc : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgFuturesCalc)
public:
    // Loads the fee table (an empty path: Setting\FuturesCalc.ini); the
    // table is written back when the dialog goes.
    explicit CDlgFuturesCalc(CWnd* pParent = nullptr, const std::string& feeFile = {});
    ~CDlgFuturesCalc() override;

    BOOL OnInitDialog() override;
    // "计算(&S)": the dialog stays open.
    void OnOK() override;

    FuturesFeeTable& FeeTable() { return *m_table; }
    FuturesTrade m_trade;
    FuturesResult m_result;
    CComboBox m_varieties;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnVarietyChanged();
    void OnLong() { m_table->m_side = 0; }
    void OnShort() { m_table->m_side = 1; }
    void OnClear();
    // The fee table dialog; after OK the varieties are listed again.
    void OnEditTable();
    DECLARE_MESSAGE_MAP()

private:
    void FillVarieties();
    void Calculate();

    std::unique_ptr<FuturesFeeTable> m_table;
};

void RegisterFuturesCalcResources();
