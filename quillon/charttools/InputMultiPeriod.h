// "请输入分析周期": the length of the multi-period K-line, in days or, with
// "多分钟线", in minutes. The values live in the application profile's
// section "多日线天数", where the K-line pages read them.
#pragma once

#include <QuorBaseDialog.h>

class CInputMultiPeriod : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CInputMultiPeriod)
public:
    explicit CInputMultiPeriod(CWnd* pParent = nullptr);

    int m_nNumber = 0;
    int m_bMultiMinute = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMultiMinuteClicked();
    DECLARE_MESSAGE_MAP()

private:
    // The stored number of the current kind, and its unit label.
    void LoadStoredNumber();
};
