// The fixture's bars: ten years of daily bars whose last close is today's
// previous close, limit days, suspensions and ex-rights steps, the answer's
// bytes against the bar request's layout, and weekly and minute series.
#include <MarketAnswers.h>
#include <RealtimeRecords.h>
#include <MinuteDataPath.h>
#include <SyntheticMarket.h>

#include <ExRights.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace {

using kxtest::SyntheticMarket;

// The trading day of the shared market, a Friday. It is the day still in progress: bars before it
// come from the daily history, and its own bar is built from the quote at the minute a test asks
// for.
constexpr int32_t kDate = 20240105;

// Built on the first call and kept until the program ends, so every test that calls it sees the
// same securities, and references to a security or its daily bars stay valid throughout a test. A
// test that needs another trading date builds its own market.
const SyntheticMarket& Market()
{
    static const SyntheticMarket market({.seed = 17, .securities = 600, .tradingDate = kDate});
    return market;
}

// Copies the bytes out rather than casting the pointer, because fields in the answers need not be
// aligned for T. The offset is not checked, so the tests first assert the answer's size or count;
// T must be trivially copyable.
template <class T>
T At(const std::string& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Overwrites bytes in place and never grows the string, so the request must have its full length
// beforehand. Spell T out for literals: 0x0402 alone would be deduced as int and write four bytes,
// running into the next field.
template <class T>
void StoreAt(std::string& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A bar request as the K-line page builds it: header, version 3, flags,
// bar unit, carried, start, count, data kind, the code again.
std::string BarRequest(const StockCode& code, uint16_t kind, int16_t unit, int32_t start, uint16_t count)
{
    // Bytes that no store below touches stay zero, among them the two between the unit at 20 and
    // the start at 24, and the last four of the request.
    std::string request(44, '\0');
    StoreAt<uint16_t>(request, 0, 0x0402);
    request[2] = 3;
    StoreAt<uint32_t>(request, 4, 0x1234);
    StoreAt(request, 8, code);
    StoreAt<uint16_t>(request, 16, 3);
    StoreAt<uint16_t>(request, 18, 0x0080);
    StoreAt<int16_t>(request, 20, unit);
    StoreAt<int32_t>(request, 24, start);
    StoreAt<uint16_t>(request, 28, count);
    StoreAt<uint16_t>(request, 30, kind);
    StoreAt(request, 32, code);
    return request;
}

// Gives the security of a kind that comes after skip others of that kind, in market order: skip 3
// gives the fourth. Too large a skip throws, which fails the test instead of handing back a wrong
// security.
const kxtest::SyntheticSecurity& FirstOf(kxtest::SecurityKind kind, size_t skip = 0)
{
    // The order of the two conditions matters: skip is counted down only when the kind already
    // matches, so securities of other kinds do not use it up.
    for (const auto& security : Market().Securities())
        if (security.kind == kind && skip-- == 0)
            return security;
    throw std::logic_error("no such security");
}

// Limit days, suspensions and ex-rights events are rare in any one share, so they are totalled
// over 40 shares and checked against loose lower bounds, while the price and date rules must hold
// for each share by itself.
TEST(HistoryAnswer, TenYearsOfDailyBarsEndAtThePreviousClose)
{
    int limitDays = 0, exRights = 0, suspensions = 0;
    for (size_t s = 0; s < 40; ++s) {
        const auto& stock = FirstOf(kxtest::SecurityKind::AShare, s);
        const std::vector<DayRecord>& bars = Market().DailyBars(stock);
        // Ten years hold roughly 2,400 to 2,500 trading days, and suspended days have no bar,
        // hence a lower bound instead of an exact count.
        ASSERT_GT(bars.size(), 2400u);
        EXPECT_LT(bars.front().date, 20140301) << "ten years, less a suspension at the start";
        // The daily history stops before the trading day, so its last close can serve as today's
        // previous close.
        EXPECT_LT(bars.back().date, kDate);
        EXPECT_EQ(bars.back().close, stock.prevClose);
        for (size_t i = 1; i < bars.size(); ++i) {
            const DayRecord& bar = bars[i];
            ASSERT_GT(bar.low, 0);
            ASSERT_LE(bar.low, std::min(bar.open, bar.close));
            ASSERT_GE(bar.high, std::max(bar.open, bar.close));
            // The cast keeps the division from truncating to a whole number. The bound is below 10
            // % because limit prices are rounded: closes of 3330 and 3660 differ by 9.91 % and
            // still count.
            limitDays += std::abs(double(bar.close) / bars[i - 1].close - 1) > 0.097;
            // Dates are turned into day numbers because yyyymmdd values cannot be subtracted:
            // 20240102 less 20231229 is 8873, though only four days lie between. A gap of four
            // days, such as a weekend with a holiday, is not yet a suspension.
            suspensions += kxtest::DayNumber(bar.date) - kxtest::DayNumber(bars[i - 1].date) > 4;
        }
        exRights += int(Market().ExRights(stock).size());
    }
    EXPECT_GT(limitDays, 10);
    EXPECT_GT(suspensions, 5);
    EXPECT_GT(exRights, 100);
}

// Looks only at large bonuses, whose step cannot be mistaken for an ordinary day's move. With a
// bonus of 0.5 and no cash, a close of 9000 gives a reference of 6000; even a 10 % rise to 6600 is
// 0.73 of the old close, under the 0.8 checked below.
TEST(HistoryAnswer, AnExRightsDateStepsTheUnadjustedPrices)
{
    int checked = 0;
    for (size_t s = 0; s < 20; ++s) {
        const auto& stock = FirstOf(kxtest::SecurityKind::AShare, s);
        const std::vector<DayRecord>& bars = Market().DailyBars(stock);
        for (const kxtest::ExRightsEvent& event : Market().ExRights(stock)) {
            if (event.bonusPerShare < 0.5)
                continue;
            // Finds the first bar on or after the event, which relies on the bars being in
            // ascending date order.
            const auto after = std::find_if(bars.begin(), bars.end(),
                                            [&](const DayRecord& bar) { return bar.date >= event.date; });
            // The first two conditions must come before the date is read and before the previous
            // bar is used, since either end of the series lacks one of them. A different date
            // means the share had no bar on the event's day, so the one-day limit says nothing
            // about it.
            if (after == bars.begin() || after == bars.end() || after->date != event.date)
                continue;
            // The day's reference is the previous close less the cash, over the
            // shares after the bonus; the day moves at most 10 % from it.
            const double reference = ((after - 1)->close - event.cashPerShare) / (1 + event.bonusPerShare);
            // The extra half percent over the 10 % limit leaves room for prices being rounded.
            EXPECT_NEAR(after->close / reference, 1.0, 0.105) << event.date;
            EXPECT_LT(after->close, (after - 1)->close * 0.8) << event.date;
            ++checked;
        }
    }
    // Events are skipped above, so this makes sure the loop did not pass merely by checking
    // nothing.
    EXPECT_GT(checked, 5);
}

// The series is the daily bars plus today's, size() + 1 in all, and a start counts back from the
// newest. Skipping size() - 4 bars therefore leaves five, however many are asked for, which is the
// count expected near the end.
TEST(HistoryAnswer, TheAnswerHoldsTheAskedWindowAsThirtyTwoByteBars)
{
    const auto& stock = FirstOf(kxtest::SecurityKind::AShare, 3);
    const kxtest::MarketAnswers answers(Market());
    const std::vector<DayRecord>& bars = Market().DailyBars(stock);
    const std::string request = BarRequest(stock.code, 0x0010, 1, 20, 100);
    const std::string answer = answers.Answer(request, 240);
    // Twenty bytes come before the bars: the request's first 16, echoed back, and a four-byte
    // count.
    ASSERT_EQ(answer.size(), 20u + 32 * 100);
    EXPECT_EQ(answer.compare(0, 16, request, 0, 16), 0);
    EXPECT_EQ(At<int32_t>(answer, 16), 100);
    // The series ends with today's bar, so the window ending 20 bars
    // before the newest starts 119 daily bars back.
    const DayRecord& first = bars[bars.size() - 119];
    // The fields are four bytes each in the order date, open, high, low, close, amount, volume.
    // They take 28 of a bar's 32 bytes; the last four are not checked.
    EXPECT_EQ(At<int32_t>(answer, 20 + 0), first.date);
    EXPECT_EQ(At<int32_t>(answer, 20 + 4), first.open);
    EXPECT_EQ(At<int32_t>(answer, 20 + 8), first.high);
    EXPECT_EQ(At<int32_t>(answer, 20 + 12), first.low);
    EXPECT_EQ(At<int32_t>(answer, 20 + 16), first.close);
    EXPECT_EQ(At<int32_t>(answer, 20 + 20), first.amount);
    EXPECT_EQ(At<uint32_t>(answer, 20 + 24), first.volume);
    // Bar 99 begins at byte 3188. Start 0 is today's bar, which the daily bars lack, so start 20
    // is the daily bar 20 places from their end.
    EXPECT_EQ(At<int32_t>(answer, 20 + 32 * 99), bars[bars.size() - 20].date) << "newest bar of the window";

    // The newest bar is the trading day so far, in lots and thousands of yuan.
    const std::string today = answers.Answer(BarRequest(stock.code, 0x0010, 1, 0, 1), 120);
    const kxtest::MinuteQuote quote = Market().QuoteAt(stock, 120);
    ASSERT_EQ(At<int32_t>(today, 16), 1);
    EXPECT_EQ(At<int32_t>(today, 20 + 0), kDate);
    EXPECT_EQ(At<int32_t>(today, 20 + 4), quote.open);
    EXPECT_EQ(At<int32_t>(today, 20 + 8), quote.high);
    EXPECT_EQ(At<int32_t>(today, 20 + 12), quote.low);
    EXPECT_EQ(At<int32_t>(today, 20 + 16), quote.now);
    EXPECT_EQ(At<int32_t>(today, 20 + 20), int32_t(quote.amount * kxtest::kBarAmountPerYuan));
    // The quote counts shares and the bar counts lots of 100.
    EXPECT_EQ(At<uint32_t>(today, 20 + 24), quote.volume / 100);

    // Asking past the oldest bar gives what there is; an unknown code none.
    EXPECT_EQ(At<int32_t>(answers.Answer(BarRequest(stock.code, 0x0010, 1, int32_t(bars.size()) - 4, 100), 240), 16),
              5);
    // Only the code's text changes, the market type stays. The answer must still reach its count
    // field and hold zero there, not come back empty.
    StockCode unknown = stock.code;
    unknown.code[0] = 'X';
    EXPECT_EQ(At<int32_t>(answers.Answer(BarRequest(unknown, 0x0010, 1, 0, 100), 240), 16), 0);
}

// Longer bars must neither lose nor double a day, which the volume totals show; the last close
// must follow the clock's minute.
TEST(HistoryAnswer, WeeksAndMinutesAreMadeFromTheSameDays)
{
    const auto& stock = FirstOf(kxtest::SecurityKind::AShare, 5);
    const kxtest::MarketAnswers answers(Market());
    const std::vector<DayRecord>& days = Market().DailyBars(stock);
    const std::vector<DayRecord> weeks = answers.KLineSeries(stock, 0x0010, 7, 240);
    ASSERT_GT(weeks.size(), 500u);
    ASSERT_LT(weeks.size(), 530u);
    // Starts from today's bar because the daily bars end the day before, while the current week
    // includes today. The sums are 64-bit since ten years of 32-bit volumes may not fit 32 bits.
    uint64_t dayVolume = Market().TodayBar(stock, 240).volume, weekVolume = 0;
    for (const DayRecord& day : days)
        dayVolume += day.volume;
    for (const DayRecord& week : weeks)
        weekVolume += week.volume;
    EXPECT_EQ(weekVolume, dayVolume) << "the daily bars and today's";
    EXPECT_EQ(weeks.back().close, Market().QuoteAt(stock, 240).now);
    // The month the history begins in and the current month both get a bar, so ten years from
    // January to January give 121, not 120.
    EXPECT_EQ(answers.KLineSeries(stock, 0x0010, 30, 240).size(), size_t(kxtest::kHistoryYears * 12 + 1));

    // Five-minute bars: ten past days of 48 and today's up to the minute.
    const std::vector<DayRecord> fives = answers.KLineSeries(stock, 0x0030, 1, 60);
    // A day of 240 minutes makes 48 five-minute bars, and a clock at minute 60 makes 12 for today.
    ASSERT_EQ(fives.size(), 10u * 48 + 12);
    EXPECT_EQ(fives[47].close, days[days.size() - 10].close) << "a past day ends at its close";
    EXPECT_EQ(fives.back().close, Market().QuoteAt(stock, 60).now);
    const std::vector<DayRecord> ones = answers.KLineSeries(stock, 0x00C0, 0, 240);
    EXPECT_EQ(ones.size(), 11u * 240);
}

// Minute bars carry the quote server's minute keys, (year - 2010) x 10^8 +
// MMDDhhmm, ascending also across the turn of 2011 to 2012, where a key
// counted from 1990 no longer fits 32 bits.
TEST(HistoryAnswer, MinuteBarsCarryTheServersMinuteKeys)
{
    // For 20240105 at 9:35 this is 1400000000 + 1050000 + 935 = 1401050935, which fits a signed
    // 32-bit integer.
    const auto key = [](int32_t date, int hhmm) { return (date / 10000 - 2010) * 100000000 + date % 10000 * 10000 + hhmm; };
    // The ten days before 20120106 reach back into 2011, so this date covers the turn of the year;
    // the other covers the shared market's date.
    for (const int32_t tradingDate : {20120106, kDate}) {
        const SyntheticMarket market({.seed = 17, .securities = 20, .tradingDate = tradingDate});
        const kxtest::SyntheticSecurity& stock = market.Securities().front();
        const std::vector<DayRecord>& days = market.DailyBars(stock);
        const std::vector<DayRecord> fives = kxtest::MarketAnswers(market).KLineSeries(stock, 0x0030, 1, 240);
        ASSERT_EQ(fives.size(), 11u * 48) << tradingDate;
        for (size_t day = 0; day < 11; ++day) {
            // Days 0 to 9 are the last ten daily bars, oldest first; day 10 is the trading day,
            // which has no daily bar.
            const int32_t date = day < 10 ? days[days.size() - 10 + day].date : tradingDate;
            // A bar is keyed by the minute it ends: the day's first one carries 9:35, the last
            // 15:00.
            EXPECT_EQ(fives[day * 48].date, key(date, 935)) << date;
            EXPECT_EQ(fives[day * 48 + 47].date, key(date, 1500)) << date;
        }
        for (size_t i = 1; i < fives.size(); ++i)
            ASSERT_LT(fives[i - 1].date, fives[i].date) << tradingDate << " bar " << i;
    }
}

TEST(MinuteTrendAnswer, TheMinuteChartReadsTodaysMinutesUpToTheClock)
{
    const auto& stock = FirstOf(kxtest::SecurityKind::AShare, 2);
    std::string request(28, '\0');
    StoreAt<uint16_t>(request, 0, 0x0301);
    StoreAt<int16_t>(request, 16, 1);
    StoreAt(request, 20, stock.code);
    const std::string answer = kxtest::MarketAnswers(Market()).Answer(request, 90);
    // At minute 90 there are 91 records, since minute 0 has one of its own.
    ASSERT_EQ(answer.size(), 156u + 8 * 91);
    EXPECT_EQ(At<int16_t>(answer, 16), 91);
    EXPECT_EQ(At<int32_t>(answer, 44 + 12), Market().QuoteAt(stock, 90).now) << "the quote body's latest price";

    MinuteSeries series;
    DayBlock day;
    MinuteSecurity security{stock.code.marketType, stock.prevClose, 0, false};
    MinuteDataPath path(series, day, security);
    const auto* bytes = reinterpret_cast<const uint8_t*>(answer.data());
    ASSERT_TRUE(path.ApplyMinuteAnswer(bytes, answer.size(), 241).applied);
    ASSERT_EQ(series.filled, 91);
    const std::vector<kxtest::SyntheticMinute>& minutes = Market().DayPath(stock);
    // Starts at 1 because the day path holds running volumes, so a minute's shares are the
    // difference from the minute before.
    for (int m = 1; m <= 90; ++m) {
        const int32_t price = series.Records()[m].price;  // a packed record: read by value
        EXPECT_EQ(price, minutes[size_t(m)].price) << m;
        EXPECT_EQ(uint32_t(series.Volumes()[m]), minutes[size_t(m)].volume - minutes[size_t(m - 1)].volume)
            << m << ": the minute's shares, as a push counts them";
    }
}

TEST(TickAnswer, TicksRunToTheClocksMinuteInEveryForm)
{
    const auto& stock = FirstOf(kxtest::SecurityKind::AShare, 4);
    const kxtest::MarketAnswers answers(Market());
    const kxtest::MinuteQuote quote = Market().QuoteAt(stock, 30);
    // countAt is where the tick count lies; the 24-byte ticks begin four bytes after it. Type
    // 0x0305 puts a quote body ahead of the count, hence the larger offset.
    struct Form {
        uint16_t type;
        size_t countAt;
    };
    for (const Form form : {Form{0x0601, 16}, Form{0x0603, 16}, Form{0x0305, 152}}) {
        SCOPED_TRACE(form.type);
        std::string request(36, '\0');
        StoreAt<uint16_t>(request, 0, form.type);
        StoreAt<int16_t>(request, 16, 1);
        StoreAt(request, 20, stock.code);
        StoreAt<uint16_t>(request, 28, 20);
        const std::string answer = answers.Answer(request, 30);
        const int32_t count = At<int32_t>(answer, form.countAt);
        ASSERT_EQ(answer.size(), form.countAt + 4 + 24 * size_t(count));
        // Minutes 0 to 30 make 31 ticks. Only 0x0603 is held to the 20 that the request carries at
        // offset 28.
        EXPECT_EQ(count, form.type == 0x0603 ? 20 : 31) << "one tick a minute";
        const size_t first = form.countAt + 4;
        const size_t last = first + 24 * size_t(count - 1);
        EXPECT_EQ(At<uint16_t>(answer, last), 30) << "minute index";
        EXPECT_EQ(At<int32_t>(answer, last + 4), quote.now);
        EXPECT_EQ(At<uint32_t>(answer, last + 8), quote.volume) << "the day's shares";
        EXPECT_EQ(At<uint32_t>(answer, last + 20), Market().TradesUpTo(stock, 30)) << "the day's trades";
        for (size_t at = first + 24; at <= last; at += 24) {
            ASSERT_GT(At<uint32_t>(answer, at + 8), At<uint32_t>(answer, at - 24 + 8)) << "the day's volume grows";
            ASSERT_EQ(At<uint32_t>(answer, at + 8) % 100, 0u) << "by whole lots";
            ASSERT_EQ(At<uint16_t>(answer, at), At<uint16_t>(answer, at - 24) + 1) << "the next minute";
        }
        if (form.type == 0x0305) {
            EXPECT_EQ(At<int32_t>(answer, 40 + 12), quote.now) << "the tick chart's quote body";
        }
    }
}

// What a push says of a minute is what the tick answer lists for it later:
// the newest tick's volume is the pushed current volume, the day's volume
// and trades agree, and a later answer keeps the earlier rows as they were.
// A futures contract counts contracts, its lot one contract, so that its
// volume moves with its price; its book stands a price step either side.
TEST(TickAnswer, APushedMinuteIsTheTickTheAnswerListsForItLater)
{
    const kxtest::MarketAnswers answers(Market());
    const auto tickRequest = [](const kxtest::SyntheticSecurity& security) {
        std::string request(36, '\0');
        StoreAt<uint16_t>(request, 0, 0x0601);
        StoreAt<int16_t>(request, 16, 1);
        StoreAt(request, 20, security.code);
        return request;
    };
    for (const auto kind : {kxtest::SecurityKind::AShare, kxtest::SecurityKind::Futures}) {
        const auto& security = FirstOf(kind, 3);
        SCOPED_TRACE(security.code.GetCodeString());
        const std::string early = answers.Answer(tickRequest(security), 100);
        const std::string later = answers.Answer(tickRequest(security), 101);
        ASSERT_EQ(At<int32_t>(later, 16), At<int32_t>(early, 16) + 1);
        // Compares from byte 20, past the header, because the count at 16 has grown by one.
        EXPECT_EQ(later.compare(20, early.size() - 20, early, 20), 0) << "the earlier rows changed";
        const size_t newest = later.size() - 24, before = newest - 24;
        const std::string pushed = answers.QuoteRecord(security.code, 101);
        const auto common = At<RealtimeCommon>(pushed, sizeof(StockCode));
        EXPECT_EQ(common.minuteIndex, At<uint16_t>(later, newest));
        // Ticks carry the day's running volume, so the minute's own trade is the difference
        // between the last two.
        EXPECT_EQ(uint32_t(common.currentVolume), At<uint32_t>(later, newest + 8) - At<uint32_t>(later, before + 8))
            << "现手 against the newest tick";
        EXPECT_EQ(At<uint32_t>(pushed, sizeof(RealtimeRecord) + 16), At<uint32_t>(later, newest + 8))
            << "the day's volume";
        // The tick's last field: a share's trades so far, a contract's open interest.
        const uint32_t extra = kind == kxtest::SecurityKind::Futures
                                   ? At<uint32_t>(pushed, sizeof(RealtimeRecord) + 20)
                                   : uint32_t(common.tradeCount);
        EXPECT_EQ(extra, At<uint32_t>(later, newest + 20));
    }

    for (const auto kind : {kxtest::SecurityKind::Futures, kxtest::SecurityKind::Foreign}) {
        const auto& contract = FirstOf(kind);
        SCOPED_TRACE(contract.code.GetCodeString());
        int moved = 0;
        for (int minute = 1; minute <= kxtest::kTradingMinutes; ++minute) {
            const auto body = At<FuturesRealtime>(answers.QuoteRecord(contract.code, minute), sizeof(RealtimeRecord));
            ASSERT_EQ(body.handSize, 1) << "one contract a lot";
            ASSERT_EQ(body.bidPrice, body.now - kxtest::TickOf(contract)) << minute;
            ASSERT_EQ(body.askPrice, body.now + kxtest::TickOf(contract)) << minute;
            moved += body.volume > Market().QuoteAt(contract, minute - 1).volume ? 1 : 0;
        }
        if (kind == kxtest::SecurityKind::Futures) {
            EXPECT_GT(moved, kxtest::kTradingMinutes * 9 / 10) << "minutes in which the contract traded";
        }
    }
}

// The minute chart's open-interest and buy/sell figures get the day's
// minutes up to the clock, each as the pushed record of that minute has it.
TEST(MinuteSidesAnswer, TheFiguresMinutesAgreeWithThePushedRecords)
{
    const kxtest::MarketAnswers answers(Market());
    struct Form {
        uint16_t type;
        kxtest::SecurityKind kind;
    };
    for (const Form form : {Form{0x060B, kxtest::SecurityKind::Futures}, Form{0x0303, kxtest::SecurityKind::AShare}}) {
        SCOPED_TRACE(form.type);
        const auto& security = FirstOf(form.kind, 2);
        std::string request(28, '\0');
        StoreAt<uint16_t>(request, 0, form.type);
        StoreAt(request, 8, security.code);
        StoreAt<int16_t>(request, 16, 1);
        StoreAt(request, 20, security.code);
        const std::string answer = answers.Answer(request, 30);
        // Open interest is one four-byte figure a minute; buy and sell volumes are two.
        const size_t width = form.type == 0x060B ? 4 : 8;
        ASSERT_EQ(At<int16_t>(answer, 16), 31);
        ASSERT_EQ(answer.size(), 20 + 31 * width);
        const size_t last = 20 + 30 * width;
        if (form.type == 0x060B) {
            const auto contract = At<FuturesRealtime>(answers.QuoteRecord(security.code, 30), sizeof(RealtimeRecord));
            EXPECT_EQ(At<int32_t>(answer, last), contract.openInterest);
        } else {
            const auto body = At<StockRealtime>(answers.QuoteRecord(security.code, 30), sizeof(RealtimeRecord));
            int32_t bids = 0, asks = 0;
            for (int level = 0; level < 5; ++level)
                bids += body.bid[level].volume, asks += body.ask[level].volume;
            EXPECT_EQ(At<int32_t>(answer, last), bids);
            EXPECT_EQ(At<int32_t>(answer, last + 4), asks);
            StoreAt<uint16_t>(request, 0, 0x060B);
            // The same request now asks for four-byte figures, so the last minute lies elsewhere:
            // last is 20 + 30 * 8 = 260, and 260 / 2 + 10 = 140 equals 20 + 30 * 4.
            EXPECT_EQ(At<int32_t>(answers.Answer(request, 30), last / 2 + 10), 0) << "a share's open interest";
        }
    }
}

// A past day's minutes run from its open to its close inside its range
// without resting on either end, and trade more at some minutes than at
// others, adding up to the day's volume.
TEST(HistoryMinuteAnswer, APastDaysMinutesWanderInsideItsRangeAndAddUpToItsVolume)
{
    const auto& stock = FirstOf(kxtest::SecurityKind::AShare);
    const std::vector<DayRecord>& bars = Market().DailyBars(stock);
    for (size_t back = 1; back <= 20; ++back) {
        const DayRecord& day = bars[bars.size() - back];
        SCOPED_TRACE(day.date);
        const std::vector<kxtest::SyntheticMinute> path = Market().PastDayPath(stock, day);
        ASSERT_EQ(path.size(), size_t(kxtest::kTradingMinutes + 1));
        EXPECT_EQ(path.front().price, day.open);
        EXPECT_EQ(path.back().price, day.close);
        int atAnEnd = 0;
        // Collects the distinct minute volumes; an even split of the day's volume would leave only
        // one or two.
        std::set<uint32_t> minuteVolumes;
        for (size_t m = 0; m < path.size(); ++m) {
            ASSERT_GE(path[m].price, day.low);
            ASSERT_LE(path[m].price, day.high);
            atAnEnd += (path[m].price == day.low || path[m].price == day.high) ? 1 : 0;
            if (m > 0)
                minuteVolumes.insert(path[m].volume - path[m - 1].volume);
        }
        EXPECT_LT(atAnEnd, kxtest::kTradingMinutes / 10) << "minutes on the day's high or low";
        EXPECT_GT(minuteVolumes.size(), 20u) << "every minute trades the same";
        // The daily bar counts lots and the path counts shares.
        EXPECT_EQ(path.back().volume, day.volume * 100u);
    }
}

TEST(OrderBookAnswer, OneSnapshotAMinuteAroundThePrice)
{
    const auto& stock = FirstOf(kxtest::SecurityKind::AShare, 6);
    std::string request(36, '\0');
    StoreAt<uint16_t>(request, 0, 0x0602);
    StoreAt<uint16_t>(request, 16, 2);
    StoreAt(request, 20, stock.code);
    StoreAt<uint16_t>(request, 30, 8);
    const std::string answer = kxtest::MarketAnswers(Market()).Answer(request, 100);
    ASSERT_EQ(answer.size(), 28u + 96 * 8);
    EXPECT_EQ(At<int32_t>(answer, 20), kDate);
    EXPECT_EQ(At<int32_t>(answer, 24), 8);
    // The last of the eight 96-byte snapshots, which is the newest one.
    const size_t last = 28 + 96 * 7;
    EXPECT_EQ(At<int16_t>(answer, last), 100);
    EXPECT_EQ(At<int32_t>(answer, last + 8), Market().QuoteAt(stock, 100).now);
    EXPECT_EQ(At<int32_t>(answer, last + 12), stock.prevClose);
    EXPECT_LT(At<int32_t>(answer, last + 16), At<int32_t>(answer, last + 8)) << "best bid under the price";
    EXPECT_GT(At<int32_t>(answer, last + 56), At<int32_t>(answer, last + 8)) << "best ask over it";

    // With this value at offset 16 the 8 still stored at offset 30 no longer limits the answer:
    // minutes 0 to 100 give 101 snapshots.
    StoreAt<uint16_t>(request, 16, 0xFFF0);
    EXPECT_EQ(At<int32_t>(kxtest::MarketAnswers(Market()).Answer(request, 100), 24), 101) << "the whole day";
}

// Sends the market's events through a file and the program's own loader, then checks that
// adjusting by the loaded list removes the steps. The loaded lists are looked up by code alone and
// so are shared by the whole process, which is why they are cleared at the end.
TEST(ExRightsFile, AdjustedBarsRunOnWhereTheUnadjustedStep)
{
    const std::string path = GetSysPath(SysPathSetting) + "fixture.PWR";
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    kx::DeleteFilePath(path);
    ASSERT_TRUE(kxtest::WriteExRightsFile(Market(), path));
    ASSERT_GT(LoadExRightFile(path), 100);

    int steps = 0;
    for (size_t s = 0; s < 20; ++s) {
        const auto& stock = FirstOf(kxtest::SecurityKind::AShare, s);
        const std::vector<kxtest::ExRightsEvent> events = Market().ExRights(stock);
        const ExRightList* list = GetExRightList(&stock.code);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), events.size());
        const std::vector<DayRecord>& bars = Market().DailyBars(stock);
        for (const kxtest::ExRightsEvent& event : events) {
            const auto after = std::find_if(bars.begin(), bars.end(),
                                            [&](const DayRecord& bar) { return bar.date >= event.date; });
            if (event.bonusPerShare < 0.5 || after == bars.begin() || after == bars.end() || after->date != event.date)
                continue;
            // Forward adjusted to today's terms, the change's day closes
            // within its price limit of the day before.
            DayRecord before = *(after - 1), on = *after;
            // Adjusts copies, because the record is changed in place and the daily bars belong to
            // the market that the other tests share.
            AdjustRecord(&before, *list, kForwardExRights, 1000, nullptr, 6);
            AdjustRecord(&on, *list, kForwardExRights, 1000, nullptr, 6);
            EXPECT_NEAR(double(on.close) / before.close, 1.0, 0.11) << stock.name << " " << event.date;
            EXPECT_LT(double(after->close) / (after - 1)->close, 0.8) << "unadjusted, the price steps down";
            ++steps;
        }
    }
    EXPECT_GT(steps, 5);
    ClearExRightData(true);
    kx::DeleteFilePath(path);
    kx::DeleteFilePath(DefaultExRightPath());
}

}  // namespace
