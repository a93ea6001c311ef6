// List views in report mode: columns, items with subitems, item data,
// selection and check states. Selection changes reach the parent as
// LVN_ITEMCHANGED with the old and new states; clicks as NM_CLICK,
// NM_DBLCLK and NM_RCLICK; header clicks as LVN_COLUMNCLICK. A parent that
// answers NM_CUSTOMDRAW's CDDS_PREPAINT with CDRF_NOTIFYITEMDRAW is asked for
// each row (CDDS_ITEMPREPAINT: it may set clrText and clrTextBk), and with
// CDRF_NOTIFYSUBITEMDRAW then for each cell; CDRF_SKIPDEFAULT shows what the
// parent drew into the record's DC instead. The hot item follows the mouse.
// EditLabel puts an edit over an item's label: the parent hears
// LVN_BEGINLABELEDIT (non-zero refuses) and LVN_ENDLABELEDIT (non-zero takes
// the text); Enter or leaving the edit keeps the text, Escape drops it.
// The row of column titles has a header window of its own (child id 0,
// GetHeaderCtrl): it answers the header messages, tells the list of clicks
// and width changes (HDN_*) and sees the row's mouse input first, so an
// object can subclass it; the list paints the row.
#pragma once

#include <string>

#include "kxplat/ControlWnd.h"

class CEdit;
class CHeaderCtrl;

#pragma GCC visibility push(default)

class CListCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("SysListView32", "", dwStyle, rect, pParentWnd, nID);
    }
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage = -1);
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    std::string GetItemText(int nItem, int nSubItem) const;
    int GetItemCount() const;
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    BOOL SetBkColor(COLORREF cr);
    BOOL SetTextColor(COLORREF cr);
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    // LVIF_TEXT (the cell of iSubItem), LVIF_IMAGE, LVIF_PARAM and LVIF_STATE.
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    // Client coordinates; nCode LVIR_BOUNDS (the row), LVIR_ICON or LVIR_LABEL.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    // The item at the client point, or -1; pFlags gets LVHT_ONITEMICON,
    // LVHT_ONITEMLABEL or LVHT_NOWHERE.
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    COLORREF GetBkColor() const;
    COLORREF GetTextColor() const;
    CImageList* GetImageList(int nImageListType) const;
    int GetHotItem() const;
    int SetHotItem(int iIndex);
    // Null when the parent refused the edit or there is no such item.
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;
    BOOL EndEditLabelNow(BOOL bCancel);
    CHeaderCtrl* GetHeaderCtrl() const;
};

#pragma GCC visibility pop
