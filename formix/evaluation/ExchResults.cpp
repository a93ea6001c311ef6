/*
 * Computes the statistics of a system test from booked trades and moves results to and from
 * archives. ComputeStockSummary reduces one stock's trade records and counters to a summary, and
 * ComputeRunSummary folds those summaries into one for the run. SummaryCriterion then picks the
 * single figure by which runs can be compared. The summary functions work only on their arguments;
 * process-wide values enter through CurrentStatisticsContext and through the stock record's
 * serialisation, which also writes them back on loading. Serialised fields have no names, so their
 * order is the file format.
 */
#include "ExchResults.h"

#include "ExchSettings.h"

#include <kxplat/Archive.h>

#include <algorithm>
#include <cmath>
#include <cstring>

void ExchTradeRecord::Serialize(CArchive& ar)
{
    // Both branches must list the fields in the same order with the same types, or everything
    // after the first difference is misread.
    if (ar.IsStoring())
        ar << kind << date << price << shares << profit << holdingBars;
    else
        ar >> kind >> date >> price >> shares >> profit >> holdingBars;
}

const char* TradeKindName(int kind)
{
    // Kinds 1 and 8 share one name, so the text alone does not tell a close after a number of bars
    // from a forced one. A number without a case, such as 2, gets the default text.
    switch (kind) {
    case kTradeCloseAfterBars:
    case kTradeForcedClose: return "平仓";
    case kTradeSellSignal: return "卖出";
    case kTradeStopLoss: return "止损";
    case kTradeTakeProfit: return "止赢";
    case kTradeFallBack: return "回落";
    case kTradeSideways: return "横盘";
    case kTradeBuy: return "买入";
    default: return "其它";
    }
}

// Assigning a fresh record also drops the trades and covers any member added later, as long as it
// has a default initialiser.
void ExchStockResult::Reset(double initialCapital)
{
    *this = ExchStockResult{};
    cash = initialCapital;
}

// Each stock record begins with four process-wide values. Loading writes them straight into the
// globals, so after several stocks the values of the last one stand, and a caller that needs the
// old ones must save them first.
void ExchStockResult::Serialize(CArchive& ar)
{
    ExchProcessValues& process = ExchGlobals();
    if (ar.IsStoring()) {
        ar << process.lastRecordCount << process.initialCapital << process.countForcedCloses << process.poolCash;
        ar << CodeText() << int16_t(marketType) << name << sharesHeld << cash << firstClose << lastClose << bars
           << signals << successes << upAfter5 << upAfter10 << upAfter20 << upAfterN << cost << signalTotal
           << largestFloatingProfit << largestFloatingLoss << int32_t(trades.size());
        for (ExchTradeRecord& trade : trades)
            trade.Serialize(ar);
        return;
    }
    std::string codeText;
    int16_t market = 0;
    ar >> process.lastRecordCount >> process.initialCapital >> process.countForcedCloses >> process.poolCash;
    ar >> codeText >> market >> name >> sharesHeld >> cash >> firstClose >> lastClose >> bars >> signals >> successes >>
        upAfter5 >> upAfter10 >> upAfter20 >> upAfterN >> cost >> signalTotal >> largestFloatingProfit >>
        largestFloatingLoss;
    marketType = uint16_t(market);
    // Clearing first pads a short code with NULs; the copy takes at most six bytes, so a longer
    // stored code cannot run past the array.
    std::memset(code, 0, sizeof code);
    std::memcpy(code, codeText.data(), std::min(codeText.size(), sizeof code));
    int32_t count = 0;
    ar >> count;
    // A negative count would turn into a huge size_t in the assignment below.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckAvailable(ULONGLONG(count), sizeof(ExchTradeRecord));
    trades.assign(size_t(count), ExchTradeRecord{});
    for (ExchTradeRecord& trade : trades)
        trade.Serialize(ar);
}

void ExchSummary::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The fields are written one by one, so padding inside the struct never reaches the file.
        // A new field has to be added at the same place in both branches and changes the format.
        ar << stock << stockRest << netProfit << profitRate << totalGain << totalLoss << trades << winRate
           << tradesPerYear << winners << losers << largestGain << largestLoss << mostWinsInRow << mostLossesInRow
           << averageBars << averageBarsOfWinners << averageBarsOfLosers << largestFloatingProfit
           << largestFloatingLoss << totalInvested << effectiveInvested << annualReturn << effectiveAnnualReturn
           << buyAndHoldReturn << buyAndHoldAnnualReturn << tradedAmount << fees << beginDate << endDate << testBars
           << averagePosition << largestPosition << averageShares << largestShares << successRate << signals
           << profitProbability5 << profitProbability10 << profitProbability20 << profitProbabilityN;
        return;
    }
    ar >> stock >> stockRest >> netProfit >> profitRate >> totalGain >> totalLoss >> trades >> winRate >>
        tradesPerYear >> winners >> losers >> largestGain >> largestLoss >> mostWinsInRow >> mostLossesInRow >>
        averageBars >> averageBarsOfWinners >> averageBarsOfLosers >> largestFloatingProfit >> largestFloatingLoss >>
        totalInvested >> effectiveInvested >> annualReturn >> effectiveAnnualReturn >> buyAndHoldReturn >>
        buyAndHoldAnnualReturn >> tradedAmount >> fees >> beginDate >> endDate >> testBars >> averagePosition >>
        largestPosition >> averageShares >> largestShares >> successRate >> signals >> profitProbability5 >>
        profitProbability10 >> profitProbability20 >> profitProbabilityN;
}

ExchStatisticsContext CurrentStatisticsContext()
{
    // The values are copied, so later changes to the globals do not affect a context already
    // taken.
    const ExchProcessValues& process = ExchGlobals();
    return {process.initialCapital, process.feeRate, process.countForcedCloses != 0, process.beginDate,
            process.endDate};
}

namespace exch_results {
// A divisor of a count or of the capital: 0 counts as 1.
double Divisor(double value) { return value == 0.0 ? 1.0 : value; }

// Turns bars into years at 250 bars a year: 500 bars give 2.0 and 125 give 0.5. Zero bars count as
// one year, which keeps the divisions by years defined; a single bar already gives 0.004 and
// passes the threshold.
double YearsOf(int32_t bars)
{
    const double years = bars * 0.004;
    return std::fabs(years) < 0.001 ? 1.0 : years;
}

// Longest runs of winners and of losers, in booking order.
struct StreakCounter {
    int32_t current = 0;
    // Has a meaning only while current is above 0.
    bool winning = false;
    int32_t mostWins = 0;
    int32_t mostLosses = 0;

    // A change of side books the streak so far and starts a new one. For win, win, loss the third
    // call books 2 wins and leaves a losing streak of 1 open.
    void Add(bool win)
    {
        if (current > 0 && win != winning) {
            Close();
            current = 0;
        }
        winning = win;
        ++current;
    }
    // Books the open streak without resetting it. The caller has to do this once after the last
    // trade, because Add only books a streak when the side changes.
    void Close()
    {
        int32_t& most = winning ? mostWins : mostLosses;
        most = std::max(most, current);
    }
};
}  // namespace exch_results

// One pass over the trades collects sums and extremes; the ratios follow from them afterwards.
// Buys build up a position, and the next record of any other kind ends it, so the trades must be
// in booking order.
ExchSummary ComputeStockSummary(const ExchStockResult& result, const ExchStatisticsContext& context)
{
    using exch_results::Divisor;
    ExchSummary s{};
    {
        // Packs the market type and the six code bytes into the two integer fields; SummaryCode in
        // the result lists undoes this. For code 600000 the first integer holds the type and "60",
        // the second "0000".
        uint8_t codeBytes[8] = {};
        std::memcpy(codeBytes, &result.marketType, 2);
        std::memcpy(codeBytes + 2, result.code, 6);
        std::memcpy(&s.stock, codeBytes, 4);
        std::memcpy(&s.stockRest, codeBytes + 4, 4);
    }
    // positionCost is what the open position has cost so far and countedBuyCost the sum of all
    // buys that count. pendingBuyCost is the part of that sum bought since the last close, kept so
    // that it can be taken out again.
    double positionCost = 0.0, countedBuyCost = 0.0, pendingBuyCost = 0.0, largestPositionCost = 0.0;
    double sharesSum = 0.0, barsSum = 0.0, winnerBars = 0.0, loserBars = 0.0;
    exch_results::StreakCounter streak;
    for (const ExchTradeRecord& trade : result.trades) {
        const double amount = trade.price * trade.shares;
        // Amount and fee are added for every record, before the kind is looked at, so buys and
        // uncounted forced closes are included.
        s.tradedAmount += amount;
        s.fees += amount * context.feeRate;
        if (trade.kind == kTradeBuy) {
            positionCost += amount;
            countedBuyCost += amount;
            pendingBuyCost += amount;
            continue;
        }
        // When forced closes do not count, the position is treated as never opened for the trade
        // figures: its buys leave countedBuyCost and neither the trade count nor the streak
        // changes. With counted buys of 5000, of which 2000 are pending, 3000 remain.
        if (trade.kind == kTradeForcedClose && !context.countForcedCloses) {
            countedBuyCost -= pendingBuyCost;
            pendingBuyCost = positionCost = 0.0;
            continue;
        }
        // Several buys before one close form one position: 1000 and then 1500 make a cost of 2500.
        // A position still open after the last record is not considered here.
        largestPositionCost = std::max(largestPositionCost, positionCost);
        sharesSum += trade.shares;
        s.largestShares = std::max(s.largestShares, double(trade.shares));
        // A trade that ends at exactly 0 counts as a loser.
        const bool win = trade.profit > 0.0;
        if (win) {
            ++s.winners;
            s.totalGain += trade.profit;
            s.largestGain = std::max(s.largestGain, trade.profit);
            winnerBars += trade.holdingBars;
        } else {
            ++s.losers;
            // Losses keep their sign, so totalLoss is 0 or negative and the largest loss is the
            // minimum.
            s.totalLoss += trade.profit;
            s.largestLoss = std::min(s.largestLoss, trade.profit);
            loserBars += trade.holdingBars;
        }
        streak.Add(win);
        ++s.trades;
        barsSum += trade.holdingBars;
        // Any counted close ends the whole position, whatever number of shares it names.
        pendingBuyCost = positionCost = 0.0;
    }
    // The last streak has no change of side after it and is booked here.
    if (streak.current > 0)
        streak.Close();
    s.mostWinsInRow = streak.mostWins;
    s.mostLossesInRow = streak.mostLosses;

    const double years = exch_results::YearsOf(result.bars);
    // Divisor turns 0 into 1, so a stock without trades or signals gets zeros instead of a
    // division by zero.
    const double trades = Divisor(s.trades);
    const double capital = Divisor(context.initialCapital);
    const double signals = Divisor(result.signals);
    // The loss is already negative: a gain of 500 and a loss of -200 give 300. The fees summed
    // above are not subtracted here.
    s.netProfit = s.totalGain + s.totalLoss;
    s.effectiveInvested = largestPositionCost * (1.0 + context.feeRate);
    // The rate refers to the costliest position including its fee, not to the initial capital. A
    // net profit of 300 on a largest position of 2500 without fees gives 12 percent, and over 500
    // bars an annual return of 6.
    s.profitRate = s.netProfit / Divisor(s.effectiveInvested) * 100.0;
    s.winRate = s.winners * 100.0 / trades;
    s.tradesPerYear = s.trades / years;
    s.averageBars = barsSum / trades;
    s.averageBarsOfWinners = winnerBars / Divisor(s.winners);
    s.averageBarsOfLosers = loserBars / Divisor(s.losers);
    s.largestFloatingProfit = result.largestFloatingProfit;
    s.largestFloatingLoss = result.largestFloatingLoss;
    s.totalInvested = context.initialCapital;
    s.annualReturn = s.profitRate / years;
    // Unlike annualReturn this starts from the change in cash, not from the net profit of the
    // counted trades.
    s.effectiveAnnualReturn =
        (result.cash - context.initialCapital) * 100.0 / (years * Divisor(s.effectiveInvested));
    // Without a first close (no bars) there is no buy-and-hold return.
    s.buyAndHoldReturn =
        result.firstClose == 0.0 ? 0.0 : (result.lastClose - result.firstClose) / result.firstClose * 100.0;
    s.buyAndHoldAnnualReturn = s.buyAndHoldReturn / years;
    s.beginDate = context.beginDate;
    s.endDate = context.endDate;
    s.testBars = result.bars;
    // The mean cost of a trade as a percentage of the capital: counted buys of 50000 in 2 trades
    // on a capital of 100000 give 25.
    s.averagePosition = countedBuyCost * 100.0 / capital / trades;
    s.largestPosition = largestPositionCost / capital * 100.0;
    s.averageShares = sharesSum / trades;
    s.successRate = result.successes * 100.0 / signals;
    s.signals = result.signals;
    s.profitProbability5 = result.upAfter5 * 100.0 / signals;
    s.profitProbability10 = result.upAfter10 * 100.0 / signals;
    s.profitProbability20 = result.upAfter20 * 100.0 / signals;
    s.profitProbabilityN = result.upAfterN * 100.0 / signals;
    return s;
}

// The loop uses the run's own fields as accumulators: sums and extremes are final after it, while
// averages hold sums until they are divided below. Extremes start at 0, so the largest gain is
// never negative and the largest loss never positive.
ExchSummary ComputeRunSummary(const std::vector<ExchSummary>& stocks, bool wholeMarket)
{
    ExchSummary run{};
    // Summed in 64 bits, because the bars of many stocks together may not fit the 32-bit field.
    int64_t testBars = 0;
    for (const ExchSummary& s : stocks) {
        run.netProfit += s.netProfit;
        run.totalGain += s.totalGain;
        run.totalLoss += s.totalLoss;
        run.trades += s.trades;
        // Weighted by trades, so that stocks which trade more count more. 50 percent of 10 trades
        // and 100 percent of 30 add up to 3500, which the division by 40 trades below turns into
        // 87.5.
        run.winRate += s.winRate * s.trades;
        run.tradesPerYear += s.tradesPerYear;
        run.winners += s.winners;
        run.losers += s.losers;
        run.totalInvested += s.totalInvested;
        run.effectiveInvested += s.effectiveInvested;
        run.tradedAmount += s.tradedAmount;
        run.fees += s.fees;
        run.signals += s.signals;
        run.largestGain = std::max(run.largestGain, s.largestGain);
        run.largestLoss = std::min(run.largestLoss, s.largestLoss);
        run.mostWinsInRow = std::max(run.mostWinsInRow, s.mostWinsInRow);
        run.mostLossesInRow = std::max(run.mostLossesInRow, s.mostLossesInRow);
        run.largestFloatingProfit = std::max(run.largestFloatingProfit, s.largestFloatingProfit);
        run.largestFloatingLoss = std::min(run.largestFloatingLoss, s.largestFloatingLoss);
        run.largestPosition = std::max(run.largestPosition, s.largestPosition);
        run.largestShares = std::max(run.largestShares, s.largestShares);
        // The zeroed run would otherwise always have the earliest date.
        run.beginDate = run.beginDate == 0 ? s.beginDate : std::min(run.beginDate, s.beginDate);
        run.endDate = std::max(run.endDate, s.endDate);
        testBars += s.testBars;
        run.averageBars += s.averageBars;
        run.averageBarsOfWinners += s.averageBarsOfWinners;
        run.averageBarsOfLosers += s.averageBarsOfLosers;
        run.effectiveAnnualReturn += s.effectiveAnnualReturn;
        run.buyAndHoldReturn += s.buyAndHoldReturn;
        run.buyAndHoldAnnualReturn += s.buyAndHoldAnnualReturn;
        run.averagePosition += s.averagePosition;
        run.averageShares += s.averageShares;
        run.successRate += s.successRate;
        run.profitProbability5 += s.profitProbability5;
        run.profitProbability10 += s.profitProbability10;
        run.profitProbability20 += s.profitProbability20;
        run.profitProbabilityN += s.profitProbabilityN;
    }
    // This changes the profit rate below. With 10000 and 30000 invested and a net profit of 2000,
    // the sum of 40000 gives 5 percent and the average of 20000 gives 10.
    if (wholeMarket && !stocks.empty())
        run.effectiveInvested /= double(stocks.size());
    // An empty list is recorded as one stock, which keeps the divisions below defined and leaves
    // all figures 0.
    run.stock = std::max<int32_t>(1, int32_t(stocks.size()));
    run.stockRest = 0;
    const double count = run.stock;
    // Plain means in which each stock weighs the same, including one without trades. A new
    // averaged field must be added both here and in the loop, or it stays a sum; tradesPerYear is
    // left as a sum.
    for (double* average : {&run.averageBars, &run.averageBarsOfWinners, &run.averageBarsOfLosers,
                            &run.effectiveAnnualReturn, &run.buyAndHoldReturn,
                            &run.buyAndHoldAnnualReturn, &run.averagePosition, &run.averageShares, &run.successRate,
                            &run.profitProbability5, &run.profitProbability10, &run.profitProbability20,
                            &run.profitProbabilityN})
        *average /= count;
    run.winRate /= exch_results::Divisor(run.trades);
    // Integer division drops the fraction: 501 bars over 2 stocks give 250.
    run.testBars = int32_t(testBars / run.stock);
    // The whole test's rate is its net profit over its effective investment,
    // as each stock's is, so that it reads with the sums shown beside it.
    run.profitRate = run.netProfit / exch_results::Divisor(run.effectiveInvested) * 100.0;
    // Uses the mean number of bars per stock, so testBars has to be set before this.
    run.annualReturn = run.profitRate / exch_results::YearsOf(run.testBars);
    return run;
}

double SummaryCriterion(const ExchSummary& summary, int criterion)
{
    switch (criterion) {
    case 2: return summary.annualReturn;
    case 3: return summary.winRate;
    case 4: return summary.trades;
    case 5: return summary.successRate;
    default: return summary.profitRate;
    }
}

// Entry 0 belongs to criterion 1 of SummaryCriterion, entry 1 to criterion 2, and so on. The array
// is static, so the caller may keep the pointer and must not free it.
const char* const* RunCriterionNames(int& count)
{
    static const char* const names[] = {"利润率", "年回报", "胜率", "交易数", "成功率"};
    count = int(std::size(names));
    return names;
}

// Expects a storing archive. The order of the settings records differs from
// ExchSettingsSet::Serialize, which puts the test settings after the close settings, so that
// function cannot read this form. The formula map is only used when loading and may be null here.
void WriteResultFile(CArchive& ar, ExchSettingsSet& settings, const ExchRunResults& results)
{
    settings.header.Serialize(ar, nullptr);
    settings.test.Serialize(ar);
    settings.buy.Serialize(ar);
    settings.close.Serialize(ar);
    // Serialize serves both directions and is not const, so constant results are written from
    // copies.
    ExchSummary summary = results.summary;
    summary.Serialize(ar);
    // The count goes ahead of the records so that a reader knows how many follow.
    ar << int32_t(results.stockSummaries.size());
    for (ExchSummary stock : results.stockSummaries)
        stock.Serialize(ar);
    ar << int32_t(results.stocks.size());
    for (ExchStockResult stock : results.stocks)
        stock.Serialize(ar);
    settings.params.Serialize(ar);
}
