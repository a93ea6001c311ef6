// The history window: one security on one past trading day, the day's
// minute trend beside a right-side panel, in a top-level window of its own
// that steps from day to day and hides instead of closing.
#pragma once

#include "KxChildFrame.h"

#include <HistoryRecord.h>

#include <kxplat/MdiFrame.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

class CKxSplitterWnd;
class StockCodeInfo;

enum HistoryWindowId : UINT {
    IDR_HISTORY_WINDOW = 10084,
    ID_HISTORY_PREVIOUS_DAY = 10085,
    ID_HISTORY_NEXT_DAY = 10086,
    IDI_HISTORY_WINDOW = 10111,
    ID_HISTORY_PICK_DATE = 33409,
};

// What the history window asks of its two views, built elsewhere (the day
// of the trend figure, the right panel's security, the views' link, the
// right view's data and the date dialog); an empty slot is a skipped step.
struct HistoryViewSeams {
    // The pane classes; null: the classes named "CViewQuote" and "CViewRight".
    CRuntimeClass* trendViewClass = nullptr;
    CRuntimeClass* rightViewClass = nullptr;
    std::function<void(CWnd* trendView, CWnd* rightView)> linkViews;
    std::function<void(CWnd* rightView, LPARAM notify)> handlePageData;
    // The date dialog: true with the date chosen.
    std::function<bool(time_t& date)> pickDate;
};
// The slots the program's page views already answer.
HistoryViewSeams DefaultHistoryViewSeams();
HistoryViewSeams& CurrentHistoryViewSeams();

class CHisFrameWnd : public CKxChildFrame {
    DECLARE_DYNCREATE(CHisFrameWnd)
public:
    CHisFrameWnd() = default;
    ~CHisFrameWnd() override;

    // Shows the record's security and day; 0 always (the object command's answer).
    int ShowHistory(UINT command, const HistoryRecord* record);
    CWnd* ShowTrendView(const PageItem* item);
    CWnd* ShowRightView(const PageItem* item);
    void LayoutSplitter() override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    int OnObjectCommand(UINT command, LPARAM object) override;

    HistoryRecord* GetRecord() const { return m_pRecord.get(); }
    int32_t GetStep() const { return m_nStep; }
    const std::string& GetTitle() const { return m_strTitle; }
    CWnd* GetQuoteView() const { return m_pQuoteView; }
    CWnd* GetRightView() const { return m_pRightView; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    DECLARE_MESSAGE_MAP()

private:
    bool CreateSplitter();

    CWnd* m_pQuoteView = nullptr;
    CWnd* m_pRightView = nullptr;
    bool m_trendViewReady = false;
    bool m_rightViewReady = false;
    int32_t m_nStep = 0;
    std::unique_ptr<HistoryRecord> m_pRecord;
    std::string m_strTitle;
};

class CHisMainWnd : public CMDIFrameWnd {
public:
    explicit CHisMainWnd(CHisMainWnd** ownerSlot) : m_ownerSlot(ownerSlot) {}

    // -1 the previous day, 1 the next, 0 asks for a date.
    void ChangeHistoryDate(int step);
    CHisFrameWnd* GetHistoryFrameWnd() const { return m_pHisFrame; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDayCommand(UINT id);
    void OnPickDate();
    DECLARE_MESSAGE_MAP()

private:
    CHisMainWnd** m_ownerSlot;
    CHisFrameWnd* m_pHisFrame = nullptr;
};

// The one history window (null when none).
extern CHisMainWnd* g_pHistoryMainWnd;

// The history window's frame, made first when create is set; null without a window.
CHisFrameWnd* GetHistoryFrame(BOOL create);
void HideHistoryWindow();
// yyyymmdd moved by whole calendar days.
int32_t AddCalendarDays(int32_t date, int days);
