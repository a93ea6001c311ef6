// The fixture's quote-table answer: its bytes against an image written from
// the answer's layout, and the report table reading it into its cells.
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include "GridHost.h"
#include "RequestBatch.h"
#include "ValueText.h"

#include <MarketAnswers.h>
#include <SyntheticMarket.h>
#include <TradingSessions.h>

#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using kxtest::MarketAnswers;
using kxtest::SyntheticMarket;

// Compares the fixture's table answers (0x0201) and ranking answers (0x0203) with its quotes at
// fixed byte offsets, then lets a report table read a table answer into its cells. The byte tests
// write their requests by hand, while QuoteTableFill catches the request the table itself sends.
// Expected values come from the same QuoteMarket and minute as the answers, so most can be
// compared exactly. The offsets rest on one record shape: 8 bytes of code, 24 of common part, then
// a body of 80 bytes for an index or 112 for a stock.
constexpr int32_t kQuoteDate = 20240105;
// Must be at least 1, since a minute's volume is worked out from the quote at kMinute - 1.
constexpr int kMinute = 75;

const SyntheticMarket& QuoteMarket()
{
    static const SyntheticMarket market({.seed = 7, .securities = 800, .tradingDate = kQuoteDate});
    return market;
}

// Zeroes the code first, so a short text is padded with zeros, and cuts a text longer than the
// field. The padding matters because codes are compared as 8 raw bytes.
StockCode QuoteCode(uint16_t type, const char* text)
{
    StockCode code{};
    code.marketType = type;
    std::memcpy(code.code, text, std::min<size_t>(std::strlen(text), sizeof code.code));
    return code;
}

// A code-list request as the table builds it: header, count, option, codes.
std::string Request(uint8_t serial, uint32_t requester, const std::vector<StockCode>& codes, int16_t option)
{
    // A head of 20 bytes and 8 for each code: four codes make 52 bytes. Bytes not written below
    // stay zero, among them 8 to 15.
    std::vector<uint8_t> bytes(20 + 8 * codes.size());
    Put<uint16_t>(bytes, 0, 0x0201);
    bytes[2] = serial;
    Put<uint32_t>(bytes, 4, requester);
    Put<int16_t>(bytes, 16, static_cast<int16_t>(codes.size()));
    Put<int16_t>(bytes, 18, option);
    for (size_t i = 0; i < codes.size(); ++i)
        Put(bytes, 20 + 8 * i, codes[i]);
    return std::string(bytes.begin(), bytes.end());
}

// MarketAnswers gives its answers as strings, while Get and Deliver are used here with byte
// vectors.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(QuoteTableAnswer, MatchesTheByteImageOfTheLayout)
{
    const StockCode index = QuoteCode(0x1100, "1A0001");
    const StockCode first = QuoteCode(0x1101, "600000");
    const StockCode second = QuoteCode(0x1101, "600001");
    // A table's request: the heading row's empty slot, then its rows.
    const std::string request = Request(9, 0xA1B2C3D4, {StockCode{}, first, index, second}, 6);
    const std::vector<uint8_t> answer = Bytes(MarketAnswers(QuoteMarket()).QuoteTableAnswer(request, kMinute));

    // Header as asked, the count as asked (slot included), then one record
    // per slot after the first, each as long as the longest (a stock's 32 +
    // 112), so the count − 1 records divide the answer evenly.
    constexpr size_t kStride = 32 + 112;
    ASSERT_EQ(answer.size(), 20 + 3 * kStride);
    // The echoed 16 bytes include the type, the serial at 2 and the requester at 4, by which an
    // answer can be matched to its request.
    EXPECT_EQ(0, std::memcmp(answer.data(), request.data(), 16));
    EXPECT_EQ(Get<int16_t>(answer, 16), 4);
    // The index stands between two stocks on purpose. Its shorter record is padded to 144 bytes,
    // so the records start at 20, 164 and 308, and a wrong stride would spoil the second stock's
    // code.
    const StockCode expected[] = {first, index, second};
    for (size_t r = 0; r < 3; ++r) {
        const size_t at = 20 + r * kStride;
        SCOPED_TRACE(r);
        EXPECT_EQ(0, std::memcmp(answer.data() + at, &expected[r], 8));
        const kxtest::SyntheticSecurity* security = QuoteMarket().Find(expected[r]);
        ASSERT_NE(security, nullptr);
        const kxtest::MinuteQuote quote = QuoteMarket().QuoteAt(*security, kMinute);
        EXPECT_EQ(Get<uint16_t>(answer, at + 8), kMinute) << "minute index of the common part";
        // The body opens with four 32-bit prices in the order open, high, low, now.
        const size_t body = at + 32;
        EXPECT_EQ(Get<int32_t>(answer, body + 0), quote.open);
        EXPECT_EQ(Get<int32_t>(answer, body + 4), quote.high);
        EXPECT_EQ(Get<int32_t>(answer, body + 8), quote.low);
        EXPECT_EQ(Get<int32_t>(answer, body + 12), quote.now);
        EXPECT_GT(quote.now, 0);
        EXPECT_LE(quote.low, quote.now);
        EXPECT_GE(quote.high, quote.now);
        // An index counts its amount in hundreds of yuan, a stock in yuan.
        const double amount = security->kind == kxtest::SecurityKind::Index ? quote.amount / 100 : quote.amount;
        // The amount travels as a float, which keeps about seven digits, so the tolerance grows
        // with the value: an amount of 50,000,000 may be off by 51. The added 1 covers small
        // amounts.
        EXPECT_NEAR(Get<float>(answer, body + 20), amount, amount * 1e-6 + 1);
        // The common part counts in the body's unit: the minute's volume, and
        // outer and inner volumes that add up to the day's.
        EXPECT_EQ(Get<int32_t>(answer, at + 12), int32_t(quote.volume - QuoteMarket().QuoteAt(*security, kMinute - 1).volume));
        // Only the sum is fixed here; how the volume divides into outer and inner is left open.
        EXPECT_EQ(Get<int32_t>(answer, at + 16) + Get<int32_t>(answer, at + 20), int32_t(quote.volume));
    }
    // A stock's book: five bids under the price, five asks over it.
    const size_t stockBody = 20 + 32;
    const int32_t now = Get<int32_t>(answer, stockBody + 12);
    // Bid levels start at 24 and ask levels at 64 in the body, 8 bytes each with the price first
    // and the volume at 4. Five levels take 40 bytes, so the bids end where the asks begin, and
    // the asks end at 104, the board lot.
    EXPECT_EQ(Get<int32_t>(answer, stockBody + 24), now - 10) << "best bid";
    EXPECT_EQ(Get<int32_t>(answer, stockBody + 64), now + 10) << "best ask";
    EXPECT_EQ(Get<int32_t>(answer, stockBody + 104), 100) << "board lot";
    EXPECT_EQ(Get<uint32_t>(answer, stockBody + 16), QuoteMarket().QuoteAt(*QuoteMarket().Find(first), kMinute).volume)
        << "volume in shares";
}

// Unlike the request above, this one has no empty first code and its option is 0. The count then
// equals the number of records, and each record keeps its own length, so a reader must take the
// step from the code's class.
TEST(QuoteTableAnswer, AListWithoutHeadingSlotPacksEachRecordToItsClass)
{
    const StockCode index = QuoteCode(0x1100, "1A0001");
    const StockCode stock = QuoteCode(0x1101, "600000");
    const std::vector<uint8_t> answer =
        Bytes(MarketAnswers(QuoteMarket()).QuoteTableAnswer(Request(1, 5, {index, stock}, 0), kMinute));
    ASSERT_EQ(answer.size(), 20 + (32 + 80) + (32 + 112));
    EXPECT_EQ(Get<int16_t>(answer, 16), 2);
    // The index record fills bytes 20 to 131, so the stock's code has to start at 132. With a
    // common stride it would be at 164.
    EXPECT_EQ(0, std::memcmp(answer.data() + 20 + 32 + 80, &stock, 8));
}

// A ranking request: market code, first row, rows, descending, field.
std::string RankingRequest(uint16_t market, int16_t first, int16_t rows, bool descending, int32_t field)
{
    // Starts as zeros, so the serial, the requester and the other bytes not set below are 0 in
    // each ranking request.
    std::vector<uint8_t> request(36);
    Put<uint16_t>(request, 0, 0x0203);
    Put<int16_t>(request, 16, 3);
    Put<int16_t>(request, 18, 6);
    Put<uint16_t>(request, 20, market);
    Put<int16_t>(request, 22, first);
    Put<int16_t>(request, 24, rows);
    request[26] = descending ? 1 : 0;
    Put<int32_t>(request, 28, field);
    return std::string(request.begin(), request.end());
}

// Works out the ranked value again from each returned record, so the order is checked against the
// figures the rows themselves carry and not against a second ranking.
TEST(RankingAnswer, EveryQuoteFieldRanksTheRowsByItsValue)
{
    // The value of a stock's record (code, common part at 8, body at 32).
    struct Case {
        // Sent at offset 28 of the request as the field to rank by.
        int32_t field;
        // Gets a single 144-byte record, so its offsets count from the record's start and body
        // fields have 32 added.
        double (*value)(const std::vector<uint8_t>& record);
    };
    // Adds up the five volumes of one side, 24 for bids or 64 for asks; the third ask volume is at
    // 32 + 64 + 16 + 4 = 116. It is static so that the lambdas below can use it without a capture,
    // as one with a capture would not convert to the plain function pointer in Case.
    static const auto bookSum = [](const std::vector<uint8_t>& record, size_t side) {
        double sum = 0;
        for (size_t level = 0; level < 5; ++level)
            sum += Get<int32_t>(record, 32 + side + 8 * level + 4);
        return sum;
    };
    // The entry for 10072 must stay at index 7, because the check of the book after the loop picks
    // it by that number.
    const Case cases[] = {
        {10048, [](const std::vector<uint8_t>& r) { return double(Get<int32_t>(r, 32)); }},
        {10051, [](const std::vector<uint8_t>& r) { return double(Get<uint32_t>(r, 32 + 16)); }},
        {10052, [](const std::vector<uint8_t>& r) { return double(Get<int32_t>(r, 12)); }},
        {10053, [](const std::vector<uint8_t>& r) { return double(Get<int32_t>(r, 32 + 4)); }},
        {10062, [](const std::vector<uint8_t>& r) { return double(Get<int32_t>(r, 32 + 28)); }},
        {10066, [](const std::vector<uint8_t>& r) { return double(Get<int32_t>(r, 16)); }},
        {10067, [](const std::vector<uint8_t>& r) { return double(Get<float>(r, 32 + 20)); }},
        {10072, [](const std::vector<uint8_t>& r) { return bookSum(r, 24) - bookSum(r, 64); }},
    };
    constexpr size_t kStride = 144;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::vector<uint8_t> answer =
            Bytes(MarketAnswers(QuoteMarket()).RankingAnswer(RankingRequest(0x1201, 0, 30, true, c.field), kMinute));
        ASSERT_EQ(answer.size(), 20u + 30 * kStride);
        std::vector<double> values;
        for (size_t r = 0; r < 30; ++r) {
            const auto from = answer.begin() + std::ptrdiff_t(20 + kStride * r);
            values.push_back(c.value(std::vector<uint8_t>(from, from + kStride)));
        }
        // Read from the back, a descending list is ascending: 9, 7, 7, 2 becomes 2, 7, 7, 9. Equal
        // neighbours pass.
        EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
        EXPECT_LT(values.back(), values.front()) << "the rows differ, so the order is the field's";
    }
    // The book leans either way: some rows bid more than they ask, some less.
    const std::vector<uint8_t> byBook =
        Bytes(MarketAnswers(QuoteMarket()).RankingAnswer(RankingRequest(0x1201, 0, 300, true, 10072), kMinute));
    // Takes the row count from the answer and not from the 300 asked for, so the last row is found
    // even when fewer come back.
    const size_t rows = size_t(Get<int16_t>(byBook, 16));
    const auto lean = [&](size_t r) {
        const auto from = byBook.begin() + std::ptrdiff_t(20 + kStride * r);
        return cases[7].value(std::vector<uint8_t>(from, from + kStride));
    };
    // In descending order the first row has the largest bid surplus and the last the smallest.
    // Opposite signs at the ends show that the signed difference is ranked, not its size.
    EXPECT_GT(lean(0), 0);
    EXPECT_LT(lean(rows - 1), 0);
}

TEST(RankingAnswer, ASubMarketRankedByChangeComesAPageAtATime)
{
    std::vector<uint8_t> request(36);
    Put<uint16_t>(request, 0, 0x0203);
    request[2] = 4;
    Put<int16_t>(request, 16, 3);
    Put<int16_t>(request, 18, 6);
    Put<uint16_t>(request, 20, 0x1101);
    Put<int16_t>(request, 22, 10);
    Put<int16_t>(request, 24, 20);
    request[26] = 1;
    Put<int32_t>(request, 28, 10057);
    const std::vector<uint8_t> answer = Bytes(
        MarketAnswers(QuoteMarket()).RankingAnswer(std::string(request.begin(), request.end()), kMinute));

    // Counts the whole sub-market, because the answer carries two numbers: the rows of this page
    // at 16 and the rows there are in all at 18.
    int shanghaiShares = 0;
    for (const auto& security : QuoteMarket().Securities())
        shanghaiShares += security.code.marketType == 0x1101;
    ASSERT_EQ(answer.size(), 20u + 20 * 144);
    EXPECT_EQ(Get<int16_t>(answer, 16), 20);
    EXPECT_EQ(Get<int16_t>(answer, 18), shanghaiShares);
    // Lies far above any ratio of price to previous close, so the first row passes and sets the
    // bound for the next.
    double previous = 1e9;
    for (size_t r = 0; r < 20; ++r) {
        const StockCode code = Get<StockCode>(answer, 20 + 144 * r);
        const kxtest::SyntheticSecurity* security = QuoteMarket().Find(code);
        ASSERT_NE(security, nullptr);
        // Price over previous close sorts like the percentage change, being just 1 larger: 11 over
        // 10 gives 1.1 for a rise of 0.1. Dividing as double keeps the fraction.
        const double change = double(Get<int32_t>(answer, 20 + 144 * r + 32 + 12)) / security->prevClose;
        EXPECT_LE(change, previous) << r;
        previous = change;
    }
}

// Joins a report table to the fixture: TableRequest catches what the table asks for, and Price
// gives the text a cell should then show.
class QuoteTableFill : public ::testing::Test {
protected:
    void SetUp() override { ResetReportFieldDictionary(); }

    // Formats with the program's own formatter, unit and decimals, so a mismatch points to a wrong
    // value or cell and not to a different way of writing the number.
    static std::string Price(const StockCodeInfo& stock, int32_t now)
    {
        return FormatIntValueText(now, stock.prevClose, GetStockPriceUnit(&stock.code),
                                  static_cast<int16_t>(GetStockDecimals(&stock)), 0);
    }

    // The table's own request for its visible rows.
    std::string TableRequest(TableWindow& window)
    {
        // Drops what was sent while the table was being set up, so that only packets caused by the
        // RequestData call are searched.
        recorder.sends.clear();
        window.table.RequestData(-1, -1, 1, 0);
        for (const auto& send : recorder.sends)
            for (const auto& packet : send.packets)
                if (packet.size() >= 20 && Get<uint16_t>(packet, 0) == 0x0201)
                    return std::string(packet.begin(), packet.end());
        // An empty string means that no table request was sent; the tests assert against it before
        // asking for an answer.
        return {};
    }

    GridHostWnd frame{10, 10};
    // Keeps a pointer to frame, so frame must be declared first: members are built in that order
    // and destroyed in reverse.
    RequestRecorder recorder{&frame};
};

TEST_F(QuoteTableFill, TheFixturesAnswerFillsEveryVisibleRowsPriceCells)
{
    // Rows of the fixture's own securities, an index among the stocks so
    // that records of two body lengths share one answer.
    TableWindow window(1, 12, {kFieldCode, kFieldName, 10048, 10049, 10053, 10054});
    std::vector<std::unique_ptr<StockCodeInfo>> rows;
    rows.push_back(MakeStock(0x1101, "600000", QuoteMarket().Find(QuoteCode(0x1101, "600000"))->prevClose));
    rows.push_back(MakeStock(0x1100, "1A0001", QuoteMarket().Find(QuoteCode(0x1100, "1A0001"))->prevClose));
    for (int i = 1; i < 10; ++i) {
        const std::string code = kx::Format("%06d", 600000 + i);
        rows.push_back(MakeStock(0x1101, code, QuoteMarket().Find(QuoteCode(0x1101, code.c_str()))->prevClose));
    }
    // The table gets bare pointers while rows keeps ownership, so no stock may be released while
    // the table still reads from them.
    std::vector<StockCodeInfo*> list;
    for (auto& row : rows)
        list.push_back(row.get());
    window.table.SetRowStocks(list.data(), static_cast<int>(list.size()));
    window.table.ApplyTableState(TableStateInfo{});

    const std::string request = TableRequest(window);
    ASSERT_FALSE(request.empty());
    Deliver(window.table, Bytes(MarketAnswers(QuoteMarket()).QuoteTableAnswer(request, kMinute)));

    const int open = window.table.FindColumnById(10048), now = window.table.FindColumnById(10049);
    const int high = window.table.FindColumnById(10053), low = window.table.FindColumnById(10054);
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(rows[r]->code.GetCodeString());
        // Row 0 of the table is its heading, so the stock at r = 0 is shown in row 1.
        const int row = static_cast<int>(r) + 1;
        // An index row is only checked for being filled. The stocks after it are compared in full,
        // so a wrong step over the shorter index body would show up in their prices.
        if (MarketType::IsIndexType(rows[r]->code.marketType)) {
            EXPECT_NE(window.table.GetItemText(row, now), "");
            continue;
        }
        const kxtest::MinuteQuote quote = QuoteMarket().QuoteAt(*QuoteMarket().Find(rows[r]->code), kMinute);
        EXPECT_EQ(window.table.GetItemText(row, open), Price(*rows[r], quote.open));
        EXPECT_EQ(window.table.GetItemText(row, now), Price(*rows[r], quote.now));
        EXPECT_EQ(window.table.GetItemText(row, high), Price(*rows[r], quote.high));
        EXPECT_EQ(window.table.GetItemText(row, low), Price(*rows[r], quote.low));
    }
}

// The count still promises every row while the bytes end early, so the table has to check each
// record against the bytes it really has and can't go by the count.
TEST_F(QuoteTableFill, ADamagedAnswerIsReadUpToTheDamageOnly)
{
    TableWindow window(40, 12, {kFieldCode, kFieldName, 10049});
    const std::string request = TableRequest(window);
    ASSERT_FALSE(request.empty());
    const std::string whole = MarketAnswers(QuoteMarket()).QuoteTableAnswer(request, kMinute);
    const std::string damaged = kxtest::DamagedAnswer(whole);
    ASSERT_LT(damaged.size(), whole.size());
    ASSERT_EQ(damaged.compare(0, 18, whole, 0, 18), 0) << "the count is left as it was";
    Deliver(window.table, Bytes(damaged));
    const int price = window.table.FindColumnById(10049);
    // The count includes the heading's slot, so it is one more than the data rows: a count of 5
    // means rows 1 to 4, of which 1 to 3 must be filled and 4 left empty.
    const int rows = Get<int16_t>(Bytes(whole), 16) - 1;
    for (int row = 1; row < rows; ++row)
        EXPECT_NE(window.table.GetItemText(row, price), "") << row;
    EXPECT_EQ(window.table.GetItemText(rows, price), "") << "the cut record is refused";
}

}  // namespace
