// The order book of the right-hand panel inside its header window: the
// request by market class, the three answers, pushes, keys and the picture.
#include "DefRightBase.h"
#include "GridBuySellOrder.h"
#include "GridHost.h"
#include "GridSettings.h"
#include "GridTableKeys.h"
#include "PanelTestSupport.h"
#include "RequestBatch.h"

#include <StockManager.h>

#include <kxplat/Messages.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Each test starts with a fresh header window and the order-book grid inside it. Ask fetches the
// request packet as the panel's view does and hands over the security, so it comes before the
// answers and pushes a test broadcasts. Column and GetItemText then read back what the cells show,
// and Lines splits a cell into its text lines.
class OrderBookTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        ASSERT_TRUE(header.CreateHeader(&host, kHeaderOrderBook));
        header.MoveWindow(0, 0, 300, 2 + 2 * GridRows::kHeight, FALSE);
        // The header owns the grid; this pointer borrows it. The cast gives null if the header
        // made another kind of grid, and a fatal failure in SetUp keeps the test body from running
        // with that null.
        grid = dynamic_cast<CGridBuySellOrder*>(header.m_pGrid.get());
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override
    {
        header.DestroyWindow();
        PanelTest::TearDown();
    }

    // The panel's data request through "QUOR_PARENT_MSG", as its view asks.
    std::vector<uint8_t> Ask(StockCodeInfo* stock)
    {
        header.GetGrid(stock);
        int serial = AdvanceRequestSerial(1);
        int16_t length = 0;
        ParentNotifyInfo info;
        info.code = kHeaderOrderBook;
        info.serial = &serial;
        info.length = &length;
        info.stock = stock;
        auto* packet = reinterpret_cast<uint8_t*>(
            header.SendMessage(g_msgQuorParentMsg, kHeaderOrderBook, reinterpret_cast<LPARAM>(&info)));
        // Takes over the array the handler allocated. The returned vector is copied before this
        // pointer frees the packet, and a null answer becomes an empty vector, which the tests
        // read as "no request".
        std::unique_ptr<uint8_t[]> owned(packet);
        return packet ? std::vector<uint8_t>(packet, packet + length) : std::vector<uint8_t>{};
    }

    std::vector<std::string> Column(int col)
    {
        std::vector<std::string> texts;
        for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
            texts.push_back(grid->GetItemText(row, col));
        return texts;
    }

    struct GridRows {
        static constexpr int kHeight = CGridBuySellOrder::kRowHeight;
    };
    CDefBuySellOrder header;
    CGridBuySellOrder* grid = nullptr;
};

TEST_F(OrderBookTest, RequestByteImageAndClasses)
{
    StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");
    const std::vector<uint8_t> request = Ask(stock);
    ASSERT_EQ(request.size(), 36u);
    // Starting from zeros and comparing the whole vector also checks that every byte not set below
    // is 0.
    std::vector<uint8_t> expected(36, 0);
    Put<uint16_t>(expected, 0, 1538);
    // Read after Ask, which advances the serial. The packet has one byte for it, so serial 258
    // would appear as 2.
    Put<uint8_t>(expected, 2, static_cast<uint8_t>(GetRequestSerial()));
    Put<uint32_t>(expected, 4, grid->GetRequesterKey());
    Put<StockCode>(expected, 8, stock->code);
    Put<uint16_t>(expected, 16, 2);
    Put<StockCode>(expected, 20, stock->code);
    // A grid two rows high still asks for five snapshots.
    Put<uint16_t>(expected, 30, 5);
    EXPECT_EQ(request, expected);

    // The market picks the request type: 1538 for Shanghai, 1543 for Hong Kong and 1544 for
    // futures. Forex yields no packet.
    EXPECT_EQ(Get<uint16_t>(Ask(PanelStock(kPanelHongKong, "00005")), 0), 1543);
    EXPECT_EQ(Get<uint16_t>(Ask(PanelStock(kPanelFutures, "IF01")), 0), 1544);
    EXPECT_TRUE(Ask(PanelStock(kPanelForex, "EURUSD")).empty());
}

TEST_F(OrderBookTest, TallGridAsksRowsPlusOne)
{
    header.MoveWindow(0, 0, 300, 40 + 9 * CGridBuySellOrder::kRowHeight, FALSE);
    RECT client{};
    grid->GetGridClientRect(&client);
    // Makes sure that nine whole rows fit before the count is judged: 9 + 1 = 10. The same sum
    // would give 3 for the two-row grid, where the test above expects 5.
    ASSERT_EQ((client.bottom - client.top) / CGridBuySellOrder::kRowHeight, 9);
    EXPECT_EQ(Get<uint16_t>(Ask(PanelStock(kPanelShanghai, "600000")), 30), 10);
}

TEST_F(OrderBookTest, AnswerRowsVolumesAndSides)
{
    StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");
    Ask(stock);
    // Snapshot sets the best bid one below the price, 1000 for 1001. Raising it to 1001 puts the
    // trade at the bid, which turns its side from buy to sell.
    BuySellOrderEntry atBid = Snapshot(3, 1001, 1500);
    atBid.bid[0].price = 1001;
    Broadcast(*grid, OrderBookAnswer<BuySellOrderEntry>(1538, grid->GetRequesterKey(), stock->code,
                                                        {Snapshot(1, 1002, 1000), Snapshot(2, 999, 1500), atBid}));
    const std::vector<std::string> trades = Column(0);
    ASSERT_EQ(trades.size(), 3u);
    // Entries carry running totals, and a cell shows the difference in hands of 100: 1000 gives
    // 10, and 1500 - 1000 gives 5. The third total is unchanged at 1500, and the expected text is
    // then the total itself, 15 hands.
    const std::vector<std::string> expectedVolumes = {"?10", "?5", "?15"};
    for (size_t i = 0; i < trades.size(); ++i) {
        const std::vector<std::string> lines = Lines(trades[i]);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[2], expectedVolumes[i]) << i;
    }
    EXPECT_EQ(Lines(trades[0])[0], "09:31");
    // The first character is a mark against 10.00 and not part of the number: 1002 reads "+10.02",
    // 999 reads "-9.99", and an equal price gets a space.
    EXPECT_EQ(Lines(trades[0])[1], "+10.02");
    EXPECT_EQ(Lines(trades[1])[1], "-9.99");
    EXPECT_EQ(Lines(trades[0])[3], "+买");
    EXPECT_EQ(Lines(trades[2])[3], "-卖");
    // Level 1: ask, its volume, bid, its volume, volumes in hands.
    EXPECT_EQ(Lines(grid->GetItemText(0, 1)), (std::vector<std::string>{"+10.03", "?20", "+10.01", "?10"}));

    // Counts of 0 or below leave the rows.
    for (int32_t count : {0, -3}) {
        std::vector<uint8_t> empty =
            OrderBookAnswer<BuySellOrderEntry>(1538, grid->GetRequesterKey(), stock->code, {});
        Put<int32_t>(empty, 24, count);
        Broadcast(*grid, empty);
        EXPECT_EQ(Column(0).size(), 3u);
    }
    // A count beyond the envelope is dropped.
    std::vector<uint8_t> cut =
        OrderBookAnswer<BuySellOrderEntry>(1538, grid->GetRequesterKey(), stock->code, {Snapshot(5, 1000, 9000)});
    // The packet holds one whole entry but announces two. Nothing of it is taken, not even the
    // entry that fits.
    Put<int32_t>(cut, 24, 2);
    Broadcast(*grid, cut);
    EXPECT_EQ(Column(0).size(), 3u);
    // Another requester's answer is not taken.
    Broadcast(*grid, OrderBookAnswer<BuySellOrderEntry>(1538, grid->GetRequesterKey() + 1, stock->code,
                                                        {Snapshot(5, 1000, 9000)}));
    EXPECT_EQ(Column(0).size(), 3u);
}

TEST_F(OrderBookTest, SameSecurityScrollsAndSendsNothing)
{
    StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");
    ASSERT_FALSE(Ask(stock).empty());
    std::vector<BuySellOrderEntry> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back(Snapshot(static_cast<int16_t>(i), 1000 + i, 1000u * static_cast<uint32_t>(i + 1)));
    Broadcast(*grid, OrderBookAnswer(1538, grid->GetRequesterKey(), stock->code, entries));
    // With row 0 in view a two-row grid cannot show row 5, so the visibility check below needs the
    // second Ask to scroll to the newest trade.
    grid->EnsureCellVisible(0, 0);
    EXPECT_TRUE(Ask(stock).empty());
    EXPECT_EQ(Column(0).size(), 6u);
    EXPECT_TRUE(grid->IsCellVisible(5, 0));
    // Another security clears the rows.
    EXPECT_FALSE(Ask(PanelStock(kPanelShanghai, "600004")).empty());
    // No answer for the new security has been delivered yet, so the request itself must empty the
    // grid.
    EXPECT_TRUE(Column(0).empty());
}

TEST_F(OrderBookTest, HongKongLevelsStepByThePriceSpread)
{
    StockCodeInfo* stock = PanelStock(kPanelHongKong, "00005");
    Ask(stock);
    // The entry gives the best price of each side and five volumes. The grid works out the other
    // prices in steps of 5: ask k is 1000 + 5k and bid k is 1000 - 5k, so k = 2 reads 10.100 and
    // 9.900.
    HKBuySellOrderEntry entry{};
    entry.minute = 1;
    entry.totalVolume = 4000;
    entry.price = 1000;
    entry.bestBid = 1000;
    entry.bestAsk = 1000;
    for (int k = 0; k < 5; ++k)
        entry.bidVolume[k] = entry.askVolume[k] = 100u * static_cast<uint32_t>(k + 1);
    Broadcast(*grid, OrderBookAnswer<HKBuySellOrderEntry>(1543, grid->GetRequesterKey(), stock->code, {entry}));
    ASSERT_EQ(Column(0).size(), 1u);
    // Hong Kong prices show three decimals.
    const std::vector<std::string> asks = {" 10.000", "+10.050", "+10.100", "+10.150", "+10.200"};
    const std::vector<std::string> bids = {" 10.000", "-9.950", "-9.900", "-9.850", "-9.800"};
    for (int k = 0; k < 5; ++k) {
        const std::vector<std::string> lines = Lines(grid->GetItemText(0, k + 1));
        EXPECT_EQ(lines[0], asks[size_t(k)]) << k;
        EXPECT_EQ(lines[2], bids[size_t(k)]) << k;
        // Unlike in the Shanghai rows, the volume is not divided by 100: 100 stays "?100".
        EXPECT_EQ(lines[1], "?" + std::to_string(100 * (k + 1))) << k;
    }
}

TEST_F(OrderBookTest, PushesAppendChangedTrades)
{
    StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");
    Ask(stock);
    Broadcast(*grid, OrderBookAnswer<BuySellOrderEntry>(1538, grid->GetRequesterKey(), stock->code,
                                                        {Snapshot(1, 1002, 1000)}));
    // The pairs are field number and value. Field 8 is the minute, 12 the trade volume, 44 the
    // price, 56 the level 1 bid and 96 the level 1 ask.
    const auto push = [&](int32_t volume, int32_t price) {
        return RealtimePush(stock->code, {{8, 2}, {12, volume}, {44, price}, {56, 1001}, {60, 700}, {96, 1003}});
    };
    Broadcast(*grid, push(300, 1003));
    ASSERT_EQ(Column(0).size(), 2u);
    EXPECT_EQ(Lines(Column(0)[1]), (std::vector<std::string>{"09:32", "+10.03", "?3", "+买"}));
    EXPECT_EQ(Lines(grid->GetItemText(1, 1))[2], "+10.01");
    // The same trade again adds nothing; a trade volume of 0 is ignored.
    Broadcast(*grid, push(300, 1003));
    Broadcast(*grid, push(0, 1004));
    EXPECT_EQ(Column(0).size(), 2u);
    // The minute is still 2, so the new volume and price are what make this another trade. Its
    // price equals the bid of 1001, hence the sell side.
    Broadcast(*grid, push(500, 1001));
    ASSERT_EQ(Column(0).size(), 3u);
    EXPECT_EQ(Lines(Column(0)[2])[3], "-卖");
}

TEST_F(OrderBookTest, FuturesOpenInterestChange)
{
    StockCodeInfo* stock = PanelStock(kPanelFutures, "IF01");
    Ask(stock);
    FuturesBuySellOrderEntry first{};
    first.minute = 1;
    first.totalVolume = 10;
    first.price = 1000;
    first.openInterest = 500;
    first.referenceInterest = 480;
    // Copying keeps the reference at 480, so a change taken against it would show 50 instead of
    // the 30 expected below.
    FuturesBuySellOrderEntry second = first;
    second.minute = 2;
    second.totalVolume = 12;
    second.openInterest = 530;
    Broadcast(*grid, OrderBookAnswer<FuturesBuySellOrderEntry>(1544, grid->GetRequesterKey(), stock->code,
                                                               {first, second}));
    ASSERT_EQ(Column(0).size(), 2u);
    EXPECT_EQ(Lines(grid->GetItemText(0, 2))[1], "?20");  // against the reference
    EXPECT_EQ(Lines(grid->GetItemText(1, 2))[1], "?30");  // against the entry before
    // The next push is measured against this stored value: 520 - 530 is -10, not a rise, which
    // gives the empty text.
    EXPECT_EQ(grid->m_lastOpenInterest, 530);
    // A push whose open interest did not rise shows the empty-value text.
    Broadcast(*grid, RealtimePush(stock->code, {{8, 3}, {12, 4}, {44, 1001}, {52, 520}}));
    ASSERT_EQ(Column(0).size(), 3u);
    EXPECT_EQ(Lines(grid->GetItemText(2, 2))[1], "?－");
    EXPECT_EQ(Lines(grid->GetItemText(2, 4)), (std::vector<std::string>{" －", "?－", " －", "?－"}));
}

TEST_F(OrderBookTest, KeysAndDoubleClick)
{
    StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");
    Ask(stock);
    std::vector<BuySellOrderEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back(Snapshot(static_cast<int16_t>(i), 1000, 1000u * static_cast<uint32_t>(i + 1)));
    Broadcast(*grid, OrderBookAnswer(1538, grid->GetRequesterKey(), stock->code, entries));
    grid->EnsureCellVisible(0, 0);
    GridCellRange before;
    grid->GetVisibleNonFixedCellRange(before, nullptr);
    // Sent to the header, which has to pass the key on to its grid. Focus lands on the last row
    // that was visible, while the view moves down by one, from top row 0 to 1.
    header.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid->GetFocusCell().row, before.maxRow);
    GridCellRange after;
    grid->GetVisibleNonFixedCellRange(after, nullptr);
    EXPECT_EQ(after.minRow, before.minRow + 1);

    // Keys the grid does not use reach the current page view.
    std::vector<UINT> keys;
    // The hook captures a local vector by reference, so it must be cleared before the test ends.
    GetTableKeyHooks().sendKeyToActiveView = [&](CWnd*, UINT key) { keys.push_back(key); };
    ParentKeyRecord record;
    record.words[1] = WM_KEYDOWN;
    record.words[2] = VK_F5;
    // The message also used for data requests carries keys here, with the grid instead of a header
    // kind as its first parameter. F5 is passed on and returns 1; Up stays with the grid and
    // returns 0.
    EXPECT_EQ(header.SendMessage(g_msgQuorParentMsg, reinterpret_cast<WPARAM>(grid), reinterpret_cast<LPARAM>(&record)), 1);
    record.words[2] = VK_UP;
    EXPECT_EQ(header.SendMessage(g_msgQuorParentMsg, reinterpret_cast<WPARAM>(grid), reinterpret_cast<LPARAM>(&record)), 0);
    EXPECT_EQ(keys, (std::vector<UINT>{VK_F5}));
    GetTableKeyHooks().sendKeyToActiveView = nullptr;

    // A double click opens the order-book detail page on the active frame.
    struct CommandFrame : GridHostWnd {
        BOOL OnCommand(WPARAM wParam, LPARAM) override { return commands.push_back(LOWORD(wParam)), TRUE; }
        std::vector<UINT> commands;
    } frame;
    GetGridHostHooks().activeChildFrame = [&] { return static_cast<CWnd*>(&frame); };
    // No messages are pumped before the check, so the command must reach the frame within this
    // call.
    grid->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(frame.commands, (std::vector<UINT>{CGridBuySellOrder::kCommandOrderDetail}));
    GetGridHostHooks().activeChildFrame = [this] { return static_cast<CWnd*>(&host); };

    // The grid takes every broadcast answer.
    EXPECT_EQ(std::find(receivers.begin(), receivers.end(), grid->GetSafeHwnd()) != receivers.end(), true);
}

}  // namespace
