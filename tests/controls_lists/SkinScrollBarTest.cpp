/*
 * Drives a skinned scroll bar inside a live parent window and checks its part rectangles, its
 * WM_VSCROLL messages and its painted pixels. The fixture paints the skin bitmap; Make then
 * creates the bar, gives it the skin and sets the range, so each test calls Make first. Mouse
 * input makes the bar send messages to the parent, which records them and writes the new position
 * back. The held-button tests need that round trip, and Pump to let time pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GuiTestSupport.h"
#include "SkinScrollBar.h"
#include "kxplat/MessageLoop.h"

namespace {

constexpr int kCell = 16;

// Column i, row r of the skin: a colour of its own.
COLORREF SkinColor(int column, int row) { return RGB(20 + column * 25, 40 + row * 60, 200 - column * 10); }

// A parent that moves the bar as a window scrolled by it would: lines by 1,
// pages by the page, the thumb where it was dropped.
class ScrollParent : public kxtest::LoggingWnd {
public:
    CSkinScrollBar* bar = nullptr;
    std::vector<WPARAM> scrolls;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VSCROLL && bar) {
            scrolls.push_back(wParam);
            SCROLLINFO info = bar->GetInfo();
            // The last position that still shows a full page: with nMax 99 and nPage 10 it is 90,
            // with nPage 100 it is 0. The clamp below needs it to be no less than nMin.
            const int top = info.nMax - int(info.nPage) + 1;
            int pos = info.nPos;
            switch (LOWORD(wParam)) {
            case SB_LINEUP: --pos; break;
            case SB_LINEDOWN: ++pos; break;
            case SB_PAGEUP: pos -= int(info.nPage); break;
            case SB_PAGEDOWN: pos += int(info.nPage); break;
            case SB_THUMBPOSITION: pos = HIWORD(wParam); break;
            default: break;
            }
            // Only the position is written back; range and page stay as they were.
            info.fMask = SIF_POS;
            info.nPos = std::clamp(pos, info.nMin, top);
            bar->SetScrollInfo(&info, TRUE);
        }
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

class SkinScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int column = 0; column < 9; ++column)
            for (int row = 0; row < 3; ++row)
                skin.dc.FillSolidRect(column * kCell, row * kCell, kCell, kCell, SkinColor(column, row));
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 100, 300)));
        parent.bar = &bar;
    }
    void Make(int length, int page, int max = 99)
    {
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 30, length), &parent, 1));
        const CRect placed = bar.SetSkin(static_cast<HBITMAP>(skin.bitmap));
        EXPECT_EQ(placed.Width(), kCell);
        bar.MoveWindow(&placed);
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = max;
        info.nPage = UINT(page);
        info.nPos = 0;
        bar.SetScrollInfo(&info, TRUE);
        // Anything recorded during setup is dropped, so that the tests count from zero.
        parent.scrolls.clear();
    }
    // The condition is never true, so messages are pumped until the time is up.
    static void Pump(int ms) { KxPumpMessagesUntil([] { return false; }, ms); }

    // Members are destroyed from the last to the first: the bar goes before its parent, and both
    // before the bitmap.
    kxtest::TestCanvas skin{9 * kCell, 3 * kCell};
    ScrollParent parent;
    CSkinScrollBar bar;
};

TEST_F(SkinScrollBarTest, AShortBarHasNoThumbAndAClickBetweenTheArrowsPages)
{
    // 37 pixels less two arrows of 16 leave 5, y 16 to 20; the click at y 19 falls there.
    Make(2 * kCell + 5, 10);
    EXPECT_TRUE(bar.GetPartRect(CSkinScrollBar::kThumb).IsRectEmpty());
    kxtest::Click(bar.m_hWnd, CPoint(5, kCell + 3));
    ASSERT_EQ(parent.scrolls.size(), 1u);
    EXPECT_EQ(LOWORD(parent.scrolls[0]), UINT(SB_PAGEDOWN));
}

TEST_F(SkinScrollBarTest, WithNothingToScrollTheTracksMeetInTheMiddle)
{
    // A page of 100 covers all of 0 to 99. Between the arrows lie 116 - 32 = 84 pixels, so each
    // track gets 42 and they meet at y 58.
    Make(116, 100);
    EXPECT_TRUE(bar.GetPartRect(CSkinScrollBar::kThumb).IsRectEmpty());
    EXPECT_EQ(bar.GetPartRect(CSkinScrollBar::kPageUp).bottom, kCell + 42);
    EXPECT_EQ(bar.GetPartRect(CSkinScrollBar::kPageDown).top, kCell + 42);
    EXPECT_EQ(bar.HitTest(5, -1), int(CSkinScrollBar::kNone));
}

TEST_F(SkinScrollBarTest, AHeldArrowRepeatsAfterHalfASecondEveryTenthOfASecond)
{
    Make(200, 10);
    const CPoint down(5, 200 - 4);
    kxtest::MouseDown(bar.m_hWnd, down);
    EXPECT_EQ(parent.scrolls.size(), 1u) << "one message at once";
    Pump(350);
    EXPECT_EQ(parent.scrolls.size(), 1u) << "nothing before 500 ms";
    // About 850 ms have now passed: one message at once, then repeats near 500, 600, 700 and 800
    // ms make five. The bounds 3 and 6 leave room for timer jitter.
    Pump(500);
    EXPECT_GE(parent.scrolls.size(), 3u);
    EXPECT_LE(parent.scrolls.size(), 6u);
    kxtest::MouseUp(bar.m_hWnd, down);
    const size_t released = parent.scrolls.size();
    Pump(300);
    EXPECT_EQ(parent.scrolls.size(), released);
    for (WPARAM scroll : parent.scrolls)
        EXPECT_EQ(LOWORD(scroll), UINT(SB_LINEDOWN));
}

TEST_F(SkinScrollBarTest, AHeldTrackStopsWhenTheThumbReachesTheMouse)
{
    Make(200, 10);
    const CPoint track(5, 120);
    kxtest::MouseDown(bar.m_hWnd, track);
    // Pages of 10 need at most nine steps from 0 to 90, and 1600 ms gives time for about twelve,
    // so the thumb has arrived before the count is taken.
    Pump(1600);
    const size_t sent = parent.scrolls.size();
    Pump(300);
    EXPECT_EQ(parent.scrolls.size(), sent) << "the repeat has stopped";
    kxtest::MouseUp(bar.m_hWnd, track);
    const CRect thumb = bar.GetPartRect(CSkinScrollBar::kThumb);
    EXPECT_TRUE(track.y >= thumb.top && track.y < thumb.bottom) << thumb.top << "-" << thumb.bottom;
}

TEST_F(SkinScrollBarTest, DraggingPastEitherEndClampsTheThumb)
{
    Make(200, 10);
    // R = 99 - 0 - 10 + 1 = 90.
    for (const auto& [to, expected] : {std::pair{-100, 0}, std::pair{400, 90}}) {
        const CPoint thumb = bar.GetPartRect(CSkinScrollBar::kThumb).CenterPoint();
        parent.scrolls.clear();
        kxtest::MouseDown(bar.m_hWnd, thumb);
        EXPECT_TRUE(bar.IsDragging());
        kxtest::MouseMove(bar.m_hWnd, CPoint(5, to));
        kxtest::MouseUp(bar.m_hWnd, CPoint(5, to));
        ASSERT_FALSE(parent.scrolls.empty());
        EXPECT_EQ(LOWORD(parent.scrolls.back()), UINT(SB_THUMBPOSITION));
        EXPECT_EQ(int(HIWORD(parent.scrolls.back())), expected) << to;
        EXPECT_EQ(bar.GetInfo().nTrackPos, -1);
    }
}

TEST_F(SkinScrollBarTest, PaintsItsPartsFromTheSkinCells)
{
    Make(200, 10);
    bar.Invalidate();
    const auto canvas = kxtest::CaptureWindow(bar.m_hWnd);
    EXPECT_EQ(canvas->Pixel(8, 8), SkinColor(0, 0)) << "up arrow";
    EXPECT_EQ(canvas->Pixel(8, 200 - 8), SkinColor(1, 0)) << "down arrow";
    const CRect thumb = bar.GetPartRect(CSkinScrollBar::kThumb);
    EXPECT_EQ(canvas->Pixel(8, thumb.CenterPoint().y), SkinColor(2, 0)) << "thumb";
    // At position 0 the thumb sits near the top, so y 150 is open track.
    EXPECT_EQ(canvas->Pixel(8, 150), SkinColor(3, 0)) << "track";
}

}  // namespace
