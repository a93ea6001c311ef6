// Two small dialogs around the alarm manager: the alarm settings (period,
// sound file, the manager's options) and adding the host page's stock to an
// alarm condition.
#pragma once

#include "AlarmRecords.h"

#include <QuorBaseDialog.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <string>
#include <vector>

class CDlgAlarmMan;

// The period wraps: past 86400 to 1, at 0 or below to 86400.
int32_t WrapAlarmPeriod(int32_t period);

class CDlgAlarmParamSet : public CQuorBaseDialog {
public:
    enum { IDD = 7092, kSoundFile = 7076, kBrowse = 7055, kPeriod = 7077, kSpin = 7081, kShared = 7082,
           kSaveHits = 7083 };

    // Single mode edits `condition`; list mode (index not -1) the array's condition at index.
    CDlgAlarmParamSet(AlarmCondition* condition, AlarmConditionList* conditions, int index, uint16_t options,
                      CWnd* parent);

    int32_t m_period;
    std::string m_soundFile;
    bool m_shared;
    bool m_saveHits;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSpin(NMHDR* header, LRESULT* result);
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    bool ListMode() const { return m_index != -1 && m_conditions; }

    AlarmCondition* m_condition;
    AlarmConditionList* m_conditions;
    int m_index;
};

class CDlgAddStockToAlarm : public CQuorBaseDialog {
public:
    enum { IDD = 7110, kList = 7040, kStartToo = 7085, kAdd = 1, kNew = 3, kView = 5, kAddAndStart = 4 };
    // The host's "Compile Data" code that fills the page's stocks.
    static constexpr WPARAM kAskStocks = 32;

    CDlgAddStockToAlarm(CDlgAlarmMan& manager, CWnd* parent);

    const std::vector<int32_t>& Rows() const { return m_rows; }
    // Adds the first stock to the selected condition: 0 added, 1 already there, 2 failed.
    int AddStock();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAddAndStart();
    afx_msg void OnNew();
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnListFocus(NMHDR* header, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void EnableAdding(bool enable);
    void Add(bool start);
    std::string FirstCodeText() const;

    CDlgAlarmMan& m_manager;
    std::vector<int32_t> m_rows;
    std::vector<const StockCodeInfo*> m_stocks;
    CImageList m_images;
    CListCtrl m_list;
};

// The host page's stock into an alarm: the manager is made (hidden) when
// missing; without a stock on the page "没有加入！".
void RunAddStockToAlarm(CWnd* parent);
