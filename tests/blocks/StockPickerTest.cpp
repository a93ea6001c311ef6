// The stock picker: what choosing does per mode, the market filter, the
// classification exclusions and the overlay entry.
#include "BlockDialogFixture.h"
#include "DialogTestSupport.h"

#include <BlockLists.h>
#include <DlgSelectStock.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

using blocktest::BlockDialogTest;
using blocktest::Texts;

namespace {

CPoint RowCenter(const CListCtrl& list, int row)
{
    CRect rect;
    list.GetItemRect(row, &rect, LVIR_LABEL);
    return rect.CenterPoint();
}

// Index sub-markets beside the stock sub-markets, as the real tables have.
void MakeIndexTables()
{
    ReleaseAllMarkets();
    CreateDefaultMarkets();
    AddTestMarket(MarketType::Shanghai, "上海", {{0x1100, {"1A0001"}, "上证指数"}, {0x1101, {"600000"}, "上证A股"}});
    AddTestMarket(MarketType::Shenzhen, "深圳", {{0x1200, {"2A01  "}, "深证指数"}, {0x1201, {"000001"}, "深证A股"}});
}

class StockPickerTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        WriteDefinitions("[行业]\r\n电力=\r\n", "[自定义板块]\r\n");
    }
};

TEST_F(StockPickerTest, MultipleModeChoosesOnlyOnOk)
{
    std::vector<StockCodeInfo*> chosen;
    CDlgSelectStock dialog;
    dialog.m_wMode = kPickMultiple;
    dialog.m_pResultArray = &chosen;
    const INT_PTR result = RunModal(dialog, [&] {
        ASSERT_EQ(Texts(dialog.m_stockList), (std::vector<std::string>{"东方材料", "长河电力", "远山科技"}));
        kxtest::DoubleClick(dialog.m_stockList.m_hWnd, RowCenter(dialog.m_stockList, 1));
        EXPECT_TRUE(chosen.empty()) << "a double click chooses nothing";
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.m_stockList.SetItemState(-1, 0, LVIS_SELECTED);
        dialog.m_stockList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        dialog.m_stockList.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosen, (std::vector<StockCodeInfo*>{A(), C()}));
}

TEST_F(StockPickerTest, OpenModeOpensEachDoubleClickedSecurityAndStaysOpen)
{
    CDlgSelectStock dialog;
    dialog.m_wMode = kPickOpen;
    RunModal(dialog, [&] {
        kxtest::DoubleClick(dialog.m_stockList.m_hWnd, RowCenter(dialog.m_stockList, 1));
        kxtest::DoubleClick(dialog.m_stockList.m_hWnd, RowCenter(dialog.m_stockList, 2));
        EXPECT_TRUE(dialog.IsWindowVisible());
    });
    const auto opened = frame.Of(g_msgCompileDragData);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].wParam, 0x1000u);
    EXPECT_EQ(opened[0].code, B()->code);
    EXPECT_EQ(opened[1].code, C()->code);
}

TEST_F(StockPickerTest, AHongKongFilterListsOnlyItsSubMarketsAndNoBlockTree)
{
    AddTestMarket(0x2100, "香港", {{0x2101, {"00001"}, "港股主板"}, {0x2102, {"08001"}, "创业板"}});
    CDlgSelectStock dialog;
    dialog.m_wMarketFilter = 0x2101;
    RunModal(dialog, [&] {
        EXPECT_FALSE(dialog.m_blockTree.GetRootItem());
        EXPECT_EQ(Texts(dialog.m_leftList), (std::vector<std::string>{"港股主板", "创业板"}));
        std::string caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption, "选择股票");
    });
}

TEST_F(StockPickerTest, ClassificationChoiceKeepsTheIndexSubMarketsOnlyForKind272)
{
    MakeIndexTables();
    struct Case {
        int32_t kind;
        std::vector<std::string> listed;
    } cases[] = {
        {0, {"上证A股", "深证A股"}},
        {272, {"上证指数", "上证A股", "深证指数", "深证A股"}},
    };
    for (const Case& c : cases) {
        PageItem record{};
        record.Clear();
        record.value0 = c.kind;
        record.value1 = 0x100;
        CDlgSelectStock dialog;
        dialog.m_wMode = kPickClassification;
        dialog.m_pResultRecord = &record;
        RunModal(dialog, [&] {
            EXPECT_EQ(Texts(dialog.m_leftList), c.listed) << c.kind;
            EXPECT_FALSE(dialog.m_stockList.IsWindowVisible());
            blocks::SelectRow(dialog.m_leftList, int(c.listed.size()) - 1);
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(record.code.marketType, 0x1201) << c.kind;
    }
}

TEST_F(StockPickerTest, TheOverlayEntrySelectsTheShenzhenIndexForAShenzhenPage)
{
    MakeIndexTables();
    StockCodeInfo* shenzhen = Stock(0x1201, "000001");
    GetBlockHostHooks().currentPageStock = [shenzhen] { return shenzhen; };
    CDlgSelectStock dialog;
    dialog.m_wMode = kPickOverlay;
    RunModal(dialog, [&] {
        std::string caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption, "叠加股票");
        EXPECT_EQ(Texts(dialog.m_leftList), std::vector<std::string>{"叠加大盘"});
        const int mark = blocks::SelectedRow(dialog.m_stockList);
        ASSERT_EQ(mark, 1);
        EXPECT_EQ(reinterpret_cast<StockCodeInfo*>(dialog.m_stockList.GetItemData(mark))->code.GetCodeString(),
                  "2A01  ");
    });
}

TEST_F(StockPickerTest, PictureOfTheClassifications)
{
    CDlgSelectStock dialog;
    dialog.m_wMode = kPickReturnCode;
    RunModal(dialog, [&] {
        CRect row;
        dialog.m_leftList.GetItemRect(1, &row, LVIR_LABEL);
        kxtest::Click(dialog.m_leftList.m_hWnd, row.CenterPoint());
        EXPECT_EQ(Texts(dialog.m_stockList), std::vector<std::string>{"深南实业"});
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "stock-picker.png");
    });
}

}  // namespace
