// Tab controls whose message handlers are virtual operations, and a tab
// strip that paints its tabs itself as trapezoids hanging from a line, with
// colours, pen, font and images from a derived class.
#pragma once

#include "kxplat/CommCtrl.h"
#include "kxplat/TabCtrl.h"

class CImageList;
class CPen;

class CQuorTabCtrl : public CTabCtrl {
    DECLARE_DYNCREATE(CQuorTabCtrl)
public:
    BOOL OnEraseBkgnd(CDC* pDC) override;
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Where the derived strip wants its scroll arrows moved: (0, 0).
    virtual void GetScrollerOffset(POINT* pOffset);
    virtual BOOL GetItemRect(int nItem, RECT* pRect);
    virtual int HitTest(TCHITTESTINFO* pHitTestInfo);
    virtual BOOL HighlightItem(int nItem, BOOL bHighlight = TRUE);

protected:
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()
};

class CQuorDrawTabCtrl : public CQuorTabCtrl {
    DECLARE_DYNCREATE(CQuorDrawTabCtrl)
public:
    // Created here, the strip is owner-drawn; attached to a template's tab
    // control it keeps that control's style.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;

    virtual void OnSelChange(NMHDR* pNotify, LRESULT* pResult);
    virtual void DrawTab(CDC* pDC, TCITEM* pItem, RECT* pRect);
    virtual const COLORREF* GetTextColor() { return nullptr; }
    virtual const COLORREF* GetTabColor() { return nullptr; }
    virtual const COLORREF* GetBackColor() { return nullptr; }
    virtual const COLORREF* GetSelTextColor() { return nullptr; }
    virtual const COLORREF* GetSelTabColor() { return nullptr; }
    virtual const COLORREF* GetExtraColor() { return nullptr; }
    virtual void CreateBorderPen(CPen* pPen) { (void)pPen; }
    virtual CFont* GetTabFont() { return nullptr; }
    virtual CImageList* GetTabImageList() { return nullptr; }

    // Keeps the strip's scroll arrows inside it.
    void RepositionScroller();

    // The state bit of the selected tab in a TCITEM read by the painter.
    static constexpr DWORD kSelectedState = 0x1;  // TCIS_BUTTONPRESSED

protected:
    afx_msg void OnSelChangeReflect(NMHDR* pNotify, LRESULT* pResult) { OnSelChange(pNotify, pResult); }
    DECLARE_MESSAGE_MAP()

private:
    void DrawLeftEdge(CDC& dc, const CRect& client, const CRect& tab) const;
};
