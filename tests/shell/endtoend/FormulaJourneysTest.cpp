// The formula library's features as a user reaches them in the running
// program against the synthetic market: the program's own start-up, the
// formula library beside it, the menus and the library's windows; the local
// store holds the market's day bars as the user's earlier downloads left
// them. Nothing of the program is replaced.
#include "FrameTestSupport.h"
#include "JourneyInput.h"
#include "JourneySite.h"
#include "MenuWalk.h"
#include "ShellTestSupport.h"
#include "StoredDayBars.h"

#include <GuiTestSupport.h>

#include <BarMarks.h>
#include <DlgSelectRange.h>
#include <KxChildFrame.h>

#include <DayRecord.h>
#include <FormulaAlarmHost.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FormulaFileHeader.h>
#include <KxBaseView.h>
#include <KxGridTable.h>
#include <LocalDataFiles.h>
#include <ModalLoopDriver.h>
#include <PublicData.h>
#include <ServerSession.h>
#include <StatusWnd.h>
#include <SystemTestAnswers.h>
#include <QuoteRecord.h>
#include <QuorMessageBox.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <UnionCondition.h>
#include <Value.h>
#include <ViewCutPage.h>

#include <kxplat/Archive.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/DateTime.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/HeaderCtrl.h>
#include <kxplat/ListBox.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <QMenu>
#include <Qt>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using kxshelltest::ActiveCutPage;
using kxshelltest::ActivePicker;
using kxshelltest::ActiveWindowTitled;
using kxshelltest::LibraryFormula;
using kxshelltest::StoredDayBars;
using kxshelltest::TableOf;

constexpr uint16_t kShanghaiA = 0x1101;
constexpr uint16_t kShenzhenA = 0x1201;

kxtest::FixtureOptions WholeMarketAfterTheClose()
{
    kxtest::FixtureOptions options;
    options.market = {.seed = 31, .securities = 5000, .tradingDate = 20240105};
    options.clockMinute = 15 * 60;
    return options;
}

// A small market at ten in the morning whose clock runs a trading minute a
// second, pushing twice a second.
kxtest::FixtureOptions SmallMarketDuringTrading()
{
    kxtest::FixtureOptions options;
    options.market = {.seed = 31, .securities = 400, .tradingDate = 20240105};
    options.clockMinute = 10 * 60;
    options.speed = 60;
    options.pushInterval = 0.5;
    return options;
}

double LastAverage(const std::vector<DayRecord>& days, size_t span)
{
    const auto from = days.end() - std::ptrdiff_t(span);
    return std::accumulate(from, days.end(), 0.0, [](double sum, const DayRecord& d) { return sum + d.close; }) /
           double(span);
}

// A formula the user wrote, compiled as the library's editor leaves it, in
// the formula map the program lends the library.
CExpression* AddUserFormula(const char* name, const char* source)
{
    auto* formula = new CExpression;
    formula->SetName(name);
    formula->SetKind(1);
    formula->SetSource(source);
    GetPublicData()->m_pFormulaMap->SetAt(formula->GetKeyName(), new CExpValue(formula));
    return formula->Compile(formula->GetSource()) == 0 ? formula : nullptr;
}

// The file as the program stores it: the archive's bytes, replaced whole.
template <class Write>
bool StoreArchive(const std::string& path, Write write)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        write(ar);
        ar.Close();
    }
    const std::string_view bytes(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
    return kx::ReplaceFileAtomically(path, bytes);
}

// The visible child of the window holding the control, or null.
CWnd* VisibleChildHolding(CWnd* window, int control)
{
    for (CWnd* child = window ? window->GetWindow(GW_CHILD) : nullptr; child; child = child->GetNextWindow())
        if (child->IsWindowVisible() && child->GetDlgItem(control))
            return child;
    return nullptr;
}

// The trading system a user wrote earlier, in the formula manager's tree file
// of the trading systems as the manager saves it, there before the program
// starts: MACROSS, whose fast and slow averages N (2 to 26, 5) and M (10 to
// 49, 20) are its parameters.
// The system test's sheet in front: the window with the wizard's run button.
constexpr int kSheetNext = 12324, kSheetRun = 12325;
CWnd* ActiveSystemTestSheet()
{
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    return active && active->GetDlgItem(kSheetRun) ? active : nullptr;
}

// On the sheet's buy page, when it shows: the market's last year, as its
// bars end before the machine's today.
void TestTheMarketsLastYear(CWnd* sheet)
{
    constexpr int kBeginDate = 1019, kEndDate = 1020;
    if (CWnd* buy = VisibleChildHolding(sheet, kBeginDate)) {
        const SYSTEMTIME begin{2023, 1, 0, 5}, end{2024, 1, 0, 5};
        static_cast<CDateTimeCtrl*>(buy->GetDlgItem(kBeginDate))->SetTime(&begin);
        static_cast<CDateTimeCtrl*>(buy->GetDlgItem(kEndDate))->SetTime(&end);
    }
}

class StoredTradingSystem {
public:
    static constexpr char kName[] = "MACROSS";

    StoredTradingSystem()
    {
        // The tree file's item kinds: its group, then a formula under it.
        constexpr uint8_t kGroupItem = 1, kFormulaItem = 4;
        constexpr char kTree[] = "交易系统";
        auto* formula = new CExpression;
        formula->SetName(kName);
        formula->SetKind(CExpression::kSystem);
        formula->SetSource("ENTERLONG:CROSS(MA(CLOSE,N),MA(CLOSE,M));\r\nEXITLONG:CROSS(MA(CLOSE,M),MA(CLOSE,N));");
        AddParam(*formula, "N", 2, 26, 5);
        AddParam(*formula, "M", 10, 49, 20);
        CExpValue value(formula);  // owns the formula
        m_written = StoreArchive(GetSysPath(SysPathSetting) + kTree + ".exp", [&](CArchive& ar) {
            FormulaFileHeader header;
            header.count = 2;
            header.signature = kTree;
            header.Serialize(ar);
            ar << BYTE(0) << uint8_t(CExpression::kSystem) << std::string(kTree) << kGroupItem << int32_t(0)
               << int32_t(0);
            value.Serialize(ar);
            ar << uint8_t(CExpression::kSystem) << std::string(kName) << kFormulaItem << int32_t(0) << int32_t(0);
        });
    }
    bool Written() const { return m_written; }

private:
    static void AddParam(CExpression& formula, const char* name, double minimum, double maximum, double value)
    {
        auto* param = new CNumericValue;
        param->SetMin(minimum);
        param->SetMax(maximum);
        param->SetValue(value);
        formula.AddParam(name, param);
    }

    bool m_written = false;
};

// The alarm manager's condition file as the manager saves it: one condition
// with a single item on one stock, keeping watch every second.
bool StoreAlarmCondition(const char* name, const StockCode& stock, uint16_t flags, UnionItem item)
{
    constexpr int32_t kPeriodSeconds = 1, kSingleItem = 1, kItemPresent = 1;
    return StoreArchive(GetSysPath(SysPathSetting) + "AlarmCondition.dat", [&](CArchive& ar) {
        ar << int32_t(1) << std::string(name) << std::string() << flags << kPeriodSeconds << int32_t(0)
           << std::string() << int32_t(1) << stock.GetCodeString() << stock.marketType << kSingleItem
           << kItemPresent;
        item.Serialize(ar);
    });
}

// An item on the formula's line: above the operand.
UnionItem LineAbove(const char* formula, const char* line, const std::string& operand)
{
    UnionItem item;
    item.formulaName = formula;
    item.kind = 1;
    item.lineName = line;
    item.compare.op = UnionCompare::kGreater;
    item.compare.operand1 = operand;
    return item;
}

// The condition flags the manager's files keep: activated and watching, and
// what a hit does.
constexpr uint16_t kActivatedAndWatching = 0xC000, kPopUpOnHit = 0x0004, kKeepWatching = 0x0008;

// The alarm manager's controls.
constexpr int kAlarmStartStop = 1529, kAlarmHitList = 1219;

// "预警系统" opens the alarm manager, "启动预警" starts its watch until the
// first hit reaches its list or the time is up, and stops it again; onHit
// sees the program while it still watches. The manager's hit list, or null
// when the manager did not open or nothing hit.
template <class Choose, class OnHit>
CListCtrl* WatchUntilTheFirstHit(Choose choose, int timeoutMs, OnHit onHit)
{
    choose(30079);
    CWnd* manager = nullptr;
    const bool opened = KxPumpMessagesUntil(
        [&] {
            manager = CWnd::FromHandle(::GetActiveWindow());
            return manager && manager->GetDlgItem(kAlarmStartStop) && manager->IsWindowVisible();
        },
        10000);
    EXPECT_TRUE(opened) << "预警系统 opened no alarm manager";
    if (!opened)
        return nullptr;
    manager->SendMessage(WM_COMMAND, kAlarmStartStop);
    auto* hits = static_cast<CListCtrl*>(manager->GetDlgItem(kAlarmHitList));
    const bool fired = KxPumpMessagesUntil([hits] { return hits->GetItemCount() > 0; }, timeoutMs);
    if (fired)
        onHit();
    manager->SendMessage(WM_COMMAND, kAlarmStartStop);
    return fired ? hits : nullptr;
}

// Today's volume in lots of the program's current quote of a security, as
// the formulas read it; -1 without one.
int64_t CurrentQuoteVolume(const StockCode& stock)
{
    constexpr size_t kVolumeInBody = 16, kLotInBody = 104;
    const StockSnapshot* quote = CurrentQuoteOf(stock.GetCodeString().c_str());
    if (!quote)
        return -1;
    const auto lot = std::max<int64_t>(kx::ReadAt<int32_t>(quote->body, kLotInBody), 1);
    return kx::ReadAt<uint32_t>(quote->body, kVolumeInBody) / lot;
}

// What the user's folder holds beyond a fresh installation's.
struct NothingStored {};

template <class StoredBeforeTheStart, kxtest::FixtureOptions (*MarketOptions)() = &WholeMarketAfterTheClose>
class FormulaJourneyWith : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.Ready());
        ASSERT_NE(program.Main(), nullptr);
        OpenStartPage();
        ASSERT_TRUE(KxPumpMessagesUntil(kxshelltest::LoginsStartPageShown, 30000)) << "the program did not log in";
    }
    void TearDown() override
    {
        if (program.Main()) {
            program.Main()->PostMessage(WM_CLOSE);
            EXPECT_EQ(program.App().Run(), 0);
        }
    }

    // The menu command as the user chooses it from the main window's menu bar.
    void Choose(UINT command) { program.Main()->SendMessage(WM_COMMAND, command); }
    // The item at the end of the path, clicked through the menu bar.
    void ChooseFromMenus(const std::vector<std::string>& path)
    {
        EXPECT_TRUE(kxframetest::ChooseFromMenuBar(*program.Main(), path)) << path.back() << " is in no menu";
    }

    // Enter on the start page's first row: that security's page in front.
    bool OpenFirstSecurity()
    {
        CKxGridTable* grid = nullptr;
        const bool listed = KxPumpMessagesUntil(
            [&] {
                grid = TableOf(ActiveCutPage());
                return grid && grid->GetRowCount() > grid->GetFixedRowCount();
            },
            20000);
        RECT first{};
        if (!listed || !grid->GetCellRect(grid->GetFixedRowCount(), 1, &first))
            return false;
        kxshelltest::Click(grid, first);
        kxshelltest::Press(grid, VK_RETURN);
        return KxPumpMessagesUntil([] { return ActiveCutPage() && ActiveCutPage()->GetCurrentStock(); }, 10000);
    }

    kxshelltest::ProgramFolderReset folder;
    const StoredBeforeTheStart stored{};
    kxshelltest::JourneySite site{MarketOptions()};
    std::vector<std::string> boxes;
    KxCommonDialogHookScope boxHook{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
    kxshelltest::ProgramUnderTest program;
};

using FormulaJourney = FormulaJourneyWith<NothingStored>;
using OptimiserJourney = FormulaJourneyWith<StoredTradingSystem>;
using TradingHoursJourney = FormulaJourneyWith<NothingStored, &SmallMarketDuringTrading>;

// An alarm the user set earlier on 600000, kept in the alarm manager's
// condition file: the formula ALARMCLOSE's close line above zero, which every
// bar of the market meets. "预警系统" opens the manager, "启动预警" starts the
// monitor in the calculation worker, and its hit comes back to the manager's
// list of hits.
TEST_F(FormulaJourney, AFormulaAlarmOnASecurityFiresAndShowsInTheAlarmManager)
{
    constexpr char kConditionName[] = "收盘预警";
    const StoredDayBars store(site.Market());
    ASSERT_TRUE(store.Written());
    ASSERT_NE(AddUserFormula("ALARMCLOSE", "C0:CLOSE;"), nullptr);
    const StockCode shanghai{kShanghaiA, {'6', '0', '0', '0', '0', '0'}};
    ASSERT_TRUE(StoreAlarmCondition(kConditionName, shanghai, kActivatedAndWatching | kKeepWatching,
                                    LineAbove("ALARMCLOSE", "C0", "0")));

    CListCtrl* hits = WatchUntilTheFirstHit([this](UINT command) { Choose(command); }, 60000, [] {});
    ASSERT_NE(hits, nullptr) << "the alarm did not fire";
    EXPECT_EQ(hits->GetItemText(0, 0), "600000");
    EXPECT_EQ(hits->GetItemText(0, 1), kConditionName);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// During trading, on the security whose chart is open: an alarm on today's
// volume two trading minutes on, which neither the stored day bars nor the
// quote the program holds when the watch starts reach and the market's
// pushes then do. The manager reads its condition file when it first opens.
// The hit shows in the manager's list, in the alarm box and as the status
// bar's alarm notice.
TEST_F(TradingHoursJourney, AFormulaAlarmFiresWhenThePushesMeetItsCondition)
{
    constexpr char kConditionName[] = "放量预警";
    const StoredDayBars store(site.Market());
    ASSERT_TRUE(store.Written());
    ASSERT_TRUE(OpenFirstSecurity());
    const StockCode stock = ActiveCutPage()->GetCurrentStock()->code;
    const kxtest::SyntheticSecurity* security = site.Market().Find(stock);
    ASSERT_NE(security, nullptr);
    // The quote the program holds was made at the market's minute now at the latest.
    const int64_t heldBefore = CurrentQuoteVolume(stock);
    const int minute = site.MarketMinute();
    const int64_t threshold = site.Market().QuoteAt(*security, minute + 2).volume / 100;
    ASSERT_LT(threshold, site.Market().QuoteAt(*security, minute + 30).volume / 100) << "the day's volume stands still";
    EXPECT_LE(heldBefore, threshold);

    ASSERT_NE(AddUserFormula("ALARMVOL", "V0:DYNAINFO(8);"), nullptr);
    ASSERT_TRUE(StoreAlarmCondition(kConditionName, stock, kActivatedAndWatching | kPopUpOnHit,
                                    LineAbove("ALARMVOL", "V0", std::to_string(threshold))));
    // The status bar's alarm notice blinks while the alarms run.
    bool noticeShown = false;
    CListCtrl* hits = WatchUntilTheFirstHit([this](UINT command) { Choose(command); }, 60000, [&] {
        noticeShown = StatusWndPointer() && StatusWndPointer()->IsBlinking();
    });
    ASSERT_NE(hits, nullptr) << "the alarm did not fire; the program's volume: " << CurrentQuoteVolume(stock)
                             << ", the threshold: " << threshold;
    EXPECT_GT(CurrentQuoteVolume(stock), threshold);
    EXPECT_EQ(hits->GetItemText(0, 0), stock.GetCodeString());
    EXPECT_EQ(hits->GetItemText(0, 1), kConditionName);

    CFormulaAlarmBox* box = PageFormulaAlarms().Box();
    ASSERT_NE(box, nullptr) << "no alarm box";
    EXPECT_TRUE(box->IsWindowVisible());
    const std::string text = box->Text();
    EXPECT_NE(text.find("股票" + stock.GetCodeString() + "预警提示信息开始"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("预警条件:") + kConditionName), std::string::npos) << text;
    EXPECT_TRUE(noticeShown) << "the status bar shows no alarm notice";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The condition selection window: the one holding the quote update button.
CWnd* ActiveSelectionDialog()
{
    constexpr int kUpdateQuotes = 1813;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    return active && active->GetDlgItem(kUpdateQuotes) ? active : nullptr;
}

// Ctrl+F7 over both exchanges' A shares, ten years of bars each: the run
// ends, its block holds exactly the shares whose bars meet the condition, and
// the program shows that block in a report.
TEST_F(FormulaJourney, AWholeMarketSelectionWritesItsBlockAndShowsIt)
{
    const StoredDayBars store(site.Market());
    ASSERT_TRUE(store.Written());
    std::set<std::string> expected;
    for (const kxtest::SyntheticSecurity* share : store.Shares()) {
        const std::vector<DayRecord>& days = site.Market().DailyBars(*share);
        if (days.size() >= 20 && LastAverage(days, 20) > LastAverage(days, 5))
            expected.insert(share->code.GetCodeString());
    }
    ASSERT_FALSE(expected.empty());

    // M20 above M5 on the last bar.
    CExpression* formula = AddUserFormula("MAWHOLE", "M5:MA(CLOSE,5);M20:MA(CLOSE,20);");
    ASSERT_NE(formula, nullptr);
    WritePrivateProfileString("选股-时间-股票范围-选项", "股票范围", "4353,上证Ａ股;4609,深证Ａ股;",
                              (GetSysPath(SysPathSetting) + "Formix.INI").c_str());
    const std::string block = GetSysPath(SysPathBlock) + "条件选股.blk";
    kx::DeleteFilePath(block);

    bool ended = false;
    kxtest::ModalLoopDriver driver([] { return ActiveSelectionDialog() != nullptr; }, [&] {
        CWnd* dialog = ActiveSelectionDialog();
        EXPECT_EQ(dialog->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(formula)), 1);
        dialog->GetDlgItem(1258)->SetWindowText("M5");
        const HWND window = dialog->m_hWnd;
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
        ended = KxPumpMessagesUntil([window] { return !::IsWindow(window) || !::IsWindowVisible(window); }, 120000);
        if (!ended)
            ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    }, 180000);
    Choose(30074);
    ASSERT_TRUE(driver.Acted()) << "Ctrl+F7 opened no selection window";
    ASSERT_TRUE(ended) << "the run did not end";
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    std::string written;
    ASSERT_TRUE(kx::ReadWholeFile(block, written));
    std::set<std::string> found;
    for (size_t at = 4; at + sizeof(StockCode) <= written.size(); at += sizeof(StockCode)) {
        StockCode code;
        std::memcpy(&code, written.data() + at, sizeof code);
        found.insert(code.GetCodeString());
    }
    EXPECT_EQ(found, expected);
    EXPECT_NE(LastSelectionRunText().find("MAWHOLE"), std::string::npos) << LastSelectionRunText();

    // The block in front, in a report of its own (its rows a page at a time).
    std::vector<StockCodeInfo*> listed;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            CKxGridTable* grid = TableOf(ActiveCutPage());
            return grid && grid->GetAllRowStocks(listed) == int(expected.size());
        },
        20000))
        << "rows listed: " << listed.size();
    std::set<std::string> shown;
    for (const StockCodeInfo* stock : listed)
        shown.insert(stock->code.GetCodeString());
    EXPECT_EQ(shown, expected);
    kx::DeleteFilePath(block);
}

// The analysis menu's block analysis and, on a security's chart, the
// trading-system optimiser open the library's windows.
TEST_F(FormulaJourney, TheBlockAnalysisAndOptimiserMenusOpenTheirWindows)
{
    ASSERT_TRUE(OpenFirstSecurity());

    const struct {
        std::vector<std::string> path;
        const char* caption;
    } kMenus[] = {{{"分析", "板块分析"}, "板块分析"}, {{"功能", "交易系统优选"}, "交易优选"}};
    for (const auto& menu : kMenus) {
        bool shown = false;
        kxtest::ModalLoopDriver close([&] { return ActiveWindowTitled(menu.caption) != nullptr; },
                                      [&] {
                                          shown = true;
                                          ActiveWindowTitled(menu.caption)->SendMessage(WM_COMMAND, IDCANCEL);
                                      });
        ChooseFromMenus(menu.path);
        // A window without a modal loop of its own shows once the loop goes idle.
        if (!shown && KxPumpMessagesUntil([&] { return ActiveWindowTitled(menu.caption) != nullptr; }, 5000)) {
            shown = true;
            ActiveWindowTitled(menu.caption)->SendMessage(WM_CLOSE);
        }
        EXPECT_TRUE(shown) << "menu " << menu.path.back();
    }
}

// Block analysis from its menu: a column the user adds ("增加项目", its
// indicator from the library's picker), started on all blocks, fills every
// block's row from the worker, and a double click on a value charts that
// block.
TEST_F(FormulaJourney, BlockAnalysisComputesEveryBlockAndChartsOne)
{
    const StoredDayBars store(site.Market());
    ASSERT_TRUE(store.Written());
    ASSERT_TRUE(kxtest::WriteBlockFiles(site.Market(), GetSysPath(SysPathBlock)));
    CExpression* formula = LibraryFormula("MA");
    ASSERT_NE(formula, nullptr);
    constexpr int kStart = 7036, kAdd = 7037, kList = 1104, kValueColumn = 2, kChartMembers = 7040;
    constexpr int kItemName = 1089, kItemFormula = 7051, kItemPick = 7053;

    ChooseFromMenus({"分析", "板块分析"});
    CWnd* dialog = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return (dialog = ActiveWindowTitled("板块分析")) != nullptr; }, 10000));
    auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(kList));
    ASSERT_GE(list->GetItemCount(), int(site.Market().Blocks().size())) << "the market's blocks beside the user's own";

    std::string picked;
    const auto activeItemEditor = [] {
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        return active && active->GetDlgItem(kItemPick) ? active : nullptr;
    };
    kxtest::ModalLoopDriver addColumn([&] { return activeItemEditor() != nullptr; }, [&] {
        CWnd* editor = activeItemEditor();
        kxtest::ModalLoopDriver pick([] { return ActivePicker() != nullptr; }, [&] {
            CWnd* picker = ActivePicker();
            EXPECT_EQ(picker->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(formula)), 1);
            picker->SendMessage(WM_COMMAND, IDOK);
        });
        editor->SendMessage(WM_COMMAND, kItemPick);
        EXPECT_TRUE(pick.Acted()) << "the pick button opened no indicator picker";
        editor->GetDlgItem(kItemFormula)->GetWindowText(picked);
        editor->GetDlgItem(kItemName)->SetWindowText("均线");
        editor->SendMessage(WM_COMMAND, IDOK);
    });
    dialog->SendMessage(WM_COMMAND, kAdd);
    ASSERT_TRUE(addColumn.Acted()) << "增加项目 opened no editor";
    EXPECT_EQ(picked, "MA");
    ASSERT_EQ(list->GetHeaderCtrl()->GetItemCount(), kValueColumn + 1) << "no column for the item";

    dialog->SendMessage(WM_COMMAND, kStart);
    const auto everyRowComputed = [&] {
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, kValueColumn).empty())
                return false;
        return list->GetItemCount() > 0;
    };
    ASSERT_TRUE(KxPumpMessagesUntil(everyRowComputed, 120000)) << "the worker's values never reached the list";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    kxshelltest::SaveWindowPicture(dialog->m_hWnd, "formula-journey-block-analysis.png");

    // The first block with members: the user's own block is empty.
    int blockRow = 0;
    while (blockRow < list->GetItemCount() && std::atoi(list->GetItemText(blockRow, 1).c_str()) == 0)
        ++blockRow;
    ASSERT_LT(blockRow, list->GetItemCount());
    const int members = std::atoi(list->GetItemText(blockRow, 1).c_str());
    CRect row, title;
    ASSERT_TRUE(list->GetItemRect(blockRow, &row, LVIR_BOUNDS));
    ASSERT_TRUE(list->GetHeaderCtrl()->GetItemRect(kValueColumn, &title));
    kxtest::DoubleClick(list->m_hWnd, CPoint(title.CenterPoint().x, row.CenterPoint().y));
    CWnd* chart = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            CWnd* active = CWnd::FromHandle(::GetActiveWindow());
            chart = active && active->GetDlgItem(kChartMembers) ? active : nullptr;
            return chart != nullptr;
        },
        10000))
        << "no chart of the block";
    EXPECT_EQ(static_cast<CListBox*>(chart->GetDlgItem(kChartMembers))->GetCount(), members);
    kxshelltest::SaveWindowPicture(chart->m_hWnd, "formula-journey-block-chart.png");
    chart->SendMessage(WM_CLOSE);
    dialog->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(100);
}

// Block analysis's item editor: "新建" opens the library's formula editor,
// the indicator the user writes there is saved into the program's formulas
// and becomes the item's formula.
TEST_F(FormulaJourney, ANewIndicatorWrittenFromTheItemEditorBecomesItsFormula)
{
    constexpr int kAdd = 7037, kItemFormula = 7051, kItemNew = 7054;
    constexpr int kEditorName = 1074, kEditorSave = 7056, kEditorView = 1026;
    ChooseFromMenus({"分析", "板块分析"});
    CWnd* dialog = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return (dialog = ActiveWindowTitled("板块分析")) != nullptr; }, 10000));

    const auto activeWith = [](int control) {
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        return active && active->GetDlgItem(control) ? active : nullptr;
    };
    std::string taken;
    bool written = false;
    kxtest::ModalLoopDriver addColumn([&] { return activeWith(kItemNew) != nullptr; }, [&] {
        CWnd* item = activeWith(kItemNew);
        kxtest::ModalLoopDriver write([&] { return activeWith(kEditorSave) != nullptr; }, [&] {
            CWnd* editor = activeWith(kEditorSave);
            editor->GetDlgItem(kEditorName)->SetWindowText("NEWBLK");
            CWnd* view = editor->GetDlgItem(kEditorView);
            ASSERT_NE(view, nullptr);
            view->SendMessage(EM_SETSEL, 0, -1);
            view->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("M3:MA(CLOSE,3);"));
            editor->SendMessage(WM_COMMAND, kEditorSave);
            written = true;
        });
        item->SendMessage(WM_COMMAND, kItemNew);
        EXPECT_TRUE(write.Acted()) << "新建 opened no formula editor";
        item->GetDlgItem(kItemFormula)->GetWindowText(taken);
        item->SendMessage(WM_COMMAND, IDCANCEL);
    });
    dialog->SendMessage(WM_COMMAND, kAdd);
    ASSERT_TRUE(addColumn.Acted()) << "增加项目 opened no editor";
    ASSERT_TRUE(written);
    EXPECT_EQ(taken, "NEWBLK");
    CExpression* formula = LibraryFormula("NEWBLK");
    ASSERT_NE(formula, nullptr) << "the new indicator is not among the program's formulas";
    EXPECT_NE(std::string(formula->GetSource().c_str()).find("MA(CLOSE,3)"), std::string::npos);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    dialog->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(100);
}

// Block analysis's column menu: a right click on the header beside the last
// column shows "增加新列", which opens the item editor, and the item the user
// fills there becomes a column.
TEST_F(FormulaJourney, TheBlockAnalysisHeaderMenuAddsAColumn)
{
    constexpr int kList = 1104, kItemName = 1089, kItemFormula = 7051, kItemNew = 7054;
    ChooseFromMenus({"分析", "板块分析"});
    CWnd* dialog = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return (dialog = ActiveWindowTitled("板块分析")) != nullptr; }, 10000));
    auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(kList));
    CHeaderCtrl* header = list->GetHeaderCtrl();
    const int columns = header->GetItemCount();
    CRect last;
    ASSERT_TRUE(header->GetItemRect(columns - 1, &last));

    std::vector<kxframetest::ShownItem> shown;
    kxframetest::WhenPopupOpens([&](QMenu* popup) {
        shown = kxframetest::ShownItems(popup);
        kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Return});
    });
    kxtest::ModalLoopDriver fill([] { return CWnd::GetActiveWindow() && CWnd::GetActiveWindow()->GetDlgItem(kItemNew); },
                                 [] {
                                     CWnd* item = CWnd::GetActiveWindow();
                                     item->GetDlgItem(kItemName)->SetWindowText("收盘");
                                     item->GetDlgItem(kItemFormula)->SetWindowText("MA");
                                     item->SendMessage(WM_COMMAND, IDOK);
                                 });
    kxtest::Click(header->m_hWnd, CPoint(last.right + 20, last.CenterPoint().y), MK_RBUTTON);
    KxPumpMessagesUntil([&] { return fill.Acted(); }, 10000);
    ASSERT_FALSE(shown.empty()) << "no column menu";
    EXPECT_EQ(shown.front().text, reinterpret_cast<const char*>(u8"增加新列"));
    ASSERT_TRUE(fill.Acted()) << "增加新列 opened no item editor";
    EXPECT_EQ(header->GetItemCount(), columns + 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    dialog->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(100);
}

// The system test from its menu: the method page takes the user's formula,
// the model page's group comes from the program's range dialog (the Shanghai
// A shares), and the run, which has the program calculate each share of the
// group, ends in its results window.
TEST_F(FormulaJourney, TheSystemTestRunsOnAGroupChosenOnTheModelPage)
{
    const StoredDayBars store(site.Market());
    ASSERT_TRUE(store.Written());
    CExpression* formula = AddUserFormula("MASYSTEM", "M10:MA(CLOSE,10);");
    ASSERT_NE(formula, nullptr);
    constexpr int kFormulaTabs = 1080, kGroups = 1654, kGroupNames = 1364, kResultStocks = 7089, kTradeCount = 4;

    std::string groupNames;
    bool ran = false;
    CWnd* results = nullptr;
    int resultRows = 0;
    std::string trades;
    size_t groupSize = 0;
    kxtest::ModalLoopDriver driver([&] { return ActiveSystemTestSheet() != nullptr; }, [&] {
        CWnd* sheet = ActiveSystemTestSheet();
        CWnd* method = VisibleChildHolding(sheet, kFormulaTabs);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(formula)), 1);
        CWnd* model = nullptr;
        for (int page = 0; page < 5 && !(model = VisibleChildHolding(sheet, kGroups)); ++page) {
            TestTheMarketsLastYear(sheet);
            sheet->SendMessage(WM_COMMAND, kSheetNext);
        }
        ASSERT_NE(model, nullptr) << "no model page";

        // The program's range dialog: the Shanghai A shares, ticked.
        kxtest::ModalLoopDriver pick([] { return dynamic_cast<CDlgSelectRange*>(CWnd::GetActiveWindow()) != nullptr; },
                                     [] {
                                         auto* range = dynamic_cast<CDlgSelectRange*>(CWnd::GetActiveWindow());
                                         CQuorListCtrlBase& list = range->m_rangeList;
                                         LVITEM tick{};
                                         tick.mask = LVIF_IMAGE;
                                         while (tick.iItem < list.GetItemCount() &&
                                                list.GetItemText(tick.iItem, 0) != "上证Ａ股")
                                             ++tick.iItem;
                                         tick.iImage = 1;
                                         range->m_rangeList.SetItem(&tick);
                                         range->SendMessage(WM_COMMAND, IDOK);
                                     });
        model->SendMessage(WM_COMMAND, kGroups);
        EXPECT_TRUE(pick.Acted()) << "the group button opened no range dialog";
        model->GetDlgItem(kGroupNames)->GetWindowText(groupNames);
        groupSize = GetCalcStockList().size();

        while (sheet->GetDlgItem(kSheetNext)->IsWindowEnabled())
            sheet->SendMessage(WM_COMMAND, kSheetNext);
        sheet->SendMessage(WM_COMMAND, kSheetRun);
        // The results window, titled after the formula.
        ran = KxPumpMessagesUntil(
            [&] {
                CWnd* active = CWnd::FromHandle(::GetActiveWindow());
                results = active && active->GetDlgItem(kResultStocks) ? active : nullptr;
                return results != nullptr;
            },
            120000);
        if (results) {
            auto* list = static_cast<CListCtrl*>(results->GetDlgItem(kResultStocks));
            resultRows = list->GetItemCount();
            trades = list->GetItemText(0, kTradeCount);
            kxshelltest::SaveWindowPicture(results->m_hWnd, "formula-journey-system-test.png");
        }
        sheet->SendMessage(WM_COMMAND, IDCANCEL);
    }, 180000);
    Choose(30086);
    ASSERT_TRUE(driver.Acted()) << "the menu opened no system test";
    EXPECT_EQ(groupNames, "上证Ａ股");
    ASSERT_TRUE(ran) << "no results" << (boxes.empty() ? std::string() : ": " + boxes.front());
    EXPECT_GT(groupSize, size_t(1000));
    // The whole group's line, then one per security: the group's and the
    // security of the page the test started on.
    EXPECT_EQ(resultRows, int(1 + groupSize + 1));
    EXPECT_NE(trades, "0次") << "the group traded nothing";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The optimiser from its menu on a security's page, after the user set the
// test up on the system test's sheet (the trading system the user wrote, the
// market's last year; the sheet takes the system's own buy and sell lines):
// the trading system is listed, the default strategy tests the page's
// security over its local bars, and the run ends with the system's best
// parameters (each within five of its default, as the optimiser sweeps them)
// and their figures in its row.
TEST_F(OptimiserJourney, TheOptimiserReportsTheBestParametersOfATradingSystem)
{
    ASSERT_TRUE(stored.Written());
    const StoredDayBars store(site.Market());
    ASSERT_TRUE(store.Written());
    ASSERT_TRUE(OpenFirstSecurity());
    constexpr int kFormulaTabs = 1080;
    CValue* found = nullptr;
    ASSERT_TRUE(GetPublicData()->m_pFormulaMap->LookupExpression(StoredTradingSystem::kName, CExpression::kSystem, found))
        << "the stored trading system is not among the program's formulas";
    auto* value = dynamic_cast<CExpValue*>(found);
    CExpression* system = value ? value->GetFormula() : nullptr;
    ASSERT_NE(system, nullptr);
    kxtest::ModalLoopDriver setUp([] { return ActiveSystemTestSheet() != nullptr; }, [&] {
        CWnd* sheet = ActiveSystemTestSheet();
        CWnd* method = VisibleChildHolding(sheet, kFormulaTabs);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(system)), 1);
        for (int page = 0; page < 5 && sheet->GetDlgItem(kSheetNext)->IsWindowEnabled(); ++page) {
            TestTheMarketsLastYear(sheet);
            sheet->SendMessage(WM_COMMAND, kSheetNext);
        }
        sheet->SendMessage(WM_COMMAND, IDCANCEL);
    });
    Choose(30086);
    ASSERT_TRUE(setUp.Acted()) << "the menu opened no system test";
    constexpr int kCandidates = 1104, kDefaultStrategy = 7106, kHint = 7116;
    constexpr int kParameters = 1, kTrades = 5;

    bool listed = false, ended = false;
    std::string parameters, trades;
    kxtest::ModalLoopDriver driver([] { return ActiveWindowTitled("交易优选") != nullptr; }, [&] {
        CWnd* dialog = ActiveWindowTitled("交易优选");
        auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(kCandidates));
        int row = 0;
        while (row < list->GetItemCount() && list->GetItemText(row, 0) != StoredTradingSystem::kName)
            ++row;
        listed = row < list->GetItemCount();
        if (listed) {
            list->SetCheck(row, TRUE);
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kDefaultStrategy, BN_CLICKED));
            dialog->SendMessage(WM_COMMAND, IDOK);
            ended = KxPumpMessagesUntil(
                [&] {
                    std::string hint;
                    dialog->GetDlgItem(kHint)->GetWindowText(hint);
                    return hint == "完成优选!";
                },
                120000);
            parameters = list->GetItemText(row, kParameters);
            trades = list->GetItemText(row, kTrades);
            kxshelltest::SaveWindowPicture(dialog->m_hWnd, "formula-journey-optimiser.png");
        }
        dialog->SendMessage(WM_COMMAND, IDCANCEL);
    }, 180000);
    Choose(30083);
    ASSERT_TRUE(driver.Acted()) << "the menu opened no optimiser";
    ASSERT_TRUE(listed) << "the stored trading system is not offered";
    ASSERT_TRUE(ended) << "the optimiser did not finish" << (boxes.empty() ? std::string() : ": " + boxes.front());
    int fast = 0, slow = 0;
    ASSERT_EQ(std::sscanf(parameters.c_str(), "(%d,%d)", &fast, &slow), 2) << parameters;
    EXPECT_GE(fast, 2);
    EXPECT_LE(fast, 10);
    EXPECT_GE(slow, 15);
    EXPECT_LE(slow, 25);
    EXPECT_GT(std::atof(trades.c_str()), 0.0) << "the best run traded nothing";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The indicator ranking from its menu: the picker takes the user's
// indicator and the worker ranks both exchanges' A shares into the report.
TEST_F(FormulaJourney, TheIndicatorRankingFillsFromTheWorker)
{
    const StoredDayBars store(site.Market());
    ASSERT_TRUE(store.Written());
    CExpression* formula = LibraryFormula("MA");
    ASSERT_NE(formula, nullptr);
    // The user ticked "下次不再提示!" on the ranking's history-data notice.
    WritePrivateProfileString("指标排序报价分析", std::to_string(QMB_CHECK_NOTIFY).c_str(), "0",
                              (GetSysPath(SysPathSetting) + "again.ini").c_str());

    kxtest::ModalLoopDriver pick([] { return ActivePicker() != nullptr; }, [&] {
        CWnd* picker = ActivePicker();
        EXPECT_EQ(picker->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(formula)), 1);
        picker->SendMessage(WM_COMMAND, IDOK);
    });
    Choose(30080);
    // The report waits for its indicator: the tool bar's button asks for it.
    constexpr int kBarChangeIndicator = 10228;
    auto* view = dynamic_cast<CKxBaseView*>(ActiveCutPage());
    CViewBar* bar = view ? view->GetToolBar() : nullptr;
    CWnd* change = bar && bar->Window() ? bar->Window()->GetDlgItem(kBarChangeIndicator) : nullptr;
    ASSERT_NE(change, nullptr) << "the report has no indicator button";
    CRect button;
    change->GetClientRect(&button);
    kxtest::Click(change->m_hWnd, button.CenterPoint());
    KxPumpMessagesUntil([&] { return pick.Acted(); }, 10000);
    ASSERT_TRUE(pick.Acted()) << "the ranking asked for no indicator" << (boxes.empty() ? "" : ": " + boxes.front());
    // The worker's rows: the indicator's output column, its value on the first row.
    CKxGridTable* grid = nullptr;
    const auto indicatorValueShown = [&] {
        grid = TableOf(ActiveCutPage());
        if (!grid || grid->GetRowCount() <= grid->GetFixedRowCount())
            return false;
        for (int column = 0; column < grid->GetColumnCount(); ++column)
            if (grid->GetItemText(0, column).find("MA") != std::string::npos)
                return !grid->GetItemText(grid->GetFixedRowCount(), column).empty();
        return false;
    };
    EXPECT_TRUE(KxPumpMessagesUntil(indicatorValueShown, 120000)) << "no indicator values";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    kxshelltest::SaveWindowPicture(program.Main()->m_hWnd, "formula-journey-ranking.png");
}

}  // namespace
