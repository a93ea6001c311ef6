// Header controls: a row of column titles. A click on a title reaches the
// parent as HDN_ITEMCLICK, a width change as HDN_ITEMCHANGED and a title
// dragged to a new place (HDS_DRAGDROP) as HDN_ENDDRAG.
#pragma once

#include <vector>

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

class CHeaderCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("SysHeader32", "", dwStyle, rect, pParentWnd, nID);
    }
    int GetItemCount() const { return int(SendMessage(HDM_GETITEMCOUNT)); }
    int InsertItem(int nPos, HDITEM* phdi) { return int(SendMessage(HDM_INSERTITEM, WPARAM(nPos), reinterpret_cast<LPARAM>(phdi))); }
    BOOL DeleteItem(int nPos) { return BOOL(SendMessage(HDM_DELETEITEM, WPARAM(nPos))); }
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const
    {
        return BOOL(SendMessage(HDM_GETITEM, WPARAM(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
    }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem)
    {
        return BOOL(SendMessage(HDM_SETITEM, WPARAM(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
    }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return BOOL(SendMessage(HDM_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect)));
    }
    // The items in the order shown, left to right.
    BOOL GetOrderArray(LPINT piArray, int iCount) const
    {
        return BOOL(SendMessage(HDM_GETORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray)));
    }
    BOOL SetOrderArray(int iCount, LPINT piArray)
    {
        return BOOL(SendMessage(HDM_SETORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray)));
    }
};

#pragma GCC visibility pop
