// The information search: titles by keywords, or items by a range of days,
// over the information files on the local disk; the hits become a search
// list of "Search\". One search at a time in the process.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>
#include <kxplat/DateTime.h>

#include <cstdint>
#include <string>
#include <vector>

// The process-wide search state: 0 idle, 1 starting, 2 running, 3 stop
// requested, 4 close requested. Read and written whole (atomically).
enum : int32_t { kSearchIdle = 0, kSearchStarting = 1, kSearchRunning = 2, kSearchStop = 3, kSearchClose = 4 };
int32_t LoadInfoSearchState();
void StoreInfoSearchState(int32_t state);

// What one search reads; the worker keeps its own copy.
struct InfoSearchJob {
    std::vector<std::string> keywords;  // empty: a date search
    int32_t firstDay = 0;
    int32_t lastDay = 0;
    std::string listPath;
    HWND dialog{};
    HWND statusLine{};
};

// The list name of the search: the keywords joined with "+", or the range.
std::string InfoSearchListName(const InfoSearchJob& job);

class CDlgInfoSearch : public CQuorBaseDialog {
public:
    // With an owner slot the dialog is created modeless at once and deletes
    // itself when its window goes.
    CDlgInfoSearch(CWnd* parent, CQuorBaseDialog** owner);

    void OnOK() override;
    void OnCancel() override;
    LRESULT OnSearchDone(WPARAM wParam, LPARAM lParam);
    void SetMode(UINT mode);

    // Searches the files named by one tree file into the list.
    static void SearchTreeFile(const InfoSearchJob& job, const std::string& treeFile, const std::string& treeName);

    UINT m_mode = 0;
    std::vector<std::string> m_keywords;
    int32_t m_firstDay = 0;
    int32_t m_lastDay = 0;
    std::string m_listPath;

protected:
    BOOL OnInitDialog() override;
    void BeforePostNcDestroy() override;
    void OnModeDate() { SetMode(10284); }
    void OnModeKeyword() { SetMode(10285); }
    void OnModeAuthor() { SetMode(10286); }
    DECLARE_MESSAGE_MAP()

private:
    void FillKeywordLists();
    bool ReadRequest();
    void SetStartButton(const char* text);

    CDateTimeCtrl m_firstPicker;
    CDateTimeCtrl m_lastPicker;
    CComboBox m_keywordBox;
    CComboBox m_authorBox;
    CQuorBaseDialog* m_selfSlot = nullptr;
};

// The worker of one search.
void SearchThreadProc(InfoSearchJob job);

// Opens the list in the information-mine browser; false without records.
bool ShowSearchResults(const std::string& title, const std::string& listPath);

// A new modeless search dialog over the parent.
void OpenInfoSearchDialog(CWnd* parent);
