// Scroll bars, up-down controls, sliders and progress bars.
#include <gtest/gtest.h>

#include <functional>

#include "ControlTestSupport.h"
#include "kxplat/Edit.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Progress.h"
#include "kxplat/ScrollBar.h"
#include "kxplat/Slider.h"
#include "kxplat/SpinButton.h"

namespace {

using kxtest::ControlParent;

std::string TextOf(const CWnd& wnd)
{
    std::string text;
    wnd.GetWindowText(text);
    return text;
}

TEST(ScrollBarTest, ScrollInfoIsKeptWithinTheRangeLessAPage)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210), &parent, 5));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    // The highest position is nMax - nPage + 1, here 99 - 10 + 1 = 90, so 95 is pulled back to 90.
    info.nPos = 95;
    bar.SetScrollInfo(&info);
    SCROLLINFO read;
    ASSERT_TRUE(bar.GetScrollInfo(&read));
    EXPECT_EQ(read.nMin, 0);
    EXPECT_EQ(read.nMax, 99);
    EXPECT_EQ(read.nPage, 10u);
    EXPECT_EQ(read.nPos, 90) << "the last page starts at 90";
    EXPECT_EQ(bar.GetScrollLimit(), 90);
    // The return value is the position before the call, already limited to 90. The new one, -5, is
    // raised to the minimum 0.
    EXPECT_EQ(bar.SetScrollPos(-5), 90);
    EXPECT_EQ(bar.GetScrollPos(), 0);
}

TEST(ScrollBarTest, AClickTellsTheParentWhichMovesTheBar)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210), &parent, 5));
    bar.SetScrollRange(0, 50);
    bar.SetScrollPos(20);
    KxPumpPendingMessages();
    CRect client;
    bar.GetClientRect(&client);
    // Four pixels above the lower end falls on the arrow button, not on the track, so the code is
    // a line step and not a page step.
    const CPoint downArrow(client.Width() / 2, client.bottom - 4);

    kxtest::Click(bar.m_hWnd, downArrow);
    ASSERT_FALSE(parent.notes.empty());
    EXPECT_EQ(parent.notes[0].message, UINT(WM_VSCROLL));
    EXPECT_EQ(parent.notes[0].code, UINT(SB_LINEDOWN));
    // One parent may have several bars, and lParam says which one is speaking. The value is cut to
    // 32 bits before it is made a handle again.
    EXPECT_EQ(HWND(uint32_t(parent.notes[0].lParam)), bar.m_hWnd);
    EXPECT_EQ(parent.notes.back().code, UINT(SB_ENDSCROLL));
    EXPECT_EQ(bar.GetScrollPos(), 20) << "the bar waits for its parent";

    parent.notes.clear();
    // Plays the part of a real parent: it answers the line step by setting the position itself,
    // from 20 to 21. Without this the bar would stay at 20, as above.
    parent.onScroll = [&](UINT code, int, HWND from) {
        if (code == SB_LINEDOWN)
            ::SendMessage(from, SBM_SETPOS, 21, TRUE);
    };
    kxtest::Click(bar.m_hWnd, downArrow);
    EXPECT_EQ(bar.GetScrollPos(), 21);
}

TEST(SpinButtonTest, ArrowsAskTheParentAndWriteTheBuddy)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 60, 30), &parent, 6));
    CSpinButtonCtrl spin;
    // UDS_AUTOBUDDY takes the window created just before as its buddy, so the edit must be made
    // first, with nothing in between. The same holds for the second pair below.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT, CRect(60, 10, 76, 30), &parent, 7));
    EXPECT_EQ(spin.GetBuddy(), &buddy);

    // UDS_ALIGNRIGHT puts the arrows inside the buddy's right edge.
    CEdit wide;
    ASSERT_TRUE(wide.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 50, 110, 72), &parent, 8));
    CSpinButtonCtrl aligned;
    ASSERT_TRUE(aligned.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, CRect(0, 0, 16, 10), &parent, 9));
    CRect wideRect, alignedRect;
    wide.GetWindowRect(&wideRect);
    aligned.GetWindowRect(&alignedRect);
    // The edit was 110 - 10 = 100 wide and gives up the 16 of the arrows. The arrows' own place
    // and height are replaced: created 10 high at the corner, they take the edit's 72 - 50 = 22.
    EXPECT_EQ(wideRect.Width(), 84);
    EXPECT_EQ(alignedRect.left, wideRect.right);
    EXPECT_EQ(alignedRect.Height(), 22);
    spin.SetRange32(0, 10);
    // Starts at the top of the range, so that the first click up has nowhere to go.
    spin.SetPos32(10);
    KxPumpPendingMessages();
    EXPECT_EQ(TextOf(buddy), "10");
    CRect client;
    spin.GetClientRect(&client);
    const CPoint up(client.Width() / 2, 3), down(client.Width() / 2, client.bottom - 3);

    kxtest::Click(spin.m_hWnd, up);
    ASSERT_NE(parent.Find(UDN_DELTAPOS), nullptr);
    // The notice tells the position before the step and the step wanted. It is sent even when the
    // step cannot be made: 10 + 1 = 11 is limited to 10 afterwards.
    const auto& delta = parent.Find(UDN_DELTAPOS)->As<NMUPDOWN>();
    EXPECT_EQ(delta.iPos, 10);
    EXPECT_EQ(delta.iDelta, 1);
    EXPECT_EQ(spin.GetPos32(), 10) << "no wrap: the top holds";

    parent.notes.clear();
    // A nonzero answer to UDN_DELTAPOS refuses the step. The position stays and no scroll message
    // follows.
    parent.answer = [](const NMHDR& h) -> LRESULT { return h.code == UDN_DELTAPOS; };
    kxtest::Click(spin.m_hWnd, down);
    EXPECT_EQ(spin.GetPos32(), 10) << "refused";
    EXPECT_EQ(parent.Find(SB_THUMBPOSITION), nullptr);

    parent.answer = nullptr;
    parent.notes.clear();
    kxtest::Click(spin.m_hWnd, down);
    EXPECT_EQ(spin.GetPos32(), 9);
    EXPECT_EQ(TextOf(buddy), "9");
    ASSERT_FALSE(parent.notes.empty());
    // The scroll message comes last, after the position and the buddy have changed.
    EXPECT_EQ(parent.notes.back().message, UINT(WM_VSCROLL));
    EXPECT_EQ(parent.notes.back().code, UINT(SB_THUMBPOSITION));

    // A number typed into the buddy is the position; a bad one reports an error.
    buddy.SetWindowText("4");
    // With a buddy, the position is read from its text, so SetWindowText alone is enough to change
    // it.
    EXPECT_EQ(spin.GetPos32(), 4);
    buddy.SetWindowText("x");
    // Cleared beforehand, so that TRUE can only have come from the call.
    BOOL error = FALSE;
    spin.GetPos32(&error);
    EXPECT_TRUE(error);
}

TEST(SliderTest, APageClickMovesAndTellsTheParent)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_NOTICKS, CRect(10, 10, 210, 40), &parent, 8));
    slider.SetRange(0, 10);
    slider.SetPageSize(3);
    slider.SetPos(2);
    EXPECT_EQ(slider.GetPos(), 2);
    EXPECT_TRUE(parent.notes.empty()) << "setting by program is silent";
    KxPumpPendingMessages();
    // Outside the slider's range 0 to 10, so a callback that never ran would show.
    int seen = -1;
    parent.onScroll = [&](UINT code, int, HWND) {
        if (code == TB_PAGEDOWN)
            seen = slider.GetPos();
    };
    CRect client;
    slider.GetClientRect(&client);
    // At position 2 of 10 the thumb is near the left end, so a click close to the right edge hits
    // the track beyond it and moves one page: 2 + 3 = 5.
    kxtest::Click(slider.m_hWnd, CPoint(client.right - 5, client.Height() / 2));
    ASSERT_FALSE(parent.notes.empty()) << slider.GetPos();
    EXPECT_EQ(parent.notes[0].message, UINT(WM_HSCROLL));
    EXPECT_EQ(parent.notes[0].code, UINT(TB_PAGEDOWN));
    EXPECT_EQ(seen, 5) << "the slider has moved when the parent hears";
    EXPECT_EQ(parent.notes.back().code, UINT(TB_ENDTRACK));
}

TEST(ProgressTest, PositionsStayInRangeAndStepsStartOver)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &parent, 9));
    progress.SetRange32(0, 100);
    progress.SetStep(30);
    // The rows share one control and each begins where the last ended, so they cannot be reordered
    // or run alone. Each action returns the position before it. StepIt wraps: 90 + 30 = 120 passes
    // 100 by 20 and lands on 20. SetPos does not wrap but stops at the nearer end.
    const struct {
        const char* what;
        std::function<int()> act;
        int previous, now;
    } steps[] = {
        {"step", [&] { return progress.StepIt(); }, 0, 30},
        {"step", [&] { return progress.StepIt(); }, 30, 60},
        {"step", [&] { return progress.StepIt(); }, 60, 90},
        {"past the top starts over", [&] { return progress.StepIt(); }, 90, 20},
        {"offset", [&] { return progress.OffsetPos(15); }, 20, 35},
        {"above the range", [&] { return progress.SetPos(500); }, 35, 100},
        {"below the range", [&] { return progress.SetPos(-1); }, 100, 0},
    };
    for (const auto& s : steps) {
        // The action runs inside this check, so it must come before the check of GetPos.
        EXPECT_EQ(s.act(), s.previous) << s.what;
        EXPECT_EQ(progress.GetPos(), s.now) << s.what;
    }
    // Values outside the range show that both were written.
    int low = -1, high = -1;
    progress.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
}

}  // namespace
