// The batch dialog's ticks and appends, and the block combinations.
#include "BlockDialogFixture.h"
#include "DialogTestSupport.h"

#include <BlockBatch.h>
#include <BlockCalDlg.h>
#include <BlockLists.h>
#include <BlockResources.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

using blocktest::BlockDialogTest;

namespace {

bool Enabled(CDialog& dialog, UINT id)
{
    return dialog.GetDlgItem(int(id))->IsWindowEnabled();
}

// Clicks the middle of the row's icon area; the tests below rely on each such click switching the
// row's tick.
void ClickRow(CListCtrl& list, int row)
{
    CRect rect;
    list.GetItemRect(row, &rect, LVIR_ICON);
    kxtest::Click(list.m_hWnd, rect.CenterPoint());
}

class BatchTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        // The hook captures nothing and needs no TearDown here, since the base fixture resets all
        // host hooks.
        GetBlockHostHooks().pageTableStocks = [] { return std::vector<StockCodeInfo*>{A(), B(), C()}; };
    }
};

TEST_F(BatchTest, AddIsLiveOnlyWithATickAndAddsEachCodeOnce)
{
    std::string block = "我的板块";
    CBlockBatch dialog;
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog.m_stockList.GetItemCount(), 3);
        EXPECT_EQ(dialog.m_stockList.GetItemText(1, 1), "长河电力");
        EXPECT_FALSE(Enabled(dialog, IDC_BATCH_ADD));
        ClickRow(dialog.m_stockList, 0);
        EXPECT_TRUE(Enabled(dialog, IDC_BATCH_ADD));
        ClickRow(dialog.m_stockList, 0);
        EXPECT_FALSE(Enabled(dialog, IDC_BATCH_ADD)) << "unticking the last tick";
        // Ticked from the bottom up, yet the file is expected to hold the first security before
        // the third: codes are added in list order, not in the order of the clicks.
        ClickRow(dialog.m_stockList, 2);
        ClickRow(dialog.m_stockList, 0);
        // The second round repeats the same choice with the same ticks. It is accepted with 1
        // again but must add nothing, so the file ends with two codes and not four.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(dialog.SendMessage(g_msgCompileData, blocks::kBlockChosen, LPARAM(&block)), 1);
        // Ticking all rows may only change the button. If it also wrote to the block, the second
        // security would turn up in the file checked at the end.
        dialog.SendMessage(WM_COMMAND, IDC_BATCH_ALL, 0);
        EXPECT_TRUE(Enabled(dialog, IDC_BATCH_ADD));
        dialog.SendMessage(WM_COMMAND, IDC_BATCH_NONE, 0);
        EXPECT_FALSE(Enabled(dialog, IDC_BATCH_ADD));
    });
    EXPECT_EQ(BlockFileBytes(block), BlockBytes({A()->code, C()->code}));
}

TEST_F(BatchTest, WithoutAPageTableTheListIsEmpty)
{
    // An unset hook has to count as an empty table and must not be called.
    GetBlockHostHooks().pageTableStocks = nullptr;
    CBlockBatch dialog;
    RunModal(dialog, [&] { EXPECT_EQ(dialog.m_stockList.GetItemCount(), 0); });
}

TEST_F(BlockDialogTest, CombinationsOfTwoBlocks)
{
    // This code is in none of the test tables, so it can stand in a block file but has no
    // StockCodeInfo to be returned.
    const StockCode unknown = Code(0x1101, "699999");
    WriteBlock("甲", {A()->code, B()->code});
    WriteBlock("乙", {B()->code, C()->code, unknown});
    WriteBlock("丙", {unknown, A()->code});
    // Results are compared in order: the first block's members come first, then those only the
    // second one adds. The first union joins A, B with B, C and the unknown code, and gives A, B,
    // C. Combining a block with itself must neither double members nor lose them, except for the
    // difference, which is empty.
    struct Case {
        BlockCombination operation;
        const char* first;
        const char* second;
        std::vector<StockCodeInfo*> result;
    } cases[] = {
        {kBlockUnion, "甲", "乙", {A(), B(), C()}},
        {kBlockDifference, "甲", "乙", {A()}},
        {kBlockIntersection, "甲", "乙", {B()}},
        {kBlockIntersection, "乙", "甲", {B()}},
        {kBlockUnion, "甲", "甲", {A(), B()}},
        {kBlockDifference, "甲", "甲", {}},
        {kBlockIntersection, "甲", "甲", {A(), B()}},
        // an unknown member is not listed, yet it counts as a member
        {kBlockUnion, "丙", "乙", {A(), B(), C()}},
        {kBlockIntersection, "乙", "甲", {B()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineBlocks(c.operation, c.first, c.second), c.result)
            << int(c.operation) << " " << c.first << " " << c.second;
}

TEST_F(BlockDialogTest, CombinationDialogCalculatesDeletesAndSaves)
{
    WriteBlock("甲", {A()->code, B()->code});
    WriteBlock("乙", {B()->code, C()->code});
    // Message boxes are answered with No and their texts kept, so the dialog never waits for a
    // user.
    dialogtest::MessageBoxRecorder boxes(IDNO);
    CBlockCalDlg dialog;
    RunModal(dialog, [&] {
        dialog.SendMessage(WM_COMMAND, IDC_CALCULATE, 0);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"请选择两个股票组合!"});
        std::string first = "甲", second = "乙";
        // m_nPending tells the dialog what the next chosen block is for: 1 and 2 are the two
        // operands, 3 is the target for the result. It has to be set before each choice is sent.
        dialog.m_nPending = 1;
        EXPECT_EQ(dialog.SendMessage(g_msgCompileData, blocks::kBlockChosen, LPARAM(&first)), 0);
        dialog.m_nPending = 2;
        dialog.SendMessage(g_msgCompileData, blocks::kBlockChosen, LPARAM(&second));
        dialog.SendMessage(WM_COMMAND, IDC_CALCULATE, 0);
        // Three rows show that the union is what runs unless another operation is picked: A, B
        // with B, C has three members, while the difference and the intersection have one each.
        EXPECT_EQ(dialog.m_resultList.GetItemCount(), 3);
        std::string line;
        dialog.GetDlgItem(IDC_RESULT_LINE)->GetWindowText(line);
        EXPECT_EQ(line, "计算结果:共    3 只股票");
        EXPECT_FALSE(Enabled(dialog, IDC_CALCULATE)) << "a second run needs a new choice";
        EXPECT_TRUE(Enabled(dialog, IDC_SAVE_RESULT));
        // Row -1 addresses all rows at once, so this clears the whole selection.
        dialog.m_resultList.SetItemState(-1, 0, LVIS_SELECTED);
        dialog.SendMessage(WM_COMMAND, IDC_DELETE_RESULT, 0);  // nothing selected: declined
        dialog.GetDlgItem(IDC_RESULT_LINE)->GetWindowText(line);
        EXPECT_EQ(line, "删除结果:还有    3 只股票");
        // Row 1 is the member both blocks share; with it gone, the saved file must hold just the
        // first and the third security.
        blocks::SelectRow(dialog.m_resultList, 1);
        dialog.SendMessage(WM_COMMAND, IDC_DELETE_RESULT, 0);
        std::string target = "结果";
        dialog.m_nPending = 3;
        EXPECT_EQ(dialog.SendMessage(g_msgCompileData, blocks::kBlockChosen, LPARAM(&target)), 1);
        KxPumpPendingMessages();
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "block-combination.png");
    });
    EXPECT_EQ(BlockFileBytes("结果"), BlockBytes({A()->code, C()->code}));
}

}  // namespace
