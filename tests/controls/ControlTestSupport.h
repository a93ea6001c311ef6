// A parent window for controls made in code: it keeps a copy of every
// notification record it receives and answers them as a test tells it to.
#pragma once

#include <functional>
#include <vector>

#include "GuiTestSupport.h"
#include "kxplat/CommCtrl.h"

namespace kxtest {

class ControlParent : public LoggingWnd {
public:
    struct Note {
        UINT message = 0;
        UINT id = 0;
        UINT code = 0;
        std::vector<BYTE> record;  // the WM_NOTIFY record as sent
        LPARAM lParam = 0;         // the control of WM_COMMAND and scroll messages
        template <class T>
        const T& As() const { return *reinterpret_cast<const T*>(record.data()); }
    };
    std::vector<Note> notes;
    // The answer to a WM_NOTIFY (0 when unset).
    std::function<LRESULT(const NMHDR&)> answer;
    // Runs on WM_HSCROLL and WM_VSCROLL (code, position, control).
    std::function<void(UINT, int, HWND)> onScroll;
    // Runs on WM_MEASUREITEM and WM_DRAWITEM with their records.
    std::function<void(UINT, void*)> ownerDraw;

    BOOL Make() { return CreateAt(CRect(0, 0, 480, 360)); }
    std::vector<UINT> Codes() const;
    const Note* Find(UINT code) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The point of a control's client area as the control's own client point
// (for Click and friends on the control's handle).
CPoint CentreOf(const RECT& rect);

}  // namespace kxtest
