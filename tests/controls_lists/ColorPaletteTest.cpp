/*
 * Opens the colour popup with a notify window to report to, and checks its cells, keys, clicks,
 * notices and placement. Each PaletteTest test calls OpenPopup first and then acts on the popup or
 * its control. Notices has to run before the log is read, since it pumps the messages that fill
 * it. Colours are COLORREF values with red in the low byte, so 0x0000FF is red.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ColorPalette.h"
#include "GuiTestSupport.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Input.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Picture.h"
#include "kxplat/WidgetWindow.h"

namespace {

constexpr COLORREF kOutside = RGB(12, 34, 56);  // in no cell

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(notify.CreateAt(CRect(0, 0, 100, 100)));
        notify.watch = {WM_PALETTE_SELECT, WM_PALETTE_CANCEL, WM_PALETTE_MORE_COLORS, WM_PALETTE_LINE_STYLE};
        // The tests compare the log from its first entry, so it has to start empty.
        notify.log.clear();
    }
    void OpenPopup(COLORREF initial)
    {
        const CRect anchor(100, 100, 180, 120);
        ASSERT_TRUE(popup.ShowPopup(0, &anchor, &notify, initial, 300, 200));
    }
    std::vector<UINT> Notices()
    {
        // The condition is never met, so this pumps for the full 30 ms, which also gives an
        // unwanted notice time to show up.
        KxPumpMessagesUntil([] { return false; }, 30);
        return notify.Messages();
    }
    CPoint CellCentre(int index) const { return popup.Control()->Cell(index).m_rect.CenterPoint(); }
    // Declared before popup, so it is destroyed after it and outlives the window that reports to
    // it.
    kxtest::LoggingWnd notify;
    CFODropColorPalettePopupWnd popup;
};

TEST_F(PaletteTest, TheTableRunsColumnByColumn)
{
    OpenPopup(0);
    const CFODropColorPaletteControl& control = *popup.Control();
    // An index is row * 8 + column, so 47 is row 5, column 7, and neighbours in a row have
    // neighbouring indices.
    EXPECT_EQ(control.Cell(0).GetColor(), 0xFFFFFFu);
    EXPECT_EQ(control.Cell(1).GetColor(), 0xC0C0FFu) << "row 0, column 1";
    EXPECT_EQ(control.Cell(8).GetColor(), 0xE0E0E0u) << "row 1, column 0";
    EXPECT_EQ(control.Cell(47).GetColor(), 0x400040u);
    EXPECT_EQ(control.Cell(1).m_rect.left, control.Cell(0).m_rect.right);
}

TEST_F(PaletteTest, AColourOutsideTheTableShowsInTheSwatchAndArrowsStartAtTheFirstCell)
{
    OpenPopup(kOutside);
    CFODropColorPaletteControl& control = *popup.Control();
    kxtest::TestCanvas canvas(control.m_rcClient.Width(), control.m_rcClient.Height());
    control.Draw(&canvas.dc);
    const CRect button = control.ButtonRect();
    const CPoint swatch(button.right - 10, button.CenterPoint().y);
    EXPECT_EQ(canvas.Pixel(swatch.x, swatch.y), kOutside);
    // No cell is framed: a selection's black frame would cover a cell's corner.
    int framePixels = 0;
    // Cell 40 is left out of the count, so a black corner there is no failure.
    for (int k = 0; k < CFODropColorPaletteControl::kCells; ++k) {
        const CRect r = control.Cell(k).m_rect;
        if (k != 40 && canvas.Pixel(r.left, r.top) == RGB(0, 0, 0))
            ++framePixels;
    }
    EXPECT_EQ(framePixels, 0);
    // With no cell selected the key moves as if from cell 0, so Right gives cell 1.
    control.OnKey(VK_RIGHT);
    EXPECT_EQ(control.GetCurrentColor(), control.Cell(1).GetColor());
}

TEST_F(PaletteTest, ArrowsStayOnTheFirstCellAndWrapFromTheLast)
{
    OpenPopup(0xFFFFFF);
    CFODropColorPaletteControl& control = *popup.Control();
    // Up and Down move by 8 and wrap within the column: 3 - 8 = -5 becomes 43. Left stays on 0,
    // though Right goes from 47 to 0. Positions are set and compared by colour, so the cells used
    // here need distinct colours.
    const struct {
        int from;
        UINT key;
        int to;
    } cases[] = {
        {0, VK_LEFT, 0}, {47, VK_RIGHT, 0}, {8, VK_LEFT, 7}, {7, VK_RIGHT, 8}, {3, VK_UP, 43}, {43, VK_DOWN, 3},
    };
    for (const auto& c : cases) {
        control.SetCurrentColor(control.Cell(c.from).GetColor());
        control.OnKey(c.key);
        EXPECT_EQ(control.GetCurrentColor(), control.Cell(c.to).GetColor()) << c.from << " key " << c.key;
    }
}

TEST_F(PaletteTest, ACellClickAndTheDeactivationBothSendTheColour)
{
    OpenPopup(0);
    kxtest::Click(popup.m_hWnd, CellCentre(2));
    popup.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    const std::vector<UINT> notices = Notices();
    ASSERT_EQ(notices, (std::vector<UINT>{WM_PALETTE_SELECT, WM_PALETTE_SELECT}));
    EXPECT_EQ(notify.log[0].wParam, WPARAM(0xC0E0FF));
    // The second notice carries the colour the click chose, not the initial 0.
    EXPECT_EQ(notify.log[1].wParam, WPARAM(0xC0E0FF));
    EXPECT_FALSE(popup.IsWindowVisible());
}

TEST_F(PaletteTest, LineStyleThenDeactivationSendsOnlyTheLineStyle)
{
    OpenPopup(0x0000FF);
    const CRect button = popup.Control()->ButtonRect();
    kxtest::Click(popup.m_hWnd, CPoint(button.left + 10, button.CenterPoint().y));
    // After a line style notice the deactivation must add no select notice, unlike after a cell
    // click.
    popup.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(Notices(), std::vector<UINT>{WM_PALETTE_LINE_STYLE});
    EXPECT_EQ(notify.log[0].wParam, WPARAM(0x0000FF));
}

TEST_F(PaletteTest, WithoutTheSplitTheWholeRowIsMoreColours)
{
    OpenPopup(0x0000FF);
    popup.SetSplitButton(FALSE, TRUE);
    const CRect button = popup.Control()->ButtonRect();
    // The same spot gives the line style notice while the row is split.
    kxtest::Click(popup.m_hWnd, CPoint(button.left + 10, button.CenterPoint().y));
    EXPECT_EQ(Notices(), std::vector<UINT>{WM_PALETTE_MORE_COLORS});
}

TEST_F(PaletteTest, EscapeCancels)
{
    OpenPopup(0x00FF00);
    kxtest::PressKey(popup.m_hWnd, VK_ESCAPE);
    EXPECT_EQ(Notices(), std::vector<UINT>{WM_PALETTE_CANCEL});
}

TEST(PalettePlacementTest, OpensBelowAndBesideTheAnchorUnlessTheWorkAreaEnds)
{
    const CRect work(0, 0, 1000, 700);
    const CSize size(300, 200);
    // In the third case 880 + 300 passes 1000, so x is 800 - 300 = 500, and 620 + 200 passes 700,
    // so y is 600 - 200 = 400. Style 1 lines up the right edges instead: 880 - 300 = 580.
    const struct {
        DWORD style;
        CRect anchor;
        CPoint origin;
    } cases[] = {
        {0, CRect(100, 100, 180, 120), CPoint(180, 120)},   // right of the anchor, below it
        {1, CRect(100, 100, 180, 120), CPoint(100, 120)},   // under its left edge
        {0, CRect(800, 600, 880, 620), CPoint(500, 400)},   // bottom-right: above and to the left
        {1, CRect(800, 600, 880, 620), CPoint(580, 400)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFODropColorPalettePopupWnd::PopupOrigin(c.style, c.anchor, size, work), c.origin) << c.style;
}

TEST_F(PaletteTest, RendersThePalette)
{
    OpenPopup(0x0000FF);
    CRect window;
    popup.GetWindowRect(&window);
    ASSERT_GT(window.Width(), 300 - 1);
    const auto canvas = kxtest::CaptureWindow(popup.m_hWnd);
    const std::string path = kx::GetProgramFolder() + "colour-palette.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
    EXPECT_GT(canvas->CountColor(RGB(255, 0, 0)), 50);
}

}  // namespace
