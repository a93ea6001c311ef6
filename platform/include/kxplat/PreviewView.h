// The print preview view: a view that a frame holds in place of another
// view while it shows that view's printed pages on paper, one or two at a
// time, with next, previous and zoom. The previewed view draws each page
// through its printing steps into a page-sized picture.
#pragma once

#include "kxplat/Print.h"
#include "kxplat/View.h"

#pragma GCC visibility push(default)

// The preview commands (the preview bar's buttons).
inline constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
inline constexpr UINT AFX_ID_PREVIEW_NUMPAGE = 0xE301;
inline constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
inline constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
inline constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;
inline constexpr UINT AFX_ID_PREVIEW_ZOOMIN = 0xE305;
inline constexpr UINT AFX_ID_PREVIEW_ZOOMOUT = 0xE306;
inline constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE802;

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    enum ZoomState { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    CPreviewView();
    ~CPreviewView() override;

    // Starts previewing the view: its printing steps set the page range.
    // FALSE when the view declines to print.
    BOOL SetPrintView(CView* pPrintView);
    CView* GetPrintView() const { return m_pPrintView; }

    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPageCount() const { return m_nPageCount; }
    UINT GetPagesShown() const { return m_nPages; }
    int GetZoomState() const { return m_nZoomState; }
    // The page picture's size in pixels (an A4 page at screen resolution).
    static CSize PageSize();

protected:
    void OnDraw(CDC* pDC) override;
    void OnDestroy() override;

    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnNumPageChange();
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg virtual void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    CPrintInfo m_printInfo;

private:
    UINT CountPages();
    void DrawPage(CDC* pDC, UINT page, const CRect& paper);
    void EndPreview();
    // False once the previewed view's window is gone (and the view with it).
    bool PrintViewAlive() const;

    CView* m_pPrintView = nullptr;
    HWND m_hPrintView = nullptr;
    UINT m_nCurrentPage = 1;
    UINT m_nPageCount = 0;
    UINT m_nPages = 1;  // pages shown side by side: 1 or 2
    int m_nZoomState = ZOOM_OUT;
};

#pragma GCC visibility pop
