// The ranges of an optimisation: which formula parameters vary and over
// which values. Edits a copy and writes it back only when the number of
// calculations stays below the limit.
#pragma once

#include "ExchSettings.h"

#include <QuorBaseDialog.h>

#include <cstdint>
#include <string>

class CDlgExchParamSet : public CQuorBaseDialog {
public:
    enum {
        IDD = 7122,
        kFirstCheck = 7082,     // + row
        kFirstLabel = 50011,    // + 10 x row + field
        kFirstField = 40011,    // + 10 x row: minimum, maximum, step
        kLastField = 40043,
        kCountText = 1416,
        kConfirm = 3,
        kRows = 4,
    };
    static constexpr int64_t kMostCalculations = 10000;

    CDlgExchParamSet(ExchOptParams* params, CWnd* parent);

    // 1 once a check box or a range field changed.
    int changed = 0;
    const ExchOptParams& Edited() const { return m_copy; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnRowCheck(UINT id);
    afx_msg void OnFieldChange(UINT id);
    afx_msg void OnConfirm();
    DECLARE_MESSAGE_MAP()

private:
    int32_t RowCount() const;
    void ShowRow(int row, bool show);
    void EnableRow(int row, bool enable);
    void ShowCount();
    std::string RangeFault() const;

    ExchOptParams* m_target;
    ExchOptParams m_copy;
    bool m_filling = false;  // fields set by the dialog itself are no edits
};
