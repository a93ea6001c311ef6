// The server test "优选服务器": connects to every quote server of a list at
// once, grades how fast each logs in, sorts the list fastest first and writes
// it back (to Communication.ini, the fastest becoming the current server, or
// to a list file and its combo box).
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCommDataManager;
struct CommExports;

namespace commlet {

// The grade of a successful row by the whole seconds it took.
const char* SpeedGrade(int64_t seconds);

class CSrvTest : public CQuorBaseDialog {
public:
    // The result of a row that failed or was stopped: it sorts last.
    static constexpr int32_t kFailed = 0xFFFFFF;

    // Creates the window, shows it and starts the test.
    CSrvTest(CWnd* parent, CQuorBaseDialog** ownerRef);
    ~CSrvTest() override;

    CListCtrl& List() { return m_list; }
    // The seconds a row took (the clock the grades read; tests replace it).
    using Clock = int64_t (*)();
    static void SetClock(Clock clock);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void BeforePostNcDestroy() override;
    afx_msg LRESULT OnCommNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id) override;
    afx_msg void OnLimitBox();
    DECLARE_MESSAGE_MAP()

private:
    enum class RowState { Running = 1, Finished = 2 };
    // One row's test while it runs, and what the row stands for.
    struct RowTest {
        int64_t start = 0;
        int64_t end = 0;
        RowState state = RowState::Running;
        std::unique_ptr<CCommDataManager> manager;
        int32_t result = 0;
    };
    struct Row {
        std::string name;
        std::string address;
        uint16_t port = 0;
        std::string entryKey;  // settings mode: the entry's own section
        std::string status = "准备测试";
        std::unique_ptr<RowTest> test;
    };

    void FillFromListFile();
    void FillFromSettings();
    void AddServerRow(Row row, bool select);
    void SetButtonText(const char* text);
    void StartTest();
    void StopTest();
    std::unique_ptr<RowTest> StartRowTest(const Row& row);
    void SetRowStatus(size_t row, const std::string& text);
    void Finish(size_t row, const std::string& text);
    // Closes the row's connection and frees its manager.
    void EndRowTest(Row& row);
    void SortRows();
    void ShowRows();
    void SaveResults();
    void SaveToListFile();
    void SaveToSettings();
    Row* RowOfSession(uint32_t handle);
    size_t IndexOf(const Row& row) const;

    std::vector<Row> m_rows;
    CListCtrl m_list;
    CImageList m_images;
    int32_t m_timeLimit = 0;
    bool m_timerRunning = false;
};

// Runs the server test and waits, its windows working, until the test window
// closes; 1 then, or at once when a test window is open already (it is
// shown). 0 without doing anything for a call with a combo box but no list file.
int RunServerTest(CWnd* owner, const char* listFile, int flags, HWND combo);

// The entry points of this library's own manager, for the private connection
// managers of the tests: they reach it, not a second copy loaded by name.
const CommExports& LibraryCommExports();

} // namespace commlet
