// The drop-down colour picker: 48 colour cells over a button row with
// "更多颜色..." and, split off on its left, "设置线条风格...". The host
// window posts the user's choice to a notify window.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "kxplat/GdiObjects.h"
#include "kxplat/Geometry.h"
#include "kxplat/Object.h"
#include "kxplat/Window.h"

// Notices to the notify window: wParam the colour, lParam 0.
enum : UINT {
    WM_PALETTE_SELECT = WM_USER + 220,
    WM_PALETTE_CANCEL = WM_USER + 221,
    WM_PALETTE_MORE_COLORS = WM_USER + 222,
    WM_PALETTE_LINE_STYLE = WM_USER + 224,
};

// The system colours the palette draws with, refilled on WM_SYSCOLORCHANGE.
struct PaletteSysColors {
    COLORREF btnFace = 0;
    COLORREF btnShadow = 0;
    COLORREF highlight = 0;
    COLORREF hotLight = 0;
    void Refill();
    static PaletteSysColors& Get();
};

class CFOColorCellObj : public CObject {
    DECLARE_DYNCREATE(CFOColorCellObj)
public:
    CFOColorCellObj() = default;
    ~CFOColorCellObj() override = default;

    virtual BOOL HitTest(int x, int y) const;
    virtual void BeginDraw(CDC* pDC);
    virtual void Draw(CDC* pDC);
    virtual void DrawSelected(CDC* pDC);
    virtual void EndDraw(CDC* pDC);
    virtual void SetHexagon(int cx, int cy, int size);
    void SetColor(const COLORREF* pColor);
    COLORREF GetColor() const { return m_crColor; }

    CRect m_rect;
    int m_nBorderWidth = 1;
    std::array<POINT, 6> m_vertices{};
    BOOL m_bHexagon = TRUE;

private:
    COLORREF m_crColor = RGB(255, 255, 255);
    std::unique_ptr<CBrush> m_pBrush;
    int m_nSavedDC = 0;
};

class CFODropColorPaletteControl : public CObject {
    DECLARE_DYNCREATE(CFODropColorPaletteControl)
public:
    static constexpr int kCells = 48;
    static const std::array<COLORREF, kCells> kColorTable;  // column by column

    CFODropColorPaletteControl();
    ~CFODropColorPaletteControl() override = default;

    virtual void Create(CWnd* pOwner, COLORREF crInitial, const RECT* pClient, BOOL bPopup);
    virtual void RecalcLayout();
    virtual void LayoutCells(int left, int top, int right, int bottom);
    virtual void ApplyColorTable();
    virtual void Draw(CDC* pDC);
    virtual void OnResize() { RecalcLayout(); }
    // The cell under the point becomes current; returns it or -1.
    virtual int TrackPoint(int x, int y);
    virtual void SelectColor(COLORREF crColor, LPARAM lParam);
    virtual void CancelSelection(COLORREF crColor, LPARAM lParam);
    virtual void OnCancelMode() {}
    virtual void DrawFrame(CDC* pDC, const RECT* pRect, int nStyle);
    virtual void DrawButton(CDC* pDC, BOOL bCustomColor);
    virtual void DrawPressedFrame(CDC* pDC, int left, int top, int right, int bottom);

    void SetCurrentColor(COLORREF crColor);
    COLORREF GetCurrentColor() const { return m_crCurrent; }
    void SetSplitButton(BOOL bSplit, BOOL bRedraw);
    void InvalidateButton();
    // The mouse and keyboard of the host window.
    void OnPress(int x, int y);
    void OnRelease(int x, int y);
    void OnKey(UINT nChar);

    const CFOColorCellObj& Cell(int index) const { return m_cells[size_t(index)]; }
    const CRect& ButtonRect() const { return m_rcButton; }
    // The left end of the more-colours part of the button row.
    int MoreColorsLeft() const;

    CRect m_rcClient;

private:
    int CellOfColor(COLORREF crColor) const;  // the first; -1 when none
    void Notify(UINT message, COLORREF crColor);
    void HideOwnerInPopup();
    void InvalidateCell(int index);
    int ButtonMid() const { return m_rcButton.left + (m_rcButton.right - m_rcButton.left) / 2; }

    std::array<CFOColorCellObj, kCells> m_cells;
    CRect m_rcCells;
    CRect m_rcButton;
    CRect m_rcSavedButton;
    CRect m_rcSeparator;
    COLORREF m_crCurrent = 0;
    CWnd* m_pOwner = nullptr;
    BOOL m_bPopup = FALSE;
    BOOL m_bRightPressed = FALSE;
    BOOL m_bLeftPressed = FALSE;
    std::string m_strButtonText = "更多颜色...";
    int m_nRows = 6;
    int m_nColumns = 8;
    BOOL m_bButtonRow = TRUE;
    int m_nMargin = 2;
    int m_nFrameStyle = 2;
    CFont m_font;
    BOOL m_bSplit = TRUE;
};

class CFODropColorPaletteWnd : public CWnd {
public:
    CFODropColorPaletteWnd() = default;
    ~CFODropColorPaletteWnd() override = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pNotify, UINT nID, COLORREF crInitial, BOOL bPopup);
    void SetSplitButton(BOOL bSplit, BOOL bRedraw);
    CFODropColorPaletteControl* Control() const { return m_pControl.get(); }

    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::unique_ptr<CFODropColorPaletteControl> m_pControl;
    CWnd* m_pNotify = nullptr;
};

class CFODropColorPalettePopupWnd : public CFODropColorPaletteWnd {
public:
    // Places the popup beside the anchor inside the work area (style bit 0:
    // under its left edge, else right of it) and shows it with the focus.
    virtual BOOL ShowPopup(DWORD dwStyle, const RECT* pAnchor, CWnd* pNotify, COLORREF crInitial, int nWidth,
                           int nHeight, int nIgnored = 0);
    // Where ShowPopup puts the window of that size.
    static CPoint PopupOrigin(DWORD dwStyle, const RECT& anchor, CSize size, const RECT& workArea);

    // Losing the activation commits the current colour.
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
};
