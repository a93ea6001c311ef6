// A running log in a rich edit: lines with an optional time of day in front,
// each in its own colour, clickable links, and a cap on the text's length.
#pragma once

#include <list>
#include <string>

#include "kxplat/RichEdit.h"

// The log drops its oldest characters once it grows past this.
enum : long { kChatTrimAbove = 125000, kChatTrimCount = 50000 };

// "hh:mm:ss text" of a time of day hhmmss, or the text alone without stamp.
std::string ChatLogLine(int hhmmss, const std::string& text, bool timeStamp);

class CChatRichEd : public CRichEditCtrl {
    DECLARE_DYNAMIC(CChatRichEd)
public:
    CChatRichEd();
    ~CChatRichEd() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Queued while output is held, else written.
    void AddLine(LPCSTR text, COLORREF colour);
    // Writes the text (the caller supplies its line break) at the end.
    void AddText(LPCSTR text, COLORREF colour);
    void ClearAll();
    void SetSel(CHARRANGE* range);
    using CRichEditCtrl::SetSel;

    DWORD m_dwReserved[2] = {0, 0};
    std::list<std::string> m_listHeld;
    BOOL m_bHold = FALSE;
    BYTE m_bTimeStamp = 1;
    CHARFORMAT m_cf;

protected:
    afx_msg void OnLink(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
