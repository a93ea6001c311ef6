// Tab controls: a row of tabs over a display area. A user's choice of tab
// asks the parent first with TCN_SELCHANGING (non-zero keeps the old tab),
// then tells it with TCN_SELCHANGE; choosing by program notifies nothing.
#pragma once

#include <string>

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

class CTabCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("SysTabControl32", "", dwStyle, rect, pParentWnd, nID);
    }

    // Returns the index of the new tab, or -1.
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage = -1);
    int InsertItem(int nItem, const TCITEM* pTabCtrlItem);
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, const TCITEM* pTabCtrlItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    // Returns the previous tab, or -1 for a bad index.
    int SetCurSel(int nItem);
    CImageList* SetImageList(CImageList* pImageList);
    HIMAGELIST GetImageList() const;

    // Rectangles in the control's client coordinates.
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    int HitTest(TCHITTESTINFO* pHitTestInfo) const;
    // bLarger FALSE: the window rectangle becomes its display area; TRUE: the
    // display area becomes the window rectangle that holds it.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) const;
};

#pragma GCC visibility pop
