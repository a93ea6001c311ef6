// The futures fee table editor: a variety's margin rate, fee and lot size,
// and the profit and loss percentages, edited in the calculator's table.
#pragma once

#include "FuturesFeeTable.h"

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>

#include <string>

class CDlgFuturesSetting : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgFuturesSetting)
public:
    explicit CDlgFuturesSetting(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // Stores the shown values; an invalid field keeps the dialog open and
    // stores nothing.
    void OnOK() override;

    FuturesFeeTable* m_pTable = nullptr;  // not owned
    int m_nCurrent = -1;
    CComboBox m_names;

    // "%.3f" (or "%.2f") without trailing zeros and point: 5.000 -> "5".
    static std::string TrimmedNumber(float value, int decimals = 3);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnVarietyChanged();
    void OnAddVariety();
    void OnDeleteVariety();
    DECLARE_MESSAGE_MAP()

private:
    void FillNames();
    void ShowVariety();
    // The field's number; false (with the message) when it is not digits and ".".
    bool ReadNumber(UINT id, const char* refusal, float& value);
};

void RegisterFuturesSettingResources();
