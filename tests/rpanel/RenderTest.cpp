// The right panel of a share as a trader sees it: the title strip with its
// status code, the five-level quote and a dozen ticks, painted by a chart
// page and saved as rpanel-stock-tables.png.
#include "RenderPanel.h"

#include <PublicData.h>

#include <gtest/gtest.h>

namespace {

using namespace rpaneltest;

TEST(StockPanelPicture, LevelsAboveThePreviousCloseRiseAndThoseBelowFall)
{
    StockPanel panel;
    const StockCodeInfo share = ShareRecord();
    const Answer answer = QuoteAnswer(share.code, {{share.code, SampleTrade("N..B"), BodyBytes(SampleShareQuote())}});
    panel.Deliver(answer);
    for (int i = 0; i < 12; ++i) {
        const int32_t price = 1020 + (i * 7) % 11;
        TickRecord tick{};
        tick.minuteIndex = uint16_t(90 + i);
        tick.second = uint8_t(i * 5);
        tick.price = price;
        tick.volume = uint32_t(20000 + 3000 * i);
        tick.bid = price - 1;
        tick.ask = price + 1;
        panel.ticks.AddTick(&tick, -1, 0, &panel.page);
    }
    const WindowShot shot = panel.Paint();
    ASSERT_TRUE(shot.Save("rpanel-stock-tables.png"));

    const COLORREF up = GetPublicData()->m_colors[9].m_color;
    const COLORREF down = GetPublicData()->m_colors[10].m_color;
    CRect askAbove, bidBelow;
    ASSERT_TRUE(panel.quote.CellRect(0, 1, &askAbove));  // 卖⑤ 10.30
    ASSERT_TRUE(panel.quote.CellRect(0, 10, &bidBelow));  // 买⑤ 9.91
    EXPECT_GT(shot.Count(askAbove, up), 0);
    EXPECT_EQ(shot.Count(askAbove, down), 0);
    EXPECT_GT(shot.Count(bidBelow, down), 0);
    EXPECT_EQ(shot.Count(bidBelow, up), 0);
    EXPECT_FALSE(panel.title.StatusRect().IsRectEmpty());
    EXPECT_EQ(panel.ticks.RowsInUse(), 12);
}

}  // namespace
