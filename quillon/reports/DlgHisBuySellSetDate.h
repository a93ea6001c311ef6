// The day picker of the order-book detail and the history window, and the
// flag wait that the price alarm list shares.
#pragma once

#include <QuorBaseDialog.h>

#include <atomic>
#include <cstdint>
#include <ctime>

class CDlgHisBuySellSetDate : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgHisBuySellSetDate)
public:
    explicit CDlgHisBuySellSetDate(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Set before DoModal, read after it.
    int64_t m_time = 0;
};

// The flag other threads of the price alarm list read while the GUI thread
// writes it.
std::atomic<int32_t>& AlarmWaitFlag();
// Stores the value into the flag and waits (200 ms a pass, at most 100
// passes) until it stays there; paint and timer messages run meanwhile.
void WaitForFlagValue(int32_t value);
