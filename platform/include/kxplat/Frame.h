// Frame windows: a top-level window with a menu bar, control bars docked on
// its sides (tool bars, status bar, dialog bars, docking panes) and a view
// filling the rest. The frame routes commands: the active view first (which
// passes them on to its document), then the frame itself, then the
// application. Update handlers (ON_UPDATE_COMMAND_UI) run for a pop-up's items
// when it opens and for the control bars' items when the program idles.
#pragma once

#include <string>
#include <vector>

#include "kxplat/Accelerator.h"
#include "kxplat/CmdUI.h"

class CView;
class CDocument;
class CDocTemplate;
class CControlBar;
class CDockState;

#pragma GCC visibility push(default)

// Ids of the frame's parts.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
inline constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;
inline constexpr UINT AFX_IDW_MENUBAR = 0xE8FF;  // the window that shows the frame's menu bar
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
// Frame styles.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000u;
// Control-bar styles (ControlBar.h): the sides bars dock on and their borders.
inline constexpr DWORD CBRS_NOALIGN = 0x0;
inline constexpr DWORD CBRS_FLOATING = 0x1;
inline constexpr DWORD CBRS_SIZE_FIXED = 0x2;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x4;
inline constexpr DWORD CBRS_HIDE_INPLACE = 0x8;
inline constexpr DWORD CBRS_TOOLTIPS = 0x10;
inline constexpr DWORD CBRS_FLYBY = 0x20;
inline constexpr DWORD CBRS_FLOAT_MULTI = 0x40;
inline constexpr DWORD CBRS_BORDER_3D = 0x80;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x800;
inline constexpr DWORD CBRS_BORDER_ANY = 0xF00;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000u;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// The style of views a frame creates.
inline constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE;

// What a frame needs to create its view: the view's class and its document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CView* m_pLastView = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;  // an MDI child takes its shared menu from it
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;  // the layer's default position and size

    // nIDMenu names the menu resource of the menu bar (0: none).
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, UINT nIDMenu = 0, DWORD dwExStyle = 0,
                CCreateContext* pContext = nullptr);
    // Title (the string's text up to '\n'), menu and accelerators of one resource id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Sends WM_INITIALUPDATE to the frame's views and makes the first one active.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows the frame (nCmdShow -1: the frame's own choice) and brings it forward.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Refreshes the window title; MDI children also refresh the main frame's.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    // ---- views and command routing
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view commands go to: this one, or an MDI frame's active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL m_bAutoMenuEnable = TRUE;  // items without any handler are disabled

    // ---- the menu bar
    CMenu* GetMenu() const;
    // The frame keeps using the menu (it does not own it); null removes the bar.
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();
    HMENU m_hMenuDefault;  // the menu LoadFrame loaded (destroyed with the frame)
    HACCEL m_hAccelTable;
    BOOL LoadAccelTable(UINT nIDResource);

    // ---- control bars and layout
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The sides bars may dock on (CBRS_ALIGN_*).
    void EnableDocking(DWORD dwDockStyle);
    // nDockBarID: AFX_IDW_DOCKBAR_TOP and the other sides; 0 takes the first
    // side the bar and the frame allow.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // The bar in a small window of its own at the screen point.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_listControlBars; }
    // The place, docking side and visibility of every bar with an id, in the
    // application profile's sections "<name>-Bar<n>" and "<name>-Summary".
    void SaveBarState(LPCSTR lpszProfileName) const;
    void LoadBarState(LPCSTR lpszProfileName);
    void GetDockState(CDockState& state) const;
    void SetDockState(const CDockState& state);
    DWORD m_dwDockStyle = 0;

    // Bars register themselves when created (CControlBar).
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg virtual void OnInitMenu(CMenu* pMenu);
    afx_msg virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg virtual void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // Updates the control bars' items (WM_IDLEUPDATECMDUI, sent on idle).
    virtual void OnIdleUpdateCmdUI();
    // Whether commands the view and frame leave go on to the application.
    virtual BOOL RoutesToApp() const { return TRUE; }
    // The rectangle the control bars leave for the view, in client coordinates.
    CRect RepositionBars();

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    CView* m_pViewActive = nullptr;
    std::vector<CControlBar*> m_listControlBars;
    std::string m_strTitle;      // the title the frame was created with
    BOOL m_bAddToTitle = FALSE;  // created with FWS_ADDTOTITLE

private:
    friend class CView;
    afx_msg LRESULT OnIdleUpdateMessage(WPARAM, LPARAM);
    void UpdateMenuBar();

    CCreateContext* m_pCreatingContext = nullptr;
    CWnd* m_pMenuBar = nullptr;  // the menu bar window (a child the frame owns)
    HMENU m_hMenuShown;
};

#pragma GCC visibility pop
