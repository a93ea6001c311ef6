/*
 * Checks owner-drawn controls by the pixels they leave: combo lines drawn into a memory canvas
 * through a hand-made DRAWITEMSTRUCT, tab strips captured from live child windows, and text cut to
 * a width. The tab tests share a parent window from their fixture. The skinned tab test also hands
 * its captured strip to RenderLineStyles, which adds the combo samples below it and saves the
 * whole as one picture in the program folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "GuiTestSupport.h"
#include "LineStyleComboBox.h"
#include "OwnerDrawTabCtrl.h"
#include "kxplat/FileSystem.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Picture.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WindowDc.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

void PumpFor30ms() { KxPumpMessagesUntil([] { return false; }, 30); }

// Draws one combo line as the list would, into the canvas row.
void DrawLine(CLineStyleComboBox& combo, kxtest::TestCanvas& canvas, const LineStyleEntry& entry, const CRect& row,
              UINT state = 0)
{
    // The zeroed struct carries no window handle, so a combo that was never created can draw too.
    // itemData holds just the entry's address; the entry has to live until DrawItem returns, which
    // a temporary argument does.
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.itemID = 0;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hDC = canvas.dc.GetSafeHdc();
    draw.rcItem = row;
    draw.itemData = reinterpret_cast<ULONG_PTR>(&entry);
    combo.DrawItem(&draw);
}

LineStyleEntry Entry(int value, const char* text = "")
{
    LineStyleEntry entry;
    entry.nValue = value;
    std::strncpy(entry.szText, text, sizeof entry.szText - 1);
    return entry;
}

// Counts exact black in one pixel column, which gives the thickness of a horizontal line; blended
// edge pixels would not count.
int BlackRows(const kxtest::TestCanvas& canvas, int x)
{
    int rows = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        rows += canvas.Pixel(x, y) == kBlack;
    return rows;
}

TEST(LineStyleComboBox, WidthSamplesAreAtLeastOnePixelHigh)
{
    CLineStyleComboBox combo;
    combo.SetMode(CLineStyleComboBox::kWidths);
    // Width 0 must still give one row, the same as width 1; width 5 shows that a larger value is
    // taken as it is.
    for (const auto& [width, rows] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{5, 5}}) {
        kxtest::TestCanvas canvas(60, 16);
        DrawLine(combo, canvas, Entry(width), CRect(0, 0, 60, 16));
        EXPECT_EQ(BlackRows(canvas, 30), rows) << "width " << width;
    }
}

TEST(LineStyleComboBox, SelectionByValueOrTagClearsWhenNothingMatches)
{
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 200)));
    CLineStyleComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(0, 0, 120, 150), &parent, 7));
    int tag = 0;
    LineStyleEntry tagged = Entry(3);
    tagged.pTag = &tag;
    // The combo then holds value 1 at index 0, value 3 with the tag at 1 and value 3 without it at
    // 2, so value and tag both lead to index 1.
    for (const LineStyleEntry& entry : {Entry(1), tagged, Entry(3)})
        combo.AddStyle(&entry);
    const LineStyleEntry three = Entry(3), missing = Entry(9);
    EXPECT_EQ(combo.SelectByValue(&three), 1) << "the first line of the value";
    EXPECT_EQ(combo.SelectByTag(&tag), 1);
    EXPECT_EQ(combo.SelectByValue(&missing), -1);
    // Index 1 was selected before the failed search, so -1 here shows that the search cleared it.
    EXPECT_EQ(combo.GetCurSel(), -1);
}

// The widths 1-7 and the five pen styles, over the skinned strip, for a reviewer.
void RenderLineStyles(const kxtest::TestCanvas& strip)
{
    CLineStyleComboBox widths, styles;
    widths.SetMode(CLineStyleComboBox::kWidths);
    styles.SetMode(CLineStyleComboBox::kPenStyles);
    constexpr int kRow = 16;
    const int top = strip.Height() + 4;
    kxtest::TestCanvas canvas(std::max(200, strip.Width()), top + 7 * kRow + 4, kWhite);
    canvas.dc.BitBlt(0, 0, strip.Width(), strip.Height(), const_cast<CDC*>(&strip.dc), 0, 0, SRCCOPY);
    for (int width = 1; width <= 7; ++width)
        DrawLine(widths, canvas, Entry(width), CRect(0, top + (width - 1) * kRow, 90, top + width * kRow),
                 width == 3 ? ODS_SELECTED : 0);
    const int penStyles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};
    for (int i = 0; i < 5; ++i)
        DrawLine(styles, canvas, Entry(penStyles[i]), CRect(100, top + i * kRow, 196, top + (i + 1) * kRow));
    EXPECT_TRUE(KxSavePictureFile(canvas.bitmap, (kx::GetProgramFolder() + "line-styles.png").c_str(), KxPictureFormat::Png));
    // COLORREF keeps blue in the high byte, so 0xFA7D00 is RGB(0, 125, 250). The pixel is the top
    // right corner of the row for width 3, which starts at top + 32 and ends before x 90.
    EXPECT_EQ(canvas.Pixel(89, top + 2 * kRow), 0xFA7D00u) << "the selected width is framed";
}

class OwnerDrawTabTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 300, 120))); }
    kxtest::LoggingWnd parent;
};

TEST_F(OwnerDrawTabTest, AModeOutsideTheThreeChangesNothing)
{
    COwnerDrawTabCtrl tabs(1);
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 80), &parent, 11));
    tabs.SetDrawMode(1);
    // Taken after mode 1 is set, so the comparison below shows that refused modes leave the window
    // style alone too.
    const DWORD style = tabs.GetStyle();
    EXPECT_EQ(tabs.SetDrawMode(3), 0);
    EXPECT_EQ(tabs.SetDrawMode(-1), 0);
    EXPECT_EQ(tabs.GetDrawMode(), 1);
    EXPECT_EQ(tabs.GetStyle(), style);
    EXPECT_EQ(tabs.SetDrawMode(0), 1);
    EXPECT_FALSE(tabs.GetStyle() & TCS_OWNERDRAWFIXED);
}

TEST_F(OwnerDrawTabTest, ADrawnStripWithoutTabsPaintsOnlyItsBackground)
{
    COwnerDrawTabCtrl tabs(2);
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 80), &parent, 12));
    tabs.SetDrawMode(2);
    const COLORREF back = RGB(200, 30, 30);
    tabs.SetBackColor(back);
    PumpFor30ms();
    const auto canvas = kxtest::CaptureWindow(tabs.m_hWnd);
    const int total = canvas->Width() * canvas->Height();
    const int face = canvas->CountColor(::GetSysColor(COLOR_BTNFACE));
    // The two counts add up to the whole area only if no third colour was painted. The red must
    // differ from the system face colour, or its pixels would be counted twice.
    EXPECT_EQ(face + canvas->CountColor(back), total);
    EXPECT_EQ(canvas->Pixel(100, 1), back) << "the row above the (empty) tabs";
    EXPECT_EQ(canvas->Pixel(100, 40), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(OwnerDrawTabTest, TheSelectedSkinTabShowsItsPictureOrOnlyItsText)
{
    const COLORREF skin = RGB(120, 180, 240);
    const std::string folder = kx::GetProgramFolder() + "Face\\3\\images\\";
    ASSERT_TRUE(kx::CreateFolderChain(folder));
    kxtest::TestCanvas picture(8, 8, skin);
    // The path is never handed to the control, which looks for the file itself, so it has to be on
    // disk before the first paint.
    ASSERT_TRUE(KxSavePictureFile(picture.bitmap, (folder + "tab_test2.bmp").c_str(), KxPictureFormat::Bmp));

    CSkinTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 80), &parent, 13));
    tabs.SetDrawMode(2);
    tabs.InsertItem(0, "消息");
    tabs.InsertItem(1, "公告");
    tabs.SetCurSel(0);
    PumpFor30ms();
    CRect first, second;
    tabs.GetItemRect(0, &first);
    tabs.GetItemRect(1, &second);
    const auto shown = kxtest::CaptureWindow(tabs.m_hWnd);
    EXPECT_EQ(shown->Pixel(first.left + 2, first.top + 2), skin);
    EXPECT_EQ(shown->Pixel(second.right - 3, second.top + 2), 0xCDCECCu) << "other tabs are filled";
    RenderLineStyles(*shown);

    // With the file gone and the strip repainted the picture has to disappear, so the control may
    // not go on showing one it loaded earlier.
    kx::DeleteFilePath(folder + "tab_test2.bmp");
    tabs.Invalidate();
    const auto bare = kxtest::CaptureWindow(tabs.m_hWnd);
    EXPECT_NE(bare->Pixel(first.left + 2, first.top + 2), skin) << "a missing picture leaves the tab unpainted";
    EXPECT_GT(bare->CountColor(::GetSysColor(COLOR_WINDOWTEXT)), 0) << "its text is still drawn";
}

TEST(FitTextWithEllipsis, CutsWholeCharactersAndKeepsWhatFits)
{
    kxtest::TestCanvas canvas(10, 10);
    const HGDIOBJ old = canvas.dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
    std::string fits = "公告";
    FitTextWithEllipsis(fits, &canvas.dc, 200);
    EXPECT_EQ(fits, "公告");
    std::string cut = "上海证券交易所公告";
    // The limit is exactly the width of three characters and the dots, so a text just as wide as
    // the limit must count as fitting.
    const CSize extent = FitTextWithEllipsis(cut, &canvas.dc, canvas.dc.GetTextExtent("上海证...").cx);
    EXPECT_EQ(cut, "上海证...");
    EXPECT_EQ(extent.cx, canvas.dc.GetTextExtent(cut).cx);
    canvas.dc.SelectObject(old);
}

}  // namespace
