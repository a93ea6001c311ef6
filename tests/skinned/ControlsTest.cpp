// The small controls: the picture button, the menu and tray classes, the
// colour progress bar, the check images, the log and the folder dialog.
#include <gtest/gtest.h>

#include "kxplat/FileSystem.h"

#include <memory>
#include <string>

#include "ChatRichEd.h"
#include "CheckImageList.h"
#include "ColorProgressCtrl.h"
#include "FolderBrowseDlg.h"
#include "QuorButton.h"
#include "QuorControls.h"
#include "QuorSystemTray.h"
#include "SkinScheme.h"
#include "SkinnedTestSupport.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/ShellOpen.h"
#include "kxplat/SystemMetrics.h"

using namespace skinnedtest;

namespace {

// Each test gets its own owner window, 400 by 300, as the parent for the controls it creates. The
// control objects are locals of the test bodies, so their destructors run before TearDown destroys
// the owner.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.CreateAt(CRect(50, 50, 450, 350));
        // Drains what creating the window has queued, so that it does not arrive in the middle of
        // a test.
        KxPumpPendingMessages();
    }
    void TearDown() override { owner.DestroyWindow(); }

    kxtest::LoggingWnd owner;
};

// A solid picture of the size, owned by the caller.
HBITMAP SolidBitmap(int width, int height, COLORREF colour)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, colour);
    // The bitmap must leave the DC before it is handed out, because GDI does not let a bitmap be
    // selected into two DCs at once.
    dc.SelectObject(old);
    // Detach takes the handle out of the CBitmap, whose destructor would otherwise delete the
    // picture the caller receives.
    return HBITMAP(bitmap.Detach().id);
}

TEST_F(ControlsTest, FlatButtonShowsItsFrameOnlyUnderTheMouse)
{
    CQuorButton button;
    ASSERT_TRUE(button.Create("行情", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &owner, 100));
    button.m_nBorderStyle = kButtonFlat;
    const COLORREF highlight = GetSkinScheme().m_clrBtnHilite;
    const COLORREF dark = GetSkinScheme().m_clr3DDkShadow;
    // Captures the window afresh on every call, so each check sees the look after the latest mouse
    // message. Pixel (0, 0) belongs to the frame.
    const auto frameAt = [&](int x, int y) { return kxtest::CaptureWindow(button.m_hWnd)->Pixel(x, y); };
    EXPECT_EQ(frameAt(0, 0), *button.m_pBkColor) << "no frame at rest";
    kxtest::MouseMove(button.m_hWnd, CPoint(40, 15));
    EXPECT_EQ(frameAt(0, 0), highlight);
    kxtest::MouseDown(button.m_hWnd, CPoint(40, 15));
    EXPECT_EQ(frameAt(0, 0), dark) << "pressed";
    kxtest::MouseUp(button.m_hWnd, CPoint(40, 15));
    // The button is 80 by 30, so (200, 200) lies outside it and the corner must return to the
    // background colour.
    kxtest::MouseMove(button.m_hWnd, CPoint(200, 200));
    EXPECT_EQ(frameAt(0, 0), *button.m_pBkColor);
}

TEST_F(ControlsTest, PicturesSitAtTheTopOrCentredAndAMissingBitmapHidesTheButton)
{
    CQuorButton bitmapButton;
    ASSERT_TRUE(bitmapButton.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 70), &owner, 101));
    bitmapButton.m_nBorderStyle = kButtonNoFrame;
    bitmapButton.SetBitmaps(SolidBitmap(16, 16, RGB(255, 0, 0)), TRUE, HBITMAP());
    auto picture = kxtest::CaptureWindow(bitmapButton.m_hWnd);
    // The button is 60 high and the picture 16, so centring would give a top of (60 - 16) / 2 =
    // 22. Only top alignment gives 0.
    EXPECT_EQ(picture->BoundsOfOther(*bitmapButton.m_pBkColor).top, 0) << "a tall bitmap button draws at its top";

    CQuorButton iconButton;
    ASSERT_TRUE(iconButton.Create("", WS_CHILD | WS_VISIBLE, CRect(60, 10, 100, 70), &owner, 102));
    iconButton.m_nBorderStyle = kButtonNoFrame;
    iconButton.m_hIconIn = KxLoadStandardIcon(IDI_INFORMATION);
    const SIZE icon = KxGetIconSize(iconButton.m_hIconIn);
    // The icon is assigned straight to the field, so the test fills in the matching image size
    // itself.
    iconButton.m_cxImage = icon.cx;
    iconButton.m_cyImage = icon.cy;
    picture = kxtest::CaptureWindow(iconButton.m_hWnd);
    const CRect drawn = picture->BoundsOfOther(*iconButton.m_pBkColor);
    // Half of the 60 pixel height is 30. The bounds cover only pixels that differ from the
    // background, so transparent rows in the icon can shift the centre a little, hence the
    // tolerance of 2.
    EXPECT_NEAR(drawn.CenterPoint().y, 30, 2) << "an icon is centred";

    // No bitmap is expected under this id. The button held a 16 pixel picture until now, so the
    // zero width below shows that the old size is dropped as well.
    bitmapButton.SetBitmapIDs(59999, 0);
    EXPECT_FALSE(bitmapButton.IsWindowVisible());
    EXPECT_EQ(bitmapButton.m_cxImage, 0);
}

TEST_F(ControlsTest, SizeToContentFitsPictureAndCaption)
{
    CQuorButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 20, 20), &owner, 103));
    button.SetBitmaps(SolidBitmap(16, 20, RGB(0, 0, 255)), TRUE, HBITMAP());
    // The button starts at 10 by 10 with an empty caption, so the size comes from the picture
    // alone: 26 by 30. The window rectangle is read afterwards to prove that the window was
    // resized and the size not merely returned.
    const SIZE size = button.SizeToContent(nullptr, FALSE);
    EXPECT_EQ(size.cx, 16 + 10);
    EXPECT_EQ(size.cy, 20 + 10);
    CRect rect;
    button.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), size.cx);
}

TEST_F(ControlsTest, MenuPassesItemIdMinusOneAsZero)
{
    CQuorMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, UINT_PTR(-1), "全部"));
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, UINT(-1), "首项"));
    // Windows answers UINT(-1) for an entry that opens a submenu, so reading 0 here means the id
    // itself was changed. The inserted entry sits at position 0 and pushes the appended one to 1;
    // both ways of adding are covered.
    EXPECT_EQ(menu.GetMenuItemID(0), 0u);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 200, "旧名"));
    ASSERT_TRUE(menu.ModifyMenuText(0, 200, "新名"));
    char text[32] = {};
    // The lookup goes by id, so it also shows that the entry kept id 200. If the lookup failed,
    // the zeroed buffer would not match the new name.
    menu.GetMenuString(200, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "新名");
}

TEST_F(ControlsTest, TrayWithoutIconIgnoresIconsAndOtherIds)
{
    CQuorSystemTray tray;
    ASSERT_TRUE(tray.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    // The tray data is filled in by hand, since no icon has been added that would have set it.
    tray.m_nid.uID = 7;
    tray.m_nid.uCallbackMessage = WM_USER + 77;
    tray.m_pRestoreWnd = &owner;
    EXPECT_FALSE(tray.SetIcon(KxLoadStandardIcon(IDI_APPLICATION)));
    // The owner is minimised first so that a restore becomes visible in IsIconic.
    owner.ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(tray.SendMessage(WM_USER + 77, 8, WM_LBUTTONDOWN), 0);
    EXPECT_TRUE(owner.IsIconic()) << "another icon's message leaves the window";
    // The wParam carries the icon id and the lParam the mouse message. Id 8 gave 0 and left the
    // owner minimised; the tray's own id 7 gives 1 and restores it.
    EXPECT_EQ(tray.SendMessage(WM_USER + 77, 7, WM_LBUTTONDOWN), 1);
    EXPECT_FALSE(owner.IsIconic());
    tray.DestroyWindow();
}

TEST_F(ControlsTest, ProgressFillsWholeStepsAndWritesThePercentage)
{
    CColorProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &owner, 104));
    progress.SetPosition(0.5f);
    const auto picture = kxtest::CaptureWindow(progress.m_hWnd);
    SaveBesideProgram(*picture, "colour-progress.png");
    // 255 steps of 200/255 px: the step that ends past pixel 100 covers 100,
    // so pixels 0 to 100 are filled and 101 on are background.
    EXPECT_NE(picture->Pixel(100, 2), progress.m_crBack);
    // After 127 steps the bar ends at 127 * 200 / 255 = 99.6, and the 128th takes it to 100.4.
    // That touches pixel 100 but not 101.
    EXPECT_EQ(picture->Pixel(101, 2), progress.m_crBack);
    EXPECT_EQ(picture->Pixel(199, 2), progress.m_crBack);
    // Step 0 is narrower than a pixel: the first pixel shows step 1.
    EXPECT_EQ(picture->Pixel(0, 2), RGB(254, 0, 1));
    EXPECT_GT(picture->CountColor(RGB(255, 255, 255)), 5) << "\"50%\" in white";

    // Equal colours: no steps, only the text.
    kxtest::TestCanvas canvas(200, 30, RGB(1, 2, 3));
    // The position is still 0.5, so a bar drawn in the single start colour would leave red pixels
    // on the canvas.
    progress.m_crEnd = progress.m_crStart;
    progress.DrawFace(&canvas.dc, CRect(0, 0, 200, 30));
    EXPECT_EQ(canvas.CountColor(RGB(255, 0, 0)), 0);
    EXPECT_GT(canvas.CountColor(RGB(255, 255, 255)), 5);
}

TEST_F(ControlsTest, CheckImagesPastTheStripDrawNothing)
{
    ASSERT_TRUE(GetCheckImageList().PrepareCheckImages());
    // The count doubles as the first index past the end of the strip, while -1 tests the other
    // side.
    const int count = GetCheckImageList().GetImageCount();
    ASSERT_GT(count, 1);
    kxtest::TestCanvas canvas(20, 20, RGB(1, 2, 3));
    POINT at{2, 2};
    DrawCheckImage(&canvas.dc, count, &at);
    DrawCheckImage(&canvas.dc, -1, &at);
    // 400 is the whole 20 by 20 canvas, so not one pixel was touched.
    EXPECT_EQ(canvas.CountColor(RGB(1, 2, 3)), 400);
    DrawCheckImage(&canvas.dc, 1, &at);
    const CRect drawn = canvas.BoundsOfOther(RGB(1, 2, 3));
    // The right and bottom of a CRect are exclusive: 2 + 9 = 11.
    EXPECT_EQ(drawn, CRect(2, 2, 11, 11)) << "one 9 x 9 image";
    EXPECT_EQ(canvas.CountColor(RGB(255, 0, 255)), 0) << "magenta stays transparent";
}

TEST_F(ControlsTest, LogStampsLinesAndTrimsItsOldestText)
{
    // The time is a decimal hhmmss number: 230509 splits into 23, 05 and 09. The line's own line
    // break is kept, and without the stamp the text passes through unchanged.
    EXPECT_EQ(ChatLogLine(230509, "成交\r\n", true), "23:05:09 成交\r\n");
    EXPECT_EQ(ChatLogLine(230509, "成交", false), "成交");

    CChatRichEd log;
    ASSERT_TRUE(log.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 300, 200), &owner, 105));
    // A time stamp would add characters and spoil the exact lengths below.
    log.m_bTimeStamp = 0;
    const std::string big(kChatTrimAbove + 1, 'x');
    log.AddText(big.c_str(), RGB(0, 0, 0));
    // One character over the limit and still whole: the length is judged before a text is added,
    // and the log was empty then.
    ASSERT_EQ(log.GetTextLength(), kChatTrimAbove + 1);
    log.AddText("y", RGB(255, 0, 0));
    // This call finds the log over the limit, removes kChatTrimCount characters and adds one.
    EXPECT_EQ(log.GetTextLength(), kChatTrimAbove + 2 - kChatTrimCount);

    log.m_bHold = TRUE;
    log.AddLine("等待", RGB(0, 0, 0));
    // While the log is on hold the line waits in the list, and the visible text keeps its length.
    EXPECT_EQ(log.m_listHeld.size(), 1u);
    EXPECT_EQ(log.GetTextLength(), kChatTrimAbove + 2 - kChatTrimCount);
}

TEST_F(ControlsTest, LinkClickOpensTheLinkAndLeavesTheCaret)
{
    std::string opened;
    // The handler catches the address instead of opening a browser. It refers to a local string,
    // so the previous handler has to be put back before the test returns.
    const auto previous = KxSetDesktopOpenHandler([&](const std::string& url) {
        opened = url;
        return true;
    });
    CChatRichEd log;
    ASSERT_TRUE(log.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 300, 200), &owner, 106));
    log.m_bTimeStamp = 0;
    log.AddText("见 http://www.example.com/ 说明", RGB(0, 0, 0));
    log.SetSel(1, 1);

    ENLINK link;
    link.nmhdr.hwndFrom = log.m_hWnd;
    link.nmhdr.idFrom = 106;
    link.nmhdr.code = EN_LINK;
    link.msg = WM_LBUTTONDOWN;
    // Positions count characters, not bytes: the first character and the space take 0 and 1, and
    // the 23 characters of the link run from 2 up to, but not including, 25.
    link.chrg = {2, 25};
    // A rich edit control sends EN_LINK to its parent, so the test sends it to the owner. The
    // result 1 has to find its way back from the log.
    EXPECT_EQ(owner.SendMessage(WM_NOTIFY, 106, reinterpret_cast<LPARAM>(&link)), 1);
    EXPECT_EQ(opened, "http://www.example.com/");
    long start = -1, end = -1;
    log.GetSel(start, end);
    // The caret was put at 1 before the click; a link left selected would read 2 and 25 here.
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
    KxSetDesktopOpenHandler(previous);
}

TEST_F(ControlsTest, FolderBrowseReturnsTheChosenFolder)
{
    const std::string folder = kx::GetProgramFolder() + "browse-root";
    ASSERT_TRUE(kx::CreateFolderChain(folder + "\\甲"));
    std::string result = "旧路径";
    // The dialog gets a pointer to the string, which is declared first and therefore outlives it.
    // The string starts with an old path so that a missing write would show.
    CFolderBrowseDlg dialog(&owner, &result);
    ASSERT_TRUE(dialog.Create(kFolderBrowseTemplate, &owner));
    dialog.Tree().FillRoot(folder);
    const HTREEITEM child = dialog.Tree().GetChildItem(dialog.Tree().GetRootItem());
    ASSERT_TRUE(child);
    // Selecting the entry alone must update the path field; the result is checked only after OK.
    dialog.Tree().SelectItem(child);
    std::string shown;
    dialog.GetDlgItemText(kFolderBrowsePath, shown);
    EXPECT_EQ(shown, folder + "\\甲");
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(result, folder + "\\甲");
    // Create made the dialog modeless, so the test destroys the window itself.
    dialog.DestroyWindow();
}

}  // namespace
