// Multiple-document frames: a main frame whose client area (the MDI client
// window) holds child frames, each with its own view. One child is active:
// commands go to its view first, then to the child frame, then to the main
// frame and the application. The window menu lists the children.
#pragma once

#include <vector>

#include "kxplat/Frame.h"

class CMDIChildWnd;

#pragma GCC visibility push(default)

// The framework's window commands.
inline constexpr UINT ID_WINDOW_NEW = 0xE130;
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
inline constexpr UINT ID_WINDOW_SPLIT = 0xE135;
inline constexpr UINT ID_NEXT_PANE = 0xE150;
inline constexpr UINT MDITILE_VERTICAL = 0x0;
inline constexpr UINT MDITILE_HORIZONTAL = 0x1;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    HWND m_hWndMDIClient;

    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile(UINT nType = MDITILE_HORIZONTAL);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    const std::vector<CMDIChildWnd*>& GetMDIChildren() const { return m_children; }

    // Makes the MDI client window; pWindowMenu is the pop-up that lists the
    // children (null: the menu bar's pop-up that holds the window commands).
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    HMENU GetWindowMenuPopup() const { return m_hWindowMenu; }
    // The pop-up of a menu bar that holds the window commands, or null.
    HMENU GetWindowMenuPopup(HMENU hMenuBar) const;

    CFrameWnd* GetActiveFrame() override;
    // The frame's title followed by the active child's.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnIdleUpdateCmdUI() override;
    // Whether the window menu ends with the list of the children; a frame
    // that lists its pages itself clears it.
    BOOL m_bListChildWindows = TRUE;
    void OnDestroy() override;
    afx_msg void OnWindowCommand(UINT nID);
    afx_msg void OnUpdateWindowCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIChildWnd;
    friend class KxMDIClient;
    // WM_MDISETMENU: the new menu bar and window menu (null keeps each); the old bar.
    HMENU SetMDIMenu(HMENU hMenuFrame, HMENU hMenuWindow);
    void AddChild(CMDIChildWnd* pChild);
    void RemoveChild(CMDIChildWnd* pChild);
    void FitMaximized();
    void RefreshWindowMenu();
    CRect ClientArea() const;

    std::vector<CMDIChildWnd*> m_children;  // in creation order
    CMDIChildWnd* m_pActiveChild = nullptr;
    HMENU m_hWindowMenu;
};

#pragma GCC visibility pop
