// The futures panel and the price-level chart as a trader sees them,
// painted by a chart page and saved as rpanel-futures-depth.png and
// rpanel-price-levels.png.
#include "OuterMarkets.h"

#include <DrawRFuturesInfo.h>
#include <DrawRFuturesStats.h>
#include <DrawRPriceLevels.h>

#include <PublicData.h>

#include <kxplat/Input.h>

#include <gtest/gtest.h>

namespace {

using namespace rpaneltest;

COLORREF ColourItem(int id)
{
    return GetPublicData()->m_colors[size_t(id)].m_color;
}

TEST(FuturesPicture, DepthLevelsWithTheirVolumesAndThePositionTable)
{
    kxtest::ChartTestPage page{260, 520};
    const StockCodeInfo contract = OuterRecord(kIndexFutures, 35112);
    CDrawRFuturesInfo quote(CRect(0, 0, 260, 360));
    CDrawRFuturesPosition position(CRect(0, 360, 260, 520));
    quote.SetView(&page);
    quote.BuildLayout(&page, &contract);
    position.SetView(&page);
    position.BuildLayout(&page);
    for (CDrawRTable* table : std::initializer_list<CDrawRTable*>{&quote, &position}) {
        table->SetStockList(&contract, 1, &page);
        page.RegisterObject(table);
    }
    TradeStateRecord trade{};
    trade.currentVolume = 6;
    trade.tradeCount = 410;
    trade.outerVolume = 43000;
    trade.innerVolume = 41000;
    FuturesQuoteBody body = SampleIndexFuturesQuote();
    body.settlement = 34990;  // below the previous settlement
    page.DeliverCommData(QuoteAnswer(contract.code, {{contract.code, trade, BodyBytes(body)}}).Notify());
    std::vector<uint8_t> push = Head(kDepthPush, StockCode{});
    Append(push, int32_t(1));
    Append(push, contract.code);
    Append(push, SampleDepth());
    page.DeliverCommData(Answer(push).Notify());

    page.RedrawObject(nullptr);
    const WindowShot shot(page.m_hWnd);
    ASSERT_TRUE(shot.Save("rpanel-futures-depth.png"));
    CRect askFive, bidFive;
    ASSERT_TRUE(quote.CellRect(0, quote.AskRow(5), &askFive));
    ASSERT_TRUE(quote.CellRect(0, quote.BidRow(5), &bidFive));
    EXPECT_GT(shot.Count(askFive, ColourItem(9)), 0) << "卖⑤ above the previous close";
    EXPECT_GT(shot.Count(bidFive, ColourItem(10)), 0) << "买⑤ below it";
    CRect settlement;
    ASSERT_TRUE(position.CellRect(0, 2, &settlement));
    EXPECT_GT(shot.Count(settlement, ColourItem(10)), 0) << "现结 below the previous settlement";
    page.UnregisterObject(&quote);
    page.UnregisterObject(&position);
}

TEST(PriceLevelPicture, ADozenLevelsWithTheCursorOnOne)
{
    kxtest::ChartTestPage page{300, 420};
    const StockCodeInfo share = ShareRecord();
    CDrawRPriceLevels levels(CRect(0, 0, 300, 420), CRect(60, 30, 30, 40));
    levels.SetView(&page);
    levels.AddStyle(kPriceLevelCompact);
    levels.SetStockInfo(&share, 1, &page);
    std::vector<TickRecord> ticks;
    uint32_t volume = 0;
    for (int i = 0; i < 36; ++i) {
        TickRecord tick{};
        tick.price = 994 + (i * 5) % 12;
        volume += uint32_t(100 * (1 + (i * 7) % 9));
        tick.volume = volume;
        tick.bid = i % 3 == 0 ? tick.price : tick.price - 1;
        tick.ask = i % 3 == 0 ? tick.price + 1 : tick.price;
        ticks.push_back(tick);
    }
    levels.AddTicks(TickBatch{int32_t(ticks.size()), CDrawRPriceLevels::kDayTicks, ticks.data()}, &page, 0);
    ASSERT_EQ(levels.Levels().size(), 12u);
    page.RegisterObject(&levels);
    page.RedrawObject(nullptr);
    { const WindowShot first(page.m_hWnd); }
    levels.OnKeyDown(VK_DOWN, 1, 0, &page);
    levels.OnKeyDown(VK_DOWN, 1, 0, &page);
    levels.OnKeyDown(VK_DOWN, 1, 0, &page);
    page.RedrawObject(nullptr);
    const WindowShot shot(page.m_hWnd);
    ASSERT_TRUE(shot.Save("rpanel-price-levels.png"));
    EXPECT_EQ(levels.CursorLevel(), 2);
    const CRect header(0, 0, 300, levels.PlotRect().top - 9);
    EXPECT_GT(shot.Count(header, ColourItem(9)), 0) << "the ask-side volume";
    EXPECT_GT(shot.Count(header, ColourItem(10)), 0) << "the bid-side volume";
    page.UnregisterObject(&levels);
}

}  // namespace
