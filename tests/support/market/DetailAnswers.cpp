// The fixture's detail answers: order books of every class, a day's
// minutes, an index's trend, big orders, Hong Kong broker seats, finance
// reports and the transferred finance and capital-change files, each drawn
// from the synthetic market's day paths, bars and capital changes.
#include "MarketAnswers.h"

#include "AnswerBytes.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace kxtest {

namespace {

// A request with this value at offset 16 asks for all minutes up to the current one, and the count
// at offset 30 is then ignored.
constexpr uint16_t kWholeDay = 0xFFF0;

#pragma pack(push, 1)
// Goes out byte for byte, so the field order and the packing are the format. The volume and the
// book's volumes are in shares, and this is the one snapshot that repeats the previous close.
struct StockSnapshot {
    int16_t minute;
    uint16_t lot;
    uint32_t volume;
    int32_t price;
    int32_t prevClose;
    PriceVolume bid[5];
    PriceVolume ask[5];
};
// Has the two best prices and five volumes a side; the prices of the deeper levels have no field.
// The unused fields stay zero because Snapshot starts from an empty structure.
struct HongKongSnapshot {
    int16_t minute;
    uint16_t lot;
    uint32_t volume;  // shares
    int32_t price;
    int32_t unused;
    int32_t bestBid;
    int32_t bestAsk;
    uint32_t bidVolume[5];
    uint32_t askVolume[5];
    uint8_t unused2[20];
};
// The two-byte minute comes first without padding, so the next fields start at 2, 6 and 10. That
// makes 58 bytes, where natural alignment would give 60.
struct FuturesSnapshot {
    int16_t minute;
    uint32_t volume;  // contracts
    int32_t price;
    uint8_t unused[8];
    int32_t openInterest;
    int32_t bidPrice;
    uint32_t bidVolume;
    int32_t askPrice;
    uint32_t askVolume;
    int32_t referenceInterest;
    int32_t counts[4];
};
// The volume is the day's running total, except for Hong Kong, where it is the minute's own.
// RecordVolume makes that choice.
struct HistoryMinute {
    int32_t price;
    uint32_t volume;
    float indexOffset;  // the unweighted index's offset, basis points; not made here
    uint8_t unused[8];
};
struct BigOrder {
    int32_t minute;
    StockCode code;
    int32_t price;
    int32_t hands;
    int32_t trades;
};
struct SeatEntry {
    StockCode code;
    uint8_t buySide;
    uint8_t level;
    uint8_t orders;
    uint8_t unused;
};
// The date is the report year's last day as yyyymmdd, and the values keep the order in which
// FinanceFigures returns them.
struct FinanceReport {
    int32_t date;
    float values[39];
};
#pragma pack(pop)
// These structures are copied whole into the answers, so a field added or widened would move all
// the bytes after it. The checks turn such a change into a build error.
static_assert(sizeof(StockSnapshot) == 96 && sizeof(HongKongSnapshot) == 84 && sizeof(FuturesSnapshot) == 58);
static_assert(sizeof(HistoryMinute) == 20 && sizeof(BigOrder) == 24 && sizeof(SeatEntry) == 12);
static_assert(sizeof(FinanceReport) == 160);

// The opening fields every class's quote body starts with.
struct BodyHead {
    int32_t open, high, low, now;
    uint32_t volume;
};

// One snapshot of the book at minute m in the form of the security's class.
std::string Snapshot(const SyntheticSecurity& security, const std::vector<SyntheticMinute>& path, int m)
{
    const SyntheticMinute& at = path[size_t(m)];
    // The seed depends on the security and the minute alone, so a minute shows the same book in
    // each answer. The product is unsigned and may wrap around.
    const uint32_t seed = security.stream ^ uint32_t(m * 2654435761u);
    PriceVolume bid[5], ask[5];
    FillBook(bid, ask, at.price, TickOf(security), seed);
    std::string bytes;
    switch (MarketType::ClassOf(security.code.marketType)) {
    case MarketType::HongKong: {
        HongKongSnapshot snapshot{};
        snapshot.minute = int16_t(m);
        snapshot.lot = 1000;
        snapshot.volume = at.volume;
        snapshot.price = at.price;
        snapshot.bestBid = bid[0].price;
        snapshot.bestAsk = ask[0].price;
        for (int level = 0; level < 5; ++level) {
            // FillBook counts in lots and this form in shares. If the seed's low six bits are 10,
            // the best bid has (10 + 5) * 5 = 75 lots and goes out as 75000 shares.
            snapshot.bidVolume[level] = uint32_t(bid[level].volume) * 1000;
            snapshot.askVolume[level] = uint32_t(ask[level].volume) * 1000;
        }
        Append(bytes, snapshot);
        return bytes;
    }
    case MarketType::Futures: {
        FuturesSnapshot snapshot{};
        snapshot.minute = int16_t(m);
        snapshot.volume = at.volume;
        snapshot.price = at.price;
        // The same formula as OpenInterestAt, taken at the day's first minute, so the difference
        // of the two fields is the growth since then. Volumes of 300 at the start and 3000 now
        // give 50100 and 51000.
        snapshot.referenceInterest = int32_t(path.front().volume / 3 + 50000);
        snapshot.openInterest = OpenInterestAt(at.volume);
        snapshot.bidPrice = bid[0].price, snapshot.bidVolume = uint32_t(bid[0].volume);
        snapshot.askPrice = ask[0].price, snapshot.askVolume = uint32_t(ask[0].volume);
        // Four drawn figures from 0 to 499. Adding k to the seed makes each one a draw of its own.
        for (int k = 0; k < 4; ++k)
            snapshot.counts[k] = int32_t(Mix(seed + uint32_t(k)) % 500);
        Append(bytes, snapshot);
        return bytes;
    }
    default: {
        StockSnapshot snapshot{};
        snapshot.minute = int16_t(m);
        snapshot.lot = 100;
        snapshot.volume = at.volume;
        snapshot.price = at.price;
        snapshot.prevClose = security.prevClose;
        for (int level = 0; level < 5; ++level) {
            // The lot set above is 100, so a level of 75 lots goes out as 7500 shares.
            snapshot.bid[level] = {bid[level].price, bid[level].volume * snapshot.lot};
            snapshot.ask[level] = {ask[level].price, ask[level].volume * snapshot.lot};
        }
        Append(bytes, snapshot);
        return bytes;
    }
    }
}

// The day's volume a minute record carries, in the quote body's unit, or
// for Hong Kong the minute's own shares.
uint32_t RecordVolume(const SyntheticSecurity& security, const std::vector<SyntheticMinute>& path, int m)
{
    // The path holds running totals, so the minute's own volume is the difference from the minute
    // before. Totals of 500 and 800 give 300 for minute 1 in Hong Kong and 800 elsewhere; minute 0
    // has nothing to subtract.
    if (security.kind == SecurityKind::HongKong)
        return path[size_t(m)].volume - (m > 0 ? path[size_t(m - 1)].volume : 0);
    return path[size_t(m)].volume;
}

// Figures of the share capital, by their place among the 39.
constexpr size_t kTotalCapitalFigure = 2;
constexpr size_t kBSharesFigure = 6;
constexpr size_t kTradableASharesFigure = 8;

// A security's 39 finance figures of a report year: each grows from the
// security's own base at a rate of its own up to the last year; the share
// capital is the market's, the same every year.
std::array<float, 39> FinanceFigures(const SyntheticMarket& market, const SyntheticSecurity& security, int32_t year,
                                     int32_t lastYear)
{
    std::array<float, 39> figures{};
    // A yearly growth between 1.00 and 1.19, fixed for each security.
    const double growth = 1 + double(Mix(security.stream) % 20) / 100;
    for (size_t k = 0; k < figures.size(); ++k) {
        const double base = double(1 + Mix(security.stream + uint32_t(k)) % 5000);
        // The exponent is zero in the last year and negative before it, so the base is the last
        // year's figure. A base of 1000 growing by 1.10 is 1000 / 1.21, about 826, two years
        // earlier.
        figures[k] = float(base * std::pow(growth, year - lastYear));
    }
    // Must come after the loop, which fills these places with drawn figures too. Taking the
    // capital from the market keeps the reports in line with the other users of TotalCapital and
    // TradableCapital.
    figures[kTotalCapitalFigure] = float(market.TotalCapital(security));
    const bool bShares = security.kind == SecurityKind::BShare;
    figures[bShares ? kBSharesFigure : kTradableASharesFigure] = float(market.TradableCapital(security));
    // The tradable capital stands in one of the two places, and the other is cleared of its drawn
    // figure: a B share has zero at 8, other company shares have zero at 6.
    figures[bShares ? kTradableASharesFigure : kBSharesFigure] = 0;
    return figures;
}

// "curfinance.fin" as a server transfers it: a 16-byte head, then per
// security its code at 0 and the last year's 39 figures at 12.
std::string FinanceTableTransfer(const SyntheticMarket& market)
{
    // The figures end the record exactly: 12 + 39 * 4 = 168. WriteFinanceFile uses another layout,
    // so the two sets of offsets are not interchangeable.
    constexpr size_t kRecord = 168, kFiguresAt = 12;
    std::string bytes(16, '\0');
    // Dates are yyyymmdd numbers, so a trading day in 2024 makes 2023 the last year with a full
    // report.
    const int32_t lastYear = market.TradingDate() / 10000 - 1;
    for (const SyntheticSecurity& security : market.Securities()) {
        if (!IsCompanyShare(security))
            continue;
        std::string record(kRecord, '\0');
        Put(record, 0, security.code);
        Put(record, kFiguresAt, FinanceFigures(market, security, lastYear, lastYear));
        bytes += record;
    }
    return bytes;
}

// "exright.dat" as a server transfers it: per security with capital
// changes a 16-byte head (its code first), 20-byte changes (packed date,
// bonus shares, rights shares and price, cash in yuan, per share), -1.
std::string ExRightsTransfer(const SyntheticMarket& market)
{
    constexpr int32_t kEndMark = -1;
    std::string bytes;
    for (const SyntheticSecurity& security : market.Securities()) {
        const std::vector<ExRightsEvent> events = market.ExRights(security);
        // A security without changes gets no head either; a head is followed by at least one
        // change.
        if (events.empty())
            continue;
        std::string head(16, '\0');
        Put(head, 0, security.code);
        bytes += head;
        for (const ExRightsEvent& event : events) {
            // Year from bit 20, month from bit 16, day from bit 11: 20240614 becomes 0x7E867000.
            // The low eleven bits stay zero, so a packed date cannot be mistaken for the end mark
            // -1.
            const uint32_t packed = uint32_t(event.date / 10000) << 20 | uint32_t(event.date / 100 % 100) << 16 |
                                    uint32_t(event.date % 100) << 11;
            Append(bytes, packed);
            // The market keeps cash in thousandths of a yuan, so 250 goes out as 0.25. The two
            // zeros are the rights shares and their price, which these events don't have.
            const float values[4] = {float(event.bonusPerShare), 0, 0, float(event.cashPerShare) / 1000.0f};
            Append(bytes, values);
        }
        Append(bytes, kEndMark);
    }
    // A second mark where the next head would start ends the whole file. A market without any
    // changes gives these four bytes alone.
    Append(bytes, kEndMark);
    return bytes;
}

// The version file: the capital changes offered newer than a fresh
// installation's settings (which count as version 4.00.00.00), and the
// finance table fetched with every update.
constexpr const char* kDataUpdateVersionFile =
    "[version]\r\n"
    "exright.dat=4.00.00.01\r\n"
    "[EXTRA]\r\n"
    "curfinance.fin=\r\n";

}  // namespace

const SyntheticSecurity* MarketAnswers::RequestedSecurity(std::string_view request) const
{
    // The code at offset 20 counts first and the one in the header at 8 is the fallback, used when
    // the request is too short for the first or the market doesn't know it. The result is null if
    // neither is found, so callers have to check it.
    const SyntheticSecurity* security = request.size() >= 28 ? m_market.Find(ReadAt<StockCode>(request, 20)) : nullptr;
    return security ? security : m_market.Find(ReadAt<StockCode>(request, 8));
}

std::string MarketAnswers::OrderBookAnswer(std::string_view request, int minute) const
{
    const uint16_t type = ReadAt<uint16_t>(request, 0);
    const SyntheticSecurity* security = request.size() >= 32 ? RequestedSecurity(request) : nullptr;
    const uint16_t marketClass = security ? MarketType::ClassOf(security->code.marketType) : 0;
    // Each class of security has its own request type and snapshot form. A type that doesn't fit
    // the class gets an empty answer, because the reader would take the snapshots for another
    // size.
    const uint16_t classType = marketClass == MarketType::HongKong ? 0x0607
                               : marketClass == MarketType::Futures ? 0x0608
                                                                    : 0x0602;
    if (!security || type != classType)
        return EmptyAnswer(request);
    const int last = std::clamp(minute, 0, kTradingMinutes);
    const int wanted = ReadAt<uint16_t>(request, 16) == kWholeDay ? last + 1 : ReadAt<uint16_t>(request, 30);
    // Counts back from the current minute, which is included: at minute 100 with 5 wanted the
    // first is 96. More than the day has starts at 0, and none wanted puts the first past the
    // last, so the count is 0 and no snapshot follows.
    const int first = std::max(0, last + 1 - std::max(wanted, 0));
    std::string answer(request.substr(0, kHeaderSize));
    Append<int32_t>(answer, 0);
    Append<int32_t>(answer, m_market.TradingDate());
    // The count is four bytes wide in one form and two bytes plus two of filling in the others.
    // Either way the snapshots start at offset 28.
    if (type == 0x0602) {
        Append<int32_t>(answer, last + 1 - first);
    } else {
        Append<int16_t>(answer, int16_t(last + 1 - first));
        Append<int16_t>(answer, 0);
    }
    const std::vector<SyntheticMinute>& path = m_market.DayPath(*security);
    for (int m = first; m <= last; ++m)
        answer += Snapshot(*security, path, m);
    return answer;
}

std::string MarketAnswers::HistoryMinuteAnswer(std::string_view request, int minute) const
{
    constexpr size_t kCountAt = 136;
    const SyntheticSecurity* security = request.size() >= 32 ? RequestedSecurity(request) : nullptr;
    if (!security)
        return EmptyAnswer(request);
    // The key names the day: 0 or the trading date is today, a negative number counts back through
    // the daily bars with -1 for the newest, and another positive number is a date to look up.
    const int32_t key = ReadAt<int32_t>(request, 28);
    const std::vector<DayRecord>& bars = m_market.DailyBars(*security);
    const bool today = key == 0 || key == m_market.TradingDate();
    auto past = bars.end();
    // Widened before the sign change, because the smallest 32-bit number has no positive
    // counterpart. The size check keeps the step back inside the bars; a key too far back leaves
    // the day as not found.
    if (key < 0 && size_t(-int64_t(key)) <= bars.size())
        past = bars.end() + key;
    else if (key > 0)
        past = std::find_if(bars.begin(), bars.end(), [key](const DayRecord& bar) { return bar.date == key; });

    std::string answer(request.substr(0, kHeaderSize));
    // Sets the whole fixed part to zero at once. The fields put in later cover 16 to 43 and the
    // count at 136, and the minutes are appended from 140.
    answer.resize(kCountAt + 4, '\0');
    if (!today && past == bars.end())
        return answer;  // a day the market does not hold: no minutes
    // A past day is complete, while today ends at the minute asked about.
    const int last = today ? std::clamp(minute, 0, kTradingMinutes) : kTradingMinutes;
    const std::vector<SyntheticMinute> path =
        today ? m_market.DayPath(*security) : m_market.PastDayPath(*security, *past);
    BodyHead head{};
    if (today) {
        const MinuteQuote quote = m_market.QuoteAt(*security, last);
        head = {quote.open, quote.high, quote.low, quote.now, quote.volume};
    } else {
        // Daily bars count volume in lots and the body in shares, hence the factor. Today's quote
        // is in shares already.
        head = {past->open, past->high, past->low, past->close, past->volume * SharesPerLot(*security)};
    }
    // A past day's previous close is the close of the bar before it. The oldest bar has none
    // before it, so its own open takes that place and the step back is avoided.
    const int32_t previousClose = today ? security->prevClose : past == bars.begin() ? past->open : (past - 1)->close;
    Put<int32_t>(answer, 16, today ? m_market.TradingDate() : past->date);
    Put<int32_t>(answer, 20, previousClose);
    Put(answer, 24, head);
    Put<int16_t>(answer, kCountAt, int16_t(last + 1));
    for (int m = 0; m <= last; ++m)
        Append(answer, HistoryMinute{path[size_t(m)].price, RecordVolume(*security, path, m), 0.0f, {}});
    return answer;
}

namespace {

// The members' breadth at each minute of an index's day: how many stand
// above and below their previous close, how many rose and fell in the
// minute and with what volume, and their unweighted change.
struct MinuteBreadth {
    int16_t up = 0, down = 0, rising = 0, falling = 0;
    int16_t unweighted = 0;  // the members' mean change, 1/10000 of the previous close
    int32_t risingVolume = 0, fallingVolume = 0;  // lots
};

std::vector<MinuteBreadth> IndexBreadth(const SyntheticMarket& market, const SyntheticSecurity& index, int last)
{
    // One entry per minute from 0 to last, filled member by member: the outer loop takes a member
    // and the inner one adds it to all minutes. Sums of change are kept as doubles and rounded
    // once at the end, so rounding doesn't add up over many members.
    std::vector<MinuteBreadth> breadth(size_t(last + 1));
    std::vector<double> change(size_t(last + 1), 0.0);
    for (const uint32_t at : index.members) {
        const SyntheticSecurity& member = market.Securities()[at];
        const std::vector<SyntheticMinute>& path = market.DayPath(member);
        for (int m = 0; m <= last; ++m) {
            MinuteBreadth& minute = breadth[size_t(m)];
            const int32_t price = path[size_t(m)].price;
            // Minute 0 is compared with the previous close, so a jump at the opening counts as a
            // rise or fall in that minute.
            const int32_t before = m > 0 ? path[size_t(m - 1)].price : member.prevClose;
            // Running totals of shares become the minute's own lots: from 12000 to 15000 shares is
            // 30 lots.
            const int32_t lots = int32_t((path[size_t(m)].volume - (m > 0 ? path[size_t(m - 1)].volume : 0)) / 100);
            // Adds 1 or 0. A member at its previous close counts on neither side, so the two
            // counts may sum to less than the number of members.
            minute.up += price > member.prevClose;
            minute.down += price < member.prevClose;
            if (price > before)
                ++minute.rising, minute.risingVolume += lots;
            else if (price < before)
                ++minute.falling, minute.fallingVolume += lots;
            change[size_t(m)] += double(price) / member.prevClose - 1;
        }
    }
    // The mean over the members in ten-thousandths: gains of 1 and 3 per cent give 0.04 / 2 *
    // 10000 = 200. An index without members skips the loop, and with it a division by zero.
    for (int m = 0; m <= last && !index.members.empty(); ++m)
        breadth[size_t(m)].unweighted = int16_t(std::lround(change[size_t(m)] / double(index.members.size()) * 10000));
    return breadth;
}

#pragma pack(push, 1)
// Both types share this form and differ in what the counts hold: for the lead type the unweighted
// change, then members up and down; for the other a zero, then members rising and falling.
struct CountsMinute {  // 0x0702 (lead) and 0x0705 (long and short)
    int32_t price;
    uint32_t volume;
    int16_t countA, countB, countC;
    int16_t unused;
};
// The last field is the running sum of rising less falling members, not the minute's own
// difference.
struct AdlMinute {
    int32_t price;
    uint32_t volume;
    int32_t adl;
};
struct ForceMinute {
    int32_t price;
    uint32_t volume;
    int32_t buy, sell;
};
#pragma pack(pop)
static_assert(sizeof(CountsMinute) == 16 && sizeof(AdlMinute) == 12 && sizeof(ForceMinute) == 16);

}  // namespace

std::string MarketAnswers::IndexTrendAnswer(std::string_view request, int minute) const
{
    constexpr size_t kCountAt = 96;
    constexpr uint16_t kTrend = 0x0703, kLead = 0x0702, kAdl = 0x0704, kLongShort = 0x0705;
    const uint16_t type = ReadAt<uint16_t>(request, 0);
    const SyntheticSecurity* security = request.size() >= 28 ? RequestedSecurity(request) : nullptr;
    if (!security)
        return EmptyAnswer(request);
    const int last = std::clamp(minute, 0, kTradingMinutes);
    const MinuteQuote quote = m_market.QuoteAt(*security, last);
    std::string answer(request.substr(0, kHeaderSize));
    // The fixed part is 100 bytes, zero where nothing is put, and the minute records start right
    // after it.
    answer.resize(kCountAt + 4, '\0');
    // The head is read as the day (previous close, high, low) and, by the
    // index panel, as the index's body from 16: latest, volume and amount too.
    Put<int32_t>(answer, 16, security->prevClose);
    Put<int32_t>(answer, 20, quote.high);
    Put<int32_t>(answer, 24, quote.low);
    Put<int32_t>(answer, 28, quote.now);
    Put<uint32_t>(answer, 32, quote.volume);
    Put<float>(answer, 36, float(quote.amount / 100));
    Put<int16_t>(answer, kCountAt, int16_t(last + 1));
    const std::vector<SyntheticMinute>& path = m_market.DayPath(*security);
    // The plain trend needs price and volume alone, so the walk through all the members' day paths
    // is spared. The vector stays empty then, and the loop below must not index it for that type.
    const std::vector<MinuteBreadth> breadth =
        type == kTrend ? std::vector<MinuteBreadth>() : IndexBreadth(m_market, *security, last);
    int32_t adl = 0;
    for (int m = 0; m <= last; ++m) {
        const int32_t price = path[size_t(m)].price;
        const uint32_t volume = path[size_t(m)].volume;
        if (type == kTrend) {
            Append<int32_t>(answer, price);
            Append<uint32_t>(answer, volume);
            continue;
        }
        const MinuteBreadth& b = breadth[size_t(m)];
        // Carried from minute to minute: 30 rising and 10 falling, then 5 and 15, give 20 and then
        // 10. It starts from 0 each day.
        adl += b.rising - b.falling;
        // Chooses the record form by request type. A type that matches none of the named ones
        // falls through to ForceMinute, with the volumes of rising and falling members as buy and
        // sell.
        if (type == kLead)
            Append(answer, CountsMinute{price, volume, b.unweighted, b.up, b.down, 0});
        else if (type == kLongShort)
            Append(answer, CountsMinute{price, volume, 0, b.rising, b.falling, 0});
        else if (type == kAdl)
            Append(answer, AdlMinute{price, volume, adl});
        else
            Append(answer, ForceMinute{price, volume, b.risingVolume, b.fallingVolume});
    }
    return answer;
}

std::string MarketAnswers::RightValueAnswer(std::string_view request, int minute) const
{
#pragma pack(push, 1)
    // The body after the header, written in one piece. The minutes field is the index of the
    // current minute, so it is one less than the number of minutes.
    struct RightValues {
        int32_t minutes;  // traded so far minus one
        uint32_t volume;  // shares
        float amount;     // yuan
        int32_t price;
        int32_t trades;
        int32_t average[3];  // of the last 10, 20 and 50 days' closes
        int32_t monthHigh, monthLow, yearHigh, yearLow;
        int32_t unused;
    };
#pragma pack(pop)
    static_assert(sizeof(RightValues) == 52);
    const SyntheticSecurity* security = request.size() >= 28 ? RequestedSecurity(request) : nullptr;
    if (!security)
        return EmptyAnswer(request);
    const int last = std::clamp(minute, 0, kTradingMinutes);
    const MinuteQuote quote = m_market.QuoteAt(*security, last);
    // A copy, since today's bar is added at the end and the market's own history must stay as it
    // is. With today in it the list has at least one day, so the averages divide by one or more.
    std::vector<DayRecord> days = m_market.DailyBars(*security);
    days.push_back(m_market.TodayBar(*security, last));
    // The month's and the year's range both start from today's high and low, and the loop over the
    // days widens them.
    RightValues values{last, quote.volume, float(quote.amount), quote.now,
                       int32_t(m_market.TradesUpTo(*security, last)), {}, quote.high, quote.low, quote.high,
                       quote.low, 0};
    const int counts[] = {10, 20, 50};
    for (size_t k = 0; k < std::size(counts); ++k) {
        // A short history averages over the days there are: with 30 days the three averages cover
        // 10, 20 and 30.
        const size_t n = std::min(days.size(), size_t(counts[k]));
        double sum = 0;
        for (size_t i = days.size() - n; i < days.size(); ++i)
            sum += days[i].close;
        values.average[k] = int32_t(std::lround(sum / double(n)));
    }
    const int32_t monthAgo = AddDays(m_market.TradingDate(), -30), yearAgo = AddDays(m_market.TradingDate(), -365);
    for (const DayRecord& day : days) {
        // Dates as yyyymmdd compare in calendar order. The bound is exclusive, so a bar dated
        // exactly 30 days ago is left out.
        if (day.date > monthAgo)
            values.monthHigh = std::max(values.monthHigh, day.high), values.monthLow = std::min(values.monthLow, day.low);
        if (day.date > yearAgo)
            values.yearHigh = std::max(values.yearHigh, day.high), values.yearLow = std::min(values.yearLow, day.low);
    }
    std::string answer(request.substr(0, kHeaderSize));
    Append(answer, values);
    return answer;
}

std::string MarketAnswers::BigOrderAnswer(std::string_view request, int minute) const
{
    constexpr size_t kSettingsAt = 24, kSettingsBytes = 128, kMarketCountAt = 152, kMarketsAt = 156;
    if (request.size() < kMarketsAt)
        return EmptyAnswer(request);
    // The request states how many market types follow, but no more are read than its bytes hold:
    // 160 bytes have room for (160 - 156) / 2 = 2. A negative count is taken as 0.
    const size_t markets =
        std::min<size_t>(size_t(std::max(ReadAt<int32_t>(request, kMarketCountAt), 0)),
                         (request.size() - kMarketsAt) / 2);
    const int last = std::clamp(minute, 0, kTradingMinutes);
    std::vector<BigOrder> orders;
    for (size_t i = 0; i < markets; ++i) {
        const uint16_t marketType = ReadAt<uint16_t>(request, kMarketsAt + 2 * i);
        for (const SyntheticSecurity& security : m_market.Securities()) {
            if (security.code.marketType != marketType || security.kind == SecurityKind::Index)
                continue;
            // About one minute in forty of a security brings a big order.
            const std::vector<SyntheticMinute>& path = m_market.DayPath(security);
            for (int m = 1; m <= last; ++m) {
                // The draw comes from the security and the minute, so an order once reported stays
                // the same in later answers, and new minutes add to it.
                const uint32_t roll = Mix(security.stream + uint32_t(m));
                // One draw serves three figures through different quotients, which keeps them from
                // moving together. Roll 1200 passes the test and gives 100 * (2 + 0) = 200 hands
                // and 1 + 1 = 2 trades. Hands run from 200 to 3100 and trades from 1 to 20.
                if (roll % 40 == 0)
                    orders.push_back({m, security.code, path[size_t(m)].price, int32_t(100 * (2 + roll / 40 % 30)),
                                      int32_t(1 + roll / 1200 % 20)});
            }
        }
    }
    // The orders were gathered security by security and go out in time order. Being stable, the
    // sort keeps the gathering order within a minute.
    std::stable_sort(orders.begin(), orders.end(),
                     [](const BigOrder& a, const BigOrder& b) { return a.minute < b.minute; });
    std::string answer(request.substr(0, kHeaderSize));
    // The request's settings are handed back unchanged between the header and the count, which
    // therefore stands at 16 + 128 = 144.
    answer += request.substr(kSettingsAt, kSettingsBytes);
    Append<int32_t>(answer, int32_t(orders.size()));
    answer.append(reinterpret_cast<const char*>(orders.data()), orders.size() * sizeof(BigOrder));
    return answer;
}

std::string MarketAnswers::BrokerSeatAnswer(std::string_view request) const
{
    constexpr size_t kSeatsAt = 20, kSeatBytes = 4;
    std::vector<const SyntheticSecurity*> hongKong;
    for (const SyntheticSecurity& security : m_market.Securities())
        if (security.kind == SecurityKind::HongKong)
            hongKong.push_back(&security);
    // The stated number of seats is cut to those whose four bytes are in the request, and a
    // request without the fixed part has none.
    const size_t seats = request.size() < kSeatsAt
                             ? 0
                             : std::min<size_t>(ReadAt<uint16_t>(request, 16),
                                                (request.size() - kSeatsAt) / kSeatBytes);
    std::string answer(request.substr(0, kHeaderSize));
    Append<int32_t>(answer, int32_t(seats));
    for (size_t i = 0; i < seats; ++i) {
        const std::string_view seat = request.substr(kSeatsAt + kSeatBytes * i, kSeatBytes);
        // Mixing in the market's seed gives a seat the same entries each time in one market and
        // others in a market with another seed. The minute plays no part.
        const uint32_t seed = Mix(ReadAt<uint32_t>(seat, 0) ^ m_market.Options().seed);
        // Between 3 and 8 entries. Without Hong Kong stocks it must be 0, since the stock is
        // picked by a remainder of their number.
        const size_t entries = hongKong.empty() ? 0 : 3 + seed % 6;
        answer += seat;
        Append<int32_t>(answer, int32_t(entries));
        for (size_t e = 0; e < entries; ++e) {
            const uint32_t roll = Mix(seed + uint32_t(e));
            // Separate bits of the draw give the side, a level from 1 to 10 and 1 to 9 orders. For
            // the draw 0x300 that is side 1, level 2 and one order.
            Append(answer, SeatEntry{hongKong[roll % hongKong.size()]->code, uint8_t(roll >> 8 & 1),
                                     uint8_t(1 + (roll >> 9) % 10), uint8_t(1 + (roll >> 13) % 9), 0});
        }
    }
    return answer;
}

std::string MarketAnswers::FinanceAnswer(std::string_view request) const
{
    const SyntheticSecurity* security = request.size() >= 28 ? RequestedSecurity(request) : nullptr;
    if (!security || !IsCompanyShare(*security))
        return EmptyAnswer(request);
    std::string answer(request.substr(0, kHeaderSize));
    Append<int16_t>(answer, int16_t(kHistoryYears));
    Append<int16_t>(answer, 0);
    const int32_t lastYear = m_market.TradingDate() / 10000 - 1;
    // Oldest year first, ending with the year before the trading date, so the number of reports
    // matches the count written above.
    for (int32_t year = lastYear - kHistoryYears + 1; year <= lastYear; ++year) {
        FinanceReport report{};
        report.date = year * 10000 + 1231;
        const std::array<float, 39> figures = FinanceFigures(m_market, *security, year, lastYear);
        std::copy(figures.begin(), figures.end(), report.values);
        Append(answer, report);
    }
    return answer;
}

bool WriteFinanceFile(const SyntheticMarket& market, const std::string& path)
{
    if (kx::FileExists(path))
        return true;
    // The figures end the record here as well: 10 + 39 * 4 = 166. Head bytes and the gaps around
    // the code stay zero.
    constexpr size_t kHead = 8, kRecord = 166, kCodeAt = 4, kFiguresAt = 10;
    std::string bytes(kHead, '\0');
    const int32_t lastYear = market.TradingDate() / 10000 - 1;
    for (const SyntheticSecurity& security : market.Securities()) {
        if (!IsCompanyShare(security))
            continue;
        std::string record(kRecord, '\0');
        // Replaces as many bytes as it puts in, zeros included, so the record keeps its length and
        // the figures stay at their offset. The market type is not stored.
        record.replace(kCodeAt, sizeof security.code.code,
                       std::string(security.code.code, sizeof security.code.code));
        Put(record, kFiguresAt, FinanceFigures(market, security, lastYear, lastYear));
        bytes += record;
    }
    return kx::ReplaceFileAtomically(path, bytes);
}

std::string MarketAnswers::FileAnswer(std::string_view request) const
{
    // The echoed block runs from 20 to 419 and the name field, its last part, from 228 to 419. The
    // one length check below therefore covers both.
    constexpr size_t kNameAt = 228, kNameBytes = 192, kHeadFrom = 20, kHeadBytes = 400;
    if (request.size() < kHeadFrom + kHeadBytes)
        return EmptyAnswer(request);
    const std::string_view nameField = request.substr(kNameAt, kNameBytes);
    // The name ends at the first zero byte, or fills the field if there is none.
    const std::string name(nameField.substr(0, nameField.find('\0')));
    std::string data;
    if (kx::CompareNoCase(name, "curfinance.fin") == 0)
        data = FinanceTableTransfer(m_market);
    else if (kx::CompareNoCase(name, "exright.dat") == 0)
        data = ExRightsTransfer(m_market);
    else if (m_offerDataUpdate && kx::CompareNoCase(name, "clientversion.ini") == 0)
        data = kDataUpdateVersionFile;
    else
        return EmptyAnswer(request);
    std::string answer(request.substr(0, kHeaderSize));
    answer += request.substr(kHeadFrom, kHeadBytes);
    // The size counts the file's bytes alone; the zero byte added after the data is not part of
    // it.
    Append<int32_t>(answer, int32_t(data.size()));
    return answer + data + '\0';
}

}  // namespace kxtest
