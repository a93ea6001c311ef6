// The fee rate of the floating profit calculator, in per mille.
#pragma once

#include <QuorBaseDialog.h>

class CTaxDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CTaxDlg)
public:
    explicit CTaxDlg(CWnd* pParent = nullptr);

    // Set before the dialog shows; the edited rate after IDOK.
    float m_fRate = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

void RegisterTaxDlgResources();
