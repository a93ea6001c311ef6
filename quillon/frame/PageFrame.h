// The page frame as the views, information and HTML views see it: the MDI
// child frame of one open page, which the shell's page frame implements;
// and the registers of the live page frames and of the open pages by name.
#pragma once

#include "KxSplitterWnd.h"
#include "PageInfo.h"

#include <CommDataManager.h>
#include <MainDataManager.h>

#include <kxplat/MdiChild.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CControlBar;
class CView;
struct StockCode;
class StockCodeInfo;

class CPageFrame : public CMDIChildWnd, public CMainDataManager, public CommNotifyReceiver {
    DECLARE_DYNAMIC(CPageFrame)
public:
    // A frame is live, and the newest the default page frame, from its
    // construction to its destruction.
    CPageFrame();
    ~CPageFrame() override;

    // ---- requests and answers
    virtual void MakeRequest(int serial, int type, int16_t* count, int extra, int, int, int) = 0;
    // Sends a request through the page's connections or the local session;
    // keeps nothing of the buffer.
    virtual int SendDataRequest(const void* buffer, int length, int kind, int flags) = 0;
    virtual void RefreshPageRequests() = 0;
    virtual LRESULT OnCommData(WPARAM wParam, LPARAM lParam) = 0;
    virtual void ConnectServer() = 0;
    virtual int NotifyViews() = 0;
    virtual StockCodeInfo* GetCurrentStock() = 0;

    // ---- views (kept as window handles: a view may go before the frame)
    virtual void SetMainView(CWnd* view, BOOL reattach) = 0;
    virtual void AddPageView(CWnd* view) = 0;
    virtual void ClearPageViews() = 0;
    virtual CWnd* GetMainView() const = 0;
    virtual std::vector<CWnd*> GetPageViews() const = 0;
    virtual void ActivateView(CView* view, BOOL notify) = 0;
    // Activates a page view (null: the current one); a cut page also becomes
    // the focus view and its linked right panel follows it.
    virtual void ActivateCutView(CView* view, BOOL notify) = 0;
    virtual void SetActiveViewPointer(CView* view) = 0;
    virtual CWnd* GetCurrentView() = 0;
    virtual CWnd* GetCurrentCutPage() = 0;
    // The cut page whose document holds the page: the current cut page's,
    // else the first listed view's; null when neither is in a cut page.
    virtual CWnd* GetPageObjectView() = 0;
    virtual CWnd* GetFocusView() const = 0;
    virtual int SetFocusView(CWnd* view) = 0;
    // Moves the focus to the window and tells the cut pages that lose or gain it.
    virtual int SwitchFocusView(CWnd* window) = 0;
    virtual CWnd* GetRightPanelView() const = 0;

    // ---- the page
    virtual const PageInfo& GetPageInfo() const = 0;
    virtual int32_t GetPageType() const = 0;
    virtual CPageFrame* OpenPageByName(const std::string& name, const StockCode* stock) = 0;
    // The page's own control bars by id (4096: the right-side panel).
    virtual std::map<uint16_t, CControlBar*>& ControlBars() = 0;
    virtual CKxSplitterWnd* GetSplitter() const = 0;

protected:
    // The frame is no longer live: its implementation calls this first in its
    // destructor, so that no one finds a frame half destroyed.
    void LeaveLiveFrames();
};

// The active page frame of a frame window (null: the main window), else the
// newest page frame; null without a live main frame.
CPageFrame* GetActiveChildFrame(CWnd* frame);
// Every live page frame, oldest first.
const std::vector<CPageFrame*>& AllChildFrames();
// The frame's SwitchFocusView; 0 without a frame.
int SwitchFocusView(CPageFrame* frame, CWnd* window);
// Focuses the view's inner window when it has one, then the view.
void FocusView(CWnd* view);

// The open-page map: page name -> frame; names compare without regard to case.
CPageFrame* FindOpenPage(const std::string& name);
// A name another page holds stays its own: that page is returned.
CPageFrame* RegisterOpenPage(const std::string& name, CPageFrame* frame);
int UnregisterOpenPage(const std::string& name);
size_t OpenPageCount();
// Empties the map once the main window has gone: its pages went with it,
// unregistered, as a closing main window keeps their names.
void ForgetOpenPages();

// Whether a window's runtime class is, or derives from, the class of that name.
bool IsWindowOfClass(const CWnd* window, const char* className);

constexpr int kMarketMatchKind = 4096;
// For kind 4096 with a view and a record: 0 when the view's page frame has no
// current stock or the market classes differ; 1 otherwise.
int CheckMarketMatch(CWnd* view, int kind, const StockCodeInfo* stock);
