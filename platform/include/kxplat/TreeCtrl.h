// Tree views: items under items, each with text, an image, a state image
// (check boxes), bold and drop-highlight states and item data.
// The parent hears TVN_SELCHANGING (a non-zero answer keeps the old item),
// TVN_SELCHANGED, TVN_ITEMEXPANDING (non-zero keeps the item as it is),
// TVN_ITEMEXPANDED, TVN_DELETEITEM for every item removed, NM_CLICK,
// NM_DBLCLK and NM_RCLICK, TVN_BEGINDRAG / TVN_BEGINRDRAG when a pressed item
// is moved past the drag distance, and TVN_BEGINLABELEDIT (non-zero refuses)
// and TVN_ENDLABELEDIT (non-zero takes the text) around a label edit (F2 with
// TVS_EDITLABELS, or EditLabel). The control's mouse and key input arrives as
// the window's own messages first, so a subclass can take them over and call
// Default() for the control's handling.
#pragma once

#include <string>

#include "kxplat/ControlWnd.h"

class CEdit;
class CImageList;

#pragma GCC visibility push(default)

class CTreeCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("SysTreeView32", "", dwStyle, rect, pParentWnd, nID);
    }

    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();

    std::string GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    // TVIS_BOLD, TVIS_DROPHILITED (one item at a time), TVIS_STATEIMAGEMASK,
    // and TVIS_SELECTED / TVIS_EXPANDED as SelectItem and Expand do.
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    // The background behind the items and the items' text; each returns the
    // previous colour.
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    // TVSIL_NORMAL or TVSIL_STATE (state image 0 shows none).
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    // Every row this many pixels high (-1 goes back to the font's height);
    // each returns the previous height.
    SHORT SetItemHeight(SHORT cyHeight);
    SHORT GetItemHeight() const;

    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetRootItem() const { return GetNextItem(HTREEITEM(), TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(HTREEITEM(), TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(HTREEITEM(), TVGN_DROPHILITE); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(HTREEITEM(), TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
    BOOL ItemHasChildren(HTREEITEM hItem) const { return GetChildItem(hItem) ? TRUE : FALSE; }
    UINT GetCount() const;

    // Selecting by program notifies too (action TVC_UNKNOWN); FALSE when the
    // parent kept the old item. A null item clears the selection.
    BOOL SelectItem(HTREEITEM hItem);
    // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE; FALSE when the parent vetoed it.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    // Sorts the item's children (the top items for TVI_ROOT or null) by text.
    BOOL SortChildren(HTREEITEM hItem);
    BOOL EnsureVisible(HTREEITEM hItem);
    // Drop-highlights the item (null removes the highlight).
    BOOL SelectDropTarget(HTREEITEM hItem);
    // Scrolls the item to the top.
    BOOL SelectSetFirstVisible(HTREEITEM hItem);

    // Label editing: an edit control over the item, null when the parent
    // refused. Enter or leaving the edit keeps the text, Escape drops it.
    CEdit* EditLabel(HTREEITEM hItem);
    CEdit* GetEditControl() const;
    BOOL EndEditLabelNow(BOOL bCancel);

    // One image of the item's icon and text, for a drag; the caller deletes it.
    CImageList* CreateDragImage(HTREEITEM hItem);
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
};

#pragma GCC visibility pop
