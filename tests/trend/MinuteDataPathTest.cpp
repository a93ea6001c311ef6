/*
 * Builds the server's answers and pushes byte by byte and checks what MinuteDataPath makes of them
 * in a MinuteSeries. An answer lays down the day from slot 0, and a later push changes the last
 * minute or adds slots, counting from the totals that the answer left in the series; most push
 * tests therefore apply an answer first. How volumes are counted depends on the market type of the
 * security. Input that is too short or points outside the day must be refused, which shows as a
 * change whose applied is false.
 */
#include <MinuteDataPath.h>

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The market type selects how the volume field of a minute record is read: under this type it is
// the day's running total, under the next one the minute's own volume.
constexpr uint16_t kShanghaiAShare = 0x1101;
constexpr uint16_t kHongKongShare = 0x2101;
constexpr int32_t kAShareSlots = 241;

// Callers name the type because it sets the number of bytes written: a bare 0 would fill four
// bytes where the field has two. The vector must already reach past the field, as nothing is
// checked here.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A copy: the packed record's field cannot be bound by reference.
int32_t PriceAt(const MinuteSeries& series, int slot)
{
    return series.Records()[slot].price;
}
int32_t InfoAt(const MinuteSeries& series, int slot)
{
    return series.Records()[slot].info;
}

// A 0x0301 answer with {price, cumulative volume} records after an
// extension of `extension` bytes.
std::vector<uint8_t> MinuteAnswer(const std::vector<std::pair<int32_t, uint32_t>>& records, size_t extension = 0,
                                  int32_t open = 0)
{
    // The header takes 156 bytes and a record 8. No field gives the length of the extension, so
    // the reader can only find it from the total size and the record count.
    std::vector<uint8_t> bytes(156 + extension + records.size() * 8);
    Put<uint16_t>(bytes, 0, kMinuteAnswer);
    Put<int16_t>(bytes, 16, int16_t(records.size()));
    Put<int32_t>(bytes, 24, 77);  // the current volume
    Put<int32_t>(bytes, 44, open);
    for (size_t i = 0; i < extension; ++i)
        bytes[156 + i] = 0xEE;
    for (size_t i = 0; i < records.size(); ++i) {
        Put<int32_t>(bytes, 156 + extension + i * 8, records[i].first);
        Put<uint32_t>(bytes, 156 + extension + i * 8 + 4, records[i].second);
    }
    return bytes;
}

// The path works on the three members beside it, so it is declared after them, and what it applies
// shows up in series and day. A copied fixture would have a path still tied to the members of the
// first.
struct MinuteFixture {
    MinuteSeries series;
    DayBlock day;
    MinuteSecurity security;
    MinuteDataPath path{series, day, security};

    explicit MinuteFixture(uint16_t marketType, int32_t previousClose = 10000, double averageVolume = 0)
    {
        // The path already exists when these are set; it sees them because it refers to the
        // security and does not keep a copy.
        security.marketType = marketType;
        security.previousClose = previousClose;
        security.averageVolume = averageVolume;
    }
    // The day is always kAShareSlots long here, also for the other markets.
    MinuteChange Apply(const std::vector<uint8_t>& bytes)
    {
        return path.ApplyMinuteAnswer(bytes.data(), bytes.size(), kAShareSlots);
    }
};

TEST(MinuteAnswer, FindsItsRecordsPastAWholeExtensionOnly)
{
    const std::vector<std::pair<int32_t, uint32_t>> records{{10100, 500}, {10200, 900}};
    // No extension, two whole units, and one that is not a multiple of 8. With 16, the size less
    // header and records is 188 - 156 - 16 = 16, so the records start at 172.
    for (const size_t extension : {0, 16, 12}) {
        SCOPED_TRACE(extension);
        MinuteFixture minute(kShanghaiAShare);
        // An extension that is not whole 8-byte units is not one: the
        // records stay at 156 and the bytes past them are junk.
        const bool whole = extension % 8 == 0;
        std::vector<uint8_t> bytes = MinuteAnswer(records, whole ? extension : 0);
        if (!whole)
            bytes.resize(bytes.size() + extension, 0xEE);
        ASSERT_TRUE(minute.Apply(bytes).applied);
        ASSERT_EQ(minute.series.filled, 2);
        EXPECT_EQ(PriceAt(minute.series, 0), 10100);
        EXPECT_EQ(PriceAt(minute.series, 1), 10200);
        // 900 - 500, which only comes out if both records were read from the right place.
        EXPECT_EQ(minute.series.Volumes()[1], 400);
        EXPECT_EQ(int32_t(minute.day.dayValues[1]), 77);
    }
}

TEST(MinuteAnswer, IgnoresAnAnswerShorterThanItsRecords)
{
    MinuteFixture minute(kShanghaiAShare);
    std::vector<uint8_t> bytes = MinuteAnswer({{10100, 500}, {10200, 900}});
    // Two records need 156 + 16 = 172 bytes; with 171 neither of them is taken.
    bytes.resize(bytes.size() - 1);
    EXPECT_FALSE(minute.Apply(bytes).applied);
    EXPECT_EQ(minute.series.filled, 0);
    // Now even the header is cut, although the count at 16 is still there and says 2.
    bytes.resize(100);
    EXPECT_FALSE(minute.Apply(bytes).applied);
}

TEST(MinuteAnswer, HongKongRecordsCarryTheMinutesOwnVolume)
{
    MinuteFixture minute(kHongKongShare);
    // The second volume is lower than the first. Read as running totals this would be a fall and
    // give 0.
    ASSERT_TRUE(minute.Apply(MinuteAnswer({{5000, 100}, {5010, 50}})).applied);
    EXPECT_EQ(minute.series.Volumes()[0], 100);
    EXPECT_EQ(minute.series.Volumes()[1], 50);
    // The series adds up the total itself here, 100 + 50, because the records do not carry one.
    EXPECT_EQ(minute.series.cumVolume, 150);
}

TEST(MinuteAnswer, RunningSumsGiveAverageAndVolumeRatio)
{
    MinuteFixture minute(kShanghaiAShare, 10000, 120000);
    ASSERT_TRUE(minute.Apply(MinuteAnswer({{10000, 1000}, {10200, 3000}})).applied);
    EXPECT_EQ(minute.series.SlotCount(), kAShareSlots);
    // The average is weighted by volume: (10000 * 1000 + 10200 * 2000) / 3000 = 10133.3, cut to
    // 10133.
    EXPECT_EQ(minute.series.Averages()[1], 10133);
    // The ratio is in hundredths. An average day of 120000 is 500 a minute over 240 minutes, while
    // 3000 in two minutes is 1500 a minute, three times as much.
    EXPECT_EQ(minute.series.VolumeRatios()[1], 300);
}

TEST(MinuteAnswer, AFallingCumulativeVolumeGivesNoMinuteVolume)
{
    MinuteFixture minute(kShanghaiAShare);
    ASSERT_TRUE(minute.Apply(MinuteAnswer({{10000, 1000}, {10100, 600}, {10100, 1500}})).applied);
    EXPECT_EQ(minute.series.Volumes()[1], 0);
    // Counted from 1000, the last good total, and not from the 600 that fell below it.
    EXPECT_EQ(minute.series.Volumes()[2], 500);
    EXPECT_EQ(minute.series.cumVolume, 1500);
}

// Server volumes are uint32: a minute's volume past what a slot holds
// saturates, in each market's way of counting.
TEST(MinuteAnswer, AVolumePastTheSlotsRangeSaturates)
{
    // Only the stored volume is capped at INT32_MAX; the running total keeps its true value. The
    // second Shanghai minute therefore gets 4000000000 - 3000000000 = 1000000000, where counting
    // from the capped value would give more.
    const struct {
        uint16_t market;
        std::vector<std::pair<int32_t, uint32_t>> records;
        std::vector<int32_t> volumes;
    } cases[] = {
        {kShanghaiAShare, {{10000, 3'000'000'000u}, {10100, 4'000'000'000u}}, {INT32_MAX, 1'000'000'000}},
        {kHongKongShare, {{5000, 3'000'000'000u}, {5010, 50}}, {INT32_MAX, 50}},
        {0x8101, {{5000, 3'000'000'000u}}, {INT32_MAX}},  // forex
    };
    for (const auto& c : cases) {
        MinuteFixture minute(c.market);
        ASSERT_TRUE(minute.Apply(MinuteAnswer(c.records)).applied) << c.market;
        for (size_t i = 0; i < c.volumes.size(); ++i)
            EXPECT_EQ(minute.series.Volumes()[i], c.volumes[i]) << c.market << " " << i;
    }
}

TEST(MinuteAnswer, MinutesBeforeTheFirstTradeShowTheOpen)
{
    MinuteFixture minute(kShanghaiAShare);
    ASSERT_TRUE(minute.Apply(MinuteAnswer({{0, 0}, {10050, 0}, {10100, 200}}, 0, 10020)).applied);
    EXPECT_EQ(PriceAt(minute.series, 0), 10020);
    // The record has a price of 10050, but its total is still 0: the volume and not the price
    // decides whether trading has begun.
    EXPECT_EQ(PriceAt(minute.series, 1), 10020);
    // With no volume yet there is nothing to divide by, so the average takes the open as well.
    EXPECT_EQ(minute.series.Averages()[1], 10020);
    EXPECT_EQ(PriceAt(minute.series, 2), 10100);
}

// The security's entry of a 0x0A06 push with one record.
std::vector<uint8_t> CompactPushEntry(int16_t slot, int32_t price, uint32_t volume)
{
    // A 12-byte head with the number of records at 8, then one 24-byte record: slot at 12, price
    // at 16, volume at 20. This volume is an amount to add, not a running total.
    std::vector<uint8_t> entry(12 + 24);
    Put<int32_t>(entry, 8, 1);
    Put<int16_t>(entry, 12, slot);
    Put<int32_t>(entry, 16, price);
    Put<uint32_t>(entry, 20, volume);
    return entry;
}

TEST(CompactPush, FillsTheGapMinutesBeforeItsSlot)
{
    MinuteFixture minute(kShanghaiAShare);
    ASSERT_TRUE(minute.Apply(MinuteAnswer({{10000, 100}, {10050, 300}, {10080, 600}})).applied);
    const std::vector<uint8_t> entry = CompactPushEntry(5, 10120, 400);
    const MinuteChange change = minute.path.ApplyCompactPush(entry.data(), entry.size());
    ASSERT_TRUE(change.applied);
    // The minute at slot 2 was the last one filled, and the change is counted from there, before
    // the first gap slot.
    EXPECT_EQ(change.firstChanged, 2);
    EXPECT_EQ(minute.series.filled, 6);
    // A gap minute repeats price and average of the last one but has no volume, so the sums stay
    // right.
    for (int slot : {3, 4}) {
        EXPECT_EQ(PriceAt(minute.series, slot), 10080) << slot;
        EXPECT_EQ(minute.series.Volumes()[slot], 0) << slot;
        EXPECT_EQ(minute.series.Averages()[slot], minute.series.Averages()[2]) << slot;
    }
    EXPECT_EQ(PriceAt(minute.series, 5), 10120);
    // Taken as it came. As a total, 400 would be below the 600 reached so far and give nothing.
    EXPECT_EQ(minute.series.Volumes()[5], 400);
    EXPECT_EQ(minute.series.cumVolume, 1000);
}

TEST(CompactPush, UpdatesTheLastMinuteInPlace)
{
    MinuteFixture minute(kShanghaiAShare);
    ASSERT_TRUE(minute.Apply(MinuteAnswer({{10000, 100}, {10050, 300}})).applied);
    const std::vector<uint8_t> entry = CompactPushEntry(1, 10070, 50);
    const MinuteChange change = minute.path.ApplyCompactPush(entry.data(), entry.size());
    ASSERT_TRUE(change.applied);
    EXPECT_EQ(change.firstChanged, 1);
    EXPECT_EQ(minute.series.filled, 2);
    EXPECT_EQ(PriceAt(minute.series, 1), 10070);
    // The answer left 300 - 100 = 200 in this slot, and the push adds its 50.
    EXPECT_EQ(minute.series.Volumes()[1], 250);
}

TEST(CompactPush, IgnoresShortEntriesAndSlotsOutsideTheDay)
{
    MinuteFixture minute(kShanghaiAShare);
    ASSERT_TRUE(minute.Apply(MinuteAnswer({{10000, 100}})).applied);
    std::vector<uint8_t> truncated = CompactPushEntry(1, 10010, 5);
    // 35 of 36 bytes: the record that the head announces is not complete.
    truncated.resize(truncated.size() - 1);
    EXPECT_FALSE(minute.path.ApplyCompactPush(truncated.data(), truncated.size()).applied);
    // The nearest slots on either side of the valid range, 0 to 240.
    for (int16_t slot : {int16_t(-1), int16_t(kAShareSlots)}) {
        const std::vector<uint8_t> entry = CompactPushEntry(slot, 10010, 5);
        EXPECT_FALSE(minute.path.ApplyCompactPush(entry.data(), entry.size()).applied) << slot;
    }
    std::vector<uint8_t> none = CompactPushEntry(1, 10010, 5);
    // The entry keeps its full length, but its head now announces no record.
    Put<int32_t>(none, 8, 0);
    EXPECT_FALSE(minute.path.ApplyCompactPush(none.data(), none.size()).applied);
    // None of the refused entries left a trace; the one minute of the answer is still the last.
    EXPECT_EQ(minute.series.filled, 1);
}

// A 0x0305 answer: the quote's open at 40, {time, price, cumulative
// volume} ticks of 24 bytes from 156.
std::vector<uint8_t> TickAnswer(const std::vector<std::tuple<int16_t, int32_t, uint32_t>>& ticks, int32_t open,
                                int32_t count)
{
    // A tick takes 24 bytes, of which only the first 12 are used here. The count is a four-byte
    // field at 152, and the open is at 40, not at 44 as in a minute answer.
    std::vector<uint8_t> bytes(156 + ticks.size() * 24);
    Put<uint16_t>(bytes, 0, kTickAnswer);
    Put<int32_t>(bytes, 40, open);
    // The count is a parameter of its own, so that a test can announce more or fewer ticks than
    // there are.
    Put<int32_t>(bytes, 152, count);
    for (size_t i = 0; i < ticks.size(); ++i) {
        Put<int16_t>(bytes, 156 + i * 24, std::get<0>(ticks[i]));
        Put<int32_t>(bytes, 156 + i * 24 + 4, std::get<1>(ticks[i]));
        Put<uint32_t>(bytes, 156 + i * 24 + 8, std::get<2>(ticks[i]));
    }
    return bytes;
}

TEST(TickAnswer, OneSlotPerTickStampedWithItsTime)
{
    MinuteFixture minute(kShanghaiAShare);
    const std::vector<uint8_t> bytes = TickAnswer({{930, 0, 0}, {931, 10040, 300}, {931, 10050, 200}}, 10020, 3);
    ASSERT_EQ(MinuteDataPath::TickCount(bytes.data(), bytes.size()), 3);
    // Ticks have no fixed number a day, so the slots are made from the count before the answer is
    // applied. Reset must come first, since it starts the series anew.
    minute.series.Reset(3);
    ASSERT_TRUE(minute.path.ApplyTickAnswer(bytes.data(), bytes.size()).applied);
    EXPECT_EQ(minute.series.filled, 3);
    // No trade yet: the open; a falling total: no volume, the sum kept.
    EXPECT_EQ(PriceAt(minute.series, 0), 10020);
    // The time goes into the info field and does not choose the slot: both ticks of 931 keep a
    // slot of their own.
    EXPECT_EQ(InfoAt(minute.series, 1), 931);
    EXPECT_EQ(minute.series.Volumes()[1], 300);
    EXPECT_EQ(minute.series.Volumes()[2], 0);
    EXPECT_EQ(PriceAt(minute.series, 2), 10050);
    EXPECT_EQ(minute.series.cumVolume, 300);

    // A count past the ticks there, or none, is no answer.
    for (const int32_t count : {4, 0, -1}) {
        const std::vector<uint8_t> wrong = TickAnswer({{930, 10000, 100}, {931, 10010, 200}, {932, 1, 1}}, 0, count);
        // -1 stands for an answer that cannot be used, so a caller has to test for it before
        // sizing a series.
        EXPECT_EQ(MinuteDataPath::TickCount(wrong.data(), wrong.size()), -1) << count;
        EXPECT_FALSE(minute.path.ApplyTickAnswer(wrong.data(), wrong.size()).applied) << count;
    }
}

// A 0x0703 answer: previous close at 16, count at 96, records from 100.
std::vector<uint8_t> IndexTrendAnswer(int32_t previousClose, const std::vector<std::pair<int32_t, uint32_t>>& records)
{
    // Laid out differently from a minute answer: the header ends at 100 and the count is at 96,
    // with 8-byte records after it.
    std::vector<uint8_t> bytes(100 + records.size() * 8);
    Put<uint16_t>(bytes, 0, kIndexTrendAnswer);
    Put<int32_t>(bytes, 16, previousClose);
    Put<int16_t>(bytes, 96, int16_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        Put<int32_t>(bytes, 100 + i * 8, records[i].first);
        Put<uint32_t>(bytes, 100 + i * 8 + 4, records[i].second);
    }
    return bytes;
}

TEST(IndexTrendAnswer, RebuildsTheDayFromItsOwnPreviousClose)
{
    MinuteFixture minute(0x1100, 3000000);
    // Three minutes are put in first, one more than the next answer has, so that slot 2 holds
    // something to be cleared.
    ASSERT_TRUE(minute.Apply(MinuteAnswer({{3010000, 100}, {3020000, 300}, {3030000, 600}})).applied);
    const std::vector<uint8_t> bytes = IndexTrendAnswer(2990000, {{0, 0}, {3000000, 500}});
    ASSERT_TRUE(minute.path.ApplyIndexTrendAnswer(bytes.data(), bytes.size()).applied);
    EXPECT_EQ(minute.series.filled, 2);
    // The previous close of the answer wins over the security's 3000000, and the empty first
    // minute shows it as price and average.
    EXPECT_EQ(PriceAt(minute.series, 0), 2990000);
    EXPECT_EQ(minute.series.Averages()[0], 2990000);
    EXPECT_EQ(minute.series.Volumes()[1], 500);
    // All 500 traded at 3000000, and the empty minute carries no weight, so the average is that
    // price.
    EXPECT_EQ(minute.series.Averages()[1], 3000000);
    // The slots past the answer are cleared, not left from the day before.
    EXPECT_EQ(PriceAt(minute.series, 2), 0);
    EXPECT_EQ(minute.series.Volumes()[2], 0);

    std::vector<uint8_t> shortBytes = bytes;
    shortBytes.pop_back();
    EXPECT_FALSE(minute.path.ApplyIndexTrendAnswer(shortBytes.data(), shortBytes.size()).applied);
}

// The security's entry of a 0x0A01 push: code, six day values (the slot
// first), the quote with the latest price, the day's volume, the open
// interest word and the unweighted index offset.
std::vector<uint8_t> CommonPushEntry(uint16_t slot, int32_t latest, uint32_t cumulative, float interest = 0,
                                     int16_t indexOffset = 0)
{
    // 8 bytes of code, 24 of day values and a quote of 112 that starts at 32. Latest price,
    // volume, interest and index offset are thus at 12, 16, 20 and 42 within the quote.
    std::vector<uint8_t> entry(8 + 24 + 112);
    Put<uint16_t>(entry, 8, slot);
    Put<int32_t>(entry, 44, latest);
    Put<uint32_t>(entry, 48, cumulative);
    Put<float>(entry, 52, interest);
    Put<int16_t>(entry, 74, indexOffset);
    return entry;
}

TEST(CommonPush, MultiDayShiftAndMajorIndexAverage)
{
    MinuteFixture minute(kShanghaiAShare);
    ASSERT_TRUE(minute.Apply(MinuteAnswer({{10000, 100}})).applied);
    // Two days shown: today's slot 2 is slot 243 of the chart.
    minute.series.Grow(kAShareSlots, kAShareSlots, 0);
    // Grow put the new slots in front and moved today's first minute to slot 241, but it does not
    // change filled. It has to be set by hand to cover the day before and that one minute.
    minute.series.filled = kAShareSlots + 1;
    const std::vector<uint8_t> entry = CommonPushEntry(2, 10030, 400);
    // The last argument is the shift: slot 2 of today becomes 241 + 2 = 243, and 244 slots are
    // then filled.
    ASSERT_TRUE(minute.path.ApplyCommonPush(entry.data(), entry.size(), kAShareSlots).applied);
    EXPECT_EQ(minute.series.filled, kAShareSlots + 3);
    EXPECT_EQ(PriceAt(minute.series, kAShareSlots + 2), 10030);
    // The total of 100 from the answer still counts after the shift, so the volume is 400 - 100.
    EXPECT_EQ(minute.series.Volumes()[kAShareSlots + 2], 300);

    MinuteFixture index(0x1100, 3000000);
    index.security.majorIndex = true;
    ASSERT_TRUE(index.Apply(MinuteAnswer({{3000000, 100}})).applied);
    const std::vector<uint8_t> indexEntry = CommonPushEntry(1, 3010000, 900, 0, 25);
    ASSERT_TRUE(index.path.ApplyCommonPush(indexEntry.data(), indexEntry.size(), 0).applied);
    // For a major index the average comes from the offset in the quote and not from the sums:
    // 3000000 * 25 / 10000 = 7500 above the close.
    EXPECT_EQ(index.series.Averages()[1], 3007500);  // 0.25 % above the close

    std::vector<uint8_t> truncated = CommonPushEntry(3, 10040, 500);
    // 132 of 144 bytes. All fields set above are still inside, but an incomplete quote is refused.
    truncated.resize(8 + 24 + 100);  // the quote cut short
    EXPECT_FALSE(minute.path.ApplyCommonPush(truncated.data(), truncated.size(), 0).applied);
}

TEST(TickPush, AppendsTradesAndGrowsByAHundredWhenNearlyFull)
{
    MinuteFixture minute(0x4101);
    // Four slots for two ticks, so that the series is nearly full when the first push arrives.
    minute.series.Reset(4);
    const std::vector<uint8_t> ticks = TickAnswer({{930, 10000, 100}, {930, 10010, 150}}, 0, 2);
    ASSERT_TRUE(minute.path.ApplyTickAnswer(ticks.data(), ticks.size()).applied);

    // No new volume: no tick.
    const std::vector<uint8_t> same = CommonPushEntry(931, 10020, 150);
    // The total equals the 150 already reached. A changed price alone does not add a tick.
    EXPECT_FALSE(minute.path.ApplyTickPush(same.data(), same.size()).applied);
    EXPECT_EQ(minute.series.filled, 2);

    const std::vector<uint8_t> trade = CommonPushEntry(931, 10020, 180, 5200.0f);
    const MinuteChange change = minute.path.ApplyTickPush(trade.data(), trade.size());
    ASSERT_TRUE(change.applied);
    // The caller learns here that the slots were enlarged, from 4 to 104. Pointers to the arrays
    // taken before the push should be fetched again.
    EXPECT_TRUE(change.slotsGrew);
    EXPECT_EQ(minute.series.SlotCount(), 104);
    EXPECT_EQ(minute.series.filled, 3);
    EXPECT_EQ(PriceAt(minute.series, 1), 10010);
    EXPECT_EQ(PriceAt(minute.series, 2), 10020);
    // In a tick push the field that otherwise holds the slot holds the time; the tick goes behind
    // the last one.
    EXPECT_EQ(InfoAt(minute.series, 2), 931);
    // The difference of the totals, 180 - 150.
    EXPECT_EQ(minute.series.Volumes()[2], 30);
    EXPECT_EQ(minute.series.OpenInterest()[2], 5200);

    // A zero open interest repeats the tick before; room left: no growth.
    const std::vector<uint8_t> next = CommonPushEntry(932, 10030, 200);
    const MinuteChange second = minute.path.ApplyTickPush(next.data(), next.size());
    ASSERT_TRUE(second.applied);
    EXPECT_FALSE(second.slotsGrew);
    EXPECT_EQ(minute.series.OpenInterest()[3], 5200);
}

// A 0x0303 or 0x060B answer: count at 16, values from 20.
std::vector<uint8_t> ValueAnswer(uint16_t type, const std::vector<int32_t>& values, int16_t count)
{
    // The values follow a 20-byte header, four bytes each. The count is passed separately because
    // its unit differs: pairs for buy and sell, single values for open interest.
    std::vector<uint8_t> bytes(20 + values.size() * 4);
    Put<uint16_t>(bytes, 0, type);
    Put<int16_t>(bytes, 16, count);
    for (size_t i = 0; i < values.size(); ++i)
        Put<int32_t>(bytes, 20 + i * 4, values[i]);
    return bytes;
}

TEST(LowerIndicatorAnswers, FillBuySellAndOpenInterestWithinTheirLength)
{
    MinuteFixture minute(0x4101);
    // A count of 2 means two pairs, buy before sell, so slot 1 gets 800 and 900.
    const std::vector<uint8_t> buySell = ValueAnswer(kBuySellAnswer, {700, 300, 800, 900}, 2);
    ASSERT_TRUE(minute.path.ApplyBuySellAnswer(buySell.data(), buySell.size(), kAShareSlots).applied);
    EXPECT_EQ(minute.series.BuyVolumes()[1], 800);
    EXPECT_EQ(minute.series.SellVolumes()[1], 900);

    const std::vector<uint8_t> interest = ValueAnswer(kOpenInterestAnswer, {5000, 0, 5200}, 3);
    ASSERT_TRUE(minute.path.ApplyOpenInterestAnswer(interest.data(), interest.size(), kAShareSlots).applied);
    // The second value sent is 0, and the slot repeats the 5000 before it.
    EXPECT_EQ(minute.series.OpenInterest()[1], 5000);
    EXPECT_EQ(minute.series.OpenInterest()[2], 5200);

    // Two pairs need 20 + 16 = 36 bytes, but two values make only 28. A count taken for single
    // values would let this through.
    const std::vector<uint8_t> overlong = ValueAnswer(kBuySellAnswer, {1, 2}, 2);
    EXPECT_FALSE(minute.path.ApplyBuySellAnswer(overlong.data(), overlong.size(), kAShareSlots).applied);
    const std::vector<uint8_t> overlongInterest = ValueAnswer(kOpenInterestAnswer, {1, 2}, 3);
    EXPECT_FALSE(minute.path.ApplyOpenInterestAnswer(overlongInterest.data(), overlongInterest.size(), kAShareSlots)
                     .applied);
}

TEST(MinuteSeriesSlots, GrowKeepsOrInsertsAndResizeKeepsAnUnchangedCount)
{
    MinuteSeries series;
    series.Reset(3);
    for (int slot = 0; slot < 3; ++slot) {
        series.Records()[slot].price = 100 + slot;
        series.Volumes()[slot] = slot + 1;
    }
    series.filled = 3;
    // The count is already 3, so nothing is done and false comes back; the contents survive, which
    // Reset would not grant.
    EXPECT_FALSE(series.Resize(3));
    EXPECT_EQ(series.Volumes()[2], 3);
    // The second argument is the number of free slots wanted. None are free, but none are asked
    // for.
    EXPECT_FALSE(series.Grow(100, 0, -1));  // enough room left

    // Three free slots are wanted and there are none, so 2 are inserted at slot 1. Slot 0 stays,
    // and the old slots 1 and 2 move to 3 and 4.
    ASSERT_TRUE(series.Grow(2, 3, 1));
    EXPECT_EQ(series.SlotCount(), 5);
    // Still 3 after the insertion: a caller that wants the new slots counted has to raise it.
    EXPECT_EQ(series.filled, 3);
    const int32_t expected[] = {100, 0, 0, 101, 102};
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(PriceAt(series, slot), expected[slot]) << slot;
    // The volumes move along with the records, so a slot keeps its values together.
    EXPECT_EQ(series.Volumes()[4], 3);

    // A position of -1 appends at the end, so the slots already there keep their places and the
    // new ones are zero. Growth is due because 5 - 3 = 2 slots are free and 3 are wanted.
    ASSERT_TRUE(series.Grow(100, 3, -1));
    EXPECT_EQ(series.SlotCount(), 105);
    EXPECT_EQ(PriceAt(series, 4), 102);
    EXPECT_EQ(PriceAt(series, 104), 0);
}

}  // namespace
