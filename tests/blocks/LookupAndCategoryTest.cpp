// The blocks-of-a-security window and the block category choice.
#include "BlockDialogFixture.h"

#include <BlockIncludeDlg.h>
#include <BlockLists.h>
#include <BlockSubTypeSelect.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>

#include <gtest/gtest.h>

#include <algorithm>

using blocktest::BlockDialogTest;

namespace {

// Checks the window that lists the blocks holding a security, and the dialog that offers the block
// categories. The lookup tests write member files, open the window for one security and compare
// its rows, read as name and count texts, while the fixture's frame records what a double click
// sends. The category test needs only the two definition files. Since successive lookups share one
// window, LookupTest releases it after each test.
struct Row {
    std::string name;
    std::string count;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const CListCtrl& list)
{
    std::vector<Row> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows.push_back({list.GetItemText(row, 0), list.GetItemText(row, 1)});
    return rows;
}

class LookupTest : public BlockDialogTest {
protected:
    void TearDown() override
    {
        // Released first, while the frame that the window was given is still set up.
        ReleaseBlockIncludeWindow();
        BlockDialogTest::TearDown();
    }
};

TEST_F(LookupTest, ListsTheBlocksHoldingTheSecurityWithTheirKnownMembers)
{
    const StockCode unknown = Code(0x1101, "699999");
    WriteBlock("电力", {A()->code, B()->code});
    WriteBlock("题材", {B()->code});
    WriteBlock("冷门", {unknown});
    // This block holds B as well but is missing from the expected rows: the lookup leaves it out
    // by its name.
    WriteBlock("条件选股", {B()->code});

    CBlockIncludeDlg* window = ShowBlockIncludeWindow(B(), &frame);
    ASSERT_NE(window, nullptr);
    auto rows = Rows(window->m_blockList);
    // Sorted because the order of the rows is not part of what is tested.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    // 电力 counts A and B, 题材 only B; 冷门 does not hold B and is absent.
    EXPECT_EQ(rows, (std::vector<Row>{{"电力", "2"}, {"题材", "1"}}));
    std::string caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, "长河电力(600001)所属板块");

    // C is in none of the blocks, so B's rows have to be cleared from the reused window.
    EXPECT_EQ(ShowBlockIncludeWindow(C(), &frame), window) << "the same window is refilled";
    EXPECT_TRUE(Rows(window->m_blockList).empty());
}

TEST_F(LookupTest, ABlockWithoutKnownMembersCountsZeroAndOpensOnDoubleClick)
{
    const StockCode unknown = Code(0x1101, "699999");
    WriteBlock("冷门", {unknown});
    // A security outside the stock tables. The block is found by the code in its file, but members
    // are counted against the tables: hence a listed row with a count of 0.
    StockCodeInfo ghost;
    ghost.code = unknown;
    CBlockIncludeDlg* window = ShowBlockIncludeWindow(&ghost, &frame);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Rows(window->m_blockList), (std::vector<Row>{{"冷门", "0"}}));
    // The double click is sent as the list's own notification, with the list's handle and id and
    // row 0, which is 冷门.
    NMITEMACTIVATE activate;
    activate.hdr.hwndFrom = window->m_blockList.m_hWnd;
    activate.hdr.idFrom = 7062;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = 0;
    window->SendMessage(WM_NOTIFY, 7062, LPARAM(&activate));
    const auto shown = frame.Of(g_msgCompileDragData);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].wParam, 4101u);
    EXPECT_EQ(shown[0].text, "冷门");
}

TEST_F(BlockDialogTest, CategoryChoiceOffersAllBlocksThenBothFilesSections)
{
    WriteDefinitions("[行业]\r\nX=\r\n[概念]\r\nY=\r\n", "[自定义板块]\r\nZ=\r\n");
    CBlockSubTypeSelect dialog;
    const INT_PTR result = RunModal(dialog, [&] {
        std::vector<std::string> texts;
        for (int row = 0; row < dialog.m_categoryList.GetItemCount(); ++row)
            texts.push_back(dialog.m_categoryList.GetItemText(row, 0));
        // The first entry comes from neither file; then follow the system file's sections in file
        // order and the user's.
        EXPECT_EQ(texts, (std::vector<std::string>{"全部板块股", "行业", "概念", "自定义板块"}));
        // OK without choosing a row: the first entry is the default.
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strChosen, "全部板块股");
}

}  // namespace
