// The data tip: texts of dialog controls from DialogTip.cfg, the resting
// delay (its timer driven here), layout, placement and the hooks' rules.
#include <gtest/gtest.h>

#include <memory>

#include "ControlResources.h"
#include "RegisteredMessages.h"
#include "KxDataTip.h"
#include "QuorButton.h"
#include "SkinBitmap.h"
#include "SkinnedTestSupport.h"
#include "SysPath.h"
#include "kxplat/Edit.h"
#include "kxplat/FileSystem.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Profile.h"

using namespace skinnedtest;

namespace {

// The tests share the tip that GetDataTip returns, and the fixture does not destroy it. Hiding it
// before and after each test keeps one test's tip from leaking into the next.
class DataTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTemplates();
        tip = GetDataTip();
        tip->Hide();
        owner.CreateAt(CRect(100, 100, 500, 400));
        KxPumpPendingMessages();
    }
    void TearDown() override
    {
        tip->Hide();
        owner.DestroyWindow();
    }

    // Where the mouse rests, in screen coordinates.
    CPoint RestAt(CPoint client)
    {
        // MouseMove takes client coordinates, so it has to come before the point is converted in
        // place.
        kxtest::MouseMove(owner.m_hWnd, client);
        owner.ClientToScreen(&client);
        return client;
    }
    // Sends the message for timer 1 directly, so a test need not wait for the delay and decides
    // itself when it ends.
    void FireShowTimer() { tip->SendMessage(WM_TIMER, 1); }
    bool Visible() const { return tip->IsWindowVisible() != FALSE; }

    CKxDataTip* tip = nullptr;
    kxtest::LoggingWnd owner;
};

// Puts a carriage return between lines but none at the end, so Lines(3) has exactly three lines
// and two separators.
std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? "\r第" : "第") + std::to_string(i) + "行";
    return text;
}

TEST_F(DataTipTest, ControlTextComesFromDialogTipCfgWhichFillsItself)
{
    const std::string file = GetSysPath(SysPathSetting) + "DialogTip.cfg";
    ::DeleteFile(file.c_str());
    RecordingDialog dialog(kButtonsOnly);
    ASSERT_TRUE(dialog.Create(kButtonsOnly));
    dialog.ShowWindow(SW_SHOW);
    const HWND button = ::GetDlgItem(dialog.m_hWnd, kTypeEight);
    // The help key names the section in the file, and the control id is the entry within it.
    const std::string key = dialog.GetHelpKey();

    kxtest::MouseMove(button, CPoint(5, 5));
    char value[256] = {};
    ::GetPrivateProfileString(key.c_str(), "1007", "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "旧式") << "the caption is written in";
    // The first move found no entry. It wrote the caption and started no timer, so no tip is
    // pending.
    EXPECT_EQ(tip->GetShowTimer(), 0u);
    EXPECT_FALSE(Visible());

    ::WritePrivateProfileString(key.c_str(), "1007", "老式按钮\\r第二行", file.c_str());
    // The point differs by one pixel from the last move, since a repeated point would be ignored.
    kxtest::MouseMove(button, CPoint(6, 5));
    EXPECT_NE(tip->GetShowTimer(), 0u);
    EXPECT_FALSE(Visible()) << "not before the mouse has rested";
    FireShowTimer();
    EXPECT_TRUE(Visible());
    EXPECT_EQ(tip->GetTitle(), "旧式");
    // The file holds a backslash and the letter r as two characters; reading turns them into a
    // real carriage return.
    EXPECT_EQ(tip->GetText(), "老式按钮\r第二行");
    SaveBesideProgram(*kxtest::CaptureWindow(tip->m_hWnd), "data-tip.png");
    dialog.DestroyWindow();
}

TEST_F(DataTipTest, MovingBeforeTheDelayShowsNothingAndARepeatedPointChangesNothing)
{
    const CPoint rest = RestAt(CPoint(20, 20));
    ShowDataTip(0, 0, "标题", "说明", 0, &owner, FALSE);
    EXPECT_EQ(CKxDataTip::s_nShowDelay, 800u);
    ShowDataTip(0, 0, "标题", "另一个说明", 0, &owner, FALSE);
    EXPECT_EQ(tip->GetText(), "说明") << "a second request for the same point";
    // Moving 40 pixels away cancels the pending tip, so the timer that fires next has nothing to
    // show.
    RestAt(CPoint(60, 60));
    FireShowTimer();
    EXPECT_FALSE(Visible());
    (void)rest;
}

TEST_F(DataTipTest, LongTextsScrollPastTheMaximumLines)
{
    RestAt(CPoint(20, 20));
    ShowDataTip(0, 0, "行情", Lines(20), kTipAtOnce, &owner, FALSE);
    ASSERT_TRUE(Visible());
    // kTipAtOnce skips the timer and also locks the tip.
    EXPECT_TRUE(tip->IsLocked());
    EXPECT_EQ(tip->GetTipHeight(), CKxDataTip::s_nMaxLines * tip->GetLineHeight() + 15);
    EXPECT_TRUE(tip->GetTextArea()->GetStyle() & WS_VSCROLL);

    // The mouse has not moved, yet this request replaces the text: the rule about a repeated point
    // does not hold back a tip that is shown at once. The height must shrink and the scroll bar
    // go.
    ShowDataTip(0, 0, "行情", Lines(3), kTipAtOnce, &owner, FALSE);
    EXPECT_EQ(tip->GetTipHeight(), 3 * tip->GetLineHeight() + 15);
    EXPECT_FALSE(tip->GetTextArea()->GetStyle() & WS_VSCROLL);
}

TEST_F(DataTipTest, OpenDataTipShowsATextAndAClickInTheTipDragsIt)
{
    RestAt(CPoint(30, 30));
    DataTipRequest request;
    request.title = "消息";
    // A request without a text is refused with 0. SendMessage returns only after the tip has
    // handled it, so passing a local request is enough.
    EXPECT_EQ(tip->SendMessage(g_msgOpenDataTip, WPARAM(owner.m_hWnd.id), reinterpret_cast<LPARAM>(&request)), 0);
    request.text = "正文";
    EXPECT_EQ(tip->SendMessage(g_msgOpenDataTip, WPARAM(owner.m_hWnd.id), reinterpret_cast<LPARAM>(&request)), 1);
    EXPECT_EQ(tip->GetText(), "正文");
    FireShowTimer();
    ASSERT_TRUE(Visible());

    CRect before, after;
    tip->GetWindowRect(&before);
    // Points are relative to where the tip is at each step; all lie in its title bar.
    kxtest::MouseDown(tip->m_hWnd, CPoint(20, 5));
    kxtest::MouseMove(tip->m_hWnd, CPoint(40, 10));
    // The move from (20, 5) to (40, 10) shifted the tip by (20, 5), so the mouse, which has not
    // moved since, is again at (20, 5) within it.
    kxtest::MouseUp(tip->m_hWnd, CPoint(20, 5));
    tip->GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft() - before.TopLeft(), CSize(20, 5));
}

TEST_F(DataTipTest, NearTheRightEdgeItOpensLeftAndTheHoldMarginKeepsIt)
{
    CRect ownerRect;
    owner.GetWindowRect(&ownerRect);
    const CPoint rest = RestAt(CPoint(ownerRect.Width() - 20, 40));
    ShowDataTip(0, 0, "提示", "靠右", 0, &owner, FALSE);
    const int reach = rest.x + tip->GetTipWidth() + 14 + 4;
    // The reach is where the tip's right edge would land. With the owner's edge at 500, the mouse
    // at 480 and a tip 100 wide, it is 480 + 100 + 18 = 598, and the offset becomes 500 - 598 - 12
    // = -110.
    EXPECT_EQ(tip->GetOffsetX(), ownerRect.right - reach - 12);
    FireShowTimer();
    ASSERT_TRUE(Visible());
    CRect shown;
    tip->GetWindowRect(&shown);
    EXPECT_LT(shown.right, rest.x) << "left of the mouse";

    // Five pixels right of the tip is outside its window but close enough to keep it open. The
    // point is converted because MouseMove expects client coordinates.
    CPoint margin(shown.right + 5, shown.top + 5);
    owner.ScreenToClient(&margin);
    kxtest::MouseMove(owner.m_hWnd, margin);
    EXPECT_TRUE(Visible()) << "inside the hold margin";
    kxtest::MouseMove(owner.m_hWnd, CPoint(5, 250));
    EXPECT_FALSE(Visible());
}

TEST_F(DataTipTest, ShiftAndF1KeepTheTipAndOtherKeysHideEvenALockedOne)
{
    RestAt(CPoint(20, 20));
    ShowDataTip(0, 0, "帮助", "按键", kTipAtOnce, &owner, FALSE);
    ASSERT_TRUE(Visible());
    ASSERT_TRUE(tip->IsLocked());
    kxtest::PressKey(owner.m_hWnd, VK_SHIFT);
    kxtest::PressKey(owner.m_hWnd, VK_F1);
    EXPECT_TRUE(Visible());
    // Any lock left behind would also hold the next tip, so hiding must clear it too.
    kxtest::PressKey(owner.m_hWnd, 'A', "a");
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(tip->IsLocked());

    // The lock button shows the unlocked picture again.
    CQuorButton* lock = tip->GetTipButton(kTipLockButton);
    ASSERT_NE(lock, nullptr);
    CBitmap unlocked;
    unlocked.Attach(KxLoadBitmapResource(kTipUnlockedBitmapId));
    // Reads out the picture's contents, because the button's bitmap and the freshly loaded one are
    // different handles.
    const auto pixels = [](HBITMAP bitmap) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 12;
        // A negative height asks for rows from the top down. At 32 bits there is no row padding,
        // so 12 * 12 = 144 values hold the picture.
        info.bmiHeader.biHeight = -12;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        std::vector<uint32_t> bits(144);
        ::GetDIBits(HDC(), bitmap, 0, 12, bits.data(), &info, DIB_RGB_COLORS);
        return bits;
    };
    EXPECT_EQ(pixels(lock->m_hBitmapIn), pixels(unlocked));
}

}  // namespace
