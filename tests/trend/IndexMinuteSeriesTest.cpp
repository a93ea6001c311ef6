// The index day's answers, pushes and request as bytes from the server.
#include <IndexMinuteSeries.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One ten-thousandth of this close is a whole 30, so average offsets give exact prices in the
// tests: an offset of 100 is 300000 * 100 / 10000 = 3000 above the close.
constexpr int32_t kSeriesClose = 300000;

// The type of the value sets how many bytes are written, so callers cast to int16_t or name
// uint16_t where a plain int would overwrite the next field. Nothing checks the range: the vector
// must already be long enough. The copy goes through memcpy because a field may lie at an
// unaligned offset.
template <typename T>
void PutAt(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

StockCode Code(uint16_t marketType, const char* text)
{
    // The empty braces zero the text, and the copy below brings no terminator, so a short code
    // such as "2a01" ends in zero bytes. The text must fit the array.
    StockCode code{marketType, {}};
    std::memcpy(code.code, text, std::strlen(text));
    return code;
}

// The second value is the day's running total up to this minute, as the server sends it; the
// series has to take differences to get a minute's own volume.
struct TrendMinute {
    int32_t price;
    uint32_t cumulative;
};

std::vector<uint8_t> TrendAnswer(int32_t prevClose, const std::vector<TrendMinute>& minutes)
{
    // A 100-byte header and 8 bytes for each minute. The vector starts as zeros, so header fields
    // that are not set below read as zero.
    std::vector<uint8_t> bytes(100 + 8 * minutes.size());
    PutAt<uint16_t>(bytes, 0, kIndexTrendRequest);
    PutAt(bytes, 16, prevClose);
    // The day's high and low lie outside the prices the tests use for their minutes, so a reported
    // high of kSeriesClose + 900 can only have come from the header.
    PutAt(bytes, 20, kSeriesClose + 900);
    PutAt(bytes, 24, kSeriesClose - 400);
    // The count is a two-byte field, hence the cast; it announces the records that the length of
    // the answer is checked against.
    PutAt(bytes, 96, int16_t(minutes.size()));
    for (size_t i = 0; i < minutes.size(); ++i) {
        PutAt(bytes, 100 + 8 * i, minutes[i].price);
        PutAt(bytes, 104 + 8 * i, minutes[i].cumulative);
    }
    return bytes;
}

// The average travels as an offset from the close in ten-thousandths, where 0 means that the
// minute has none. The lead stick is the difference first - second.
struct LeadMinute {
    int32_t price;
    uint32_t cumulative;
    int16_t averageOffset;
    int16_t first;
    int16_t second;
};

std::vector<uint8_t> LeadAnswer(const std::vector<LeadMinute>& minutes)
{
    // The header is as long as in a trend answer, but a record takes 16 bytes, of which the last
    // two stay zero.
    std::vector<uint8_t> bytes(100 + 16 * minutes.size());
    PutAt<uint16_t>(bytes, 0, kIndexLeadRequest);
    PutAt(bytes, 96, int16_t(minutes.size()));
    for (size_t i = 0; i < minutes.size(); ++i) {
        const size_t at = 100 + 16 * i;
        PutAt(bytes, at, minutes[i].price);
        PutAt(bytes, at + 4, minutes[i].cumulative);
        PutAt(bytes, at + 8, minutes[i].averageOffset);
        PutAt(bytes, at + 10, minutes[i].first);
        PutAt(bytes, at + 12, minutes[i].second);
    }
    return bytes;
}

// A push entry: the code, the slot, then the 80-byte index quote.
std::vector<uint8_t> PushEntry(uint16_t slot, int32_t latest, uint32_t cumulative, int16_t averageOffset = 0,
                               int16_t first = 0, int16_t second = 0)
{
    // The quote starts at 32, so its high is at quote offset 4, its low at 8, the latest price at
    // 12 and the cumulative volume at 16. The code in the first 8 bytes is left zero.
    std::vector<uint8_t> entry(32 + 80);
    PutAt(entry, 8, slot);
    PutAt(entry, 36, kSeriesClose + 1000);
    PutAt(entry, 40, kSeriesClose - 500);
    PutAt(entry, 44, latest);
    PutAt(entry, 48, cumulative);
    PutAt(entry, 74, averageOffset);
    PutAt(entry, 76, first);
    PutAt(entry, 78, second);
    return entry;
}

class IndexDay : public ::testing::Test {
protected:
    // The slots must exist before an answer or push is applied; their number is also the bound
    // that a pushed slot is checked against.
    void SetUp() override { series.SetSlotCount(kIndexDaySlots); }
    IndexMinuteSeries series;
};

TEST_F(IndexDay, TrendAnswerFillsTheDayAndStartsEmptyMinutesAtTheClose)
{
    const std::vector<uint8_t> answer =
        TrendAnswer(kSeriesClose - 10, {{0, 0}, {kSeriesClose + 200, 5000}, {0, 0}, {kSeriesClose + 300, 4000}, {kSeriesClose - 50, 9000}});
    const IndexMinuteChange change = series.ApplyTrendAnswer(answer.data(), answer.size(), kSeriesClose);
    ASSERT_TRUE(change.applied);
    EXPECT_EQ(change.high, kSeriesClose + 900);
    EXPECT_EQ(series.Filled(), 5);
    // The empty first minute takes the previous close of the answer, 299990, and not the 300000
    // passed as argument. The empty minute at slot 2 repeats the price before it, 300200.
    const int32_t prices[] = {kSeriesClose - 10, kSeriesClose + 200, kSeriesClose + 200, kSeriesClose + 300, kSeriesClose - 50};
    // A cumulative volume that went backwards gives an empty minute.
    const int32_t volumes[] = {0, 5000, 0, 0, 4000};
    // Slot 3 brings a total of 4000 after 5000 and so gets no volume, but 5000 stays the base:
    // slot 4 gets 9000 - 5000 = 4000, not 9000 - 4000.
    for (int slot = 0; slot < 5; ++slot) {
        // The cast hands EXPECT_EQ a temporary copy, which can be bound by reference even where
        // the record's field is packed.
        EXPECT_EQ(int32_t(series.Records()[slot].price), prices[slot]) << slot;
        EXPECT_EQ(series.Volumes()[slot], volumes[slot]) << slot;
    }
    // A trend answer carries no averages, so there is no line at all; code that draws it has to
    // test for null.
    EXPECT_EQ(series.AverageLine(), nullptr);

    // Without a previous close in the answer the stock's stands in.
    const std::vector<uint8_t> bare = TrendAnswer(0, {{0, 0}});
    // This second answer goes into the same series and starts the day again from slot 0.
    ASSERT_TRUE(series.ApplyTrendAnswer(bare.data(), bare.size(), kSeriesClose).applied);
    EXPECT_EQ(int32_t(series.Records()[0].price), kSeriesClose);
}

TEST_F(IndexDay, AnswersShorterThanTheyAnnounceAreIgnored)
{
    std::vector<uint8_t> trend = TrendAnswer(kSeriesClose, {{kSeriesClose, 10}, {kSeriesClose, 20}});
    // Two minutes need 100 + 2 * 8 = 116 bytes, and 115 are left. The answer is refused as a
    // whole; its complete first minute is not taken.
    trend.pop_back();
    EXPECT_FALSE(series.ApplyTrendAnswer(trend.data(), trend.size(), kSeriesClose).applied);
    std::vector<uint8_t> lead = LeadAnswer({{kSeriesClose, 10, 0, 0, 0}});
    lead.pop_back();
    EXPECT_FALSE(series.ApplyLeadAnswer(lead.data(), lead.size(), kSeriesClose).applied);
    // With 99 bytes the count at 96 could still be read, but the header is incomplete.
    EXPECT_FALSE(series.ApplyTrendAnswer(trend.data(), 99, kSeriesClose).applied);
    // A refused answer leaves the series as it was, here without any minute.
    EXPECT_EQ(series.Filled(), 0);
}

TEST_F(IndexDay, LeadAnswerRepeatsAnEmptyAverageOffset)
{
    const std::vector<uint8_t> answer = LeadAnswer({{kSeriesClose + 100, 1000, 0, 50, 20},
                                                    {kSeriesClose + 200, 3000, 100, 10, 40},
                                                    {kSeriesClose + 250, 4000, 0, 7, 7},
                                                    {kSeriesClose + 260, 3500, -50, 0, 0}});
    ASSERT_TRUE(series.ApplyLeadAnswer(answer.data(), answer.size(), kSeriesClose).applied);
    ASSERT_NE(series.AverageLine(), nullptr);
    // Slot 0 has no offset and no average before it, so it takes the close. Slot 1 gives 300000 *
    // 100 / 10000 = 3000 above it, slot 2 repeats that, and slot 3 gives 1500 below.
    const int32_t averages[] = {kSeriesClose, kSeriesClose + 3000, kSeriesClose + 3000, kSeriesClose - 1500};
    // First minus second: 50 - 20 = 30, 10 - 40 = -30, and 7 - 7 = 0.
    const int32_t sticks[] = {30, -30, 0, 0};
    // Differences of the totals 1000, 3000 and 4000; the last total, 3500, is a fall and gives 0.
    const int32_t volumes[] = {1000, 2000, 1000, 0};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(series.AverageLine()[slot], averages[slot]) << slot;
        EXPECT_EQ(series.LeadSticks()[slot], sticks[slot]) << slot;
        EXPECT_EQ(series.Volumes()[slot], volumes[slot]) << slot;
    }
}

TEST_F(IndexDay, PushPastTheDayCopiesTheLastMinuteIntoTheGap)
{
    const std::vector<uint8_t> answer =
        TrendAnswer(kSeriesClose, {{kSeriesClose + 10, 100}, {kSeriesClose + 20, 300}, {kSeriesClose + 30, 600}});
    ASSERT_TRUE(series.ApplyTrendAnswer(answer.data(), answer.size(), kSeriesClose).applied);

    const std::vector<uint8_t> push = PushEntry(5, kSeriesClose + 70, 1000);
    const IndexMinuteChange change = series.ApplyPush(push.data(), push.size(), kSeriesClose);
    ASSERT_TRUE(change.applied);
    // The first changed slot is the last minute filled before the push, not slot 3, the first new
    // one.
    EXPECT_EQ(change.firstChanged, 2);
    // The low now comes from the quote of the push; the answer before it had kSeriesClose - 400.
    EXPECT_EQ(change.low, kSeriesClose - 500);
    EXPECT_EQ(series.Filled(), 6);
    for (int slot : {3, 4}) {
        EXPECT_EQ(int32_t(series.Records()[slot].price), kSeriesClose + 30);
        EXPECT_EQ(series.Volumes()[slot], 0);
    }
    EXPECT_EQ(int32_t(series.Records()[5].price), kSeriesClose + 70);
    // The whole rise since the last filled minute, 1000 - 600, goes to the pushed slot and none of
    // it to the gap.
    EXPECT_EQ(series.Volumes()[5], 400);

    // Within the day the minute adds to its volume; a volume that went
    // backwards adds nothing and the next one counts from the last good one.
    const std::vector<uint8_t> backwards = PushEntry(5, kSeriesClose + 60, 900);
    ASSERT_TRUE(series.ApplyPush(backwards.data(), backwards.size(), kSeriesClose).applied);
    EXPECT_EQ(series.Volumes()[5], 400);
    EXPECT_EQ(int32_t(series.Records()[5].price), kSeriesClose + 60);
    const std::vector<uint8_t> later = PushEntry(5, kSeriesClose + 60, 1100);
    ASSERT_TRUE(series.ApplyPush(later.data(), later.size(), kSeriesClose).applied);
    // 400 + (1100 - 1000) = 500. Had the falling total of 900 become the new base, this would be
    // 600.
    EXPECT_EQ(series.Volumes()[5], 500);
    EXPECT_EQ(series.Filled(), 6);
}

TEST_F(IndexDay, PushesNeedADayAWholeEntryAndASlotInside)
{
    const std::vector<uint8_t> push = PushEntry(0, kSeriesClose, 10);
    EXPECT_FALSE(series.ApplyPush(push.data(), push.size(), kSeriesClose).applied);  // no day yet
    const std::vector<uint8_t> answer = TrendAnswer(kSeriesClose, {{kSeriesClose, 10}});
    ASSERT_TRUE(series.ApplyTrendAnswer(answer.data(), answer.size(), kSeriesClose).applied);
    // One byte less than the 112 of an entry is enough for a refusal.
    EXPECT_FALSE(series.ApplyPush(push.data(), push.size() - 1, kSeriesClose).applied);
    // Slots run from 0 to kIndexDaySlots - 1, so this is the first number past the day.
    const std::vector<uint8_t> outside = PushEntry(kIndexDaySlots, kSeriesClose, 10);
    EXPECT_FALSE(series.ApplyPush(outside.data(), outside.size(), kSeriesClose).applied);
}

TEST_F(IndexDay, LeadPushKeepsTheAverageWithoutAnOffset)
{
    // The second minute's offset of 200 puts the average at 300000 * 200 / 10000 = 6000 above the
    // close, the value the push has to carry on.
    const std::vector<uint8_t> answer = LeadAnswer({{kSeriesClose, 100, 100, 0, 0}, {kSeriesClose, 200, 200, 0, 0}});
    ASSERT_TRUE(series.ApplyLeadAnswer(answer.data(), answer.size(), kSeriesClose).applied);
    const std::vector<uint8_t> push = PushEntry(4, kSeriesClose + 10, 300, 0, 9, 4);
    ASSERT_TRUE(series.ApplyPush(push.data(), push.size(), kSeriesClose).applied);
    // Slots 2 and 3 are the gap and 4 is the pushed minute; all three repeat the average of slot
    // 1.
    for (int slot = 2; slot <= 4; ++slot)
        EXPECT_EQ(series.AverageLine()[slot], kSeriesClose + 6000) << slot;
    // Unlike the average, a stick is not carried into the gap. The pushed minute has its own, 9 -
    // 4 = 5.
    EXPECT_EQ(series.LeadSticks()[2], 0);
    EXPECT_EQ(series.LeadSticks()[4], 5);
}

TEST(IndexRequest, LeadPagesAskForTheLeadAnswer)
{
    // The request is little-endian: the type 0x0703, then 0x2A in two bytes and 0x12345678 in
    // four. The code stands in it twice, from byte 8 and again from byte 20, each time with its
    // market type in front.
    const StockCode code = Code(0x1100, "1A0001");
    const std::vector<uint8_t> expected = {0x03, 0x07, 0x2A, 0x00, 0x78, 0x56, 0x34, 0x12, 0x00, 0x11,
                                           '1',  'A',  '0',  '0',  '0',  '1',  0x01, 0x00, 0x00, 0x00,
                                           0x00, 0x11, '1',  'A',  '0',  '0',  '0',  '1'};
    EXPECT_EQ(BuildIndexTrendRequest(false, 0x2A, 0x12345678, code), expected);
    std::vector<uint8_t> lead = expected;
    // Only the low byte of the type differs, which makes it 0x0702; the rest of the request is the
    // same for both pages.
    lead[0] = 0x02;
    EXPECT_EQ(BuildIndexTrendRequest(true, 0x2A, 0x12345678, code), lead);
}

TEST(IndexRequest, CompositeIndexCodesTranslate)
{
    // The market type counts as well as the text: "1A0001" is translated under 0x1100 but not
    // under 0x1101. The match ignores case, as "2a01" shows.
    const struct {
        StockCode code;
        bool translated;
        const char* result;
    } cases[] = {
        {Code(0x1100, "1A0001"), true, "000001"},
        {Code(0x1200, "2a01"), true, "399001"},
        {Code(0x1100, "1A0002"), false, "1A0002"},
        {Code(0x1101, "1A0001"), false, "1A0001"},  // a share, not an index
    };
    for (const auto& c : cases) {
        StockCode out{};
        // The result only tells whether the code was translated. The output is filled either way,
        // with a copy of the input when there is nothing to translate, so a caller can use it
        // without looking at the result.
        EXPECT_EQ(ToExchangeIndexCode(c.code, out), c.translated) << c.result;
        EXPECT_EQ(out.GetCodeString(), c.result);
        EXPECT_EQ(out.marketType, c.code.marketType);
    }
}

}  // namespace
