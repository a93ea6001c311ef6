// "历史播放器：": replays the K-line history of a chart page bar by bar.
// Every K-line pane hides the bars after its replay position; the player
// moves the position on a timer (speed in bars per minute) or by buttons.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/DateTime.h>
#include <kxplat/Slider.h>
#include <kxplat/ToolBar.h>

#include <memory>
#include <vector>

class CKxView;

// The replay operations of one K-line pane.
class IReplayPane {
public:
    virtual ~IReplayPane() = default;
    virtual void BeginReplay() = 0;
    virtual void EndReplay() = 0;
    // Moves by delta bars, clamped to the replay range.
    virtual void StepReplay(int delta) = 0;
    virtual int GetReplayPosition() const = 0;
    virtual int GetReplayCount() const = 0;
    // The position nearest the time, or -1.
    virtual int FindReplayPosition(const SYSTEMTIME& time) const = 0;
};

class CReplayDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CReplayDlg)
public:
    enum : UINT {
        kPlay = 40053, kFastBack = 40055, kFastForward = 40056, kForward = 40059, kToStart = 40060, kToEnd = 40061,
        kBack = 40062, kPause = 40063,
    };

    // The panes of the page's K-line objects.
    CReplayDlg(CKxView* page, CWnd* pParent = nullptr);
    // Panes given by the caller (not owned).
    CReplayDlg(std::vector<IReplayPane*> panes, CKxView* page, CWnd* pParent = nullptr);
    ~CReplayDlg() override;

    int32_t m_bPlaying = 0;
    int m_nSpeed = 120;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;

    void Step(int delta);
    CToolBar& ToolBar() { return m_toolBar; }
    // The timer's period while playing (0 when not playing).
    UINT TimerPeriod() const { return m_timerPeriod; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnToolCommand(UINT id);
    void OnGoTo();
    DECLARE_MESSAGE_MAP()

private:
    void CreateToolBar();
    void RefreshDisplay();
    void TogglePlay();

    CKxView* m_pPage;
    std::vector<std::unique_ptr<IReplayPane>> m_ownPanes;
    std::vector<IReplayPane*> m_panes;
    CToolBar m_toolBar;
    CSliderCtrl m_slider;
    CDateTimeCtrl m_date;
    CDateTimeCtrl m_time;
    UINT m_timerPeriod = 0;
};
