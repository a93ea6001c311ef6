// The fixture's detail answers against the layouts the program reads: a
// day's minutes and an index's trend through the minute chart's own data
// path, the Hong Kong and futures order books, big orders and broker seats
// through the program's records, and finance reports, each also checked
// field by field at the offsets of the wire layout.
#include <MarketAnswers.h>
#include <MinuteDataPath.h>
#include <MinuteRequests.h>
#include <SyntheticMarket.h>

#include <DlgBrokerList.h>
#include <GridMassData.h>
#include <OrderBookRecords.h>

#include <DownloadConfig.h>
#include <ExRights.h>
#include <FileTransfer.h>
#include <FinanceData.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

using kxtest::SecurityKind;
using kxtest::SyntheticMarket;

// Sends requests, built by hand or by the program's own code, to a shared MarketAnswers and checks
// the bytes that come back. The expected values come from the synthetic market itself, and several
// answers also pass through the program's own readers. Requests and answers are byte strings,
// which At and Put read and write at fixed offsets. Market and Answers are constant once built,
// but the finance and capital-change tables are program-wide, so the tests that fill them clear
// them and delete their files at the end.
constexpr int32_t kDate = 20240105;

// Built on the first call and kept until the program ends, so the references to securities and
// bars that the tests hold stay valid.
const SyntheticMarket& Market()
{
    static const SyntheticMarket market({.seed = 17, .securities = 600, .tradingDate = kDate});
    return market;
}

// Calling Market() here finishes the market before the answers are built, and so it is also
// destroyed after them.
const kxtest::MarketAnswers& Answers()
{
    static const kxtest::MarketAnswers answers(Market());
    return answers;
}

// Throws when the market has no security of the kind, which fails the test at once; there is no
// object a reference could be returned to.
const kxtest::SyntheticSecurity& FirstOf(SecurityKind kind)
{
    for (const auto& security : Market().Securities())
        if (security.kind == kind)
            return security;
    throw std::logic_error("no such security");
}

// Copies the bytes instead of casting the pointer, because a field's offset need not suit the
// alignment of T. There is no bounds check: tests assert the answer's size before they read
// records from it.
template <class T>
T At(const std::string& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Overwrites bytes in place and does not grow the string, so a request must be created at its full
// size. The template argument fixes the field's width: a plain 3 would be written as a four-byte
// int and run into the next field.
template <class T>
void Put(std::string& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <class T>
std::string Bytes(const T& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The packet is taken by value and its bytes are copied, so the string does not depend on the
// buffer.
std::string Packet(PacketBuffer packet, int16_t length)
{
    return std::string(reinterpret_cast<const char*>(packet.get()), size_t(length));
}

// The pointer leads into the string itself and is valid only while that string lives unchanged.
const uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

// The request of the minute chart's history day, built by the chart itself.
std::string HistoryDayRequest(const StockCode& code, int32_t key)
{
    int16_t length = 0;
    // 0x55 is the requester number, which the answer has to bring back at offset 4.
    PacketBuffer packet = BuildHistoryDayRequest(0x0304, MinuteRequestTarget{3, 0x55, code}, key, &length);
    return Packet(std::move(packet), length);
}

TEST(HistoryMinuteAnswer, TodayAndPastDaysInTheDayRecordLayout)
{
    const auto& stock = FirstOf(SecurityKind::AShare);
    const std::vector<DayRecord>& bars = Market().DailyBars(stock);
    struct Day {
        int32_t key;
        int32_t date;
        int32_t previousClose;
        int records;
        int32_t lastPrice;
    };
    // The key picks the day in three ways: 0 is the trading day, -1 the last finished bar, and a
    // date names its own bar. Today is asked at minute 90 and so has minutes 0 to 90, 91 records,
    // while a finished day has all 241. The previous close of a finished day is the close of the
    // bar before it.
    const Day days[] = {
        {0, kDate, stock.prevClose, 91, Market().DayPath(stock)[90].price},
        {-1, bars.back().date, bars[bars.size() - 2].close, 241, bars.back().close},
        {bars[bars.size() - 3].date, bars[bars.size() - 3].date, bars[bars.size() - 4].close, 241,
         bars[bars.size() - 3].close},
    };
    for (const Day& day : days) {
        SCOPED_TRACE(day.key);
        const std::string answer = Answers().Answer(HistoryDayRequest(stock.code, day.key), 90);
        // Today's answer is 140 + 20 * 91 = 1960 bytes and a finished day's 140 + 20 * 241 = 4960.
        ASSERT_EQ(answer.size(), 140u + 20 * size_t(day.records));
        EXPECT_EQ(At<uint16_t>(answer, 0), 0x0304);
        EXPECT_EQ(At<uint32_t>(answer, 4), 0x55u) << "the requester";
        EXPECT_EQ(At<int32_t>(answer, 16), day.date);
        EXPECT_EQ(At<int32_t>(answer, 20), day.previousClose);
        EXPECT_EQ(At<int16_t>(answer, 136), day.records);
        EXPECT_EQ(At<int32_t>(answer, 140 + 20 * size_t(day.records - 1)), day.lastPrice);
        // The quote body starts at 24 and has its latest price 12 bytes in.
        EXPECT_EQ(At<int32_t>(answer, 24 + 12), day.lastPrice) << "the day's quote body: its latest price";

        MinuteSeries series;
        series.Reset(241);
        DayBlock block;
        MinuteSecurity security{stock.code.marketType, stock.prevClose, 0, false};
        // The same bytes now go through the chart's own intake, which fills the series; the checks
        // on it below need the apply call first.
        MinuteDataPath path(series, block, security);
        ASSERT_EQ(MinuteDataPath::HistoryRecordCount(Data(answer), answer.size()), day.records);
        ASSERT_TRUE(path.ApplyHistoryAnswer(Data(answer), answer.size()).applied);
        EXPECT_EQ(series.filled, day.records);
        const int32_t last = series.Records()[day.records - 1].price;
        EXPECT_EQ(last, day.lastPrice);
    }
    // Today's volumes are the day's shares so far; a day the market lacks
    // (a Sunday) has no minutes, and the chart takes nothing.
    const std::string today = Answers().Answer(HistoryDayRequest(stock.code, 0), 90);
    // Record 90 starts at 140 + 20 * 90 = 1940 and has its volume 4 bytes in.
    EXPECT_EQ(At<uint32_t>(today, 140 + 20 * 90 + 4), Market().DayPath(stock)[90].volume);
    const std::string sunday = Answers().Answer(HistoryDayRequest(stock.code, 20240107), 90);
    EXPECT_EQ(MinuteDataPath::HistoryRecordCount(Data(sunday), sunday.size()), 0);
}

TEST(PastDayTickAnswer, APastDaysTicksRunFromItsOpenToItsClose)
{
    const auto& stock = FirstOf(SecurityKind::AShare);
    const std::vector<DayRecord>& bars = Market().DailyBars(stock);
    const DayRecord& day = bars[bars.size() - 2];
    // The price-level panel's request: the code twice, all ticks, the day.
    std::string request(44, '\0');
    Put<uint16_t>(request, 0, 0x0604);
    Put(request, 8, stock.code);
    Put<uint16_t>(request, 16, 3);
    Put(request, 20, stock.code);
    // 0xFFFF at 28 asks for all ticks. Further down the same field is the number to skip, and the
    // number wanted follows it at 30.
    Put<uint16_t>(request, 28, 0xFFFF);
    Put<int32_t>(request, 32, day.date);
    const std::string all = Answers().Answer(request, 30);
    const int32_t count = At<int32_t>(all, 16);
    ASSERT_EQ(count, 241) << "one tick a minute";
    ASSERT_EQ(all.size(), 20 + 24 * size_t(count));
    const size_t last = 20 + 24 * size_t(count - 1);
    // The request is made at minute 30, but a past day is complete, so its ticks still run to 240.
    EXPECT_EQ(At<uint16_t>(all, last), 240) << "the day's last minute, whatever the clock";
    EXPECT_EQ(At<int32_t>(all, last + 4), day.close);

    // Skip 0, wanted 5: the day's last five.
    Put<uint16_t>(request, 28, 0);
    Put<uint16_t>(request, 30, 5);
    const std::string five = Answers().Answer(request, 30);
    ASSERT_EQ(At<int32_t>(five, 16), 5);
    // Skipping counts back from the newest tick: with 0 skipped, the five wanted are the last 5 *
    // 24 = 120 bytes of the full answer, in the same order.
    EXPECT_EQ(five.substr(20), all.substr(all.size() - 5 * 24));
    Put<int32_t>(request, 32, 20240106);  // a Saturday
    EXPECT_EQ(At<int32_t>(Answers().Answer(request, 30), 16), 0);
}

TEST(IndexTrendAnswer, TheIndexsMinutesAfterItsHead)
{
    const auto& index = FirstOf(SecurityKind::Index);
    std::string request(28, '\0');
    Put<uint16_t>(request, 0, 0x0703);
    Put<uint32_t>(request, 4, 0x77);
    Put(request, 8, index.code);
    Put<uint16_t>(request, 16, 1);
    Put(request, 20, index.code);
    const std::string answer = Answers().Answer(request, 60);
    // Minutes 0 to 60 are 61 records of price and volume: 100 + 8 * 61 = 588 bytes.
    ASSERT_EQ(answer.size(), 100u + 8 * 61);
    const kxtest::MinuteQuote quote = Market().QuoteAt(index, 60);
    EXPECT_EQ(At<int32_t>(answer, 16), index.prevClose);
    // High and low are those reached by minute 60, not those of the whole day.
    EXPECT_EQ(At<int32_t>(answer, 20), quote.high);
    EXPECT_EQ(At<int32_t>(answer, 24), quote.low);
    EXPECT_EQ(At<int16_t>(answer, 96), 61);

    MinuteSeries series;
    series.Reset(241);
    DayBlock block;
    MinuteSecurity security{index.code.marketType, index.prevClose, 0, false};
    MinuteDataPath path(series, block, security);
    ASSERT_TRUE(path.ApplyIndexTrendAnswer(Data(answer), answer.size()).applied);
    ASSERT_EQ(series.filled, 61);
    const std::vector<kxtest::SyntheticMinute>& minutes = Market().DayPath(index);
    // Prices are read from the series the chart filled, volumes straight from the answer, where
    // record m has its volume at 100 + 8 * m + 4.
    for (int m = 0; m <= 60; ++m) {
        const int32_t price = series.Records()[m].price;
        EXPECT_EQ(price, minutes[size_t(m)].price) << m;
        EXPECT_EQ(At<uint32_t>(answer, 100 + 8 * size_t(m) + 4), minutes[size_t(m)].volume) << m;
    }
}

// A one-code request of an index page or of the right panel: the type, the
// code in the header and at 20.
std::string CodeRequest(uint16_t type, const StockCode& code)
{
    std::string request(28, '\0');
    Put<uint16_t>(request, 0, type);
    Put<uint32_t>(request, 4, 0x77);
    Put(request, 8, code);
    Put<uint16_t>(request, 16, 1);
    Put(request, 20, code);
    return request;
}

TEST(IndexTrendAnswer, TheIndexPagesFormsCarryTheMembersBreadth)
{
    const auto& index = FirstOf(SecurityKind::Index);
    const size_t members = index.members.size();
    ASSERT_GT(members, 10u);
    struct Form {
        uint16_t type;
        size_t stride;
    };
    // The strides differ, but every record opens with the same price and volume as the 8-byte
    // records of 0x0703, so that answer serves as the reference for all four forms.
    const Form forms[] = {{0x0702, 16}, {0x0704, 12}, {0x0705, 16}, {0x0706, 16}};
    const std::string trend = Answers().Answer(CodeRequest(0x0703, index.code), 60);
    for (const Form& form : forms) {
        SCOPED_TRACE(form.type);
        const std::string answer = Answers().Answer(CodeRequest(form.type, index.code), 60);
        ASSERT_EQ(answer.size(), 100u + form.stride * 61);
        // The first 16 bytes are left out because they carry the request type, which differs
        // between the forms.
        EXPECT_EQ(answer.substr(16, 84), trend.substr(16, 84)) << "the head of the index trend";
        int32_t adl = 0;
        bool moved = false;
        for (size_t m = 0; m <= 60; ++m) {
            const size_t at = 100 + form.stride * m;
            ASSERT_EQ(At<int32_t>(answer, at), At<int32_t>(trend, 100 + 8 * m)) << "the price, minute " << m;
            ASSERT_EQ(At<uint32_t>(answer, at + 4), At<uint32_t>(trend, 100 + 8 * m + 4)) << "the volume";
            const int16_t a = At<int16_t>(answer, at + 10), b = At<int16_t>(answer, at + 12);
            if (form.type == 0x0702 || form.type == 0x0705) {
                ASSERT_GE(a, 0);
                ASSERT_GE(b, 0);
                // The two counts need not add up to all the members, so their sum has an upper
                // bound and no exact value.
                ASSERT_LE(size_t(a + b), members) << "members counted once";
                moved = moved || a != b;
            } else if (form.type == 0x0704) {
                // The running sum of the rising less the falling, as 0x0705 counts them.
                const std::string counts = Answers().Answer(CodeRequest(0x0705, index.code), 60);
                // The sum starts at minute 0 and carries on, so the minutes must be taken in
                // order: counts of 8 and 5, then 6 and 9, give 3 and then 0.
                adl += At<int16_t>(counts, 100 + 16 * m + 10) - At<int16_t>(counts, 100 + 16 * m + 12);
                ASSERT_EQ(At<int32_t>(answer, at + 8), adl) << m;
            } else {
                // 0x0706 holds two 32-bit values at 8 and 12, where 0x0702 and 0x0705 have 16-bit
                // counts at 10 and 12.
                ASSERT_GE(At<int32_t>(answer, at + 8), 0);
                ASSERT_GE(At<int32_t>(answer, at + 12), 0);
                moved = moved || At<int32_t>(answer, at + 8) != At<int32_t>(answer, at + 12);
            }
        }
        // The branch for 0x0704 does not set the flag, since its records hold one sum and no pair
        // to compare; hence the exception.
        EXPECT_TRUE(moved || form.type == 0x0704) << "the members do not all move alike";
    }
    // The lead's unweighted line: the members' mean change, in 1/10000.
    const std::string lead = Answers().Answer(CodeRequest(0x0702, index.code), 60);
    double change = 0;
    // The members are positions in the market's list of securities. Each weighs the same: a price
    // of 1020 on a previous close of 1000 adds 0.02, whatever the size of the company.
    for (const uint32_t at : index.members) {
        const auto& member = Market().Securities()[at];
        change += double(Market().DayPath(member)[60].price) / member.prevClose - 1;
    }
    // The value stands 8 bytes into the record of minute 60, at 100 + 960 + 8 = 1068. A mean
    // change of 0.02 is stored as 200, and the tolerance of 1 allows for rounding to a whole
    // number.
    EXPECT_NEAR(At<int16_t>(lead, 100 + 16 * 60 + 8), change / double(members) * 10000, 1);
}

TEST(RightValueAnswer, TheDaysTotalsTradesAndPeriodExtremes)
{
    const auto& stock = FirstOf(SecurityKind::AShare);
    const std::string answer = Answers().Answer(CodeRequest(0x0606, stock.code), 75);
    ASSERT_EQ(answer.size(), 68u);
    EXPECT_EQ(At<uint16_t>(answer, 0), 0x0606);
    EXPECT_EQ(At<uint32_t>(answer, 4), 0x77u) << "the requester";
    const kxtest::MinuteQuote quote = Market().QuoteAt(stock, 75);
    EXPECT_EQ(At<int32_t>(answer, 16), 75) << "the minute index";
    EXPECT_EQ(At<uint32_t>(answer, 20), quote.volume);
    // The answer stores the amount as a float, which keeps about seven digits, so the tolerance
    // grows with the amount.
    EXPECT_NEAR(At<float>(answer, 24), quote.amount, quote.amount * 1e-6);
    EXPECT_EQ(At<int32_t>(answer, 28), quote.now);
    EXPECT_EQ(At<int32_t>(answer, 32), int32_t(Market().TradesUpTo(stock, 75)));
    const std::vector<DayRecord>& bars = Market().DailyBars(stock);
    // The latest price stands for today's close; with the last nine bars it makes the ten values
    // that are averaged.
    double sum = quote.now;
    for (size_t i = bars.size() - 9; i < bars.size(); ++i)
        sum += bars[i].close;
    EXPECT_NEAR(At<int32_t>(answer, 36), sum / 10, 1) << "ten days' closes, today's among them";
    const int32_t monthHigh = At<int32_t>(answer, 48), monthLow = At<int32_t>(answer, 52);
    const int32_t yearHigh = At<int32_t>(answer, 56), yearLow = At<int32_t>(answer, 60);
    // These are bounds, not exact values: the month must take in today so far and the last bar,
    // and the year must take in the month.
    EXPECT_GE(monthHigh, std::max(quote.high, bars.back().high));
    EXPECT_LE(monthLow, std::min(quote.low, bars.back().low));
    EXPECT_GE(yearHigh, monthHigh);
    EXPECT_LE(yearLow, monthLow);
    // A low of zero would pass both upper bounds above, so it is ruled out here.
    EXPECT_GT(yearLow, 0);
}

// The order-book request of the right-hand panel: the answer type wanted,
// option 2 (the latest snapshots), the code twice, how many.
std::string OrderBookRequest(uint16_t type, const StockCode& code, uint16_t wanted)
{
    std::string request(36, '\0');
    Put<uint16_t>(request, 0, type);
    Put(request, 8, code);
    Put<uint16_t>(request, 16, 2);
    Put(request, 20, code);
    Put<uint16_t>(request, 30, wanted);
    return request;
}

TEST(OrderBookAnswer, HongKongAndFuturesSnapshotsInTheirOwnStrides)
{
    const auto& hongKong = FirstOf(SecurityKind::HongKong);
    const auto& futures = FirstOf(SecurityKind::Futures);
    struct Book {
        uint16_t type;
        const kxtest::SyntheticSecurity* security;
        size_t stride;
    };
    for (const Book book : {Book{0x0607, &hongKong, 84}, Book{0x0608, &futures, 58}}) {
        SCOPED_TRACE(book.type);
        const std::string answer = Answers().Answer(OrderBookRequest(book.type, book.security->code, 6), 50);
        ASSERT_EQ(answer.size(), 28 + 6 * book.stride);
        EXPECT_EQ(At<int32_t>(answer, 20), kDate);
        EXPECT_EQ(At<int16_t>(answer, 24), 6) << "a 16-bit count";
        EXPECT_EQ(At<int16_t>(answer, 26), 0);
        // The newest snapshot stands last and carries the minute asked for. The sixth record
        // starts at 28 + 5 * 84 = 448 for Hong Kong and at 28 + 5 * 58 = 318 for futures.
        const size_t last = 28 + 5 * book.stride;
        EXPECT_EQ(At<int16_t>(answer, last), 50) << "the minute index";
        const kxtest::SyntheticMinute& at = Market().DayPath(*book.security)[50];
        // Packed records: their fields are read by value.
        int32_t price = 0, bid = 0, ask = 0;
        uint32_t volume = 0;
        if (book.type == 0x0607) {
            const auto entry = At<HKBuySellOrderEntry>(answer, last);
            price = entry.price, volume = entry.totalVolume, bid = entry.bestBid, ask = entry.bestAsk;
            // The braces make a copy of the field, because the check takes its arguments by
            // reference and a packed field may not be aligned. The fifth level is read to show
            // that the depth is filled that far.
            EXPECT_GT(uint32_t{entry.bidVolume[4]}, 0u);
        } else {
            const auto entry = At<FuturesBuySellOrderEntry>(answer, last);
            price = entry.price, volume = entry.totalVolume, bid = entry.bidPrice, ask = entry.askPrice;
            EXPECT_GT(int32_t{entry.openInterest}, 0);
        }
        EXPECT_EQ(price, at.price);
        EXPECT_EQ(volume, at.volume) << "shares or contracts";
        // The price must lie strictly between the best bid and the best ask.
        EXPECT_LT(bid, price);
        EXPECT_GT(ask, price);
    }
    // Each class is answered only in its own form.
    const std::string wrong = Answers().Answer(OrderBookRequest(0x0607, FirstOf(SecurityKind::AShare).code, 6), 50);
    // A share asked for in the Hong Kong form gets a 20-byte answer with a count of 0 and no
    // snapshots.
    EXPECT_EQ(wrong.size(), 20u);
    EXPECT_EQ(At<int32_t>(wrong, 16), 0);
}

TEST(BigOrderAnswer, TheMarketsBigOrdersOldestFirstBehindTheRequestsSettings)
{
    const auto& stock = FirstOf(SecurityKind::AShare);
    // The braces zero the whole request, so every setting not named below is sent and echoed as 0.
    MassDataRequest request{};
    request.header.type = CGridMassData::kMassAnswer;
    request.header.requester = 0x99;
    request.header.code = stock.code;
    request.option = 18;
    request.settings.begin = 4;
    request.settings.end = 8;
    request.settings.one = 1;
    request.marketType = stock.code.marketType;
    const std::string bytes = Bytes(request);
    const std::string answer = Answers().Answer(bytes, 120);
    ASSERT_GE(answer.size(), 148u);
    // The 128 bytes of settings stand at 24 in the request but at 16 in the answer. The count
    // follows them at 16 + 128 = 144, and the orders start at 148.
    EXPECT_EQ(answer.substr(16, 128), bytes.substr(24, 128)) << "the request's settings, echoed";
    const int32_t count = At<int32_t>(answer, 144);
    ASSERT_GT(count, 20);
    ASSERT_EQ(answer.size(), 148 + 24 * size_t(count));
    int32_t previous = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto order = At<MassDataEntry>(answer, 148 + 24 * size_t(i));
        // The fields are copied into plain integers before the checks take references to them.
        const int32_t minute = order.minute, price = order.price, hands = order.hands, trades = order.trades;
        // Several orders may share a minute, so the order is checked as not falling rather than as
        // rising.
        ASSERT_GE(minute, previous);
        ASSERT_LE(minute, 120);
        previous = minute;
        const kxtest::SyntheticSecurity* security = Market().Find(order.code);
        ASSERT_NE(security, nullptr);
        EXPECT_EQ(uint16_t{order.code.marketType}, stock.code.marketType);
        // An order is priced at its own security's price in that minute, which ties this answer to
        // the minute charts.
        EXPECT_EQ(price, Market().DayPath(*security)[size_t(minute)].price);
        EXPECT_EQ(hands % 100, 0);
        EXPECT_GE(trades, 1);
    }
}

TEST(BrokerSeatAnswer, EachSeatListsHongKongQueues)
{
    BrokerSeatRequestHead head{};
    head.header.type = 2053;
    head.seatCount = 2;
    // The seats follow the head as four characters each, with no terminator between them or at the
    // end.
    const std::string request = Bytes(head) + "1234" + "5678";
    const std::string answer = Answers().Answer(request, 0);
    ASSERT_GE(answer.size(), 20u);
    EXPECT_EQ(At<int32_t>(answer, 16), 2);
    // The lists differ in length, so the position is carried from seat to seat. Each list takes
    // four characters of seat, a four-byte count and 12 bytes an entry: three entries make 8 + 36
    // = 44 bytes.
    size_t at = 20;
    for (const char* seat : {"1234", "5678"}) {
        SCOPED_TRACE(seat);
        ASSERT_LE(at + 8, answer.size());
        EXPECT_EQ(answer.substr(at, 4), seat);
        const int32_t entries = At<int32_t>(answer, at + 4);
        ASSERT_GE(entries, 3);
        // The whole list must lie inside the answer before the loop reads any of its entries.
        ASSERT_LE(at + 8 + 12 * size_t(entries), answer.size());
        for (int32_t e = 0; e < entries; ++e) {
            const size_t entry = at + 8 + 12 * size_t(e);
            const auto code = At<StockCode>(answer, entry);
            ASSERT_NE(Market().Find(code), nullptr);
            EXPECT_EQ(MarketType::ClassOf(code.marketType), MarketType::HongKong);
            EXPECT_LE(uint8_t(answer[entry + 8]), 1) << "the side";
            EXPECT_GE(uint8_t(answer[entry + 9]), 1) << "the queue level";
        }
        at += 8 + 12 * size_t(entries);
    }
    // Ending exactly at the answer's size shows that no bytes follow the last list.
    EXPECT_EQ(at, answer.size());
}

TEST(FinanceAnswer, TenYearEndReportsEchoingTheSerial)
{
    const auto& stock = FirstOf(SecurityKind::AShare);
    std::string request(28, '\0');
    Put<uint16_t>(request, 0, 0x0802);
    request[2] = 7;
    Put(request, 8, stock.code);
    Put<uint16_t>(request, 16, 1);
    Put(request, 20, stock.code);
    const std::string answer = Answers().Answer(request, 0);
    ASSERT_EQ(answer.size(), 20u + 160 * 10);
    EXPECT_EQ(answer[2], 7) << "the request serial the page matches";
    EXPECT_EQ(At<int16_t>(answer, 16), 10);
    for (size_t year = 0; year < 10; ++year) {
        // The oldest report comes first: year 0 gives 20141231 and year 9 gives 20231231, the last
        // year end before the trading date.
        EXPECT_EQ(At<int32_t>(answer, 20 + 160 * year), (2014 + int32_t(year)) * 10000 + 1231);
        EXPECT_GT(At<float>(answer, 20 + 160 * year + 4), 0.0f);
    }
    // The code stands in the header and in the list, and both are changed so that the request
    // stays consistent.
    Put(request, 8, FirstOf(SecurityKind::Index).code);
    Put(request, 20, FirstOf(SecurityKind::Index).code);
    EXPECT_EQ(At<int32_t>(Answers().Answer(request, 0), 16), 0) << "an index has no reports";
}

// The finance table and the capital changes as the program fetches them:
// its own file request, and its own intake of the transferred file.
TEST(FileAnswer, FinanceTableAndCapitalChangesReplaceTheProgramsTables)
{
    const std::string setting = GetSysPath(SysPathSetting);
    kx::CreateFolderChain(setting);
    const auto& stock = FirstOf(SecurityKind::AShare);
    for (const char* name : {"curfinance.fin", "exright.dat"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> built = BuildDownloadRequest(setting + name, 5, true, 0);
        const std::string request(built.begin(), built.end());
        const std::string answer = Answers().Answer(request, 0);
        ASSERT_GT(answer.size(), 421u);
        EXPECT_EQ(answer.substr(0, 16), request.substr(0, 16));
        // The 400 bytes that describe the file stand at 20 in the request and four bytes earlier
        // in the answer.
        EXPECT_EQ(answer.substr(16, 400), request.substr(20, 400)) << "the file's state, key, title and name";
        // The name ends at its first zero byte. It comes without the folder, although the request
        // was built from a full path.
        EXPECT_EQ(std::string(answer.c_str() + 224), name);
        const int32_t length = At<int32_t>(answer, 416);
        // The contents start at 16 + 400 + 4 = 420. One zero byte follows them that the length
        // does not count.
        ASSERT_EQ(answer.size(), 420 + size_t(length) + 1);
        EXPECT_EQ(answer.back(), '\0');
        // The lookups further down read the tables that this call replaces; nothing else in this
        // test loads them.
        SaveReceivedFile(Data(answer), answer.size());
    }

    // The finance table: one 168-byte record per company and fund, the
    // last year's figures of the reports.
    const std::string finance = Answers().Answer(
        [&] {
            const std::vector<uint8_t> built = BuildDownloadRequest(setting + "curfinance.fin", 5, true, 0);
            return std::string(built.begin(), built.end());
        }(),
        0);
    // The table starts with 16 bytes of its own, and whole records must fill the rest.
    EXPECT_EQ((At<int32_t>(finance, 416) - 16) % 168, 0);
    const FinanceBlock* block = GetFinanceData(&stock.code);
    ASSERT_NE(block, nullptr);
    std::string reportRequest(28, '\0');
    Put<uint16_t>(reportRequest, 0, 0x0802);
    Put(reportRequest, 8, stock.code);
    Put(reportRequest, 20, stock.code);
    const std::string reports = Answers().Answer(reportRequest, 0);
    // The newest of the ten reports is the last: it starts at 20 + 160 * 9 = 1460, and its values
    // follow the four-byte date, at 1464.
    for (size_t k = 0; k < 39; ++k)
        EXPECT_EQ(float{block->values[k]}, At<float>(reports, 20 + 160 * 9 + 4 + 4 * k)) << k;

    // The capital changes: each becomes a record of its date, bonus and cash.
    int changes = 0;
    for (const auto& security : Market().Securities()) {
        const std::vector<kxtest::ExRightsEvent> events = Market().ExRights(security);
        if (events.empty())
            continue;
        const ExRightList* list = GetExRightList(&security.code);
        ASSERT_NE(list, nullptr) << security.name;
        // The list must hold exactly the market's events, in the same order, since the loop below
        // pairs them by index.
        ASSERT_EQ(list->size(), events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            const ExRightRecord record = *(*list)[i];
            EXPECT_EQ(int32_t{record.date}, events[i].date);
            // The factor is one plus the bonus: 0.3 new shares for each share give 1.3. Cash is
            // divided by 1000, so 250 becomes a dividend of 0.25.
            EXPECT_FLOAT_EQ(float{record.factor}, float(1 + events[i].bonusPerShare));
            EXPECT_FLOAT_EQ(float{record.dividend}, float(events[i].cashPerShare) / 1000.0f);
        }
        changes += int(events.size());
    }
    // Securities without events are skipped above, so this total proves that the loop compared
    // something.
    EXPECT_GT(changes, 100);
    // Both tables are program-wide; left filled, they would be visible to the tests that run after
    // this one.
    ClearExRightData(true);
    ClearFinanceData(true);
    kx::DeleteFilePath(DefaultExRightPath());
    kx::DeleteFilePath(DefaultFinancePath());
}

// The finance table an installation holds before the program starts: each
// reporting security's share capital, which a year of its volumes turns over.
TEST(FinanceFile, TheInstalledTableGivesEachShareItsCapital)
{
    const std::string path = DefaultFinancePath();
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    // Removing the old file first makes sure that the table read below is the one written here.
    kx::DeleteFilePath(path);
    ASSERT_TRUE(kxtest::WriteFinanceFile(Market(), path));
    ASSERT_GT(LoadFinanceFile(""), 0);
    for (const SecurityKind kind : {SecurityKind::AShare, SecurityKind::BShare}) {
        const auto& stock = FirstOf(kind);
        SCOPED_TRACE(stock.name);
        const FinanceBlock* block = GetFinanceData(&stock.code);
        ASSERT_NE(block, nullptr);
        const double total = GetFinanceField(block, 11151);
        EXPECT_EQ(total, Market().TotalCapital(stock));
        // The tradable capital stands under one field number for B shares and another for A
        // shares.
        EXPECT_EQ(GetFinanceField(block, kind == SecurityKind::BShare ? 11155 : 11157), Market().TradableCapital(stock));
        EXPECT_LT(Market().TradableCapital(stock), total);
        const std::vector<DayRecord>& bars = Market().DailyBars(stock);
        double year = 0;
        for (size_t i = bars.size() - 250; i < bars.size(); ++i)
            year += bars[i].volume;
        // The last 250 bars count as a year. Capital is held in units of ten thousand shares,
        // hence the factor: a capital of 50000 means 500 million shares and allows a year's volume
        // between about 167 million and 1.5 billion.
        EXPECT_GT(year, total * 10000 / 3);
        EXPECT_LT(year, total * 10000 * 3);
    }
    EXPECT_EQ(GetFinanceData(&FirstOf(SecurityKind::Index).code), nullptr) << "an index has no record";
    ClearFinanceData(true);
    kx::DeleteFilePath(path);
}

// Only a site that offers the data update sends a version file with entries;
// otherwise the client's update check finds nothing to fetch.
TEST(FileAnswer, TheVersionFileOffersTheDataFilesOnlyWhenAsked)
{
    const std::vector<uint8_t> built = BuildDownloadRequest(GetSysPath(SysPathSetting) + "clientversion.ini", 3, true, 0);
    const std::string request(built.begin(), built.end());
    EXPECT_EQ(At<int32_t>(Answers().Answer(request, 0), 16), 0) << "no update offered: a zero count";

    // The shared Answers() was built without the update, so this test makes an instance of its own
    // with the offer switched on.
    const kxtest::MarketAnswers offering(Market(), true);
    const std::string answer = offering.Answer(request, 0);
    const int32_t length = At<int32_t>(answer, 416);
    ASSERT_EQ(answer.size(), 420 + size_t(length) + 1);
    const std::string text = answer.substr(420, size_t(length));
    // The section, its first entry and the line ends are matched exactly. In the check after it
    // only the start of the entry is matched, so that file's version is left open.
    EXPECT_NE(text.find("[version]\r\nexright.dat=4.00.00.01\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[EXTRA]\r\ncurfinance.fin="), std::string::npos) << text;
}

}  // namespace
