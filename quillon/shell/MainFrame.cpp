/*
 * Runs the main window from creation to shutdown and passes on what the pages have to handle.
 * OnCreate builds the tool bars, the tray, the status bar and the notice timer; from then on
 * registered messages go through ForwardToActivePage to the page in front, apart from the few
 * requests answered here. Two process-wide flags tell other code that the window or all its pages
 * are closing. OnClose ends calculations and workers before it closes the connections and lets the
 * MDI frame go on, and the destructor resets the state for a later main window.
 */
#include "MainFrame.h"

#include "ChildFrame.h"
#include "ClientStartup.h"
#include "KxControlApp.h"
#include "MainMenus.h"
#include "PromptWnd.h"
#include "ShellIds.h"
#include "TabManagerWnd.h"
#include "TickerWiring.h"
#include "TrayIcons.h"

#include <CalcWorker.h>
#include <CommDataManager.h>
#include <MsgCenterNotices.h>
#include <MyMsgPop.h>
#include <ControlBarFactory.h>
#include <DlgToolBarInfoTree.h>
#include <DlgToolBars.h>
#include <FormulaAlarmHost.h>
#include <KxDataTip.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TypedObject.h>
#include <VerInfoDlg.h>
#include <ViewCutPage.h>
#include <VlmStockYjbg.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>
#include <kxplat/WinApp.h>

#include <cstdlib>

IMPLEMENT_DYNCREATE(CMainFrame, CMainWindow)

namespace {

// Set at the start of OnClose and cleared only by the destructor, so it still holds while the base
// class takes the window down.
bool g_mainWindowClosing = false;

// The status bar's window while the bar hosts it.
CWnd*& MainStatusWindowSlot()
{
    // OnCreate hands out the address of this pointer, so it needs static storage: the address has
    // to outlive that call.
    static CWnd* window = nullptr;
    return window;
}
// True only during the loop of OnCloseAllPages.
bool g_closingAllPages = false;

// The wParam of g_msgCompileData that the main window answers itself; other values go to the page.
constexpr WPARAM kCompileDataSharedObjects = 0;

// The bar's buttons with their labels and the strip of their pictures.
void FillToolBar(CToolBarEx& bar, MainToolBar kind)
{
    std::vector<ToolBarExButton> buttons;
    // Counts pictures, not buttons: a separator (command 0) takes image -1 and uses up no cell.
    // The main bar's first four entries, two buttons, a separator and a button, get 0, 1, -1 and
    // 2. DrawStrip in MainMenus.cpp skips separators in the same way, and the two must stay in
    // step or the buttons show each other's pictures.
    int picture = 0;
    for (const ToolButtonDef& def : ToolBarButtons(kind)) {
        ToolBarExButton button;
        button.command = def.command ? def.command : ID_SEPARATOR;
        button.image = def.command ? picture++ : -1;
        button.text = def.text;
        buttons.push_back(std::move(button));
    }
    bar.SetButtonsEx(std::move(buttons), KxLoadBitmapResource(ToolBarStripId(kind)));
}

}  // namespace

bool CMainFrame::IsClosing() { return g_mainWindowClosing; }
bool CMainFrame::IsClosingAll() { return g_closingAllPages; }

// The window menu's page list is the page frame's own (FillWindowListMenu).
CMainFrame::CMainFrame() : m_notices(std::make_unique<MsgCenterNotices>()) { m_bListChildWindows = FALSE; }
CMainFrame::~CMainFrame()
{
    // The window has gone: its close is over, and the names of the pages it
    // closed would otherwise keep a later main window's pages from opening.
    g_mainWindowClosing = false;
    ForgetOpenPages();
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
    EnableDocking(CBRS_ALIGN_ANY);
    // One index picks the alignment, the control id and the MainToolBar kind, so this order has to
    // agree with the enum: top, left, top. Index 2, the drawing bar, is created without
    // WS_VISIBLE.
    const DWORD alignments[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP};
    for (size_t i = 0; i < m_toolBars.size(); ++i)
        if (m_toolBars[i].CreateEx(this, TBSTYLE_FLAT, WS_CHILD | alignments[i] | (i == 2 ? 0 : WS_VISIBLE),
                                   CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR + UINT(i)))
            FillToolBar(m_toolBars[i], static_cast<MainToolBar>(i));
    SetUpTray(this);
    if (auto* status = dynamic_cast<CDlgToolBarStatus*>(CreateDialogToolBar(&m_controlBars, this, nullptr, kBarKindStatus)))
        status->CreateStatusWnd(&MainStatusWindowSlot());
    // The constructor has already made m_notices, so a tick or a notice message can arrive from
    // here on.
    SetTimer(kNoticeTimerId, kNoticeTimerMs);
    RebuildPageTabBar(0);
    return 0;
}

LRESULT CMainFrame::OnMsgCenterNotice(WPARAM wParam, LPARAM lParam) { return m_notices->OnNotice(wParam, lParam); }

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kNoticeTimerId)
        m_notices->OnTimer();
    else
        CMDIFrameWnd::OnTimer(nIDEvent);
}

void CMainFrame::ToggleDrawToolBar()
{
    CToolBar& bar = ToolBar(ToolBarKind::Draw);
    // OnCreate carries on when a bar cannot be created, so the drawing bar may have no window.
    if (!bar.GetSafeHwnd())
        return;
    bar.ShowWindow(bar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void CMainFrame::ApplySystemOptions()
{
    constexpr int kTipLinesOption = 26175;
    constexpr int kTipDelayOption = 26176;
    CPublicData* settings = GetPublicData();
    // A missing option leaves the tip's present value alone, but a stored text that is no number
    // sets the line count to 0.
    if (const OptionItem* lines = settings->FindOptionItem(kTipLinesOption))
        CKxDataTip::s_nMaxLines = std::atoi(lines->m_text.c_str());
    // Here 0, which is also what atoi gives for an empty text, keeps the present delay.
    if (const OptionItem* delay = settings->FindOptionItem(kTipDelayOption))
        if (const int ms = std::atoi(delay->m_text.c_str()); ms != 0)
            CKxDataTip::s_nShowDelay = UINT(ms);
}

void CMainFrame::RebuildPageTabBar(int relayout)
{
    CTabManagerWnd::Rebuild(this);
    if (relayout)
        RecalcLayout();
}

void CMainFrame::RebuildMainMenu(UINT menuId)
{
    // The lookup adds an empty entry for a new id, which LoadMenu then fills; a later call finds
    // the handle and loads nothing. The map keeps the menu alive because the window goes on using
    // its handle after SetMenu.
    CMenu& menu = m_pageMenus[menuId];
    if (!menu.m_hMenu && !menu.LoadMenu(menuId)) {
        // Without this the empty entry would stay behind. The window keeps the menu bar it had.
        m_pageMenus.erase(menuId);
        return;
    }
    SetMenu(&menu);
}

void CMainFrame::CloseOtherPages(CKxChildFrame* keep)
{
    const std::vector<CPageFrame*> frames = AllChildFrames();  // closing changes the list
    // SendMessage returns only after the page has dealt with WM_CLOSE, so the closes run one after
    // another. A null keep matches no frame and closes them all.
    for (CPageFrame* frame : frames)
        if (frame != keep && frame->m_hWnd)
            frame->SendMessage(WM_CLOSE);
}

void CMainFrame::UpdateMainWindowCaption(const std::string& text)
{
    std::string page = text;
    // Without a text the page in front names itself: what its current view
    // shows (a chart's security), else the page's name.
    if (CKxChildFrame* active = page.empty() ? ActiveKxFrame(this) : nullptr) {
        if (auto* view = dynamic_cast<CViewCutPage*>(active->GetCurrentCutPage()))
            view->GetCaptionText(page);
        if (page.find_first_not_of(' ') == std::string::npos)
            page = active->GetPageInfo().name;
    }
    // With neither a text nor an active page the title stands alone, without the dash.
    const std::string title = page.empty() ? m_strTitle : m_strTitle + " - " + page;
    SetWindowText(title.c_str());
}

// ---------------------------------------------------------------- registered messages
LRESULT CMainFrame::ForwardToActivePage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returns 0 when no page can take the message. The comparison with this keeps the window from
    // sending the message to itself over and over.
    CKxChildFrame* page = ActiveKxFrame(this);
    if (!page || static_cast<CWnd*>(page) == this || !page->m_hWnd)
        return 0;
    return page->SendMessage(message, wParam, lParam);
}

LRESULT CMainFrame::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The page's handler is called directly, not through SendMessage as in ForwardToActivePage.
    if (CKxChildFrame* page = ActiveKxFrame(this))
        return page->OnCommData(wParam, lParam);
    // Without a page the connection manager still answers its own requests.
    return GetCommDataManager().OnCommData(nullptr, wParam, lParam);
}

LRESULT CMainFrame::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kCompileDataSharedObjects) {
        CPublicData* settings = GetPublicData();
        // The formula library reads the array itself, size included.
        return settings ? reinterpret_cast<LRESULT>(&settings->m_sharedObjects) : 0;
    }
    return ForwardToActivePage(g_msgCompileData, wParam, lParam);
}

LRESULT CMainFrame::OnGetQuorMain(WPARAM wParam, LPARAM lParam) { return ForwardToActivePage(g_msgGetQuorMain, wParam, lParam); }
LRESULT CMainFrame::OnAllMenu(WPARAM wParam, LPARAM lParam) { return ForwardToActivePage(g_msgQuorAllMenu, wParam, lParam); }
LRESULT CMainFrame::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    return ForwardToActivePage(g_msgCompileDragData, wParam, lParam);
}
LRESULT CMainFrame::OnInitData(WPARAM wParam, LPARAM lParam) { return ForwardToActivePage(g_msgQuorInitData, wParam, lParam); }
// The local store posts the arrival of the version file here; the page frame
// runs the update check.
LRESULT CMainFrame::OnDownloadData(WPARAM wParam, LPARAM lParam)
{
    return ForwardToActivePage(g_msgDownloadData, wParam, lParam);
}
LRESULT CMainFrame::OnWindowDataExchange(WPARAM wParam, LPARAM lParam)
{
    return ForwardToActivePage(g_msgWindowDataExchange, wParam, lParam);
}

// ---------------------------------------------------------------- closing
void CMainFrame::OnCloseAllPages()
{
    // The flag covers the page's close handlers because CloseOtherPages sends its messages; posted
    // ones would arrive after it was cleared.
    g_closingAllPages = true;
    CloseOtherPages(nullptr);
    g_closingAllPages = false;
}

void CMainFrame::OnDestroy()
{
    // The tray and the bars go while the frame's window handle still exists, before the base class
    // handles the message.
    RemoveTray();
    DestroyControlBars(&m_controlBars, true);
    CMDIFrameWnd::OnDestroy();
}

// With "关闭系统时候显示提示" ticked the user confirms the exit first.
void CMainFrame::OnAppExit()
{
    constexpr int kAskOnExitOption = 26211;
    // A missing option counts as not ticked: the exit goes ahead without a question.
    const OptionItem* ask = GetPublicData()->FindOptionItem(kAskOnExitOption);
    if (ask && std::atoi(ask->m_text.c_str()) != 0 &&
        ::MessageBox(m_hWnd, "是否退出系统？", "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Posted, so that this command handler has returned before OnClose starts the shutdown.
    PostMessage(WM_CLOSE);
}

// The installation's own picture ("about.bmp" in the settings folder) stands
// in for the list of module versions.
void CMainFrame::OnAppAbout()
{
    const bool picture = kx::FileExists(GetSysPath(SysPathSetting) + "about.bmp");
    CVerInfoDlg(picture ? kAboutPictureTemplate : kAboutVersionsTemplate, this).DoModal();
}

void CMainFrame::OnClose()
{
    // A second WM_CLOSE during the shutdown must not run these steps again.
    if (g_mainWindowClosing)
        return;
    g_mainWindowClosing = true;
    // A running report or selection reads its report's lists: it ends before the pages go.
    ShutdownCalculations();
    PageFormulaAlarms().Close();
    DestroyStartupTickers();
    DestroyPromptWindow();
    CloseMessageCenterAtShutdown();
    CStockYjbgList::Instance().CloseAll();  // their workers end before the sessions close
    ShutdownClientObjects();
    GetCommDataManager().CloseAll();
    // Written after the steps above have returned, so a log without this line means the close did
    // not get this far.
    WriteRunLog("程序正常退出");
    CMDIFrameWnd::OnClose();
}

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CMainFrame::OnCommData)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CMainFrame::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgGetQuorMain, &CMainFrame::OnGetQuorMain)
    ON_REGISTERED_MESSAGE(g_msgQuorAllMenu, &CMainFrame::OnAllMenu)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CMainFrame::OnCompileDragData)
    ON_REGISTERED_MESSAGE(g_msgQuorInitData, &CMainFrame::OnInitData)
    ON_REGISTERED_MESSAGE(g_msgDownloadData, &CMainFrame::OnDownloadData)
    ON_REGISTERED_MESSAGE(g_msgWindowDataExchange, &CMainFrame::OnWindowDataExchange)
    ON_MESSAGE(kMsgCenterNoticeMessage, &CMainFrame::OnMsgCenterNotice)
    ON_WM_TIMER()
    ON_COMMAND(ID_CLOSE_ALL_PAGES, &CMainFrame::OnCloseAllPages)
    ON_COMMAND(ID_APP_EXIT_COMMAND, &CMainFrame::OnAppExit)
    ON_COMMAND(ID_APP_ABOUT_COMMAND, &CMainFrame::OnAppAbout)
END_MESSAGE_MAP()

CDlgToolBarInfoTree* MainInformationTreeBar()
{
    // A cast of null gives null, so a missing main window, one of another class and a missing bar
    // all end in the same answer.
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return main ? dynamic_cast<CDlgToolBarInfoTree*>(FindControlBarByID(&main->ControlBars(), kBarKindInfoTree))
                : nullptr;
}
