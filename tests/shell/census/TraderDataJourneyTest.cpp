// What a trader reads, against the synthetic market's own numbers: the
// report tables ranked and priced, the minute chart and its right panel
// after the market's pushes, the panel following the chart, the K-line's
// newest bar. Everything is opened as the user does, with keys, clicks and
// menus; nothing of the program is replaced.
#include "JourneyInput.h"
#include "MarketProgram.h"
#include "TraderJourney.h"
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <MainFrame.h>

#include <CutRBottom.h>
#include <CutRMainManager.h>
#include <CutStockTrend.h>
#include <CutTechAnalysis.h>
#include <DefRightBase.h>
#include <DrawRTickDetail.h>
#include <GridFinance.h>
#include <KxGridTable.h>
#include <StatusWnd.h>
#include <StockManager.h>
#include <TabRight.h>
#include <ViewCutPage.h>
#include <ViewRight.h>

#include <GuiTestSupport.h>
#include <MenuWalk.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace traderjourney {

using kxshelltest::ActiveCutPage;
using kxshelltest::MarketProgram;
using kxshelltest::PanelTables;
using kxshelltest::PanelValue;
using kxshelltest::Press;
using kxshelltest::TableOf;
using kxshelltest::SmallMarketWhileTrading;
using kxshelltest::TypeAndConfirm;

// The chart page in front shows the security: the page, its caption and its
// right panel, which is drawn.
::testing::AssertionResult ChartPanelAndCaptionShow(const std::string& code)
{
    CViewCutPage* page = ActiveCutPage();
    std::string caption;
    if (CWnd* main = AfxGetMainWnd())
        main->GetWindowText(caption);
    if (!page || CodeOf(page->GetCurrentStock()) != code)
        return ::testing::AssertionFailure() << "the chart shows " << CodeOf(page ? page->GetCurrentStock() : nullptr);
    if (kxshelltest::PanelStock() != code)
        return ::testing::AssertionFailure() << "the panel shows " << kxshelltest::PanelStock();
    CViewRight* panel = kxshelltest::RightPanel();
    if (!panel || panel->GetMainObject() != panel->GetRightPanelManager())
        return ::testing::AssertionFailure() << "the panel draws nothing";
    const std::string name = page->GetCurrentStock()->GetName();
    if (caption.find(name) == std::string::npos)
        return ::testing::AssertionFailure() << "the caption reads " << kx::GbkToUtf8(caption);
    return ::testing::AssertionSuccess();
}

// A column of the status window's index line names the index and shows the price.
bool StatusLineShows(const std::string& name, const std::string& price)
{
    const StatusIndexSlots* line = GetStatusIndexSlots();
    for (size_t column = 0; line && column < line->size(); column += kSlotParts)
        if ((*line)[column + kSlotName].text.find(name) != std::string::npos &&
            (*line)[column + kSlotPrice].text.find(price) != std::string::npos)
            return true;
    return false;
}

std::string StatusLineText()
{
    std::string text;
    if (const StatusIndexSlots* line = GetStatusIndexSlots())
        for (const StatusIndexSlot& slot : *line)
            text += kx::GbkToUtf8(slot.text) + "|";
    return text;
}

// The securities of a sub-market ranked by the day's change, highest
// first unless ascending, ties in code order, as the market ranks them.
std::vector<std::string> RankedByChange(const kxtest::SyntheticMarket& market, uint16_t subMarket,
                                        bool ascending = false)
{
    std::vector<std::pair<double, std::string>> ranked;
    for (const kxtest::SyntheticSecurity& security : market.Securities())
        if (security.code.marketType == subMarket) {
            const double change = double(market.QuoteAt(security, kLast).now) / security.prevClose;
            ranked.emplace_back(ascending ? change : -change, security.code.GetCodeString());
        }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> codes;
    for (const auto& [change, code] : ranked)
        codes.push_back(code);
    return codes;
}

// The codes of the table's first rows as they show.
std::vector<std::string> ShownCodes(CKxGridTable& table, size_t rows)
{
    std::vector<std::string> codes;
    for (int row = table.GetFixedRowCount(); row < table.GetRowCount() && codes.size() < rows; ++row)
        codes.push_back(CodeOf(table.GetStockCell(row)));
    return codes;
}

TEST(TraderDataJourney, TheMinuteChartAndItsPanelCountWhatTheMarketTraded)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    const kxtest::SyntheticMarket& market = program.Market();
    CKxGridTable* report = TableOf(ActiveCutPage());
    ASSERT_NE(report, nullptr);
    const int first = report->GetFixedRowCount();
    ClickRow(*report, first);
    const StockCodeInfo* stock = report->GetStockCell(first);
    ASSERT_NE(stock, nullptr);
    const kxtest::SyntheticSecurity& security = *market.Find(stock->code);
    Press(report, VK_RETURN);
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            CCutStockTrend* trend = TrendOf(ActiveCutPage());
            return trend && trend->Series().filled == kLast + 1 && CodeOf(ActiveCutPage()->GetCurrentStock()) == CodeOf(stock);
        },
        15000))
        << "Enter showed no minute chart of " << CodeOf(stock);
    KxPumpMessagesFor(kPushWaitMs);

    // The last minute holds that minute's volume, and the average line the
    // day's amount over its volume, however many pushes came.
    CCutStockTrend* trend = TrendOf(ActiveCutPage());
    ASSERT_NE(trend, nullptr);
    const std::vector<kxtest::SyntheticMinute>& path = market.DayPath(security);
    const kxtest::MinuteQuote quote = market.QuoteAt(security, kLast);
    const uint32_t minuteShares = path[kLast].volume - path[kLast - 1].volume;
    EXPECT_EQ(trend->Series().filled, kLast + 1);
    EXPECT_EQ(uint32_t(trend->Series().Volumes()[kLast]), minuteShares) << "the last minute's volume";
    EXPECT_NEAR(trend->Series().Averages()[kLast], quote.amount * 1000 / quote.volume, 1.0) << "均线";

    // The panel: 外盘 and 内盘 make up 总手, 现手 is the minute's lots.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return kxshelltest::PanelStock() == CodeOf(stock); }, 5000));
    const double total = ShownNumber(PanelValue("总手"));
    const double outer = ShownNumber(PanelValue("外盘"));
    const double inner = ShownNumber(PanelValue(" 内盘"));
    // Values above 10000 lots show in 万 with two decimals: within 50 lots.
    EXPECT_NEAR(total, quote.volume / 100.0, 50) << PanelValue("总手");
    EXPECT_NEAR(outer + inner, total, 100) << PanelValue("外盘") << " + " << PanelValue(" 内盘");
    EXPECT_EQ(ShownNumber(PanelValue("现手")), minuteShares / 100) << PanelValue("现手");
    // 量比: today's shares a minute over the five days' lots a minute, in hundreds.
    const double fiveDays = market.UsualDailyLots(security);
    const double ratio = quote.volume * double(kLast) / ((kLast + 1) * fiveDays) / 100;
    EXPECT_NEAR(ShownNumber(PanelValue(" 量比")), ratio, 0.006) << PanelValue(" 量比");

    // The tick list's last row: the last minute's lots, as 现手 says.
    const CDrawRTickDetail* ticks = PanelTables() ? PanelTables()->GetDetailTable() : nullptr;
    ASSERT_TRUE(ticks && ticks->RowsInUse() > 1) << "the tick list is empty";
    EXPECT_EQ(ShownNumber(ticks->CellText(2, ticks->RowsInUse() - 1)), minuteShares / 100)
        << ticks->CellText(2, ticks->RowsInUse() - 1);
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "minute-after-push.png");

    // "值": the trades of the right-panel values, one more with each push.
    CViewRight* panel = kxshelltest::RightPanel();
    ASSERT_NE(panel, nullptr);
    CTabRight* tabs = panel->GetTabStrip();
    ASSERT_NE(tabs, nullptr);
    tabs->UpdateWindow();
    const int valueTab = tabs->FindItemByText("值");
    ASSERT_GE(valueTab, 0) << "no 值 tab";
    kxshelltest::Click(tabs, tabs->GetItem(valueTab)->Rect);
    const int valueKind = tabs->PanelKindAt(valueTab);
    const auto grid = [&]() -> CGridFinance* {
        auto* header = dynamic_cast<CDefRightBase*>(panel->FindPanelWindow(valueKind));
        return header ? dynamic_cast<CGridFinance*>(header->m_pGrid.get()) : nullptr;
    };
    // A push that comes before the answer counts its own trade only: the
    // values hold the day's count once the answer came.
    const int32_t traded = int32_t(market.TradesUpTo(security, kLast));
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return grid() && grid()->Values() && grid()->Values()->tradeCount >= traded; },
                                    10000))
        << "no right-panel values of the day's " << traded << " trades";
    const int32_t answered = grid()->Values()->tradeCount;
    EXPECT_LE(answered, traded + 1) << "the answer's count, a push at most after";
    // Two pushes, however late a loaded machine brings them, each one trade more.
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return grid()->Values()->tradeCount >= answered + 2; }, 3 * kPushWaitMs))
        << "one more trade per push";
    EXPECT_LE(grid()->Values()->tradeCount, answered + 3);
}

TEST(TraderDataJourney, ThePanelAndCaptionFollowTheChartsSecurity)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    CKxGridTable* report = TableOf(ActiveCutPage());
    ASSERT_NE(report, nullptr);
    const int first = report->GetFixedRowCount();
    ClickRow(*report, first);
    Press(report, VK_RETURN);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return bool(ChartPanelAndCaptionShow(CodeOf(report->GetStockCell(first)))); },
                                    15000))
        << ChartPanelAndCaptionShow(CodeOf(report->GetStockCell(first))).message();

    // Page Down three times: the report's fourth row.
    for (int step = 0; step < 3; ++step) {
        Press(ActiveCutPage(), VK_NEXT);
        KxPumpMessagesFor(300);
    }
    const std::string fourth = CodeOf(report->GetStockCell(first + 3));
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return bool(ChartPanelAndCaptionShow(fourth)); }, 10000))
        << ChartPanelAndCaptionShow(fourth).message();
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "panel-follows.png");

    // Esc goes back to the report; a code typed there opens its chart.
    Press(ActiveCutPage(), VK_ESCAPE);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return GetActiveChildFrame(nullptr) == program.StartPage(); }, 5000));
    TypeAndConfirm("600005");
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return bool(ChartPanelAndCaptionShow("600005")); }, 10000))
        << ChartPanelAndCaptionShow("600005").message();
}

// The front table lists the sub-market's securities, its first rows priced
// at the market's closing prices.
::testing::AssertionResult PricedTableOf(const kxtest::SyntheticMarket& market, uint16_t subMarket)
{
    CKxGridTable* table = TableOf(ActiveCutPage());
    if (!table || table->GetRowCount() <= table->GetFixedRowCount())
        return ::testing::AssertionFailure() << "no table rows";
    for (int row = table->GetFixedRowCount(); row < std::min(table->GetRowCount(), table->GetFixedRowCount() + 3); ++row) {
        const StockCodeInfo* stock = table->GetStockCell(row);
        const kxtest::SyntheticSecurity* security = stock ? market.Find(stock->code) : nullptr;
        if (!security || stock->code.marketType != subMarket)
            return ::testing::AssertionFailure() << "row " << row << " shows " << CodeOf(stock) << " of "
                                             << std::hex << (stock ? stock->code.marketType : 0);
        const double now = market.QuoteAt(*security, kLast).now / 1000.0;
        if (std::abs(CellNumber(*table, row, 10049) - now) > 0.006)
            return ::testing::AssertionFailure() << CodeOf(stock) << " priced " << CellNumber(*table, row, 10049)
                                                 << ", the market " << now;
    }
    return ::testing::AssertionSuccess();
}

TEST(TraderDataJourney, QuoteTablesPriceAndRankAsTheMarketDoes)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    const kxtest::SyntheticMarket& market = program.Market();
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });

    // On the start page, on a screen wide enough for its 涨幅% column, a
    // click on that heading ranks the rows by the market's change, highest first.
    Main(program).MoveWindow(0, 0, 1600, 1000);
    KxPumpMessagesFor(300);
    CKxGridTable* start = TableOf(ActiveCutPage());
    ASSERT_NE(start, nullptr);
    const int changeColumn = start->FindColumnById(10057);
    ASSERT_GE(changeColumn, 0);
    RECT heading{};
    ASSERT_TRUE(start->GetCellRect(0, changeColumn, &heading));
    // The press waits for its release as a heading drag would: the release is queued first.
    const LPARAM press = MAKELPARAM((heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2);
    start->PostMessage(WM_LBUTTONUP, 0, press);
    start->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, press);
    // The first click ranks in the heading's direction, which the grid keeps.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return start->m_nSortColumn == changeColumn; }, 5000));
    const std::vector<std::string> ranking = RankedByChange(market, 0x1101, start->m_bSortAscending != 0);
    const std::vector<std::string> first(ranking.begin(), ranking.begin() + 10);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return ShownCodes(*start, 10) == first; }, 10000))
        << ::testing::PrintToString(ShownCodes(*start, 10)) << " shown, the market's ranking "
        << ::testing::PrintToString(first);
    const std::vector<std::string> shanghai = RankedByChange(market, 0x1101);

    // "63": the Shenzhen A shares ranked by their change.
    TypeAndConfirm("63");
    const std::string shenzhenTop = RankedByChange(market, 0x1201).front();
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            CKxGridTable* table = TableOf(ActiveCutPage());
            return table && CodeOf(table->GetStockCell(table->GetFixedRowCount())) == shenzhenTop;
        },
        10000))
        << "the top Shenzhen A share " << shenzhenTop << " is not first";
    kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "ranked-table.png");

    // "61", then Enter on a row: that row's minute chart, no message.
    TypeAndConfirm("61");
    CKxGridTable* ranked = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            ranked = TableOf(ActiveCutPage());
            return ranked && CodeOf(ranked->GetStockCell(ranked->GetFixedRowCount())) == shanghai.front();
        },
        10000));
    const int second = ranked->GetFixedRowCount() + 1;
    ClickRow(*ranked, second);
    const std::string chosen = CodeOf(ranked->GetStockCell(second));
    Press(ranked, VK_RETURN);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return TrendOf(ActiveCutPage()) && CodeOf(ActiveCutPage()->GetCurrentStock()) == chosen; },
                                    10000))
        << "Enter on " << chosen << " showed no minute chart";
    EXPECT_TRUE(boxes.empty()) << kx::GbkToUtf8(boxes.front());

    // 报价 → 沪深分类 → 上证指数: an index's 金额 is the market's amount in 万.
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(program), {"报价", "沪深分类", "上证指数"}));
    CKxGridTable* indices = nullptr;
    int composite = -1;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            indices = TableOf(ActiveCutPage());
            composite = indices ? RowOf(*indices, "1A0001") : -1;
            return composite >= 0 && CellNumber(*indices, composite, 10067) > 0;
        },
        10000))
        << "no priced 1A0001 row";
    const kxtest::SyntheticSecurity& index = *market.Find(indices->GetStockCell(composite)->code);
    const double amount = market.QuoteAt(index, kLast).amount / 1e4;
    EXPECT_NEAR(CellNumber(*indices, composite, 10067), amount, amount * 1e-5 + 0.01);
    // The status line's index column shows the same index at the market's price.
    const std::string price = kx::Format("%.2lf", double(market.QuoteAt(index, kLast).now) / 1000);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return StatusLineShows(index.name, price); }, kPushWaitMs))
        << "the status line shows no " << price << " for " << kx::GbkToUtf8(index.name) << ": " << StatusLineText();

    // 港股报价 and 期货报价 open their markets' tables, priced.
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(program), {"报价", "港股报价"}));
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return bool(PricedTableOf(market, 0x2101)); }, 10000))
        << PricedTableOf(market, 0x2101).message();
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(program), {"报价", "期货报价"}));
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return bool(PricedTableOf(market, 0x4101)); }, 10000))
        << PricedTableOf(market, 0x4101).message();
    // The class pop-ups list their sub-markets.
    const std::vector<std::pair<const char*, std::string>> classes = {
        {"港股分类", "港股主板"}, {"期货分类", "农产化工"}, {"外盘分类", "国际期货"},
        {"外汇分类", "外汇报价"}, {"内盘分类", "内盘现货"}, {"大宗分类", "大宗商品"}};
    for (const auto& [popup, subMarket] : classes) {
        const std::vector<std::string> items = kxframetest::MenuBarPopupItems(Main(program), {"报价", popup});
        EXPECT_NE(std::find(items.begin(), items.end(), subMarket), items.end()) << kx::GbkToUtf8(popup);
    }
    EXPECT_TRUE(boxes.empty()) << kx::GbkToUtf8(boxes.front());
}

// The shown rows of the table whose 现价 is not the market's at the
// minute: "code shown/market" for each.
std::string RowsPricedOtherwise(CKxGridTable& table, kxtest::FixtureSite& site)
{
    std::string wrong;
    const int end = std::min(table.GetRowCount(), table.GetFixedRowCount() + table.GetVisibleRowCount());
    for (int row = table.GetFixedRowCount(); row < end; ++row) {
        const StockCodeInfo* stock = table.GetStockCell(row);
        const kxtest::SyntheticSecurity* security = stock ? site.market().Find(stock->code) : nullptr;
        if (!security)
            continue;
        const double now = site.market().QuoteAt(*security, site.MinuteNow()).now / 1000.0;
        if (std::abs(CellNumber(table, row, 10049) - now) > 0.006)
            wrong += kx::Format(" %s %.2f/%.2f", CodeOf(stock).c_str(), CellNumber(table, row, 10049), now);
    }
    return wrong;
}

TEST(TraderDataJourney, ARankedTableKeepsEveryShownRowLive)
{
    kxtest::FixtureOptions trading = SmallMarketWhileTrading();
    trading.speed = 0;  // the clock moves only when the test moves it
    MarketProgram program(trading);
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";

    // "61": the Shanghai A shares ranked by the server, priced at the minute.
    TypeAndConfirm("61");
    CKxGridTable* ranked = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            ranked = TableOf(ActiveCutPage());
            return ranked && ranked->m_nSortColumn >= 0 && ranked->GetStockCell(ranked->GetFixedRowCount() + 1) &&
                   RowsPricedOtherwise(*ranked, program.Site()).empty();
        },
        10000))
        << (ranked ? RowsPricedOtherwise(*ranked, program.Site()) : "no table");

    // Half an hour later every shown row takes the market's pushes, not only the
    // focus row.
    program.Site().MoveClockOn(30);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return RowsPricedOtherwise(*ranked, program.Site()).empty(); }, 3 * kPushWaitMs))
        << "priced as before:" << RowsPricedOtherwise(*ranked, program.Site());
}

// The last rows of the panel's tick list: time, price and lots.
std::vector<std::string> LastTickRows(const CDrawRTickDetail& ticks, int rows)
{
    std::vector<std::string> texts;
    for (int row = std::max(0, ticks.RowsInUse() - rows); row < ticks.RowsInUse(); ++row)
        texts.push_back(ticks.CellText(0, row) + "|" + ticks.CellText(1, row) + "|" + ticks.CellText(2, row));
    return texts;
}

// A minute pushed into the tick list is the row the market lists for it when
// the list is asked for again, and its lots are 现手.
TEST(TraderDataJourney, TheTickListKeepsThePushedRowsAndItsNewestIsTheCurrentVolume)
{
    kxtest::FixtureOptions trading = SmallMarketWhileTrading();
    trading.speed = 0;  // the clock moves only when the test moves it
    MarketProgram program(trading);
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    CKxGridTable* report = TableOf(ActiveCutPage());
    ASSERT_NE(report, nullptr);
    const int first = report->GetFixedRowCount();
    ClickRow(*report, first);
    const std::string code = CodeOf(report->GetStockCell(first));
    Press(report, VK_RETURN);
    const CDrawRTickDetail* ticks = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            ticks = kxshelltest::PanelStock() == code && PanelTables() ? PanelTables()->GetDetailTable() : nullptr;
            return ticks && ticks->RowsInUse() > 3;
        },
        15000))
        << "no tick list for " << code;

    const int before = ticks->RowsInUse();
    program.Site().MoveClockOn(1);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return ticks->RowsInUse() == before + 1; }, 3 * kPushWaitMs))
        << "the next minute's push added no tick";
    const std::vector<std::string> live = LastTickRows(*ticks, 3);
    EXPECT_EQ(ShownNumber(PanelValue("现手")), ShownNumber(ticks->CellText(2, ticks->RowsInUse() - 1)))
        << PanelValue("现手") << " against the newest tick " << live.back();

    // Away and back: the list is asked for again.
    Press(ActiveCutPage(), VK_NEXT);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return kxshelltest::PanelStock() != code; }, 10000));
    KxPumpMessagesFor(500);
    Press(ActiveCutPage(), VK_PRIOR);
    const auto answered = [&] {
        const CDrawRTickDetail* shown = PanelTables() ? PanelTables()->GetDetailTable() : nullptr;
        return kxshelltest::PanelStock() == code && shown ? LastTickRows(*shown, 3) : std::vector<std::string>{};
    };
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return answered() == live; }, 10000))
        << "pushed: " << live[0] << " " << live[1] << " " << live[2] << "; answered: "
        << (answered().empty() ? "nothing" : answered().front() + " ... " + answered().back());
}

// The first chart of the run, opened by its typed code: its panel asks for
// the day's ticks, so the tick list shows the last minutes, not only what
// the pushes bring after it opened.
TEST(TraderDataJourney, TheFirstChartOpenedByItsCodeListsTheDaysTicks)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    TypeAndConfirm("600005");
    const CDrawRTickDetail* ticks = nullptr;
    EXPECT_TRUE(KxPumpMessagesUntil(
        [&] {
            ticks = kxshelltest::PanelStock() == "600005" && PanelTables() ? PanelTables()->GetDetailTable() : nullptr;
            return ticks && ticks->RowsInUse() > 3;
        },
        15000))
        << "the tick list holds " << (ticks ? ticks->RowsInUse() : 0) << " rows";
}

}  // namespace traderjourney
