// The quote fixture's answers: one table of the request types the program
// sends, what the fixture answers to each and with which record, and the
// builders of those answers over a synthetic market.
#pragma once

#include "SyntheticMarket.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kxtest {

enum class AnswerForm : uint8_t {
    Built,   // answered with the record named
    Empty,   // the request's header and a zero count: no layout is fixed for it here
    Silent,  // nothing is sent back (keep-alives, logins answered by the connection)
};

struct RequestTypeEntry {
    uint16_t type;
    const char* asks;    // what the program asks for
    const char* answer;  // the answer record
    AnswerForm form;
};

// Every request type the program sends; a type the program sends that is
// missing here fails the fixture's tests.
std::span<const RequestTypeEntry> FixtureRequestTypes();
const RequestTypeEntry* FindFixtureRequestType(uint16_t type);

constexpr uint16_t kQuoteTableType = 0x0201;
constexpr uint16_t kCommonPushType = 0x0A01;
constexpr uint16_t kRequestedPushType = 0x0A03;
constexpr uint16_t kCompactPushType = 0x0A02;
constexpr uint16_t kCombinedType = 0x8FFE;
constexpr uint16_t kKLineType = 0x0402;
constexpr uint16_t kMinuteTrendType = 0x0301;
// An overlaid security's minutes, answered as its own minute trend.
constexpr uint16_t kOverlayTrendType = 0x0302;
constexpr uint16_t kRankingType = 0x0203;
constexpr uint16_t kMaskedQuoteTableType = 0x0202;

// The fixture's trading clock: a clock time that runs from a start time at
// a chosen speed, read as the minute index of the trading day.
class TradingClock {
public:
    explicit TradingClock(int startMinuteOfDay = 9 * 60 + 30, double speed = 1.0);
    // 0 = 09:30 (and before), 120 = 11:30 to 13:00, 240 = 15:00 and after.
    int MinuteIndex() const;
    static int MinuteIndexAt(double minuteOfDay);
    // Time passes at once, as if the market had run on for the minutes.
    void MoveOn(int minutes) { m_movedOn += minutes; }

private:
    int m_start;
    double m_speed;
    std::chrono::steady_clock::time_point m_started;
    std::atomic<int> m_movedOn{0};  // read by the serving threads
};

class MarketAnswers {
public:
    // With offerDataUpdate the version file "clientversion.ini" offers an
    // update, so that a client fetches the finance table and the capital
    // changes with it; without, it offers nothing.
    explicit MarketAnswers(const SyntheticMarket& market, bool offerDataUpdate = false)
        : m_market(market), m_offerDataUpdate(offerDataUpdate)
    {
    }

    // The answer to one request at the given minute of the trading day;
    // empty when nothing is to be sent.
    std::string Answer(std::string_view request, int minute) const;
    // The frames that answer a request: for a combined packet one combined
    // answer of its parts' answers, and on their own the answers too long
    // for a combined answer's 16-bit part lengths.
    std::vector<std::string> Answers(std::string_view request, int minute) const;

    // Quote table: the request's header, its count as sent, then one record
    // per listed code. A request whose first slot is empty (a table's
    // heading row) gets a record for each slot after it, all of one size, so
    // that the records divide the answer evenly by count - 1.
    std::string QuoteTableAnswer(std::string_view request, int minute) const;
    // Today's minutes (0x0301): the request's header, int16 count at 16, the
    // common part at 20, the quote body at 44 (112 bytes held), then per
    // minute from 156 its price and the day's volume so far in the body's
    // unit (Hong Kong: the minute's own volume), from the open to the minute.
    std::string MinuteTrendAnswer(std::string_view request, int minute) const;
    // Ticks of the day up to the minute (0x0601: all; 0x0603: the last n
    // asked at 28; 0x0305: the tick chart with the common part at 16, the
    // quote body at 40 and the count at 152): int32 count, 24-byte ticks
    // (minute index, side, second, price, day volume in the body's unit,
    // bid, ask, trades so far).
    std::string TickAnswer(std::string_view request, int minute) const;
    // Order book snapshots, one a minute, the last n asked at 30 or with
    // 0xFFF0 at 16 the whole day, from 28 after the request's header and the
    // date at 20: 0x0602 a Shanghai or Shenzhen security, int32 count at 24,
    // 96-byte snapshots (minute, lot, day volume, price, previous close,
    // five bids, five asks; volumes in shares); 0x0607 Hong Kong, int16 count at 24, 84 bytes
    // (minute, lot, day volume in shares, price, best bid and ask, five bid
    // and five ask volumes); 0x0608 futures, int16 count at 24, 58 bytes
    // (minute, day volume, price, open interest, level-one bid and ask, the
    // reference open interest, four counts).
    std::string OrderBookAnswer(std::string_view request, int minute) const;
    // A day's minutes (0x0304; 0x0309 for the two major indices): the key
    // at 28 is 0 for today up to the minute, -n the n-th trading day back,
    // or a date. From 16 the day (date, previous close, the quote body's
    // open, high, low, latest and volume), int16 count at 136, from 140
    // 20-byte records (price, the day's volume in the body's unit, Hong
    // Kong: the minute's own). An unknown day is answered with a zero count.
    std::string HistoryMinuteAnswer(std::string_view request, int minute) const;
    // An index's minutes today (0x0703): previous close at 16, the day's
    // high, low, latest, volume and amount (hundreds of yuan, a float) at 20
    // to 36, int16 count at 96, from 100 (price, the day's volume in lots)
    // per minute up to the minute. The index pages' forms add the members'
    // breadth to each minute: 0x0702 (lead) int16 unweighted change in
    // 1/10000 of the previous close, members above and below their previous
    // close; 0x0705 (long and short) two bytes, the members that rose and
    // fell in the minute; 0x0704 int32 ADL, the running sum of those two's
    // difference; 0x0706 (force) int32 lots of the rising and of the falling.
    std::string IndexTrendAnswer(std::string_view request, int minute) const;
    // Today's minutes of one figure of the minute chart, up to the minute:
    // 0x060B a contract's open interest (int32; 0 for other securities), 0x0303 the buy and sell
    // sides (the sums of the five bid and of the five ask volumes, as the
    // quote body holds them); int16 count at 16, values from 20.
    std::string MinuteSidesAnswer(std::string_view request, int minute) const;
    // The right panel's values of a security (0x0606, its code at 20): the
    // request's header, then from 16 the minute index, the day's volume
    // (shares), amount (yuan, a float), latest price and trades so far, the
    // 10-, 20- and 50-day average closes, the month's and the year's highs
    // and lows (today's bar included) and four zero bytes.
    std::string RightValueAnswer(std::string_view request, int minute) const;
    // The big orders of a market today up to the minute (0x0901): the
    // request's 128 bytes from 24 at 16, int32 count at 144, 24-byte orders
    // from 148 (minute, code, price, hands, trades) oldest first.
    std::string BigOrderAnswer(std::string_view request, int minute) const;
    // Hong Kong broker seats (0x0805) for the seat codes listed from 20
    // (count at 16): int32 block count at 16, then per seat its code, int32
    // entry count and 12-byte entries (code, side, queue level, orders, 0).
    std::string BrokerSeatAnswer(std::string_view request) const;
    // Finance reports (0x0802): int16 count at 16, 160-byte records from 20
    // (report date, 39 figures), a year-end report for each of ten years.
    std::string FinanceAnswer(std::string_view request) const;
    // A file transfer (0x0505) of the file named at 228: the request's header,
    // its bytes from 20 at 16 (the file's state, key, title and name), int32
    // length at 416, the file from 420 and a zero byte. The market's finance
    // table "curfinance.fin" (a 16-byte head, 168-byte records: code, 39
    // figures at 12), capital changes "exright.dat" and, when an update is
    // offered, the version file are made here; other files are answered with
    // a zero count.
    std::string FileAnswer(std::string_view request) const;
    // A server-ranked page (0x0203): the request's header, int16 records at
    // 16, int16 ranking total at 18, then the page's quote records, all of
    // one size, from 20: the securities of the market code at 20 (0x800: the
    // codes listed from 36) ranked by the field at 28 (descending when byte
    // 26 is set; every quote field and the turnover, ties and fields the
    // market has no figure for in code order), rows from the first row at
    // 22 for the count at 24.
    std::string RankingAnswer(std::string_view request, int minute) const;
    // The combined ranking (0x0204, 0x0205): the nine rankings the mask at
    // 24 asks for, each of the shares of the market type at 20 (0x1301:
    // every A share), the count at 22 a ranking: a 24-byte head (mask,
    // count, the quick rankings' minutes), then 16-byte records (code,
    // price, the ranking's value) in mask-bit order.
    std::string CombinedRankingAnswer(std::string_view request, int minute) const;
    // The broker queues (0x0A05) of the Hong Kong stocks listed: int32 count
    // at 16, then per stock a 20-byte head (code, best bid and ask, item
    // count) and 8-byte items (seat, side, level), both sides.
    std::string BrokerQueueAnswer(std::string_view request, int minute) const;
    // A masked quote table (0x0202): the request's header, the two field
    // masks at 16 and 20, int32 record bytes at 24, records from 28: the
    // code, then one int32 per set bit of mask 1 (bit i: the quote body's
    // int32 i) and of mask 2 (zeros). The securities: the codes listed from
    // 32 (selector 0x800 at 28, count at 30), else those of the selector's
    // market type.
    std::string MaskedQuoteTableAnswer(std::string_view request, int minute) const;
    // An information text (0x0503 content, 0x0504 a custom page): the
    // request's first 416 bytes, int32 length, the text: a short page from a
    // template about the security at 8 and the item titled at 164.
    std::string InfoTextAnswer(std::string_view request) const;
    // Bars (0x0402): the request's header, int32 count, 32-byte bars
    // (date, open, high, low, close, amount, volume, extra price) oldest
    // first: the window of barCount bars that ends 'start' bars before the
    // newest. Day kinds group the daily bars and today's bar so far by 1, 7,
    // 30, 90 or 360 days; minute kinds cover the last ten days and today up
    // to the minute.
    std::string KLineAnswer(std::string_view request, int minute) const;
    // The whole series a K-line request asks for, oldest first.
    std::vector<DayRecord> KLineSeries(const SyntheticSecurity& security, uint16_t dataKind, int16_t period,
                                       int minute) const;

    // A common push of the securities: header, int32 count, records.
    std::string PushAnswer(const std::vector<StockCode>& codes, int minute) const;
    // The compact push (0x0A02) the status window shows: an int16 count at 16,
    // then per code its price, volume, amount and, for an index, how many of
    // its members stand above and below their previous close.
    std::string CompactPushAnswer(const std::vector<StockCode>& codes, int minute) const;

    // The codes of a code-list request: int16 count at 16, codes from 20.
    static std::vector<StockCode> RequestCodes(std::string_view request);
    // One quote record (code, common part, body of the code's class; an
    // index's body also counts its members above and below their previous
    // close); a code not in the market gets a record of its code and zeros.
    std::string QuoteRecord(const StockCode& code, int minute) const;

private:
    // The security a request names: its code at 20, else the header's at 8.
    const SyntheticSecurity* RequestedSecurity(std::string_view request) const;
    std::vector<std::string> CombinedAnswers(std::string_view request, int minute) const;
    std::string EmptyAnswer(std::string_view request) const;

    const SyntheticMarket& m_market;
    bool m_offerDataUpdate;
};

// The answer cut short inside its last record, its count unchanged: what a
// reader must refuse without reading past the end.
std::string DamagedAnswer(std::string answer);

// Writes the finance table the program reads at start-up (an 8-byte head,
// 166-byte records: zero, code, 39 figures) with the last year's figures of
// every security that reports, unless the file exists.
bool WriteFinanceFile(const SyntheticMarket& market, const std::string& path);

// Writes the broker table that names the broker queues' seats
// (Setting\broker.ini), unless the file exists.
bool WriteBrokerFile(const std::string& path);

}  // namespace kxtest
