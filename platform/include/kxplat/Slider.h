// Slider (track bar) controls: they move themselves and tell the parent with
// WM_HSCROLL or WM_VSCROLL carrying a TB_ code and the slider's handle.
#pragma once

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

// Keeps no position, range or step size of its own: they live in the control, and each accessor is
// one or two TBM_ messages to it, so Create has to succeed before the others have a window to ask.
class CSliderCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("msctls_trackbar32", "", dwStyle, rect, pParentWnd, nID);
    }
    int GetPos() const { return int(SendMessage(TBM_GETPOS)); }
    void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
    int GetRangeMin() const { return int(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return int(SendMessage(TBM_GETRANGEMAX)); }
    void GetRange(int& nMin, int& nMax) const { nMin = GetRangeMin(), nMax = GetRangeMax(); }
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE)
    {
        // The minimum goes without a redraw, so bRedraw applies once, with both ends set:
        // SetRange(0, 100, TRUE) sends 0 with FALSE, then 100 with TRUE.
        SendMessage(TBM_SETRANGEMIN, FALSE, nMin);
        SendMessage(TBM_SETRANGEMAX, bRedraw, nMax);
    }
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, bRedraw, nMin); }
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMAX, bRedraw, nMax); }
    // The frequency travels in wParam, while the other setters pass their value in lParam.
    void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, WPARAM(nFreq)); }
    int SetPageSize(int nSize) { return int(SendMessage(TBM_SETPAGESIZE, 0, nSize)); }
    int GetPageSize() const { return int(SendMessage(TBM_GETPAGESIZE)); }
    int SetLineSize(int nSize) { return int(SendMessage(TBM_SETLINESIZE, 0, nSize)); }
    int GetLineSize() const { return int(SendMessage(TBM_GETLINESIZE)); }
};

#pragma GCC visibility pop
