// The condition selection window on a fake host whose worker thread reports
// by cross-thread SendMessage: runs by clicks, the block written and shown,
// field criteria, zero hits, aborting, ranking, the quote update, the
// automatic variant and a picture of a run in progress.
#include "SelectionDialogTestSupport.h"

#include <DlgConditionSelStock.h>
#include <DlgSelectCondition.h>
#include <DlgUnionEdit.h>
#include <SelectionResults.h>
#include <UnionFile.h>

#include <BlockFile.h>
#include <ExchangeRecords.h>
#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>
#include <RegisteredMessages.h>
#include <commlet/Commlet.h>
#include <kxplat/Button.h>
#include <kxplat/TreeCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Runs the selection window as a user would and checks what reaches the host, the block file and
// the status line. A test sets the host's hits and pause point and any profile entries, opens the
// window, picks a criterion and clicks the run button. FinishRun then lets the worker come to its
// end before final results are checked. The tests share one profile and one block folder, which
// the fixture cleans before and after each of them. Waiting is done by pumping messages, because
// timers and the worker's reports need the window's thread.
constexpr char kProfile[] = "DlgConditionSelStockTest.ini";
// Ends in a separator because file names are appended to it directly.
constexpr char kBlockFolder[] = "DlgConditionSelStockTest.blocks\\";

// The modal dialog of the class that is up, or null.
template <class Dialog>
Dialog* Active()
{
    // The cast gives null while a window of another class is active, so this also serves as the
    // condition the modal drivers poll.
    return dynamic_cast<Dialog*>(CWnd::FromHandle(::GetActiveWindow()));
}

// Adds the window, the profile and the block folder to the shared dialog fixture. Helpers that
// touch controls need Open first, since they go through dialog without a check.
class ConditionSelection : public SelectionDialogTest {
protected:
    void SetUp() override
    {
        SelectionDialogTest::SetUp();
        kx::DeleteFilePath(kProfile);
        ClearBlocks();
        // Written after the old profile is deleted, and before any window opens, so that the
        // blocks of a run land in the test's folder.
        WritePrivateProfileString("选股-时间-股票范围-选项", "选股结果路径", kBlockFolder, kProfile);
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) {
            // The worker reports by SendMessage to this window, so a run that a test left paused
            // must end while the window still exists.
            host->FinishRun();
            dialog->DestroyWindow();
        }
        dialog.reset();
        kx::DeleteFilePath(kProfile);
        ClearBlocks();
        SelectionDialogTest::TearDown();
    }
    static void ClearBlocks()
    {
        // The last name lies one level above the folder. The automatic test checks that no such
        // file appears, so a leftover would spoil it.
        for (const char* name : {"条件选股.blk", "x.blk", "..\\x.blk"})
            kx::DeleteFilePath(std::string(kBlockFolder) + name);
    }

    CDlgConditionSelStock& Open(CDlgConditionSelStock::Mode mode = CDlgConditionSelStock::kSelectionMode,
                                UINT templateId = CDlgConditionSelStock::kSelectionTemplate)
    {
        ExpressRequest request = HostRequest(0x900);
        dialog = std::make_unique<CDlgConditionSelStock>(nullptr, &request, mode, templateId, kProfile);
        // The path is set before Create so that the window fills its tree from the test's file.
        // The host gets the handle after Create, since there is none before.
        dialog->SetUnionPath(unionPath);
        EXPECT_TRUE(dialog->Create(templateId, nullptr));
        dialog->ShowWindow(SW_SHOW);
        host->notifyWindow = dialog->m_hWnd;
        return *dialog;
    }
    CFormulaTree& Tree() { return *dialog->Tabs().GetTree(); }
    CComboBox& Combo(int id) { return *static_cast<CComboBox*>(dialog->GetDlgItem(id)); }
    std::string Text(int id)
    {
        std::string text;
        dialog->GetDlgItemText(id, text);
        return text;
    }
    // Clicks the middle of the button as a user does. The same button starts and stops, so a
    // second call during a run asks to abort it.
    void ClickRun()
    {
        CRect button;
        dialog->GetDlgItem(IDOK)->GetClientRect(&button);
        kxtest::Click(dialog->GetDlgItem(IDOK)->m_hWnd, button.CenterPoint());
    }
    // Chooses MACD's DIF crossing above DEA.
    void ChooseMacdCross()
    {
        // The order matters: the formula fills the list of lines, and the line and the comparison
        // decide what the operand list offers. SetCurSel sends no CBN_SELCHANGE, so each change is
        // announced by hand. Operand 0 is DEA because the chosen line, DIF, is left out.
        Tree().SelectByData(macd);
        Combo(ConditionControls::kLine).SetCurSel(0);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(ConditionControls::kLine, CBN_SELCHANGE),
                            LPARAM(Combo(ConditionControls::kLine).m_hWnd.id));
        Combo(ConditionControls::kCompare).SetCurSel(UnionCompare::kCrossAbove);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(ConditionControls::kCompare, CBN_SELCHANGE),
                            LPARAM(Combo(ConditionControls::kCompare).m_hWnd.id));
        Combo(ConditionControls::kOperand1).SetCurSel(0);
    }
    // Marks stocks 0, step, 2 * step and so on: (20, 12) gives 0 to 220 of the host's 240. It adds
    // to what is there, so a test that runs twice clears hits first; a count of 0 adds nothing.
    void HitEvery(size_t step, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            host->hits.insert(i * step);
    }
    // The result of the read is ignored, so a file that is not there comes back as an empty
    // string.
    std::string BlockBytes(const char* name = "条件选股.blk")
    {
        std::string bytes;
        kx::ReadWholeFile(std::string(kBlockFolder) + name, bytes);
        return bytes;
    }
    // The status line of a running selection follows its rows from the window's timer.
    bool ShowsStatus(const std::string& status)
    {
        return KxPumpMessagesUntil([&] { return Text(CDlgConditionSelStock::kStatus) == status; }, 2000);
    }
    // Ended as a modal dialog ends; a modeless one is hidden by it.
    bool DialogEnded()
    {
        return KxPumpMessagesUntil([this] { return !dialog->m_hWnd || !dialog->IsWindowVisible(); }, 5000);
    }

    std::unique_ptr<CDlgConditionSelStock> dialog;
};

TEST_F(ConditionSelection, RunByClicksWritesTheBlockShowsItAndCloses)
{
    HitEvery(20, 12);
    Open();
    ChooseMacdCross();
    EXPECT_EQ(Text(ConditionControls::kOperand1), "DEA") << "the other line is offered as an operand";
    ClickRun();
    EXPECT_EQ(Text(IDOK), "中止选股&Z");
    EXPECT_FALSE(dialog->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    ASSERT_TRUE(host->FinishRun());

    // The bits under 0x0700 tell the jobs apart: 0x0100 here, 0x0200 for a stored combination and
    // 0x0400 for ranking.
    EXPECT_EQ(host->lastRequest.flags & 0x0700, 0x0100) << "one single condition";
    EXPECT_TRUE(host->lastRequest.flags & 0x0040) << "the profile's default marks hits";
    const UnionItem& item = dialog->ConditionItem();
    EXPECT_EQ(item.formulaName, "MACD");
    EXPECT_EQ(item.kind, 1);
    EXPECT_EQ(item.period, 6);
    EXPECT_EQ(item.lineName, "DIF");
    EXPECT_EQ(item.compare.op, UnionCompare::kCrossAbove);
    EXPECT_EQ(item.compare.operand1, "DEA");
    EXPECT_NE(host->lastRequest.endDate, 0) << "today when unset";

    // int32 888, then the twelve codes in hit order.
    std::string expected(4, '\0');
    const uint32_t mark = 888;
    std::memcpy(expected.data(), &mark, 4);
    for (size_t i = 0; i < 12; ++i) {
        // The same step as in HitEvery above. The codes are compared as raw structures, so a
        // change to the layout of StockCode changes the file format and fails here.
        const StockCode code = host->stocks[i * 20]->code;
        expected.append(reinterpret_cast<const char*>(&code), sizeof code);
    }
    EXPECT_EQ(BlockBytes(), expected);
    ASSERT_FALSE(host->dragData.empty());
    EXPECT_EQ(host->dragData.back().first, 4101u);
    EXPECT_TRUE(host->quorMain.empty()) << "no field column for a formula";
    EXPECT_TRUE(DialogEnded());
}

TEST_F(ConditionSelection, FieldCriterionStoresTheIdAndAsksForItsColumn)
{
    HitEvery(1, 2);
    Open();
    // The root itself is selected, not an entry below it; the field is then chosen in the line
    // list.
    Tree().SelectItem(dialog->Tabs().FindRoot(CFormulaSelTab::kFieldRoot));
    EXPECT_EQ(dialog->CriterionKind(), 18);
    CComboBox& fieldList = Combo(ConditionControls::kLine);
    std::vector<std::string> names;
    // The separator is an ordinary row of the list, so it takes up an index and is counted like a
    // field.
    for (int row = 0; row < fieldList.GetCount(); ++row) {
        std::string name;
        fieldList.GetLBText(row, name);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"总股本", "流通股本", "每股收益", "---------------", "最新价"}));
    EXPECT_EQ(Text(ConditionControls::kLine), "总股本") << "11151 preselected";
    EXPECT_EQ(Combo(ConditionControls::kCompare).GetCount(), 4);
    dialog->SetDlgItemText(ConditionControls::kOperand1, "100000");
    ClickRun();
    ASSERT_TRUE(host->FinishRun());

    // The list shows the field's name, but the condition stores its number as text. The same
    // number goes to the host when the column is asked for.
    EXPECT_EQ(dialog->ConditionItem().lineName, "11151");
    EXPECT_EQ(dialog->ConditionItem().compare.operand1, "100000");
    ASSERT_EQ(host->quorMain.size(), 1u);
    EXPECT_EQ(host->quorMain[0], (std::pair<WPARAM, LPARAM>{g_msgGetQuorMain + 4, 11151}));
}

TEST_F(ConditionSelection, UnnamedLineIsOfferedAsTheFirstAndStoredEmpty)
{
    HitEvery(1, 1);
    Open();
    Tree().SelectByData(plain);
    EXPECT_EQ(Text(ConditionControls::kLine), "第1条指标线");
    ClickRun();
    ASSERT_TRUE(host->FinishRun());
    // The text in the list is a label for display; storing it would make the condition look for a
    // line of that name.
    EXPECT_EQ(dialog->ConditionItem().lineName, "");
}

// Runs that end without a block: no hits, and ranking (whose rows carry
// ranking values, never hits). The older block stays and the window stays.
TEST_F(ConditionSelection, RunsWithoutHitsKeepTheOlderBlockAndStayOpen)
{
    struct Row {
        CDlgConditionSelStock::Mode mode;
        size_t hits;
        uint16_t jobBit;
    };
    for (const Row& row : {Row{CDlgConditionSelStock::kSelectionMode, 0, 0x0100},
                           Row{CDlgConditionSelStock::kRankingMode, 5, 0x0400}}) {
        // The folder must exist before the older block can be written into it.
        kx::CreateFolderChain(kBlockFolder);
        ASSERT_TRUE(kx::ReplaceFileAtomically(std::string(kBlockFolder) + "条件选股.blk", "older"));
        // Hits of the previous row would otherwise remain, because HitEvery adds to the set.
        host->hits.clear();
        HitEvery(3, row.hits);
        Open(row.mode);
        Tree().SelectByData(macd);
        ClickRun();
        ASSERT_TRUE(host->FinishRun());
        // The condition is never met, so this pumps for the full 50 ms. A close posted at the end
        // of the run would take effect here, before visibility is checked.
        KxPumpMessagesUntil([] { return false; }, 50);
        EXPECT_EQ(host->lastRequest.flags & 0x0700, row.jobBit);
        EXPECT_EQ(BlockBytes(), "older") << int(row.mode);
        EXPECT_TRUE(dialog->IsWindowVisible()) << int(row.mode);
        EXPECT_EQ(Text(IDOK), "执行选股&Z");
        // rfind from position 0 tests for a prefix; the counts that follow are left open.
        EXPECT_EQ(Text(CDlgConditionSelStock::kStatus).rfind("选股完成!", 0), 0u) << Text(CDlgConditionSelStock::kStatus);
        // The next round's Open replaces the dialog object, so its window has to be gone by then.
        dialog->DestroyWindow();
    }
}

TEST_F(ConditionSelection, AbortIsConfirmedAndReportedAtTheEnd)
{
    HitEvery(1, 3);
    // The worker stops before row 10, so rows 0 to 9 have been reported and the three hits are
    // among them. The share is taken of all 240 stocks, not of the ten done: 3 / 240 is 1.25%.
    host->pauseBefore = 10;
    Open();
    Tree().SelectByData(macd);
    ClickRun();
    ASSERT_TRUE(KxPumpMessagesUntil([this] { return host->IsPaused(); }, 5000));
    EXPECT_TRUE(ShowsStatus("选中数: 3,选中比例: 1.25%"));
    dialog->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(dialog->IsWindowVisible()) << "no closing while the program reads the request";

    // The hook answers with the value set at the time of the box, so it can change between two
    // clicks.
    boxAnswer = IDNO;
    ClickRun();
    EXPECT_EQ(Text(IDOK), "中止选股&Z") << "No keeps the run";
    boxAnswer = IDYES;
    ClickRun();
    EXPECT_EQ(boxes.back(), "是否中止选股？");
    // Yes sends the stop request and puts the label back at once, but the button stays disabled.
    // The worker may still be reading the request, and a new run must not start over it.
    EXPECT_EQ(host->Codes().back(), FakeSelectionHost::kStop);
    EXPECT_EQ(Text(IDOK), "执行选股&Z");
    EXPECT_FALSE(dialog->GetDlgItem(IDOK)->IsWindowEnabled()) << "until the program reports the end";

    ASSERT_TRUE(host->FinishRun());
    EXPECT_EQ(Text(CDlgConditionSelStock::kStatus).rfind("选股中止!", 0), 0u);
    EXPECT_TRUE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());
}

TEST_F(ConditionSelection, UnusableCriteriaAndRefusedRuns)
{
    Open();
    // The root stands for no combination, so there is nothing to run, and the window must say so
    // before it asks the host.
    Tree().SelectItem(dialog->Tabs().FindRoot(CFormulaSelTab::kCombinationRoot));
    ClickRun();
    EXPECT_EQ(boxes, (std::vector<std::string>{"请设置合理的条件!"}));
    EXPECT_TRUE(host->Codes().empty() || host->Codes().back() != FakeSelectionHost::kRun);

    // The host is asked this time and declines. The window has to take back its running state by
    // itself, since no end of a run will be reported.
    host->refuseRun = true;
    Tree().SelectByData(macd);
    ClickRun();
    EXPECT_EQ(host->Codes().back(), FakeSelectionHost::kRun);
    EXPECT_FALSE(dialog->GetDlgItem(CDlgConditionSelStock::kProgress)->IsWindowVisible());
    EXPECT_EQ(Text(IDOK), "执行选股&Z");
}

TEST_F(ConditionSelection, QuoteUpdateFollowsOnlyItsOwnAnswers)
{
    Open();
    dialog->SendMessage(WM_COMMAND, CDlgConditionSelStock::kUpdateQuotes, 0);
    ASSERT_EQ(host->Codes().back(), FakeSelectionHost::kUpdateQuotes);
    // The request is read after the command has returned, so it must outlive the handler. Its
    // block list is the dialog's own Ranges, not a copy.
    const auto* request = reinterpret_cast<const CalcRequest*>(host->compileData.back().second);
    EXPECT_EQ(request->blockList, &dialog->Ranges());
    CWnd* bar = dialog->GetDlgItem(CDlgConditionSelStock::kProgress);
    EXPECT_TRUE(bar->IsWindowVisible());

    // Builds the start of an answer: the type in the first two bytes and the requester's window
    // number at offset 4. With a total of 100 the current length reads as a percentage, so 40
    // moves the bar to 0.4.
    const auto notice = [&](uint16_t type, uint32_t requester, int32_t current) {
        uint8_t packet[16] = {};
        std::memcpy(packet, &type, 2);
        std::memcpy(packet + 4, &requester, 4);
        CommNotify notify{};
        notify.kind = 32;
        notify.data = packet;
        notify.totalLength = 100;
        notify.currentLength = current;
        dialog->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
    };
    const CColorProgressCtrl& progress = dialog->ProgressBar();
    notice(0x0201, dialog->m_hWnd.id + 7, 50);
    EXPECT_FLOAT_EQ(progress.m_fPosition, 0.0f) << "another requester's answer";
    notice(0x0201, dialog->m_hWnd.id, 40);
    EXPECT_FLOAT_EQ(progress.m_fPosition, 0.4f);
    // A current length equal to the total ends the update and hides the bar.
    notice(0x0201, dialog->m_hWnd.id, 100);
    EXPECT_FALSE(bar->IsWindowVisible());

    host->updateAnswer = 0;
    dialog->SendMessage(WM_COMMAND, CDlgConditionSelStock::kUpdateQuotes, 0);
    EXPECT_FALSE(bar->IsWindowVisible()) << "nothing started";
}

// The automatic variant over one stored combination whose name is no file
// name: it runs a second after checking and again after both intervals;
// only the common block is written; unchecking stops it.
TEST_F(ConditionSelection, AutomaticVariantRunsEachStoredCombinationOnTimers)
{
    // Both intervals are written before Open and kept short, so that a second run fits well inside
    // the wait below.
    WritePrivateProfileString("选股-时间-股票范围-选项", "选股之间间隔时间", "50", kProfile);
    WritePrivateProfileString("选股-时间-股票范围-选项", "下次自动选股间隔时间", "200", kProfile);
    UnionConditionList stored;
    stored.push_back(std::make_unique<UnionCondition>());
    stored[0]->name = "..\\x";
    stored[0]->groups.push_back(std::make_unique<UnionGroup>());
    stored[0]->groups[0]->items.push_back(std::make_unique<UnionItem>());
    ASSERT_TRUE(kx::ReplaceFileAtomically(unionPath, FormatUnionFile(stored)));
    HitEvery(10, 2);

    Open(CDlgConditionSelStock::kSelectionMode, CDlgConditionSelStock::kAutomaticTemplate);
    EXPECT_EQ(dialog->Tabs().GetItemCount(), 1);
    const auto runs = [this] {
        const std::vector<WPARAM> codes = host->Codes();
        return std::count(codes.begin(), codes.end(), WPARAM(FakeSelectionHost::kRun));
    };
    // CheckDlgButton changes the mark without telling the window, so the command is sent
    // separately, here and when unchecking.
    dialog->CheckDlgButton(CDlgConditionSelStock::kAutoRun, BST_CHECKED);
    dialog->SendMessage(WM_COMMAND, CDlgConditionSelStock::kAutoRun, 0);
    EXPECT_FALSE(KxPumpMessagesUntil([&] { return runs() > 0; }, 700)) << "the first run waits a second";
    // Also waits until the host is idle, so that the status and the block belong to a finished
    // run.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return runs() >= 2 && !host->IsRunning(); }, 10000));
    EXPECT_EQ(host->lastRequest.flags & 0x0700, 0x0200);
    EXPECT_EQ(Text(CDlgConditionSelStock::kStatus), "[..\\x] 选中数: 2,选中比例: 0.83%");
    // After at least two runs the block still holds one mark and two codes, which shows that each
    // run rewrites the file instead of appending.
    EXPECT_EQ(BlockBytes().size(), 4u + 2 * sizeof(StockCode));
    EXPECT_TRUE(BlockBytes("..\\x.blk").empty());

    dialog->CheckDlgButton(CDlgConditionSelStock::kAutoRun, BST_UNCHECKED);
    dialog->SendMessage(WM_COMMAND, CDlgConditionSelStock::kAutoRun, 0);
    // Counted after unchecking. The 600 ms that follow are longer than both intervals together, 50
    // + 200, so a timer left running would show up as another run.
    const auto settled = runs();
    EXPECT_FALSE(KxPumpMessagesUntil([&] { return runs() > settled; }, 600));
}

// "新建组合&N" through the combination editor and the condition picker
// in item-edit mode: the new combination joins the tree and Union.exp.
TEST_F(ConditionSelection, NewCombinationIsEditedShownAndSaved)
{
    Open();
    Tree().SelectItem(dialog->Tabs().FindRoot(CFormulaSelTab::kCombinationRoot));
    // Both drivers must be in place before the command below, because its SendMessage returns only
    // when the editor has closed. The editor's driver sends kAdd, which blocks in the picker's own
    // modal loop; there this driver chooses MACD and presses OK, and the editor's driver goes on
    // to its IDOK.
    kxtest::ModalLoopDriver pickItem([] { return Active<CDlgSelectCondition>() != nullptr; }, [this] {
        CDlgSelectCondition* picker = Active<CDlgSelectCondition>();
        picker->Tabs().GetTree()->SelectByData(macd);
        picker->SendMessage(WM_COMMAND, IDOK, 0);
    });
    kxtest::ModalLoopDriver edit([] { return Active<CDlgUnionEdit>() != nullptr; }, [] {
        CDlgUnionEdit* editor = Active<CDlgUnionEdit>();
        editor->SetDlgItemText(CDlgUnionEdit::kName, "金叉组合");
        editor->SendMessage(WM_COMMAND, CDlgUnionEdit::kAdd, 0);
        editor->SendMessage(WM_COMMAND, IDOK, 0);
    });
    dialog->SendMessage(WM_COMMAND, CDlgConditionSelStock::kNewCombination, 0);
    ASSERT_TRUE(edit.Acted() && pickItem.Acted());

    // The new combination must be the selected item, so it is looked up through the selection and
    // not by position.
    const HTREEITEM added = Tree().GetSelectedItem();
    const UnionCondition* condition = dialog->Tabs().CombinationAt(added);
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->name, "金叉组合");
    ASSERT_EQ(condition->groups[0]->items.size(), 1u);
    EXPECT_EQ(condition->groups[0]->items[0]->formulaName, "MACD");
    EXPECT_EQ(Text(CDlgConditionSelStock::kHeading), "选出满足下列组合条件的股票:");
    const UnionFileContents stored = ReadUnionFile(unionPath);
    ASSERT_EQ(stored.conditions.size(), 1u) << "saved at once";
    EXPECT_EQ(stored.conditions[0]->name, "金叉组合");
}

// "修改组合&G" that leaves the combination without items removes it from
// the tree and from Union.exp.
TEST_F(ConditionSelection, CombinationEditedEmptyIsRemoved)
{
    UnionConditionList stored;
    stored.push_back(std::make_unique<UnionCondition>());
    stored[0]->name = "单项";
    stored[0]->groups.push_back(std::make_unique<UnionGroup>());
    stored[0]->groups[0]->items.push_back(std::make_unique<UnionItem>());
    ASSERT_TRUE(kx::ReplaceFileAtomically(unionPath, FormatUnionFile(stored)));
    Open();
    const HTREEITEM root = dialog->Tabs().FindRoot(CFormulaSelTab::kCombinationRoot);
    Tree().SelectItem(Tree().GetChildItem(root));
    EXPECT_TRUE(dialog->GetDlgItem(CDlgConditionSelStock::kModifyCombination)->IsWindowVisible());

    // As above, the driver is created before the command that opens the modal editor. It removes
    // the combination's single item and then confirms with OK, which leads to the question about
    // deleting.
    kxtest::ModalLoopDriver edit([] { return Active<CDlgUnionEdit>() != nullptr; }, [] {
        CDlgUnionEdit* editor = Active<CDlgUnionEdit>();
        auto* tree = static_cast<CTreeCtrl*>(editor->GetDlgItem(CDlgUnionEdit::kTree));
        tree->SelectItem(tree->GetChildItem(tree->GetRootItem()));
        editor->SendMessage(WM_COMMAND, CDlgUnionEdit::kRemove, 0);
        editor->SendMessage(WM_COMMAND, IDOK, 0);
    });
    dialog->SendMessage(WM_COMMAND, CDlgConditionSelStock::kModifyCombination, 0);
    ASSERT_TRUE(edit.Acted());
    EXPECT_EQ(boxes, std::vector<std::string>{"组合条件为空，确认是否删除？"});
    EXPECT_FALSE(Tree().GetChildItem(root));
    EXPECT_TRUE(ReadUnionFile(unionPath).conditions.empty());
}

TEST_F(ConditionSelection, RankingOffersOnlyIndicators)
{
    Open(CDlgConditionSelStock::kRankingMode);
    std::vector<std::string> roots;
    // Walks the top level alone; the kinds of criteria are the roots of the tree.
    for (HTREEITEM item = Tree().GetRootItem(); item; item = Tree().GetNextSiblingItem(item))
        roots.push_back(Tree().GetItemText(item));
    EXPECT_EQ(roots, std::vector<std::string>{"技术指标"});
    EXPECT_FALSE(dialog->GetDlgItem(CDlgConditionSelStock::kAddToBlock)->IsWindowVisible());
    Tree().SelectByData(macd);
    EXPECT_EQ(Text(CDlgConditionSelStock::kHeading), "按下面条件对指标进行排序:");
    EXPECT_FALSE(dialog->GetDlgItem(ConditionControls::kCompare)->IsWindowVisible()) << "ranking compares nothing";
}

// A row per security is counted on the calculation's thread, which does not
// wait for the window's thread; the window shows the count from its own
// thread while the run lasts, and every row is in the block at the end.
TEST_F(ConditionSelection, RowsAreCountedWithoutTheWindowsThread)
{
    HitEvery(10, 12);
    // The twelve hits are stocks 0 to 110, so all of them are counted before the pause at 180.
    host->pauseBefore = 180;
    Open();
    ChooseMacdCross();
    ClickRun();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Sleeps instead of pumping on purpose. If a row were reported by SendMessage to the window,
    // the worker would block on it and never reach row 180, and the deadline would end the loop.
    while (!host->IsPaused() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // no messages pumped meanwhile
    ASSERT_TRUE(host->IsPaused()) << "180 rows went through while this thread did not pump";
    EXPECT_TRUE(ShowsStatus("选中数: 12,选中比例: 5.00%"));
    // The bar counts rows done, not hits: 180 of 240 is 0.75, while the status shows 12 of 240, or
    // 5.00%.
    EXPECT_FLOAT_EQ(dialog->ProgressBar().m_fPosition, 180.0f / 240.0f);
    ASSERT_TRUE(host->FinishRun());
    EXPECT_EQ(BlockBytes().size(), 4 + 12 * sizeof(StockCode));
    EXPECT_EQ(Text(CDlgConditionSelStock::kStatus), "选股完成!选中数: 12,选中比例: 5.00%");
}

TEST_F(ConditionSelection, PictureOfARunInProgress)
{
    HitEvery(8, 12);
    // The hits are stocks 0 to 88, all before row 96, so the picture shows the full count with the
    // bar at 96 of 240. The run stays paused to the end of the test, and TearDown finishes it.
    host->pauseBefore = 96;
    Open();
    ChooseMacdCross();
    ClickRun();
    ASSERT_TRUE(KxPumpMessagesUntil([this] { return host->IsPaused(); }, 5000));
    EXPECT_TRUE(ShowsStatus("选中数: 12,选中比例: 5.00%"));
    for (const int id : {CDlgConditionSelStock::kModifyFormula, CDlgConditionSelStock::kFindFormula,
                         CDlgConditionSelStock::kSettings})
        EXPECT_FALSE(dialog->GetDlgItem(id)->IsWindowEnabled()) << id;
    // Gives pending paint messages 100 ms to be handled, so that the capture shows the current
    // state.
    KxPumpMessagesUntil([] { return false; }, 100);
    const auto picture = kxtest::CaptureWindow(dialog->m_hWnd);
    EXPECT_TRUE(KxSavePictureFile(picture->bitmap, (kx::GetProgramFolder() + "condition-selection.png").c_str(),
                                  KxPictureFormat::Png));
}

}  // namespace
