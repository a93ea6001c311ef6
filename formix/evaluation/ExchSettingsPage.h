// Page ⑤ of the system-test sheet: the whole test summed up, and the
// optimisation ranges of the formula's parameters.
#pragma once

#include "ExchPageBase.h"
#include "ExchReportEdit.h"
#include "ExchSettings.h"

class CExchSettingsPage : public CExchPageBase {
public:
    enum { IDD = 138, kReportFrame = 1409, kReport = 50000, kOptimise = 1403, kSaveDefault = 1334 };

    explicit CExchSettingsPage(CWnd* parent) : CExchPageBase(IDD, parent) {}

    int SetRecord(const ExchSettingsRecord* record) override;
    const ExchSettingsRecord* Record() const override { return &m_record; }
    const ExchOptParams& Settings() const { return m_record; }
    CExchReportEdit& Report() { return m_report; }

    int OnInitPage() override;
    void OnSetActive(CPageBaseDialog* previous, int direction) override;
    int OnKillActive(int direction) override;

protected:
    afx_msg void OnOptimise();
    DECLARE_MESSAGE_MAP()

private:
    // The current calculation, else the sheet's own made current; null without either.
    CExchCalcMain* TakeCalc() const;
    void WriteReport();

    ExchOptParams m_record;
    CExchReportEdit m_report;
};
