// The window chrome of the setup dialogs: the page frame's areas and caption,
// and the picture button.
#include "DialogTestSupport.h"

#include "MyBitmapButton.h"
#include "SheetPageFrame.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/SystemMetrics.h>

namespace {

using commlet::CMyBitmapButton;
using commlet::CSheetPageFrameWnd;

class ChromeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 300, 200))); }
    void TearDown() override { parent.DestroyWindow(); }

    // The leftmost column holding the caption text's colour inside the strip.
    static int TextLeft(kxtest::TestCanvas& canvas, const CRect& strip)
    {
        const COLORREF text = GetSysColor(COLOR_CAPTIONTEXT);
        for (int x = strip.left; x < strip.right; ++x)
            for (int y = strip.top; y < strip.bottom; ++y)
                if (canvas.Pixel(x, y) == text)
                    return x;
        return -1;
    }

    kxtest::LoggingWnd parent;
    commlet::CommletResourceScope resources;
};

TEST_F(ChromeTest, TheNoteStartsBelowTheCaption)
{
    CSheetPageFrameWnd frame;
    ASSERT_TRUE(frame.CreateFrame(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 160), &parent, 0xFFFF));
    std::string name;
    frame.GetWindowText(name);
    EXPECT_EQ(name, "Page Frame");
    frame.SetTitleHeight(20);
    EXPECT_EQ(frame.NoteRect().top, 0) << "without a caption the note has the whole frame";
    frame.ShowTitle(true);
    EXPECT_EQ(frame.NoteRect().top, 21);
    EXPECT_EQ(frame.TitleRect(), CRect(0, 0, 200, 20));
    frame.DestroyWindow();
}

TEST_F(ChromeTest, TheCaptionTextMakesRoomForAReadableIconOnly)
{
    CSheetPageFrameWnd frame;
    ASSERT_TRUE(frame.CreateFrame(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40), &parent, 0xFFFF));
    const CRect strip(0, 0, 200, 40);
    auto textLeft = [&](HICON icon) {
        frame.SetTitle("行情地址", icon);
        kxtest::TestCanvas canvas(200, 40);
        frame.PaintTitle(canvas.dc, strip, "行情地址", icon);
        return TextLeft(canvas, strip);
    };
    const int plain = textLeft(HICON());
    EXPECT_GE(plain, 2);
    EXPECT_EQ(textLeft(HICON(uint32_t(0x7FFF1234))), plain) << "an icon that cannot be read takes no room";
    EXPECT_FALSE(frame.HasTitleIcon());
    const HICON icon = KxLoadIconResource(commlet::kIdIconDial);
    ASSERT_TRUE(icon);
    EXPECT_EQ(textLeft(icon), plain + 3 + 32) << "icon at 3, then 3 more";
    EXPECT_TRUE(frame.HasTitleIcon());
    frame.DestroyWindow();
}

TEST_F(ChromeTest, AOneColumnCaptionStillDrawsItsLine)
{
    kxtest::TestCanvas canvas(20, 10, RGB(255, 255, 255));
    commlet::FillColumnGradient(canvas.dc, CRect(5, 0, 5, 10), RGB(10, 20, 30), RGB(200, 200, 200));
    EXPECT_EQ(canvas.Pixel(5, 4), RGB(10, 20, 30));
    EXPECT_EQ(canvas.Pixel(6, 4), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(4, 4), RGB(255, 255, 255));
}

TEST_F(ChromeTest, ThePictureButtonDrawsNothingPressedAndFiresOnPress)
{
    const std::string hover = kx::GetProgramFolder() + "登录.bmp";
    for (const auto& [path, colour] : {std::pair{hover, RGB(200, 0, 0)}, std::pair{hover + ".bmp", RGB(0, 0, 200)}}) {
        kxtest::TestCanvas picture(30, 20, colour);
        ASSERT_TRUE(KxSavePictureFile(picture.bitmap, path.c_str(), KxPictureFormat::Bmp));
    }
    CControlWnd* plain = CControlWnd::CreateByClass("Button", "登录", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                                    CRect(10, 10, 40, 30), &parent, 1);
    ASSERT_TRUE(plain);
    CMyBitmapButton button;
    ASSERT_TRUE(button.SubclassWindow(plain->m_hWnd));
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, UINT(BS_OWNERDRAW));
    button.LoadImages(hover);

    const struct {
        UINT state;
        COLORREF expected;
    } cases[] = {{0, RGB(0, 0, 200)}, {ODS_SELECTED, RGB(255, 255, 255)}, {ODS_DISABLED, RGB(255, 255, 255)}};
    for (const auto& c : cases) {
        kxtest::TestCanvas canvas(30, 20);
        DRAWITEMSTRUCT item;
        item.itemState = c.state;
        item.hDC = canvas.dc.GetSafeHdc();
        item.rcItem = CRect(0, 0, 30, 20);
        button.DrawItem(&item);
        EXPECT_EQ(canvas.Pixel(15, 10), c.expected) << c.state;
    }

    parent.log.clear();
    kxtest::MouseDown(button.m_hWnd, CPoint(5, 5));
    KxPumpPendingMessages();
    EXPECT_EQ(parent.Last(WM_COMMAND).wParam, WPARAM(1)) << "the command comes with the press";
    parent.log.clear();
    kxtest::MouseUp(button.m_hWnd, CPoint(5, 5));
    KxPumpPendingMessages();
    EXPECT_EQ(parent.Last(WM_COMMAND).message, 0u) << "and not again with the release";
    button.UnsubclassWindow();
}

} // namespace
