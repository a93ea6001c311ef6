// "公式查找": searches every formula of the shared map for a keyword in a
// worker thread and lists the hits; activating a hit hands the formula to the
// owner window as if it had been chosen in a formula tree. Modeless; it frees
// itself when closed.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/Progress.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CExpression;

class CDlgFormulaFind : public CQuorBaseDialog {
public:
    enum {
        IDD = 7073,
        kKeyword = 7057,
        kSearch = 7055,
        kStop = 7059,
        kResults = 7062,
        kCount = 7065,
        kBusy = 7061,
        kNameCheck = 7066,
        kDescriptionCheck = 1453,
        kNotesCheck = 1454,
        kWizardCheck = 1455,
        kSourceCheck = 1456,
        kAllCheck = 1457,
    };
    enum Column { kNumberColumn, kNameColumn, kDescriptionColumn, kPlaceColumn };
    // The texts a search looks in.
    static constexpr uint16_t kSearchName = 0x200, kSearchDescription = 0x400, kSearchNotes = 0x800,
                              kSearchWizard = 0x1000, kSearchSource = 0x2000;
    // What a protected formula may be searched by: its name and description.
    static constexpr uint16_t kPublicTexts = kSearchName | kSearchDescription;

    // Made modeless under the owner and shown.
    CDlgFormulaFind(int kindMask, CWnd* owner);
    ~CDlgFormulaFind() override;

    void OnSearch();
    void OnStop();
    // The range of the check boxes; every text with "以上全部".
    uint16_t GetSearchFlags();
    bool IsSearching() const { return m_searching; }
    // Blocks until a running search has ended and its hits are listed.
    void WaitForSearch();
    CListCtrl& GetResults() { return m_results; }
    CComboBox& GetKeywordBox() { return m_keyword; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // A character typed to the dialog itself searches, as 搜索 does.
    void OnChar(UINT, UINT, UINT) override { OnSearch(); }
    void OnResultActivate(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnSearchProgress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Hit {
        CExpression* formula;
        std::string summary;
    };
    void Search(std::string keyword, uint16_t flags);
    void ListHits();
    void FinishSearch();
    void JoinSearch();
    void AddRow(const Hit& hit);
    void SetSearchingState(bool searching);

    CComboBox m_keyword;
    CListCtrl m_results;
    CProgressCtrl m_busy;
    int m_bDescription = 0;
    int m_bWizard = 0;
    int m_bName = 0;
    int m_bSource = 0;
    int m_bNotes = 0;
    int m_bAll = 0;
    int m_nKindMask;
    CWnd* m_pOwner;
    uint16_t m_wSearchFlags = 0;
    std::atomic<int> m_nRunning{0};

    // Shared with the worker: the hits not listed yet, the entry being
    // looked at, and whether it has ended.
    std::mutex m_lock;
    std::vector<Hit> m_pending;
    std::string m_current;
    bool m_workerDone = false;
    std::thread m_worker;
    bool m_searching = false;
};

// The search dialog for the kinds of the mask (0xffff: all) under the owner,
// the host window when none is given.
CDlgFormulaFind* CreateFormulaFind(int kindMask, CWnd* owner);
// Points the manager's "查找" at the dialog.
void InstallFormulaFindSeams();
