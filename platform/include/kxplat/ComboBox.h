// Combo boxes: drop-down (with an edit), drop-list, sorted and owner-drawn,
// with item data. A choice reaches the parent as CBN_SELCHANGE, typing as
// CBN_EDITCHANGE, the list opening and closing as CBN_DROPDOWN and CBN_CLOSEUP.
#pragma once

#include <string>

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

// Wraps a combo box control in thin inline methods that turn each call into a CB_ message, so the
// strings, selection and item data live in the control and this class declares no data members of
// its own. Create has to make the window before the other calls have a control to reach. Text goes
// in and out as a plain pointer cast to LPARAM, and most results are the message's return value
// narrowed to int.
class CComboBox : public CControlWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("ComboBox", "", dwStyle, rect, pParentWnd, nID);
    }
    // In a sorted box the new string's index depends on its text, so use the returned index for
    // SetItemData rather than assuming the last position.
    int AddString(LPCSTR lpszString) { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    int InsertString(int nIndex, LPCSTR lpszString)
    {
        return int(SendMessage(CB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszString)));
    }
    int DeleteString(UINT nIndex) { return int(SendMessage(CB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int nSelect) { return int(SendMessage(CB_SETCURSEL, WPARAM(nSelect))); }
    // No buffer size goes with the message, so lpszText must have room for GetLBTextLen(nIndex)
    // bytes plus the closing NUL: a 5-byte text needs 6.
    int GetLBText(int nIndex, LPSTR lpszText) const
    {
        return int(SendMessage(CB_GETLBTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszText)));
    }
    void GetLBText(int nIndex, std::string& rString) const;
    int GetLBTextLen(int nIndex) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(nIndex))); }
    // Matches by prefix, starting after nStartAfter; -1 searches from the top. FindStringExact
    // needs the whole text to match.
    int FindString(int nStartAfter, LPCSTR lpszString) const
    {
        return int(SendMessage(CB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
    }
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const
    {
        return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
    }
    int SelectString(int nStartAfter, LPCSTR lpszString)
    {
        return int(SendMessage(CB_SELECTSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
    }
    // An error comes back as CB_ERR (-1), which looks the same as an item whose stored value is
    // -1.
    DWORD_PTR GetItemData(int nIndex) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(nIndex))); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return int(SendMessage(CB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
    }
    BOOL LimitText(int nMaxChars) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(nMaxChars))); }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, WPARAM(bShowIt)); }
    BOOL GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
    // The drop-down list is at least this wide (pixels); never narrower than the box.
    int SetDroppedWidth(UINT nWidth) { return int(SendMessage(CB_SETDROPPEDWIDTH, WPARAM(nWidth))); }
    int GetDroppedWidth() const { return int(SendMessage(CB_GETDROPPEDWIDTH)); }

    // Owner-drawn combo boxes without a parent that draws their items.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { (void)lpMeasureItemStruct; }
};

#pragma GCC visibility pop
