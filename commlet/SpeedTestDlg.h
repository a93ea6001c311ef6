// The connection speed test, hidden behind the login window and shown from
// the setup sheet's settings page: it connects to
// every server of each market with more than one, one server of a market at
// a time, and when every market is done puts the reachable servers of each
// market at the end of Communication.ini, fastest first, the fastest current.
#pragma once

#include <CommRecords.h>
#include <QuorBaseDialog.h>

#include <kxplat/ListBox.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCommDataManager;
class CCommConnection;

namespace commlet {

class CSpeedTestDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CSpeedTestDlg)
public:
    enum class ResultState : uint8_t { NotTested = 0, LoggedIn = 1, TimedOut = 2, CannotStart = 3, Refused = 4 };
    struct Result {
        int32_t market = 0;
        int32_t time = 0;  // the start tick, then the milliseconds taken
        ResultState state = ResultState::NotTested;
        ServerRecord server{};
    };

    // Creates the window (hidden) and records it in the owner's pointer.
    CSpeedTestDlg(CWnd* parent, CQuorBaseDialog** ownerRef);
    ~CSpeedTestDlg() override;

    // Servers to try: those of the markets with more than one.
    int PrepareAutomatic(int waitSeconds);
    void SetTimeLimit(int seconds) { m_timeLimit = seconds; }
    void StartAutomatic();
    bool IsFinished() const;
    void OnCancel() override;

    const std::vector<Result>& Results() const { return m_results; }
    CListBox& ResultList() { return m_resultList; }
    std::string StatusText() const;

    // The millisecond tick the times are taken from (tests replace it).
    using TickSource = DWORD (*)();
    static void SetTickSource(TickSource source);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnStart();
    afx_msg LRESULT OnCommNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void CountServers();
    bool IsTested(int market) const { return m_serverCounts[market - 1] > 1; }
    void TestNextServer(int market);
    void PrepareNext(CCommConnection& connection, int market);
    void EndMarket();
    Result* ResultOf(const std::string& key);
    // Ends the try of a result: its time becomes the milliseconds taken.
    void FinishResult(Result& result, ResultState state, const std::string& message);
    void AddResultLine(const std::string& key, ResultState state, int32_t milliseconds, const std::string& message);
    void ShowSummary();
    void SetStatus(int state, const char* text);
    void SaveFastest();
    UINT_PTR OverallTimerId() const { return reinterpret_cast<UINT_PTR>(this); }

    int m_statusState = 0;
    int m_pendingMarkets = 6;
    int m_waitSeconds = 0;
    int m_saveFastest = 1;
    std::unique_ptr<CCommDataManager> m_manager;
    SiteCommonRecord m_site{};
    std::vector<Result> m_results;
    int m_timeLimit = 100000;
    int m_stopped = 0;
    std::array<int, 6> m_serverCounts{};
    CListBox m_resultList;
};

// The per-server wait of the speed test in seconds, from JovixStar.ini (2
// without the file, 0 without the key).
int SpeedTestWait();

// The speed test as the user asks for it, from the setup sheet: shown, run
// by its 测试 button, and waited for until it closes. A per-server wait of 0
// would leave a silent server untimed: the user's test gives each a few
// seconds then.
void RunSpeedTestWindow(CWnd* parent);

} // namespace commlet
