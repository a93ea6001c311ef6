#include "ChildFrame.h"

#include "KxControlApp.h"
#include "KxSplitterWnd.h"
#include "MainFrame.h"
#include "ShellIds.h"
#include "TabManagerWnd.h"

#include <ControlBarFactory.h>
#include <MenuXP.h>

#include <kxplat/Registry.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/View.h>
#include <kxplat/WinApp.h>

#include <array>

IMPLEMENT_DYNCREATE(CChildFrame, CKxChildFrame)
IMPLEMENT_DYNCREATE(CChildFrameSplit, CChildFrame)

CChildFrame* g_pLastChildFrame = nullptr;

namespace {

constexpr std::array<PageViewClass, 19> kPageViewClasses{{
    {"CViewNewSplit", kPageTypeSplitFrame, 26018, 26031},
    {"CViewCompare", 30109, 26018, 26031},
    {"CViewQuote", kPageTypeChart, 26018, 26031},
    {"CViewXKxSmall", kPageTypeChart, 26018, 26031},
    {"CViewReport", kPageTypeReport, 26019, 26019},
    {"CViewMulti", 30066, 26020, 26020},
    {"CViewMenuPage", 30331, 26021, 26021},
    {"CKxHtmlView", 30331, 24101, 26021},
    {"CViewInfo", 28491, 26022, 26022},
    {"CViewSpecial", 26040, 26022, 7003},
    {"CViewDetail", 26023, 26022, 26023},
    {"CViewReportAnalysis", 26024, 26024, 26024},
    {"CKxGraphicFinanceView", 30859, 26022, 26024},
    {"CViewFinanceAnalysis", 26025, 26022, 26013},
    {"CFLHomeView", kPageTypeSplit, 26022, 26013},
    {"CInfoTreeDisp", 28496, 26022, 26013},
    {"CViewSearch", 26041, 26022, 26013},
    {"CKxSplitViewBase", kPageTypeSplit, 26043, 26043},
    // The placeholder page view answers for the report page until its class exists.
    {"CEmptyPageView", kPageTypeReport, 26019, 26019},
}};

constexpr DWORD kTitleBarStyle = 0x2830;  // CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_TOOLTIPS
constexpr DWORD kStyleTitleBars = 0x10;
constexpr DWORD kStyleFramedPages = 0x2;
constexpr int kPlacementFields = 11;
constexpr WPARAM kIconSmall = 0;
constexpr WPARAM kIconBig = 1;

bool DerivesFromNamed(const CRuntimeClass* rc, const char* name)
{
    for (; rc; rc = rc->m_pBaseClass)
        if (std::string_view(rc->m_lpszClassName) == name)
            return true;
    return false;
}

bool MainWindowClosing() { return CMainFrame::IsClosing(); }

CMainFrame* TheMainFrame() { return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }

}  // namespace

const PageViewClass* FindPageViewClass(const CRuntimeClass* viewClass)
{
    for (const PageViewClass& entry : kPageViewClasses)
        if (DerivesFromNamed(viewClass, entry.className))
            return &entry;
    return nullptr;
}

bool IsLowResolution() { return GetSystemMetrics(SM_CXSCREEN) <= 800; }

void CorrectPagePlacement(WINDOWPLACEMENT& placement, bool lowResolution)
{
    RECT& rect = placement.rcNormalPosition;
    const int maxLeft = lowResolution ? 800 : 1024;
    const int maxTop = lowResolution ? 600 : 768;
    if (rect.left < 0 || rect.left > maxLeft) {
        rect.left = 0;
        rect.right = lowResolution ? 760 : 984;
    }
    if (rect.top < 0 || rect.top > maxTop) {
        rect.top = 0;
        rect.bottom = lowResolution ? 470 : 638;
    }
}

// ---------------------------------------------------------------- construction
CChildFrame::CChildFrame() { g_pLastChildFrame = this; }

CChildFrame::~CChildFrame()
{
    if (g_pLastChildFrame == this)
        g_pLastChildFrame = nullptr;
}

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    CMainFrame* main = TheMainFrame();
    if (main && main->TestStyle(kStyleFramedPages)) {
        if (main->TestStyle(kStyleTitleBars))
            cs.style &= ~(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX);
        return CKxChildFrame::PreCreateWindow(cs);
    }
    cs.style &= ~(WS_BORDER | WS_THICKFRAME);
    if (!CKxChildFrame::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_MAXIMIZE;
    return TRUE;
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    CMainFrame* main = TheMainFrame();
    if (main && main->TestStyle(kStyleTitleBars)) {
        m_pTitleBar = new CPageTitleBar;
        if (!m_pTitleBar->Create(this, IDD_PAGE_TITLE_BAR, kTitleBarStyle, IDD_PAGE_TITLE_BAR)) {
            delete m_pTitleBar;
            m_pTitleBar = nullptr;
        }
    }
    const PageViewClass* entry = pContext ? FindPageViewClass(pContext->m_pNewViewClass) : nullptr;
    if (entry) {
        m_pageType = entry->pageType;
        m_pageMenuId = entry->pageMenuId;
        m_contextMenuId = entry->contextMenuId;
        if (std::string_view(entry->className) == "CFLHomeView" || std::string_view(entry->className) == "CInfoTreeDisp")
            m_reserved2 = 0;
        if (std::string_view(entry->className) == "CViewSearch")
            return CreateSearchSplitter(pContext);
        FillOwnPageInfo(&m_pageInfo);
        if (m_pageType != kPageTypeChart)
            return CKxChildFrame::OnCreateClient(lpcs, pContext);
    }
    // Chart pages, and a context without a view class: the pane view with its right-side panel.
    CWnd* view = pContext && pContext->m_pNewViewClass ? CreateView(pContext, AFX_IDW_PANE_FIRST) : nullptr;
    if (view) {
        SetPreferredView(view);
        CreateDialogToolBar(&m_controlBars, this, view, kRightPanelBar);
    }
    return TRUE;
}

BOOL CChildFrame::CreateSearchSplitter(CCreateContext* pContext)
{
    CRuntimeClass* indexClass = CRuntimeClass::FromName("CViewSearchIndex");
    CRuntimeClass* contentClass = CRuntimeClass::FromName("CViewSearchContent");
    m_pSplitter = new CKxSplitterWnd;
    m_pSplitter->SetBorderStyle(4, GetSysColor(COLOR_BTNFACE), 0xFFFFFF);
    const bool made = indexClass && contentClass && m_pSplitter->CreateStatic(this, 2, 1, 0x50000000, AFX_IDW_PANE_FIRST) &&
                      m_pSplitter->CreateView(0, 0, indexClass, CSize(100, 100), pContext) &&
                      m_pSplitter->CreateView(1, 0, contentClass, CSize(100, 100), pContext);
    if (!made) {
        if (m_pSplitter->m_hWnd)
            m_pSplitter->DestroyWindow();
        delete m_pSplitter;
        m_pSplitter = nullptr;
        return FALSE;
    }
    if (auto* first = DYNAMIC_DOWNCAST(CView, m_pSplitter->GetPane(0, 0)))
        SetActiveView(first);
    FillOwnPageInfo(&m_pageInfo);
    return TRUE;
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKxChildFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    CMenuXP::EnableXPLook(this, TRUE);
    SendMessage(WM_SETICON, kIconSmall, 0);
    SendMessage(WM_SETICON, kIconBig, 0);
    return 0;
}

void CChildFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CKxChildFrame::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (pPopupMenu)
        CMenuXP::OnInitMenuPopup(this, pPopupMenu->m_hMenu, CMenuXP::IsXPLookEnabled(this), FALSE);
}

void CChildFrame::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CMenuXP::OnMeasureItem(lpMeasureItemStruct);
}

void CChildFrame::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!CMenuXP::OnDrawItem(lpDrawItemStruct, m_hWnd))
        Default();
}

LRESULT CChildFrame::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
{
    if (pMenu && CMenuXP::IsOwnerDrawnMenu(pMenu->m_hMenu))
        return CMenuXP::OnMenuChar(pMenu->m_hMenu, nChar, nFlags);
    return Default();
}

void CChildFrame::OnDestroy()
{
    m_menu.DestroyMenu();
    if (!MainWindowClosing())
        if (CMDIFrameWnd* mdi = GetMDIFrame())
            if (auto* other = DYNAMIC_DOWNCAST(CChildFrame, mdi->MDIGetActive()); other && other != this)
                other->ApplyPageMenu(0);
    CKxChildFrame::OnDestroy();
}

BOOL CChildFrame::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    CMDIFrameWnd* mdi = GetMDIFrame();
    CKxChildFrame::DestroyWindow();
    // The MDI client repaints once, after the page has gone.
    if (mdi && IsWindow(mdi->m_hWnd))
        mdi->RecalcLayout();
    return TRUE;
}

CDocument* CChildFrame::GetActiveDocument()
{
    CView* view = GetActiveView();
    if (view && view->GetDocument())
        return view->GetDocument();
    for (CWnd* page : GetPageViews())
        if (auto* pageView = DYNAMIC_DOWNCAST(CView, page); pageView && pageView->GetDocument())
            return pageView->GetDocument();
    return nullptr;
}

// ---------------------------------------------------------------- page file
void CChildFrame::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(m_hWnd, &placement);
        ar << int32_t(placement.length) << int32_t(placement.flags) << int32_t(placement.showCmd)
           << int32_t(placement.ptMinPosition.x) << int32_t(placement.ptMinPosition.y)
           << int32_t(placement.ptMaxPosition.x) << int32_t(placement.ptMaxPosition.y)
           << int32_t(placement.rcNormalPosition.left) << int32_t(placement.rcNormalPosition.top)
           << int32_t(placement.rcNormalPosition.right) << int32_t(placement.rcNormalPosition.bottom);
        return;
    }
    // All eleven values are read before any is applied: a short record throws first.
    std::array<int32_t, kPlacementFields> values{};
    for (int32_t& value : values)
        ar >> value;
    WINDOWPLACEMENT placement{};
    placement.length = static_cast<UINT>(values[0]);
    placement.flags = static_cast<UINT>(values[1]);
    placement.showCmd = static_cast<UINT>(values[2]);
    placement.ptMinPosition = POINT{values[3], values[4]};
    placement.ptMaxPosition = POINT{values[5], values[6]};
    placement.rcNormalPosition = RECT{values[7], values[8], values[9], values[10]};
    CorrectPagePlacement(placement, IsLowResolution());
    if (m_pageInfo.pageType != kPageTypeChart)
        SetWindowPlacement(m_hWnd, &placement);
}

// ---------------------------------------------------------------- activation, menu and title
void CChildFrame::ActivateFrame(int)
{
    CKxChildFrame::ActivateFrame(SW_SHOWMAXIMIZED);
    const PageInfo copy = m_pageInfo;
    SetPageInfo(&copy, 1);
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    if (!bActivate)
        return;
    CKxChildFrame::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    if (MainWindowClosing())
        return;
    if (CMainFrame* main = TheMainFrame())
        main->UpdateMainWindowCaption("");
    RestoreFocusView();
    if (CTabManagerWnd* tabs = CTabManagerWnd::Current())
        tabs->StartRefresh();
}

void CChildFrame::OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    // The frame's own menu comes before the template's shared one.
    if (!hMenuAlt && m_menu.m_hMenu) {
        CDocument* doc = bActive ? GetActiveDocument() : nullptr;
        if (!doc || !doc->GetDefaultMenu())
            hMenuAlt = m_menu.m_hMenu;
    }
    CKxChildFrame::OnUpdateFrameMenu(bActive, pActivateWnd, hMenuAlt);
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CKxChildFrame::OnUpdateFrameTitle(bAddToTitle);
    if (!m_bAddToTitle || !bAddToTitle)
        return;
    if (CWnd* main = AfxGetMainWnd()) {
        std::string title;
        main->GetWindowText(title);
        PublishClientWindow(main->m_hWnd, title);
    }
}

int CChildFrame::DropSharedMenu()
{
    m_hMenuShared = HMENU();
    if (g_pLastChildFrame == this)
        g_pLastChildFrame = nullptr;
    return 0;
}

void CChildFrame::ApplyPageMenu(int)
{
    if (MainWindowClosing())
        return;
    if (CMainFrame* main = TheMainFrame())
        main->RebuildMainMenu(m_pageInfo.menuId ? UINT(m_pageInfo.menuId) : UINT(IDR_MENU_DEFAULT_PAGE));
}

// ---------------------------------------------------------------- zoom
void CChildFrame::ToggleZoom()
{
    if (m_bZoomed) {
        MoveWindow(&m_rcRestore, TRUE);
        m_bZoomed = 0;
        return;
    }
    CMDIFrameWnd* mdi = GetMDIFrame();
    CWnd* client = mdi ? CWnd::FromHandle(mdi->m_hWndMDIClient) : nullptr;
    if (!client)
        return;
    CRect frameRect;
    CRect clientRect;
    GetWindowRect(&frameRect);
    client->GetWindowRect(&clientRect);
    client->ScreenToClient(&frameRect);
    client->ScreenToClient(&clientRect);
    m_rcRestore = frameRect;
    MoveWindow(&clientRect, TRUE);
    m_bZoomed = 1;
}

LRESULT CChildFrame::OnGetPageName(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_pageInfo.name.c_str()); }

BEGIN_MESSAGE_MAP(CChildFrame, CKxChildFrame)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_MENUCHAR()
    ON_MESSAGE(ID_PAGE_TITLE_ZOOM, &CChildFrame::OnGetPageName)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- title bar
BOOL CPageTitleBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return CDialogBar::Create(pParentWnd, static_cast<uint16_t>(nIDTemplate), nStyle, nID);
}

void CPageTitleBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    CDialogBar::OnLButtonDown(nFlags, point);
}

void CPageTitleBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (auto* frame = DYNAMIC_DOWNCAST(CChildFrame, GetParent()))
        frame->ToggleZoom();
    CDialogBar::OnLButtonDblClk(nFlags, point);
}
