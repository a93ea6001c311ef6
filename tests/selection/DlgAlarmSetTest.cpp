// The alarm condition editor: enabling OK, stocks from the keyboard wizard,
// removing rows, block mode and writing back on OK; the conditions it offers.
#include "AlarmTestSupport.h"
#include "SelectionDialogTestSupport.h"

#include <BlockAnalyseGroup.h>
#include <DlgAlarmMan.h>
#include <DlgAlarmSet.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <UnionFile.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

using namespace alarm_test;

namespace {

// The fixture opens the editor on `condition`, with the fake host answering its questions about
// blocks. The editor works on its own list of stocks, and `condition` changes only when OK is
// accepted.
class AlarmEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* code : {"600000", "600036", "601398"})
            stocks.push_back(host.AddStock(code, 0x1201, "蒲帆银行股份"));
        otherMarket = host.AddStock("000001", 0x1101, "屏岸银行");
        // The same code as otherMarket but with another market value, for the check on duplicates.
        sameCode = host.AddStock("000001", 0x1201, "上证指数");
        // Plays the host for blocks. The names are sent back to the asking window in a message of
        // their own, before the request returns; the size and the members are answered directly.
        host.answer = [this](WPARAM code, LPARAM argument) -> LRESULT {
            if (code == CDlgAlarmSet::kBlockNames)
                reinterpret_cast<CWnd*>(argument)->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(&blockNames));
            if (code == CDlgAlarmSet::kBlockSize)
                return LRESULT(stocks.size());
            if (code == CDlgAlarmSet::kBlockMembers) {
                auto& request = *reinterpret_cast<BlockMembersRequest*>(argument);
                // std::copy does not enlarge the list, so it must already have room for the three
                // stocks that kBlockSize reports.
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
    // A test that wants a filled condition has to set it before this call. The manager is optional
    // and supplies the names to compare with.
    void Open(const StockCodeInfo* preset = nullptr, CWnd* manager = nullptr)
    {
        editor = std::make_unique<CDlgAlarmSet>(nullptr, condition, preset, manager);
        ASSERT_TRUE(editor->Create(CDlgAlarmSet::IDD, nullptr));
    }
    bool OkEnabled() { return editor->GetDlgItem(IDOK)->IsWindowEnabled(); }
    // Offers a stock as the keyboard wizard does. Only the code travels in the record, so the
    // editor has to find the stock through the host. The local record is enough, because
    // SendMessage returns after it has been handled.
    void Offer(const StockCodeInfo* stock)
    {
        DragDataRecord record;
        record.stock = stock->code;
        editor->SendMessage(g_msgCompileDragData, g_msgCompileDragData, reinterpret_cast<LPARAM>(&record));
    }
    CListCtrl& List() { return *static_cast<CListCtrl*>(editor->GetDlgItem(CDlgAlarmSet::kStocks)); }
    int Selected() { return List().GetNextItem(-1, LVNI_SELECTED); }
    // Sets the state of each row, so an earlier selection is cleared and exactly the given row
    // stays selected.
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

// A name alone and a stock alone both leave OK disabled; only the two together enable it. The six
// characters of the stock's name are cut to four in the list.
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

// Duplicates are found by the code alone. The second 000001 is refused although its market value
// differs, and the list keeps the first.
TEST_F(AlarmEditor, SameCodeOfAnotherMarketIsAlreadyContained)
{
    Open(otherMarket);
    Offer(sameCode);
    EXPECT_EQ(boxes, std::vector<std::string>{"已包含股票000001."});
    EXPECT_EQ(editor->WorkStocks(), std::vector<const StockCodeInfo*>{otherMarket});
    DragDataRecord unknown;
    unknown.stock = MakeCode("999999", 0x1201);
    // A code the host does not know is answered with -1.
    EXPECT_EQ(editor->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&unknown)), -1);
}

// The selection stays at the removed row's index if a row moves up into it, and otherwise goes to
// the new last row. An empty list has no selection.
TEST_F(AlarmEditor, RemovingSelectsTheRowThatTakesThePlace)
{
    Open();
    // With a name set, only the missing stocks can disable OK at the end.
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
    // Row 1 was 600036; its successor 601398 has moved up from row 2.
    EXPECT_EQ(List().GetItemText(1, 0), "601398");
    editor->RemoveSelectedStock();
    editor->RemoveSelectedStock();
    EXPECT_EQ(Selected(), -1);
    EXPECT_FALSE(OkEnabled());
}

// Each change of mode empties the list first, and block mode then fills it from the chosen block.
// A stock offered by hand in between is replaced and not added to the three members.
TEST_F(AlarmEditor, BlockModeEmptiesTheListEachTimeAndOkWritesBack)
{
    Open();
    Offer(stocks[0]);
    editor->SetBlockMode(true);
    EXPECT_EQ(editor->WorkStocks(), stocks) << "the offered stock goes; the combo takes the focus and its first block";
    auto& blocks = *static_cast<CComboBox*>(editor->GetDlgItem(CDlgAlarmSet::kBlocks));
    EXPECT_EQ(blocks.GetCount(), 2);
    blocks.SetCurSel(0);
    // SetCurSel sends no notification, so the change is sent by hand.
    editor->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmSet::kBlocks, CBN_SELCHANGE), LPARAM(blocks.m_hWnd.id));
    EXPECT_EQ(editor->WorkStocks(), stocks);
    editor->SetBlockMode(false);
    EXPECT_TRUE(editor->WorkStocks().empty());
    editor->SetBlockMode(true);
    EXPECT_EQ(editor->WorkStocks(), stocks);  // the combo kept its block
    editor->SetBlockMode(false);
    // If block mode kept this stock, the list below would hold four entries or another order.
    Offer(stocks[1]);
    editor->SetBlockMode(true);
    EXPECT_EQ(editor->WorkStocks(), stocks);

    editor->SetDlgItemText(CDlgAlarmSet::kName, "放量突破");
    editor->CheckDlgButton(CDlgAlarmSet::kKeepWatching, BST_UNCHECKED);
    editor->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(condition.name, "放量突破");
    EXPECT_EQ(condition.block, "沪深300");
    EXPECT_EQ(condition.stocks, stocks);
    // The check box cleared above and the block mode both have to reach the flags; the other
    // initial bits stay.
    EXPECT_EQ(condition.flags, (kAlarmInitialFlags | kAlarmWatchBlock) & ~kAlarmKeepWatching);
    // The condition began without an item and the test chose no formula, yet OK leaves one in
    // place.
    ASSERT_TRUE(condition.item);
}

// OK searches the manager's conditions for the name without regard to case. A refusal shows the
// message, leaves `condition` untouched and keeps the editor open, so OK can be sent again.
TEST_F(AlarmEditor, NewConditionNamedLikeAnotherInOtherCaseIsRefused)
{
    const std::string folder = kx::GetProgramFolder() + "alarm-editor-test/";
    ::CreateDirectory(folder.c_str());
    // A saved file would add conditions of its own to the one set up here.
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
    // The manager is local and goes away before TearDown, so the editor that was given its address
    // is closed first.
    editor->DestroyWindow();
}

// The host reports success with a size of 0. That is a valid empty block and not a failure, so no
// message appears.
TEST_F(AlarmEditor, AnEmptyBlockGivesAnEmptyListWithoutAMessage)
{
    // Replaces the answers from SetUp before the editor asks. No names are sent now, which is why
    // the test adds a block to the combo itself.
    host.answer = [](WPARAM code, LPARAM) -> LRESULT { return code == CDlgAlarmSet::kBlockMembers ? 1 : 0; };
    Open();
    auto& blocks = *static_cast<CComboBox*>(editor->GetDlgItem(CDlgAlarmSet::kBlocks));
    blocks.AddString("自选板块");
    blocks.SetCurSel(0);
    editor->SetBlockMode(true);
    EXPECT_TRUE(editor->WorkStocks().empty());
    EXPECT_TRUE(boxes.empty());
}

namespace {

// The editor over the formula manager of a selection host.
class AlarmEditorConditions : public SelectionDialogTest {
protected:
    // The combination has to be in the file before the editor opens, because the tree takes its
    // combinations from there.
    void SetUp() override
    {
        SelectionDialogTest::SetUp();
        UnionConditionList list;
        auto combination = std::make_unique<UnionCondition>();
        combination->name = "放量组合";
        list.push_back(std::move(combination));
        ASSERT_TRUE(kx::ReplaceFileAtomically(DefaultUnionFilePath(), FormatUnionFile(list)));
    }
    // The editor goes before the base class takes down what it runs on. The file lies at the
    // default path, so it is deleted to keep it out of other tests.
    void TearDown() override
    {
        if (editor && editor->m_hWnd)
            editor->DestroyWindow();
        editor.reset();
        kx::DeleteFilePath(DefaultUnionFilePath());
        SelectionDialogTest::TearDown();
    }
    // The tree is a child of the formula tabs and not of the dialog, hence the two lookups. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    CFormulaTree& Open()
    {
        editor = std::make_unique<CDlgAlarmSet>(nullptr, condition, nullptr, nullptr);
        EXPECT_TRUE(editor->Create(CDlgAlarmSet::IDD, nullptr));
        return *static_cast<CFormulaTree*>(editor->GetDlgItem(CDlgAlarmSet::kFormulaTabs)->GetDlgItem(CFormulaSelTab::kTreeId));
    }
    // A null parent lists the root items.
    static std::vector<std::string> Children(CFormulaTree& tree, HTREEITEM parent)
    {
        std::vector<std::string> texts;
        for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
             item = tree.GetNextSiblingItem(item))
            texts.push_back(tree.GetItemText(item));
        return texts;
    }
    // Compares only the start of the text, so an item is found by its name even if more follows.
    // Returns a null item when nothing matches.
    static HTREEITEM Find(CFormulaTree& tree, HTREEITEM parent, const std::string& prefix)
    {
        for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
             item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item).rfind(prefix, 0) == 0)
                return item;
        return HTREEITEM();
    }
    std::string Name() const
    {
        std::string name;
        editor->GetDlgItemText(CDlgAlarmSet::kName, name);
        return name;
    }

    AlarmCondition condition;
    std::unique_ptr<CDlgAlarmSet> editor;
};

}  // namespace

// Choosing a formula or a combination writes its name plus "系统" into the name field. The second
// choice replaces the name the first one gave.
TEST_F(AlarmEditorConditions, TheTreeOffersConditionsTradingSystemsAndCombinations)
{
    CFormulaTree& tree = Open();
    const std::vector<std::string> roots = Children(tree, HTREEITEM());
    EXPECT_EQ(roots, (std::vector<std::string>{"条件选股", "交易系统", "组合条件"}));
    const HTREEITEM combinations = Find(tree, HTREEITEM(), "组合条件");
    EXPECT_EQ(Children(tree, combinations), std::vector<std::string>{"放量组合"});

    // If the inner search failed, its null result would make the outer one search the roots. This
    // local hides the fixture's `condition`.
    const HTREEITEM condition = Find(tree, Find(tree, HTREEITEM(), "条件选股"), "XG");
    ASSERT_TRUE(condition);
    tree.SelectItem(condition);
    EXPECT_EQ(Name(), "XG系统") << "a chosen formula names the alarm";
    tree.SelectItem(tree.GetChildItem(combinations));
    EXPECT_EQ(Name(), "放量组合系统");
}

// The item, kind and name are set before Open, since the editor reads them while it is being
// created. Selecting XG on opening must not put "XG系统" in place of the stored name.
TEST_F(AlarmEditorConditions, AConditionOnAFormulaOpensWithItChosen)
{
    auto item = std::make_unique<UnionItem>();
    item->formulaName = "XG";
    item->kind = 2;
    condition.SetItem(std::move(item));
    condition.kind = AlarmCondition::kSingleItem;
    condition.name = "我的预警";
    CFormulaTree& tree = Open();
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()).rfind("XG", 0), 0u) << tree.GetItemText(tree.GetSelectedItem());
    EXPECT_EQ(Name(), "我的预警") << "the condition's own name stays";
}
