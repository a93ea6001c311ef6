// The settings of a selection job: history period, stock range, exact
// ex-rights and marking results on the K line. Edits the caller's request
// and range list in place and writes them to the profile on closing.
#pragma once

#include <QuorBaseDialog.h>
#include <SelectionRecords.h>

#include <string>

class CDlgSelStockSetting : public CQuorBaseDialog {
public:
    enum {
        IDD = 7007,
        kStartDate = 1019,
        kEndDate = 1020,
        kHistory = 7048,
        kMarkHits = 7049,
        kExactRights = 7106,
        kChangeRange = 1654,
        kRangeNames = 1364,
    };
    // "Compile Data" codes of the host's range dialog.
    enum RangeCode : WPARAM { kReplaceRange = 1, kRangeRequest = 2, kCurrentRange = 3 };

    CDlgSelStockSetting(CWnd* parent, RangeList& ranges, CalcRequest& request, HWND host, std::string profile);

protected:
    BOOL OnInitDialog() override;
    // Cancel, Esc and the close box all confirm: the only way out.
    void OnCancel() override;
    void OnOK() override {}

    afx_msg void OnFlagCheck(UINT id);
    afx_msg void OnChangeRange();
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    uint16_t FlagOf(UINT checkBox) const;
    void ShowRangeNames();
    void EnableDates(bool enable);

    RangeList& m_ranges;
    CalcRequest& m_request;
    HWND m_host;
    std::string m_profile;
};
