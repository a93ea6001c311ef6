// A page frame with a bar map, and stand-ins for the windows the bars host
// (the right small-chart view, the status window, the tab strip).
#pragma once

#include "ControlBarFactory.h"
#include "DlgToolBars.h"
#include "GuiTestSupport.h"

#include <kxplat/Frame.h>

#include <gtest/gtest.h>

namespace bartest {

// A child that paints a colour and a text, and records the keys it gets.
class PaintedWnd : public kxtest::LoggingWnd {
public:
    PaintedWnd(COLORREF colour, std::string text) : m_colour(colour), m_text(std::move(text)) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF m_colour;
    std::string m_text;
};

class BarFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CDlgToolBarBase* Make(uint16_t kind, CWnd* parameter = nullptr)
    {
        return DYNAMIC_DOWNCAST(CDlgToolBarBase, CreateDialogToolBar(&bars, frame, parameter, kind));
    }
    CRect ClientOf(CWnd* wnd) const
    {
        CRect rect;
        wnd->GetClientRect(&rect);
        return rect;
    }
    // A drag of the bar's edge from `from`: the moves (and the ending
    // message) are queued first, then the press runs the bar's loop.
    void Drag(CDlgToolBarBase* bar, CPoint from, const std::vector<MSG>& queued);

    CFrameWnd* frame = nullptr;
    ControlBarMap bars;
    uint16_t rightViewMarket = 0;
    CWnd* statusSlot = nullptr;
};

MSG Mouse(UINT message, int x, int y);
MSG Key(UINT vk);

}  // namespace bartest
