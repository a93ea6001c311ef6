// The check-box tree: a box press ticks the whole subtree, a label press
// nothing, Space the selected item's subtree.
#include "CheckTreeCtrl.h"
#include "GuiTestSupport.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

namespace {

// Every test starts with the same unticked tree: the root holds 上海, which holds 上证A股, and 深圳.
// Ticks lists the states in the order of All: root, 上海, 上证A股, 深圳.
class CheckTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateAt(CRect(0, 0, 300, 240)));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES,
                                CRect(0, 0, 300, 240), &host, 100));
        root = tree.InsertItem("日线数据");
        shanghai = tree.InsertItem("上海", root);
        shanghaiA = tree.InsertItem("上证A股", shanghai);
        shenzhen = tree.InsertItem("深圳", root);
        for (HTREEITEM item : All())
            tree.SetTicked(item, FALSE);
        // Only items under expanded parents have a rectangle, and BoxOf and LabelOf need one to
        // find their click point.
        tree.Expand(root, TVE_EXPAND);
        tree.Expand(shanghai, TVE_EXPAND);
        KxPumpPendingMessages();
    }
    void TearDown() override { host.DestroyWindow(); }

    std::vector<HTREEITEM> All() const { return {root, shanghai, shanghaiA, shenzhen}; }
    std::vector<BOOL> Ticks() const
    {
        std::vector<BOOL> ticks;
        for (HTREEITEM item : All())
            ticks.push_back(tree.IsTicked(item));
        return ticks;
    }
    // The point 8 pixels inside the left edge of the item's rectangle is taken to hit the box;
    // LabelOf stays 4 pixels inside the right edge to hit the text.
    CPoint BoxOf(HTREEITEM item) const
    {
        CRect rect;
        tree.GetItemRect(item, &rect, TRUE);
        return CPoint(rect.left + 8, rect.CenterPoint().y);
    }
    CPoint LabelOf(HTREEITEM item) const
    {
        CRect rect;
        tree.GetItemRect(item, &rect, TRUE);
        return CPoint(rect.right - 4, rect.CenterPoint().y);
    }

    kxtest::LoggingWnd host;
    CCheckTreeCtrl tree;
    HTREEITEM root, shanghai, shanghaiA, shenzhen;
};

TEST_F(CheckTreeTest, ABoxPressTicksTheSubtreeAndALabelPressNothing)
{
    kxtest::Click(tree.m_hWnd, LabelOf(root));
    EXPECT_EQ(Ticks(), (std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE}));
    // A label press still selects the item, although it ticks nothing.
    EXPECT_EQ(tree.GetSelectedItem(), root);

    kxtest::Click(tree.m_hWnd, BoxOf(shanghai));
    EXPECT_EQ(Ticks(), (std::vector<BOOL>{FALSE, TRUE, TRUE, FALSE}));
    EXPECT_EQ(tree.GetSelectedItem(), shanghai);

    kxtest::Click(tree.m_hWnd, BoxOf(shanghaiA));  // a leaf changes alone
    // The parent keeps its tick when its only child loses one; states pass down the tree, never
    // up.
    EXPECT_EQ(Ticks(), (std::vector<BOOL>{FALSE, TRUE, FALSE, FALSE}));

    kxtest::Click(tree.m_hWnd, BoxOf(root));
    // The subtree takes the root's new state and is not inverted item by item: 上海 was already
    // ticked and stays so.
    EXPECT_EQ(Ticks(), (std::vector<BOOL>{TRUE, TRUE, TRUE, TRUE}));
}

TEST_F(CheckTreeTest, SpaceTogglesTheSelectedSubtreeOnly)
{
    tree.SetFocus();
    // The tree has the focus but no selection, so Space must change nothing.
    kxtest::PressKey(tree.m_hWnd, VK_SPACE, " ");  // nothing selected
    EXPECT_EQ(Ticks(), (std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE}));
    tree.SelectItem(shanghai);
    kxtest::PressKey(tree.m_hWnd, VK_SPACE, " ");
    EXPECT_EQ(Ticks(), (std::vector<BOOL>{FALSE, TRUE, TRUE, FALSE}));
}

TEST_F(CheckTreeTest, SetSubtreeCheckLeavesTheItemItself)
{
    tree.SetSubtreeCheck(root, TRUE);
    EXPECT_EQ(Ticks(), (std::vector<BOOL>{FALSE, TRUE, TRUE, TRUE}));
}

}  // namespace
