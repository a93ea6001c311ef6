// Menus: the item model, TrackPopupMenu driven by keys, the owner's
// notifications, owner-drawn items, update handlers before a pop-up shows,
// the frame's menu bar and accelerators.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>

#include "FrameTestSupport.h"
#include "GuiTestSupport.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Text.h"

using kxframetest::PressMenuKeys;
using kxframetest::ShownItems;
using kxframetest::WhenPopupOpens;

namespace {

// The colours have consecutive values because CheckMenuRadioItem is given ID_RED to ID_BLUE as a
// range.
enum : UINT { ID_OPEN = 201, ID_SAVE = 202, ID_CLOSE = 203, ID_RED = 211, ID_GREEN = 212, ID_BLUE = 213 };

// A pop-up: 打开 / 保存 / separator / 颜色 > (红 绿 蓝) / 关闭
HMENU MakeFileMenu()
{
    // The sub-menu is built first because its handle's id goes where the MF_POPUP item would
    // otherwise have a command.
    const HMENU colours = CreatePopupMenu();
    AppendMenu(colours, MF_STRING, ID_RED, "红(&R)");
    AppendMenu(colours, MF_STRING, ID_GREEN, "绿(&G)");
    AppendMenu(colours, MF_STRING, ID_BLUE, "蓝(&B)");
    const HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, ID_OPEN, "打开(&O)\tCtrl+O");
    AppendMenu(file, MF_STRING, ID_SAVE, "保存(&S)");
    // The separator takes a position too: 打开 is 0, 保存 1, the separator 2, 颜色 3 and 关闭 4. The tests
    // below rely on these numbers.
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_POPUP, colours.id, "颜色(&C)");
    AppendMenu(file, MF_STRING, ID_CLOSE, "关闭");
    return file;
}

TEST(MenuModel, ItemsAreFoundByCommandInSubMenusAndByPosition)
{
    CMenu menu;
    menu.Attach(MakeFileMenu());
    const HMENU colours = GetSubMenu(menu, 3);
    ASSERT_TRUE(IsMenu(colours));

    // By command the search reaches the sub-menu; by position it stays in the menu.
    EXPECT_EQ(menu.CheckMenuItem(ID_GREEN, MF_CHECKED), MF_UNCHECKED);
    // CheckMenuItem above returned the state before the change. Position 1 of colours is ID_GREEN,
    // so the tick did land in the sub-menu.
    EXPECT_EQ(GetMenuState(colours, 1, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));
    // An item that opens a pop-up packs two values into its state: the flags in the low byte and
    // the item count above them. Three colours give 0x300 | MF_POPUP.
    EXPECT_EQ(menu.GetMenuState(3, MF_BYPOSITION) & 0xFF, UINT(MF_POPUP));
    EXPECT_EQ(menu.GetMenuState(3, MF_BYPOSITION) >> 8, 3u);  // the pop-up's item count
    EXPECT_EQ(menu.GetMenuItemID(3), 0xFFFFFFFFu);
    EXPECT_EQ(menu.GetMenuItemID(2), 0u);  // the separator
    // An unknown command gives a value with every bit set, so a flag test on it would pass.
    // Compare with 0xFFFFFFFF before looking at single flags.
    EXPECT_EQ(menu.GetMenuState(999, MF_BYCOMMAND), 0xFFFFFFFFu);

    menu.EnableMenuItem(ID_SAVE, MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(ID_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(CheckMenuRadioItem(colours, ID_RED, ID_BLUE, ID_BLUE, MF_BYCOMMAND));
    EXPECT_FALSE(GetMenuState(colours, ID_GREEN, MF_BYCOMMAND) & MF_CHECKED);  // the radio group moved on
    EXPECT_TRUE(GetMenuState(colours, ID_BLUE, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(menu.SetDefaultItem(ID_OPEN));
    EXPECT_EQ(menu.GetDefaultItem(0), UINT(ID_OPEN));
    // TRUE asks for the position instead of the command. ID_OPEN is the first item, so this 0 is a
    // place and doesn't mean that no default is set.
    EXPECT_EQ(menu.GetDefaultItem(0, TRUE), 0u);

    // Insert before a command, at a position, and past the end (appends).
    EXPECT_TRUE(menu.InsertMenu(ID_SAVE, MF_BYCOMMAND | MF_STRING, 300, "另存为"));
    EXPECT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, 301, "新建"));
    EXPECT_TRUE(menu.InsertMenu(99, MF_BYPOSITION | MF_STRING, 302, "退出"));
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        ids.push_back(menu.GetMenuItemID(int(i)));
    // The menu began as OPEN, SAVE, separator, pop-up, CLOSE. 300 went in front of SAVE, 301 to
    // the front and 302 to the end, which moves the pop-up from position 3 to 5, where RemoveMenu
    // finds it below.
    EXPECT_EQ(ids, (std::vector<UINT>{301, ID_OPEN, 300, ID_SAVE, 0, 0xFFFFFFFFu, ID_CLOSE, 302}));

    // Modify keeps the item's place and takes the new text and state.
    EXPECT_TRUE(menu.ModifyMenu(ID_CLOSE, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 303, "全部关闭"));
    std::string text;
    // The item is looked up by 303, since ModifyMenu replaced its command as well as its text.
    menu.GetMenuString(303, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "全部关闭");
    EXPECT_TRUE(menu.GetMenuState(303, MF_BYCOMMAND) & MF_GRAYED);

    // Delete by a command inside the sub-menu, then remove the sub-menu
    // itself: removing keeps it alive, deleting would destroy it.
    EXPECT_TRUE(menu.DeleteMenu(ID_RED, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(colours), 2);
    EXPECT_TRUE(menu.RemoveMenu(5, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(colours));
    // Once removed, the sub-menu no longer goes down with its former parent, so the test has to
    // destroy it.
    EXPECT_TRUE(DestroyMenu(colours));
    EXPECT_FALSE(menu.DeleteMenu(ID_RED, MF_BYCOMMAND));
}

TEST(MenuModel, DestroyTakesSubMenusAndStaleHandlesAreRefused)
{
    const HMENU file = MakeFileMenu();
    const HMENU colours = GetSubMenu(file, 3);
    EXPECT_TRUE(DestroyMenu(file));
    EXPECT_FALSE(IsMenu(colours));
    // Destroying the parent made both handles stale. A stale handle has to fail in each call below
    // and not reach some other menu.
    EXPECT_FALSE(DestroyMenu(file));
    EXPECT_FALSE(AppendMenu(file, MF_STRING, 1, "x"));
    // -1 tells a handle that is no menu from an empty menu, whose count would be 0.
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_EQ(CMenu::FromHandle(HMENU()), nullptr);
}

TEST(MenuModel, TextIsCutOnACharacterBoundaryAndItemDataTravels)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "分时走势");
    // The text is GBK, two bytes a character. Six bytes leave five beside the NUL: 分时 takes four,
    // and the fifth could hold just the first half of 走, so it stays unused and the result is 4.
    char small[6];
    EXPECT_EQ(menu.GetMenuString(1, small, sizeof small, MF_BYCOMMAND), 4);  // never half of 走
    EXPECT_STREQ(small, "分时");
    // Without a buffer the call returns the length needed, not counting the NUL: four characters
    // of two bytes make 8.
    EXPECT_EQ(menu.GetMenuString(1, nullptr, 0, MF_BYCOMMAND), 8);

    MENUITEMINFO info;
    // The mask names the fields that take part in the call, so this sets the item's data and
    // leaves its text alone.
    info.fMask = MIIM_DATA;
    info.dwItemData = 0x1234;
    EXPECT_TRUE(menu.SetMenuItemInfo(1, &info));
    // An owner-drawn item carries its data from AppendMenu.
    menu.AppendMenu(MF_OWNERDRAW, 2, reinterpret_cast<LPCSTR>(uintptr_t(0x5678)));
    MENUITEMINFO read;
    read.fMask = MIIM_DATA | MIIM_FTYPE;
    EXPECT_TRUE(menu.GetMenuItemInfo(1, &read));
    EXPECT_EQ(read.dwItemData, 0x1234u);
    EXPECT_TRUE(menu.GetMenuItemInfo(2, &read));
    EXPECT_EQ(read.dwItemData, 0x5678u);
    EXPECT_TRUE(read.fType & MFT_OWNERDRAW);
}

TEST(MenuModel, LoadsTheResourceTree)
{
    // The table is registered and unregistered by its address, and static storage keeps it valid
    // in between. The entry with MF_POPUP holds its children in the nested list, and they become
    // the sub-menu.
    static const KxResourceTable table{
        "MenuTest", {}, {},
        {{700, {{0, "文件(&F)", MF_POPUP, {{ID_OPEN, "打开(&O)", MF_STRING, {}}, {0, "", MF_SEPARATOR, {}},
                                           {ID_SAVE, "保存(&S)", MF_GRAYED, {}}}},
                {ID_CLOSE, "关闭(&X)", MF_STRING, {}}}}},
        {}, {}, {}, {}};
    KxRegisterResources(&table);
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(700));
    EXPECT_EQ(bar.GetMenuItemCount(), 2u);
    CMenu* file = bar.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemCount(), 3u);
    EXPECT_TRUE(file->GetMenuState(ID_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(bar.GetMenuItemID(1), UINT(ID_CLOSE));
    EXPECT_FALSE(CMenu().LoadMenu(701));
    KxUnregisterResources(&table);
}

// ---------------------------------------------------------------- tracking
// An owner that records the menu messages and answers WM_MENUCHAR and the
// owner-draw messages.
class MenuOwner : public kxtest::LoggingWnd {
public:
    // Built with MAKELONG: an item position in the low word, an MNC_ action in the high word. The
    // initial 0 is MNC_IGNORE.
    LRESULT menuCharAnswer = 0;
    COLORREF ownerDrawColour = RGB(0, 160, 0);
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_MENUCHAR:
            // The base call is made for the log that the tests read. Its result is dropped,
            // because the menu must get the test's answer.
            LoggingWnd::WindowProc(message, wParam, lParam);
            return menuCharAnswer;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // The pixel count in OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner depends on this size
            // of 120 x 30.
            measure->itemWidth = 120;
            measure->itemHeight = 30;
            break;
        }
        case WM_DRAWITEM: {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            CDC::FromHandle(draw->hDC)->FillSolidRect(&draw->rcItem, ownerDrawColour);
            break;
        }
        case WM_COMMAND:
            commands.push_back(LOWORD(wParam));
            break;
        default:
            break;
        }
        // The cases that break also end here, so the base class sees the messages that were
        // answered above.
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateAt(CRect(100, 100, 400, 300)));
        menu.Attach(MakeFileMenu());
    }
    void TearDown() override { owner.DestroyWindow(); }

    // Blocks until the pop-up closes, so WhenPopupOpens has to be armed before it. With
    // TPM_RETURNCMD the result is the chosen command, or 0 for none; without it, nonzero means
    // success.
    UINT Track(UINT flags) { return UINT(menu.TrackPopupMenu(flags, 150, 150, &owner)); }

    MenuOwner owner;
    CMenu menu;
};

TEST_F(TrackTest, ReturnCmdGivesTheItemChosenByKeys)
{
    // Down twice: 打开, 保存; Enter chooses 保存.
    WhenPopupOpens([](QMenu*) { PressMenuKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}); });
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_RIGHTBUTTON), UINT(ID_SAVE));
    EXPECT_TRUE(owner.commands.empty());  // TPM_RETURNCMD sends no command

    // Into the sub-menu by its mnemonic, then 绿 by its own.
    WhenPopupOpens([](QMenu* root) {
        // C opens the sub-menu while the root stays open. Passing root as notThis keeps the second
        // wait from taking the root again and sending G to it.
        PressMenuKeys({Qt::Key_C});
        WhenPopupOpens([](QMenu*) { PressMenuKeys({Qt::Key_G}); }, root);
    });
    owner.watch = {WM_MENUSELECT};
    owner.log.clear();
    EXPECT_EQ(Track(TPM_RETURNCMD), UINT(ID_GREEN));
    // The selection in the sub-menu is reported with the sub-menu's handle only.
    const LPARAM colours = LPARAM(GetSubMenu(menu, 3).id);
    int inSub = 0, inRoot = 0;
    for (const MSG& m : owner.log) {
        // The comparisons add 0 or 1. A selection may be reported more than once, so the check
        // below asks for at least one report with the sub-menu's handle and none with the root's.
        inSub += LOWORD(m.wParam) == ID_GREEN && m.lParam == colours;
        inRoot += LOWORD(m.wParam) == ID_GREEN && m.lParam == LPARAM(menu.m_hMenu.id);
    }
    EXPECT_GE(inSub, 1);
    EXPECT_EQ(inRoot, 0);

    // Escape chooses nothing.
    WhenPopupOpens([](QMenu*) { PressMenuKeys({Qt::Key_Escape}); });
    EXPECT_EQ(Track(TPM_RETURNCMD), 0u);
}

TEST_F(TrackTest, WithoutReturnCmdTheOwnerGetsTheCommandAndTheNotifications)
{
    owner.watch = {WM_INITMENUPOPUP, WM_MENUSELECT};
    owner.log.clear();
    WhenPopupOpens([](QMenu*) { PressMenuKeys({Qt::Key_Down, Qt::Key_Return}); });
    EXPECT_TRUE(Track(0));
    KxPumpMessagesFor(20);  // the command is posted
    EXPECT_EQ(owner.commands, std::vector<UINT>{ID_OPEN});

    // The watch list lets two kinds of message into the log, so its front shows that
    // WM_INITMENUPOPUP came before the first selection.
    const MSG init = owner.log.front();
    EXPECT_EQ(init.message, UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(init.wParam, menu.m_hMenu.id);
    const MSG select = owner.Last(WM_MENUSELECT);  // the closing one
    // A high word of 0xFFFF with a null menu handle is how WM_MENUSELECT reports that the menu has
    // closed.
    EXPECT_EQ(HIWORD(select.wParam), 0xFFFFu);
    EXPECT_EQ(select.lParam, 0);
    bool selectedOpen = false;
    for (const MSG& m : owner.log)
        selectedOpen |= m.message == WM_MENUSELECT && LOWORD(m.wParam) == ID_OPEN && LPARAM(menu.m_hMenu.id) == m.lParam;
    EXPECT_TRUE(selectedOpen);

    // TPM_NONOTIFY: neither WM_INITMENUPOPUP nor WM_MENUSELECT.
    owner.log.clear();
    WhenPopupOpens([](QMenu*) { PressMenuKeys({Qt::Key_Down, Qt::Key_Return}); });
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), UINT(ID_OPEN));
    EXPECT_TRUE(owner.log.empty());
}

TEST_F(TrackTest, MenuCharAnswersChooseSelectOrClose)
{
    // 关闭 has no mnemonic: 'x' goes to the owner, who picks position 4.
    owner.menuCharAnswer = LRESULT(MAKELONG(4, MNC_EXECUTE));
    WhenPopupOpens([](QMenu*) { PressMenuKeys({Qt::Key_X}); });
    EXPECT_EQ(Track(TPM_RETURNCMD), UINT(ID_CLOSE));
    const MSG asked = owner.Last(WM_MENUCHAR);
    // The character arrives in lower case because PressMenuKeys sends letters that way.
    EXPECT_EQ(LOWORD(asked.wParam), 'x');
    // The high word gives the kind of menu: MF_POPUP here, as opposed to the window's system menu.
    EXPECT_EQ(HIWORD(asked.wParam), UINT(MF_POPUP));
    EXPECT_EQ(asked.lParam, LPARAM(menu.m_hMenu.id));

    // MNC_SELECT just moves the selection to position 1, 保存. The Return after it makes the choice.
    owner.menuCharAnswer = LRESULT(MAKELONG(1, MNC_SELECT));
    WhenPopupOpens([](QMenu*) { PressMenuKeys({Qt::Key_X, Qt::Key_Return}); });
    EXPECT_EQ(Track(TPM_RETURNCMD), UINT(ID_SAVE));

    owner.menuCharAnswer = LRESULT(MAKELONG(0, MNC_CLOSE));
    WhenPopupOpens([](QMenu*) { PressMenuKeys({Qt::Key_X}); });
    EXPECT_EQ(Track(TPM_RETURNCMD), 0u);

    // A mnemonic the menu has is Qt's own: the owner is not asked.
    owner.log.clear();
    WhenPopupOpens([](QMenu*) { PressMenuKeys({Qt::Key_S}); });
    EXPECT_EQ(Track(TPM_RETURNCMD), UINT(ID_SAVE));
    // A message number of 0 means that the log holds no WM_MENUCHAR.
    EXPECT_EQ(owner.Last(WM_MENUCHAR).message, 0u);
}

TEST_F(TrackTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner)
{
    CMenu drawn;
    drawn.CreatePopupMenu();
    // For an owner-drawn item the last argument is a number for the owner, not a text to read.
    drawn.AppendMenu(MF_OWNERDRAW, 500, reinterpret_cast<LPCSTR>(uintptr_t(77)));
    owner.watch = {WM_MEASUREITEM, WM_DRAWITEM};
    QImage shown;
    WhenPopupOpens([&shown](QMenu* popup) {
        // The loop runs for a moment so that the pop-up can be painted by its owner before the
        // picture is taken.
        KxPumpMessagesFor(30);
        shown = popup->grab().toImage();
        // The pop-up has to be closed here, or TrackPopupMenu below would not return.
        PressMenuKeys({Qt::Key_Escape});
    });
    drawn.TrackPopupMenu(TPM_RETURNCMD, 150, 150, &owner);
    ASSERT_NE(owner.Last(WM_DRAWITEM).message, 0u);
    EXPECT_NE(owner.Last(WM_MEASUREITEM).message, 0u);
    ASSERT_FALSE(shown.isNull());
    EXPECT_GE(shown.height(), 30);
    int green = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            green += shown.pixelColor(x, y) == QColor(0, 160, 0);
    // The threshold is 2400 of the item's 3600 pixels, so a border or margin over part of the item
    // doesn't fail the test.
    EXPECT_GT(green, 120 * 20);  // most of the 120 x 30 item
}

}  // namespace
