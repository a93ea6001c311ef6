// The alarm manager on a fake host: starting and stopping, hits from the
// host's alarm thread, the answered codes, hiding, and the saved files.
#include "AlarmTestSupport.h"

#include <AlarmBlockResources.h>
#include <DlgAlarmMan.h>
#include <GuiTestSupport.h>
#include <RegisteredMessages.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

using namespace alarm_test;

namespace {

// Builds two groups with one item each. Their order shows in the numbered text, where the groups
// become 1 and 2 and their items 1.1 and 2.1.
std::unique_ptr<UnionCondition> TwoGroupCondition()
{
    auto condition = std::make_unique<UnionCondition>();
    condition->name = "放量突破";
    for (const char* text : {"下列条件同时成立", "下列条件之一成立"}) {
        auto group = std::make_unique<UnionGroup>();
        group->description = text;
        auto item = std::make_unique<UnionItem>();
        item->formulaName = "VOL";
        item->kind = 17;
        item->lineName = "VOLUME";
        group->items.push_back(std::move(item));
        condition->groups.push_back(std::move(group));
    }
    return condition;
}

// The fixture drives the manager through its window messages and checks what it shows, answers and
// asks of the fake host. The condition editor is replaced by a function that fills in `next`, so
// conditions can be added without a dialog.
class AlarmManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = kx::GetProgramFolder() + "alarm-manager-test/";
        ::CreateDirectory(folder.c_str());
        // Files left by an earlier run would be loaded on opening and spoil the counts and row
        // numbers.
        for (const char* name : {"AlarmCondition.dat", "AlarmInfo.dat"})
            kx::DeleteFilePath(folder + name);
        shoreBank = host.AddStock("000001", 0x1101, "屏岸银行");
        puFanBank = host.AddStock("600000", 0x1201, "蒲帆银行");
        hillBank = host.AddStock("600036", 0x1201, "昭山银行");
        // AlarmRunning and AlarmCalcPeriod are global and outlast a test, so each test sets them
        // anew.
        AlarmRunning = 0;
        AlarmCalcPeriod = 5;
        // Stands in for the editor dialog. It captures this fixture, so TearDown has to put the
        // default dialogs back before the fixture goes away.
        CDlgAlarmMan::NestedDialogs().editCondition = [this](CDlgAlarmMan&, AlarmCondition& condition,
                                                              const StockCodeInfo* stock, bool) {
            // An empty name plays a cancelled editor: nothing is filled in and false is returned.
            if (next.name.empty())
                return false;
            condition.name = next.name;
            condition.stocks = next.stocks;
            // A stock handed over by the manager comes after those in `next`. With an empty
            // `next.stocks` the condition watches just that one.
            if (stock)
                condition.stocks.push_back(stock);
            condition.block = next.block;
            condition.flags = next.flags;
            // The kind and the content have to agree: a combination gets a union, anything else a
            // single item.
            condition.kind = next.combination ? AlarmCondition::kCombination : AlarmCondition::kSingleItem;
            if (next.combination)
                condition.SetUnion(TwoGroupCondition());
            else {
                auto item = std::make_unique<UnionItem>();
                item->formulaName = "MACD";
                item->kind = 1;
                condition.SetItem(std::move(item));
            }
            return true;
        };
    }
    // The manager goes first, while host and fixture are still there, because closing it saves its
    // files and sends requests to the host.
    void TearDown() override
    {
        manager.reset();
        CDlgAlarmMan::NestedDialogs() = CDlgAlarmMan::DefaultDialogs();
        AlarmRunning = 0;
    }

    // The constructor creates the window itself, so there is no separate Create call. Opening
    // again on the same folder reads back what the last manager saved.
    void Open()
    {
        manager = std::make_unique<CDlgAlarmMan>(nullptr, folder);
        ASSERT_TRUE(::IsWindow(manager->m_hWnd));
    }
    // Fills `next` and then sends the add command. SendMessage returns after the command has been
    // handled, so the condition exists when Add returns.
    void Add(const std::string& name, std::vector<const StockCodeInfo*> stocks, uint16_t flags = kAlarmInitialFlags,
             bool combination = false, std::string block = {})
    {
        // The values follow the order of the struct, with the block before the flags, and not the
        // order of the parameters.
        next = {name, std::move(stocks), std::move(block), flags, combination};
        Command(CDlgAlarmMan::kAdd);
    }
    void Command(UINT id) { manager->SendMessage(WM_COMMAND, id, 0); }
    // Sends a code the way other windows do, with the code in wParam and its argument in lParam,
    // and returns the manager's answer.
    LRESULT Code(WPARAM code, LPARAM argument) { return manager->SendMessage(g_msgCompileData, code, argument); }
    CListCtrl& List(UINT id) { return *static_cast<CListCtrl*>(manager->GetDlgItem(id)); }
    std::string Cell(UINT list, int row, int column) { return List(list).GetItemText(row, column); }
    std::string Text(UINT id)
    {
        std::string text;
        manager->GetDlgItemText(id, text);
        return text;
    }
    // Reports a hit as the host would and returns the answer: the flags of the condition, or -1
    // when the hit is refused. Codes starting with 6 get the market value that SetUp gave those
    // stocks.
    LRESULT Hit(int index, const std::string& code, std::string description = "金叉", int32_t time = 5010930)
    {
        // Starts from a fresh record, since the manager writes into it and an earlier name or text
        // must not carry over.
        hostHit = AlarmHit{};
        hostHit.time = time;
        hostHit.stock = MakeCode(code, code[0] == '6' ? 0x1201 : 0x1101);
        hostHit.description = std::move(description);
        hostHit.conditionIndex = index;
        return Code(CDlgAlarmMan::kRecordHit, reinterpret_cast<LPARAM>(&hostHit));
    }

    // What the replaced editor will enter. Until a test sets a name, adding counts as cancelled.
    struct NextCondition {
        std::string name;
        std::vector<const StockCodeInfo*> stocks;
        std::string block;
        uint16_t flags = kAlarmInitialFlags;
        bool combination = false;
    } next;
    FakeAlarmHost host;
    const StockCodeInfo* shoreBank = nullptr;
    const StockCodeInfo* puFanBank = nullptr;
    const StockCodeInfo* hillBank = nullptr;
    std::string folder;
    std::unique_ptr<CDlgAlarmMan> manager;
    // Kept as a member so that a test can read what the manager wrote into the record during the
    // call.
    AlarmHit hostHit;
    std::vector<std::string> boxes;
    // Answers message boxes with IDOK and keeps their texts, so no box waits for a user. It is
    // declared after `boxes`, which therefore still exists while the hook does.
    KxCommonDialogHookScope boxHook{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
};

}  // namespace

// Opening sends the host one request, carrying the manager's own address. Settings without a
// chosen condition ends in a message box.
TEST_F(AlarmManager, NewManagerIsEmptyAndRegistersWithTheHost)
{
    Open();
    std::string caption;
    manager->GetWindowText(caption);
    EXPECT_EQ(caption, "预警");
    EXPECT_EQ(Text(CDlgAlarmMan::kStartStop), "启动预警");
    EXPECT_EQ(List(CDlgAlarmMan::kConditionList).GetItemCount(), 0);
    EXPECT_EQ(host.Codes(), std::vector<WPARAM>{CDlgAlarmMan::kHostRegister});
    EXPECT_EQ(host.requests[0].argument, reinterpret_cast<LPARAM>(manager.get()));
    EXPECT_EQ(manager->Options(), kAlarmInitialOptions);

    Command(CDlgAlarmMan::kSettings);
    EXPECT_EQ(boxes, std::vector<std::string>{"请先选择一个预警条件!"});
}

// Both conditions watch after the start. A hit then clears the watching bit of the one without the
// keep-watching bit, and the answer tells the host so through the returned flags.
TEST_F(AlarmManager, StartWatchesActivatedConditionsAndAHitStopsOneWithoutKeepWatching)
{
    Open();
    constexpr uint16_t kStopAfterHit = kAlarmInitialFlags & ~kAlarmKeepWatching;
    Add("MACD金叉系统", {shoreBank}, kStopAfterHit);
    Add("放量突破", {puFanBank});
    ASSERT_EQ(manager->RunList().size(), 2u);
    // Drops what opening and adding sent, so that the codes below belong to the start alone.
    host.requests.clear();

    Command(CDlgAlarmMan::kStartStop);
    EXPECT_EQ(Text(CDlgAlarmMan::kStartStop), "关闭预警");
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 0, 4), "预警中...");
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 1, 4), "预警中...");
    ASSERT_EQ(host.Codes(), std::vector<WPARAM>{CDlgAlarmMan::kHostResume});
    // The host gets the address of the manager's own run list, not of a copy.
    EXPECT_EQ(host.requests[0].argument, reinterpret_cast<LPARAM>(&manager->RunList()));
    EXPECT_FALSE(manager->GetDlgItem(CDlgAlarmMan::kSettings)->IsWindowEnabled());

    // Without the keep-watching bit the first stops, the second keeps on.
    EXPECT_EQ(Hit(0, "000001"), kStopAfterHit & ~kAlarmWatching);
    // The stopped condition still counts its hit, so its state and its count change together.
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 0, 4), "预警停止");
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 0, 3), "1");
    EXPECT_EQ(Hit(1, "600000") & kAlarmWatching, kAlarmWatching);
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 1, 4), "预警中...");
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 1, 3), "1");

    ASSERT_EQ(manager->Hits().size(), 2u);
    EXPECT_EQ(Cell(CDlgAlarmMan::kHitList, 0, 0), "000001");
    EXPECT_EQ(Cell(CDlgAlarmMan::kHitList, 0, 1), "MACD金叉系统");
    EXPECT_EQ(Cell(CDlgAlarmMan::kHitList, 0, 2), "05-01 09:30");
    EXPECT_EQ(Cell(CDlgAlarmMan::kHitList, 0, 3), "");
    // Hit() leaves the name empty; the manager fills it into the host's record from the condition
    // index, here 1.
    EXPECT_EQ(hostHit.conditionName, "放量突破");

    // Index 7 with two conditions and a null record are both refused with -1.
    EXPECT_EQ(Hit(7, "000001"), -1);
    EXPECT_EQ(Code(CDlgAlarmMan::kRecordHit, 0), -1);
}

// Activation belongs to the condition, `enabled` to its entry in the run list. Stopping clears
// `enabled` everywhere but leaves activation alone, so the next start gives 1, 1, 0 again and not
// 1, 1, 1.
TEST_F(AlarmManager, StopKeepsActivationAndStartReenablesExactlyTheActivated)
{
    Open();
    Add("A", {shoreBank});
    Add("B", {puFanBank});
    // C starts with neither activated nor watching set and has to stay off through each start.
    Add("C", {hillBank}, kAlarmInitialFlags & ~(kAlarmActivated | kAlarmWatching));
    Command(CDlgAlarmMan::kStartStop);
    // Reads the run list anew at each call, in its order, so one lambda serves before and after a
    // change.
    const auto enabled = [&] {
        std::vector<int32_t> flags;
        for (const AlarmRunEntry* entry : manager->RunList())
            flags.push_back(entry->enabled);
        return flags;
    };
    EXPECT_EQ(enabled(), (std::vector<int32_t>{1, 1, 0}));

    host.requests.clear();
    Command(CDlgAlarmMan::kMenuStop);
    EXPECT_EQ(host.Codes(), (std::vector<WPARAM>{CDlgAlarmMan::kHostPause, CDlgAlarmMan::kHostStopSound}));
    // The argument of the pause request tells the cases apart: 0 for a stop, the manager's address
    // around a change of the run list, and 1 when closing.
    EXPECT_EQ(host.requests[0].argument, 0);
    EXPECT_EQ(enabled(), (std::vector<int32_t>{0, 0, 0}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, row, 4), "预警停止");

    Command(CDlgAlarmMan::kStartStop);
    EXPECT_EQ(enabled(), (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 2, 4), "预警停止");

    // While running every change of the run list is bracketed by 26 and 25.
    host.requests.clear();
    // The screen command works on the selected condition, so A is selected first. Screening it
    // turns 1, 1, 0 into 0, 1, 0.
    Code(CDlgAlarmMan::kSelectCondition, 0);
    Command(CDlgAlarmMan::kMenuScreenCurrent);
    EXPECT_EQ(host.Codes(), (std::vector<WPARAM>{CDlgAlarmMan::kHostPause, CDlgAlarmMan::kHostResume}));
    EXPECT_EQ(host.requests[0].argument, reinterpret_cast<LPARAM>(manager.get()));
    EXPECT_EQ(enabled(), (std::vector<int32_t>{0, 1, 0}));
    // The lower-case name finds C, as names are matched without regard to case. Activating it
    // during a run enables its entry at once.
    const std::string third = "c";
    EXPECT_EQ(Code(CDlgAlarmMan::kActivateNamed, reinterpret_cast<LPARAM>(&third)), 1);
    EXPECT_EQ(enabled(), (std::vector<int32_t>{0, 1, 1}));
}

// An empty description is replaced by the numbered text of the groups, but only in the host's
// record. The hit the manager stores stays empty, so the two must not be mixed up.
TEST_F(AlarmManager, CombinationHitWithoutDescriptionGivesTheAlarmBoxTheNumberedText)
{
    Open();
    Add("放量突破", {puFanBank}, kAlarmInitialFlags, true);
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 0, 1), "组合条件");
    Hit(0, "600000", "");
    EXPECT_EQ(hostHit.description,
              "1.下列条件同时成立\r\n1.1VOL:[VOLUME]\r\n2.下列条件之一成立\r\n2.1VOL:[VOLUME]\r\n");
    ASSERT_EQ(manager->Hits().size(), 1u);
    EXPECT_EQ(manager->Hits()[0]->description, "");
}

// Names are passed by address and compared without regard to case. An empty name or a null address
// gives -1, a found name 1 and an unknown one 0.
TEST_F(AlarmManager, AnsweredCodes)
{
    Open();
    Add("MACD金叉系统", {shoreBank});
    const std::string empty, otherCase = "macd金叉系统", unknown = "KDJ";
    EXPECT_EQ(Code(CDlgAlarmMan::kNameExists, reinterpret_cast<LPARAM>(&empty)), -1);
    EXPECT_EQ(Code(CDlgAlarmMan::kNameExists, 0), -1);
    EXPECT_EQ(Code(CDlgAlarmMan::kNameExists, reinterpret_cast<LPARAM>(&otherCase)), 1);
    EXPECT_EQ(Code(CDlgAlarmMan::kNameExists, reinterpret_cast<LPARAM>(&unknown)), 0);

    // Adding a stock works on the selected condition, so one has to be selected. The first time
    // gives 0, the same stock again 1 and a null stock -1.
    Code(CDlgAlarmMan::kSelectCondition, 0);
    EXPECT_EQ(Code(CDlgAlarmMan::kAddStock, reinterpret_cast<LPARAM>(puFanBank)), 0);
    EXPECT_EQ(Code(CDlgAlarmMan::kAddStock, reinterpret_cast<LPARAM>(puFanBank)), 1);
    EXPECT_EQ(Code(CDlgAlarmMan::kAddStock, 0), -1);
    // shoreBank and puFanBank make two; the repeated stock was not counted. The run list entry has
    // to follow, as that is what the host is given.
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 0, 2), "2支股票");
    EXPECT_EQ(manager->RunList()[0]->stocks.size(), 2u);

    EXPECT_EQ(Code(CDlgAlarmMan::kAddConditionFor, 0), -1);
    // `next` is set without the add command, because this code opens the editor itself. Its stock
    // list is empty, so hillBank can only have come from the message.
    next = {"新条件", {}, {}, kAlarmInitialFlags, false};
    EXPECT_EQ(Code(CDlgAlarmMan::kAddConditionFor, reinterpret_cast<LPARAM>(hillBank)), 1);
    ASSERT_EQ(manager->Conditions().size(), 2u);
    EXPECT_EQ(manager->Conditions()[1]->stocks, std::vector<const StockCodeInfo*>{hillBank});

    EXPECT_EQ(Code(CDlgAlarmMan::kScreenNamed, reinterpret_cast<LPARAM>(&unknown)), 0);
    EXPECT_EQ(Code(CDlgAlarmMan::kScreenNamed, reinterpret_cast<LPARAM>(&otherCase)), 1);
    // Screening by name clears the activated bit of the condition and not just its run list entry.
    EXPECT_FALSE(manager->Conditions()[0]->Is(kAlarmActivated));
    EXPECT_EQ(Code(CDlgAlarmMan::kAnalyseCondition, 0), 0);
    // Code 99 also answers 1, the value a found name gives.
    EXPECT_EQ(Code(99, 0), 1);
}

// Hiding the window marks hits as read, closing from the menu saves the conditions, and destroying
// the manager saves the hits. A second manager on the same folder must then show them all.
TEST_F(AlarmManager, HidingMarksHitsReadAndTheFilesSurviveAReopen)
{
    Open();
    Add("MACD金叉系统", {shoreBank, puFanBank});
    // A block condition has no stocks of its own; its third column shows the block's name instead
    // of a number of stocks.
    Add("放量突破", {}, kAlarmInitialFlags | kAlarmWatchBlock, true, "沪深300");
    Command(CDlgAlarmMan::kStartStop);
    Hit(0, "000001");
    Hit(1, "600036");
    manager->ShowWindow(SW_SHOW);
    // Bit 0 must still be set after showing, or the check after hiding would prove nothing.
    ASSERT_EQ(manager->Hits()[0]->flags & 1, 1);
    manager->ShowWindow(SW_HIDE);
    for (const auto& hit : manager->Hits())
        EXPECT_EQ(hit->flags & 1, 0);

    Command(CDlgAlarmMan::kMenuClose);  // saves the conditions, keeps the window
    EXPECT_TRUE(::IsWindow(manager->m_hWnd));
    EXPECT_EQ(host.Codes().back(), CDlgAlarmMan::kHostPause);
    EXPECT_EQ(host.requests.back().argument, 1);
    manager.reset();  // saves the hits and stops the host's thread

    // The first manager was started, so the global is set back to give the second the stopped
    // state that SetUp provides.
    AlarmRunning = 0;
    Open();
    ASSERT_EQ(manager->Conditions().size(), 2u);
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 0, 2), "2支股票");
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 1, 2), "沪深300");
    // The count of hits comes back as well, so a reopened manager goes on from 1.
    EXPECT_EQ(Cell(CDlgAlarmMan::kConditionList, 0, 3), "1");
    ASSERT_EQ(List(CDlgAlarmMan::kHitList).GetItemCount(), 2);
    EXPECT_EQ(Cell(CDlgAlarmMan::kHitList, 1, 1), "放量突破");

    // With option bit 0 cleared the hits are not kept.
    manager->SetOptions(kAlarmSharedSound);
    manager.reset();
    std::string bytes;
    ASSERT_TRUE(kx::ReadWholeFile(folder + "AlarmInfo.dat", bytes));
    // SetOptions replaces the whole option word, which leaves bit 0 clear. The file then holds
    // that 16-bit word and no hits.
    EXPECT_EQ(bytes, AlarmBytes().U16(kAlarmSharedSound).text);
}

// With rows 0 and 1, deleting the selected row 1 moves the selection to 0, since row 1 no longer
// exists. The run list loses its entry in the same step, which keeps condition indices valid for
// the hits that follow.
TEST_F(AlarmManager, DeleteKeepsTheSelectionInsideTheList)
{
    Open();
    Add("A", {shoreBank});
    Add("B", {puFanBank});
    Code(CDlgAlarmMan::kSelectCondition, 1);
    Command(CDlgAlarmMan::kDelete);
    EXPECT_EQ(manager->SelectedCondition(), 0);
    ASSERT_EQ(manager->Conditions().size(), 1u);
    EXPECT_EQ(manager->Conditions()[0]->name, "A");
    EXPECT_EQ(manager->RunList().size(), 1u);

    Hit(0, "000001");
    Hit(0, "000001");
    // The stored hits and the rows on screen are separate, so both are checked.
    Command(CDlgAlarmMan::kMenuDeleteAllHits);
    EXPECT_TRUE(manager->Hits().empty());
    EXPECT_EQ(List(CDlgAlarmMan::kHitList).GetItemCount(), 0);
}

// Only saving the picture is checked; the look is left to whoever opens it. The last hit arrives
// after the window is shown, the others before.
TEST_F(AlarmManager, Picture)
{
    Open();
    Add("MACD金叉系统", {shoreBank, puFanBank, hillBank});
    Add("放量突破", {}, kAlarmInitialFlags | kAlarmWatchBlock, true, "沪深300");
    Command(CDlgAlarmMan::kStartStop);
    Hit(0, "000001");
    Hit(1, "600036", "放量", 5011002);
    manager->ShowWindow(SW_SHOW);
    Hit(0, "600000", "金叉", 5011415);
    const auto picture = kxtest::CaptureWindow(manager->m_hWnd);
    EXPECT_TRUE(KxSavePictureFile(picture->bitmap, (kx::GetProgramFolder() + "alarm-manager.png").c_str(),
                                  KxPictureFormat::Png));
}
