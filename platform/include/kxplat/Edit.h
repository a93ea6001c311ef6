// Edit controls: single and multi-line, password, read-only, numbers only and
// a limit in bytes of GBK text. Positions are GBK byte offsets. Edits reach the
// parent as EN_CHANGE, focus changes as EN_SETFOCUS and EN_KILLFOCUS.
#pragma once

#include <string>

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

class CEdit : public CControlWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("Edit", "", dwStyle, rect, pParentWnd, nID);
    }
    void SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax); }
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, WPARAM(nChars)); }
    UINT GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE)
    {
        (void)bNoScroll;
        SendMessage(EM_SETSEL, WPARAM(nStartChar), LPARAM(nEndChar));
    }
    void GetSel(int& nStartChar, int& nEndChar) const
    {
        DWORD start = 0, end = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        nStartChar = int(start);
        nEndChar = int(end);
    }
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, WPARAM(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
    }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(bReadOnly))); }
    int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
    int GetFirstVisibleLine() const { return int(SendMessage(EM_GETFIRSTVISIBLELINE)); }
    BOOL LineScroll(int nLines, int nChars = 0) { return BOOL(SendMessage(EM_LINESCROLL, WPARAM(nChars), LPARAM(nLines))); }
};

#pragma GCC visibility pop
