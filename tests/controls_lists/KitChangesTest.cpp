#include <gtest/gtest.h>

#include <string>

#include "GuiTestSupport.h"
#include "KitChanges.h"
#include "SkinBitmap.h"
#include "kxplat/Input.h"
#include "kxplat/Menu.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Messages.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/ToolBar.h"
#include "kxplat/WidgetWindow.h"

namespace {

// Records each announcement with the notice as it reads while handled.
class CommandTarget : public kxtest::LoggingWnd {
public:
    struct Announcement {
        WPARAM wParam;
        UINT noticeId;
        std::string noticeText;
    };
    std::vector<Announcement> announcements;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == QuorAllMenuMessage()) {
            const auto* notice = reinterpret_cast<const MenuCommandNotice*>(lParam);
            announcements.push_back({wParam, notice->m_nCommandId, notice->m_strText});
        }
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(KitChangesTest, SystemCommandIsPostedWithTheCursorAfterItsAnnouncement)
{
    CommandTarget target;
    ASSERT_TRUE(target.CreateMessageWindow());
    target.watch = {QuorAllMenuMessage(), WM_SYSCOMMAND, WM_COMMAND};
    target.log.clear();
    SetCursorPos(120, 45);
    KitCommandItem close{SC_CLOSE, "关闭(C)"};
    ASSERT_TRUE(DeliverKitCommand(close, target.m_hWnd, false));
    KxPumpMessagesUntil([&] { return target.log.size() >= 2; }, 2000);
    ASSERT_EQ(target.Messages(), (std::vector<UINT>{QuorAllMenuMessage(), WM_SYSCOMMAND}));
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(target.log[1].wParam, WPARAM(SC_CLOSE));
    EXPECT_EQ(target.log[1].lParam, LPARAM(MAKELONG(cursor.x, cursor.y)));
    EXPECT_EQ(close.nUsageCount, 1u);
    EXPECT_FALSE(DeliverKitCommand(close, HWND(), false));
}

TEST(KitChangesTest, TwoDeliveriesBeforeHandlingBothAnnounceTheSecondText)
{
    CommandTarget target;
    ASSERT_TRUE(target.CreateMessageWindow());
    target.watch = {WM_COMMAND};
    target.log.clear();
    KitCommandItem daily{41240, "日线"}, weekly{41241, "周线"};
    DeliverKitCommand(daily, target.m_hWnd, false);
    DeliverKitCommand(weekly, target.m_hWnd, false);
    KxPumpMessagesUntil([&] { return target.log.size() >= 2; }, 2000);
    ASSERT_EQ(target.announcements.size(), 2u);
    EXPECT_EQ(target.announcements[0].wParam, WPARAM(41240));
    EXPECT_EQ(target.announcements[1].wParam, WPARAM(41241));
    for (const auto& a : target.announcements) {
        EXPECT_EQ(a.noticeId, 41241u);
        EXPECT_EQ(a.noticeText, "周线");
    }
}

TEST(KitChangesTest, SentCommandIsNotAnnounced)
{
    CommandTarget target;
    ASSERT_TRUE(target.CreateMessageWindow());
    KitCommandItem item{41240, "日线"};
    DeliverKitCommand(item, target.m_hWnd, true);
    KxPumpMessagesUntil([] { return false; }, 50);
    EXPECT_TRUE(target.announcements.empty());
}

TEST(KitChangesTest, PickedMenuCommandsGoThroughTheDeliveryOnceInstalled)
{
    CommandTarget target;
    ASSERT_TRUE(target.CreateMessageWindow());
    target.watch = {WM_COMMAND};
    target.log.clear();
    InstallKitCommandDelivery();
    KxDeliverPickedCommand(target.m_hWnd, 41300, "保存(S)");
    KxSetCommandDeliveryHook(nullptr);
    KxPumpMessagesUntil([&] { return !target.log.empty(); }, 2000);
    ASSERT_EQ(target.announcements.size(), 1u);
    EXPECT_EQ(target.announcements[0].noticeText, "保存(S)");
    ASSERT_EQ(target.log.size(), 1u);
    EXPECT_EQ(target.log[0].wParam, WPARAM(41300));

    KxDeliverPickedCommand(target.m_hWnd, 41301, "打开");
    KxPumpMessagesUntil([&] { return target.log.size() >= 2; }, 2000);
    EXPECT_EQ(target.announcements.size(), 1u) << "without the program's delivery, no announcement";
}

TEST(KitChangesTest, PictureNamesComeFromTheCaptionBeforeItsKeyLetter)
{
    const struct {
        const char* caption;
        bool transparent;
        const char* picture;
    } cases[] = {
        {"保存(S)", true, "保存.bmp"},
        {"保存(S)", false, "保存2.bmp"},
        {"行情", true, "行情.bmp"},
        {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkinPictureOfCaption(c.caption, c.transparent), c.picture) << c.caption;
}

TEST(KitChangesTest, ButtonWithoutPictureShowsToolBarTextOnTheDarkFace)
{
    kxtest::TestCanvas canvas(80, 24);
    KitPushButtonPaint paint;
    paint.rcButton = CRect(0, 0, 80, 24);
    paint.strCaption = "无图按钮";
    paint.bToolBarButton = true;
    PaintSkinnedPushButton(canvas.dc, paint);
    EXPECT_GT(canvas.CountColor(kKitToolBarText), 0);
    EXPECT_NEAR(int(canvas.Pixel(1, 0) & 0xFF), 0x18, 2) << "top of the face";
    EXPECT_NEAR(int(canvas.Pixel(1, 23) & 0xFF), 0x2B, 2) << "bottom of the face";

    kxtest::TestCanvas empty(80, 24);
    paint.strCaption.clear();
    PaintSkinnedPushButton(empty.dc, paint);
    EXPECT_EQ(empty.CountColor(kKitToolBarText), 0);
}

TEST(KitChangesTest, ThePlatformToolBarPaintsItsPushButtonsInTheKitLook)
{
    kxtest::LoggingWnd frame;
    ASSERT_TRUE(frame.CreateAt(CRect(0, 0, 300, 60)));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    const UINT buttons[] = {41401};
    bar.SetButtons(buttons, 1);
    bar.SetButtonText(0, "无图按钮");
    bar.SetSizes(CSize(80, 24), CSize(16, 15));
    bar.MoveWindow(0, 0, 200, 30);

    InstallKitButtonPainting();
    const auto kitLook = kxtest::CaptureWindow(bar.m_hWnd);
    KxSetToolBarButtonPainter(nullptr);
    bar.Invalidate();
    const auto ownLook = kxtest::CaptureWindow(bar.m_hWnd);
    // The button's top-left, inside the bar's border: the dark gradient's top.
    EXPECT_NEAR(int(kitLook->Pixel(4, 3) & 0xFF), 0x18, 3);
    EXPECT_EQ(ownLook->Pixel(4, 3), ::GetSysColor(COLOR_BTNFACE));
}

}  // namespace
