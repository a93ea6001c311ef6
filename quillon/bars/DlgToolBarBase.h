// The base of the thin dialog bars along the frames' edges: an inner edge
// the user drags, collapse and re-open, re-docking on another side, zoom
// steps relative to the frame, and keystrokes handed to the active page.
#pragma once

#include <DialogBarBase.h>

#include <kxplat/Menu.h>

#include "BarServices.h"

// Side flags of a bar; exactly one side is set once the bar exists.
enum : int32_t {
    kBarChangedKind = 0x0002,  // the last page kind was 3, 4 or 15
    kBarUseRemembered = 0x0004,  // a re-dock takes the remembered size
    kBarResizable = 0x0008,
    kBarLeft = 0x1000,
    kBarTop = 0x2000,
    kBarRight = 0x4000,
    kBarBottom = 0x8000,
    kBarSides = kBarLeft | kBarTop | kBarRight | kBarBottom,
};

// The bar menu's commands (WM_COMMAND ids of the bar).
enum BarCommand : UINT {
    kBarClose = 100,
    kBarOpen = 101,
    kBarZoom30 = 102,
    kBarZoom50 = 103,
    kBarZoom75 = 104,
    kBarZoom100 = 105,
    kBarDockTop = 106,
    kBarDockBottom = 107,
    kBarDockLeft = 108,
    kBarDockRight = 109,
    kBarNothing = 110,
    kBarToggleInformation = 111,
    kBarToggleMain = 112,
    kBarToggleStatus = 113,
    kBarToggleSecondStatus = 114,
    kBarHideAll = 115,
    kBarLastCommand = 116,
};

// GetEdgeRect's modes.
enum : int { kEdgeCorner = 0, kEdgeStrip = 1, kEdgeContent = 2 };

constexpr int kBarEdgeThickness = 5;
constexpr UINT kBarMenuChecked = 8;  // MF_CHECKED

class CDlgToolBarBase : public CDialogBarBase {
    DECLARE_DYNAMIC(CDlgToolBarBase)
public:
    CDlgToolBarBase();
    ~CDlgToolBarBase() override;

    // The framework dialog bar's creation; the side flags follow the style.
    virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    // The bar's popup menu at the cursor; the choice comes back as a command.
    virtual void ShowBarMenu();
    virtual void OnBarCommand(UINT id);
    virtual BOOL IsBarOpen();
    // -1 toggles, 0 closes, 5 opens.
    virtual void ShowBar(int how);
    virtual void OnPageKindChanged(int show, int pageKind, const void* data);
    // Frees what the bar hosts; before its window goes.
    virtual void ReleaseChildren() {}
    virtual void DrawBackground(CDC*) {}
    virtual HCURSOR GetEdgeRect(CRect& rect, int thickness, int mode);
    virtual void LayoutChildren() {}
    virtual CSize GetParentClientSize(CWnd* parent);
    virtual CSize GetDefaultSize();
    // kBarMenuChecked or 0.
    virtual UINT IsBarCommandChecked(UINT id);
    void ToggleBar() { ShowBar(-1); }
    virtual BOOL HasCloseButton() { return FALSE; }
    virtual void OnStockClassChanged(int, uint16_t) {}

    // The menu ShowBarMenu shows.
    void BuildBarMenu(CMenu& menu);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int32_t SideFlag() const { return m_nSideFlags & kBarSides; }
    bool IsHorizontalSide() const { return (m_nSideFlags & (kBarTop | kBarBottom)) != 0; }
    bool IsResizable() const { return (m_nSideFlags & kBarResizable) != 0; }
    // The size across the side (height for top and bottom, width for left and right).
    int SizeAcross() const;
    void SetSizeAcross(int size);
    // The frame re-lays its bars.
    void RelayoutFrame();

    CSize m_sizeCurrent{1, 1};
    CSize m_sizeRemembered{1, 1};
    int32_t m_nSideFlags = 0;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) override;
    afx_msg void OnSize(UINT nType, int cx, int cy) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) override;
    afx_msg void OnDestroy() override;
    DECLARE_MESSAGE_MAP()

    // The size across the side that a command from 100 to 105 sets; -1 for others.
    int TargetSizeOf(UINT id);
    void Redock(UINT id);

private:
    void TrackEdge(CPoint start);
    bool m_bReleased = false;
};

// The bar map of the bar's parent frame; null for other parents.
ControlBarMap* GetBarMap(CWnd* bar);
