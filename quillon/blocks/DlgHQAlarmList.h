// "预警列表": runs the client price alarm. It owns the engine, switches the
// alarm on and off, feeds the engine every complete real-time quote answer
// while the alarm runs, lists the alarms, and on a new alarm either shows
// itself (pop-up flag set) or makes the status window's alarm icon blink.
#pragma once

#include "QuoteAlarmManager.h"

#include <QuorBaseDialog.h>

#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

class CDlgHQAlarmList : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgHQAlarmList)
public:
    // "Compile Data" codes the window answers.
    enum Code : WPARAM {
        kCodeNothing = 0,
        kCodeSwitchOn = 3,
        kCodeSwitchOff = 4,
        kCodeIsRunning = 5,
        kCodeSetRunning = 6,
        kCodeWatchedStocks = 7,
    };

    // Builds the engine (which loads Setting\HqAlarm.Dat) and creates the
    // window hidden, owned by the page frame; slot is cleared when the
    // object goes.
    CDlgHQAlarmList(CWnd* pageFrame, CDlgHQAlarmList** slot, std::string alarmFile = {});
    ~CDlgHQAlarmList() override;

    CQuoteAlarmManager& Engine() { return *m_engine; }
    CListCtrl& List() { return m_list; }
    // The row images, in row order.
    std::vector<int> RowImages();
    // Refills the rows from the recorded alarms; with showNew the rows added
    // since the last fill are marked and the sound plays.
    void Refill(bool showNew);
    static std::string SoundPath();

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuorCommData(WPARAM wParam, LPARAM lParam);
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClear();
    void OnSettings();
    void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    LRESULT HandleCompileData(WPARAM code, LPARAM lParam);
    int SwitchAlarm(int32_t value);
    void LayoutControls();

    std::unique_ptr<CQuoteAlarmManager> m_engine;
    CDlgHQAlarmList** m_ppSlot;
    CListCtrl m_list;
    CImageList m_images;
};

// The process-wide alarm list while it exists.
CDlgHQAlarmList*& AlarmListPointer();
