// Progress bars.
#pragma once

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

// Drives a native progress bar by sending it a PBM_ message for each call; range, position, step
// and colours live in the control, not in this object, so Create must succeed before the other
// methods have a window to reach.
class CProgressCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("msctls_progress32", "", dwStyle, rect, pParentWnd, nID);
    }
    // Both bounds travel in one LPARAM, the lower in the low 16 bits: 0 and 100 become 0x00640000.
    // Bounds beyond a short need SetRange32.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper)); }
    void GetRange(int& nLower, int& nUpper) const
    {
        PBRANGE range;
        SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
        nLower = range.iLow, nUpper = range.iHigh;
    }
    // Each returns the previous position.
    int GetPos() const { return int(SendMessage(PBM_GETPOS)); }
    int SetPos(int nPos) { return int(SendMessage(PBM_SETPOS, WPARAM(nPos))); }
    // Relative to the current position; a negative nPos moves the bar back.
    int OffsetPos(int nPos) { return int(SendMessage(PBM_DELTAPOS, WPARAM(nPos))); }
    int SetStep(int nStep) { return int(SendMessage(PBM_SETSTEP, WPARAM(nStep))); }
    // Advances by the step, starting over from the bottom past the top.
    int StepIt() { return int(SendMessage(PBM_STEPIT)); }
    COLORREF SetBarColor(COLORREF clrBar) { return COLORREF(SendMessage(PBM_SETBARCOLOR, 0, LPARAM(clrBar))); }
    COLORREF SetBkColor(COLORREF clrNew) { return COLORREF(SendMessage(PBM_SETBKCOLOR, 0, LPARAM(clrNew))); }
};

#pragma GCC visibility pop
