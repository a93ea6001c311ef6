// The vertical folder bar: a stack of folder headers of which one is open,
// the open folder showing its child window or a list of icon items. A click
// on a header slides that folder open; the button on a header (or the
// context menu) shows only the open folder's header, or all again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kxplat/GdiObjects.h"
#include "kxplat/Geometry.h"
#include "kxplat/ImageList.h"
#include "kxplat/Menu.h"
#include "kxplat/Window.h"

struct OutBarItem {
    int nImage = 0;
    std::string strLabel;
};

struct OutBarFolder {
    std::string strName;
    DWORD dwData = 0;
    CImageList* pLargeImageList = nullptr;  // null: the bar's shared lists
    CImageList* pSmallImageList = nullptr;
    std::vector<std::unique_ptr<OutBarItem>> items;
    CWnd* pChild = nullptr;  // null: the folder shows its items
};

// The bar's notices to its owner (wParam below, lParam the index).
inline constexpr UINT WM_OUTBAR_NOTIFY = WM_USER + 1;

// A new item label or folder name: what an in-place editor hands the bar
// (WM_OUTBAR_NOTIFY, wParam 2 or 3) and the bar asks its owner about.
struct OutBarRename {
    int nIndex = -1;
    std::string strText;
};

class CDmtCoolOutBarCtrl : public CWnd {
    DECLARE_DYNCREATE(CDmtCoolOutBarCtrl)
public:
    enum Notice : WPARAM { kItemClicked = 1, kItemLabel = 2, kFolderName = 3, kFolderOpened = 5 };
    enum HitCode : int { kHitNothing = -1, kHitFolder = 0, kHitItem = 1, kHitUpArrow = 2, kHitDownArrow = 3, kHitMaximize = 4 };
    enum Flag : DWORD { kSmallIcons = 0x1, kAnimate = 0x80, kFrameSelected = 0x100 };
    enum Command : UINT { kOpenCommand = 0xFF10, kToggleCommand = 0xFF11, kFirstOwnerCommand = 0xFF12, kLastOwnerCommand = 0xFF1A };
    enum : UINT { kMaximizeBitmapId = 28618, kRestoreBitmapId = 28619 };
    static constexpr int kFolderHeight = 22;

    CDmtCoolOutBarCtrl();
    ~CDmtCoolOutBarCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlags = 0x1FC);
    CImageList* SetImageList(CImageList* pImageList, int nKind);
    void SetSmallIconView(BOOL bSmall);
    int AddFolder(LPCSTR lpszName, DWORD dwData);
    int AddFolderBar(LPCSTR lpszName, CWnd* pChild, DWORD dwData, CWnd* pNewParent = nullptr);
    int AddItem(int nFolder, LPCSTR lpszLabel, int nImage);

    int GetFolderCount() const { return int(m_arFolders.size()); }
    CWnd* GetFolderChild(int nIndex = -1) const;
    DWORD GetFolderData(int nIndex = -1) const;
    CImageList* GetFolderImageList(int nIndex, BOOL bSmall) const;
    int GetSelFolder() const { return m_nSelFolder; }
    BOOL IsShowingAllFolders() const { return m_bShowAllFolders; }

    void SetSelFolder(int nIndex);
    void ToggleMaximize(int nIndex);
    BOOL GetFolderRect(int nIndex, RECT* pRect) const;
    void GetInsideRect(RECT* pRect) const;
    int HitTest(CPoint point, int* pIndex) const;
    // The context menu at the point: the hit is kept for its commands.
    void PrepareContextMenu(CPoint point, CMenu& menu);

    virtual void DrawItemIcon(int dx, int dy, int nItem);
    virtual void DrawFolder(CDC* pDC, int nIndex, RECT rect, BOOL bPressed);

    COLORREF m_clrBack = 0;
    COLORREF m_clrLine = 0;
    int m_nAnimationDelay = 5;  // ms between animation frames; negative: no animation
    DWORD m_dwFlags = 0x1FC;
    // Positive: the selected item wiggles while the user's timer 3 runs.
    int m_nFlashEnabled = 0;
    int m_nFlashStep = 0;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Press {
        int code = kHitNothing;
        int index = -1;
    };
    CWnd* NoticeTarget() const;
    void Notify(WPARAM code, LPARAM value) const;
    CImageList* ItemImages(int nFolder) const;
    CRect ItemRect(int nItem) const;
    int RowHeight() const;
    // The scroll arrows of the item list (code kHitUpArrow or kHitDownArrow).
    CRect ArrowRect(int code) const;
    bool ArrowShown(int code) const;
    void DrawArrow(CDC& dc, int code, bool pressed) const;
    // One item up or down; false at the end of the list.
    bool ScrollItems(int code);
    void WiggleSelectedItem();
    void DrawItems(CDC& dc, const CRect& inside) const;
    // Everything but the header of nSkipFolder (the one sliding).
    void PaintAll(CDC& dc, int nSkipFolder = -1) const;
    void PlaceOpenChild();
    void Animate(int nFrom, int nTo);
    void MarkHotFolder(int nIndex);
    LRESULT RenameRequest(WPARAM code, LPARAM editor);

    COLORREF m_clrWindow, m_clrFace, m_clrLight, m_clrHighlight, m_clrShadow, m_clrDarkShadow;
    BOOL m_bShowAllFolders = TRUE;
    int m_nSmallLabelOffset = 4, m_nLargeLabelOffset = 3;
    int m_nSmallSpacing = 10, m_nLargeSpacing = 8;
    int m_nLeftMargin = 5, m_nTopMargin = 5;
    int m_nHitCode = kHitNothing, m_nHitIndex = -1;
    int m_nSelItem = -1;
    std::vector<std::unique_ptr<OutBarFolder>> m_arFolders;
    int m_nHotFolder = -1;
    int m_nFirstItem = 0;
    int m_nHotItem = -1;
    int m_nSelFolder = 0;
    CImageList* m_pLargeImageList = nullptr;
    CImageList* m_pSmallImageList = nullptr;
    Press m_press;
    bool m_bPressedInside = false;
    bool m_bTracking = false;  // an arrow press scrolls on the timer
};
