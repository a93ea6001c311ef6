// Rich edit controls: text with per-run colour and format. Text is appended
// by putting the caret at the end (SetSel(-1, -1)), setting the selection's
// format and replacing the empty selection. Runs formatted with CFE_LINK are
// links: with ENM_LINK in the event mask, mouse messages over them reach the
// parent as EN_LINK records carrying the link's character range. Mouse moves
// over the text reach the control's window; with ENM_MOUSEEVENTS its button
// messages do too, before the text takes them. Positions count characters, a
// line break as one.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

// Scroll bars stay shown, disabled, when there is nothing to scroll.
inline constexpr DWORD ES_DISABLENOSCROLL = 0x2000;
enum : DWORD { ENM_MOUSEEVENTS = 0x00020000 };

#define EM_FORMATRANGE (WM_USER + 57)
// A range of text laid out (and drawn) on a device: rc is the area for the
// text, rcPage the paper, both in twips of hdc's device.
struct FORMATRANGE {
    HDC hdc{};
    HDC hdcTarget{};
    RECT rc{};
    RECT rcPage{};
    CHARRANGE chrg;
};

class CRichEditCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("RichEdit20A", "", dwStyle, rect, pParentWnd, nID);
    }
    void SetSel(long nStartChar, long nEndChar)
    {
        CHARRANGE range{LONG(nStartChar), LONG(nEndChar)};
        SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    void GetSel(long& nStartChar, long& nEndChar) const
    {
        CHARRANGE range;
        SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        nStartChar = range.cpMin, nEndChar = range.cpMax;
    }
    std::string GetSelText() const;
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
    }
    BOOL SetSelectionCharFormat(CHARFORMAT& cf)
    {
        return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
    }
    BOOL SetDefaultCharFormat(CHARFORMAT& cf)
    {
        return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
    }
    // The format of the selection's first character; dwMask says what is shown.
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const
    {
        return DWORD(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
    }
    // bHide hides the selection; the original's bPerm (also while focused) is implied.
    void HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, bHide, bPerm); }
    DWORD SetEventMask(DWORD dwEventMask) { return DWORD(SendMessage(EM_SETEVENTMASK, 0, LPARAM(dwEventMask))); }
    DWORD GetEventMask() const { return DWORD(SendMessage(EM_GETEVENTMASK)); }
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr)
    {
        return COLORREF(SendMessage(EM_SETBKGNDCOLOR, bSysColor, LPARAM(cr)));
    }
    long GetTextLength() const { return long(SendMessage(WM_GETTEXTLENGTH)); }
    int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
    int GetFirstVisibleLine() const { return int(SendMessage(EM_GETFIRSTVISIBLELINE)); }
    BOOL LineScroll(int nLines, int nChars = 0) { return BOOL(SendMessage(EM_LINESCROLL, WPARAM(nChars), LPARAM(nLines))); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, bReadOnly)); }
    // Client position of a character's top left; (0, 0) past the end.
    CPoint PosFromChar(UINT nChar) const
    {
        POINT point{0, 0};
        SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), LPARAM(nChar));
        return CPoint(point.x, point.y);
    }
    // The character nearest a client point.
    int CharFromPos(CPoint pt) const
    {
        POINT point{pt.x, pt.y};
        return int(SendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
    }
    // First character of a line (-1: the caret's line); -1 past the last line.
    int LineIndex(int nLine = -1) const { return int(SendMessage(EM_LINEINDEX, WPARAM(nLine))); }
    int LineFromChar(long nIndex = -1) const { return int(SendMessage(EM_LINEFROMCHAR, WPARAM(nIndex))); }
    // Copies at most nMaxLength bytes of a line (whole characters, no line
    // break, no NUL) and returns the count.
    int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const
    {
        if (!lpszBuffer || nMaxLength < 2)
            return 0;
        *reinterpret_cast<WORD*>(lpszBuffer) = WORD(std::min(nMaxLength, 0xFFFF));
        return int(SendMessage(EM_GETLINE, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
    }
    // ECO_AUTOHSCROLL: edits by program scroll the view sideways to the caret.
    void SetOptions(WORD wOp, DWORD dwFlags) { SendMessage(EM_SETOPTIONS, WPARAM(wOp), LPARAM(dwFlags)); }
    DWORD GetOptions() const { return DWORD(SendMessage(EM_GETOPTIONS)); }
    // Lays out (and with bDisplay draws) the range's text in its rectangle;
    // returns the first character that did not fit.
    long FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE) const
    {
        return long(SendMessage(EM_FORMATRANGE, WPARAM(bDisplay), reinterpret_cast<LPARAM>(pfr)));
    }
};

// The printed pages of a rich edit: its text laid out in the rectangle
// inside the margins (twips) of the paper, a page breaking at a line
// boundary.
class CRichEditPages {
public:
    // Lays the pages out for the paper (device pixels of the DC); returns
    // their count, 1 for an empty text.
    UINT Paginate(const CRichEditCtrl& edit, CDC* dc, const RECT& paper, const RECT& marginsTwips);
    // Draws page nPage (from 1); FALSE when there is no such page.
    BOOL PrintPage(const CRichEditCtrl& edit, CDC* dc, UINT nPage) const;
    UINT GetPageCount() const { return UINT(m_pageStarts.size()); }
    // First character of page nPage (from 1); -1 when there is no such page.
    long GetPageStart(UINT nPage) const;
    void Clear() { m_pageStarts.clear(); }

private:
    FORMATRANGE Range(CDC* dc, long start) const;

    std::vector<long> m_pageStarts;
    RECT m_textTwips{};
    RECT m_paperTwips{};
};

#pragma GCC visibility pop
