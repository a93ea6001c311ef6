// The information-grade application wizard (dialog 10271): the user sees his
// grade, the services of each grade, chooses how to obtain a grade, a grade
// and a period, accepts the grade's agreement and applies. Steps: -1 loading,
// 0 services per grade, 1 mode, grade and period, 2 confirmation.
#pragma once

#include "InfoSrvTables.h"
#include "ServiceCodeMap.h"

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>
#include <kxplat/ListCtrl.h>

#include <cstdint>
#include <map>
#include <string>

class CCommDataManager;
struct CommNotify;

// A message box the wizard shows through its own message (WM_USER+1000).
struct WizardMessageBlock {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style = 0;
};

// lParam of wizard code 2: the agreement to confirm before the agreement action.
struct WizardAgreement {
    CWnd* parent = nullptr;
    std::string text;
    std::string title;
};

class CZiXunUserGrade : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CZiXunUserGrade)
public:
    enum : UINT { WM_WIZARD_MESSAGE = WM_USER + 1000 };
    enum WizardCode : int {
        kNothing = 0,
        kShowAndClose = 1,
        kAgreement = 2,
        kAskAndClose = 3,
        kDataIn = 4,
        kIndexQuery = 5
    };

    explicit CZiXunUserGrade(CWnd* parent);
    ~CZiXunUserGrade() override;

    // Keeps the manager for every later request and runs the dialog.
    virtual INT_PTR RunModal(CCommDataManager* manager, CWnd* launcher);
    LRESULT PostWizardMessage(const std::string& text, int send, int code);
    void RequestRanks();
    void RequestIndexRank(double value);
    // 0 always; a "2003" payload of another length closes the wizard.
    int CheckAnswer(const uint8_t* payload, int32_t length);
    // Mode 0 sets, 1 appends, 2 appends on a new line.
    void SetItemText(UINT id, const std::string& text, int mode);

    BOOL OnInitDialog() override;
    uint32_t RequesterKey() const { return m_hWnd.id; }
    int StepNumber() const { return m_nStep; }

protected:
    afx_msg void OnBack();
    afx_msg void OnNext();
    afx_msg void OnExit();
    afx_msg void OnUpdateInfo();
    afx_msg void OnAutoPromptClicked();
    afx_msg void OnSelchangeMode();
    afx_msg void OnSelchangeGrade();
    afx_msg void OnFeeListClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnCommissionListClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnServiceListNotify(NMHDR* notify, LRESULT* result);
    afx_msg LRESULT OnWizardMessage(WPARAM code, LPARAM lParam);
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    int ShowStep();
    int ShowConfirmation();
    void ShowServiceIntroduction();
    void HideStepControls();
    void ShowControl(UINT id, bool show);
    void EnableControl(UINT id, bool enable);
    void SelectHighestOpenGrade(bool exact);
    void SendApplication(int32_t grade, const std::string& fee);
    void StoreAnswer(const uint8_t* payload, int32_t length);
    bool TakeTable(CInfoSrvTable& table, const uint8_t* record, int32_t length);
    void FillGrades();
    void FillServices();

    CWnd* m_pLauncher = nullptr;
    std::string m_strUserNo;
    CRankTable m_rankTable;
    CRankServiceTable m_rankServiceTable;  // asked for with the ranks: the services of each grade
    CRankApplyTable m_applyTable;
    std::string m_strTitle;
    CInfoSrvRowArray m_fees;
    infoservice::CodeMap m_grades;
    infoservice::CodeMap m_services;
    std::map<std::string, std::string> m_gradeColumns;
    int m_nStep = 0;
    int m_nMode = -1;
    int m_nGradePosition = -1;
    int m_nPeriodPosition = -1;
    WizardMessageBlock m_block;
    int m_nStateA = 0;
    int m_nStateB = 0;
    CListCtrl m_feeList;
    CListCtrl m_commissionList;
    CListCtrl m_serviceList;
    CComboBox m_modeCombo;
    CComboBox m_gradeCombo;
    CComboBox m_periodCombo;
};

// The wizard's window while one runs, else null: the grade data of the
// page frame goes to it.
HWND RunningGradeWizardWindow();

// The wizard's process-wide values: the current grade number and the department.
int32_t& WizardCurrentGrade();
int32_t& WizardDepartment();
