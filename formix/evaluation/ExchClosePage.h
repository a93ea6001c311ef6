// Page ③ of the system-test sheet: when open positions are closed.
#pragma once

#include "ExchPageBase.h"
#include "ExchSettings.h"

// Keeps its own copy of the closing settings. The controls are filled from it when the page
// becomes active and are copied back only by a successful SaveControls, so between the two
// Settings() returns the stored values, not what is being typed.
class CExchClosePage : public CExchPageBase {
public:
    enum {
        IDD = 136,
        kAfterBars = 1194, kAfterBarsCount = 1195,
        kTakeProfit = 1185, kTakeProfitPercent = 1189,
        kStopLoss = 1184, kStopLossPercent = 1188,
        kFallBack = 1186, kFallBackBars = 1190, kFallBackPercent = 1191,
        kSideways = 1187, kSidewaysBars = 1192, kSidewaysPercent = 1193,
    };

    explicit CExchClosePage(CWnd* parent) : CExchPageBase(IDD, parent) {}

    int SaveControls() override;
    int SetRecord(const ExchSettingsRecord* record) override;
    // Points into the page itself: valid as long as the page lives, and its contents change with
    // SetRecord and SaveControls.
    const ExchSettingsRecord* Record() const override { return &m_record; }
    const ExchCloseSettings& Settings() const { return m_record; }

    void OnSetActive(CPageBaseDialog* previous, int direction) override;
    int OnKillActive(int direction) override;

private:
    // The first failed check's message, null when all pass.
    const char* FailedCheck() const;
    std::string Text(UINT id) const;

    ExchCloseSettings m_record;
};
