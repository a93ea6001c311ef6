// The frame of an ordinary page: page type and menus by the class of its
// view, the page title bar, the window placement kept in the page file,
// activation that always maximises, and the title-bar zoom.
#pragma once

#include "KxChildFrame.h"

#include <kxplat/DialogBar.h>
#include <kxplat/Menu.h>
#include <kxplat/WindowPlacement.h>

class CChildFrame : public CKxChildFrame {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    void Serialize(CArchive& ar) override;
    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CDocument* GetActiveDocument() override;
    CFrameWnd* GetActiveFrame() override { return this; }
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt) override;
    int DropSharedMenu() override;
    // The page frame hears of block changes itself.
    HWND GetBlockNoticeWindow() override { return m_hWnd; }
    void ApplyPageMenu(int) override;

    // The title-bar double-click: stretch over the MDI client area, or back.
    void ToggleZoom();
    bool IsStretched() const { return m_bZoomed != 0; }
    class CPageTitleBar* GetTitleBar() const { return m_pTitleBar; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
    // Popup menus of the page take the flat look.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    LRESULT OnGetPageName(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateSearchSplitter(CCreateContext* pContext);

    CMenu m_menu;
    uint8_t m_bZoomed = 0;
    CRect m_rcRestore;
    CPageTitleBar* m_pTitleBar = nullptr;
};

// The newest ordinary page frame (null when none).
extern CChildFrame* g_pLastChildFrame;

class CPageTitleBar : public CDialogBar {
public:
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
};

// The split-page frame: it lays out no splitter of its own.
class CChildFrameSplit : public CChildFrame {
    DECLARE_DYNCREATE(CChildFrameSplit)
public:
    void LayoutSplitter() override {}
    int IsSplitPageFrame() override { return 1; }
};

// A stored placement checked against the screen class: a screen at most 800
// pixels wide, or a larger one.
void CorrectPagePlacement(WINDOWPLACEMENT& placement, bool lowResolution);
bool IsLowResolution();

// The page type and menus of a view class, by the first class of the table
// it derives from; false for a class the table does not list.
struct PageViewClass {
    const char* className;
    int32_t pageType;
    int32_t pageMenuId;
    int32_t contextMenuId;
};
const PageViewClass* FindPageViewClass(const CRuntimeClass* viewClass);
