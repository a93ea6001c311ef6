// The range dialog: ticks from the parent's range, the empty-range refusal,
// the frequently used blocks and the calculation stock list.
#include "BlockDialogFixture.h"
#include "DialogTestSupport.h"

#include <BlockLists.h>
#include <BlockResources.h>
#include <DlgSelectRange.h>
#include <RegisteredMessages.h>
#include <SelectionRecords.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

using blocktest::BlockDialogTest;

namespace {

RangeEntry Entry(const std::string& text, int32_t data)
{
    return RangeEntry{text, data};
}

std::vector<std::string> Ticked(const CQuorListCtrlBase& list)
{
    std::vector<std::unique_ptr<CheckedListItem>> ticked;
    list.GetCheckedItems(ticked);
    std::vector<std::string> texts;
    for (const auto& entry : ticked)
        texts.push_back(entry->m_strText);
    return texts;
}

// An analysis report: it answers the current range and keeps the new one.
class RangeParent : public kxtest::LoggingWnd {
public:
    RangeEntries current;
    std::vector<std::pair<std::string, int32_t>> delivered;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgCompileData && wParam == blocks::kRangeAsked)
            return current.empty() ? 0 : LRESULT(&current);
        if (message == g_msgCompileData && wParam == blocks::kRangeDelivered) {
            for (const RangeEntry& entry : *reinterpret_cast<const RangeEntries*>(lParam))
                delivered.emplace_back(entry.name, entry.rangeCode);
            return 1;
        }
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

class RangeTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 20, 20)));
        WriteBlock(kOwnBlockName, {A()->code});
        WriteBlock("电力", {B()->code, Shenzhen()->code});
        WriteBlock("电力设备", {C()->code});
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        BlockDialogTest::TearDown();
    }
    RangeParent parent;
};

TEST_F(RangeTest, TheParentsRangeTicksItemsItsEntriesBeginWith)
{
    parent.current.push_back(Entry("电力", kRangeBlock));     // ticks 电力, not 电力设备
    parent.current.push_back(Entry("深证A股 全部", 0x1201));  // longer text, same data
    parent.current.push_back(Entry("上证", 0x1101));          // shorter than 上证A股
    CDlgSelectRange dialog(&parent);
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog.m_rangeList.GetItemText(0, 0), "上证A股");
        EXPECT_EQ(dialog.m_rangeList.GetItemText(3, 0), kOwnBlockName) << "the watch list leads the blocks";
        EXPECT_EQ(Ticked(dialog.m_rangeList), (std::vector<std::string>{"深证A股", "电力"}));
        KxPumpPendingMessages();
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "block-range.png");
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(parent.delivered, (std::vector<std::pair<std::string, int32_t>>{{"深证A股", 0x1201}, {"电力", -1}}));
    EXPECT_EQ(GetCalcStockList(), (std::vector<StockCodeInfo*>{Shenzhen(), B()}));
}

TEST_F(RangeTest, OkWithNothingTickedWarnsAndStaysOpen)
{
    dialogtest::MessageBoxRecorder boxes;
    CDlgSelectRange dialog(&parent);
    RunModal(dialog, [&] {
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(dialog.IsWindowVisible());
    });
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"对不起，您还没有选取分类，请重新选择！"});
    EXPECT_TRUE(parent.delivered.empty());
}

TEST_F(RangeTest, FrequentBlocksAreWrittenFromTheTicks)
{
    WriteDefinitions("[常用板块]\r\n电力=\r\n", "[自定义板块]\r\n[常用板块]\r\n电力设备=\r\n");
    for (bool untickAll : {false, true}) {
        CDlgSelectRange dialog(&parent);
        dialog.m_nMode = CDlgSelectRange::kFrequentBlocksMode;
        RunModal(dialog, [&] {
            EXPECT_EQ(Ticked(dialog.m_rangeList), (std::vector<std::string>{"电力", "电力设备"})) << untickAll;
            if (untickAll)
                for (int row = 0; row < dialog.m_rangeList.GetItemCount(); ++row) {
                    LVITEM item;
                    item.mask = LVIF_IMAGE;
                    item.iItem = row;
                    item.iImage = 0;
                    dialog.m_rangeList.SetItem(&item);
                }
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        });
        const auto ini = ReadIni(GetUserBlockDefPath());
        if (untickAll)
            EXPECT_EQ(ini.count("常用板块"), 0u);
        else
            EXPECT_EQ(ini.at("常用板块"), (std::vector<std::string>{"电力", "电力设备"}));
    }
}

TEST_F(BlockDialogTest, TheCalculationListHoldsEachSecurityOnce)
{
    AddTestMarket(0x2100, "香港", {{0x2101, {"600000"}, "港股主板"}});
    StockCodeInfo* hongKong = Stock(0x2101, "600000");
    WriteBlock("电力", {A()->code, B()->code});
    RangeEntries entries;
    entries.push_back(Entry("电力", kRangeBlock));
    entries.push_back(Entry("上证A股", 0x1101));
    entries.push_back(Entry("港股主板", 0x2101));
    entries.push_back(Entry("", kRangeBlock));
    BuildUniqueStockList(entries);
    EXPECT_EQ(GetCalcStockList(), (std::vector<StockCodeInfo*>{A(), B(), C(), hongKong}))
        << "one code text in two markets enters twice; a security met twice enters once";
}

}  // namespace
