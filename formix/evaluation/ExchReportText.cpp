/*
 * Turns the settings and results of a system test into coloured report text, written through the
 * sink's append methods. WriteSettings and WriteNotice clear the report first, whereas
 * WriteSummary and WriteDetails add to what is there; ShowRunResult therefore clears before it
 * picks one of these two. The writers that return a number give 1 when done and -1 when something
 * they need is null. Ratios pass their denominators through Divisor, or test for zero themselves,
 * so that a test without trades still gives a readable report.
 */
#include "ExchReportText.h"

#include "ExchCalcMain.h"

#include <Expression.h>
#include <MarketRecords.h>
#include <UnionCondition.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace exch_report {
// The result is cut at 511 bytes, the buffer less its terminating zero. Strings must be passed as
// c_str(), since a std::string cannot go through the variable arguments.
std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// A zero denominator becomes 1, so the quotient is the numerator itself: a profit of 0 over 0
// trades shows as 0.00 and not as nan.
double Divisor(double value) { return value == 0.0 ? 1.0 : value; }

// The summary's head: the one stock's code, else the stock count.
std::string StockText(const ExchSummary& summary)
{
    // The two fields side by side hold either eight bytes of market type and code or, in the first
    // one, a plain count. A count of 12 leaves head[4] zero and reads "共12支".
    char head[8];
    std::memcpy(head, &summary.stock, 4);
    std::memcpy(head + 4, &summary.stockRest, 4);
    if (head[4] != 0)  // the third code character: a real code after the market type
        return std::string(head + 2, strnlen(head + 2, 6));
    return Format("共%d支", summary.stock);
}

// The texts of the close rules that are on, in their order.
void CloseRuleTexts(const ExchCloseSettings& rules, std::vector<std::string>& texts)
{
    // Each rule that is on adds one text, so the list may be empty; WriteSettings then prints the
    // heading with no rows under it.
    if (rules.closeAfterBars)
        texts.push_back(Format("买入%.f周期平仓", rules.barsToClose));
    if (rules.takeProfit)
        texts.push_back(Format("利润达到%.f%%止赢", rules.takeProfitPercent));
    if (rules.stopLoss)
        texts.push_back(Format("亏损达到%.f%%止损", rules.stopLossPercent));
    if (rules.fallBack)
        texts.push_back(Format("%d周期内回落亏损达到%d%%平仓", rules.fallBackBars, rules.fallBackPercent));
    if (rules.sideways)
        texts.push_back(Format("%d周期内横盘，振幅低于%d%%平仓", rules.sidewaysBars, rules.sidewaysPercent));
}

// The unit of buyAmount depends on buyMode. An amount of 30 reads as 30% of the funds in mode 1,
// 30.00 yuan in mode 2 and 30 shares in mode 3; other modes ignore it and use all funds.
std::string BuyModeText(const ExchBuySettings& buy)
{
    switch (buy.buyMode) {
    case 1: return Format("使用%.f%%资金买入", buy.buyAmount);
    case 2: return Format("投入%.2f元购买", buy.buyAmount);
    case 3: return Format("买入%.f股", buy.buyAmount);
    default: return "使用全部资金买入";
    }
}

std::string RepeatModeText(const ExchBuySettings& buy)
{
    std::string text;
    switch (buy.repeatMode) {
    // Mode 0 returns at once, because a rule about repeated signals has no meaning when nothing
    // more is bought.
    case 0: return "不再买入";
    case 1: text = "与上一信号等同买入"; break;
    case 2: text = Format("较前一信号减少%.2f%%买入", buy.repeatPercent); break;
    case 3: text = Format("较前一信号增加%.2f%%买入", buy.repeatPercent); break;
    default: break;
    }
    // This is added to the buying text: mode 1 with a count of 5 gives "与上一信号等同买入,忽略5周期内的连续信号".
    if (buy.repeatRule == 1)
        text += "," + Format("忽略%d周期内的连续信号", buy.repeatCount);
    return text;
}

std::string FormulaName(const CExchCalcMain& calc)
{
    const CExpression* formula = calc.Settings().header.formula;
    return FormulaKindName(formula) + "-" + (formula ? formula->GetName() : std::string());
}
}  // namespace exch_report

double ProfitFactor(double totalProfit, double totalLoss)
{
    const double p = totalProfit, l = totalLoss;
    // The loss may come with either sign, and both branches give net over gross. A profit of 300
    // with a loss of 100 gives 200 / 400 = 0.5, and with a loss of -100 the second branch gives
    // the same 200 / 400.
    return l > 0 ? (p - l) / exch_report::Divisor(p + l) : (p + l) / exch_report::Divisor(p - l);
}

std::string BuyConditionText(const CExchCalcMain& calc)
{
    const ExchBuySettings& buy = calc.Settings().buy;
    const CExpression* formula = calc.Settings().header.formula;
    const std::string prefix = exch_report::FormulaName(calc) + calc.FormulaParamText();
    // A system formula brings its own buying rule, so the comparison stored in the settings is not
    // looked at.
    if (formula && formula->GetKind() == CExpression::kSystem)
        return prefix + " 公式定义的买入条件";
    const UnionCompare& c = buy.condition;
    // These comparisons are also defined by the formula; their text goes without the formula's
    // name and parameters.
    if (c.op >= 8 && c.op <= 10)
        return "公式中定义的买入条件";
    const std::string line = prefix + "指标线:" + buy.lineName;
    // Operands are put in as text. Comparison 3 with "10" and "20" ends in "介于10与20之间";
    // comparisons 6 and 7 use the first operand as a number of periods and the second as the level
    // crossed.
    switch (c.op) {
    case 0: return line + "大于" + c.operand1;
    case 1: return line + "小于" + c.operand1;
    case 2: return line + "等于" + c.operand1;
    case 3: return line + "介于" + c.operand1 + "与" + c.operand2 + "之间";
    case 4: return line + "上穿" + c.operand1;
    case 5: return line + "下破" + c.operand1;
    case 6: return line + "维持" + c.operand1 + "周期后上穿" + c.operand2;
    case 7: return line + "保持" + c.operand1 + "周期后下破" + c.operand2;
    default: return line;
    }
}

void ExchReportSink::AppendPair(const std::string& label, const std::string& value, uint32_t labelColour,
                                uint32_t valueColour, bool newLine)
{
    // Padding counts bytes, which matches the columns as long as a GBK character takes two of
    // each. "胜率:" is five bytes and gets 13 blanks before it. A longer text is not cut and pushes
    // the rest of the row to the right.
    AppendText(exch_report::Format("%18s", label.c_str()), labelColour);
    const std::string text = exch_report::Format("%-18s", value.c_str());
    newLine ? AppendLine(text, valueColour) : AppendText(text, valueColour);
}

void ExchReportSink::AppendPairRow(const std::string& label1, const std::string& value1, const std::string& label2,
                                   const std::string& value2, uint32_t labelColour, uint32_t valueColour,
                                   bool newLine)
{
    // The first pair never ends the line; newLine applies to the second, so a caller can add more
    // text to the row.
    AppendPair(label1, value1, labelColour, valueColour, false);
    AppendText("    ", kReportWhite);
    AppendPair(label2, value2, labelColour, valueColour, newLine);
}

int ExchReportSink::WriteSettings(const CExchCalcMain* calc, bool mark, int32_t runIndex, const ExchOptParams* params)
{
    using exch_report::Format;
    // The test comes before ClearAll, so without a calculation the old report stays.
    if (!calc)
        return -1;
    const ExchSettingsSet& s = calc->Settings();
    // The test dates come from the global process values and not from the settings of calc.
    const ExchProcessValues& process = ExchGlobals();
    ClearAll();
    AppendLine("                           系统测试设定", kReportBlack);
    AppendText("测试方法：", kReportBlack);
    AppendLine(exch_report::FormulaName(*calc) + calc->RunParamText(mark, runIndex), kReportBlue);
    AppendText("测试时间：", kReportBlack);
    AppendLine(Format("%d-%d\t\t", process.beginDate, process.endDate) +
                   (s.buy.excludeForcedCloses ? "不计强制平仓" : "计强制平仓"),
               kReportBlue);
    AppendText("测试周期：", kReportBlack);
    AppendLine(GetPeriodName(s.header.period), kReportBlue);
    AppendText("测试股票：", kReportBlack);
    // A single stock is shown by name, any other number, zero included, as a count. The name field
    // is read with a limit because it may have no terminating zero.
    const StockCodeInfo* only = s.test.stocks.size() == 1 ? s.test.stocks.front() : nullptr;
    AppendText(only ? std::string(only->name, strnlen(only->name, sizeof only->name)) + "\t\t"
                    : Format("共%d支\t\t", int(s.test.stocks.size())),
               kReportBlue);
    AppendText("初始投入：", kReportBlack);
    AppendLine(Format("%.2f元", s.test.capital), kReportBlue);
    AppendText("买入条件：", kReportBlack);
    AppendLine(BuyConditionText(*calc), kReportBlue);
    AppendText("\t", kReportWhite);
    AppendText("  当条件满足时：", kReportBlack);
    AppendLine("在本周期按照收盘价" + exch_report::BuyModeText(s.buy), kReportBlue);
    AppendText("\t", kReportWhite);
    AppendText("出现连续信号时：", kReportBlack);
    AppendLine(exch_report::RepeatModeText(s.buy), kReportBlue);
    AppendText("卖出条件：", kReportBlack);
    // Only a system formula has a selling condition of its own; with other formulas, positions end
    // by the close rules listed next.
    const bool system = s.header.formula && s.header.formula->GetKind() == CExpression::kSystem;
    AppendLine(system ? "公式中定义的卖出条件" : "无卖出条件", kReportBlue);
    AppendLine("平仓条件：(按照收盘价平仓)", kReportBlack);
    std::vector<std::string> rules;
    exch_report::CloseRuleTexts(s.close, rules);
    // Two rules go on one row. With three, the second row holds the third rule and an empty text,
    // which the bounds test on i + 1 provides.
    for (size_t i = 0; i < rules.size(); i += 2) {
        AppendText("\t", kReportWhite);
        const std::string second = i + 1 < rules.size() ? rules[i + 1] : std::string();
        AppendLine(Format("%-30s%-s", rules[i].c_str(), second.c_str()), kReportBlue);
    }
    // The holding and buying limits matter only to the whole-market model, so a test of one stock
    // at a time leaves this part out.
    if (!s.test.perStockModel) {
        AppendText("\r\n", kReportWhite);
        AppendLine("采用全市场模型测试", kReportRed);
        AppendText("\t", kReportWhite);
        AppendText("最大持有股票数：", kReportBlack);
        AppendLine(Format("%d支", s.test.maxHeldStocks), kReportBlue);
        AppendText("\t", kReportWhite);
        AppendText("最大单次买入股票数：", kReportBlack);
        AppendLine(s.test.buyAll ? std::string("全部买入") : Format("%d支", s.test.maxBuysPerBar), kReportBlue);
    }
    // A table passed by the caller takes the place of the one in the settings; with no parameter
    // selected the section is left out.
    const ExchOptParams& table = params ? *params : s.params;
    if (table.SelectedCount() > 0) {
        AppendText("\r\n", kReportWhite);
        AppendText("系统将对以下参数进行优化:( 优化次数", kReportRed);
        AppendText(Format("%d", int(table.CombinationCount())), kReportBlue);
        AppendLine(")", kReportRed);
        // The index runs over the selected ranges, not over the whole table.
        for (int32_t i = 0; i < table.SelectedCount(); ++i) {
            const ExchParamRange& range = *table.SelectedRange(i);
            AppendText("\t", kReportWhite);
            AppendLine(Format(" %s：范围( %.2f--%.2f )，步长：%.2f", range.name, range.minimum, range.maximum, range.step),
                       kReportBlue);
        }
    }
    return 1;
}

int ExchReportSink::WriteSummary(const ExchSummary* summary, const CExchCalcMain* calc)
{
    using exch_report::Format;
    if (!summary || !calc)
        return -1;
    const ExchSummary& s = *summary;
    auto label = [](const char* text) { return Format("%s:", text); };
    AppendLine("------------------------------系统测试摘要-----------------------------------", kReportRed);
    AppendPair(label("测试股票"), exch_report::StockText(s), kReportBlack, kReportBlue, true);
    AppendPairRow(label("年回报率"), Format("%.2f%%", s.annualReturn), label("年均交易次数"),
                  Format("%.2f次", s.tradesPerYear), kReportBlack, kReportBlue, true);
    AppendPairRow(label("胜率"), Format("%.2f%%", s.winRate), label("成功率"), Format("%.2f%%", s.successRate),
                  kReportBlack, kReportBlue, true);
    // Dates are written as year, month and day in one number, so dividing by 10000 leaves the
    // year. From 20200101 to 20221231 gives 2, and a test within one year gives 0, which is
    // replaced by 1 below.
    const int years = s.endDate / 10000 - s.beginDate / 10000;
    AppendPairRow(label("平均利润"), Format("%.2f元", s.netProfit / exch_report::Divisor(s.trades)),
                  label("年均信号数量"), Format("%.2f次", s.signals / (years == 0 ? 1 : years)), kReportBlack,
                  kReportBlue, true);
    AppendPairRow(label("最大单次盈利"), Format("%.2f元", s.largestGain), label("最大单次亏损"),
                  Format("%.2f元", s.largestLoss), kReportBlack, kReportBlue, true);
    // The line stays open so that the share of winners can follow in red: 3 winners of 12 trades
    // add "(占25.00%)".
    AppendPairRow(label("交易次数"), Format("%d次", s.trades), label("盈利交易次数"), Format("%d次", s.winners),
                  kReportBlack, kReportBlue, false);
    AppendLine(Format("  (占%.2f%%)", s.winners * 100.0 / exch_report::Divisor(s.trades)), kReportRed);
    return 1;
}

int ExchReportSink::WriteDetails(const ExchSummary* summary, const CExchCalcMain* calc)
{
    using exch_report::Divisor;
    using exch_report::Format;
    if (!summary || !calc)
        return -1;
    const ExchSummary& s = *summary;
    // These short helpers fix the colours and number formats, so that the rows below state just
    // labels and values.
    auto row = [&](const char* l1, const std::string& v1, const char* l2, const std::string& v2) {
        AppendPairRow(l1, v1, l2, v2, kReportBlack, kReportBlue, true);
    };
    auto pair = [&](const char* l, const std::string& v) { AppendPair(l, v, kReportBlack, kReportBlue, true); };
    auto blank = [&] { AppendText("\r\n", kReportWhite); };
    auto money = [](double v) { return Format("%.2f元", v); };
    auto percent = [](double v) { return Format("%.2f%%", v); };
    auto number = [](double v) { return Format("%.2f", v); };
    AppendLine("------------------------------系统测试详细结果-----------------------------------", kReportRed);
    pair("测试股票:", exch_report::StockText(s));
    row("净利润:", money(s.netProfit), "净利润率:", percent(s.profitRate));
    row("总盈利:", money(s.totalGain), "总亏损:", money(s.totalLoss));
    blank();
    row("交易次数:", Format("%d次", s.trades), "胜率:", percent(s.winRate));
    row("年均交易次数:", Format("%.2f次", s.tradesPerYear), "盈利/亏损交易次数:", Format("%d/%d", s.winners, s.losers));
    blank();
    row("最大单次盈利:", money(s.largestGain), "最大单次亏损:", money(s.largestLoss));
    // A gain of 600 over 3 winners averages 200, and a loss of -200 over 2 losers averages -100;
    // fabs then shows their ratio as 2.00. Without a loss the divisor is 1 and the ratio equals
    // the average gain.
    const double averageGain = s.totalGain / Divisor(s.winners);
    const double averageLoss = s.totalLoss / Divisor(s.losers);
    row("平均盈利:", money(averageGain), "平均亏损:", money(averageLoss));
    row("平均利润:", money(s.netProfit / Divisor(s.trades)), "平均盈利/平均亏损:",
        number(std::fabs(averageGain / Divisor(averageLoss))));
    blank();
    row("最大连续盈利次数:", Format("%d次", s.mostWinsInRow), "最大连续亏损次数:", Format("%d次", s.mostLossesInRow));
    pair("交易平均周期数:", number(s.averageBars));
    row("盈利交易平均周期:", number(s.averageBarsOfWinners), "亏损交易平均周期:", number(s.averageBarsOfLosers));
    pair("盈利系数:", number(ProfitFactor(s.totalGain, s.totalLoss)));
    blank();
    row("最大浮动盈利:", money(s.largestFloatingProfit), "最大浮动亏损:", money(s.largestFloatingLoss));
    pair("最大浮动盈亏差:", number(s.largestFloatingProfit - s.largestFloatingLoss));
    blank();
    // The effective investment already holds the buying fee; it is the base
    // of the profit rate shown above, so that the two read alike.
    row("总投入:", money(s.totalInvested), "有效投入:", money(s.effectiveInvested));
    row("年回报率:", percent(s.annualReturn), "年有效回报率:", percent(s.effectiveAnnualReturn));
    row("简单买入持有回报:", percent(s.buyAndHoldReturn), "买入持有年回报率:", percent(s.buyAndHoldAnnualReturn));
    blank();
    row("总交易额:", money(s.tradedAmount), "交易费:", money(s.fees));
    // The ratio takes the sign of the net profit, so a losing test shows it negative. With a
    // profit of exactly 0 it shows the fees themselves.
    pair("交易费/利润:", number(s.fees / Divisor(s.netProfit)));
    blank();
    row("测试时间:", Format("%d-%d", s.beginDate, s.endDate), "测试周期数:", Format("%d", s.testBars));
    row("平均仓位:", percent(s.averagePosition), "最大仓位:", percent(s.largestPosition));
    row("平均持仓量:", Format("%.2f股", s.averageShares), "最大持仓量:", Format("%.2f股", s.largestShares));
    blank();
    AppendLine("------------------------------买入信号统计-----------------------------------", kReportRed);
    AppendLine("(统计所有买入信号点情况，不考虑交易测试中资金及策略造成的信号删除问题)", kReportBlack);
    pair("成功率:", percent(s.successRate));
    // Years come from the number of bars here, not from the dates: 500 bars make 2.0. One bar
    // already gives 0.004, so only a count of zero falls under the limit and is taken as one year.
    const double years = std::fabs(s.testBars * 0.004) < 0.001 ? 1.0 : s.testBars * 0.004;
    row("信号数量:", Format("%.0f", s.signals), "年均信号数量:", Format("%.2f次/年", s.signals / years));
    row("五日获利概率:", percent(s.profitProbability5), "十日获利概率:", percent(s.profitProbability10));
    row("二十日获利概率:", percent(s.profitProbability20), "目标周期获利概率:", percent(s.profitProbabilityN));
    // Called after the last line, so the long report is shown from its top and not from where the
    // appending ended.
    ShowFromStart();
    return 1;
}

void ExchReportSink::WriteNotice()
{
    ClearAll();
    AppendLine("------------------Tarvis网络技术有限公司友情提示----------------------", kReportBlue);
    AppendText("\t", kReportWhite);
    AppendLine("本测试结果仅供参考，风险自担！", kReportRed);
}

int ExchReportSink::ShowRunResult(const CExchCalcMain* calc, int32_t stockIndex, int32_t runIndex, bool summary)
{
    // Clearing comes before the lookup, so an unknown run leaves an empty report and not the
    // previous run's figures.
    ClearAll();
    const ExchRun* run = calc ? calc->FindRun(runIndex) : nullptr;
    if (!run)
        return -1;
    const ExchRunResults& results = run->results;
    // An index outside the stock summaries, such as -1, selects the summary of the whole run. The
    // pointer leads into the run's own results, so the run has to stay in place until the writing
    // is done.
    const ExchSummary* chosen = stockIndex >= 0 && size_t(stockIndex) < results.stockSummaries.size()
                                    ? &results.stockSummaries[size_t(stockIndex)]
                                    : &results.summary;
    return summary ? WriteSummary(chosen, calc) : WriteDetails(chosen, calc);
}
