// The page frame's routing of the calculation codes, sent to a page frame as
// the formula library's dialogs send them: a selection's range turned into
// securities (or refused), its reports at the open selection dialog and the
// progress window closed at its end; a block-analysis group calculated in
// the worker with its progress; the test groups' securities of the system
// test; the stop codes. The selection also leaves its description for the
// K-line's selection marks.
#include "FakeModules.h"
#include "PageTestSupport.h"

#include <BarMarks.h>
#include <BlockAnalyseGroup.h>
#include <BlockAnalyseHost.h>
#include <BlockLists.h>
#include <FormixModule.h>
#include <CalcProcedures.h>
#include <CalcRecords.h>
#include <CalcWorker.h>
#include <GridReportAnalysisBase.h>
#include <GuiTestSupport.h>
#include <MarketRecords.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <SelectionRecords.h>
#include <SnapshotFile.h>
#include <StockManager.h>
#include <SysPath.h>
#include <SystemTestAnswers.h>
#include <UnionCondition.h>
#include <WaitProgressDlg.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace calcroutingtest {

using namespace pagetest;

constexpr int32_t kPage = 28691;

// Records the "Compile Data" codes it receives; answers 0.
class CodeRecorder : public kxtest::LoggingWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> codes;
    const BlockAnalyseGroupList* groups = nullptr;
    // Runs on each code received, while a worker that sent it waits.
    std::function<void(WPARAM)> onCode;

    size_t Count(WPARAM code) const
    {
        return size_t(std::count_if(codes.begin(), codes.end(), [code](const auto& c) { return c.first == code; }));
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != g_msgCompileData)
            return LoggingWnd::WindowProc(message, wParam, lParam);
        codes.emplace_back(wParam, lParam);
        if (onCode)
            onCode(wParam);
        if (wParam == 0 && !groups)
            groups = reinterpret_cast<const BlockAnalyseGroupList*>(lParam);
        return 0;
    }
};

class CalcRoutingTest : public ::testing::Test {
protected:
    // Three Shanghai A shares in the stock tables, in the block "银行测试".
    void SetUp() override
    {
        ReleaseAllMarkets();
        CreateDefaultMarkets();
        auto market = std::make_unique<MarketRecord>(0x1100);
        market->marketType = 0x1100;
        market->ResizeStockList(3);
        market->stockCount = 3;
        market->subMarkets[0].marketType = 0x1101;
        market->subMarkets[0].stockCount = 3;
        market->subMarketCount = 1;
        const char* codes[] = {"600000", "600001", "600002"};
        for (int i = 0; i < 3; ++i) {
            StockCodeInfo& stock = *market->stocks[size_t(i)];
            stock.code.marketType = 0x1101;
            std::memcpy(stock.code.code, codes[i], 6);
            market->AddStockToIndexes(codes[i], "", "", i);
            stocks.push_back(&stock);
        }
        AddMarketInfo(std::move(market));
        ::CreateDirectory(GetBlockFolder().c_str());
        ASSERT_NE(GetPublicData()->SaveBlock("银行测试", kSaveStockList, nullptr, &stocks, "", 0), 0);
        frame = shellpages::OpenPageByType(kPage, TRUE);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(dialog.CreateAt(CRect(0, 0, 10, 10)));
    }
    void TearDown() override
    {
        ShutdownCalculations();
        Send(12, 0);  // the block analysis lets its groups go
        OpenSelectionDialog() = nullptr;
        dialog.DestroyWindow();
        kx::DeleteFilePath(GetBlockFolder() + "银行测试.blk");
        ReleaseAllMarkets();
    }

    LRESULT Send(WPARAM code, LPARAM argument) { return frame->SendMessage(g_msgCompileData, code, argument); }
    template <class Record>
    LRESULT Send(WPARAM code, Record* record)
    {
        return Send(code, reinterpret_cast<LPARAM>(record));
    }
    static bool WaitFor(const std::function<bool()>& done) { return KxPumpMessagesUntil(done, 10000); }

    PageProgram program{{{kPage, RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CViewInfo)}}};
    CKxChildFrame* frame = nullptr;
    std::vector<StockCodeInfo*> stocks;
    CodeRecorder dialog;
    std::vector<std::string> boxes;
    KxCommonDialogHookScope boxHook{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
};

TEST_F(CalcRoutingTest, ARangeWithoutSecuritiesStartsNoSelection)
{
    const RangeList unknown = {{"港股主板", 0x2101}};
    CalcRequest request;
    request.blockList = &unknown;
    for (const WPARAM code : {30074u, 30076u}) {
        boxes.clear();
        EXPECT_EQ(Send(code, &request), 0);
        EXPECT_EQ(boxes, std::vector<std::string>{"股票范围里没有股票列表，不能选股！"}) << code;
    }
    boxes.clear();
    EXPECT_EQ(Send(30074, 0), 0);
    EXPECT_TRUE(boxes.empty()) << "no request, no message";
    EXPECT_EQ(GetCalcContext().worker.state.load(), kCalcIdle);
}

// An indicator selection's request: one report per security of its range.
struct IndicatorRun {
    RangeList range = {{"上证A股", 0x1101}};
    UnionItem item;
    CalcRequest request;
    IndicatorRun()
    {
        item.formulaName = "NOSUCH";
        item.kind = 1;
        request.flags = kCalcSingleCondition;
        request.blockList = &range;
        request.formula = &item;
    }
};

// The indicator selection's run: one report per security of its range at the
// open selection dialog, then its end; the progress window goes with it.
TEST_F(CalcRoutingTest, ASelectionReportsToTheOpenDialogAndItsProgressWindowCloses)
{
    OpenSelectionDialog() = &dialog;
    IndicatorRun run;
    const CalcRequest& request = run.request;
    SetLastSelectionRunText({});
    ASSERT_EQ(Send(30076, &request), 1);
    EXPECT_NE(CalcProgressDialog(), nullptr);
    // The K-line's "选股提示" tells what this selection asked.
    EXPECT_EQ(LastSelectionRunText(), BuildConditionText(request));
    EXPECT_NE(LastSelectionRunText().find("NOSUCH"), std::string::npos);
    ASSERT_TRUE(WaitFor([&] { return dialog.Count(kCalcEnd) == 1; }));
    EXPECT_EQ(dialog.Count(kCalcRow), 3u);
    EXPECT_TRUE(WaitFor([] { return CalcProgressDialog() == nullptr; }));
}

// The user closes the progress window at the first report: the worker stops
// there and reports its end.
TEST_F(CalcRoutingTest, ClosingTheProgressWindowStopsTheRun)
{
    OpenSelectionDialog() = &dialog;
    dialog.onCode = [](WPARAM code) {
        if (code != kCalcRow || !CalcProgressDialog())
            return;
        CalcProgressDialog()->DestroyWindow();
        KxPumpMessagesFor(500);  // the progress watch sees it
    };
    IndicatorRun run;
    ASSERT_EQ(Send(30076, &run.request), 1);
    ASSERT_TRUE(WaitFor([&] { return dialog.Count(kCalcEnd) == 1; }));
    EXPECT_EQ(dialog.Count(kCalcRow), 1u);
    EXPECT_TRUE(WaitFor([] { return GetCalcContext().worker.state.load() == kCalcIdle; }));
}

// A report closing while it computes (72): the progress window goes without
// asking and the worker has ended when the answer comes; with nothing
// running the answer is 0.
TEST_F(CalcRoutingTest, AReportClosingWhileItComputesStopsTheRunFirst)
{
    EXPECT_EQ(Send(72, 0), 0);
    OpenSelectionDialog() = &dialog;
    IndicatorRun run;
    ASSERT_EQ(Send(30076, &run.request), 1);
    ASSERT_NE(CalcProgressDialog(), nullptr);
    EXPECT_EQ(Send(72, 0), 1);
    EXPECT_EQ(GetCalcContext().worker.state.load(), kCalcIdle);
    EXPECT_EQ(CalcProgressDialog(), nullptr);
    EXPECT_EQ(dialog.Count(kCalcEnd), 1u);
    EXPECT_LT(dialog.Count(kCalcRow), 3u);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Code 11 names a group of the block analysis: the frame calculates its
// members in the worker, keeps the values and weights, tells the window and
// shows the stages in its progress window.
TEST_F(CalcRoutingTest, ABlockAnalysisGroupIsCalculatedInTheWorker)
{
    EXPECT_EQ(Send(22, &dialog), 0);
    Send(10, 0);
    ASSERT_TRUE(dialog.groups);
    ASSERT_FALSE(dialog.groups->empty());
    BlockAnalyseGroup& all = *dialog.groups->front();
    const std::vector<std::string> formulas = {"NOSUCH", "OTHER"};
    all.formulas = &formulas;

    dialog.codes.clear();
    Send(11, 0);
    ASSERT_TRUE(WaitFor([&] { return dialog.Count(1) == 1; }));
    EXPECT_EQ(dialog.codes.back(), (std::pair<WPARAM, LPARAM>{1, 0}));
    ASSERT_EQ(all.stocks.size(), 3u);
    ASSERT_EQ(all.results.size(), 3u);
    EXPECT_EQ(all.results[0], (std::vector<double>{0, 0})) << "no such formula: 0";
    EXPECT_EQ(all.weights.size(), 3u);

    // The window's statistics stage shows in the progress window; its end
    // closes it, after which a stage notice tells the window it was stopped.
    dialog.codes.clear();
    EXPECT_EQ(Send(13, 150), 0);
    EXPECT_TRUE(dialog.codes.empty());
    EXPECT_EQ(Send(14, 0), 0);
    Send(13, 150);
    EXPECT_EQ(dialog.codes, (std::vector<std::pair<WPARAM, LPARAM>>{{3, 0}})) << "no progress window: stopped";

    // The same notice while the group computes stops the worker: no end mark,
    // so no answer 1.
    dialog.codes.clear();
    Send(11, 0);  // the worker waits in its first report to the frame
    Send(14, 0);
    Send(13, 50);
    ASSERT_TRUE(WaitFor([] { return GetCalcContext().worker.state.load() == kCalcIdle; }));
    KxPumpMessagesFor(50);
    EXPECT_EQ(dialog.Count(1), 0u);
    EXPECT_EQ(dialog.Count(3), 1u);
    EXPECT_LT(all.results.size(), 3u);
}

// A group's run ends as a stop (answer 3, progress window closed, no more
// rows taken) when the worker ends without its end mark, as a stop from
// elsewhere or an exception in the worker leaves it, and when the user closes
// the progress window; the analysis window may start again afterwards.
// Closing the analysis window (12) ends its run and its progress window.
TEST_F(CalcRoutingTest, ABlockAnalysisRunEndsWithoutItsEndMarkOrWithItsWindows)
{
    Send(22, &dialog);
    Send(10, 0);
    ASSERT_TRUE(dialog.groups);
    BlockAnalyseGroup& all = *dialog.groups->front();
    const std::vector<std::string> formulas = {"NOSUCH"};
    all.formulas = &formulas;
    const auto workerIdle = [] { return GetCalcContext().worker.state.load() == kCalcIdle; };

    dialog.codes.clear();
    Send(11, 0);  // the worker waits in its first report to the frame
    RequestCalcStop();
    ASSERT_TRUE(WaitFor([&] { return dialog.Count(3) == 1; })) << "the ended run was not reported";
    EXPECT_EQ(dialog.Count(1), 0u);
    EXPECT_EQ(PageBlockAnalyse().Progress(), nullptr);
    Send(11, 0);
    ASSERT_TRUE(WaitFor([&] { return dialog.Count(1) == 1; })) << "the window cannot start again";
    EXPECT_EQ(all.results.size(), 3u);
    KxPumpMessagesFor(300);
    EXPECT_EQ(dialog.Count(3), 1u);

    dialog.codes.clear();
    Send(11, 0);
    ASSERT_NE(PageBlockAnalyse().Progress(), nullptr);
    PageBlockAnalyse().Progress()->SendMessage(WM_COMMAND, IDCANCEL);  // its close button
    ASSERT_TRUE(WaitFor([&] { return workerIdle() && dialog.Count(3) == 1; }));
    KxPumpMessagesFor(300);
    EXPECT_EQ(dialog.Count(1), 0u);
    EXPECT_TRUE(all.results.empty()) << "rows filled the table after the stop";
    EXPECT_EQ(dialog.Count(3), 1u);

    Send(11, 0);
    ASSERT_NE(PageBlockAnalyse().Progress(), nullptr);
    Send(12, 0);
    EXPECT_EQ(PageBlockAnalyse().Progress(), nullptr) << "the progress window outlived its analysis window";
    EXPECT_TRUE(WaitFor(workerIdle));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The system test's groups (as the range dialog names them) become their
// securities; without a list there are none.
TEST_F(CalcRoutingTest, TheSystemTestGroupsBecomeTheirSecurities)
{
    const RangeList groups = {{"上证A股", 0x1101}, {"银行测试", -1}};
    const auto* found = reinterpret_cast<const std::vector<StockCodeInfo*>*>(Send(67, &groups));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, stocks) << "each security once";
    EXPECT_EQ(Send(67, 0), 0);
}

// The block statistics read a member's base price at byte 44 of the record
// its code text names, from the frame or in the program's own worker.
TEST_F(CalcRoutingTest, AStockRecordCarriesItsBasePriceWhereTheLibraryReadsIt)
{
    stocks[1]->prevClose = 12340;
    for (const LRESULT record : {Send(0x10001, LPARAM("600001")),
                                 LRESULT(StockTableRecordOf("600001"))}) {
        ASSERT_NE(record, 0);
        int32_t base = 0;
        std::memcpy(&base, reinterpret_cast<const uint8_t*>(record) + 44, sizeof base);
        EXPECT_EQ(base, 12340);
    }
    EXPECT_EQ(Send(0x10001, LPARAM("688999")), 0) << "not in the tables";
    EXPECT_EQ(Send(0x10001, 0), 0);
}

// The formula engine's current quote of a code is the security's snapshot,
// which a push keeps current: from the frame as in the program's own
// workers. The data source hands the bare six-character code field.
TEST_F(CalcRoutingTest, TheCurrentQuoteOfACodeFollowsItsPushes)
{
    MarketRecord* market = GetMarketInfo(0x1100);
    const std::string snapshotFile = GetFenFilePath(market);
    kx::DeleteFilePath(snapshotFile);
    ASSERT_TRUE(OpenMarketFenFile(market, 0));
    constexpr size_t kRecordAt = 20, kBodyAt = kRecordAt + 8 + 24, kVolumeInBody = 16;
    std::vector<uint8_t> push(kBodyAt + 112);
    kx::WriteAt<uint16_t>(push, 0, 0x0A01);
    kx::WriteAt<int32_t>(push, 16, 1);
    kx::WriteAt<StockCode>(push, kRecordAt, stocks[1]->code);
    kx::WriteAt<uint32_t>(push, kBodyAt + kVolumeInBody, 123400);
    ASSERT_TRUE(SaveSnapshotAnswer(push.data(), push.size()));

    const char codeField[6] = {'6', '0', '0', '0', '0', '1'};
    for (const LRESULT record : {Send(0x10007, LPARAM(codeField)), AnswerDataSourceRequest(0x10007, LPARAM(codeField))}) {
        ASSERT_NE(record, 0);
        EXPECT_EQ(kx::ReadAt<uint32_t>(reinterpret_cast<const StockSnapshot*>(record)->body, kVolumeInBody), 123400u);
    }
    EXPECT_EQ(Send(0x10007, LPARAM("688999")), 0) << "not in the tables";
    EXPECT_EQ(Send(0x10007, 0), 0);
    kx::DeleteFilePath(snapshotFile);
}

// A report run starts nothing without the report-analysis page; the stops
// answer without a calculation too.
TEST_F(CalcRoutingTest, ReportRunsNeedTheAnalysisPageAndStopsNeedNoRun)
{
    EXPECT_EQ(Send(30107, 0), 0);
    EXPECT_EQ(Send(9, 0), 0);
    EXPECT_EQ(Send(13, 0), 0) << "without a block-analysis window: the stop";
    EXPECT_EQ(GetCalcContext().worker.state.load(), kCalcIdle);
}

// Code 33 without a shown alarm manager runs "预警系统" (30079), which asks
// the formula library for its alarm manager.
TEST_F(CalcRoutingTest, TheAlarmCodeOpensTheLibrarysAlarmManager)
{
    CFormixModule* saved = std::exchange(g_formixModule, new CFormixModule);
    {
        kxshelltest::FakeModule fake("FakeFormix", "libFormix.so");
        EXPECT_EQ(Send(33, 0), 0);
        EXPECT_EQ(fake.TakeCalls(), (std::vector<std::string>{"loaded", "OpenExpress 0 E00"}));
    }
    delete std::exchange(g_formixModule, saved);
}

// The system test and the optimiser get the program's open-dialog pointer as
// their owner slot, as the selection windows do. (The optimiser's menu needs
// a page with a security, which this page has not: its row runs directly.)
TEST_F(CalcRoutingTest, TheSystemTestAndOptimiserMenusHandOverTheOwnerSlot)
{
    struct Rows : CKxChildFrame {
        static auto Run() { return &Rows::RunMainTableRow; }  // a member of CKxChildFrame itself
    };
    CFormixModule* saved = std::exchange(g_formixModule, new CFormixModule);
    {
        kxshelltest::FakeModule fake("FakeFormix", "libFormix.so");
        frame->SendMessage(WM_COMMAND, 30086);
        EXPECT_TRUE((frame->*Rows::Run())(30083, nullptr));
        EXPECT_EQ(fake.TakeCalls(),
                  (std::vector<std::string>{"loaded", "OpenExpress 0 950 slot", "OpenExpress 0 960 slot"}));
    }
    delete std::exchange(g_formixModule, saved);
}

}  // namespace calcroutingtest
