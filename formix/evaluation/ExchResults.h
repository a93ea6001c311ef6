// The results of a system-test run: trade records and counters per stock,
// the statistics of each stock and of the whole run, the criteria by which
// runs are ranked, and the result file form.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CArchive;
struct ExchSettingsSet;

enum ExchTradeKind : int16_t {
    kTradeCloseAfterBars = 1, kTradeSellSignal = 3, kTradeStopLoss = 4, kTradeTakeProfit = 5, kTradeFallBack = 6,
    kTradeSideways = 7, kTradeForcedClose = 8, kTradeBuy = 100,
};

// In memory both records keep natural alignment: the files write them field
// by field, never as a byte image.
struct ExchTradeRecord {
    int16_t kind;
    int32_t date;    // yyyymmdd
    double price;    // close of the bar in price units
    int32_t shares;
    double profit;   // 0 for a buy
    int32_t holdingBars;

    void Serialize(CArchive& ar);
};

// "买入", "平仓", "卖出", ...; "其它" for an unknown kind.
const char* TradeKindName(int kind);

struct ExchStockResult {
    uint16_t marketType = 0;
    char code[6] = {};  // not NUL-terminated
    std::string name;
    int32_t sharesHeld = 0;
    double cash = 0.0;
    std::vector<ExchTradeRecord> trades;  // in booking order
    double firstClose = 0.0;
    double lastClose = 0.0;
    int32_t bars = 0;
    int32_t signals = 0;
    int32_t successes = 0;
    int32_t upAfter5 = 0;
    int32_t upAfter10 = 0;
    int32_t upAfter20 = 0;
    int32_t upAfterN = 0;
    double cost = 0.0;  // of the open position
    int32_t signalTotal = 0;
    double largestFloatingProfit = 0.0;
    double largestFloatingLoss = 0.0;

    // Everything 0, the name empty, the cash the initial capital.
    void Reset(double initialCapital);
    std::string CodeText() const { return std::string(code, sizeof code); }
    void Serialize(CArchive& ar);
};

struct ExchSummary {
    int32_t stock;  // per stock: first four bytes of its code; run: the stock count
    int32_t stockRest;
    double netProfit;
    double profitRate;
    double totalGain;
    double totalLoss;
    int32_t trades;
    double winRate;
    double tradesPerYear;
    int32_t winners;
    int32_t losers;
    double largestGain;
    double largestLoss;
    int32_t mostWinsInRow;
    int32_t mostLossesInRow;
    double averageBars;
    double averageBarsOfWinners;
    double averageBarsOfLosers;
    double largestFloatingProfit;
    double largestFloatingLoss;
    double totalInvested;
    double effectiveInvested;
    double annualReturn;
    double effectiveAnnualReturn;
    double buyAndHoldReturn;
    double buyAndHoldAnnualReturn;
    double tradedAmount;
    double fees;
    int32_t beginDate;
    int32_t endDate;
    int32_t testBars;
    double averagePosition;
    double largestPosition;
    double averageShares;
    double largestShares;
    double successRate;
    double signals;
    double profitProbability5;
    double profitProbability10;
    double profitProbability20;
    double profitProbabilityN;

    void Serialize(CArchive& ar);
};

// The inputs of the statistics besides the stock's own result.
struct ExchStatisticsContext {
    double initialCapital = 100000.0;
    double feeRate = 0.0;
    bool countForcedCloses = true;
    int32_t beginDate = 0;
    int32_t endDate = 0;
};
// The context of the process-wide values.
ExchStatisticsContext CurrentStatisticsContext();

ExchSummary ComputeStockSummary(const ExchStockResult& result, const ExchStatisticsContext& context);
// Folds the per-stock summaries into the run's; the whole-market model
// averages the effective invested over the stocks.
ExchSummary ComputeRunSummary(const std::vector<ExchSummary>& stocks, bool wholeMarket);

// Criteria 1 profit rate, 2 annual return, 3 win rate, 4 trades, 5 success
// rate; any other number the profit rate (0, the combination index, belongs to the run).
double SummaryCriterion(const ExchSummary& summary, int criterion);
// "利润率", "年回报", "胜率", "交易数", "成功率".
const char* const* RunCriterionNames(int& count);

// What a finished run leaves: its summary, the per-stock summaries and the stock results.
struct ExchRunResults {
    ExchSummary summary{};
    std::vector<ExchSummary> stockSummaries;
    std::deque<ExchStockResult> stocks;  // appended while others are referenced
};

// The *.exh form: four settings records, the run summary, the stock results, the parameters.
void WriteResultFile(CArchive& ar, ExchSettingsSet& settings, const ExchRunResults& results);
