// A scroll bar drawn from one skin bitmap (9 x 3 square cells) that keeps its
// own scroll information and runs its own arrows, paging and thumb drag,
// reporting to its parent as a standard scroll bar does.
#pragma once

#include "kxplat/CommCtrl.h"
#include "kxplat/Geometry.h"
#include "kxplat/ScrollBar.h"

class CSkinScrollBar : public CScrollBar {
    DECLARE_DYNAMIC(CSkinScrollBar)
public:
    // Parts, equal to the scroll codes they send.
    enum Part : int { kNone = -1, kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumb = 5 };
    enum : UINT_PTR { kFirstRepeatTimer = 200, kRepeatTimer = 100 };
    static constexpr UINT kFirstRepeatDelay = 500, kRepeatDelay = 100;

    CSkinScrollBar();
    ~CSkinScrollBar() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes the skin; the bar's rectangle in its parent with the thickness
    // of one cell, where the caller moves it.
    CRect SetSkin(HBITMAP hSkin);
    CRect GetPartRect(int nPart) const;
    int HitTest(int x, int y) const;
    const SCROLLINFO& GetInfo() const { return m_info; }
    bool IsDragging() const { return m_bDragging; }

protected:
    bool IsVertical() const { return (GetStyle() & SBS_VERT) != 0; }
    // Tells the parent (WM_VSCROLL or WM_HSCROLL, the bar's handle in lParam).
    virtual void SendScroll(UINT nCode, int nPos);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    // The geometry along the bar for the current information.
    struct Layout {
        int length;   // L
        int track;    // T
        int range;    // R
        int arrow;    // A
        int thumb;    // S
        int thumbStart;
    };
    Layout Measure() const;
    int Along(CPoint point) const { return IsVertical() ? point.y : point.x; }
    int ThumbLength(int track, int range) const;
    void Repeat();
    void StopRepeat();
    void DrawPart(CDC& dc, CDC& skin, int nPart, int nRow) const;
    int RowOf(int nPart) const;

    HBITMAP m_hSkin;
    int m_nCell = 0;
    int m_nRowHeight = 0;
    int m_nLength = 0;
    SCROLLINFO m_info{};
    bool m_bDragging = false;
    CPoint m_ptDragStart;
    int m_nDragStartPos = 0;
    int m_nPressed = kNone;
    bool m_bRepeating = false;
    int m_nHot = kNone;
    bool m_bOutside = false;
    bool m_bTracking = false;
};

// A skinned bar that reports to a chosen window, with lParam the bar object.
class CNotifyScrollBar : public CSkinScrollBar {
public:
    void SetNotifyWindow(HWND hWnd);
    HWND GetNotifyWindow() const { return m_hNotify; }

    virtual void OnBarClick(UINT nFlags, int x, int y) { (void)nFlags, (void)x, (void)y; }
    virtual int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    virtual void SetScrollRange(int nMin, int nMax, BOOL bRedraw = TRUE);
    virtual void ShowScrollBar(BOOL bShow = TRUE);
    virtual BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    virtual BOOL EnableScrollBar(UINT nArrowFlags);

protected:
    void SendScroll(UINT nCode, int nPos) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    HWND m_hNotify;
};
