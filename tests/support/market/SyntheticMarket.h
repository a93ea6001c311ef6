// A synthetic market for the development quote fixture and the tests that
// run against it: Shanghai and Shenzhen (indices, A and B shares, funds,
// bonds), a Hong Kong market, a futures market, small markets of the other
// quote classes (foreign futures, forex and the two further classes), blocks
// with members, and the day's price path of every security. Everything follows from one seed:
// the same seed gives the same securities, names and prices.
#pragma once

#include <DayRecord.h>
#include <MarketRecords.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kxtest {

enum class SecurityKind : uint8_t {
    Index, AShare, BShare, Fund, Bond, HongKong, Futures,
    Foreign,      // class 0x5000: foreign futures
    Forex,        // class 0x8000
    QuoteClass6,  // class 0x6000
    QuoteClass7,  // class 0x7000
};

struct SyntheticSecurity {
    StockCode code{};
    std::string name;      // GBK, at most 16 bytes
    std::string initials;  // upper-case pinyin initials of the name's Chinese characters
    SecurityKind kind = SecurityKind::AShare;
    int32_t prevClose = 0;   // thousandths
    uint32_t stream = 0;     // the security's own random stream
    std::vector<uint32_t> members;  // an index's members (indices into the securities)
};

struct SyntheticBlock {
    std::string group;  // "行业", "地域" or "概念"
    std::string name;
    std::vector<uint32_t> members;
};

struct SyntheticSubMarket {
    std::string name;
    uint16_t marketType = 0;
    std::vector<uint32_t> securities;
};

struct SyntheticMarketGroup {
    std::string name;
    uint16_t marketType = 0;
    std::vector<SyntheticSubMarket> subMarkets;
};

struct SyntheticMarketOptions {
    static constexpr uint32_t kDefaultSeed = 20240102;
    uint32_t seed = kDefaultSeed;
    int securities = 5000;  // Shanghai and Shenzhen together
    int32_t tradingDate = 0;  // yyyymmdd; 0: today, or the Friday before on a weekend
};

// Minutes of the trading day (index 0 = 09:30, 240 = 15:00).
constexpr int kTradingMinutes = 240;

// Bars count their amount in thousands of yuan, as the server sends them;
// quotes count it in yuan.
constexpr double kBarAmountPerYuan = 0.001;

// One minute of a security's day: the price at its end and the day's
// volume and amount up to it.
struct SyntheticMinute {
    int32_t price = 0;
    uint32_t volume = 0;
    double amount = 0;
};

// A security's state at one minute of the day.
struct MinuteQuote {
    int32_t open = 0, high = 0, low = 0, now = 0;
    uint32_t volume = 0;  // cumulative, shares
    double amount = 0;    // cumulative, yuan
};

// A share capital change on the morning of its date: bonus shares per
// share held and cash per share, in thousandths of a yuan.
struct ExRightsEvent {
    int32_t date = 0;
    double bonusPerShare = 0;
    int32_t cashPerShare = 0;
};

// What a security's history holds: ten years of trading days before the
// trading date.
constexpr int kHistoryYears = 10;

class SyntheticMarket {
public:
    explicit SyntheticMarket(const SyntheticMarketOptions& options = {});

    const SyntheticMarketOptions& Options() const { return m_options; }
    int32_t TradingDate() const { return m_tradingDate; }
    const std::vector<SyntheticSecurity>& Securities() const { return m_securities; }
    const std::vector<SyntheticMarketGroup>& Groups() const { return m_groups; }
    const std::vector<SyntheticBlock>& Blocks() const { return m_blocks; }
    const SyntheticSecurity* Find(const StockCode& code) const;

    // The initialisation answer of one connection kind at a minute of the
    // day: the quote connection announces every market group (the program
    // opens no other connection), the other kinds get an empty answer.
    std::string InitAnswerFor(int marketKey, int minute = 0) const;

    // The security at one minute of the day (clamped to the day); an index
    // follows its members.
    MinuteQuote QuoteAt(const SyntheticSecurity& security, int minute) const;
    // The security's minutes 0..240 of the trading day, made on first use.
    const std::vector<SyntheticMinute>& DayPath(const SyntheticSecurity& security) const;
    // The trades of minute m of the day (two to five, one in the first
    // minute), and the day's trades up to a minute.
    int TradesInMinute(const SyntheticSecurity& security, int m) const;
    uint32_t TradesUpTo(const SyntheticSecurity& security, int minute) const;
    // The trading day so far as a day bar (lots, thousands of yuan), dated
    // the trading date.
    DayRecord TodayBar(const SyntheticSecurity& security, int minute) const;

    // Daily bars of the ten years before the trading date, oldest first,
    // unadjusted: the last close is the security's previous close, a
    // suspended day has no bar, limit days close at the limit and prices
    // step at each ex-rights date. Made on first use from the seed.
    const std::vector<DayRecord>& DailyBars(const SyntheticSecurity& security) const;
    std::vector<ExRightsEvent> ExRights(const SyntheticSecurity& security) const;  // oldest first
    // The daily volume the security's history trades on average, in lots:
    // what the code table gives as its five-day average, known without
    // making its history.
    double UsualDailyLots(const SyntheticSecurity& security) const;
    // The total share capital in ten thousand shares: about a year of the
    // security's daily volumes, so that the capital turns over once a year;
    // and the part of it that trades (its A or B shares). 0 for indices and
    // futures.
    double TotalCapital(const SyntheticSecurity& security) const;
    double TradableCapital(const SyntheticSecurity& security) const;
    // The 241 minute prices of a past day running from its open to its
    // close within its high and low.
    std::vector<SyntheticMinute> PastDayPath(const SyntheticSecurity& security, const DayRecord& day) const;

private:
    struct History {
        std::vector<DayRecord> bars;
        std::vector<ExRightsEvent> exRights;
    };
    const History& HistoryOf(const SyntheticSecurity& security) const;

    SyntheticMarketOptions m_options;
    int32_t m_tradingDate;
    std::vector<SyntheticSecurity> m_securities;
    std::vector<SyntheticMarketGroup> m_groups;
    std::vector<SyntheticBlock> m_blocks;
    std::map<uint64_t, uint32_t> m_byCode;
    // Day paths are made on first use: most securities are never asked for.
    mutable std::mutex m_pathMutex;
    mutable std::map<uint32_t, std::vector<SyntheticMinute>> m_paths;
    mutable std::mutex m_historyMutex;
    mutable std::map<uint32_t, History> m_histories;
    mutable std::vector<int32_t> m_historyDates;  // the weekdays of the history, alike for every security
};

// Writes the pinyin table the program reads initials from (letter sections,
// each listing its characters) for the characters of the names made here,
// unless the file exists. False when it cannot be written.
bool WriteNamePinyinTable(const std::string& path);

// The date n calendar days before or after a yyyymmdd date.
int32_t AddDays(int32_t date, int days);
// Days since 1970-01-01.
int DayNumber(int32_t date);
// Monday to Friday.
bool IsWeekday(int32_t date);

// Writes a member file (<name>.blk: uint32 888, then the members' codes)
// for every block the folder lacks, and files each such block under its
// group in the folder's block.def; names the concept blocks as the hot
// blocks in UsrDefHot.def unless that file exists. False when a file
// cannot be written.
bool WriteBlockFiles(const SyntheticMarket& market, const std::string& folder);

// Writes the ex-rights file the program adjusts K-lines by (a block per
// code: its events' dates, bonus shares per share and cash per share)
// for the market's capital changes, unless the file exists.
bool WriteExRightsFile(const SyntheticMarket& market, const std::string& path);

// The minimum price step of the security, in thousandths.
int32_t TickOf(const SyntheticSecurity& security);
// What the day path's volume counts in one lot: shares trade in lots of a
// hundred; an index's path counts lots and a futures contract is its own lot.
uint32_t SharesPerLot(const SyntheticSecurity& security);
// Shares, funds and bonds of a company: they have a share capital and
// finance reports; indices, futures and the other classes have neither.
bool IsCompanyShare(const SyntheticSecurity& security);

// The key of a code in lookups: market type and the six code bytes.
uint64_t CodeKey(const StockCode& code);

}  // namespace kxtest
