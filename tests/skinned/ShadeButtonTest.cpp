// Shade buttons under the mouse: clicks, the pushed look while dragging, the
// disabled and hover looks, and the gradient face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "QuorShadeButton.h"
#include "SkinnedTestSupport.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/SystemMetrics.h"

using namespace skinnedtest;

namespace {

// Each test works on the kTypeEight button of a new dialog. The dialog records the commands it
// receives, which is how clicks are seen; the button is only a handle that goes away with the
// dialog.
class ShadeButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTemplates();
        dialog = std::make_unique<RecordingDialog>(kButtonsOnly);
        // A failed ASSERT in SetUp makes the test framework skip the test body, so no test runs
        // with a missing button.
        ASSERT_TRUE(dialog->Create(kButtonsOnly));
        dialog->ShowWindow(SW_SHOW);
        KxPumpPendingMessages();
        button = ::GetDlgItem(dialog->m_hWnd, kTypeEight);
        ::GetClientRect(button, &rect);
    }
    void TearDown() override { dialog->DestroyWindow(); }

    // Counts the WM_COMMAND messages that carry the button's id; the recorded value holds no
    // notification code.
    size_t Clicks() const { return size_t(std::count(dialog->commands.begin(), dialog->commands.end(), kTypeEight)); }
    bool Pushed() const { return (::SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

    std::unique_ptr<RecordingDialog> dialog;
    HWND button;
    CRect rect;
};

TEST_F(ShadeButtonTest, DoubleClickIsTwoClicks)
{
    // Windows reports the second press as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN. A button
    // that ignored it would deliver one click.
    kxtest::DoubleClick(button, rect.CenterPoint());
    KxPumpPendingMessages();
    EXPECT_EQ(Clicks(), 2u);
}

TEST_F(ShadeButtonTest, PushedLookFollowsTheMouseAndReleaseOutsideSendsNothing)
{
    const CPoint inside = rect.CenterPoint();
    const CPoint outside(rect.right + 40, rect.bottom + 40);
    kxtest::MouseDown(button, inside);
    EXPECT_TRUE(Pushed());
    kxtest::MouseMove(button, outside);
    EXPECT_FALSE(Pushed());
    kxtest::MouseMove(button, inside);
    EXPECT_TRUE(Pushed());
    kxtest::MouseMove(button, outside);
    EXPECT_FALSE(Pushed());
    kxtest::MouseUp(button, outside);
    // A click that was posted rather than sent would arrive only now, so the queue is emptied
    // before counting.
    KxPumpPendingMessages();
    EXPECT_EQ(Clicks(), 0u);
}

TEST_F(ShadeButtonTest, DisabledButtonShowsGreyText)
{
    // The caption's darkest pixels: black text, or the grey text colour when disabled.
    const auto darkest = [&] {
        const auto picture = kxtest::CaptureWindow(button);
        int best = 255 * 3;
        COLORREF found = 0;
        // The margins of 4 and 6 pixels keep the button's frame, which may be darker than the
        // caption, out of the search.
        for (int y = 4; y < picture->Height() - 4; ++y)
            for (int x = 6; x < picture->Width() - 6; ++x) {
                const COLORREF c = picture->Pixel(x, y);
                const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
                if (sum < best)
                    best = sum, found = c;
            }
        return found;
    };
    // Text edges are smoothed: the darkest pixel comes within a few steps of the colour.
    const auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 4 && std::abs(GetGValue(a) - GetGValue(b)) <= 4
               && std::abs(GetBValue(a) - GetBValue(b)) <= 4;
    };
    EXPECT_TRUE(near(darkest(), RGB(0, 0, 0)));
    ::EnableWindow(button, FALSE);
    EXPECT_TRUE(near(darkest(), ::GetSysColor(COLOR_GRAYTEXT)));
}

TEST_F(ShadeButtonTest, HoverDrawsTheOrangeFrame)
{
    constexpr COLORREF kHoverLeft = RGB(250, 196, 88);
    // The colour must be absent at rest, otherwise finding it later would prove nothing about
    // hovering.
    EXPECT_EQ(kxtest::CaptureWindow(button)->CountColor(kHoverLeft), 0);
    kxtest::MouseMove(button, rect.CenterPoint());
    KxPumpPendingMessages();
    EXPECT_GT(kxtest::CaptureWindow(button)->CountColor(kHoverLeft), 0);
    SaveBesideProgram(*kxtest::CaptureWindow(dialog->m_hWnd), "shade-button-hover.png");
}

TEST_F(ShadeButtonTest, GradientRunsFromWhiteAndKeepsItsLastColourPastTheEnd)
{
    CQuorShadeButton face;
    kxtest::TestCanvas canvas(60, 24, RGB(255, 0, 255));
    // The button has no window here; the face is drawn straight onto the canvas.
    face.DrawFace(canvas.dc, 0, 0, 60, 24, 0);
    const int edge = ::GetSystemMetrics(SM_CXEDGE);
    const int height = 24 - 2 * edge;
    // The 64 steps, 0 to 63, are spread over the height inside the outline. With an edge of 2 that
    // height is 20, so the first row shows step 2 * 63 / 20 = 6, which is RGB(253, 253, 254).
    const int first = edge * 63 / height;
    EXPECT_EQ(canvas.Pixel(30, edge), RGB(255 - first / 3, 255 - first / 3, 255 - first / 5));
    // Rows below the last brush keep the last colour: step 63 of the resting face.
    EXPECT_EQ(canvas.Pixel(30, 24 - edge - 1), RGB(255 - 63 / 3, 255 - 63 / 3, 255 - 63 / 5));
    kxtest::TestCanvas empty(10, 10);
    // With an edge of 2, the inner height is 4 - 2 * 2 = 0, a case that must not lead to a
    // division by it.
    face.DrawFace(empty.dc, 0, 0, 4, 4, 0);  // nothing left inside the outline: no fault
}

}  // namespace
