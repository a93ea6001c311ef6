/*
 * Turns a raw request of the quote protocol into the bytes a server would send back, using the
 * synthetic market at a given minute. Answers takes a request, unpacks a combined packet when it
 * is one, and hands each single request to Answer, which picks a builder by the type in the first
 * two bytes. Builders commonly copy the request's 16-byte header, then append counts and packed
 * records. Quote tables, rankings, trends and pushes share QuoteRecord, so the same code and
 * minute show the same figures in each of them. A request that names no known security usually
 * gets a header with a zero count.
 */
#include "MarketAnswers.h"

#include "AnswerBytes.h"
#include "InfoSite.h"

#include <RealtimeRecords.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kxtest {

namespace {

using enum AnswerForm;

// Answer looks here only after its own type checks. At that point a Silent entry gives no bytes,
// while another form falls back to the empty answer, apart from the common push and the combined
// packet. Marking an entry Built therefore builds nothing by itself: a branch in Answer has to
// exist too.
constexpr RequestTypeEntry kRequestTypes[] = {
    {0x0000, "keep-alive", "none", Silent},
    {0x0101, "full initialisation", "the initialisation answer of the connection's markets", Built},
    {0x0102, "quote login", "login answer (sent by the connection)", Silent},
    {0x0103, "site information", "header, zero count", Empty},
    {0x0104, "urgent notice", "header, zero count", Empty},
    {0x0105, "partial initialisation", "the initialisation answer of the connection's markets", Built},
    {0x0107, "Hong Kong login", "login answer (sent by the connection)", Silent},
    {0x0108, "futures login", "login answer (sent by the connection)", Silent},
    {0x0109, "forex login", "login answer (sent by the connection)", Silent},
    {0x010A, "foreign-market login", "login answer (sent by the connection)", Silent},
    {0x010B, "information login", "login answer (sent by the connection)", Silent},
    {0x010C, "login extension", "header, zero count", Empty},
    {0x0201, "quote table of a code list", "int16 count, RealtimeRecord per code (code, common, class body)", Built},
    {0x0202, "masked quote table", "masks at 16 and 20, int32 length at 24, code and masked body values from 28",
     Built},
    {0x0203, "server ranking page", "int16 count, int16 total, RealtimeRecords of one size", Built},
    {0x0204, "combined ranking", "mask, count, minutes at 16, 16-byte records per ranking from 24", Built},
    {0x0205, "new combined ranking", "mask, count, minutes at 16, 16-byte records per ranking from 24", Built},
    {0x0209, "futures quote list", "header, zero count", Empty},
    {0x020C, "quote list extension", "header, zero count", Empty},
    {0x0301, "minute trend", "int16 count, common part, quote body, (price, volume) per minute from 156", Built},
    {0x0302, "trend overlay", "as 0x0301", Built},
    {0x0303, "buy-sell force", "int16 count at 16, per minute the bid and ask volume sums from 20", Built},
    {0x0304, "a day's minutes (history window, multi-day chart)",
     "day at 16, int16 count at 136, 20-byte minutes from 140", Built},
    {0x0305, "tick chart", "common part at 16, quote body at 40, int32 count at 152, 24-byte ticks from 156", Built},
    {0x0309, "a major index's day of minutes", "as 0x0304", Built},
    {0x0400, "after-hours analysis", "header, zero count", Empty},
    {0x0401, "file download", "header, zero count", Empty},
    {0x0402, "day and minute bars", "int32 count, 32-byte bars oldest first (DayRecord's first 32 bytes)", Built},
    {0x0501, "information index, oldest first", "the request's head and paths, int32 length, kxinfo head, entries", Built},
    {0x0502, "information index, newest first", "the request's head and paths, int32 length, kxinfo head, entries", Built},
    {0x0503, "information text", "the request's head, its texts from 36 at 32, int32 length at 416, a text from a template",
     Built},
    {0x0504, "custom information request", "as 0x0503", Built},
    {0x0505, "file transfer", "the request's head from 20 at 16, int32 length at 416, the file: curfinance.fin and "
                              "exright.dat (other files: header, zero count)", Built},
    {0x0506, "information tree", "header, zero count", Empty},
    {0x0507, "information columns", "header, zero count", Empty},
    {0x0601, "ticks of the day", "int32 count, 24-byte ticks", Built},
    {0x0602, "order book", "date at 20, int32 count at 24, 96-byte snapshots from 28", Built},
    {0x0603, "last ticks", "int32 count, the last n 24-byte ticks", Built},
    {0x0604, "ticks of a past day",
     "int32 count, 24-byte ticks of the day at 32 (all, or the wanted at 30 before the skip at 28)", Built},
    {0x0605, "index detail", "header, zero count", Empty},
    {0x0606, "right-panel values", "minute, volume, amount, price, trades, averages, highs and lows from 16", Built},
    {0x0607, "Hong Kong order book", "date at 20, int16 count at 24, 84-byte snapshots from 28", Built},
    {0x0608, "futures order book", "date at 20, int16 count at 24, 58-byte snapshots from 28", Built},
    {0x0609, "Hong Kong right-panel values", "header, zero count", Empty},
    {0x060A, "futures right-panel values", "header, zero count", Empty},
    {0x060B, "open interest", "int16 count at 16, per minute the open interest from 20", Built},
    {0x0702, "market leading indicator", "as 0x0703, 16-byte minutes with the members' breadth", Built},
    {0x0703, "index trend", "previous close, high, low at 16, int16 count at 96, (price, volume) from 100", Built},
    {0x0704, "market trend ADL", "as 0x0703, 12-byte minutes with the ADL", Built},
    {0x0705, "market trend long-short", "as 0x0703, 16-byte minutes with the rising and falling", Built},
    {0x0706, "market trend buy-sell force", "as 0x0703, 16-byte minutes with the buying and selling", Built},
    {0x0800, "finance data", "header, zero count: no layout is given, the program reads none", Empty},
    {0x0801, "latest finance data", "header, zero count: no layout is given, the program reads none", Empty},
    {0x0802, "history finance data", "int16 count at 16, 160-byte reports from 20", Built},
    {0x0803, "ex-rights data", "header, zero count: no layout is given, the program reads none", Empty},
    {0x0805, "Hong Kong broker seats", "int32 seat count at 16, per seat: code, int32 count, 12-byte entries", Built},
    {0x0901, "big orders", "the request's 128 bytes at 16, int32 count at 144, 24-byte orders from 148", Built},
    {0x0903, "keep-alive", "none", Silent},
    {0x0904, "test packet", "none", Silent},
    {0x0905, "the library's keep-alive (heartbeat on)", "none", Silent},
    {0x0A01, "common push of a code list", "int32 count, RealtimeRecord per code, pushed on the clock", Built},
    {0x0A02, "compact push", "int16 count at 16, 32-byte records (code, price, volume, amount, breadth) from 20", Built},
    {0x0A03, "requested push", "int32 count, RealtimeRecord per code", Built},
    {0x0A05, "broker push", "int32 count, per Hong Kong stock a 20-byte head and 8-byte broker items", Built},
    {0x0A06, "Hong Kong tick push", "header, zero count", Empty},
    {0x0A08, "commentary push", "header, zero count", Empty},
    {0x0B01, "finance report increments", "header, zero count", Empty},
    {0x0B30, "account request of a home page form", "header, zero count", Empty},
    {0x0C06, "published information item", "none (the submission is taken)", Silent},
    {0x8FFE, "combined packet of requests", "combined answer of the parts' answers", Built},
};

// The codes follow the 16-byte header, an int16 count and two more bytes.
constexpr size_t kCodesAt = 20;

// Only the market type and the first character are looked at; the remaining characters do not
// matter.
bool IsEmptyCode(const StockCode& code) { return code.marketType == 0 && code.code[0] == '\0'; }

template <class Body>
std::string BodyBytes(const Body& body)
{
    // The struct's memory is sent as it is, so Body has to be a packed plain struct whose layout
    // is the wire layout.
    return std::string(reinterpret_cast<const char*>(&body), sizeof body);
}

// An index counts its amount in hundreds of yuan.
constexpr double kIndexAmountPerYuan = 0.01;

// How many of an index's members stand above and below their previous close
// at the minute, and of how many.
#pragma pack(push, 1)
struct MemberBreadth {
    // Six packed bytes, copied as one block into an index's body at kIndexBreadthAt.
    int16_t up = 0, down = 0, total = 0;
};
#pragma pack(pop)
// Members at their previous close count in the total only: of five members with two up and one
// down, the result is 2, 1, 5. A security without members gives three zeros, which is why
// CompactPushAnswer can call this for all kinds.
MemberBreadth MembersAt(const SyntheticMarket& market, const SyntheticSecurity& index, int minute)
{
    MemberBreadth breadth;
    for (const uint32_t at : index.members) {
        // members holds positions in Securities(), not codes, so reordering that list would change
        // which securities an index counts.
        const SyntheticSecurity& member = market.Securities()[at];
        const int32_t now = market.QuoteAt(member, minute).now;
        breadth.up += now > member.prevClose;
        breadth.down += now < member.prevClose;
    }
    breadth.total = int16_t(index.members.size());
    return breadth;
}
// Where an index's body holds its breadth.
constexpr size_t kIndexBreadthAt = 24;

// Each kind has its own body layout, and ReadRankedQuote must read back the same layout for the
// same kind. Bodies start zeroed, so a field not set here goes out as zero. An index's breadth is
// left out because it needs the whole market; QuoteRecord adds it.
std::string ClassBody(const SyntheticSecurity& security, const MinuteQuote& quote, int minute)
{
    const uint32_t hands = quote.volume / 100;
    // The seed depends only on the security and the minute, so asking twice gives the same order
    // book. The multiplication is unsigned and wraps by design of the type.
    const uint32_t seed = security.stream ^ uint32_t(minute * 2654435761u);
    switch (security.kind) {
    case SecurityKind::Index: {
        IndexRealtime body{};
        body.open = quote.open, body.high = quote.high, body.low = quote.low, body.now = quote.now;
        body.volume = quote.volume;  // an index's path counts lots
        body.amount = float(quote.amount * kIndexAmountPerYuan);
        // Made up from the volume rather than summed from members: a volume of 120000 is 1200
        // hands, which gives 400 bid and 300 ask.
        body.totalBidVolume = int32_t(hands / 3);
        body.totalAskVolume = int32_t(hands / 4);
        return BodyBytes(body);
    }
    case SecurityKind::HongKong: {
        HKRealtime body{};
        body.open = quote.open, body.high = quote.high, body.low = quote.low, body.now = quote.now;
        body.volume = quote.volume;
        body.amount = float(quote.amount);
        body.bidPrice = quote.now - 1;
        body.askPrice = quote.now + 1;
        for (int level = 0; level < 5; ++level) {
            // Takes eight bits of the seed, shifted by the level, and adds one, so a level holds
            // between 1000 and 256000 and is never empty. The ask side reads eight bits further
            // up.
            body.bidVolume[level] = int32_t(((seed >> level) & 0xFF) + 1) * 1000;
            body.askVolume[level] = int32_t(((seed >> (level + 8)) & 0xFF) + 1) * 1000;
        }
        return BodyBytes(body);
    }
    case SecurityKind::Forex: {
        ForexRealtime body{};
        body.open = quote.open, body.high = quote.high, body.low = quote.low, body.now = quote.now;
        body.bidPrice = quote.now - 1, body.askPrice = quote.now + 1;
        return BodyBytes(body);
    }
    case SecurityKind::QuoteClass6: {
        Class6000Realtime body{};
        body.open = quote.open, body.high = quote.high, body.low = quote.low, body.now = quote.now;
        body.volume = quote.volume;
        PriceVolume bid[5], ask[5];
        // The full book is built first, because the body has room for a price and volume at the
        // best level, while for the other four levels only volumes are filled in, narrowed to 16
        // bits.
        FillBook(bid, ask, quote.now, TickOf(security), seed);
        body.bidPrice = bid[0].price, body.bidVolume = bid[0].volume;
        body.askPrice = ask[0].price, body.askVolume = ask[0].volume;
        for (int level = 1; level < 5; ++level) {
            body.bidLevels[level - 1].volume = uint16_t(bid[level].volume);
            body.askLevels[level - 1].volume = uint16_t(ask[level].volume);
        }
        return BodyBytes(body);
    }
    case SecurityKind::QuoteClass7: {
        Class7000Realtime body{};
        body.open = quote.open, body.high = quote.high, body.low = quote.low, body.now = quote.now;
        body.amount = float(quote.amount);
        body.bidPrice = quote.now - TickOf(security), body.askPrice = quote.now + TickOf(security);
        body.referencePrice = security.prevClose;
        return BodyBytes(body);
    }
    case SecurityKind::Futures:
    case SecurityKind::Foreign: {
        FuturesRealtime body{};
        body.open = quote.open, body.high = quote.high, body.low = quote.low, body.now = quote.now;
        body.volume = quote.volume;
        // Derived from the volume alone. DayTicks and MinuteSidesAnswer call the same function, so
        // the three agree at a given minute.
        body.openInterest = OpenInterestAt(quote.volume);
        // Both volumes lie between 1 and 50. A seed of 1234 gives 1234 % 50 + 1 = 35 for the bid
        // and 24 % 50 + 1 = 25 for the ask.
        body.bidPrice = quote.now - TickOf(security), body.bidVolume = int32_t(seed % 50 + 1);
        body.askPrice = quote.now + TickOf(security), body.askVolume = int32_t(seed / 50 % 50 + 1);
        body.prevSettlement = security.prevClose;
        // The limits lie five percent either side of the previous close, in whole price units:
        // 3000 gives 3150 and 2850.
        body.upperLimit = security.prevClose + security.prevClose / 20;
        body.lowerLimit = security.prevClose - security.prevClose / 20;
        // Prices are in thousandths, hence the factor: an amount of 6000 over a volume of 2000
        // gives 3000. Before the first trade the volume is 0, and the current price stands in to
        // avoid dividing by it.
        body.averagePrice = quote.volume ? int32_t(std::lround(quote.amount * 1000 / quote.volume)) : quote.now;
        // Volumes count contracts, so one contract is the lot.
        body.handSize = 1;
        return BodyBytes(body);
    }
    default: {
        StockRealtime body{};
        body.open = quote.open, body.high = quote.high, body.low = quote.low, body.now = quote.now;
        // The body counts shares, as the program divides by the board lot.
        body.handSize = 100;
        body.volume = quote.volume;
        body.amount = float(quote.amount);
        // The price step is 1 for a fund and 10 for the other kinds that end up here.
        FillBook(body.bid, body.ask, quote.now, security.kind == SecurityKind::Fund ? 1 : 10, seed);
        for (int level = 0; level < 5; ++level) {
            // Brings the book into shares like the day's volume: a level of 12 lots goes out as
            // 1200.
            body.bid[level].volume *= body.handSize;
            body.ask[level].volume *= body.handSize;
        }
        return BodyBytes(body);
    }
    }
}

#pragma pack(push, 1)
// Sent as raw memory, so the order and size of the fields are the wire format, which the assertion
// below guards. DayTicks does not set second, so it goes out as 0.
struct Tick {
    uint16_t minuteIndex;
    uint8_t side;
    uint8_t second;
    int32_t price;
    uint32_t volume;  // the day's, in the body's unit
    int32_t bid;
    int32_t ask;
    uint32_t extra;  // the day's trades; a contract's open interest
};
#pragma pack(pop)
static_assert(sizeof(Tick) == 24);

// One tick a minute, as the pushes see the market: the minute's trades
// taken together at the minute's price, so that a tick list built from
// pushes and one answered later hold the same rows.
std::vector<Tick> DayTicks(const SyntheticMarket& market, const SyntheticSecurity& security,
                           const std::vector<SyntheticMinute>& path, int last)
{
    // The path must hold at least last + 1 minutes, and the result has exactly one tick for each
    // of them. Volume and trade count run up over the day instead of being the minute's own.
    std::vector<Tick> ticks;
    const int32_t tick = TickOf(security);
    uint32_t trades = 0;
    for (int m = 0; m <= last; ++m) {
        const SyntheticMinute& end = path[size_t(m)];
        // Minute 0 has no predecessor and is compared with itself, which gives it side 1.
        const SyntheticMinute& start = path[size_t(std::max(m - 1, 0))];
        trades += uint32_t(market.TradesInMinute(security, m));
        Tick snapshot{};
        snapshot.minuteIndex = uint16_t(m);
        snapshot.price = end.price;
        snapshot.volume = end.volume;
        // An unchanged price counts as side 1, the same as a rise.
        snapshot.side = uint8_t(end.price >= start.price ? 1 : 2);
        snapshot.bid = end.price - tick;
        snapshot.ask = end.price + tick;
        const bool contract = security.kind == SecurityKind::Futures || security.kind == SecurityKind::Foreign;
        snapshot.extra = contract ? uint32_t(OpenInterestAt(end.volume)) : trades;
        ticks.push_back(snapshot);
    }
    return ticks;
}

// The time key of a minute bar as the quote server sends it: years from 2010
// (from 1990 before 2010), month, day, hour, minute. From 2010 on it fits a
// signed 32-bit key until 2031.
int32_t MinuteBarTime(int32_t date, int minuteOfDay)
{
    const int32_t year = date / 10000;
    const int32_t base = year >= 2010 ? 2010 : 1990;
    // Worked through for 20240102 at minute 571 (09:31): 14 * 100000000 + 102 * 10000 + 900 + 31 =
    // 1401020931.
    return (year - base) * 100000000 + date % 10000 * 10000 + minuteOfDay / 60 * 100 + minuteOfDay % 60;
}

// The clock minute at the end of minute index m of the trading day.
int MinuteOfDay(int index) { return index <= 120 ? 570 + index : 780 + (index - 120); }

// Days of the week, month, season or year that a daily bar falls in.
int32_t GroupOf(int32_t date, int16_t period)
{
    switch (period) {
    // Adding 3 moves the boundary to Monday: day 3, a Sunday, gives 6 / 7 = 0, and day 4, a
    // Monday, gives 7 / 7 = 1.
    case 7: return (DayNumber(date) + 3) / 7;  // weeks from Monday; 1970-01-01 was a Thursday
    case 30: return date / 100;
    // The year followed by a quarter from 0 to 3: 20240516 gives 20240 + (5 - 1) / 3 = 20241.
    case 90: return date / 10000 * 10 + (date / 100 % 100 - 1) / 3;
    case 360: return date / 10000;
    // Another period makes each date its own group, so daily bars stay unmerged.
    default: return date;
    }
}

// The bars must arrive oldest first: open is kept from the first one, while close and date are
// taken from the latest.
void Merge(DayRecord& into, const DayRecord& bar)
{
    into.high = std::max(into.high, bar.high);
    into.low = std::min(into.low, bar.low);
    into.close = bar.close;
    into.volume += bar.volume;
    // The sum is formed in 64 bits and held at INT32_MAX, because the field is a signed 32-bit
    // integer.
    into.amount = int32_t(std::min<int64_t>(int64_t(into.amount) + bar.amount, INT32_MAX));
    into.date = bar.date;  // a grouped bar carries its last day
}

// Minute bars of n minutes over one day's path, up to a minute index, in
// lots of the path's volume.
void AppendMinuteBars(std::vector<DayRecord>& bars, const std::vector<SyntheticMinute>& path, uint32_t lot,
                      int32_t date, int n, int lastIndex)
{
    // A bar appears only once its last minute is reached: with n = 5 and lastIndex 13 there are
    // bars ending at 5 and 10, and minutes 11 to 13 are not shown yet. n must be positive, or the
    // loop would not advance.
    for (int end = n; end <= lastIndex; end += n) {
        DayRecord bar{};
        // A bar opens at the price of the minute that closed the bar before it, so neighbouring
        // bars share that minute and leave no gap between them.
        bar.open = path[size_t(end - n)].price;
        bar.high = bar.low = bar.open;
        for (int m = end - n + 1; m <= end; ++m) {
            bar.high = std::max(bar.high, path[size_t(m)].price);
            bar.low = std::min(bar.low, path[size_t(m)].price);
        }
        bar.close = path[size_t(end)].price;
        // The path's volumes run up over the day, so the bar's own share is a difference: 20000 at
        // its end less 12000 at its start, in lots of 100, is 80.
        bar.volume = (path[size_t(end)].volume - path[size_t(end - n)].volume) / lot;
        const double yuan = path[size_t(end)].amount - path[size_t(end - n)].amount;
        // Capped while still a double, since converting a value beyond the int32 range is
        // undefined.
        bar.amount = int32_t(std::min(yuan * kBarAmountPerYuan, double(INT32_MAX)));
        bar.date = MinuteBarTime(date, MinuteOfDay(end));
        bar.extraPrice = kNoExtraPrice;
        bars.push_back(bar);
    }
}

}  // namespace

std::span<const RequestTypeEntry> FixtureRequestTypes() { return kRequestTypes; }

const RequestTypeEntry* FindFixtureRequestType(uint16_t type)
{
    const auto found = std::find_if(std::begin(kRequestTypes), std::end(kRequestTypes),
                                    [type](const RequestTypeEntry& entry) { return entry.type == type; });
    // An unknown type gives null, which callers have to check. The pointer refers to the static
    // table and stays valid for the whole run.
    return found == std::end(kRequestTypes) ? nullptr : found;
}

// Time is measured on the steady clock from construction, so setting the system's clock does not
// move the trading day.
TradingClock::TradingClock(int startMinuteOfDay, double speed)
    : m_start(startMinuteOfDay), m_speed(speed), m_started(std::chrono::steady_clock::now())
{
}

int TradingClock::MinuteIndexAt(double minuteOfDay)
{
    // Maps the clock to the minute index, with fractions cut off: 571.5 gives 1, the lunch break
    // from 690 to 780 gives 120, 781 gives 121, and 900 or later gives 240. Before the open the
    // index is 0.
    constexpr double kMorningOpen = 570, kMorningClose = 690, kAfternoonOpen = 780, kAfternoonClose = 900;
    if (minuteOfDay <= kMorningOpen)
        return 0;
    if (minuteOfDay < kMorningClose)
        return int(minuteOfDay - kMorningOpen);
    if (minuteOfDay < kAfternoonOpen)
        return 120;
    return int(std::min(minuteOfDay, kAfternoonClose) - kAfternoonOpen) + 120;
}

int TradingClock::MinuteIndex() const
{
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    // m_movedOn counts in trading-clock minutes and is not scaled by the speed. Elapsed seconds
    // are: at speed 60, one real second moves the clock on by one minute.
    return MinuteIndexAt(m_start + m_movedOn + elapsed * m_speed / 60.0);
}

std::vector<StockCode> MarketAnswers::RequestCodes(std::string_view request)
{
    std::vector<StockCode> codes;
    const int16_t stated = ReadAt<int16_t>(request, 16);
    // The count is signed, so a negative one is treated like zero.
    if (stated <= 0 || request.size() < kCodesAt)
        return codes;
    // The stated count is capped by the codes that really fit: a 44-byte request stating 5 holds
    // (44 - 20) / 8 = 3. Bytes left over after the last whole code are ignored.
    const size_t count = std::min<size_t>(size_t(stated), (request.size() - kCodesAt) / sizeof(StockCode));
    for (size_t i = 0; i < count; ++i)
        codes.push_back(ReadAt<StockCode>(request, kCodesAt + i * sizeof(StockCode)));
    return codes;
}

// Writes the code, the common part and the body of the code's class, in that order.
// ReadRankedQuote, MinuteTrendAnswer and TickAnswer pick the record apart by these sizes.
std::string MarketAnswers::QuoteRecord(const StockCode& code, int minute) const
{
    std::string record;
    Append(record, code);
    RealtimeCommon common{};
    const SyntheticSecurity* security = m_market.Find(code);
    // An unknown code still gets a record of its class's length, filled with zeros, so a table
    // keeps one row per requested code and the rows after it stay aligned.
    if (!security) {
        Append(record, common);
        record.append(size_t(GetRealTimeDataLength(&code, 0)), '\0');
        return record;
    }
    const MinuteQuote quote = m_market.QuoteAt(*security, minute);
    const MinuteQuote before = m_market.QuoteAt(*security, minute - 1);
    // Volumes in the body's own unit (shares; an index's lots), the outer
    // part in whole lots so that outer and inner add up to the day's volume.
    common.minuteIndex = uint16_t(std::clamp(minute, 0, kTradingMinutes));
    const uint32_t lot = SharesPerLot(*security);
    // The day's volume less that of the minute before, which leaves what was traded in this
    // minute.
    common.currentVolume = int32_t(quote.volume - before.volume);
    // Dividing by the lot first cuts to whole lots: 12345 shares in lots of 100 are 123 lots, 123
    // * 52 / 100 = 63, so outer is 6300 and inner takes the remaining 6045.
    common.outerVolume = int32_t(quote.volume / lot * 52 / 100 * lot);
    common.innerVolume = int32_t(quote.volume) - common.outerVolume;
    common.tradeCount = int32_t(m_market.TradesUpTo(*security, minute));
    Append(record, common);
    std::string body = ClassBody(*security, quote, minute);
    if (security->kind == SecurityKind::Index) {
        const MemberBreadth breadth = MembersAt(m_market, *security, minute);
        // Overwrites six bytes of the finished body, so the index body must reach at least to byte
        // 30.
        std::memcpy(body.data() + kIndexBreadthAt, &breadth, sizeof breadth);
    }
    return record + body;
}

// Comes in two shapes. Normally the records follow each other at their own lengths, and a reader
// must work out each length from the code. With an empty code in front, they are padded to one
// common length.
std::string MarketAnswers::QuoteTableAnswer(std::string_view request, int minute) const
{
    if (request.size() < kCodesAt)
        return {};
    const std::vector<StockCode> codes = RequestCodes(request);
    std::string answer(request.substr(0, kHeaderSize));
    Append<int16_t>(answer, int16_t(codes.size()));
    Append<int16_t>(answer, 0);
    // An empty first code only marks a heading when further codes follow; alone it is answered as
    // an ordinary unknown code.
    const bool headingSlot = codes.size() > 1 && IsEmptyCode(codes.front());
    if (!headingSlot) {
        for (const StockCode& code : codes)
            answer += QuoteRecord(code, minute);
        return answer;
    }
    std::vector<std::string> records;
    size_t stride = 0;
    // Starts after the heading slot, which gets no record of its own although the count above
    // includes it.
    for (size_t i = 1; i < codes.size(); ++i) {
        records.push_back(QuoteRecord(codes[i], minute));
        stride = std::max(stride, records.back().size());
    }
    for (std::string& record : records) {
        // Padding is possible only after the loop above, when the longest record is known. The
        // added zeros come at the end, so the field offsets within a record do not move.
        record.resize(stride, '\0');
        answer += record;
    }
    return answer;
}

namespace {

// What a ranking compares: the figures of a security's quote record, read
// back from the record the table fills its row from.
struct RankedQuote {
    double open = 0, high = 0, low = 0, now = 0, volume = 0, amount = 0;
    double current = 0, outer = 0, inner = 0;
    double bidPrice = 0, bidVolume = 0, askPrice = 0, askVolume = 0, bidSum = 0, askSum = 0;
};

// The record must come from QuoteRecord for this same security, as the kind decides which layout
// is read. Ranking on the sent bytes keeps the order of rows in line with the figures shown in
// them.
RankedQuote ReadRankedQuote(const SyntheticSecurity& security, std::string_view record)
{
    constexpr size_t kBodyAt = sizeof(RealtimeRecord);
    const auto common = ReadAt<RealtimeCommon>(record, sizeof(StockCode));
    RankedQuote q;
    // These four reads rely on the class bodies beginning with open, high, low and now as 32-bit
    // integers. A body with another beginning would need its own case.
    q.open = ReadAt<int32_t>(record, kBodyAt), q.high = ReadAt<int32_t>(record, kBodyAt + 4);
    q.low = ReadAt<int32_t>(record, kBodyAt + 8), q.now = ReadAt<int32_t>(record, kBodyAt + 12);
    q.current = common.currentVolume, q.outer = common.outerVolume, q.inner = common.innerVolume;
    switch (security.kind) {
    case SecurityKind::Forex: {
        const auto body = ReadAt<ForexRealtime>(record, kBodyAt);
        q.bidPrice = body.bidPrice, q.askPrice = body.askPrice;
        break;
    }
    case SecurityKind::Futures:
    case SecurityKind::Foreign: {
        const auto body = ReadAt<FuturesRealtime>(record, kBodyAt);
        q.volume = body.volume;
        // The body has a single level, so the sum over the book equals the best level's volume.
        q.bidPrice = body.bidPrice, q.bidVolume = q.bidSum = body.bidVolume;
        q.askPrice = body.askPrice, q.askVolume = q.askSum = body.askVolume;
        break;
    }
    case SecurityKind::HongKong: {
        const auto body = ReadAt<HKRealtime>(record, kBodyAt);
        q.volume = body.volume, q.amount = body.amount;
        q.bidPrice = body.bidPrice, q.bidVolume = body.bidVolume[0];
        q.askPrice = body.askPrice, q.askVolume = body.askVolume[0];
        for (int level = 0; level < 5; ++level)
            q.bidSum += body.bidVolume[level], q.askSum += body.askVolume[level];
        break;
    }
    case SecurityKind::Index: {
        const auto body = ReadAt<IndexRealtime>(record, kBodyAt);
        q.volume = body.volume, q.amount = body.amount;
        // An index has no book. Its totals stand for both the best level and the sum, and its bid
        // and ask prices stay 0.
        q.bidSum = q.bidVolume = body.totalBidVolume, q.askSum = q.askVolume = body.totalAskVolume;
        break;
    }
    case SecurityKind::QuoteClass6:
    // Volume, amount and book figures stay 0 for these two kinds, so they rank as zero in fields
    // built on them.
    case SecurityKind::QuoteClass7:
        break;
    // Reads the same layout that ClassBody writes in its own default case. A kind that gets its
    // own body there needs a case here as well.
    default: {
        const auto body = ReadAt<StockRealtime>(record, kBodyAt);
        q.volume = body.volume, q.amount = body.amount;
        q.bidPrice = body.bid[0].price, q.bidVolume = body.bid[0].volume;
        q.askPrice = body.ask[0].price, q.askVolume = body.ask[0].volume;
        for (int level = 0; level < 5; ++level)
            q.bidSum += body.bid[level].volume, q.askSum += body.ask[level].volume;
        break;
    }
    }
    return q;
}

// The value a report field ranks a security by; a field the market holds no
// figure for ranks every security alike, so they come in code order.
}  // namespace

std::string MarketAnswers::MinuteSidesAnswer(std::string_view request, int minute) const
{
    constexpr uint16_t kOpenInterest = 0x060B;
    const SyntheticSecurity* security = RequestedSecurity(request);
    if (!security)
        return EmptyAnswer(request);
    // Clamping keeps the loop inside the trading day. The answer has last + 1 entries, because
    // minute 0 counts too.
    const int last = std::clamp(minute, 0, kTradingMinutes);
    const bool openInterest = ReadAt<uint16_t>(request, 0) == kOpenInterest;
    // Only a contract has an open interest: the other securities' minutes hold none.
    const bool contract = security->kind == SecurityKind::Futures || security->kind == SecurityKind::Foreign;
    std::string answer(request.substr(0, kHeaderSize));
    // Leaves the count's place at 16 and two zero bytes after it, so that the entries start at 20.
    answer.resize(20, '\0');
    Put<int16_t>(answer, 16, int16_t(last + 1));
    for (int m = 0; m <= last; ++m) {
        if (openInterest) {
            // Open interest takes one int32 per minute, against two for bid and ask sums, so the
            // request's type also decides the size of an entry.
            Append<int32_t>(answer, contract ? OpenInterestAt(m_market.QuoteAt(*security, m).volume) : 0);
            continue;
        }
        const RankedQuote q = ReadRankedQuote(*security, QuoteRecord(security->code, m));
        // The sums cover the book as it stood in that minute, since the quote record is rebuilt
        // for each one; with five levels a side they add up all five.
        Append<int32_t>(answer, int32_t(q.bidSum));
        Append<int32_t>(answer, int32_t(q.askSum));
    }
    return answer;
}

namespace {

// Several figures can be asked for under more than one field number, and those cases share a line.
// Ratios are plain fractions, not percentages: a price of 11000 over a previous close of 10000
// gives 0.1.
double RankValue(int field, const SyntheticMarket& market, const SyntheticSecurity& security, const RankedQuote& q)
{
    const double prev = security.prevClose;
    // A zero whole gives 0 instead of an infinity or a NaN. A NaN would also break the ordering
    // that the sort in RankingAnswer depends on.
    const auto ratio = [](double part, double whole) { return whole != 0 ? part / whole : 0; };
    switch (field) {
    case 10048: case 10154: return q.open;
    case 10049: case 10170: return q.now;
    // Without a current price the change is 0, instead of a fall by the whole previous close.
    case 10050: case 10177: return q.now ? q.now - prev : 0;
    case 10051: case 10171: return q.volume;
    case 10052: case 10175: return q.current;
    case 10053: case 10156: return q.high;
    case 10054: case 10157: return q.low;
    case 10055: case 10061: case 10158: return q.bidPrice;
    case 10056: case 10063: case 10159: return q.askPrice;
    case 10057: case 10178: return q.now ? ratio(q.now - prev, prev) : 0;
    case 10059: case 10155: return prev;
    case 10062: case 10160: return q.bidVolume;
    case 10064: case 10161: return q.askVolume;
    case 10065: return q.inner;
    case 10066: return q.outer;
    case 10067: return q.amount;
    case 10069: return ratio(q.amount, q.volume);
    case 10070: return ratio(q.high - q.low, prev);
    case 10071: return ratio(q.bidSum - q.askSum, q.bidSum + q.askSum);
    // Lies between -1 and 1 for non-negative sums: 300 bid against 100 ask gives 200 / 400 = 0.5.
    case 10072: return q.bidSum - q.askSum;
    case 10122: return ratio(q.volume, market.TradableCapital(security));
    default: return 0;
    }
}

// The securities a quote request selects: with selector 0x800 the codes
// listed from listAt (uint16 count at countAt), else those of the
// selector's market type.
std::vector<const SyntheticSecurity*> SelectedSecurities(const SyntheticMarket& market, std::string_view request,
                                                        uint16_t selector, size_t countAt, size_t listAt)
{
    constexpr uint16_t kListedCodes = 0x800;
    std::vector<const SyntheticSecurity*> selected;
    // The market type has to match exactly; the selector is not treated as a set of flags. The
    // result follows the order of Securities().
    if (selector != kListedCodes) {
        for (const SyntheticSecurity& security : market.Securities())
            if (security.code.marketType == selector)
                selected.push_back(&security);
        return selected;
    }
    if (request.size() < listAt)
        return selected;
    // Held to the eight-byte codes that fit behind listAt, whatever the request states.
    const size_t count = std::min<size_t>(ReadAt<uint16_t>(request, countAt), (request.size() - listAt) / 8);
    // Codes the market does not know are dropped, and the rest keep the request's order. A code
    // listed twice is selected twice.
    for (size_t i = 0; i < count; ++i)
        if (const SyntheticSecurity* security = market.Find(ReadAt<StockCode>(request, listAt + 8 * i)))
            selected.push_back(security);
    return selected;
}

}  // namespace

std::string MarketAnswers::RankingAnswer(std::string_view request, int minute) const
{
    constexpr size_t kListAt = 36;
    // The fixed fields reach up to 36, where the code list begins, so the direct read of byte 26
    // below stays inside the request.
    if (request.size() < kListAt)
        return EmptyAnswer(request);
    const uint16_t marketCode = ReadAt<uint16_t>(request, 20);
    // A negative start or page size is raised to 0 before it becomes unsigned; otherwise it would
    // turn into a huge number.
    const size_t first = size_t(std::max<int16_t>(ReadAt<int16_t>(request, 22), 0));
    const size_t wanted = size_t(std::max<int16_t>(ReadAt<int16_t>(request, 24), 0));
    const bool descending = request[26] != 0;
    const int field = ReadAt<int32_t>(request, 28);

    const std::vector<const SyntheticSecurity*> listed = SelectedSecurities(m_market, request, marketCode, 32, kListAt);
    std::vector<std::pair<double, const SyntheticSecurity*>> ranked;
    for (const SyntheticSecurity* security : listed) {
        // The whole selection is ranked, not just the page, since a security's place is known only
        // after comparing it with the others.
        const RankedQuote quote = ReadRankedQuote(*security, QuoteRecord(security->code, minute));
        ranked.emplace_back(RankValue(field, m_market, *security, quote), security);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [descending](const auto& a, const auto& b) {
        // Equal values fall back to the code, ascending in both directions, so paging stays steady
        // between requests. Securities whose code characters are equal keep the order of the
        // selection, thanks to the stable sort.
        if (a.first != b.first)
            return descending ? a.first > b.first : a.first < b.first;
        return std::memcmp(a.second->code.code, b.second->code.code, sizeof a.second->code.code) < 0;
    });

    std::vector<std::string> records;
    size_t stride = 0;
    // Writes the page only: with 12 ranked, first 10 and wanted 5, it takes places 10 and 11. A
    // start beyond the end gives no records, while the total still tells how many there are.
    for (size_t i = first; i < std::min(ranked.size(), first + wanted); ++i) {
        records.push_back(QuoteRecord(ranked[i].second->code, minute));
        stride = std::max(stride, records.back().size());
    }
    std::string answer(request.substr(0, kHeaderSize));
    Append<int16_t>(answer, int16_t(records.size()));
    // The total counts the ranked securities, not the rows of this page, and is capped to fit its
    // int16.
    Append<int16_t>(answer, int16_t(std::min<size_t>(ranked.size(), INT16_MAX)));
    for (std::string& record : records) {
        record.resize(stride, '\0');
        answer += record;
    }
    return answer;
}

std::string MarketAnswers::MaskedQuoteTableAnswer(std::string_view request, int minute) const
{
    constexpr size_t kCodeListAt = 32;
    constexpr int kMaskBits = 32;
    // Both masks, the selector at 28 and the code count at 30 lie before 32, so this one check
    // covers them.
    if (request.size() < kCodeListAt)
        return EmptyAnswer(request);
    const uint32_t bodyMask = ReadAt<uint32_t>(request, 20);
    const uint32_t extraMask = ReadAt<uint32_t>(request, 24);
    const uint16_t selector = ReadAt<uint16_t>(request, 28);
    std::string records;
    // Unknown codes get no row here, unlike in the quote table, so a reader has to match rows by
    // their code and not by position.
    for (const SyntheticSecurity* security : SelectedSecurities(m_market, request, selector, 30, kCodeListAt)) {
        const std::string body = ClassBody(*security, m_market.QuoteAt(*security, minute), minute);
        Append(records, security->code);
        // Bit k stands for the four bytes at 4 * k of the class body: bit 3 reads offset 12, the
        // current price. A bit beyond the end of a shorter body adds a zero instead of nothing, so
        // rows of different classes stay equally wide.
        for (int bit = 0; bit < kMaskBits; ++bit)
            if (bodyMask & (1u << bit))
                Append<int32_t>(records, size_t(bit + 1) * 4 <= body.size() ? ReadAt<int32_t>(body, size_t(bit) * 4) : 0);
        // No values exist behind this mask, but its bits still take their places. A row is 8 bytes
        // plus 4 per set bit of both masks: three and one set bits give 24.
        for (int bit = 0; bit < kMaskBits; ++bit)
            if (extraMask & (1u << bit))
                Append<int32_t>(records, 0);
    }
    std::string answer(request.substr(0, kHeaderSize));
    Append<uint32_t>(answer, bodyMask);
    Append<uint32_t>(answer, extraMask);
    // States the records' length in bytes. The number of rows follows from it and the row width.
    Append<uint32_t>(answer, uint32_t(records.size()));
    return answer + records;
}

std::string MarketAnswers::InfoTextAnswer(std::string_view request) const
{
    constexpr size_t kTitleAt = 164, kTitleBytes = 64, kRequestSize = 420;
    // InfoAnswerHead copies request bytes up to 420, so a shorter request must not get that far.
    if (request.size() < kRequestSize)
        return EmptyAnswer(request);
    const std::string_view titleField = request.substr(kTitleAt, kTitleBytes);
    const std::string title(titleField.substr(0, titleField.find('\0')));
    std::string text = "【" + (title.empty() ? std::string("本机演示资讯") : title) + "】\r\n";
    if (const SyntheticSecurity* security = m_market.Find(ReadAt<StockCode>(request, 8))) {
        // Taken at the end of the trading day, so the text does not change while the clock runs.
        const MinuteQuote quote = m_market.QuoteAt(*security, kTradingMinutes);
        text += security->name + "（" + security->code.GetCodeString() + "）\r\n";
        text += "公司概况：本公司为演示市场中的一家企业，所有数据均由种子生成，仅供开发与测试。\r\n";
        // Puts the price together digit by digit, cutting to two decimals: 12345 becomes 12, then
        // 3, then 4, which reads 12.34.
        text += "最近收盘：" + std::to_string(security->prevClose / 1000) + "." +
                std::to_string(security->prevClose % 1000 / 100) + std::to_string(security->prevClose % 100 / 10) +
                "元；今日成交：" + std::to_string(quote.volume / 100) + "手。\r\n";
        text += "历次分红送转：" + std::to_string(m_market.ExRights(*security).size()) + "次。\r\n";
    } else {
        text += "本机演示站点的资讯内容，由模板生成。\r\n";
    }
    // The head is 416 bytes long, so the length appended next lands at 416 and the text at 420.
    std::string answer = InfoAnswerHead(request);
    Append<int32_t>(answer, int32_t(text.size()));
    return answer + text;
}

std::string MarketAnswers::TickAnswer(std::string_view request, int minute) const
{
    constexpr uint16_t kPastDayTicks = 0x0604, kAllTicks = 0xFFFF;
    const uint16_t type = ReadAt<uint16_t>(request, 0);
    const SyntheticSecurity* security = RequestedSecurity(request);
    if (!security)
        return EmptyAnswer(request);
    int last = std::clamp(minute, 0, kTradingMinutes);
    // Held as a copy, because a request for a past day replaces it further down.
    std::vector<SyntheticMinute> path = m_market.DayPath(*security);
    // A past day (0x0604): the date at 32, today when below 1.
    const int32_t day = type == kPastDayTicks ? ReadAt<int32_t>(request, 32) : 0;
    // Asking for today's date by number is the same as giving none: it ends at the current minute.
    // A date for which there is no daily bar gets the empty answer.
    if (day > 0 && day != m_market.TradingDate()) {
        const std::vector<DayRecord>& bars = m_market.DailyBars(*security);
        const auto bar =
            std::find_if(bars.begin(), bars.end(), [day](const DayRecord& record) { return record.date == day; });
        if (bar == bars.end())
            return EmptyAnswer(request);
        path = m_market.PastDayPath(*security, *bar);
        // A past day is over, so its ticks run to the close whatever the clock says.
        last = kTradingMinutes;
    }
    std::vector<Tick> ticks = DayTicks(m_market, *security, path, last);
    if (type == 0x0603) {
        // A request too short to hold the count asks for 0 ticks, and the erase below then removes
        // them all. A count above the number of ticks keeps the whole list.
        const size_t wanted = request.size() >= 30 ? ReadAt<uint16_t>(request, 28) : 0;
        ticks.erase(ticks.begin(), ticks.end() - std::ptrdiff_t(std::min(wanted, ticks.size())));
    }
    // 0x0604 with a skip at 28 (0xFFFF: all): the wanted ones at 30 before
    // the newest skipped.
    if (type == kPastDayTicks && ReadAt<uint16_t>(request, 28) != kAllTicks) {
        // Both numbers count back from the newest tick. With 241 ticks, skip 40 and wanted 100,
        // end is 201 and begin is 101, so ticks 101 to 200 are sent. The limits keep either from
        // going below zero.
        const size_t end = ticks.size() - std::min<size_t>(ReadAt<uint16_t>(request, 28), ticks.size());
        const size_t begin = end - std::min<size_t>(ReadAt<uint16_t>(request, 30), end);
        ticks = std::vector<Tick>(ticks.begin() + std::ptrdiff_t(begin), ticks.begin() + std::ptrdiff_t(end));
    }
    std::string answer(request.substr(0, kHeaderSize));
    if (type == 0x0305) {
        const std::string record = QuoteRecord(security->code, last);
        answer.resize(152, '\0');
        // Puts the record without its code at 16, so the common part starts there and the body at
        // 40. Replacing may lengthen the string when the record is long, which is why it is cut to
        // 152 again: the count has to land exactly there.
        answer.replace(16, record.size() - sizeof(StockCode), record, sizeof(StockCode));
        answer.resize(152, '\0');
    }
    Append<int32_t>(answer, int32_t(ticks.size()));
    answer.append(reinterpret_cast<const char*>(ticks.data()), ticks.size() * sizeof(Tick));
    return answer;
}

std::string MarketAnswers::MinuteTrendAnswer(std::string_view request, int minute) const
{
    constexpr size_t kCommonAt = 20, kBodyAt = 44, kRecordsAt = 156;
    // The code at 20 wins when the request is long enough and the market knows it; otherwise the
    // one at 8 is tried.
    const SyntheticSecurity* security = request.size() >= 28 ? m_market.Find(ReadAt<StockCode>(request, 20)) : nullptr;
    if (!security)
        security = m_market.Find(ReadAt<StockCode>(request, 8));
    if (!security)
        return EmptyAnswer(request);
    const int last = std::clamp(minute, 0, kTradingMinutes);
    const std::string record = QuoteRecord(security->code, last);
    std::string answer(request.substr(0, kHeaderSize));
    // Fixes the place of the first minute before anything is filled in. Shorter class bodies leave
    // zeros in between.
    answer.resize(kRecordsAt, '\0');
    Put<int16_t>(answer, 16, int16_t(last + 1));
    answer.replace(kCommonAt, sizeof(RealtimeCommon), record, sizeof(StockCode), sizeof(RealtimeCommon));
    // At most 112 bytes of the body fit between 44 and 156. Both this copy and the one above
    // replace equal lengths, so the string does not grow.
    const size_t body = std::min<size_t>(record.size() - sizeof(RealtimeRecord), kRecordsAt - kBodyAt);
    answer.replace(kBodyAt, body, record, sizeof(RealtimeRecord), body);
    const std::vector<SyntheticMinute>& path = m_market.DayPath(*security);
    const bool ownVolume = security->kind == SecurityKind::HongKong;
    for (int m = 0; m <= last; ++m) {
        // Hong Kong stocks get each minute's own volume, the others the day's running volume: a
        // path of 500, 800 goes out as 500, 300 for the former and 500, 800 for the latter.
        const uint32_t volume = path[size_t(m)].volume - (ownVolume && m > 0 ? path[size_t(m - 1)].volume : 0);
        Append<int32_t>(answer, path[size_t(m)].price);
        Append<uint32_t>(answer, volume);
    }
    return answer;
}

std::vector<DayRecord> MarketAnswers::KLineSeries(const SyntheticSecurity& security, uint16_t dataKind,
                                                 int16_t period, int minute) const
{
    // A data kind that is neither of the two minute kinds is treated as daily. Both branches
    // return bars oldest first, which KLineAnswer relies on when it cuts out a range.
    constexpr uint16_t kDayKind = 0x0010, kMinuteKind = 0x0030, kOneMinuteKind = 0x00C0;
    constexpr int kMinuteDays = 10;
    const std::vector<DayRecord>& days = m_market.DailyBars(security);
    std::vector<DayRecord> bars;
    if (dataKind == kDayKind || (dataKind != kMinuteKind && dataKind != kOneMinuteKind)) {
        // The trading day so far is the newest bar, so that pushes update it.
        const auto add = [&](const DayRecord& day) {
            // Only neighbours are compared, so the daily bars must be in date order. A date gap
            // inside a week or month does not split its bar.
            if (!bars.empty() && GroupOf(bars.back().date, period) == GroupOf(day.date, period))
                Merge(bars.back(), day);
            else
                bars.push_back(day);
        };
        std::for_each(days.begin(), days.end(), add);
        // Goes through the same grouping, so today joins the running week or month instead of
        // opening a bar of its own.
        add(m_market.TodayBar(security, minute));
        return bars;
    }
    // The period counts steps of five minutes: 3 gives 15-minute bars, and a value below 1 is
    // taken as 1, which also keeps n positive for AppendMinuteBars.
    const int n = dataKind == kOneMinuteKind ? 1 : std::max<int>(period, 1) * 5;
    const uint32_t lot = SharesPerLot(security);
    // The ten latest past days are built in full, and today follows up to the current minute. Each
    // day is cut separately, so no bar spans a night.
    for (size_t i = days.size() > kMinuteDays ? days.size() - kMinuteDays : 0; i < days.size(); ++i)
        AppendMinuteBars(bars, m_market.PastDayPath(security, days[i]), lot, days[i].date, n, kTradingMinutes);
    AppendMinuteBars(bars, m_market.DayPath(security), lot, m_market.TradingDate(), n,
                     std::clamp(minute, 0, kTradingMinutes));
    return bars;
}

std::string MarketAnswers::KLineAnswer(std::string_view request, int minute) const
{
    constexpr size_t kRecord = 32;
    // The second code field ends at byte 40, so from here on all fixed fields can be read.
    if (request.size() < 40)
        return EmptyAnswer(request);
    const SyntheticSecurity* security = m_market.Find(ReadAt<StockCode>(request, 8));
    if (!security)
        security = m_market.Find(ReadAt<StockCode>(request, 32));
    if (!security)
        return EmptyAnswer(request);
    const std::vector<DayRecord> series =
        KLineSeries(*security, ReadAt<uint16_t>(request, 30), ReadAt<int16_t>(request, 20), minute);
    // Skip and wanted count back from the newest bar, which is how a chart loads older history.
    // With 300 bars, skip 50 and wanted 100, end is 250 and begin 150.
    const size_t skip = size_t(std::max<int32_t>(ReadAt<int32_t>(request, 24), 0));
    const size_t wanted = ReadAt<uint16_t>(request, 28);
    const size_t end = series.size() - std::min(skip, series.size());
    const size_t begin = end - std::min(wanted, end);
    std::string answer(request.substr(0, kHeaderSize));
    Append<int32_t>(answer, int32_t(end - begin));
    // Sends the first 32 bytes of each DayRecord and leaves out whatever follows in the struct, so
    // those leading fields are wire format.
    for (size_t i = begin; i < end; ++i)
        answer.append(reinterpret_cast<const char*>(&series[i]), kRecord);
    return answer;
}

// Has no request to copy a header from, so the header is zero except for the type. Codes the
// market does not know are left out, and the count covers only the records written.
std::string MarketAnswers::PushAnswer(const std::vector<StockCode>& codes, int minute) const
{
    std::string answer(kHeaderSize, '\0');
    std::memcpy(answer.data(), &kCommonPushType, sizeof kCommonPushType);
    std::string records;
    int32_t count = 0;
    for (const StockCode& code : codes)
        if (m_market.Find(code)) {
            records += QuoteRecord(code, minute);
            ++count;
        }
    Append<int32_t>(answer, count);
    return answer + records;
}

namespace {

#pragma pack(push, 1)
// The 32 bytes are sent as they lie in memory. now, volume and amount carry the same units as a
// quote record's body.
struct CompactRecord {
    StockCode code;
    int32_t now;
    uint32_t volume;
    float amount;
    int16_t up, down;
    int16_t valueA, valueB, valueC;
    int16_t total;
};
#pragma pack(pop)
static_assert(sizeof(CompactRecord) == 32);

}  // namespace

std::string MarketAnswers::CompactPushAnswer(const std::vector<StockCode>& codes, int minute) const
{
    std::string answer(kHeaderSize, '\0');
    std::memcpy(answer.data(), &kCompactPushType, sizeof kCompactPushType);
    std::string records;
    int16_t count = 0;
    for (const StockCode& code : codes) {
        const SyntheticSecurity* security = m_market.Find(code);
        if (!security)
            continue;
        const MinuteQuote quote = m_market.QuoteAt(*security, minute);
        // The same scaling that ClassBody applies to an index, so a push does not disagree with
        // the table it updates.
        const double amount = security->kind == SecurityKind::Index ? quote.amount * kIndexAmountPerYuan : quote.amount;
        const MemberBreadth breadth = MembersAt(m_market, *security, minute);
        // valueA, valueB and valueC are always 0 here. The breadth is zero too for a security
        // without members.
        const CompactRecord record{code, quote.now, quote.volume, float(amount), breadth.up, breadth.down, 0, 0, 0,
                                   breadth.total};
        Append(records, record);
        ++count;
    }
    Append<int16_t>(answer, count);
    // Fills bytes 18 and 19, so that the records start at 20.
    Append<int16_t>(answer, 0);
    return answer + records;
}

std::string MarketAnswers::EmptyAnswer(std::string_view request) const
{
    // A request shorter than the header is padded with zeros, so the result is 20 bytes long in
    // each case.
    std::string answer(request.substr(0, std::min(request.size(), kHeaderSize)));
    answer.resize(kHeaderSize, '\0');
    Append<int32_t>(answer, 0);
    return answer;
}

std::vector<std::string> MarketAnswers::CombinedAnswers(std::string_view request, int minute) const
{
    const size_t count = ReadAt<uint16_t>(request, kHeaderSize);
    // Behind the header come the count, one uint16 size per part, then the parts. For three parts
    // the first begins at 16 + 2 + 6 = 24.
    size_t at = kHeaderSize + 2 + 2 * count;
    // A packet that cannot hold the size table it announces is dropped as a whole.
    if (request.size() < kHeaderSize + 2 || at > request.size())
        return {};
    std::vector<std::string> parts, alone;
    for (size_t i = 0; i < count; ++i) {
        const size_t size = ReadAt<uint16_t>(request, kHeaderSize + 2 + 2 * i);
        // Compared with the bytes that remain, so the position cannot run past the end. A part
        // that is cut short ends the loop, but answers already made are still sent.
        if (size > request.size() - at)
            break;
        const std::string_view part = request.substr(at, size);
        // Moves on before the answer is looked at, so a part that gets no answer does not shift
        // the ones after it.
        at += size;
        // Answer returns nothing for a combined type, so a packet nested in another is ignored and
        // cannot recurse.
        std::string answer = Answer(part, minute);
        if (answer.empty())
            continue;
        (answer.size() <= 0xFFFF ? parts : alone).push_back(std::move(answer));
    }
    // Answers of up to 65535 bytes travel together, as their sizes are stored in 16 bits. Longer
    // ones go as messages of their own behind the combined one, so replies may arrive in another
    // order than the requests.
    if (!parts.empty()) {
        std::string combined(kHeaderSize, '\0');
        std::memcpy(combined.data(), &kCombinedType, sizeof kCombinedType);
        Append<uint16_t>(combined, uint16_t(parts.size()));
        for (const std::string& part : parts)
            Append<uint16_t>(combined, uint16_t(part.size()));
        for (const std::string& part : parts)
            combined += part;
        alone.insert(alone.begin(), std::move(combined));
    }
    return alone;
}

// Returns a list because a combined request can lead to several messages. An empty list means that
// nothing is to be sent.
std::vector<std::string> MarketAnswers::Answers(std::string_view request, int minute) const
{
    if (request.size() >= 2 && ReadAt<uint16_t>(request, 0) == kCombinedType)
        return CombinedAnswers(request, minute);
    std::string answer = Answer(request, minute);
    if (answer.empty())
        return {};
    return {std::move(answer)};
}

// Handles a single request; an empty string means no reply. Types with a builder are tested first
// and the table decides the rest, so a new builder needs its branch above the table lookup to take
// effect.
std::string MarketAnswers::Answer(std::string_view request, int minute) const
{
    if (request.size() < 2)
        return {};
    const uint16_t type = ReadAt<uint16_t>(request, 0);
    if (type == kQuoteTableType)
        return QuoteTableAnswer(request, minute);
    if (type == kKLineType)
        return KLineAnswer(request, minute);
    if (type == kMinuteTrendType || type == kOverlayTrendType)
        return MinuteTrendAnswer(request, minute);
    if (type == 0x0305 || type == 0x0601 || type == 0x0603 || type == 0x0604)
        return TickAnswer(request, minute);
    if (type == 0x0602 || type == 0x0607 || type == 0x0608)
        return OrderBookAnswer(request, minute);
    if (type == 0x0304 || type == 0x0309)
        return HistoryMinuteAnswer(request, minute);
    if (type >= 0x0702 && type <= 0x0706)
        return IndexTrendAnswer(request, minute);
    if (type == 0x0606)
        return RightValueAnswer(request, minute);
    if (type == 0x0303 || type == 0x060B)
        return MinuteSidesAnswer(request, minute);
    if (type == 0x0901)
        return BigOrderAnswer(request, minute);
    if (type == 0x0805)
        return BrokerSeatAnswer(request);
    if (type == 0x0204 || type == 0x0205)
        return CombinedRankingAnswer(request, minute);
    if (type == 0x0A05)
        return BrokerQueueAnswer(request, minute);
    if (type == 0x0802)
        return FinanceAnswer(request);
    if (type == 0x0505)
        return FileAnswer(request);
    if (type == 0x0503 || type == 0x0504)
        return InfoTextAnswer(request);
    if (IsInfoIndexRequest(request))
        return InfoIndexAnswer(m_market, request);
    if (type == kRankingType)
        return RankingAnswer(request, minute);
    if (type == kMaskedQuoteTableType)
        return MaskedQuoteTableAnswer(request, minute);
    // Both pushes can be asked for as well, with the codes read from the request as in a quote
    // table.
    if (type == kCompactPushType || type == kRequestedPushType) {
        const std::vector<StockCode> codes = RequestCodes(request);
        std::string answer = type == kCompactPushType ? CompactPushAnswer(codes, minute) : PushAnswer(codes, minute);
        // The push builders write a header with nothing but a type. Copying the request's header
        // over it lets the reply carry the caller's own header fields; a request shorter than 16
        // bytes overwrites only as much as it has.
        std::memcpy(answer.data(), request.data(), std::min(request.size(), kHeaderSize));
        return answer;
    }
    const RequestTypeEntry* entry = FindFixtureRequestType(type);
    // A push part only subscribes; a combined packet is answered by Answers.
    if (!entry || entry->form == AnswerForm::Silent || type == kCommonPushType || type == kCombinedType)
        return {};
    // Reached by known types for which no branch above matched and which are not silent. They get
    // a header with a zero count, so the requester receives a reply.
    return EmptyAnswer(request);
}

std::string DamagedAnswer(std::string answer)
{
    // Cuts half a record and one byte more off the end, so the data stops inside a record while
    // the stated count stays as it was. An answer too small to hold a record behind the code
    // offset is returned unchanged.
    if (answer.size() > kCodesAt + sizeof(RealtimeRecord))
        answer.resize(answer.size() - sizeof(RealtimeRecord) / 2 - 1);
    return answer;
}

}  // namespace kxtest
