// The alarm manager: the formula alarm conditions, the run list the host's
// alarm thread evaluates, and the hits it reports back. One per process,
// hidden rather than destroyed when closed so the alarms keep running.
#pragma once

#include "AlarmRecords.h"

#include <QuorBaseDialog.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The list's type text: the item's formula, "组合条件" or "不可知的类型".
std::string AlarmConditionType(const AlarmCondition& condition);
// The numbered group and item text of a combination condition; empty for null.
std::string GetUnionText(const UnionCondition* condition);

class CDlgAlarmMan : public CQuorBaseDialog {
public:
    enum {
        IDD = 289,
        kConditionList = 1349,
        kHitList = 1219,
        kAdd = 1014,
        kEdit = 1073,
        kDelete = 1016,
        kHide = 1819,
        kAnalysis = 1747,
        kDeleteHit = 1017,
        kSettings = 1748,
        kStartStop = 1529,
        kMenu = 7093,
        kImages = 7107,
    };
    enum MenuCommand : UINT {
        kMenuActivateAll = 7094,
        kMenuScreenAll = 7095,
        kMenuActivateCurrent = 7096,
        kMenuScreenCurrent = 7097,
        kMenuClose = 7098,
        kMenuEdit = 7099,
        kMenuAdd = 7100,
        kMenuDelete = 7101,
        kMenuStop = 7104,
        kMenuStart = 7105,
        kMenuDeleteHit = 7111,
        kMenuDeleteAllHits = 7112,
        kMenuCloseHits = 7113,
    };
    // "Compile Data" codes the manager answers.
    enum AnswerCode : WPARAM {
        kRecordHit = 0,
        kAddStock = 1,
        kAddConditionFor = 2,
        kSelectCondition = 3,
        kNameExists = 4,
        kShow = 5,
        kStartWithSelected = 6,
        kAnalyseCondition = 7,
        kActivateNamed = 8,
        kScreenNamed = 9,
    };
    // "Compile Data" codes the manager sends to its host.
    enum HostCode : WPARAM {
        kHostResume = 25,
        kHostPause = 26,
        kHostRegister = 28,
        kHostStopSound = 29,
    };

    // The nested dialogs. editCondition edits a condition in place (change
    // mode when the condition is already listed) and answers OK;
    // openSettings answers OK and whether one sound file is shared.
    struct Dialogs {
        std::function<bool(CDlgAlarmMan&, AlarmCondition&, const StockCodeInfo* stock, bool change)> editCondition;
        std::function<bool(CDlgAlarmMan&, int index, bool& sharedSound)> openSettings;
        std::function<void(CDlgAlarmMan&, const std::string* conditionFilter)> openAnalysis;
    };

    // An empty folder means the settings folder. The window is created hidden.
    explicit CDlgAlarmMan(CWnd* parent, std::string settingsFolder = {});
    ~CDlgAlarmMan() override;

    static Dialogs& NestedDialogs();
    static Dialogs DefaultDialogs();

    // Rebuilds the run list (bracketed while the alarms run); activates or
    // screens one condition (index) or all (-1); keepActivated leaves the
    // activation bits alone. 0 for an index outside the list.
    int SetAlarmState(bool on, int index, bool keepActivated);
    void StartAlarms();
    void StopAlarms();
    void AddCondition(const StockCodeInfo* stock);
    void EditCondition();
    void DeleteCondition();
    void DeleteHits(bool all);
    void SaveConditions();
    void SaveHits();

    const AlarmConditionList& Conditions() const { return m_conditions; }
    AlarmConditionList& Conditions() { return m_conditions; }
    const AlarmHitList& Hits() const { return m_hits; }
    const std::vector<AlarmRunEntry*>& RunList() const { return m_runList; }
    uint16_t Options() const { return m_options; }
    void SetOptions(uint16_t options) { m_options = options; }
    int SelectedCondition() const { return m_selectedCondition; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id) override;
    afx_msg void OnShowWindow(BOOL show, UINT status) override;
    afx_msg void OnMenuCommand(UINT id);
    afx_msg void OnStartStop();
    afx_msg void OnSettings();
    afx_msg void OnAnalysis();
    afx_msg void OnHideConditions();
    afx_msg void OnConditionClick(NMHDR* header, LRESULT* result);
    afx_msg void OnConditionDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnConditionRightClick(NMHDR* header, LRESULT* result);
    afx_msg void OnHitClick(NMHDR* header, LRESULT* result);
    afx_msg void OnHitDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnHitRightClick(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    struct RunSlot {
        std::unique_ptr<AlarmRunEntry> entry;
        std::unique_ptr<CalcRequest> request;
    };

    void SetUpLists();
    void LoadConditions();
    void LoadHits();
    void FillConditionList();
    void FillHitList(bool append);
    void SelectConditionRow(int row);
    void BuildRunList();
    void FreeRunList();
    void RebuildRunList();
    // Runs `change` between "pause" and "resume" while the alarms run.
    void Bracketed(const std::function<void()>& change);
    void SyncRunFlags();
    LRESULT RecordHit(AlarmHit* hostHit);
    LRESULT AddStockToSelected(const StockCodeInfo* stock);
    int FindCondition(const std::string& name) const;
    void UpdateConditionButtons(bool conditionsFocused);
    void ShowMenu(int popup);
    bool Running() const { return AlarmRunning != 0; }

    std::string m_conditionPath;
    std::string m_infoPath;
    AlarmFileState m_conditionFileState = AlarmFileState::kMissing;
    AlarmFileState m_infoFileState = AlarmFileState::kMissing;
    AlarmConditionList m_conditions;
    AlarmHitList m_hits;
    std::vector<RunSlot> m_runSlots;
    std::vector<AlarmRunEntry*> m_runList;  // the host reads this array
    uint16_t m_options = kAlarmInitialOptions;
    int m_selectedCondition = -1;
    int m_selectedHit = -1;
    CImageList m_images;
    CListCtrl m_conditionList;
    CListCtrl m_hitList;
};

// The process-wide manager, created on first use with the parent given then.
CDlgAlarmMan* GetAlarmManager(CWnd* parent);
// Shows the manager (created when missing).
CDlgAlarmMan* OpenAlarmManager(CWnd* parent);
// Destroys the manager; its hits are saved.
void ReleaseAlarmManager();
