// The price-level chart: how ticks become levels, which answers and pushes
// it takes, its requests, the grid and labels, and the cursor.
#include "HKTestSupport.h"
#include "OuterMarkets.h"

#include <DrawRPriceLevels.h>
#include <RPanelSupport.h>
#include <RequestBatch.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Input.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace rpaneltest;

// Fields not named here stay zero. For the Shenzhen share the volume is the day's running total,
// so a level gains the difference from the tick before.
TickRecord LevelTick(int32_t price, uint32_t volume, int32_t bid, int32_t ask)
{
    TickRecord tick{};
    tick.price = price;
    tick.volume = volume;
    tick.bid = bid;
    tick.ask = ask;
    return tick;
}

// Layout: the head with the security's code, a 32-bit tick count, then the ticks themselves.
Answer TicksAnswer(uint16_t type, const StockCode& code, const std::vector<TickRecord>& ticks)
{
    std::vector<uint8_t> bytes = Head(type, code);
    Append(bytes, int32_t(ticks.size()));
    for (const TickRecord& tick : ticks)
        Append(bytes, tick);
    return Answer(bytes);
}

// Only the latest price and the volume change; the book stays that of the sample quote, and it
// decides the side on which the volume lands.
Answer PushedQuote(const StockCode& code, int32_t latest, uint32_t volume)
{
    StockQuoteBody body = SampleShareQuote();
    body.latest = latest;
    body.volume = volume;
    return QuotePush({{code, {}, BodyBytes(body)}});
}

// Unlike an answer, the push has a blank code in its head; the security's code comes after the
// leading 1 and before the tick count.
Answer PushedTicks(const StockCode& code, const std::vector<TickRecord>& ticks)
{
    std::vector<uint8_t> bytes = Head(0x0A06, StockCode{});
    Append(bytes, int32_t(1));
    Append(bytes, code);
    Append(bytes, int32_t(ticks.size()));
    for (const TickRecord& tick : ticks)
        Append(bytes, tick);
    return Answer(bytes);
}

class PriceLevels : public ::testing::Test {
protected:
    void SetUp() override { Show(ShareRecord()); }
    // The chart is given the address of the fixture's own record, not of the argument, which may
    // be a temporary. Levels are cleared last, so each test starts from none even when it shows a
    // second security.
    void Show(const StockCodeInfo& shown)
    {
        stock = shown;
        table.SetView(&page);
        table.AddStyle(kPriceLevelCompact);
        table.SetStockInfo(&stock, 1, &page);
        table.ClearLevels();
    }
    // Feeds ticks straight to the chart, without a packet. With the default reference of 0 the
    // chart ends up with the share's previous close.
    void Add(uint16_t type, const std::vector<TickRecord>& ticks, int32_t reference = 0)
    {
        table.AddTicks(TickBatch{int32_t(ticks.size()), type, ticks.data()}, &page, reference);
    }
    void Deliver(const Answer& answer) { table.OnCommData(answer.Notify(), &page); }
    // Bid and ask volumes of the level of a price; (-1, -1) without it.
    std::pair<int32_t, int32_t> At(int32_t price) const
    {
        // The index counts only when found is set, so a missing price is reported as (-1, -1) and
        // cannot be mistaken for a level with zero volumes.
        bool found = false;
        const int index = table.FindLevel(price, &found);
        if (!found)
            return {-1, -1};
        const PriceLevel& level = table.Levels()[size_t(index)];
        return {level.bidVolume, level.askVolume};
    }
    // Draws the chart once through the page. The tests of keys and clicks need this before they
    // use LastLevel or BarCentres. The table is on the page's list only during the shot, so no
    // pointer to it stays behind.
    void Paint()
    {
        page.RegisterObject(&table);
        WindowShot shot(page.m_hWnd);
        page.UnregisterObject(&table);
    }

    // Members are destroyed in reverse order: the table goes first, while the record and the page
    // whose addresses it was given still exist.
    SplitPage page{320, 420};
    StockCodeInfo stock;
    CDrawRPriceLevels table{CRect(0, 0, 300, 400), CRect(60, 30, 30, 40)};
};

// The running totals 300, 305, 405, 415, 415 give steps of 300, 5, 100, 10 and 0. The 5 traded
// midway split into 2 and 2, and the later 10 go to the ask side, so level 1001 ends at (2, 12).
TEST_F(PriceLevels, TicksGoToTheSideTheyTradedAt)
{
    Add(CDrawRPriceLevels::kDayTicks, {
                                          LevelTick(1000, 300, 1000, 1000),  // bid equals ask: the bid side
                                          LevelTick(1001, 305, 1000, 1002),  // midway: 2 and 2, one dropped
                                          LevelTick(1002, 405, 1000, 1002),  // at the ask
                                          LevelTick(1001, 415, 999, 1002),   // nearer the ask
                                          LevelTick(1001, 415, 1000, 1002),  // no volume traded
                                          LevelTick(999, 0, 999, 1000),      // no volume field: skipped
                                      });
    EXPECT_EQ(At(1000), std::make_pair(300, 0)) << "the first tick adds its whole volume";
    EXPECT_EQ(At(1001), std::make_pair(2, 12));
    EXPECT_EQ(At(1002), std::make_pair(0, 100));
    EXPECT_EQ(At(999), std::make_pair(-1, -1));
    ASSERT_EQ(table.Levels().size(), 3u);
    EXPECT_GT(table.Levels()[0].price, table.Levels()[2].price) << "highest price first";
    EXPECT_EQ(table.MaxVolume(), 300);
    EXPECT_EQ(table.ReferencePrice(), kSharePrevClose);
}

// The day answer drops level 990 and counts its first tick in full. Pushes continue from its total
// of 500: a quote at 800 adds 300, then ticks at 900 and 950 add 100 and 50, which makes 150 at
// 1026. Quotes and ticks therefore share one last volume, and the order of the deliveries matters.
TEST_F(PriceLevels, DayAnswerStartsAfreshAndPushesAddDifferences)
{
    Add(CDrawRPriceLevels::kDayTicks, {LevelTick(990, 100, 990, 991)});
    Deliver(TicksAnswer(0x0601, stock.code, {LevelTick(1000, 500, 999, 1000)}));
    EXPECT_EQ(At(990), std::make_pair(-1, -1));
    EXPECT_EQ(At(1000), std::make_pair(0, 500));

    Deliver(PushedQuote(stock.code, 1000, 500));
    EXPECT_EQ(At(1000), std::make_pair(0, 500)) << "an unchanged volume adds nothing";
    Deliver(PushedQuote(stock.code, 1024, 800));  // the sample book: bid 10.24
    EXPECT_EQ(At(1024), std::make_pair(300, 0));
    Deliver(PushedTicks(stock.code, {LevelTick(1026, 900, 1024, 1026), LevelTick(1026, 950, 1024, 1026)}));
    EXPECT_EQ(At(1026), std::make_pair(0, 150));
}

// Here a tick's volume is its own trade: 300 and 200 at the bid sum to 500, although the second
// figure is lower than the first, which a running total could never be.
TEST_F(PriceLevels, HongKongTicksAddTheirOwnVolumes)
{
    hktest::EnsureHongKong();
    Show(hktest::SampleHK());
    Deliver(TicksAnswer(0x0601, stock.code, {LevelTick(1000, 300, 1000, 1010), LevelTick(1000, 200, 1000, 1010)}));
    EXPECT_EQ(At(1000), std::make_pair(500, 0));
    std::vector<uint8_t> body(108, 0);
    kx::WriteAt<int32_t>(body.data(), 12, 1000);
    kx::WriteAt<uint32_t>(body.data(), 16, 9000);
    Deliver(QuotePush({{stock.code, {}, body}}));
    EXPECT_EQ(At(1000), std::make_pair(500, 0)) << "pushed quotes are not ticks here";
}

// With the past-day flag, only the 0x0604 answer adds levels; the day answer 0x0601 and both kinds
// of push are ignored. The reference price is then the one set through SetHistoryReferencePrice,
// 990, and not the previous close.
TEST_F(PriceLevels, PastDayTakesOnlyItsOwnTicks)
{
    table.AddFlags(kFlagPastDay);
    SetHistoryReferencePrice(990);
    Deliver(TicksAnswer(0x0601, stock.code, {LevelTick(1000, 500, 999, 1000)}));
    EXPECT_TRUE(table.Levels().empty());
    Deliver(TicksAnswer(0x0604, stock.code, {LevelTick(995, 500, 995, 996)}));
    EXPECT_EQ(At(995), std::make_pair(500, 0));
    EXPECT_EQ(table.ReferencePrice(), 990);
    Deliver(PushedQuote(stock.code, 1024, 800));
    Deliver(PushedTicks(stock.code, {LevelTick(1026, 900, 1024, 1026)}));
    EXPECT_EQ(table.Levels().size(), 1u);
}

TEST_F(PriceLevels, AnswersThatRunPastTheirBytesAddNothing)
{
    // One missing byte affects only the second tick, yet the complete first one must not be added
    // either: the size is checked against the count for the answer as a whole.
    Answer answer = TicksAnswer(0x0601, stock.code, {LevelTick(1000, 500, 999, 1000), LevelTick(1001, 600, 999, 1001)});
    answer.Bytes().resize(answer.Bytes().size() - 1);
    // A new Answer is built from the shortened bytes, so the notification describes the cut
    // packet.
    Deliver(Answer(answer.Bytes()));
    Answer push = PushedTicks(stock.code, {LevelTick(1026, 900, 1024, 1026)});
    push.Bytes().resize(push.Bytes().size() - 4);
    Deliver(Answer(push.Bytes()));
    EXPECT_TRUE(table.Levels().empty());
}

// Today's request is 28 bytes: a 16-byte head, a 16-bit field at 16 and the 8-byte code at 20. A
// past day's request keeps that start and appends 16 bytes, with the day at 32 and zeros from 36,
// which makes 44.
TEST_F(PriceLevels, RequestsMatchTheirLayouts)
{
    int16_t length = 0;
    PacketBuffer today = table.MakeRequest(0x21, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 28);
    EXPECT_EQ(kx::ReadAt<uint16_t>(today.get(), 0), 0x0601);
    EXPECT_EQ(today[2], 0x21);
    EXPECT_EQ(kx::ReadAt<uint32_t>(today.get(), 4), table.GetRequesterKey());
    EXPECT_EQ(std::memcmp(today.get() + 8, &stock.code, 8), 0);
    EXPECT_EQ(kx::ReadAt<uint16_t>(today.get(), 16), 1);
    EXPECT_EQ(std::memcmp(today.get() + 20, &stock.code, 8), 0);

    // This level is there for the last check: without it, the empty list after the request would
    // prove nothing.
    Add(CDrawRPriceLevels::kDayTicks, {LevelTick(1000, 500, 999, 1000)});
    table.AddFlags(kFlagPastDay);
    // The day in the request is taken from the page, so it has to be shown before MakeRequest is
    // called.
    page.ShowPastDay(stock, 20261211);
    PacketBuffer pastDay = table.MakeRequest(0x22, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 44);
    const std::vector<uint8_t> bytes(pastDay.get(), pastDay.get() + 44);
    EXPECT_EQ(kx::ReadAt<uint16_t>(bytes.data(), 0), 0x0604);
    EXPECT_EQ(bytes[2], 0x22);
    EXPECT_EQ(kx::ReadAt<uint16_t>(bytes.data(), 16), 3);
    EXPECT_EQ(std::memcmp(bytes.data() + 20, &stock.code, 8), 0);
    EXPECT_EQ(kx::ReadAt<uint16_t>(bytes.data(), 28), 0xFFFF);
    EXPECT_EQ(kx::ReadAt<int32_t>(bytes.data(), 32), 20261211) << "the trend region's day";
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 36, bytes.end()), std::vector<uint8_t>(8, 0));
    EXPECT_TRUE(table.Levels().empty()) << "a past day's request starts the levels afresh";
}

// The margins are zero, so the plot is as high as the chart. The rows fill it without a remainder:
// 6 rows of 15 make 90, and 4 rows of 18 make 72. Both the row and the column count stay even.
// EvenGrid adjusts what RecalcGrid has worked out, so it runs second.
TEST(PriceLevelGrid, RowsAreEvenAndBarsThickenWithTheHeight)
{
    struct Case {
        int plotHeight;
        int rows;
        int rowHeight;
    };
    for (const Case& c : {Case{90, 6, 15}, Case{72, 4, 18}}) {
        CDrawRPriceLevels table(CRect(0, 0, 200, c.plotHeight), CRect(0, 0, 0, 0));
        table.RecalcGrid();
        table.EvenGrid();
        EXPECT_EQ(table.RowCount(), c.rows) << c.plotHeight;
        EXPECT_EQ(table.RowHeight(), c.rowHeight) << c.plotHeight;
        EXPECT_EQ(table.ColumnCount() % 2, 0);
    }
    for (const auto& [height, thickness] : {std::pair{300, 2}, {420, 3}, {560, 5}, {1200, 8}, {100, 1}})
        EXPECT_EQ(CDrawRPriceLevels::CalcBarThickness(height), thickness) << height;
}

// The value is divided by its unit and written with the given decimals: 12340 / 1000 gives 12.34,
// and 5 / 100 keeps its leading zeros as 0.05. With no decimals 12.5 becomes 12, not 13. A
// negative value gives no text.
TEST(PriceLevelGrid, PriceLabels)
{
    struct Case {
        int32_t value, unit;
        int decimals;
        const char* text;
    };
    for (const Case& c : {Case{12340, 1000, 2, "12.34"}, Case{12005, 1000, 3, "12.005"}, Case{1250, 100, 0, "12"},
                          Case{5, 100, 2, "0.05"}, Case{1234, 10, 1, "123.4"}, Case{-1250, 100, 2, ""}})
        EXPECT_EQ(CDrawRPriceLevels::PriceLabelText(c.value, c.unit, c.decimals), c.text) << c.value;
}

// Level 0 is the highest price, 1010, and level 2 the lowest, 1000, so Up lowers the index and
// Down raises it, wrapping at both ends.
TEST_F(PriceLevels, CursorKeysWrapAroundTheLevels)
{
    Add(CDrawRPriceLevels::kDayTicks, {LevelTick(1000, 100, 1000, 1001), LevelTick(1005, 300, 1004, 1005),
                                       LevelTick(1010, 600, 1010, 1011)});
    Paint();
    ASSERT_EQ(table.LastLevel(), 2);
    struct Step {
        UINT key;
        int handled;
        bool shown;
        int level;
    };
    // Each step starts from the state the one before left. A hidden cursor appears at level 2 on
    // Up and at level 0 on Down. Escape is handled only while the cursor is shown, and it resets
    // the level to 0; Left is not handled and leaves the cursor where it was.
    const Step steps[] = {
        {VK_ESCAPE, 0, false, 0}, {VK_UP, 1, true, 2},  {VK_UP, 1, true, 1},    {VK_HOME, 1, true, 0},
        {VK_UP, 1, true, 2},      {VK_DOWN, 1, true, 0}, {VK_END, 1, true, 2},  {VK_DOWN, 1, true, 0},
        {VK_LEFT, 0, true, 0},    {VK_ESCAPE, 1, false, 0}, {VK_DOWN, 1, true, 0},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(table.OnKeyDown(step.key, 1, 0, &page), step.handled) << step.key;
        EXPECT_EQ(table.IsCursorShown(), step.shown) << step.key;
        EXPECT_EQ(table.CursorLevel(), step.level) << step.key;
    }
}

TEST_F(PriceLevels, ClicksPickTheNearestLevel)
{
    Add(CDrawRPriceLevels::kDayTicks, {LevelTick(1000, 100, 1000, 1001), LevelTick(1005, 300, 1004, 1005),
                                       LevelTick(1010, 600, 1010, 1011)});
    Paint();
    const CRect plot = table.PlotRect();
    // This click comes first, while the cursor is still hidden: a click above the levels must not
    // bring it up, whereas one below them picks the last level.
    table.HitTest(100, table.Rect().top + 2, &page, TRUE, 0);
    EXPECT_FALSE(table.IsCursorShown()) << "above the highest level";
    table.HitTest(100, table.Rect().bottom - 2, &page, TRUE, 0);
    EXPECT_TRUE(table.IsCursorShown()) << "below the lowest level";
    EXPECT_EQ(table.CursorLevel(), 2);
    // One pixel off the centre of bar 1, so the nearest bar has to be found without an exact hit.
    table.HitTest(100, table.BarCentres()[1] + 1, &page, TRUE, 0);
    EXPECT_EQ(table.CursorLevel(), 1);
    EXPECT_GE(table.BarCentres()[0], plot.top);
    EXPECT_LE(table.BarCentres()[2], plot.bottom);
}

// With one level there is nothing to move between, so keys are reported as unhandled, and even the
// click below the lowest level, which otherwise shows the cursor, does nothing.
TEST_F(PriceLevels, ASingleLevelNeverShowsTheCursor)
{
    Add(CDrawRPriceLevels::kDayTicks, {LevelTick(1000, 100, 1000, 1001)});
    Paint();
    EXPECT_EQ(table.OnKeyDown(VK_UP, 1, 0, &page), 0);
    EXPECT_EQ(table.OnKeyDown(VK_DOWN, 1, 0, &page), 0);
    table.HitTest(100, table.Rect().bottom - 2, &page, TRUE, 0);
    EXPECT_FALSE(table.IsCursorShown());
}

}  // namespace
