// Context menus of the page views: the kit popup and the menu page's menu.
#include "ViewsTestSupport.h"

#include <GuiTestSupport.h>

#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/Messages.h>

#include <gtest/gtest.h>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

// A view that names itself as the menu page, the only page with a menu of
// its own on a right-button release.
class MenuPageStandIn : public CKxBaseView {
public:
    // Written out by hand because the reported class name has to differ from the C++ type's name.
    // GetRuntimeClass hands out this record, so code that asks the object for its class sees the
    // menu page.
    static CRuntimeClass classMenuPage;
    CRuntimeClass* GetRuntimeClass() const override { return &classMenuPage; }
};
// The base entry stays CKxBaseView, so base-class checks still succeed. The null creator means the
// class cannot be instantiated through its runtime class; MakeView uses new instead.
CRuntimeClass MenuPageStandIn::classMenuPage = {"CViewMenuPage", static_cast<int>(sizeof(MenuPageStandIn)), 0xFFFF,
                                                nullptr, RUNTIME_CLASS(CKxBaseView)};

// The record holds a bare menu pointer, so ids and texts are copied while the menu is being
// tracked. Read them from items afterwards, not through record.menu.
struct ShownMenu {
    KitPopupRecord record;
    std::vector<std::pair<UINT, std::string>> items;
};

class ContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        // The menu page's own menu takes its owner from here: the right-button test passes no
        // owner and still expects &frame.
        scope.hooks().activeChildFrame = [this] { return static_cast<CWnd*>(&frame); };
        scope.hooks().trackKitPopupMenu = [this](const KitPopupRecord& record) {
            ShownMenu menu{record, {}};
            for (UINT i = 0; i < record.menu->GetMenuItemCount(); ++i) {
                std::string text;
                record.menu->GetMenuString(i, text, MF_BYPOSITION);
                menu.items.emplace_back(record.menu->GetMenuItemID(static_cast<int>(i)), text);
            }
            shown.push_back(menu);
            return record.owner;
        };
    }

    template <class View>
    View* MakeView()
    {
        auto* view = new View;
        // EXPECT, because googletest's fatal ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &host, 1, nullptr));
        return view;
    }

    // Declared first and so destroyed last: the hooks outlive the host and frame windows.
    HostHooksScope scope;
    HostWindow host{220, 170};
    kxtest::LoggingWnd frame;
    std::vector<ShownMenu> shown;
};

TEST_F(ContextMenuTest, KitPopupNeedsAnOwnerAndOpensAtTheCursorForOtherWindows)
{
    auto* view = MakeView<CKxBaseView>();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 100, "x");

    // A missing owner and a missing menu each refuse the call before the hook is reached, so shown
    // stays empty.
    EXPECT_FALSE(view->TrackContextMenu(view, 5, 6, &menu, nullptr));
    EXPECT_FALSE(view->TrackContextMenu(view, 5, 6, nullptr, &frame));
    EXPECT_TRUE(shown.empty());

    EXPECT_TRUE(view->TrackContextMenu(view, 5, 6, &menu, &frame));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].record.owner, &frame);
    EXPECT_EQ(shown[0].record.flags, 0x801u);
    EXPECT_EQ(CPoint(shown[0].record.x, shown[0].record.y), CPoint(5, 6));

    // Read just before the call, since the expected position is the live pointer. For the view
    // itself the point (5, 6) came through unchanged; for another window it is dropped.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    EXPECT_TRUE(view->TrackContextMenu(&host, 5, 6, &menu, &frame));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(CPoint(shown[1].record.x, shown[1].record.y), CPoint(cursor));
}

TEST_F(ContextMenuTest, RightButtonReleaseOnTheActiveMenuPageShowsItsMenu)
{
    auto* plain = MakeView<CKxBaseView>();
    // An activated view of the ordinary class shows nothing, so being active is not enough by
    // itself.
    plain->OnActivateView(TRUE, plain, nullptr);
    plain->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(shown.empty());

    auto* page = MakeView<MenuPageStandIn>();
    page->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(shown.empty());  // not active yet

    page->OnActivateView(TRUE, page, nullptr);
    page->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].record.owner, &frame);
    // The whole vector is compared, so order, command ids and texts must match. The tab separates
    // a caption from its shortcut text.
    const std::vector<std::pair<UINT, std::string>> expected = {
        {30219, "返回\tEsc"},     {30214, "连接到行情..."},    {30215, "断开连接"}, {30244, "连接到资讯..."},
        {30245, "断开资讯连接"}, {30216, "公式管理\tCtrl+F"}, {57665, "退出"},
    };
    EXPECT_EQ(shown[0].items, expected);
}

}  // namespace
