// "成本分布设置": the algorithm of the day's cost and the day counts of the
// two cost-distribution styles. Every change redraws the active K-line
// page's cost distribution and is saved at once.
#pragma once

#include <QuorBaseDialog.h>
#include <SettingsListBox.h>

#include <kxplat/TabCtrl.h>

// Redraws the cost distribution of the active page's K-line analysis.
void RefreshActiveMoveCost();

class CMoveCostDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CMoveCostDlg)
public:
    enum Style { kFire = 0, kActivity = 1 };

    explicit CMoveCostDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CSettingsListBox& List() { return m_list; }
    CTabCtrl& Tabs() { return m_tabs; }
    // The style of the selected tab.
    Style SelectedStyle() const;
    void FillList(Style style);

protected:
    void OnTabChange(NMHDR* pNotify, LRESULT* pResult);
    void OnAverage();
    void OnTriangle();
    void OnAdd();
    void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    void AfterChange();

    CTabCtrl m_tabs;
    CSettingsListBox m_list;
};
