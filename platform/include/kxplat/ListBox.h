// List boxes: single, multiple and extended selection, sorted, owner-drawn
// with fixed heights, tab stops and item data. With LBS_NOTIFY a choice
// reaches the parent as LBN_SELCHANGE and a double click as LBN_DBLCLK.
#pragma once

#include <string>

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

class CListBox : public CControlWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("ListBox", "", dwStyle, rect, pParentWnd, nID);
    }
    int AddString(LPCSTR lpszItem) { return int(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem))); }
    int InsertString(int nIndex, LPCSTR lpszItem)
    {
        return int(SendMessage(LB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
    }
    int DeleteString(UINT nIndex) { return int(SendMessage(LB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int nSelect) { return int(SendMessage(LB_SETCURSEL, WPARAM(nSelect))); }
    int GetSel(int nIndex) const { return int(SendMessage(LB_GETSEL, WPARAM(nIndex))); }
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return int(SendMessage(LB_SETSEL, WPARAM(bSelect), LPARAM(nIndex))); }
    int GetSelCount() const { return int(SendMessage(LB_GETSELCOUNT)); }
    int GetSelItems(int nMaxItems, LPINT rgIndex) const
    {
        return int(SendMessage(LB_GETSELITEMS, WPARAM(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
    }
    int GetText(int nIndex, LPSTR lpszBuffer) const
    {
        return int(SendMessage(LB_GETTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
    }
    void GetText(int nIndex, std::string& rString) const;
    int GetTextLen(int nIndex) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(nIndex))); }
    int FindString(int nStartAfter, LPCSTR lpszItem) const
    {
        return int(SendMessage(LB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
    }
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const
    {
        return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
    }
    DWORD_PTR GetItemData(int nIndex) const { return DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(nIndex))); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return int(SendMessage(LB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
    }
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    {
        return BOOL(SendMessage(LB_SETTABSTOPS, WPARAM(nTabStops), reinterpret_cast<LPARAM>(rgTabStops)));
    }
    int GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return int(SendMessage(LB_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect)));
    }
    // The nearest line; bOutside is set when the point lies on no line.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const
    {
        const LRESULT result = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
        bOutside = HIWORD(result) != 0;
        return LOWORD(result);
    }
    int GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int nIndex) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(nIndex))); }

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { (void)lpMeasureItemStruct; }
};

// Cursors a drag list shows while dragging (what Dragging returns).
enum : UINT { DL_STOPCURSOR = 1, DL_COPYCURSOR = 2, DL_MOVECURSOR = 3 };

// A list box whose lines the user moves by dragging: a press on a line
// begins the drag, moving reports the insert position, the release drops
// the line there.
class CDragListBox : public CListBox {
    DECLARE_DYNAMIC(CDragListBox)
public:
    // The insert position under the point (client coordinates): the line
    // there, the line count below the last line, -1 outside the list.
    int ItemFromPt(CPoint pt) const;

    virtual BOOL BeginDrag(CPoint pt);
    virtual UINT Dragging(CPoint pt);
    virtual void CancelDrag(CPoint pt);
    // Moves the source line (text and item data) before the insert position
    // and selects it; a drop on itself or just below itself changes nothing.
    virtual void Dropped(int nSrcIndex, CPoint pt);
    // Marks where the line would go (-1 clears the mark).
    virtual void DrawInsert(int nItem);

    int GetInsertIndex() const { return m_nLast; }
    bool IsDragging() const { return m_nDragSource >= 0; }

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    int m_nLast = -1;

private:
    int m_nDragSource = -1;
};

#pragma GCC visibility pop
