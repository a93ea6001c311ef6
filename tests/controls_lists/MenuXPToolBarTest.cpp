/*
 * Checks the flat tool bar by laying it out and capturing its window, loads a bar from a resource
 * table registered by the test, and verifies the picture behind docked bars. The fixture's bar
 * mixes a checked button, a plain separator, a control placeholder and a drop-down button, so one
 * capture shows all their looks. The resource table and the dock background painter are registered
 * for the whole process, and the tests that set them take them back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "ColorHLS.h"
#include "GuiTestSupport.h"
#include "KitChanges.h"
#include "MenuXPToolBar.h"
#include "kxplat/ControlBar.h"
#include "kxplat/File.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Frame.h"
#include "kxplat/Resources.h"
#include "kxplat/SystemMetrics.h"

namespace {

constexpr UINT kDailyButton = 501, kWeeklyButton = 502, kPlaceholder = 503, kIndicators = 504;
constexpr COLORREF kButtonPictureColor = RGB(0, 160, 0);

// Expected colours are derived from the current system colours with the same helper for every
// check, so they follow the colour scheme instead of being fixed values.
COLORREF Face(int lightness) { return AdjustHLS(::GetSysColor(COLOR_BTNFACE), lightness, 0); }
COLORREF Highlight(int lightness, int saturation) { return AdjustHLS(::GetSysColor(COLOR_HIGHLIGHT), lightness, saturation); }

class XPToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 300, 60)));
        ASSERT_TRUE(images.Create(16, 15, ILC_COLOR32 | ILC_MASK, 1, 1));
        // One image for each of the four entries that carry a command id; the plain separator
        // takes none.
        for (int i = 0; i < 4; ++i)
            images.Add(&picture.bitmap, RGB(255, 255, 255));
        ASSERT_TRUE(bar.Create(&owner));
        bar.SetImageList(images);
        const UINT buttons[] = {kDailyButton, kWeeklyButton, ID_SEPARATOR, kPlaceholder, kIndicators};
        bar.SetButtons(buttons, 5);
        // The entry becomes a separator but keeps its command id. That sets it apart from the
        // plain separator at index 2, which must behave differently in a column.
        bar.SetButtonInfo(3, kPlaceholder, TBBS_SEPARATOR, -1);  // the place of a control
        bar.SetButtonStyle(1, TBBS_CHECKED);
        bar.SetButtonStyle(4, TBBS_DROPDOWN);
        bar.MoveWindow(0, 0, 200, 30);
    }
    CRect ItemRect(int index) const
    {
        CRect r;
        bar.GetItemRect(index, &r);
        return r;
    }

    kxtest::LoggingWnd owner;
    kxtest::TestCanvas picture{16, 15, kButtonPictureColor};
    CImageList images;
    CMenuXPToolBar bar;
};

// Lays the bar out as a column and then as a row again, so that the placeholder's zero width is
// shown to be undone and not left behind by the first layout.
TEST_F(XPToolBarTest, ControlPlaceholdersTakeNoRoomInAColumn)
{
    bar.CalcDynamicLayout(-1, LM_VERTDOCK);
    EXPECT_EQ(ItemRect(3).Width(), 0);
    EXPECT_EQ(bar.GetLayoutMode(), CMenuXPToolBar::kIdle) << "the mode lasts only for the layout";
    bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    EXPECT_GT(ItemRect(3).Width(), 0);
    EXPECT_GT(ItemRect(2).Width(), 0) << "a plain separator stays";
}

TEST_F(XPToolBarTest, ButtonsPaintInTheFlatLook)
{
    // The hot item is set directly, without mouse input, and before the capture so that it is
    // painted in this state.
    bar.SetHotItem(0);
    const auto canvas = kxtest::CaptureWindow(bar.m_hWnd);
    const CRect hot = ItemRect(0), checked = ItemRect(1), separator = ItemRect(2), drop = ItemRect(4);
    // The bar is 200 x 30, so this pixel lies in the lower right corner, clear of the buttons.
    EXPECT_EQ(canvas->Pixel(198, 28), Face(20)) << "the bar's face";
    // Two pixels in from the lower right corner is inside the frame but beyond the picture, so it
    // shows the button's fill.
    EXPECT_EQ(canvas->Pixel(hot.right - 2, hot.bottom - 2), Highlight(70, -57));
    EXPECT_EQ(canvas->Pixel(hot.left, hot.top), ::GetSysColor(COLOR_HIGHLIGHT)) << "the hot frame";
    // Adding 8 and 7 to the offset reaches the middle of the 16 x 15 picture.
    EXPECT_EQ(canvas->Pixel(hot.left + 2 + 8, hot.top + 2 + 7), kButtonPictureColor) << "a hot picture is lifted to offset 2";
    EXPECT_EQ(canvas->Pixel(checked.right - 2, checked.bottom - 2), Highlight(80, -66)) << "checked only";
    // A button that is checked but not hot draws its picture at offset 3, one pixel lower and
    // further right than the lifted one.
    EXPECT_EQ(canvas->Pixel(checked.left + 3 + 8, checked.top + 3 + 7), kButtonPictureColor);
    // The separator is a single darker line just left of the centre of its rectangle.
    EXPECT_EQ(canvas->Pixel(separator.CenterPoint().x - 1, separator.CenterPoint().y), Face(-15));
    EXPECT_EQ(canvas->Pixel(drop.right - 8, drop.top + drop.Height() / 2), ::GetSysColor(COLOR_BTNTEXT)) << "the arrow";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "xp-tool-bar.png").c_str(), KxPictureFormat::Png));
}

TEST(XPToolBarResource, LoadsItsButtonsFromTheResource)
{
    // Registration takes a pointer to the table, so the table is static and stays valid for as
    // long as it is registered.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "ToolBarTest";
        KxPictureResource strip;
        strip.id = 9100;
        // The strip is two pictures of 16 side by side, one for each real button; the 0 between
        // the two ids in the tool bar entry makes a separator and needs no picture.
        strip.width = 32;
        strip.height = 15;
        strip.draw = [](CDC& dc, int width, int height) { dc.FillSolidRect(0, 0, width, height, kButtonPictureColor); };
        t.bitmaps = {strip};
        t.toolBars = {KxToolBarResource{9100, 16, 15, {kDailyButton, 0, kWeeklyButton}}};
        return t;
    }();
    KxRegisterResources(&table);
    kxtest::LoggingWnd owner;
    ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 200, 40)));
    CMenuXPToolBar bar;
    ASSERT_TRUE(bar.Create(&owner));
    EXPECT_EQ(bar.LoadToolBarEx(9100), 1);
    EXPECT_EQ(bar.GetCount(), 3);
    // The separator counts as an entry, so the second button is at index 2.
    EXPECT_EQ(bar.CommandToIndex(kWeeklyButton), 2);
    EXPECT_EQ(bar.GetButtonStyle(1) & TBBS_SEPARATOR, TBBS_SEPARATOR);
    // An id that no registered table contains is reported by 0, in contrast to the 1 for a loaded
    // bar.
    EXPECT_EQ(bar.LoadToolBarEx(9199), 0);
    KxUnregisterResources(&table);
}

// A bar docked in a frame shows "menu_back.bmp" of skin folder 2 behind its
// buttons; a floating one keeps its own face.
TEST(DockBarBackground, DockedBarsShowTheSkinPicture)
{
    const COLORREF back = RGB(30, 90, 200);
    const std::string folder = kx::GetProgramFolder() + "Face\\2\\images\\";
    // The picture is created in the program's own skin folder, so the folder chain has to exist
    // before the file can be saved.
    ASSERT_TRUE(kx::CreateFolderChain(folder));
    kxtest::TestCanvas source(4, 4, back);
    ASSERT_TRUE(KxSavePictureFile(source.bitmap, (folder + "menu_back.bmp").c_str(), KxPictureFormat::Bmp));

    // Allocated with new because a frame window deletes itself when it is destroyed; DestroyWindow
    // at the end of the test therefore also frees it.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "框架", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 200)));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame));
    const UINT ids[] = {kDailyButton};
    bar.SetButtons(ids, 1);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    InstallKitDockBarPainting();
    // The painter is installed after the bar is docked, so the bar is marked for repainting to
    // make the capture show the new background.
    bar.Invalidate();
    CRect client;
    bar.GetClientRect(&client);
    // Five pixels from the right edge is past the only button, where nothing but the background is
    // painted.
    EXPECT_EQ(kxtest::CaptureWindow(bar.m_hWnd)->Pixel(client.right - 5, client.Height() / 2), back);

    frame->FloatControlBar(&bar, CPoint(300, 200));
    bar.GetClientRect(&client);
    // Both rectangles are read anew after floating, since the bar's size may differ from its
    // docked one.
    EXPECT_NE(kxtest::CaptureWindow(bar.m_hWnd)->Pixel(client.right - 5, client.Height() / 2), back);
    // The painter applies to all dock bars of the process, so it is cleared before other tests
    // create theirs.
    KxSetDockBarBackgroundPainter(nullptr);
    frame->DestroyWindow();
    kx::DeleteFilePath(folder + "menu_back.bmp");
}

}  // namespace
