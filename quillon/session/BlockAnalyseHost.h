// The page frame's side of block analysis: the groups of blocks (all blocks,
// then one group per category of the block definition files) handed to the
// registered block-analysis window, and the calculation of a group's stocks
// in the calculation worker with its progress window.
#pragma once

#include <BlockAnalyseGroup.h>
#include <kxplat/Types.h>

#include <memory>
#include <vector>

class CWaitProgressDlg;
class CWnd;
struct AnalysisRow;
struct BlockAnalysisJob;

class BlockAnalyseHost {
public:
    BlockAnalyseHost();
    ~BlockAnalyseHost();

    // "Compile Data" 22 (register the window), 10 (the group list, or one
    // group's blocks), 12 (release the groups), 11 (calculate a group), 15
    // (a stock's values from the worker), and while a block-analysis window
    // is registered 13 and 14 (its progress); false for other codes. The
    // frame receives the worker's rows and owns the progress window.
    bool Answer(WPARAM code, LPARAM argument, LRESULT& answer, CWnd* frame = nullptr);
    const BlockAnalyseGroupList& Groups() const { return m_groups; }
    CWaitProgressDlg* Progress() const { return m_progress; }

private:
    void BuildGroups();
    void LoadCategory(size_t index);
    void Release();
    void Calculate(size_t index, CWnd* frame);
    void TakeRow(const AnalysisRow* row);
    void ShowProgress(CWnd* frame, const char* text, int percent);
    void ShowStageProgress(LPARAM value);
    void EndProgress(const char* text);
    void Tell(WPARAM answer, LPARAM argument) const;
    // The progress watch of a started group, as the calculation routing's.
    static void OnWatchTick(HWND, UINT, UINT_PTR, DWORD);
    void StartWatch();
    void EndWatch();
    void CheckRun();
    bool WorkerRunsJob() const;
    // The run's progress window was shown and the user closed it.
    bool ProgressClosed() const { return m_runShowsProgress && !m_progress; }
    // Ends the group's run before its end mark: the worker is asked to stop,
    // the progress window closes, and the window is told 3 when asked.
    void StopRun(bool tellWindow);

    CWnd* m_window = nullptr;
    std::vector<std::unique_ptr<BlockAnalyseGroup>> m_owned;
    BlockAnalyseGroupList m_groups;  // the array the window reads
    // The request of the last started calculation: the worker reads it
    // until it ends, so it outlives a release of the groups.
    std::unique_ptr<BlockAnalysisJob> m_job;
    size_t m_calculating;  // the group whose rows arrive; none past the groups
    CWaitProgressDlg* m_progress = nullptr;  // cleared by the window when it goes
    UINT_PTR m_watch = 0;
    bool m_runShowsProgress = false;
};

// The program's one page frame's block analysis.
BlockAnalyseHost& PageBlockAnalyse();
