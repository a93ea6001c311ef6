// A whole trading day of the synthetic market's pushes, its clock stepped
// from the open to the close: every amount a table, the right panel and the
// status line show is the sum of what was traded, also where a day's amount
// passes 2^31 of the units it travels in (the indices count hundreds of yuan,
// Hong Kong shares yuan).
#include "JourneyInput.h"
#include "MarketProgram.h"
#include "TraderJourney.h"

#include <CutRIndex.h>
#include <CutRMainManager.h>
#include <DrawRBasicInfo.h>
#include <KxGridTable.h>
#include <MainFrame.h>
#include <StatusWnd.h>
#include <ViewCutPage.h>

#include <MenuWalk.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace traderjourney {

using kxshelltest::ActiveCutPage;
using kxshelltest::MarketProgram;
using kxshelltest::TableOf;

constexpr int kStepMinutes = 30;
constexpr double kIndexUnitsPerYuan = 0.01;
constexpr double k31Bits = 2147483647.0;

// The amounts travel as 32-bit floats: equal to the traded sum within a
// float's precision and the shown decimals.
::testing::AssertionResult SameAmount(double shown, double traded, double shownStep)
{
    if (std::abs(shown - traded) <= traded * 2e-7 + shownStep)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shows " << kx::Format("%.2f", shown) << ", traded "
                                         << kx::Format("%.2f", traded);
}

// The shown rows of the front table whose 金额 (in 万) is not what the market
// traded by the minute: "code shown/traded" for each; and whether a row's
// amount passed 2^31 of its units.
struct AmountCheck {
    std::string wrong;
    bool past31Bits = false;
};

AmountCheck CheckTableAmounts(const kxtest::SyntheticMarket& market, int minute, double unitsPerYuan)
{
    AmountCheck check;
    CKxGridTable* table = TableOf(ActiveCutPage());
    if (!table || table->GetRowCount() <= table->GetFixedRowCount()) {
        check.wrong = "no table rows";
        return check;
    }
    const int end = std::min(table->GetRowCount(), table->GetFixedRowCount() + table->GetVisibleRowCount());
    for (int row = table->GetFixedRowCount(); row < end; ++row) {
        const StockCodeInfo* stock = table->GetStockCell(row);
        const kxtest::SyntheticSecurity* security = stock ? market.Find(stock->code) : nullptr;
        if (!security)
            continue;
        const double traded = market.QuoteAt(*security, minute).amount;
        check.past31Bits |= traded * unitsPerYuan > k31Bits;
        const double shown = CellNumber(*table, row, 10067) * 1e4;
        if (!SameAmount(shown, traded, 100))
            check.wrong += " " + CodeOf(stock) + kx::Format(" %.2f/%.2f万", shown / 1e4, traded / 1e4);
    }
    return check;
}

// The 亿 the status line shows beside the index's name; -1 when it does not list it.
double StatusTurnover(const std::string& name)
{
    const StatusIndexSlots* line = GetStatusIndexSlots();
    for (size_t column = 0; line && column < line->size(); column += kSlotParts)
        if ((*line)[column + kSlotName].text.find(name) != std::string::npos)
            return ShownNumber((*line)[column + kSlotTurnover].text);
    return -1;
}

// The 金额 of the index chart's right panel, empty without that panel.
std::string IndexPanelAmount()
{
    CCutRMainManager* manager = kxshelltest::PanelManager();
    auto* cut = manager ? dynamic_cast<CCutRIndexBase*>(manager->GetCurrentCut()) : nullptr;
    CDrawRTable* table = cut ? cut->InfoTable() : nullptr;
    for (int row = 0; table && row < int(table->RowDefinitions().size()); ++row)
        if (std::string(table->RowDefinitions()[size_t(row)].text) == "金额")
            return table->CellText(0, row);
    return {};
}

TEST(DayAmountsJourney, ADayOfPushesLeavesEveryAmountTheSumOfWhatWasTraded)
{
    kxtest::FixtureOptions day;
    day.market.securities = 1500;  // the Shanghai composite passes 2^31 hundreds of yuan after midday
    day.clockMinute = 9 * 60 + 30;
    day.speed = 0;  // the test steps the clock
    day.pushInterval = 0.5;
    MarketProgram program(day);
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    const kxtest::SyntheticMarket& market = program.Market();

    // 报价 → 沪深分类 → 上证指数, kept in front while the day runs.
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(program), {"报价", "沪深分类", "上证指数"}));
    CKxGridTable* indices = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            indices = TableOf(ActiveCutPage());
            return indices && RowOf(*indices, "1A0001") >= 0;
        },
        10000))
        << "no 1A0001 row";
    const kxtest::SyntheticSecurity& composite = *market.Find(indices->GetStockCell(RowOf(*indices, "1A0001"))->code);
    const auto compositeShows = [&](int minute) {
        const int row = RowOf(*indices, "1A0001");
        return SameAmount(row >= 0 ? CellNumber(*indices, row, 10067) * 1e4 : -1, market.QuoteAt(composite, minute).amount,
                          100);
    };
    for (int clock = 0; clock < 330; clock += kStepMinutes) {
        program.Site().MoveClockOn(kStepMinutes);
        const int minute = program.Site().MinuteNow();
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return bool(compositeShows(minute)); }, 3 * kPushWaitMs))
            << "minute " << minute << ": 1A0001 " << compositeShows(minute).message();
    }
    ASSERT_EQ(program.Site().MinuteNow(), kLast);

    // Every index row, then the status line's composite.
    const AmountCheck indexRows = CheckTableAmounts(market, kLast, kIndexUnitsPerYuan);
    EXPECT_TRUE(indexRows.wrong.empty()) << "index amounts:" << indexRows.wrong;
    EXPECT_TRUE(indexRows.past31Bits) << "no index traded past 2^31 hundreds of yuan: the day proves nothing";
    const double traded = market.QuoteAt(composite, kLast).amount;
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return bool(SameAmount(StatusTurnover(composite.name), traded, 0.01e8)); },
                                    kPushWaitMs))
        << "status line: " << SameAmount(StatusTurnover(composite.name), traded, 0.01e8).message();

    // The composite's chart: its panel's 金额.
    ASSERT_TRUE(OpenRowChart(*indices, RowOf(*indices, "1A0001")));
    EXPECT_TRUE(KxPumpMessagesUntil(
        [&] { return bool(SameAmount(ShownNumber(IndexPanelAmount()), traded, 0.01e8)); }, 10000))
        << "panel: " << IndexPanelAmount();

    // The share and Hong Kong tables.
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(program), {"报价", "沪深分类", "上证Ａ股"}));
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return CheckTableAmounts(market, kLast, 1).wrong.empty(); }, 10000))
        << "A-share amounts:" << CheckTableAmounts(market, kLast, 1).wrong;
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(program), {"报价", "港股报价"}));
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return CheckTableAmounts(market, kLast, 1).wrong.empty(); }, 10000))
        << "Hong Kong amounts:" << CheckTableAmounts(market, kLast, 1).wrong;
    EXPECT_TRUE(CheckTableAmounts(market, kLast, 1).past31Bits) << "no Hong Kong share traded past 2^31 yuan";
}

}  // namespace traderjourney
