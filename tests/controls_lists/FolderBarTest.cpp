#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoolOutBarCtrl.h"
#include "GuiTestSupport.h"
#include "kxplat/FileSystem.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Picture.h"
#include "kxplat/SystemMetrics.h"

namespace {

constexpr int H = CDmtCoolOutBarCtrl::kFolderHeight;

// Records where each header is drawn, to follow the sliding header.
class RecordingBar : public CDmtCoolOutBarCtrl {
public:
    struct Drawn {
        int index;
        CRect rect;
    };
    std::vector<Drawn> drawn;
    void DrawFolder(CDC* pDC, int nIndex, RECT rect, BOOL bPressed) override
    {
        drawn.push_back({nIndex, rect});
        CDmtCoolOutBarCtrl::DrawFolder(pDC, nIndex, rect, bPressed);
    }
};

class FolderBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 160, 320)));
        owner.watch = {WM_OUTBAR_NOTIFY};
        ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 140, 300), &owner, 9));
        bar.m_clrBack = RGB(40, 60, 90);
        const char* names[] = {"行情", "资讯", "自选"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(children[i].CreateAt(CRect(0, 0, 10, 10), &owner, WS_CHILD));
            bar.AddFolderBar(names[i], &children[i], DWORD(100 + i), &bar);
        }
        bar.m_nAnimationDelay = -1;
        bar.SetSelFolder(1);
        bar.m_nAnimationDelay = 0;
        bar.GetClientRect(&client);
        owner.log.clear();
        bar.drawn.clear();
    }
    CRect Folder(int index) const
    {
        CRect r;
        bar.GetFolderRect(index, &r);
        return r;
    }
    void ClickHeader(int from, int to)
    {
        kxtest::MouseDown(bar.m_hWnd, Folder(from).CenterPoint());
        kxtest::MouseMove(bar.m_hWnd, Folder(to).CenterPoint());
        kxtest::MouseUp(bar.m_hWnd, Folder(to).CenterPoint());
    }
    std::vector<LPARAM> Opened() const
    {
        std::vector<LPARAM> opened;
        for (const MSG& m : owner.log)
            if (m.wParam == CDmtCoolOutBarCtrl::kFolderOpened)
                opened.push_back(m.lParam);
        return opened;
    }

    kxtest::LoggingWnd owner;
    kxtest::LoggingWnd children[3];
    RecordingBar bar;
    CRect client;
};

TEST_F(FolderBarTest, HeadersUpToTheOpenFolderSitAtTheTopTheRestAtTheBottom)
{
    EXPECT_EQ(Folder(0), CRect(client.left, client.top - 1, client.right, client.top + H - 1));
    EXPECT_EQ(Folder(1), CRect(client.left, client.top + H - 1, client.right, client.top + 2 * H - 1));
    EXPECT_EQ(Folder(2), CRect(client.left, client.bottom - H, client.right, client.bottom));
    CRect inside, child;
    bar.GetInsideRect(&inside);
    EXPECT_EQ(inside, CRect(client.left, client.top + 2 * H - 1, client.right, client.bottom - H));
    children[1].GetWindowRect(&child);
    bar.ScreenToClient(&child);
    EXPECT_EQ(child, inside) << "the open folder's window fills the inside";
    EXPECT_TRUE(children[1].IsWindowVisible());
    EXPECT_EQ(bar.GetFolderData(-1), 101u);
}

TEST_F(FolderBarTest, OpeningTheLastFolderSlidesItsHeaderUp)
{
    const int from = Folder(2).top;
    bar.SetSelFolder(2);
    std::vector<int> tops;
    for (const auto& d : bar.drawn)
        if (d.index == 2 && (tops.empty() || d.rect.top != tops.back()))
            tops.push_back(d.rect.top);
    ASSERT_GE(tops.size(), 3u);
    EXPECT_EQ(tops.front(), from);
    EXPECT_TRUE(std::is_sorted(tops.rbegin(), tops.rend())) << "moving up only";
    EXPECT_EQ(Folder(2).top, client.top + 2 * H - 1);
    EXPECT_EQ(Opened(), std::vector<LPARAM>{2});
    EXPECT_FALSE(children[1].IsWindowVisible());
    EXPECT_TRUE(children[2].IsWindowVisible());
}

TEST_F(FolderBarTest, ReleasingOverAnotherHeaderOpensThatOne)
{
    ClickHeader(0, 2);
    EXPECT_EQ(bar.GetSelFolder(), 2);
    EXPECT_EQ(Opened(), std::vector<LPARAM>{2});
}

TEST_F(FolderBarTest, OpeningTheOpenFolderOnlyNotifiesAgain)
{
    bar.SetSelFolder(1);
    EXPECT_TRUE(bar.drawn.empty()) << "no animation";
    EXPECT_EQ(Opened(), std::vector<LPARAM>{1});
    bar.SetSelFolder(7);
    EXPECT_EQ(Opened().size(), 1u) << "an index outside the folders is ignored";
}

TEST_F(FolderBarTest, MaximisedOnlyTheToggleActs)
{
    bar.ToggleMaximize(1);
    EXPECT_FALSE(bar.IsShowingAllFolders());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Folder(i).top, client.top - 1) << "every header in the first slot";
    CRect inside;
    bar.GetInsideRect(&inside);
    EXPECT_EQ(inside.top, client.top + H);

    ClickHeader(1, 1);
    CMenu menu;
    menu.CreatePopupMenu();
    bar.PrepareContextMenu(Folder(1).CenterPoint(), menu);
    char text[16] = {};
    menu.GetMenuString(1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "还原");
    EXPECT_TRUE(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED) << "打开 is greyed";
    bar.SendMessage(WM_COMMAND, CDmtCoolOutBarCtrl::kOpenCommand, 0);
    EXPECT_EQ(bar.GetSelFolder(), 1);
    EXPECT_TRUE(Opened().empty());

    bar.SendMessage(WM_COMMAND, CDmtCoolOutBarCtrl::kToggleCommand, 0);
    EXPECT_TRUE(bar.IsShowingAllFolders());
    EXPECT_EQ(Folder(2).bottom, client.bottom);
}

TEST_F(FolderBarTest, TheHeaderButtonTogglesAndTheBarRendersForAReviewer)
{
    const CRect header = Folder(0);
    kxtest::Click(bar.m_hWnd, CPoint(header.right - 14, header.top + 10));
    EXPECT_FALSE(bar.IsShowingAllFolders());
    EXPECT_EQ(bar.GetSelFolder(), 0) << "the folder of the button opens first";
    bar.ToggleMaximize(0);
    bar.SetSelFolder(1);
    KxPumpMessagesUntil([] { return false; }, 30);
    const auto canvas = kxtest::CaptureWindow(owner.m_hWnd);
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "folder-bar.png").c_str(), KxPictureFormat::Png));
}

}  // namespace

namespace {

// Records the icons drawn on their own (the selected item's wiggle).
class IconRecordingBar : public CDmtCoolOutBarCtrl {
public:
    struct Drawn {
        int dx, dy, item;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> icons;
    void DrawItemIcon(int dx, int dy, int nItem) override
    {
        icons.push_back({dx, dy, nItem});
        CDmtCoolOutBarCtrl::DrawItemIcon(dx, dy, nItem);
    }
};

// A bar whose only folder lists more items than fit: the scroll arrows.
class FolderBarArrowsTest : public ::testing::Test {
protected:
    static constexpr int kItems = 14;

    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 160, 320)));
        ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 140, 300), &owner, 9));
        bar.SetSmallIconView(TRUE);
        const int folder = bar.AddFolder("自选", 0);
        for (int i = 0; i < kItems; ++i)
            bar.AddItem(folder, ("品种" + std::to_string(i)).c_str(), 0);
        bar.GetInsideRect(&inside);
        const int size = ::GetSystemMetrics(SM_CXVSCROLL);
        up = CRect(inside.right - 5 - size, inside.top + 5, inside.right - 5, inside.top + 5 + size);
        down = CRect(inside.right - 5 - size, inside.bottom - 5 - size, inside.right - 5, inside.bottom - 5);
    }
    int Hit(CPoint point) const
    {
        int index = -1;
        return bar.HitTest(point, &index);
    }
    // The item at the top of the list.
    int FirstItem() const
    {
        int index = -1;
        bar.HitTest(CPoint(inside.left + 8, inside.top + 8), &index);
        return index;
    }

    CPoint ItemPoint(int row) const { return CPoint(inside.left + 8, inside.top + 8 + row * 26); }

    kxtest::LoggingWnd owner;
    IconRecordingBar bar;
    CRect inside, up, down;
};

TEST_F(FolderBarArrowsTest, ArrowsShowWhereTheListGoesOnAndAClickScrollsOneItem)
{
    EXPECT_NE(Hit(up.CenterPoint()), CDmtCoolOutBarCtrl::kHitUpArrow);
    EXPECT_EQ(Hit(down.CenterPoint()), CDmtCoolOutBarCtrl::kHitDownArrow);
    EXPECT_EQ(FirstItem(), 0);
    kxtest::Click(bar.m_hWnd, down.CenterPoint());
    EXPECT_EQ(FirstItem(), 1);
    EXPECT_EQ(Hit(up.CenterPoint()), CDmtCoolOutBarCtrl::kHitUpArrow);
    kxtest::Click(bar.m_hWnd, up.CenterPoint());
    EXPECT_EQ(FirstItem(), 0);
    EXPECT_NE(Hit(up.CenterPoint()), CDmtCoolOutBarCtrl::kHitUpArrow);
}

TEST_F(FolderBarArrowsTest, HoldingAnArrowScrollsWhileOnItAndStopsAtTheLastItem)
{
    kxtest::MouseDown(bar.m_hWnd, down.CenterPoint());
    KxPumpMessagesFor(700);
    const int held = FirstItem();
    EXPECT_GE(held, 1);
    // Off the arrow the list stands still, and releasing there adds nothing.
    kxtest::MouseMove(bar.m_hWnd, CPoint(inside.left + 8, inside.bottom - 8));
    KxPumpMessagesFor(700);
    kxtest::MouseUp(bar.m_hWnd, CPoint(inside.left + 8, inside.bottom - 8));
    EXPECT_EQ(FirstItem(), held);

    kxtest::MouseDown(bar.m_hWnd, down.CenterPoint());
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return Hit(down.CenterPoint()) != CDmtCoolOutBarCtrl::kHitDownArrow; }, 8000));
    const int last = FirstItem();
    KxPumpMessagesFor(400);
    kxtest::MouseUp(bar.m_hWnd, down.CenterPoint());
    EXPECT_EQ(FirstItem(), last);
    // The lowest item in the list is the last one.
    int lowest = -1;
    for (int y = inside.bottom - 1; y > inside.top && lowest < 0; --y)
        bar.HitTest(CPoint(inside.left + 8, y), &lowest);
    EXPECT_EQ(lowest, kItems - 1);
}

TEST_F(FolderBarArrowsTest, TheSelectedItemWigglesOnTheUsersTimerAndStandsStillWhenLeft)
{
    bar.m_nFlashEnabled = 1;
    bar.SendMessage(WM_TIMER, 3, 0);
    EXPECT_TRUE(bar.icons.empty()) << "nothing selected";
    kxtest::Click(bar.m_hWnd, ItemPoint(2));
    for (int tick = 0; tick < 15; ++tick)
        bar.SendMessage(WM_TIMER, 3, 0);
    using D = IconRecordingBar::Drawn;
    // Steps 1, 2, 3, then 4 to 10 and -1 draw nothing, then 0, 1, 2, 3.
    const std::vector<D> wiggle = {{0, 0, 2}, {1, 1, 2}, {0, 0, 2}, {-1, 1, 2}, {0, 0, 2}, {1, 1, 2}, {0, 0, 2}};
    EXPECT_EQ(bar.icons, wiggle);
    bar.icons.clear();
    kxtest::Click(bar.m_hWnd, ItemPoint(4));
    EXPECT_EQ(bar.icons, (std::vector<D>{{0, 0, 2}}));
}

}  // namespace
