// The tick-detail table: which ticks become rows and what they show, full
// tick answers, scrolling, and the related-index list of mode 5.
#include "RPanelTestSupport.h"

#include <ChartTestPage.h>
#include <DrawRTickDetail.h>
#include <RPanelSupport.h>
#include <RequestBatch.h>

#include <ValueText.h>

#include <kxplat/ByteAccess.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace rpaneltest;

// Builds one tick with every field not named here zeroed. The default quotes put 1025 between bid
// and ask, 1026 at the ask and 1024 at the bid, so a test picks the traded side through the price
// alone.
TickRecord Tick(uint16_t minute, uint8_t second, int32_t price, uint32_t volume, int32_t bid = 1024, int32_t ask = 1026)
{
    TickRecord tick{};
    tick.minuteIndex = minute;
    tick.second = second;
    tick.price = price;
    tick.volume = volume;
    tick.bid = bid;
    tick.ask = ask;
    return tick;
}

// Feeds one table directly through Add or with whole answers through OnCommData, then reads the
// cells back as text. The page is declared before the table, so it is destroyed after the table
// that was given its address.
class TickTable : public ::testing::Test {
protected:
    // Replaces the table with a new one, so rows and the last volume of the former table are gone.
    // Tests call it again to change the security, the mode or the height. The layout is built
    // before the security is set.
    void Make(const StockCodeInfo& stock, int32_t mode, int height = 400)
    {
        table = std::make_unique<CDrawRTickDetail>(CRect(0, 0, 240, height));
        table->SetView(&page);
        table->BuildLayout(&page, mode);
        table->SetStockList(&stock, 1, &page);
    }
    void SetUp() override { Make(ShareRecord(), kTickModeShanghai); }
    // Returns whether the tick became a row. The reference price matters only to tests that pass
    // one; the others leave it at 0.
    bool Add(const TickRecord& tick, int32_t reference = 0) { return table->AddTick(&tick, -1, reference, &page); }
    std::string Cell(int column, int row) const { return table->CellText(column, row); }

    kxtest::ChartTestPage page{300, 500};
    std::unique_ptr<CDrawRTickDetail> table;
};

// Tick volumes are running totals, and a row shows the difference from the last total in lots of
// 100: 60000 - 50000 gives 100 lots. A falling total adds no row but becomes the new base, so
// 45000 after 40000 shows 50.
TEST_F(TickTable, RepeatedAndFallingVolumesAddNoRow)
{
    // Make has already laid the table out in this mode, and repeating the same layout returns 0.
    EXPECT_EQ(table->BuildLayout(&page, kTickModeShanghai), 0);
    EXPECT_TRUE(Add(Tick(0, 5, 1026, 50000)));
    EXPECT_EQ(Cell(0, 0), "09:30:05");
    EXPECT_EQ(Cell(1, 0), "+10.26");
    EXPECT_EQ(Cell(2, 0), "+500") << "the whole first volume in lots, traded at the ask";
    EXPECT_FALSE(Add(Tick(1, 0, 1026, 50000)));
    EXPECT_TRUE(Add(Tick(1, 9, 1024, 60000)));
    EXPECT_EQ(Cell(2, 1), "-100") << "at the previous bid";
    EXPECT_FALSE(Add(Tick(2, 0, 1025, 40000))) << "a restart";
    EXPECT_TRUE(Add(Tick(2, 30, 1025, 45000)));
    EXPECT_EQ(Cell(2, 2), " 50") << "counted from the restart, between bid and ask";
    EXPECT_FALSE(Add(Tick(2, 40, 1025, 45050))) << "less than a lot";
    EXPECT_FALSE(Add(Tick(2, 50, 0, 46000))) << "no price";
    EXPECT_EQ(table->RowsInUse(), 3);
}

// Of 30 ticks the rows start with number 12, at minute 12 after 09:30. Its running total is 1000 *
// 13 = 13000, shown whole as 130 lots because it is the first tick taken; the next row shows the
// difference of 1000, which is 10 lots.
TEST_F(TickTable, TickChartAnswerShowsItsLastEighteenTicks)
{
    const StockCodeInfo share = ShareRecord();
    std::vector<uint8_t> bytes = Head(0x0305, share.code);
    // Fixes the offset of the tick count at byte 152, with the ticks directly behind it.
    bytes.resize(152);
    Append(bytes, int32_t(30));
    for (int i = 0; i < 30; ++i)
        Append(bytes, Tick(uint16_t(i), 0, 1025, uint32_t(1000 * (i + 1))));
    Answer answer(bytes);
    table->OnCommData(answer.Notify(), &page);
    EXPECT_EQ(table->RowsInUse(), 18);
    EXPECT_EQ(Cell(0, 0), "09:42:00");
    // The first character is the mark of the traded side, so substr(1) leaves just the lots.
    EXPECT_EQ(Cell(2, 0).substr(1), "130");
    EXPECT_EQ(Cell(2, 1).substr(1), "10");

    // With one byte gone the last of the 30 ticks is incomplete while the count still says 30. The
    // row count is set to 4 beforehand, a number neither a reset nor a normal fill would give, so
    // it shows that the answer was dropped whole.
    bytes.resize(bytes.size() - 1);
    Answer cut(bytes);
    table->SetRowsInUse(4);
    table->OnCommData(cut.Notify(), &page);
    EXPECT_EQ(table->RowsInUse(), 4) << "a count the bytes do not hold";
}

// A 0x0A06 push of the code's ticks (entry: code, count, ticks).
Answer TickPush(const StockCode& code, const std::vector<TickRecord>& ticks)
{
    // The head carries an empty code; the security is named in the entry itself, after the entry
    // count of 1.
    std::vector<uint8_t> bytes = Head(0x0A06, StockCode{});
    Append(bytes, int32_t(1));
    Append(bytes, code);
    Append(bytes, int32_t(ticks.size()));
    for (const TickRecord& tick : ticks)
        Append(bytes, tick);
    return Answer(bytes);
}

// The middle tick has volume 0 and neither adds a row nor counts as a restart: the last row is
// 12000 - 10000, or 20 lots. Taken as a restart, the zero would have made it 120.
TEST_F(TickTable, PushedTicksAddTheirTradedTicksUnlessHongKongQuotesAreDelayed)
{
    const Answer push = TickPush(ShareRecord().code, {Tick(3, 0, 1025, 10000), Tick(3, 1, 1025, 0), Tick(3, 2, 1026, 12000)});
    table->OnCommData(push.Notify(), &page);
    EXPECT_EQ(table->RowsInUse(), 2);
    EXPECT_EQ(Cell(2, 1), "+20");

    StockCodeInfo hongKong;
    hongKong.code = StockCode{0x2100, {'0', '0', '0', '0', '0', '5'}};
    Make(hongKong, kTickModeShanghai);
    // The delay is a global setting, so it goes back to 0 before the check. The same bytes
    // delivered again then add their row, which shows that the delay alone held them back.
    SetHKDelayValue(150);
    const Answer delayed = TickPush(hongKong.code, {Tick(3, 0, 1025, 10000)});
    table->OnCommData(delayed.Notify(), &page);
    SetHKDelayValue(0);
    EXPECT_EQ(table->RowsInUse(), 0);
    table->OnCommData(delayed.Notify(), &page);
    EXPECT_EQ(table->RowsInUse(), 1);
}

// Here the second decides: a later tick in the same second adds no row although price and volume
// both rose, and a tick of a new second adds one even with volume 0. The mark follows the
// reference price: 7000 lies between its own bid and ask, yet shows a plus against 6900.
TEST_F(TickTable, ForeignTicksOfTheSameSecondAddNone)
{
    StockCodeInfo foreign;
    foreign.code = StockCode{0x5200, {'C', 'L', 'X'}};
    foreign.prevClose = 6900;
    Make(foreign, kTickModeFutures);
    EXPECT_TRUE(Add(Tick(5, 10, 7000, 10, 6990, 7010), 6900));
    EXPECT_EQ(Cell(2, 0)[0], '+');
    EXPECT_FALSE(Add(Tick(5, 10, 7010, 20), 6900));
    EXPECT_TRUE(Add(Tick(5, 11, 6850, 0), 6900));
    EXPECT_EQ(Cell(2, 1)[0], '-');
    EXPECT_EQ(table->RowsInUse(), 2);
}

// A wheel step of 120 moves one row, so -240 goes two rows down and 120 one row up. A pointer at x
// 500 is outside the 240 wide table, and the message is left unhandled.
TEST_F(TickTable, WheelOverTheTableScrollsRows)
{
    Make(ShareRecord(), kTickModeShanghai, 120);
    for (int i = 0; i < 25; ++i)
        Add(Tick(uint16_t(i), 0, 1025, uint32_t(1000 * (i + 1))));
    ASSERT_EQ(table->RowsInUse(), 25);
    // The low table must show fewer rows than it holds, or there would be nothing to scroll.
    ASSERT_LT(table->RowsPerGroup(), 20);
    table->SetTopCell(&page, 0, 0);
    EXPECT_EQ(table->OnMouseWheel(0, -240, 500, 10), 0);
    EXPECT_EQ(table->FirstRow(), 0);
    EXPECT_EQ(table->OnMouseWheel(0, -240, 10, 10), 1);
    EXPECT_EQ(table->FirstRow(), 2);
    EXPECT_EQ(table->OnMouseWheel(0, 120, 10, 10), 1);
    EXPECT_EQ(table->FirstRow(), 1);
}

// The related codes live in the shared DataManager, not in the table, so they are cleared after
// each test to keep them from reaching the next one.
class IndexList : public TickTable {
protected:
    void SetUp() override { Make(IndexRecord(), kTickModeIndexList); }
    void TearDown() override { DataManager().related.clear(); }

    // n related codes 900000, 900001, ...
    void Relate(int n)
    {
        // Replaces the list rather than adding to it, so a test can call this repeatedly. The
        // codes stay six digits long even for the largest list used, whose last one is 909999.
        DataManager().related.clear();
        for (int i = 0; i < n; ++i) {
            StockCodeInfo record;
            char code[16];
            std::snprintf(code, sizeof code, "9%05d", i);
            record.code = StockCode{0x1100, {}};
            std::memcpy(record.code.code, code, 6);
            DataManager().related.push_back(record);
        }
    }
    // Slots of 8 bytes start at byte 20 of the packet, so slot 19 is read at byte 172. A zeroed
    // slot reads as an empty string.
    std::string SlotCode(const PacketBuffer& packet, int slot)
    {
        return kx::ReadAt<StockCode>(packet.get(), 20 + size_t(slot) * 8).GetCodeString();
    }
};

// The length is returned in an int16_t, which the longer lists would overflow without the limit:
// 4094 slots need 4094 * 8 + 20 = 32772 bytes, over the maximum of 32767.
TEST_F(IndexList, RequestSkipsTheFirstCodeAndStopsAtTwenty)
{
    // However long the list, the packet holds the twenty codes and one zero slot.
    for (const int related : {25, 4094, 10000}) {
        SCOPED_TRACE(related);
        Relate(related);
        int16_t length = 0;
        CodeArray codes;
        const PacketBuffer packet =
            table->MakeRequest(3, &length, 0, reinterpret_cast<LPARAM>(&codes), nullptr, nullptr);
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(length, 21 * 8 + 20);
        EXPECT_EQ(kx::ReadAt<uint16_t>(packet.get(), 16), 21);
        EXPECT_EQ(SlotCode(packet, 0), "900001");
        EXPECT_EQ(SlotCode(packet, 19), "900020");
        EXPECT_EQ(SlotCode(packet, 20), "");
        EXPECT_EQ(codes.size(), 20u);
    }
    // With the first code skipped, 21 related codes leave 20 plus the zero slot, exactly the
    // limit.
    Relate(21);
    int16_t length = 0;
    ASSERT_NE(table->MakeRequest(3, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 21 * 8 + 20) << "a list that fits keeps its own count";
}

// The skipped entries leave zeroed slots and the later ones do not move up: entry 19 stays in slot
// 18. The limit of twenty does not apply here, as 25 related codes give 24 slots and a closing
// zero slot.
TEST_F(IndexList, ShenzhenRequestsSkipEntriesSixToEighteen)
{
    StockCodeInfo shenzhen;
    shenzhen.code = StockCode{0x1200, {'3', '9', '9', '0', '0', '1'}};
    Make(shenzhen, kTickModeIndexList);
    Relate(25);
    int16_t length = 0;
    const PacketBuffer packet = table->MakeRequest(3, &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(SlotCode(packet, 4), "900005");
    for (int slot = 5; slot <= 17; ++slot)
        EXPECT_EQ(SlotCode(packet, slot), "") << slot;
    EXPECT_EQ(SlotCode(packet, 18), "900019");
    EXPECT_EQ(SlotCode(packet, 23), "900024");
    EXPECT_EQ(SlotCode(packet, 24), "");

    // No packet is made for an empty list, nor for a share in another mode even when related codes
    // are present.
    Relate(0);
    EXPECT_EQ(table->MakeRequest(3, &length, 0, 0, nullptr, nullptr), nullptr);
    Make(ShareRecord(), kTickModeShanghai);
    Relate(3);
    EXPECT_EQ(table->MakeRequest(3, &length, 0, 0, nullptr, nullptr), nullptr) << "not an index";
}

// Rows follow the order of the answer, and the entry whose latest value is 0 gets none. The bodies
// set nothing but the latest value, so the change rests on a previous close from elsewhere:
// 2510.00 with +10.00 implies 2500.00, and 2970.00 with -30.00 implies 3000.00.
TEST_F(IndexList, QuoteAnswerRebuildsTheListInItsOrder)
{
    const StockCodeInfo index = IndexRecord();
    const StockCodeInfo hundred80 = RecordOf(0x1100, "000010");
    const StockCodeInfo fifty = RecordOf(0x1100, "000016");
    const auto body = [](int32_t latest) {
        IndexQuoteBody quote{};
        quote.latest = latest;
        return BodyBytes(quote);
    };
    const Answer answer =
        QuoteAnswer(index.code, {{fifty.code, {}, body(251000)}, {hundred80.code, {}, body(0)}, {index.code, {}, body(297000)}});
    table->OnCommData(answer.Notify(), &page);
    ASSERT_EQ(table->RowsInUse(), 2);
    EXPECT_EQ(Cell(0, 0), "上证50");
    EXPECT_EQ(Cell(1, 0), "+2510.00");
    EXPECT_EQ(Cell(2, 0), "+10.00");
    EXPECT_EQ(Cell(0, 1), "上证指数");
    EXPECT_EQ(Cell(2, 1), "-30.00");
}

}  // namespace
