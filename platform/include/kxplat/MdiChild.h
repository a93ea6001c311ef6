// A child frame of a multiple-document frame (MdiFrame.h).
#pragma once

#include "kxplat/MdiFrame.h"

#pragma GCC visibility push(default)

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // pParentWnd null takes the main window. The child becomes the active one.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // The frame's load: the shared menu and accelerators come from the
    // creation context's document template, the title from the resource string.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    // -1 maximises when the active child is maximised or the style says so.
    void ActivateFrame(int nCmdShow = -1) override;
    // The MDI frame's title first, then the child's own from its document.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // Puts the child's menu on the MDI frame (WM_MDISETMENU) when it becomes
    // active, the frame's default when the last one goes.
    virtual void OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt);

    HMENU m_hMenuShared;  // the template's menu; not owned

    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();
    BOOL IsMaximized() const { return m_bMaximized; }
    // The rectangle a maximised child returns to, in MDI-client coordinates.
    const CRect& GetRestoreRect() const { return m_rectRestore; }

    // The child became active (bActivate) or stopped being so.
    virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL RoutesToApp() const override { return FALSE; }  // the main frame passes them on
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    afx_msg LRESULT OnMDIActivateMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIFrameWnd;
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    BOOL m_bMaximized = FALSE;
    CRect m_rectRestore;
};

#pragma GCC visibility pop
