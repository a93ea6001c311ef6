// CKxChildFrame: creation, views, focus, page information, closing and the
// message map. The communication half is in quillon/session.
#include "KxChildFrame.h"

#include "ClientStartup.h"
#include "KxControlApp.h"
#include "KxSplitterWnd.h"
#include "MainFrame.h"
#include "PageOpening.h"
#include "ShellIds.h"
#include "StatusAlarmFrame.h"

#include <kxplat/ControlBar.h>

#include <ControlBarFactory.h>
#include <CutPageBox.h>
#include <KxBaseView.h>
#include <ViewCutPage.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>
#include <kxplat/View.h>
#include <kxplat/WinApp.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CKxChildFrame, CPageFrame)

namespace {

// The frame notice that the page's views should take their data again.
constexpr int kViewsNotice = 28704;

// The message map sends 57600 to 57609 to the update handler, but only ids from here up to 57609
// have their state decided there.
constexpr UINT kFirstPrintCommandState = 57606;
constexpr UINT kLastPrintCommand = 57609;

}  // namespace

bool CanClosePage() { return CMainFrame::IsClosing() || CMainFrame::IsClosingAll() || OpenPageCount() > 1; }

// ---------------------------------------------------------------- construction
CKxChildFrame::CKxChildFrame() = default;

CKxChildFrame::~CKxChildFrame()
{
    LeaveLiveFrames();
    ReleaseAlarmListOf(this);
    m_viewList.clear();
    m_mainView = HWND();
    // The frame owns the splitter. Its window is destroyed while the C++ object still exists, then
    // the object is deleted; a null m_hWnd means that only the object is left.
    if (m_pSplitter) {
        if (m_pSplitter->m_hWnd)
            m_pSplitter->DestroyWindow();
        delete m_pSplitter;
    }
}

BOOL CKxChildFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // Calls CMDIChildWnd directly, past the immediate base CPageFrame. OnCreate, OnClose,
    // OnDestroy and the message map do the same, so handling added to CPageFrame for these would
    // not run for this frame.
    return CMDIChildWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

BOOL CKxChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame created without a view class is valid and simply has no client view; returning FALSE
    // here would make its creation fail.
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    CWnd* view = CreateView(pContext, AFX_IDW_PANE_FIRST);
    if (!view)
        return FALSE;
    m_clientView = view->m_hWnd;
    // Removes the frame's sunken and raised edges. SWP_FRAMECHANGED makes the window recompute its
    // border, as a style change alone does not redraw it.
    ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED);
    return TRUE;
}

int CKxChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (auto* main = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        main->EnableDocking(CBRS_ALIGN_ANY);
    InitClientOnce(this, m_hWnd);
    // Only the first page frame applies the colours and sends the request. SendMessage returns
    // after OnGetQuorMain has finished, and the mark is set after that, so code run by the request
    // does not yet see a first frame.
    if (!IsFirstFrameCreated()) {
        ApplyControlColors(0);
        SendMessage(g_msgGetQuorMain, g_msgGetQuorMain, 0);
    }
    SetFirstFrameCreated();
    return 0;
}

void CKxChildFrame::OnClose()
{
    // Returning without calling the base class leaves the window open, because the base handler is
    // what destroys it.
    if (!CanClosePage())
        return;  // the last page stays
    // Whatever is thrown while the page closes ends here and does not travel out through the
    // window procedure.
    try {
        CMDIChildWnd::OnClose();
    } catch (...) {
    }
}

void CKxChildFrame::OnDestroy()
{
    // Another frame may have registered itself under the same name since, so the entry is removed
    // only if it still points to this frame. While the program closes, the register is left alone.
    if (!CMainFrame::IsClosing() && FindOpenPage(m_pageInfo.name) == this)
        UnregisterOpenPage(m_pageInfo.name);
    // The bars go while the frame's own window still exists, before the base class handles the
    // destruction.
    DestroyControlBars(&m_controlBars, true);
    CMDIChildWnd::OnDestroy();
}

// ---------------------------------------------------------------- views
CWnd* CKxChildFrame::GetMainView() const { return CWnd::FromHandle(m_mainView); }

// Builds a new vector from the stored handles, leaving out those that no longer give a window
// object. Callers loop over this copy, so a view may be added or removed meanwhile, but the
// pointers are not meant to be kept.
std::vector<CWnd*> CKxChildFrame::GetPageViews() const
{
    std::vector<CWnd*> views;
    for (HWND hwnd : m_viewList)
        if (CWnd* view = CWnd::FromHandle(hwnd))
            views.push_back(view);
    return views;
}

void CKxChildFrame::AddPageView(CWnd* view)
{
    // Null, a window not yet created and a view already listed are ignored. The order of adding
    // matters, since GetPageObjectView falls back to the first entry.
    if (view && view->m_hWnd && std::find(m_viewList.begin(), m_viewList.end(), view->m_hWnd) == m_viewList.end())
        m_viewList.push_back(view->m_hWnd);
}

void CKxChildFrame::SetMainView(CWnd* view, BOOL reattach)
{
    if (reattach)
        m_mainView = HWND();  // the old main view stays in the list of its page
    // The first main view stays: a later call without reattach changes nothing. With reattach and
    // a null view, the page is left with no main view.
    if (m_mainView || !view)
        return;
    m_mainView = view->m_hWnd;
    AddPageView(view);
}

CView* CKxChildFrame::GetActiveFrameView() { return GetActiveView(); }

void CKxChildFrame::ActivateView(CView* view, BOOL notify)
{
    if (!view) {
        // Only a remembered window that is a view is forgotten. SetFocusView stores a window of
        // another kind just before it calls this with null, and that handle has to survive.
        if (DYNAMIC_DOWNCAST(CView, CWnd::FromHandle(m_focusView)))
            m_focusView = HWND();
        SetActiveView(nullptr, notify);
        return;
    }
    // Views that have no window or lie outside this frame are refused, and the active view stays
    // as it was.
    if (!view->m_hWnd || !IsChild(view))
        return;
    SetActiveView(view, notify);
}

void CKxChildFrame::ActivateCutView(CView* view, BOOL notify)
{
    // The fallback is the current cut page, not just the current view, so null does nothing on a
    // page without one.
    if (!view)
        view = dynamic_cast<CView*>(GetCurrentCutPage());
    if (!view)
        return;
    ActivateView(view, notify);
    if (auto* page = dynamic_cast<CViewCutPage*>(view))
        page->UpdateLinkedPanel(page->GetPageKind(nullptr), nullptr, FALSE, page);
}

void CKxChildFrame::SetActiveViewPointer(CView* view)
{
    SetActiveView(view, FALSE);
    // With the remembered focus cleared, the next RestoreFocusView goes by GetCurrentView instead
    // of returning to the earlier view.
    m_focusView = HWND();
}

// Resolves the active view to the page view it stands for. The class tests run from the innermost
// windows outwards, and the preferred and main views are used only when the active view is none of
// the known classes.
CWnd* CKxChildFrame::GetCurrentView()
{
    CView* active = GetActiveView();
    if (IsWindowOfClass(active, "CKxIEView")) {
        // An HTML view counts as the page view that holds its manager.
        CWnd* manager = active->GetParent();
        CWnd* holder = IsWindowOfClass(manager, "CKxHtmlManView") ? manager->GetParent() : nullptr;
        // If one step of the parent chain does not match, the answer is null; the preferred and
        // main views are not tried for an HTML view.
        return IsWindowOfClass(holder, "CKxBaseView") ? holder : nullptr;
    }
    if (IsWindowOfClass(active, "CInfoTextCtrl"))
        return active->GetParent();
    if (IsWindowOfClass(active, "CViewInfo") || IsWindowOfClass(active, "CKxBaseView"))
        return active;
    // Reached when nothing is active or the active view is of another class. A preferred view that
    // is set and still has a window object wins over the main view.
    if (CWnd* preferred = CWnd::FromHandle(m_preferredView))
        return preferred;
    return GetMainView();
}

CWnd* CKxChildFrame::GetCurrentCutPage()
{
    CWnd* view = GetCurrentView();
    return IsWindowOfClass(view, "CViewCutPage") ? view : nullptr;
}

CCutPageBox* CKxChildFrame::GetDataBox()
{
    if (!m_dataBox) {
        // The box is held locally until its window exists. If CreateBox fails, it is freed,
        // m_dataBox stays empty and the next call tries again.
        auto box = std::make_unique<CCutPageBox>(nullptr, TRUE);
        if (!box->CreateBox(this, this, "CCutPageBox"))
            return nullptr;
        box->ShowBox(FALSE);  // it shows with the first values a chart hands it
        m_dataBox = std::move(box);
    }
    return m_dataBox.get();
}

CWnd* CKxChildFrame::GetPageObjectView()
{
    CWnd* view = GetCurrentCutPage();
    if (!view)
        if (const std::vector<CWnd*> views = GetPageViews(); !views.empty())
            view = views.front();
    // The first listed view need not be a cut page itself, so each base view is asked for the cut
    // page it belongs to.
    auto* page = dynamic_cast<CKxBaseView*>(view);
    return page ? page->GetCutPage() : nullptr;
}

CWnd* CKxChildFrame::GetFocusView() const
{
    CWnd* view = CWnd::FromHandle(m_focusView);
    // m_focusView may hold a window that is not a view; callers then get null although the handle
    // is still stored.
    return DYNAMIC_DOWNCAST(CView, view) ? view : nullptr;
}

// Remembers the window, activates it if it is a view and gives it the keyboard focus. The result
// is 1 only when SetFocus returned a window; for null or a window that is not a view it is 0.
int CKxChildFrame::SetFocusView(CWnd* window)
{
    auto* view = DYNAMIC_DOWNCAST(CView, window);
    // A window that is already remembered is only activated and focused again; the cut pages of a
    // split page get no second focus notice.
    if (window && window->m_hWnd == m_focusView) {
        if (!view)
            return 0;
        ActivateView(view, TRUE);
        return view->SetFocus() ? 1 : 0;
    }
    m_focusView = KxSafeHwnd(window);
    if (!view) {
        ActivateView(nullptr, TRUE);
        return 0;
    }
    ActivateView(view, TRUE);
    const int focused = view->SetFocus() ? 1 : 0;
    // On a split page every listed cut page is told about the change, not only the one that gained
    // the focus. If the page lists no views, the notice goes to the cut page that is the view's
    // parent.
    if (m_pageType == kPageTypeSplit) {
        const std::vector<CWnd*> views = GetPageViews();
        for (CWnd* each : views)
            if (auto* page = dynamic_cast<CViewCutPage*>(each))
                page->OnFocusChange(kFocusSplitPage);
        if (auto* parent = dynamic_cast<CViewCutPage*>(view->GetParent()); views.empty() && parent)
            parent->OnFocusChange(kFocusOwnPage);
    }
    return focused;
}

void CKxChildFrame::RestoreFocusView()
{
    CWnd* view = GetFocusView();
    if (!view)
        view = GetCurrentView();
    // Clearing the handle first makes SetFocusView treat the view as new, so it takes the full
    // path with the split-page notices instead of the short one for an unchanged window.
    m_focusView = HWND();
    SetFocusView(view);
}

int CKxChildFrame::SwitchFocusView(CWnd* window)
{
    // The old view is kept as a handle, not a pointer, because it may be destroyed while the focus
    // moves. IsWindow below checks it before either view is notified.
    const HWND before = GetFocusView() ? GetFocusView()->m_hWnd : HWND();
    SetFocusView(window);
    CWnd* old = CWnd::FromHandle(before);
    CWnd* now = GetFocusView();
    // Both views must exist and differ. Moving from no view to a first one, or choosing the same
    // view again, sends no notice from here.
    if (now && old && now != old && ::IsWindow(before))
        for (CWnd* view : {now, old})
            if (auto* page = dynamic_cast<CViewCutPage*>(view))
                page->OnFocusChange(kFocusOwnPage);
    return 1;
}

CWnd* CKxChildFrame::GetRightPanelView() const
{
    // The page's own right-side bar is searched first, child by child. Only if it holds no cut
    // page does the splitter's second column count, and then only its top pane.
    if (const auto bar = m_controlBars.find(kRightPanelBar); bar != m_controlBars.end() && bar->second)
        for (CWnd* child = bar->second->GetTopWindow(); child; child = child->GetNextWindow())
            if (IsWindowOfClass(child, "CViewCutPage"))
                return child;
    CWnd* pane = m_pSplitter && m_pSplitter->m_hWnd && m_pSplitter->GetColumnCount() > 1 ? m_pSplitter->GetPane(0, 1)
                                                                                         : nullptr;
    return IsWindowOfClass(pane, "CViewCutPage") ? pane : nullptr;
}

// ---------------------------------------------------------------- page information
void CKxChildFrame::SetPageInfo(const PageInfo* info, int rename)
{
    if (!info)
        return;
    // The frame is registered under the new name before the information is stored. OnDestroy later
    // looks the registration up by the stored name, so the two have to agree.
    if (rename)
        RegisterOpenPage(info->name, this);
    m_pageInfo = *info;
}

int CKxChildFrame::FillOwnPageInfo(PageInfo* info) const
{
    // The name is set first because it is the key for the settings lookup that fills the rest of
    // the same record; info must not be null.
    info->name = GetSystemPageName(m_pageType);
    info->pageType = m_pageType;
    GetPageSettingFile().GetPageInfo(info->name, info);
    return 1;
}

void CKxChildFrame::TogglePageSettingsFlags()
{
    // The message goes by the earlier state of notOverwritable alone. Each flag is flipped on its
    // own, so flags that differ, such as 1 and 0, become 0 and 1 and never fall into step.
    const bool wasLocked = m_pageInfo.notOverwritable != 0;
    m_pageInfo.notOverwritable = m_pageInfo.notOverwritable == 0 ? 1 : 0;
    m_pageInfo.noResize = m_pageInfo.noResize == 0 ? 1 : 0;
    AfxMessageBox(wasLocked ? "打开页面设置！" : "关闭页面设置！", MB_OK);
}

// ---------------------------------------------------------------- frame-wide operations
void CKxChildFrame::LayoutSplitter()
{
    if (!m_pSplitter || !m_pSplitter->m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // At least 1, so the height is never divided by zero.
    const int rows = std::max(m_pSplitter->GetRowCount(), 1);
    for (int row = 0; row < m_pSplitter->GetRowCount(); ++row)
        m_pSplitter->SetRowInfo(row, client.Height() / rows, 100);
    // A client area 1000 wide and 600 high with two rows and two columns gives rows of 300 and
    // columns of 800 and 200. Below a width of 200 the first column's wanted width stays at 0
    // instead of going negative; the last argument is the minimum size.
    m_pSplitter->SetColumnInfo(0, std::max(client.Width() - 200, 0), 300);
    for (int col = 1; col < m_pSplitter->GetColumnCount(); ++col)
        m_pSplitter->SetColumnInfo(col, 200, 100);
    // The calls above only store the wanted sizes; this one moves the panes.
    m_pSplitter->RecalcLayout();
}

int CKxChildFrame::RefreshViews()
{
    for (CWnd* view : GetPageViews())
        if (auto* page = dynamic_cast<CViewCutPage*>(view))
            page->OnFrameNotify(0, 0);
    if (auto* active = dynamic_cast<CKxBaseView*>(GetActiveView()))
        active->RedrawObject(nullptr);
    if (m_pSplitter && m_pSplitter->m_hWnd)
        m_pSplitter->Invalidate();
    return 0;
}

int CKxChildFrame::NotifyViews()
{
    // Either entry may be null or no cut page; the cast then gives null and the entry is skipped.
    for (CWnd* view : {GetRightPanelView(), GetCurrentCutPage()})
        if (auto* page = dynamic_cast<CViewCutPage*>(view))
            page->OnFrameNotify(kViewsNotice, 0);
    return 0;
}

LRESULT CKxChildFrame::OnCompileUpdateData(WPARAM wParam, LPARAM lParam)
{
    CWnd* current = GetCurrentCutPage();
    if (!current)
        return 0;
    // The current cut page is left out of the loop and served last, after the other views have
    // handled the update. It gets the message even if it is not in the page's list.
    for (CWnd* view : GetPageViews())
        if (view != current)
            view->SendMessage(g_msgCompileUpdateData, wParam, lParam);
    current->SendMessage(g_msgCompileUpdateData, wParam, lParam);
    return 0;
}

LRESULT CKxChildFrame::OnInitData(WPARAM, LPARAM) { return 0; }

void CKxChildFrame::OnUpdatePrintCommands(CCmdUI* pCmdUI)
{
    CWnd* cutPage = GetCurrentCutPage();
    // Without a cut page, or for an id below 57606, the item's state is left as it is.
    if (!cutPage || pCmdUI->m_nID < kFirstPrintCommandState || pCmdUI->m_nID > kLastPrintCommand)
        return;
    pCmdUI->Enable(!IsWindowOfClass(cutPage, "CViewMulti") && !IsWindowOfClass(cutPage, "CViewMenuPage"));
}

StockCodeInfo* CKxChildFrame::StepStockNext(const char* code, uint16_t marketType, int flags)
{
    return GetNextStock(code, marketType, flags);
}

StockCodeInfo* CKxChildFrame::StepStockPrev(const char* code, uint16_t marketType, int flags)
{
    return GetPrevStock(code, marketType, flags);
}

LRESULT CKxChildFrame::OnRunMessageLoop(WPARAM, LPARAM)
{
    CWinThread* thread = AfxGetThread();
    // Runs a message loop inside the handler, so whoever sent the message waits until that loop
    // ends and receives its exit value.
    return thread ? thread->Run() : 0;
}

// ---------------------------------------------------------------- message map
BEGIN_MESSAGE_MAP(CKxChildFrame, CMDIChildWnd)
    ON_REGISTERED_MESSAGE(g_msgQuorAllMsgData, &CKxChildFrame::OnRunMessageLoop)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CKxChildFrame::OnCommDataMessage)
    ON_REGISTERED_MESSAGE(g_msgQuorInitData, &CKxChildFrame::OnInitDataMessage)
    ON_REGISTERED_MESSAGE(g_msgWindowDataExchange, &CKxChildFrame::OnWindowDataExchangeMessage)
    ON_REGISTERED_MESSAGE(g_msgDownloadKx, &CKxChildFrame::OnDownloadKxMessageMessage)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CKxChildFrame::OnCompileDataMessage)
    ON_REGISTERED_MESSAGE(g_msgCompileUpdateData, &CKxChildFrame::OnCompileUpdateDataMessage)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CKxChildFrame::OnCompileDragDataMessage)
    ON_REGISTERED_MESSAGE(g_msgGetQuorMain, &CKxChildFrame::OnGetQuorMainMessage)
    ON_REGISTERED_MESSAGE(g_msgDownloadData, &CKxChildFrame::OnDownloadDataMsg)
    ON_REGISTERED_MESSAGE(g_msgQuorAllMenu, &CKxChildFrame::OnAllMenuMessage)
    ON_REGISTERED_MESSAGE(g_msgZiXunDataRequest, &CKxChildFrame::OnInfoDataRequest)
    ON_REGISTERED_MESSAGE(g_msgDownloadOtherData, &CKxChildFrame::ReturnZero)
    ON_REGISTERED_MESSAGE(g_msgKxMenuSelect, &CKxChildFrame::ReturnZero)
    ON_REGISTERED_MESSAGE(g_msgStatusBarSendParent, &CKxChildFrame::ReturnZero)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW_PAGE, &CKxChildFrame::OnPrintPreviewCommand)
    ON_COMMAND(ID_FILE_PRINT_PAGE, &CKxChildFrame::OnPrintCommand)
    ON_UPDATE_COMMAND_UI_RANGE(57600, 57609, &CKxChildFrame::OnUpdatePrintCommands)
    ON_COMMAND_RANGE(30004, 30504, &CKxChildFrame::OnMainCommand)
    ON_UPDATE_COMMAND_UI_RANGE(30004, 30504, &CKxChildFrame::OnUpdateMainCommand)
    ON_COMMAND_RANGE(28752, 29002, &CKxChildFrame::OnAnalysisCommand)
    ON_COMMAND_RANGE(29003, 30003, &CKxChildFrame::OnAnalysisCommand)
    ON_COMMAND_RANGE(29174, 29313, &CKxChildFrame::OnAnalysisCommand)
    ON_COMMAND_RANGE(40821, 41121, &CKxChildFrame::OnAnalysisCommand)
    ON_UPDATE_COMMAND_UI_RANGE(28752, 29002, &CKxChildFrame::OnUpdateMenuRanges)
    ON_UPDATE_COMMAND_UI_RANGE(29003, 30003, &CKxChildFrame::OnUpdateMenuRanges)
    ON_UPDATE_COMMAND_UI_RANGE(29174, 29313, &CKxChildFrame::OnUpdateMenuRanges)
    ON_UPDATE_COMMAND_UI_RANGE(40821, 41121, &CKxChildFrame::OnUpdateMenuRanges)
    ON_UPDATE_COMMAND_UI_RANGE(40500, 40820, &CKxChildFrame::OnUpdateMenuRanges)
    ON_COMMAND_RANGE(40500, 40820, &CKxChildFrame::OnPageStyleCommand)
    ON_COMMAND_RANGE(30858, 30864, &CKxChildFrame::OnFinanceCommand)
    ON_UPDATE_COMMAND_UI_RANGE(30858, 30864, &CKxChildFrame::OnUpdateFinanceCommand)
    ON_COMMAND_RANGE(26201, 28401, &CKxChildFrame::OnPageTypeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(26201, 28401, &CKxChildFrame::OnUpdatePageTypeCommand)
    ON_COMMAND_RANGE(28464, 28489, &CKxChildFrame::OnIndexTrendCommand)
    ON_COMMAND_RANGE(28490, 28691, &CKxChildFrame::OnInformationCommand)
    ON_UPDATE_COMMAND_UI_RANGE(28490, 28691, &CKxChildFrame::OnUpdateInfoMenus)
    ON_COMMAND_RANGE(28692, 28712, &CKxChildFrame::OnInfoPopupCommand)
    ON_UPDATE_COMMAND_UI_RANGE(28692, 28712, &CKxChildFrame::OnLeaveItemEnabled)
    ON_COMMAND_RANGE(41122, 41222, &CKxChildFrame::OnServiceTreeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(41123, 41222, &CKxChildFrame::OnUpdateServiceMenus)
    ON_COMMAND_RANGE(41223, 41437, &CKxChildFrame::OnBlockMenuCommand)
    ON_UPDATE_COMMAND_UI_RANGE(41223, 41437, &CKxChildFrame::OnUpdateBlockMenu)
    ON_COMMAND_RANGE(26106, 26106, &CKxChildFrame::OnHelpCommand)
    ON_COMMAND_RANGE(32737, 32737, &CKxChildFrame::OnHelpCommand)
    ON_COMMAND_RANGE(57669, 57669, &CKxChildFrame::OnHelpCommand)
    ON_COMMAND_RANGE(512, 512, &CKxChildFrame::OnIgnoredCommand)
    ON_COMMAND_RANGE(30658, 30660, &CKxChildFrame::OnHelpCommand)
    ON_UPDATE_COMMAND_UI(30659, &CKxChildFrame::OnUpdateWebHelp)
    ON_COMMAND_RANGE(31006, 31008, &CKxChildFrame::OnOwnPageCommand)
    ON_UPDATE_COMMAND_UI_RANGE(31006, 31008, &CKxChildFrame::OnUpdateOwnPageCommand)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()
