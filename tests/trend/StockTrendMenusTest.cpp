// The trend region's own menus: the fund view's line menu, the range menu
// after a right-button drag, and the preparation of the page's menu.
#include "TrendTestSupport.h"

#include "FrameTestSupport.h"

#include <FigurePainter.h>
#include <RequestBatch.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageLoop.h>

#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace trendtest;

// Records the items of the menus the region hands the page to track.
class MenuRecordingPage : public kxtest::ChartTestPage {
public:
    using ChartTestPage::ChartTestPage;
    // Notes the menu and returns 1 without showing it, so the test need not drive a popup.
    int TrackPreparedMenu(CMenu* menu, int, int) override
    {
        std::vector<UINT> items;
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i)
            if (const UINT id = menu->GetMenuItemID(int(i)); id != 0 && id != UINT(-1))
                items.push_back(id);
        tracked.push_back(items);
        return 1;
    }
    std::vector<std::vector<UINT>> tracked;
};

// Puts a recording page under the region and catches what it would send to the server, keeping the
// requests for the fund's lines (type 0x0306). The tests read both records to see what a menu
// choice did.
class TrendMenus : public TrendPageTest {
protected:
    void SetUp() override
    {
        TrendPageTest::SetUp();
        auto recording = std::make_unique<MenuRecordingPage>(1024, 600);
        recordingPage = recording.get();
        // The page owns the recorder from here on; recordingPage merely points to it.
        page = std::move(recording);
        // Requests may travel combined in one packet, so the sender looks at the sub-packets and
        // copies those of interest, as the packet belongs to the caller.
        previousSender = SetServerRequestSender([this](const void* packet, int length, int, int) {
            const auto* bytes = static_cast<const uint8_t*>(packet);
            ForEachSubPacket(bytes, length, [&](const uint8_t* sub, int subLength) {
                if (kx::ReadAt<uint16_t>(sub, 0) == 0x0306)
                    lineRequests.emplace_back(sub, sub + subLength);
            });
            return 1;
        });
    }
    void TearDown() override
    {
        TrendPageTest::TearDown();
        // The sender refers to this fixture, so it is replaced before the fixture goes, but after
        // the base class has finished its own clean-up.
        SetServerRequestSender(std::move(previousSender));
    }
    // The line keys of the last request for the fund's lines.
    std::vector<int16_t> LastRequestedKeys()
    {
        // Requests are gathered and leave through the message loop. Without pumping here, the last
        // one on record could still be that of an earlier choice.
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
        if (lineRequests.empty())
            return {};
        const std::vector<uint8_t>& request = lineRequests.back();
        // The number of keys is at 28 and the keys follow from 30, two bytes each: three keys end
        // at 36.
        const uint16_t count = kx::ReadAt<uint16_t>(request.data(), 28);
        std::vector<int16_t> keys;
        // The second condition stops at the end of the packet if the count promises more keys than
        // it holds.
        for (size_t i = 0; i < count && 30 + 2 * i + 2 <= request.size(); ++i)
            keys.push_back(kx::ReadAt<int16_t>(request.data(), 30 + 2 * i));
        return keys;
    }
    // Opens the second item's submenu ("股份买盘价走势") of the fund view's
    // menu and chooses its first item ("买盘价一"), noting whether it was checked.
    int ChooseFirstBasketBid(bool* wasChecked)
    {
        // The handlers are set up before the menu opens, because GetContextMenuId does not return
        // until the menu is closed. The outer one likewise prepares the inner one before it
        // presses the keys that open the submenu.
        kxframetest::WhenPopupOpens([wasChecked](QMenu* top) {
            kxframetest::WhenPopupOpens(
                [wasChecked](QMenu* sub) {
                    const auto items = kxframetest::ShownItems(sub);
                    *wasChecked = !items.empty() && items.front().checked;
                    kxframetest::PressMenuKeys({Qt::Key_Return});
                },
                top);
            // Down twice reaches the second item, and Right opens its submenu.
            kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
        });
        return region->GetContextMenuId(100, 100, 0);
    }
    static bool HasKey(const std::vector<int16_t>& keys, int16_t key)
    {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    MenuRecordingPage* recordingPage = nullptr;
    ServerRequestSender previousSender;
    std::vector<std::vector<uint8_t>> lineRequests;
};

TEST_F(TrendMenus, TheFundViewsMenuTogglesABasketBidLine)
{
    Build(52, kAShare);
    // The toggling below proves something only if the line is off at the start.
    ASSERT_FALSE(HasKey(LastRequestedKeys(), 12));

    // Starts as true, so the expectation of false also shows that the submenu's handler ran.
    bool checked = true;
    EXPECT_EQ(ChooseFirstBasketBid(&checked), -100);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(HasKey(LastRequestedKeys(), 12));

    // The same choice again: the item is now found checked, and choosing it takes the line off.
    EXPECT_EQ(ChooseFirstBasketBid(&checked), -100);
    EXPECT_TRUE(checked);
    // Kept in a variable so that both checks look at the same request.
    const std::vector<int16_t> after = LastRequestedKeys();
    EXPECT_FALSE(HasKey(after, 12));
    EXPECT_TRUE(HasKey(after, 26)) << "the IOPV line stays";
}

TEST_F(TrendMenus, ARangeDraggedOnAFigureOffersOnlyItsStatistics)
{
    Build(48, kAShare);
    auto minutes = MinuteAnswer(RealisticMinutes(kSlots));
    Deliver(minutes);
    const RECT plot = region->Figure(CCutStockTrend::kPriceFigure)->GetPainter()->GetPlotRect();
    // The middle of the plot, well inside the price figure.
    const POINT price{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    region->HitTest(price.x, price.y, page.get(), FALSE, 0);

    // The first argument, 38, brings up the range menu; the same point with 0 is left to the page
    // below.
    EXPECT_EQ(region->OnRButtonUp(38, price.x, price.y, page.get(), 0), 1);
    ASSERT_EQ(recordingPage->tracked.size(), 1u);
    EXPECT_EQ(recordingPage->tracked.front(), std::vector<UINT>{28716});

    // Without overlays another release leaves the menu to the page.
    EXPECT_EQ(region->OnRButtonUp(0, price.x, price.y, page.get(), 0), 0);
    // A past day offers no range menu even with 38, so the page is not asked a second time.
    region->AddFlags(kTrendHistoryDay);
    EXPECT_EQ(region->OnRButtonUp(38, price.x, price.y, page.get(), 0), 0);
    EXPECT_EQ(recordingPage->tracked.size(), 1u);
}

// The stock menu's items the region prepares: "查看" and "多日分时组合".
void FillStockMenu(CMenu& menu)
{
    menu.CreatePopupMenu();
    CMenu views;
    views.CreatePopupMenu();
    for (UINT id = 28403; id <= 28406; ++id)
        views.AppendMenu(MF_STRING, id, "view");
    CMenu days;
    days.CreatePopupMenu();
    days.AppendMenu(MF_STRING, 30068, "当日分时\tAlt+1");
    for (UINT id = 30147; id <= 30155; ++id)
        days.AppendMenu(MF_STRING, id, "days");
    // Detach hands the submenu over to the parent; otherwise the local object would destroy it on
    // leaving the function.
    menu.AppendMenu(MF_POPUP, days.Detach().id, "多日分时组合");
    menu.AppendMenu(MF_POPUP, views.Detach().id, "查看");
}

bool IsChecked(const CMenu& menu, UINT id)
{
    // The lookup by command id also reaches into submenus, where the prepared items are.
    return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

TEST_F(TrendPageTest, ThePreparedMenuOfAStockChecksItsViewAndDays)
{
    // View 50 corresponds to the item 28404, the one expected to be checked below.
    Build(50, kAShare);
    CMenu menu;
    FillStockMenu(menu);
    region->PrepareContextMenu(&menu);
    // UINT(-1) is the answer for an id that is not in the menu, so the item was removed, not just
    // greyed.
    EXPECT_EQ(menu.GetMenuState(28406, MF_BYCOMMAND), UINT(-1)) << "open interest is for futures";
    EXPECT_TRUE(IsChecked(menu, 28404));
    EXPECT_FALSE(IsChecked(menu, 28403));
    EXPECT_FALSE(IsChecked(menu, 30068)) << "days are checked only in the multi-day chart";

    region->AddFlags(kTrendMultiDay);
    // The choice of days is made after the region has become a multi-day chart, and its item then
    // carries the check.
    region->OnCommand(30148, 0);
    CMenu multiDay;
    // A fresh menu, because the preparation has already changed the first one.
    FillStockMenu(multiDay);
    region->PrepareContextMenu(&multiDay);
    EXPECT_TRUE(IsChecked(multiDay, 30148));
    EXPECT_FALSE(IsChecked(multiDay, 30068));
}

}  // namespace
