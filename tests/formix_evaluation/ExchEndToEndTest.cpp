// The calculation against the program's own answer to code 66 over a local
// store, compared with the test host's answer over the same bars.
#include "CalcTestSupport.h"

#include "ExchCalcMain.h"

#include <DayRecord.h>
#include <TradingSessions.h>

#include <kxplat/FileSystem.h>

#include <optional>
#include <tuple>

namespace {

// Dates are yyyymmdd integers and bar dates come from plain addition, so the series must fit in
// the month: its twenty closes run from 20240101 to 20240120.
constexpr int32_t kFirstDate = 20240101;

// Closes that rise, fall and rise again, so that buys, exits and a forced close all happen.
const std::vector<int32_t> kCloses = {1, 3, 6, 8, 7, 9, 4, 2, 6, 7, 8, 10, 12, 9, 5, 3, 6, 8, 9, 11};

// lParam is an address carried as an integer, and the code alone says what type it points to. The
// context goes unused, since these answers come from the store that the fixture fills.
intptr_t ProgramHost(void*, uint32_t code, intptr_t lParam)
{
    switch (code) {
    case kExchAskCalc: return JupExchCalc(reinterpret_cast<ExchCalcRequest*>(lParam));
    case kExchAskStockUnit: return GetStockPriceUnit(reinterpret_cast<const StockCode*>(lParam));
    default: return 0;
    }
}

// The same bars and the same indicator line, made here.
struct ReplayHost {
    // A request is handed a pointer into this vector, so the host must outlive the calculation
    // that asked.
    std::vector<DayRecord> bars;

    static intptr_t Answer(void* context, uint32_t code, intptr_t lParam)
    {
        if (code == kExchAskStockUnit)
            return 1;
        if (code != kExchAskCalc)
            return 0;
        auto& host = *static_cast<ReplayHost*>(context);
        auto& request = *reinterpret_cast<ExchCalcRequest*>(lParam);
        host.bars.assign(kCloses.size(), DayRecord{});
        for (size_t i = 0; i < kCloses.size(); ++i) {
            host.bars[i].date = kFirstDate + int32_t(i);  // all in January
            host.bars[i].open = host.bars[i].high = host.bars[i].low = host.bars[i].close = kCloses[i];
        }
        request.bars = host.bars.data();
        ExchOutputLines::Line& line = request.lines->lines[0];
        // The first bar has no predecessor and gets the invalid mark; the next two give (1+3)/2 =
        // 2 and (3+6)/2 = 4.5. Values are written by index, so the caller must already have made
        // room for them.
        for (size_t i = 0; i < kCloses.size(); ++i)  // MA(CLOSE,2)
            line.values[i] = SeriesValue(i == 0 ? kInvalidValue : (kCloses[i - 1] + kCloses[i]) / 2.0);
        line.count = int32_t(kCloses.size());
        return 0;
    }
};

class ExchEndToEndTest : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        m_context.maps = {m_formulas.get(), m_namedValues.get(), m_functions.get()};
        // Takes the same closes and first date that ReplayHost writes; otherwise the two answers
        // could not be compared.
        stock = AddStock("600001", kCloses, {}, kFirstDate);
        formula = AddSharedFormula("MA2", 1, "M:MA(CLOSE,2);")->GetFormula();
    }
    void TearDown() override
    {
        kx::DeleteFilePath(ExchSettingsFilePath());
        CalcTest::TearDown();
    }

    // Runs one whole calculation against the given host. Run state, process values and settings
    // are reset first, so the host is the only thing that differs between two calls.
    std::vector<ExchTradeRecord> Trades(CExchCalcMain::SendFn host, void* context)
    {
        ExchRunState::Set(-1);
        ExchGlobals() = ExchProcessValues{};
        ExchGlobals().beginDate = kFirstDate;
        ExchGlobals().endDate = 20240131;
        CExchCalcMain calc;
        calc.SetHost(host, context);
        ExchSettingsSet& s = calc.Settings();
        s = ExchSettingsSet{};
        s.header.formula = formula;
        s.buy.testDays = 30;
        s.close.barsToClose = 3;
        s.close.takeProfit = 1;
        s.test.stocks = {const_cast<StockCodeInfo*>(stock)};
        EXPECT_EQ(calc.CaclMain(), kExchRunOk);
        const ExchRun* run = calc.FindRun(-1);
        std::vector<ExchTradeRecord> trades;
        // One stock is selected, so one result is expected. Otherwise the list stays empty, which
        // the test's minimum of four trades catches.
        if (run && run->results.stocks.size() == 1)
            trades = run->results.stocks.front().trades;
        // Detached while calc still lives, so its settings no longer name the fixture's formula
        // when it is destroyed.
        s.header.formula = nullptr;
        return trades;
    }

    const StockCodeInfo* stock = nullptr;
    CExpression* formula = nullptr;
};

TEST_F(ExchEndToEndTest, ProgramAnswerGivesTheTestHostsTrades)
{
    ReplayHost replay;
    const std::vector<ExchTradeRecord> expected = Trades(&ReplayHost::Answer, &replay);
    const std::vector<ExchTradeRecord> program = Trades(&ProgramHost, nullptr);
    // Two empty lists would match as well; this minimum and the forced close show that the bars
    // really lead to trading.
    ASSERT_GE(expected.size(), 4u);
    EXPECT_EQ(expected.back().kind, kTradeForcedClose);
    ASSERT_EQ(program.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ExchTradeRecord& a = program[i];
        const ExchTradeRecord& b = expected[i];
        EXPECT_EQ(std::tie(a.kind, a.date, a.price, a.shares, a.profit, a.holdingBars),
                  std::tie(b.kind, b.date, b.price, b.shares, b.profit, b.holdingBars))
            << "trade " << i;
    }
}

}  // namespace
