// The alarm condition editor: enabling OK, stocks from the keyboard wizard,
// removing rows, block mode and writing back on OK.
#include "AlarmTestSupport.h"

#include <BlockAnalyseGroup.h>
#include <DlgAlarmMan.h>
#include <DlgAlarmSet.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

using namespace alarm_test;

namespace {

class AlarmEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* code : {"600000", "600036", "601398"})
            stocks.push_back(host.AddStock(code, 0x1201, "蒲帆银行股份"));
        otherMarket = host.AddStock("000001", 0x1101, "屏岸银行");
        sameCode = host.AddStock("000001", 0x1201, "上证指数");
        host.answer = [this](WPARAM code, LPARAM argument) -> LRESULT {
            if (code == CDlgAlarmSet::kBlockNames)
                reinterpret_cast<CWnd*>(argument)->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(&blockNames));
            if (code == CDlgAlarmSet::kBlockSize)
                return LRESULT(stocks.size());
            if (code == CDlgAlarmSet::kBlockMembers) {
                auto& request = *reinterpret_cast<BlockMembersRequest*>(argument);
                std::copy(stocks.begin(), stocks.end(), request.stocks->begin());
                return 1;
            }
            return 0;
        };
    }
    void TearDown() override
    {
        if (editor && ::IsWindow(editor->m_hWnd))
            editor->DestroyWindow();
    }
    void Open(const StockCodeInfo* preset = nullptr, CWnd* manager = nullptr)
    {
        editor = std::make_unique<CDlgAlarmSet>(nullptr, condition, preset, manager);
        ASSERT_TRUE(editor->Create(CDlgAlarmSet::IDD, nullptr));
    }
    bool OkEnabled() { return editor->GetDlgItem(IDOK)->IsWindowEnabled(); }
    void Offer(const StockCodeInfo* stock)
    {
        DragDataRecord record;
        record.stock = stock->code;
        editor->SendMessage(g_msgCompileDragData, g_msgCompileDragData, reinterpret_cast<LPARAM>(&record));
    }
    CListCtrl& List() { return *static_cast<CListCtrl*>(editor->GetDlgItem(CDlgAlarmSet::kStocks)); }
    int Selected() { return List().GetNextItem(-1, LVNI_SELECTED); }
    void SelectRow(int row)
    {
        for (int r = 0; r < List().GetItemCount(); ++r)
            List().SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }

    FakeAlarmHost host;
    std::vector<const StockCodeInfo*> stocks;
    const StockCodeInfo* otherMarket = nullptr;
    const StockCodeInfo* sameCode = nullptr;
    std::vector<std::string> blockNames{"沪深300", "银行"};
    AlarmCondition condition;
    std::unique_ptr<CDlgAlarmSet> editor;
    std::vector<std::string> boxes;
    KxCommonDialogHookScope boxHook{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
};

}  // namespace

TEST_F(AlarmEditor, OkNeedsANameAndStocksOrABlock)
{
    Open();
    editor->SetDlgItemText(CDlgAlarmSet::kName, "MACD金叉系统");
    EXPECT_FALSE(OkEnabled());
    editor->SetDlgItemText(CDlgAlarmSet::kName, "");
    Offer(stocks[0]);
    EXPECT_FALSE(OkEnabled());
    editor->SetDlgItemText(CDlgAlarmSet::kName, "MACD金叉系统");
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(List().GetItemText(0, 1), "蒲帆银行");  // at most 8 bytes of the name
}

TEST_F(AlarmEditor, SameCodeOfAnotherMarketIsAlreadyContained)
{
    Open(otherMarket);
    Offer(sameCode);
    EXPECT_EQ(boxes, std::vector<std::string>{"已包含股票000001."});
    EXPECT_EQ(editor->WorkStocks(), std::vector<const StockCodeInfo*>{otherMarket});
    DragDataRecord unknown;
    unknown.stock = MakeCode("999999", 0x1201);
    EXPECT_EQ(editor->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&unknown)), -1);
}

TEST_F(AlarmEditor, RemovingSelectsTheRowThatTakesThePlace)
{
    Open();
    editor->SetDlgItemText(CDlgAlarmSet::kName, "x");
    for (const StockCodeInfo* stock : stocks)
        Offer(stock);
    EXPECT_EQ(Selected(), 2);
    editor->RemoveSelectedStock();  // the last of three
    EXPECT_EQ(Selected(), 1);
    Offer(stocks[2]);
    SelectRow(1);
    editor->RemoveSelectedStock();  // a middle row: its successor moves up
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(List().GetItemText(1, 0), "601398");
    editor->RemoveSelectedStock();
    editor->RemoveSelectedStock();
    EXPECT_EQ(Selected(), -1);
    EXPECT_FALSE(OkEnabled());
}

TEST_F(AlarmEditor, BlockModeEmptiesTheListEachTimeAndOkWritesBack)
{
    Open();
    Offer(stocks[0]);
    editor->SetBlockMode(true);
    EXPECT_TRUE(editor->WorkStocks().empty());
    auto& blocks = *static_cast<CComboBox*>(editor->GetDlgItem(CDlgAlarmSet::kBlocks));
    EXPECT_EQ(blocks.GetCount(), 2);
    blocks.SetCurSel(0);
    editor->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmSet::kBlocks, CBN_SELCHANGE), LPARAM(blocks.m_hWnd.id));
    EXPECT_EQ(editor->WorkStocks(), stocks);
    editor->SetBlockMode(false);
    EXPECT_TRUE(editor->WorkStocks().empty());
    editor->SetBlockMode(true);
    EXPECT_EQ(editor->WorkStocks(), stocks);  // the combo kept its block
    editor->SetBlockMode(false);
    Offer(stocks[1]);
    editor->SetBlockMode(true);
    EXPECT_EQ(editor->WorkStocks(), stocks);

    editor->SetDlgItemText(CDlgAlarmSet::kName, "放量突破");
    editor->CheckDlgButton(CDlgAlarmSet::kKeepWatching, BST_UNCHECKED);
    editor->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(condition.name, "放量突破");
    EXPECT_EQ(condition.block, "沪深300");
    EXPECT_EQ(condition.stocks, stocks);
    EXPECT_EQ(condition.flags, (kAlarmInitialFlags | kAlarmWatchBlock) & ~kAlarmKeepWatching);
    ASSERT_TRUE(condition.item);
}

TEST_F(AlarmEditor, NewConditionNamedLikeAnotherInOtherCaseIsRefused)
{
    const std::string folder = kx::GetProgramFolder() + "alarm-editor-test/";
    ::CreateDirectory(folder.c_str());
    kx::DeleteFilePath(folder + "AlarmCondition.dat");
    CDlgAlarmMan manager(nullptr, folder);
    auto existing = std::make_unique<AlarmCondition>();
    existing->name = "MACD";
    manager.Conditions().push_back(std::move(existing));

    Open(stocks[0], &manager);
    editor->SetDlgItemText(CDlgAlarmSet::kName, "macd");
    editor->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"预警名重复,请从新输入!"});
    EXPECT_TRUE(condition.name.empty());

    editor->m_changeMode = true;  // its own name is no duplicate
    editor->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(condition.name, "macd");
    editor->DestroyWindow();
}
