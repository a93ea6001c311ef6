/*
 * Runs the trade calculation against a scripted host and checks trades, summaries, run lists,
 * notifications and stored settings. TestHost takes the place of the surrounding program: the
 * calculation asks it for bars and output lines through Answer and reports progress and state
 * through Note. Most tests fill host.series and calc's settings, call CaclMain and read the
 * outcome with FindRun. ExchRunState is shared by the whole process: -1 is idle and 0 asks a run
 * to stop. Tests with a worker thread wait for -1 and join through RequestStop before they read
 * the notes.
 */
#include "ExchBatchCalc.h"
#include "ExchCalcMain.h"

#include <DayRecord.h>
#include <Expression.h>
#include <MarketRecords.h>
#include <RunLog.h>
#include <SeriesValue.h>
#include <Value.h>

#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Sync.h>
#include <kxplat/Time.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kInvalid = kInvalidValue;

// One stock's history as the host would calculate it: closes (in units of
// 1/100) and the formula's first two output lines.
struct StockSeries {
    std::vector<int32_t> closes;
    std::vector<double> line0;
    std::vector<double> line1;
    // Returned as the host's reply to the calculation request; non-zero stands for a failed
    // request.
    int answer = 0;
};

// Answers code 66 from its series and 68 with a price unit of 100; records notifications.
struct TestHost {
    std::map<std::string, StockSeries> series;
    // Backs request.bars, so the bars handed out stay valid until the next Calc call overwrites
    // them.
    std::vector<DayRecord> bars;
    std::vector<std::pair<uint32_t, intptr_t>> notes;
    // Stops the run when a progress notification carries exactly this value. An empty optional
    // equals no value, so by default nothing is stopped.
    std::optional<intptr_t> stopAtProgress;
    bool stopInCalc = false;
    // When set, progress notes are passed straight on to the batch, on whichever thread sent them.
    // Other codes are left to the test.
    CExchBatchCalc* batch = nullptr;
    // Atomic because a worker thread reads it in Calc while the test thread owns the host.
    std::atomic<bool> holdUntilStopped{false};

    // A plain function with a context pointer, as SetHost takes it; for kExchAskCalc, lParam
    // carries the address of the request, which Calc fills in place.
    static intptr_t Answer(void* context, uint32_t code, intptr_t lParam)
    {
        auto& host = *static_cast<TestHost*>(context);
        switch (code) {
        case kExchAskCalc: return host.Calc(*reinterpret_cast<ExchCalcRequest*>(lParam));
        case kExchAskMarketUnit: return 100;
        case kExchAskStockUnit: return 100;
        default: return 0;
        }
    }
    static intptr_t Note(void* context, uint32_t code, intptr_t lParam)
    {
        auto& host = *static_cast<TestHost*>(context);
        host.notes.emplace_back(code, lParam);
        if (code == kExchNotifyProgress && host.stopAtProgress == lParam)
            ExchRunState::Set(0);
        if (code == kExchNotifyProgress && host.batch)
            host.batch->OnNotify(code, lParam);
        return 0;
    }
    intptr_t Calc(ExchCalcRequest& request)
    {
        if (stopInCalc)
            ExchRunState::Set(0);
        // Parks the calling worker until the run state becomes 0, so a stop request is certain to
        // meet an unfinished run.
        while (holdUntilStopped && !ExchRunState::Is(0))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto found = series.find(request.stock->GetCodeString());
        // A code without a series is answered like a failed request, so clearing the map takes the
        // data away from each stock.
        if (found == series.end())
            return 101;
        const StockSeries& s = found->second;
        bars.assign(s.closes.size(), DayRecord{});
        for (size_t i = 0; i < bars.size(); ++i) {
            // Plain integer addition, not calendar arithmetic: bar 2 gets 20240104. Series must
            // stay within 30 bars, or the dates run past 20240131.
            bars[i].date = 20240102 + int32_t(i);
            bars[i].close = bars[i].high = bars[i].low = s.closes[i];
        }
        request.bars = bars.data();
        auto fill = [&](int line, const std::vector<double>& values) {
            // The line buffers belong to the caller, so no more than their capacity is written.
            const int32_t n = std::min<int32_t>(int32_t(values.size()), request.lines->capacity);
            for (int32_t i = 0; i < n; ++i)
                request.lines->lines[line].values[i] = SeriesValue(values[size_t(i)]);
            // The count may be smaller than the number of bars, even 0 for a line the test leaves
            // empty; bars past it have no value on that line.
            request.lines->lines[line].count = n;
        };
        fill(0, s.line0);
        fill(1, s.line1);
        return s.answer;
    }
    // Lists the noted codes within the range in order of arrival. Progress is dropped because its
    // number of messages is of no interest to the sequence checks.
    std::vector<uint32_t> Codes(uint32_t from, uint32_t to) const
    {
        std::vector<uint32_t> codes;
        for (const auto& [code, value] : notes) {
            if (code >= from && code <= to && code != kExchNotifyProgress)
                codes.push_back(code);
        }
        return codes;
    }
};

// The vector owns the stock and the caller gets a plain pointer. The pointer survives growth of
// the vector, since the objects sit on the heap. Exactly six bytes are copied, so code must have
// at least six characters.
StockCodeInfo* MakeStock(std::vector<std::unique_ptr<StockCodeInfo>>& owner, const char* code)
{
    owner.push_back(std::make_unique<StockCodeInfo>());
    owner.back()->code.marketType = 0x1100;
    std::memcpy(owner.back()->code.code, code, 6);
    return owner.back().get();
}

class ExchCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ExchRunState::Set(-1);
        ExchGlobals() = ExchProcessValues{};
        ExchGlobals().feeRate = 0.0;  // the figures below count no fees
        ExchGlobals().beginDate = 20240101;
        ExchGlobals().endDate = 20241231;
        calc.emplace();
        calc->SetHost(&TestHost::Answer, &host);
        calc->SetNotify(&TestHost::Note, &host);
        formula.SetName("TEST");
        formula.SetKind(CExpression::kTech);
        ExchSettingsSet& s = calc->Settings();
        // Replaces whatever the constructor put into the settings, so that each test starts from
        // the same values.
        s = ExchSettingsSet{};
        s.header.formula = &formula;
        s.buy.testDays = 60;
        s.close.closeAfterBars = 0;
    }
    void TearDown() override
    {
        // Destroying the calculation saves its settings, so the file is deleted afterwards; the
        // other way round it would be left behind for the next test. The reset does nothing if the
        // test has already ended calc.
        calc.reset();
        kx::DeleteFilePath(ExchSettingsFilePath());
    }

    // Runs the test over one stock "600000" and returns its result.
    const ExchStockResult& RunOne(StockSeries series)
    {
        host.series["600000"] = std::move(series);
        calc->Settings().test.stocks = {MakeStock(stocks, "600000")};
        EXPECT_EQ(calc->CaclMain(), kExchRunOk);
        // Index -1 asks for the latest run. The returned reference points into that run's results,
        // so use it before starting another run.
        const ExchRun* run = calc->FindRun(-1);
        EXPECT_TRUE(run && run->results.stocks.size() == 1);
        return run->results.stocks.front();
    }

    static std::vector<int> Kinds(const ExchStockResult& stock)
    {
        std::vector<int> kinds;
        for (const ExchTradeRecord& trade : stock.trades)
            kinds.push_back(trade.kind);
        return kinds;
    }

    TestHost host;
    CExpression formula;
    // Optional so that it can be built after the globals are reset, and ended early by a test that
    // needs no calculation of its own.
    std::optional<CExchCalcMain> calc;
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
};

TEST_F(ExchCalcTest, StockWithoutBarsHasItsNameAndNoTrades)
{
    // An empty history with a good answer and a refused request must look the same in the result.
    for (int answer : {0, 101}) {
        SCOPED_TRACE(answer);
        const ExchStockResult& stock = RunOne({{}, {}, {}, answer});
        EXPECT_EQ(stock.name, "600000");
        EXPECT_TRUE(stock.trades.empty());
    }
}

TEST_F(ExchCalcTest, CashBelowOneHundredSharesBooksNothing)
{
    // 1000 of cash at 20.00 pays for 50 shares, less than one lot of 100. The three buy signals
    // are still counted.
    calc->Settings().test.capital = 1000.0;
    ExchGlobals().initialCapital = 1000.0;
    const ExchStockResult& stock = RunOne({{2000, 2000, 2000}, {10, 10, 10}, {}});
    EXPECT_TRUE(stock.trades.empty());
    EXPECT_EQ(stock.signals, 3);
}

TEST_F(ExchCalcTest, OpenPositionClosesAtTheLastBar)
{
    const ExchStockResult& stock = RunOne({{1000, 1100, 1200}, {10, 10, 10}, {}});
    ASSERT_EQ(Kinds(stock), (std::vector<int>{kTradeBuy, kTradeForcedClose}));
    EXPECT_EQ(stock.trades[0].shares, 10000);  // all of 100000 at 10.00
    EXPECT_EQ(stock.trades[0].price, 10.0);
    EXPECT_EQ(stock.trades[1].date, 20240104);
    // Bought at 10.00 on bar 0 and closed at 12.00 on bar 2: 10000 shares times 2.00 gives 20000,
    // with no fees.
    EXPECT_DOUBLE_EQ(stock.trades[1].profit, 20000.0);
    EXPECT_EQ(stock.trades[1].holdingBars, 2);
    const ExchSummary& summary = calc->FindRun(-1)->results.summary;
    // A buy and the close that ends it count as one trade, although they are two records.
    EXPECT_EQ(summary.trades, 1);
    EXPECT_EQ(summary.stock, 1);
}

TEST_F(ExchCalcTest, RepeatRuleAddsFromTheTenthSignalAndAnExitRestartsTheCount)
{
    formula.SetKind(CExpression::kSystem);  // line 1 is the sell line
    ExchBuySettings& buy = calc->Settings().buy;
    buy.repeatRule = 1;
    buy.repeatMode = 1;
    buy.buyMode = 3;  // 100 shares
    buy.buyAmount = 100;
    std::vector<double> sell(15, 0.0);
    sell[3] = 1;
    const ExchStockResult& stock = RunOne({std::vector<int32_t>(15, 1000), std::vector<double>(15, 10), sell});
    std::vector<int32_t> buyDays;
    for (const ExchTradeRecord& trade : stock.trades) {
        if (trade.kind == kTradeBuy)
            buyDays.push_back(trade.date - 20240102);
    }
    // Bar 0 buys and bar 3 sells. Bar 4 opens again and is the first signal of a new count, which
    // makes bar 13 the tenth (4 + 9) and bar 14 the eleventh; both add to the position. The
    // signals on bars 5 to 12 add nothing.
    EXPECT_EQ(buyDays, (std::vector<int32_t>{0, 4, 13, 14}));
    EXPECT_EQ(Kinds(stock).back(), kTradeForcedClose);
    EXPECT_EQ(stock.trades[1].kind, kTradeSellSignal);
}

TEST_F(ExchCalcTest, WholeMarketSharesOneCashPoolWithinTheHoldingLimit)
{
    ExchTestSettings& test = calc->Settings().test;
    test.perStockModel = 0;
    test.maxHeldStocks = 1;
    ExchBuySettings& buy = calc->Settings().buy;
    buy.buyMode = 1;  // 30 % of the pool
    host.series["600000"] = {{1000, 1000, 1000}, {10, 10, 10}, {}};
    host.series["600001"] = {{2000, 2000, 2000, 2000}, {10, 10, 10, 10}, {}};
    host.series["600002"] = {{}, {}, {}};
    // List order matters: 600000 comes first and takes the only holding slot. The third stock has
    // no bars, which must not fail the run for the others.
    test.stocks = {MakeStock(stocks, "600000"), MakeStock(stocks, "600001"), MakeStock(stocks, "600002")};
    ASSERT_EQ(calc->CaclMain(), kExchRunOk);
    const ExchRun* run = calc->FindRun(-1);
    ASSERT_EQ(run->results.stocks.size(), 3u);
    const ExchStockResult& first = run->results.stocks[0];
    ASSERT_EQ(Kinds(first), (std::vector<int>{kTradeBuy, kTradeForcedClose}));
    // 30 % of 100000 over three buys per bar at 10.00: 1000 shares.
    EXPECT_EQ(first.trades[0].shares, 1000);
    EXPECT_TRUE(run->results.stocks[1].trades.empty());  // the one held stock is the limit
    EXPECT_TRUE(run->results.stocks[2].trades.empty());
    EXPECT_EQ(run->results.stocks[1].signalTotal, 4);
    // The shares were bought and closed at the same price without fees, so the pool is back at its
    // starting amount.
    EXPECT_DOUBLE_EQ(ExchGlobals().poolCash, 100000.0);

    // Now the host refuses each stock. A pooled run with no bars at all reports kExchRunNoData,
    // whereas the single-stock runs above returned kExchRunOk with an empty result.
    host.series.clear();
    EXPECT_EQ(calc->CaclMain(), kExchRunNoData);
}

TEST_F(ExchCalcTest, ResultFileNeedsARun)
{
    const std::string path = ExchSettingsFilePath() + ".exh";
    // Existing content makes a wrongly started write visible: the refused calls must leave the old
    // file as it was.
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, "kept"));
    EXPECT_EQ(calc->WriteResultFileTo(path), 1);
    EXPECT_EQ(calc->SaveResultFile(nullptr), 1);  // no dialog without a run
    std::string bytes;
    ASSERT_TRUE(kx::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "kept");

    RunOne({{1000, 1100}, {10, 10}, {}});
    EXPECT_EQ(calc->WriteResultFileTo(path), 0);
    ASSERT_TRUE(kx::ReadWholeFile(path, bytes));
    EXPECT_GT(bytes.size(), 2 * 288u);
    EXPECT_NE(bytes.find("600000"), std::string::npos);
    kx::DeleteFilePath(path);
}

TEST_F(ExchCalcTest, BuyConditions)
{
    // One call of IsBuy: op, value1 and value2 become the condition, line0 and line1 the formula's
    // output, and bar the position that is tested.
    struct Case {
        const char* name;
        uint8_t op;
        const char* value1;
        const char* value2;
        std::vector<double> line0;
        std::vector<double> line1;
        int32_t bar;
        bool buy;
    };
    const Case cases[] = {
        {"greater", 0, "5", "5", {6}, {}, 0, true},
        {"greater, not", 0, "5", "5", {5}, {}, 0, false},
        {"invalid L0", 0, "5", "5", {kInvalid}, {}, 0, false},
        {"-5 names a line", 0, "-5", "5", {6}, {}, 0, false},
        {"-5 names a valid line", 0, "-5", "5", {6}, {7}, 0, false},
        {"-5 line below", 0, "-5", "5", {6}, {5}, 0, true},
        {"less", 1, "5", "5", {4}, {}, 0, true},
        {"equal within 0.0001", 2, "5", "5", {5.00005}, {}, 0, true},
        {"equal, not", 2, "5", "5", {5.001}, {}, 0, false},
        {"between", 3, "2", "8", {5}, {}, 0, true},
        {"between, at the edge", 3, "2", "8", {8}, {}, 0, false},
        {"cross above", 4, "5", "5", {4, 6}, {}, 1, true},
        {"cross above at bar 0", 4, "5", "5", {6}, {}, 0, false},
        {"fall below", 5, "5", "5", {6, 4}, {}, 1, true},
        {"held 3 then above", 6, "3", "5", {9, 1, 1, 6}, {}, 3, true},
        {"held 3, one invalid", 6, "3", "5", {9, kInvalid, 1, 6}, {}, 3, false},
        {"held 3, one above", 6, "3", "5", {9, 7, 1, 6}, {}, 3, false},
        {"held 3, too early", 6, "3", "5", {1, 1, 6}, {}, 2, false},
        {"kept 3 then below", 7, "3", "5", {0, 9, 9, 4}, {}, 3, true},
        {"formula's buy line", 8, "5", "5", {0.5}, {}, 0, false},
        {"formula's buy line set", 10, "5", "5", {1.5}, {}, 0, true},
        {"above 10", 11, "5", "5", {-100}, {}, 0, true},
        {"past the line's count", 0, "5", "5", {6}, {}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnionCompare& condition = calc->Settings().buy.condition;
        condition.op = c.op;
        condition.operand1 = c.value1;
        condition.operand2 = c.value2;
        std::vector<SeriesValue> lines[3];
        ExchOutputLines output;
        output.capacity = 10;
        for (int i = 0; i < 2; ++i) {
            const std::vector<double>& values = i == 0 ? c.line0 : c.line1;
            // The buffer has ten cells whatever the case supplies, so reading bar 1 of a one-value
            // line stays in bounds. The line's count, not the buffer, must make that case fail.
            lines[i].assign(10, SeriesValue{});
            for (size_t k = 0; k < values.size(); ++k)
                lines[i][k] = SeriesValue(values[k]);
            output.lines[i] = {int32_t(values.size()), lines[i].data()};
        }
        ExchCalcRequest request;
        request.capacity = 10;
        request.lines = &output;
        // IsBuy is called directly with a hand-made request; no run has to exist.
        EXPECT_EQ(calc->IsBuy(&request, c.bar), c.buy);
    }
}

TEST_F(ExchCalcTest, OptimisationRunsEveryCombination)
{
    formula.AddParam("N", new CNumericValue);
    formula.AddParam("M", new CNumericValue);
    ExchOptParams& table = calc->Settings().params;
    // Space for the ranges is made first, since the two entries are then assigned by index.
    table.Reallocate(2);
    table.count = 2;
    table.ranges[0] = {"N", 1, 3, 1};
    table.ranges[1] = {"M", 10, 40, 10};
    table.selected = {'y', 'y'};
    host.series["600000"] = {{1000, 1000}, {10, 10}, {}};
    calc->Settings().test.stocks = {MakeStock(stocks, "600000")};

    EXPECT_EQ(calc->CaclMain(), kExchRunOk);
    // N takes 1, 2, 3 and M takes 10, 20, 30, 40: 3 times 4 combinations.
    ASSERT_EQ(calc->RunCount(), 12);
    // Every run's values lie in the table, combination 0 at each range's minimum,
    // not at the parameters' own minimum (0) the runs are created with.
    EXPECT_EQ(calc->FindRun(0)->values, (std::vector<double>{1, 10}));
    EXPECT_EQ(calc->FindRun(1)->values, (std::vector<double>{1, 20}));
    // The last parameter changes fastest. Run 4 is 1 * 4 + 0, the second N with the first M; run
    // 11 is 2 * 4 + 3, the third N with the fourth M.
    EXPECT_EQ(calc->FindRun(4)->values, (std::vector<double>{2, 10}));
    EXPECT_EQ(calc->FindRun(11)->values, (std::vector<double>{3, 40}));
    EXPECT_EQ(RunValueText(calc->FindRun(11)), "(3,40)");
    EXPECT_EQ(calc->FindRun(12), nullptr);
    EXPECT_EQ(calc->FindRun(-1), calc->FindRun(11));
    // Run 12 does not exist, and the sign depends on which side it stands. Between existing runs,
    // 3 ranks above 2 under key 0, which agrees with run 11 being the best.
    EXPECT_EQ(calc->CompareRuns(3, 12, 0), -1);
    EXPECT_EQ(calc->CompareRuns(12, 3, 0), 1);
    EXPECT_EQ(calc->CompareRuns(3, 2, 0), 1);
    EXPECT_EQ(calc->BestRun(0), calc->FindRun(11));
    EXPECT_EQ(calc->BestRun(1), calc->FindRun(0));  // every run equal: the first wins
    // The twelve combinations form one calculation to the listener, with a single start and a
    // single end.
    EXPECT_EQ(host.Codes(7770, 7778), (std::vector<uint32_t>{kExchNotifyStarted, kExchNotifyEnded}));
}

TEST_F(ExchCalcTest, StopsInsideAndBetweenRuns)
{
    host.series["600000"] = {{1000, 1000, 1000, 1000, 1000}, {10, 10, 10, 10, 10}, {}};
    calc->Settings().test.stocks = {MakeStock(stocks, "600000")};
    // The host sets the stop while it answers the first request, so no combination is complete.
    // The run is dropped, the failure is notified with its reason, and the state returns to idle.
    host.stopInCalc = true;
    EXPECT_EQ(calc->CaclMain(), kExchRunStopped);
    EXPECT_EQ(host.notes.back(), (std::pair<uint32_t, intptr_t>{kExchNotifyFailed, kExchRunStopped}));
    EXPECT_EQ(calc->RunCount(), 0);
    EXPECT_TRUE(ExchRunState::Is(-1));

    // Between combinations: the stop is seen after run 0 of 12 reported its end.
    host.notes.clear();
    host.stopInCalc = false;
    host.series["600000"] = {{1000, 1000, 1000, 1000, 1000}, {10, 10, 10, 10, 10}, {}};
    // One of 12 runs done is 8.33 percent, reported as 8.
    host.stopAtProgress = 8;
    formula.AddParam("N", new CNumericValue);
    formula.AddParam("M", new CNumericValue);
    ExchOptParams& table = calc->Settings().params;
    table.Reallocate(2);
    table.count = 2;
    table.ranges[0] = {"N", 1, 3, 1};
    table.ranges[1] = {"M", 10, 40, 10};
    table.selected = {'y', 'y'};
    // Unlike the stop inside a run, this one leaves a finished run behind, so the calculation ends
    // normally and keeps that run.
    EXPECT_EQ(calc->CaclMain(), kExchRunOk);
    EXPECT_EQ(host.Codes(7770, 7778), (std::vector<uint32_t>{kExchNotifyStarted, kExchNotifyEnded}));
    EXPECT_EQ(calc->RunCount(), 1);
}

TEST_F(ExchCalcTest, WorkerThreadRunsAndStops)
{
    host.series["600000"] = {{1000, 1000}, {10, 10}, {}};
    calc->Settings().test.stocks = {MakeStock(stocks, "600000")};
    ASSERT_EQ(calc->StartCalc(), 0);
    // The worker sets the state back to -1 when it is done. Messages are pumped meanwhile, and the
    // wait gives up after 10 seconds.
    ASSERT_TRUE(KxPumpMessagesUntil([] { return ExchRunState::Is(-1); }, 10000));
    ASSERT_EQ(CExchCalcMain::RequestStop(), 0);  // joins the finished worker
    EXPECT_EQ(host.Codes(7770, 7778), (std::vector<uint32_t>{kExchNotifyStarted, kExchNotifyEnded}));

    // A worker held in the host until the stop comes ends with 106 and is joined.
    host.notes.clear();
    // Set before the start, so the worker finds it on its first request. RequestStop then sets the
    // state that releases the loop in Calc, and the notes are read after the join.
    host.holdUntilStopped = true;
    ASSERT_EQ(calc->StartCalc(), 0);
    EXPECT_EQ(CExchCalcMain::RequestStop(), 0);
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(host.notes.back(), (std::pair<uint32_t, intptr_t>{kExchNotifyFailed, kExchRunStopped}));
}

TEST_F(ExchCalcTest, BatchKeepsTheBestRunOfEachFormula)
{
    // Ends the fixture's calculation before the batch is built, so that its saved settings and the
    // shared globals are not touched later by a second object.
    calc.reset();
    CExpression formulas[3];  // outlive the batch, which saves its settings when destroyed
    CExchBatchCalc batch;
    batch.SetHost(&TestHost::Answer, &host);
    batch.SetNotify(&TestHost::Note, &host);
    // Progress reaches the batch directly through Note; the closing notifications are handed over
    // by the loop below.
    host.batch = &batch;
    batch.Settings().buy.testDays = 60;
    host.series["600000"] = {{1000, 1100, 1200}, {10, 10, 10}, {}};
    batch.baseStocks = {MakeStock(stocks, "600000")};

    // An empty selection is no error: Start returns 0 and the end of the batch is the single
    // notification.
    EXPECT_EQ(batch.Start(), 0);  // nothing checked
    EXPECT_EQ(host.Codes(7770, 7778), (std::vector<uint32_t>{kExchNotifyBatchEnded}));

    for (int i = 0; i < 3; ++i) {
        formulas[i].SetName(std::string(1, char('A' + i)));
        formulas[i].SetKind(CExpression::kSystem);
        batch.candidates.push_back(&formulas[i]);
        batch.checked.push_back(&formulas[i]);
    }
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 600, 200)));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 600, 200), &parent, 1104));
    batch.SetListCtrl(&list);
    batch.FillList(list);
    host.notes.clear();
    ASSERT_EQ(batch.Start(), 0);
    for (int i = 0; i < 3; ++i) {
        // Each turn finishes one formula: wait until idle, join the worker, then relay its last
        // notification. That relay makes the batch start the next formula or, after the third,
        // announce its end. Joining first matters because the notes and the thread are used again
        // by the next run.
        ASSERT_TRUE(KxPumpMessagesUntil([] { return ExchRunState::Is(-1); }, 10000));
        ASSERT_EQ(CExchCalcMain::RequestStop(), 0);
        // Finished formulas count for a third each, cut to whole numbers: 33, 66, then 100.
        EXPECT_EQ(batch.Progress(), int(i * 100.0 / 3 + 100.0 / 3));  // the last progress of a run is 100
        batch.OnNotify(host.notes.back().first, host.notes.back().second);  // relayed by the window
    }
    EXPECT_EQ(host.Codes(7770, 7778),
              (std::vector<uint32_t>{kExchNotifyBatchStart, kExchNotifyStarted, kExchNotifyEnded, kExchNotifyStarted,
                                     kExchNotifyEnded, kExchNotifyStarted, kExchNotifyEnded, kExchNotifyBatchEnded}));
    for (const char* name : {"A", "B", "C"}) {
        const ExchRun* best = batch.BestRunOf(name);
        ASSERT_NE(best, nullptr) << name;
        EXPECT_EQ(best->results.stocks.size(), 1u);
    }
    // Each finished formula's row shows its best run.
    const ExchRun* a = batch.BestRunOf("A");
    EXPECT_EQ(list.GetItemText(0, 1), RunValueText(a));
    char profitRate[32];
    std::snprintf(profitRate, sizeof profitRate, "%.02f", a->results.summary.profitRate);
    EXPECT_EQ(list.GetItemText(0, 2), profitRate);
    // The number of trades is a whole number but is shown with two decimals like the rates.
    EXPECT_EQ(list.GetItemText(2, 5), std::to_string(batch.BestRunOf("C")->results.summary.trades) + ".00");
    // The batch flag, like the run state, is back at -1 once the batch is over.
    EXPECT_EQ(CExchBatchCalc::BatchFlag(), -1);
}

TEST(ExchRunStateLock, HeldMutexReadsAsUnequalAndIsLogged)
{
    ExchRunState::Set(-1);
    std::thread holder([] {
        ExchRunState::Mutex().Lock();
        // Longer than Is is willing to wait for the mutex. After the 100 ms head start below,
        // about 3400 ms remain, and Is has to give up within that time.
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        ExchRunState::Mutex().Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The state really is -1, but a lock that cannot be had answers false. A false from Is
    // therefore does not prove a different state.
    EXPECT_FALSE(ExchRunState::Is(-1));
    holder.join();
    std::string log;
    ASSERT_TRUE(kx::ReadWholeFile(GetRunLogPath(), log));
    EXPECT_NE(log.find("加锁失败"), std::string::npos);
    // The failed lock changed nothing; with the mutex free the same question is answered with
    // true.
    EXPECT_TRUE(ExchRunState::Is(-1));
}

TEST_F(ExchCalcTest, ParameterTexts)
{
    // The pointer is kept so that the loop can change the parameter after it was added to the
    // formula.
    auto* n = new CNumericValue;
    formula.AddParam("N", n);
    // Zeros are trimmed after the decimal point but not before it: 5.0 becomes 5, while 50 keeps
    // its zero.
    const std::pair<double, std::string> values[] = {{5.0, "(5)"}, {5.5, "(5.5)"}, {50.0, "(50)"}, {5.25, "(5.25)"}};
    for (const auto& [value, text] : values) {
        n->SetValue(value);
        EXPECT_EQ(calc->FormulaParamText(), text);
    }
    ExchOptParams& table = calc->Settings().params;
    InitParamTable(table, &formula, 1);
    EXPECT_EQ(calc->RunParamText(true, 0), "(-");
    // Falls back to the formula's current value, 5.25, the last one set by the loop.
    EXPECT_EQ(calc->RunParamText(false, 0), "(5.25)");  // no such run
    EXPECT_EQ(RunValueText(nullptr), "无参数");
    // A run without values reads the same as no run at all.
    const ExchRun withoutValues;
    EXPECT_EQ(RunValueText(&withoutValues), "无参数");
}

}  // namespace

namespace {

TEST_F(ExchCalcTest, WindowsThatAreGoneAnswerAsNoneAndHearNothing)
{
    kxtest::LoggingWnd gone;
    ASSERT_TRUE(gone.CreateAt(CRect(0, 0, 10, 10)));
    const HWND handle = gone.m_hWnd;
    gone.DestroyWindow();
    // These handles are set after the fixture's callbacks and take precedence over them. The host
    // has a full series for the stock, yet neither its bars nor its notes are used.
    calc->SetHostWindow(handle);
    calc->SetNotifyWindow(handle);
    host.series["600000"] = {{1000, 1100, 1200}, {10, 10, 10}, {}};
    calc->Settings().test.stocks = {MakeStock(stocks, "600000")};
    EXPECT_EQ(calc->CaclMain(), kExchRunOk);
    const ExchRun* run = calc->FindRun(-1);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->results.stocks.size(), 1u);
    EXPECT_TRUE(run->results.stocks.front().trades.empty());  // 66 answered 1: no bars
    EXPECT_TRUE(host.notes.empty());
}

}  // namespace

namespace {

// Without settings of its own a test covers the year before today, the
// period the buy page offers, also when that page is never visited.
TEST(ExchCalcDefaults, WithoutSettingsATestCoversTheYearBeforeToday)
{
    kx::ManualClock clock{{2026, 3, 2, 17, 9, 30, 0, 0}};
    kx::ScopedClock useClock{clock};
    // A settings file from an earlier test would supply its own period, so it is removed before
    // the constructor looks for one.
    kx::DeleteFilePath(ExchSettingsFilePath());
    {
        // Construction alone must fill the global dates; no run or page is involved. The inner
        // block ends calc, which saves on destruction, before the file is deleted again.
        const CExchCalcMain calc;
        EXPECT_EQ(ExchGlobals().beginDate, 20250317);
        EXPECT_EQ(ExchGlobals().endDate, 20260317);
        EXPECT_EQ(calc.Settings().buy.testDays, 365);
    }
    kx::DeleteFilePath(ExchSettingsFilePath());
}

}  // namespace
