/*
 * Prepares a real popup menu for owner drawing, reads back what was packed into its items, and
 * draws single items into memory canvases whose pixels are compared with tints of the system
 * colours. Data flows from the menu text through the preparation into each item's data, and from
 * there into measuring and drawing, so a test prepares the menu before it reads item data or
 * draws. The command bar that supplies pictures and the button's menu opener are static, so each
 * fixture resets its own in TearDown. The second fixture drives a real button window with mouse
 * input and records what it asks the opener for.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ColorHLS.h"
#include "GuiTestSupport.h"
#include "MenuXP.h"
#include "MenuXPButton.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Menu.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/ToolBar.h"
#include "kxplat/WindowDc.h"

namespace {

constexpr UINT kDaily = 501, kWeekly = 502, kMonthly = 503, kLocked = 504, kSave = 505, kPrint = 506;
constexpr COLORREF kPictureColor = RGB(0, 160, 0);

// Owns one popup menu for a scope, so that a test which returns early through an ASSERT still
// destroys it.
struct MenuHandle {
    HMENU menu = ::CreatePopupMenu();
    ~MenuHandle() { ::DestroyMenu(menu); }
};

// Looks the item up by position, not by command id, because a separator has no id of its own to
// search for.
DWORD_PTR ItemData(HMENU menu, int pos)
{
    MENUITEMINFO info;
    info.fMask = MIIM_DATA;
    ::GetMenuItemInfo(menu, UINT(pos), TRUE, &info);
    return info.dwItemData;
}

// Measures with the stock GUI font, which the expected widths are based on, and puts the previous
// font back so the caller's DC is unchanged.
int GuiTextWidth(CDC& dc, const char* text)
{
    const HGDIOBJ old = dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

class MenuXPTest : public ::testing::Test {
protected:
    // The order of the items matters, as tests address them by position: 0 daily, 1 weekly
    // (checked), 2 separator, 3 monthly (radio dot), 4 locked (greyed), 5 save, 6 print. The
    // labels cover a shortcut after a tab, a mnemonic ampersand and a plain text.
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 300, 200)));
        ::AppendMenu(popup.menu, MF_STRING, kDaily, "日线\tF8");
        ::AppendMenu(popup.menu, MF_STRING | MF_CHECKED, kWeekly, "周线(&W)");
        ::AppendMenu(popup.menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(popup.menu, MF_STRING, kMonthly, "月线");
        ::AppendMenu(popup.menu, MF_STRING | MF_GRAYED, kLocked, "锁定");
        ::AppendMenu(popup.menu, MF_STRING, kSave, "&Save\tCtrl+S");
        ::AppendMenu(popup.menu, MF_STRING, kPrint, "P");
        ::CheckMenuRadioItem(popup.menu, kMonthly, kMonthly, kMonthly, MF_BYCOMMAND);
    }
    // The bar set by a test is a local of that test, so the static pointer must not be carried
    // into the next one.
    void TearDown() override { CMenuXP::SetCommandBar(nullptr); }

    // Draws the item as the platform does: into a memory DC, through WM_DRAWITEM's record.
    void DrawItem(kxtest::TestCanvas& canvas, UINT id, const CRect& rect, UINT state)
    {
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_MENU;
        draw.itemID = id;
        draw.itemState = state;
        // For a menu item the record's window field carries the menu handle.
        draw.hwndItem = HWND(popup.menu.id);
        draw.hDC = canvas.dc;
        draw.rcItem = rect;
        // The packed widths come from the menu itself, so Prepare must have run before an item is
        // drawn.
        draw.itemData = ItemData(popup.menu, Position(id));
        // A failing ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(CMenuXP::OnDrawItem(&draw, owner.m_hWnd));
    }
    // Turns a command id into the position that ItemData needs, or -1 when no item has the id.
    int Position(UINT id) const
    {
        for (int pos = 0; pos < ::GetMenuItemCount(popup.menu); ++pos)
            if (::GetMenuItemID(popup.menu, pos) == id)
                return pos;
        return -1;
    }
    // The TRUE argument turns the look on. With FALSE in its place the menu is left as it was,
    // which the packing test checks first.
    void Prepare() { CMenuXP::OnInitMenuPopup(&owner, popup.menu, TRUE, FALSE); }

    kxtest::LoggingWnd owner;
    MenuHandle popup;
};

TEST_F(MenuXPTest, TheLookIsAWindowProperty)
{
    EXPECT_FALSE(CMenuXP::IsXPLookEnabled(&owner));
    CMenuXP::EnableXPLook(&owner, TRUE);
    EXPECT_TRUE(CMenuXP::IsXPLookEnabled(&owner));
    CMenuXP::EnableXPLook(&owner, FALSE);
    EXPECT_FALSE(CMenuXP::IsXPLookEnabled(&owner));
}

TEST_F(MenuXPTest, PreparingPacksHeightShortcutAndTextWidths)
{
    CMenuXP::OnInitMenuPopup(&owner, popup.menu, FALSE, FALSE);
    EXPECT_FALSE(CMenuXP::IsOwnerDrawnMenu(popup.menu)) << "disabled look leaves the menu";

    Prepare();
    ASSERT_TRUE(CMenuXP::IsOwnerDrawnMenu(popup.menu));
    CClientDC dc(nullptr);
    TEXTMETRIC metrics{};
    dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
    dc.GetTextMetrics(&metrics);
    // The row must hold the text plus 2 or a picture of 16, whichever is taller, plus 4 around it.
    // A text height of 12 gives max(14, 16) + 4 = 20, and one of 18 gives max(20, 16) + 4 = 24.
    const int height = std::max(int(metrics.tmHeight) + 2, 16) + 4;
    // Only the part before the tab counts, and a mnemonic ampersand is not measured, hence "周线(W)"
    // and "Save". "月线" is left out, so the expected value relies on it being no wider than the
    // widest label listed.
    const int widest = std::max({GuiTextWidth(dc, "日线"), GuiTextWidth(dc, "周线(W)"), GuiTextWidth(dc, "Save"),
                                 GuiTextWidth(dc, "锁定"), GuiTextWidth(dc, "P")});
    const int shortcut = std::max(GuiTextWidth(dc, "F8"), GuiTextWidth(dc, "Ctrl+S"));
    // Height sits in bits 0 to 7, the shortcut width in bits 8 to 15 and the text width from bit
    // 16 up. Widths of 50 and 36 with a height of 20 pack to 0x322414.
    const DWORD_PTR packed = (DWORD_PTR(widest) << 16) | (DWORD_PTR(shortcut) << 8) | DWORD_PTR(height);
    // Every item except the separator carries the same value, the maximum over the whole menu, so
    // that the text and shortcut columns line up from row to row.
    for (int pos : {0, 1, 3, 4, 5, 6})
        EXPECT_EQ(ItemData(popup.menu, pos), packed) << "item " << pos;
    // A separator holds only a height, with no widths packed above it: a text height of 12 gives
    // 12 / 2 + 2 = 8.
    EXPECT_EQ(ItemData(popup.menu, 2), DWORD_PTR(metrics.tmHeight / 2 + 2));

    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_MENU;
    measure.itemData = packed;
    CMenuXP::OnMeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, UINT(height));
    // Text and shortcut widths are added to a fixed 42, so widths of 50 and 36 measure as 128.
    EXPECT_EQ(measure.itemWidth, UINT(widest + shortcut + 42));
    // With the shortcut and height bytes at zero the fixed part shrinks from 42 to 4, so 60
    // measures as 64, and the height stays 0.
    measure.itemData = DWORD_PTR(60) << 16;  // a menu-bar item
    CMenuXP::OnMeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, 0u);
    EXPECT_EQ(measure.itemWidth, 64u);
}

TEST_F(MenuXPTest, AShortcutWiderThanTheByteKeepsItsLowBits)
{
    // The leading tab leaves the item text empty and makes all sixty letters the shortcut.
    const std::string wide = "\t" + std::string(60, 'W');
    ::AppendMenu(popup.menu, MF_STRING, 600, wide.c_str());
    Prepare();
    CClientDC dc(nullptr);
    const int width = GuiTextWidth(dc, wide.c_str() + 1);
    // A width that fits into the byte would make the masked comparison below hold without testing
    // the cut.
    ASSERT_GT(width, 255);
    // A width of 300 leaves 300 & 0xFF = 44 in the byte. Item 0 can be read although the wide
    // shortcut belongs to the last item, because the maximum is shared by all items.
    EXPECT_EQ((ItemData(popup.menu, 0) >> 8) & 0xFF, DWORD_PTR(width & 0xFF));
}

TEST_F(MenuXPTest, MnemonicsSkipDoubledAmpersandsAndTheFirstItemWins)
{
    MenuHandle menu;
    ::AppendMenu(menu.menu, MF_STRING, 1, "A&&B");
    ::AppendMenu(menu.menu, MF_STRING, 2, "x&b\t&C");
    ::AppendMenu(menu.menu, MF_STRING, 3, "&Back");
    CMenuXP::OnInitMenuPopup(&owner, menu.menu, TRUE, FALSE);
    const struct {
        UINT key;
        UINT flags;
        // The low word is the zero-based position of the matching item and the high word tells the
        // menu to execute it; plain 0 means no match.
        LRESULT expected;
    } cases[] = {
        {'b', 0, MAKELONG(1, MNC_EXECUTE)},         // "&&B" is no mnemonic; item 1 before item 2
        {'B', MF_POPUP, MAKELONG(1, MNC_EXECUTE)},
        {'c', 0, 0},                                 // the shortcut part is not scanned
        {'b', MF_POPUP | MF_SYSMENU, 0},
        {'z', 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMenuXP::OnMenuChar(menu.menu, c.key, c.flags), c.expected) << char(c.key) << " " << c.flags;
}

TEST_F(MenuXPTest, ItemsWithoutPictureShowTheCheckMarkOrTheRadioDot)
{
    Prepare();
    const CRect row(0, 0, 200, 22);
    const COLORREF text = ::GetSysColor(COLOR_MENUTEXT);
    // The same tint fills the box behind a check mark or radio dot and, in a later test, the row
    // of a selected item.
    const COLORREF box = AdjustHLS(::GetSysColor(COLOR_HIGHLIGHT), 70, -57);
    for (UINT id : {kWeekly, kMonthly}) {
        kxtest::TestCanvas canvas(200, 22);
        DrawItem(canvas, id, row, 0);
        EXPECT_EQ(canvas.Pixel(3, 3), box) << id;
        // Counts text-coloured pixels inside the picture column instead of comparing a shape, so
        // the test holds for a tick as well as a dot and does not depend on the exact glyph.
        int marks = 0;
        for (int x = 5; x < 20; ++x)
            for (int y = 2; y < 20; ++y)
                marks += canvas.Pixel(x, y) == text;
        EXPECT_GT(marks, 8) << id;
    }
    // This item is neither checked nor has a picture, so its column shows just the background, in
    // a different tint from the text area.
    kxtest::TestCanvas plain(200, 22);
    DrawItem(plain, kDaily, row, 0);
    EXPECT_EQ(plain.Pixel(10, 10), AdjustHLS(::GetSysColor(COLOR_BTNFACE), 20, 0)) << "an empty picture column";
    EXPECT_EQ(plain.Pixel(100, 2), AdjustHLS(::GetSysColor(COLOR_BTNFACE), 75, 0));
}

TEST_F(MenuXPTest, ADisabledItemUnderTheCursorGetsTheFaceSelectionAndNoColouredPicture)
{
    kxtest::TestCanvas picture(16, 16, kPictureColor);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
    // White is the transparent colour. The picture contains none, so all 16 x 16 pixels are drawn.
    images.Add(&picture.bitmap, RGB(255, 255, 255));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&owner));
    bar.SetImageList(images);
    const UINT buttons[] = {kLocked, kDaily};
    bar.SetButtons(buttons, 2);
    // The second button is pointed at image 0 because the list holds a single image.
    bar.SetButtonInfo(1, kDaily, TBBS_BUTTON, 0);  // both show the one picture
    CMenuXP::SetCommandBar(&bar);
    Prepare();

    const CRect row(0, 0, 200, 22);
    kxtest::TestCanvas locked(200, 22);
    DrawItem(locked, kLocked, row, ODS_SELECTED);
    // A greyed item under the cursor is filled with a light tint of the button face, not with the
    // highlight tint an enabled item gets, but it keeps the highlight-coloured frame.
    EXPECT_EQ(locked.Pixel(100, 10), AdjustHLS(::GetSysColor(COLOR_BTNFACE), 73, 0));
    EXPECT_EQ(locked.Pixel(0, 0), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(locked.CountColor(kPictureColor), 0);
    // A full silhouette of the picture would be 256 pixels; asking for more than 100 shows that it
    // is there without fixing its exact outline.
    EXPECT_GT(locked.CountColor(AdjustHLS(::GetSysColor(COLOR_BTNFACE), -27, 0)), 100) << "the grey silhouette";

    kxtest::TestCanvas daily(200, 22);
    DrawItem(daily, kDaily, row, ODS_SELECTED);
    EXPECT_EQ(daily.Pixel(100, 10), AdjustHLS(::GetSysColor(COLOR_HIGHLIGHT), 70, -57));
    EXPECT_EQ(daily.Pixel(2 + 8, 2 + 8), kPictureColor) << "lifted to offset 2";
    // The lifted picture covers 2 to 17 in both directions, so pixel 19 lies outside it and can
    // only show the last pixel of a shadow that starts at 4.
    EXPECT_EQ(daily.Pixel(4 + 15, 4 + 15), AdjustHLS(::GetSysColor(COLOR_HIGHLIGHT), 50, -66)) << "its shadow";
}

TEST_F(MenuXPTest, RendersThePopup)
{
    kxtest::TestCanvas picture(16, 16, kPictureColor);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
    images.Add(&picture.bitmap, RGB(255, 255, 255));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&owner));
    bar.SetImageList(images);
    const UINT buttons[] = {kSave};
    bar.SetButtons(buttons, 1);
    CMenuXP::SetCommandBar(&bar);
    Prepare();

    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_MENU;
    // Any item but the separator would do here, since they all share one packed value.
    measure.itemData = ItemData(popup.menu, 0);
    CMenuXP::OnMeasureItem(&measure);
    const int count = ::GetMenuItemCount(popup.menu);
    const int separator = int(ItemData(popup.menu, 2));
    // Six equal rows and one separator: with rows of 20 and a separator of 8 the canvas is 128
    // high.
    kxtest::TestCanvas canvas(int(measure.itemWidth), int(measure.itemHeight) * (count - 1) + separator);
    int top = 0;
    for (int pos = 0; pos < count; ++pos) {
        const int height = pos == 2 ? separator : int(measure.itemHeight);
        const UINT id = ::GetMenuItemID(popup.menu, pos);
        // Only the item that has a picture is drawn selected, so the saved image shows the
        // highlighted row and the coloured picture together.
        DrawItem(canvas, id, CRect(0, top, int(measure.itemWidth), top + height), id == kSave ? UINT(ODS_SELECTED) : 0u);
        top += height;
    }
    const std::string path = kx::GetProgramFolder() + "xp-menu.png";
    KxSavePictureFile(canvas.bitmap, path.c_str(), KxPictureFormat::Png);
    EXPECT_GT(canvas.CountColor(kPictureColor), 100);
}

}  // namespace

namespace {

// Places an owner-drawn button on a parent window, as mouse input and screen coordinates need real
// windows.
class MenuXPButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bar.CreateAt(CRect(0, 0, 200, 60)));
        ASSERT_TRUE(button.Create("指标", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 34), &bar, 1201));
    }
    // A test's opener captures locals of that test by reference, so it has to be removed before
    // the next click on any such button.
    void TearDown() override { CMenuXPButton::MenuOpener() = nullptr; }

    kxtest::LoggingWnd bar;
    CMenuXPButton button{28776};
};

TEST_F(MenuXPButtonTest, LightsWhileTheMouseIsOverIt)
{
    const COLORREF face = AdjustHLS(::GetSysColor(COLOR_BTNFACE), 20, 0);
    // The unlit face is captured first, so the colours found after the mouse move are known to
    // come from hovering.
    EXPECT_EQ(kxtest::CaptureWindow(button.m_hWnd)->Pixel(0, 0), face);
    kxtest::MouseMove(button.m_hWnd, CPoint(5, 5));
    ASSERT_TRUE(button.IsHovering());
    const auto lit = kxtest::CaptureWindow(button.m_hWnd);
    EXPECT_EQ(lit->Pixel(0, 0), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(lit->Pixel(3, 3), AdjustHLS(::GetSysColor(COLOR_HIGHLIGHT), 80, -66));
}

TEST_F(MenuXPButtonTest, OpensTheMenuOfItsCommandAtItsLowerLeftCorner)
{
    std::vector<std::pair<int, CPoint>> opened;
    CMenuXPButton::MenuOpener() = [&](CMenuXPButton&, int id, CPoint at) { opened.emplace_back(id, at); };
    kxtest::Click(button.m_hWnd, CPoint(5, 5));
    // Id 0 stands for no menu. The second click must leave the list at one entry, which is why the
    // size is checked after both clicks.
    button.SetCommandId(0);
    kxtest::Click(button.m_hWnd, CPoint(5, 5));
    CRect rect;
    button.GetWindowRect(&rect);
    ASSERT_EQ(opened.size(), 1u) << "an id without menu is a plain button";
    EXPECT_EQ(opened[0].first, 28776);
    // The position is in screen coordinates, as GetWindowRect returns them, so a menu opened there
    // hangs directly below the button.
    EXPECT_EQ(opened[0].second, CPoint(rect.left, rect.bottom));
}

}  // namespace
