// Tool tips: texts shown when the mouse rests over a tool (a window, or a
// rectangle of one). A tool whose text is LPSTR_TEXTCALLBACK asks the tool
// tip's parent each time with TTN_GETDISPINFO.
#pragma once

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

class CToolTipCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // A tool without a rectangle is the whole window; nIDTool 0 names it by
    // its window (TTF_IDISHWND in the notice).
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const;
    // An inactive tool tip shows nothing.
    void Activate(BOOL bActivate);
    // TTDT_INITIAL (the resting time before showing) and TTDT_AUTOPOP (how long it stays).
    void SetDelayTime(DWORD dwDuration, int iTime);
    // Tips follow the mouse by themselves; relayed messages only hide a tip on a click.
    void RelayEvent(LPMSG lpMsg);
    void Pop();
};

#pragma GCC visibility pop
