// The multi-chart page against the synthetic market: each of its cells is a
// small minute chart linked into the page, and titles itself with its
// security's quote instead of the chart's own title line. Nothing of the
// program is replaced.
#include "LoggedInProgram.h"

#include <KxChildFrame.h>
#include <KxDocTemplate.h>

#include <CutStockTrend.h>
#include <FigurePainter.h>
#include <PublicData.h>
#include <StockManager.h>
#include <StSplitterWnd.h>
#include <ViewCutPage.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

namespace {

using kxshelltest::PixelsOfColour;

constexpr UINT kMultiChartCommand = 30066;
constexpr int kStockMinutePage = 96;
constexpr int kBackgroundItem = 4;
constexpr int kRiseItem = 9;
constexpr int kFallItem = 10;
constexpr int kFlatItem = 11;
constexpr int kHandItem = 13;

kxtest::FixtureOptions MarketInTheMorning()
{
    kxtest::FixtureOptions options;
    options.market = {.seed = 23, .securities = 200, .tradingDate = 20240105};
    options.clockMinute = 10 * 60 + 30;
    return options;
}

// The minute chart of the security, as a new page shows it.
bool ShowMinuteChart(const StockCode& code)
{
    CKxChildFrame* frame = KxFrame(OpenPageByType(-1, TRUE));
    auto* page = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    if (!page || !GetStock(&code, false))
        return false;
    PageItem item{};
    item.Clear();
    item.value0 = kStockMinutePage;
    item.code = code;
    page->ShowStockPage(&item, true, true, 0, 0, false);
    return true;
}

COLORREF ItemColour(int id) { return GetChartColorItem(id)->GetColor(); }

CCutStockTrend* CellTrend(CViewCutPage* cell)
{
    return cell ? dynamic_cast<CCutStockTrend*>(cell->GetOwnCut(kCutStockTrend)) : nullptr;
}

TEST(MinuteChartJourney, TheMultiChartPagesCellsTitleThemselvesWithTheirQuotes)
{
    kxshelltest::LoggedInProgram program{MarketInTheMorning()};
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    ASSERT_TRUE(ShowMinuteChart(StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}}));
    // On the minute chart the user picks the multi-chart page from the menu.
    program.Program().Main()->SendMessage(WM_COMMAND, kMultiChartCommand, 0);
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    ASSERT_NE(frame, nullptr);
    auto* multi = dynamic_cast<CViewCutPage*>(frame->GetMainView());
    ASSERT_NE(multi, nullptr);
    ASSERT_STREQ(multi->GetRuntimeClass()->m_lpszClassName, "CViewMulti") << "the command opened no multi-chart page";
    ASSERT_TRUE(KxPumpMessagesUntil([multi] { return multi->GetSplitter() != nullptr; }, 5000)) << "the page has no cells";
    auto* cell = dynamic_cast<CViewCutPage*>(multi->GetSplitter()->GetPane(0, 0));
    ASSERT_NE(cell, nullptr) << "the page shows no security";
    CCutStockTrend* trend = CellTrend(cell);
    ASSERT_NE(trend, nullptr) << "the first cell shows no minute chart";
    EXPECT_TRUE(cell->IsLinked()) << "a cell is a chart linked into the page";
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] { return trend->Series().filled > 10 && trend->CurrentDay().Quote().last > 0; }, 15000))
        << "the first cell received " << trend->Series().filled << " minutes and no quote";
    multi->UpdateWindow();
    kxshelltest::SaveWindowPicture(multi->m_hWnd, "minute-chart-linked-titles.png");

    // The row above the price pane: the name in the background's inverse,
    // price, change and percent in the colour of the day's direction, the
    // last trade's lots in the colour of 现手.
    CKxMinuteFigure* price = trend->Figure(CCutStockTrend::kPriceFigure);
    ASSERT_TRUE(price && price->GetPainter());
    const RECT plot = price->GetPainter()->GetPlotRect();
    RECT region{};
    trend->GetRect(&region);
    const RECT titleRow{plot.left, region.top, plot.right, plot.top};
    const int32_t last = trend->CurrentDay().Quote().last;
    const int32_t close = trend->CurrentDay().previousClose;
    const int direction = last > close ? kRiseItem : last < close ? kFallItem : kFlatItem;
    EXPECT_GT(PixelsOfColour(*cell, titleRow, ItemColour(direction)), 0) << "the quote in its direction's colour";
    EXPECT_GT(PixelsOfColour(*cell, titleRow, GetChartColorItem(kBackgroundItem)->GetInverseColor()), 0)
        << "the security's name";
    EXPECT_GT(PixelsOfColour(*cell, titleRow, ItemColour(kHandItem)), 0) << "the lots in the colour of 现手";
}

}  // namespace
