// The Hong Kong right panel as a trader sees it: the title strip, the quote
// table with its ladder and queues and the order book of a sample stock
// (rpanel-hk-quote.png), and a broker queue in its three group colours
// before and after a click on its next-page arrow (rpanel-hk-broker.png,
// rpanel-hk-broker-page2.png).
#include "HKTestSupport.h"

#include <ChartTestPage.h>
#include <DrawRHKOrderBook.h>
#include <DrawRHKQuote.h>
#include <DrawRHKTable.h>
#include <DrawRStockTitle.h>
#include <RegisteredMessages.h>

#include <PublicData.h>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using namespace hktest;
using rpaneltest::WindowShot;

// Looks the colour up in the shared colour table at run time, so the pixel counts follow the
// configured colours instead of fixed RGB values.
COLORREF Item(int id)
{
    return GetPublicData()->m_colors[size_t(id)].m_color;
}

TEST(HKPanelPicture, LadderQueuesAndOrderBookOfASample)
{
    EnsureHongKong();
    kxtest::ChartTestPage page{240, 700};
    CDrawRStockTitle title{CRect(0, 0, 240, 24)};
    CDrawRHKQuote quote{CRect(0, 24, 240, 420)};
    CDrawRHKOrderBook book{CRect(0, 430, 240, 700)};
    title.InitLayout(&page);
    quote.BuildLayout(&page);
    book.BuildLayout(&page);
    const StockCodeInfo stock = SampleHK();
    // The three tables have different classes but are set up alike through their common base. Once
    // registered, all of them are fed by the single answer delivered below.
    for (CDrawRTable* table : std::initializer_list<CDrawRTable*>{&title, &quote, &book}) {
        table->SetView(&page);
        table->SetStockList(&stock, 1, &page);
        page.RegisterObject(table);
    }
    HKQuoteBody body = SampleHKQuote();
    // The prices lie around the close of 30000: the asks climb from 30.000 in steps of 0.050 and
    // the bids fall from 29.950. The outermost ask is then above the close and the outermost bid
    // below it, which the two colour counts rely on.
    body.bid = 29950;
    body.ask = 30000;
    body.latest = 29950;
    page.DeliverCommData(HKQuoteAnswer(stock, SampleHKTrade(), body).Notify());
    page.RedrawObject(nullptr);
    const WindowShot shot(page.m_hWnd);
    ASSERT_TRUE(shot.Save("rpanel-hk-quote.png"));

    CRect askAbove, bidBelow, bar;
    ASSERT_TRUE(quote.CellRect(0, 1, &askAbove));  // 卖⑤ 30.200
    ASSERT_TRUE(quote.CellRect(0, 10, &bidBelow));  // 买⑤ 29.750
    EXPECT_GT(shot.Count(askAbove, Item(9)), 0);
    EXPECT_EQ(shot.Count(askAbove, Item(10)), 0);
    EXPECT_GT(shot.Count(bidBelow, Item(10)), 0);
    ASSERT_TRUE(book.CellRect(0, 10, &bar));
    // Widened from the cell to the whole panel, so that both parts of the bar are counted.
    const CRect barRow(0, bar.top, 240, bar.bottom);
    const int buy = shot.Count(barRow, Item(129)), sell = shot.Count(barRow, Item(130));
    // The sample volumes add up to 350000 bid and 215000 ask, a share of about 0.62. The bar can
    // split only at whole pixels, hence the tolerance.
    EXPECT_NEAR(double(buy) / (buy + sell), book.BidShare(), 0.02);
    // The tables are destroyed before the page, which must not keep pointers to them.
    for (CDrawRTable* table : std::initializer_list<CDrawRTable*>{&title, &quote, &book})
        page.UnregisterObject(table);
}

TEST(HKBrokerPicture, ThreeGroupColoursOnTwoPages)
{
    EnsureHongKong();
    // Must exist before the double click below, whose message is posted to the main window and
    // read back from there.
    MainWindow main;
    kxtest::ChartTestPage page{300, 300};
    CDrawRHKBrokerQueue queue{CRect(0, 0, 300, 290), kBrokerBuySide};
    queue.BuildLayout(&page, kBrokerCodes);
    queue.SetView(&page);
    const StockCodeInfo stock = SampleHK();
    queue.SetStockList(&stock, 1, &page);
    page.RegisterObject(&queue);

    const char* const codes[] = {"1001", "1002", "2001", "3001", "4321"};  // 4321 is unknown
    std::vector<HKBrokerItem> items;
    // 43 brokers in all, enough to spill over one page; the page count below depends on these
    // numbers.
    const int perLevel[] = {3, 14, 14, 12};
    // Each level starts three codes further on: level 0 with 1001, level 1 with 3001, level 2 with
    // 1002 and level 3 with 4321. Changing this pattern changes which broker opens the second
    // page.
    for (int16_t level = 0; level < 4; ++level)
        for (int i = 0; i < perLevel[level]; ++i)
            items.push_back(Broker(codes[(level * 3 + i) % 5], kBrokerBuySide, level));
    page.DeliverCommData(BrokerPush(stock.code, stock.code, items).Notify());
    ASSERT_EQ(queue.PageCount(), 2);

    page.RedrawObject(nullptr);
    {
        const WindowShot shot(page.m_hWnd);
        ASSERT_TRUE(shot.Save("rpanel-hk-broker.png"));
        // The first group colour is the background's by default: only the
        // other two show against it.
        const CRect list = queue.CellArea();
        for (const int item : {137, 138})
            EXPECT_GT(shot.Count(list, Item(item)), 0) << item;
    }

    CRect cell;
    ASSERT_TRUE(queue.CellRect(queue.ColumnCount() - 1, 0, &cell));
    const TableDC dc(&page, nullptr);
    // Aims at the middle of the text as laid out with the table's own font, so the click needs no
    // fixed pixel position. The second argument counts the cells of a page row by row, so the last
    // cell of row 0 is ColumnCount() - 1.
    const POINT next = queue.LayoutCellText(cell, queue.ColumnCount() - 1, dc.Get()).CenterPoint();
    EXPECT_EQ(queue.OnLButtonDown(0, next.x, next.y, 0), 1);
    EXPECT_EQ(queue.CurrentPage(), 1);
    page.RedrawObject(nullptr);
    ASSERT_TRUE(WindowShot(page.m_hWnd).Save("rpanel-hk-broker-page2.png"));

    // Position 40, the first text of the second page, is broker 1001 of level 3.
    ASSERT_EQ(queue.CellText(0, 1), "~ 1001");
    ASSERT_TRUE(queue.CellRect(0, 1, &cell));
    // The first cell of row 1 follows the whole of row 0, which makes its index ColumnCount().
    const POINT broker = queue.LayoutCellText(cell, queue.ColumnCount(), dc.Get()).CenterPoint();
    EXPECT_EQ(queue.OnLButtonDblClk(0, broker.x, broker.y, 0), 1);
    const auto posted = main.TakePosted(g_msgCompileDragData);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->wParam, 0x100Du);
    // Reads exactly four characters, so the check does not depend on a terminator after the code.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(posted->lParam), 4), "1001");
    page.UnregisterObject(&queue);
}

}  // namespace

// No quote is delivered here: the codes and the note come from the static record of the sample
// stock, which EnsureHongKong writes.
TEST(HKRelatedPicture, CodesInGroupColoursAndTheNoteBelow)
{
    EnsureHongKong();
    kxtest::ChartTestPage page{300, 200};
    CDrawRHKRelated related{CRect(0, 0, 300, 190)};
    related.BuildLayout(&page, 3);
    related.SetView(&page);
    const StockCodeInfo stock = SampleHK();
    related.SetStockList(&stock, 1, &page);
    page.RegisterObject(&related);
    page.RedrawObject(nullptr);
    const WindowShot shot(page.m_hWnd);
    ASSERT_TRUE(shot.Save("rpanel-hk-related.png"));
    CRect note;
    ASSERT_TRUE(related.CellRect(0, related.RowsPerGroup() - 2, &note));
    // Counts from the top of the note's first row to the bottom edge of the table, across the full
    // width, since the note is not bound to one cell.
    EXPECT_GT(shot.Count(CRect(0, note.top, 300, related.Rect().bottom), Item(5)), 0);
    page.UnregisterObject(&related);
}
