// A synthetic market for the development quote fixture and the tests that
// run against it: Shanghai and Shenzhen (indices, A and B shares, funds,
// bonds), a Hong Kong market and a futures market, blocks with members, and
// the day's price path of every security. Everything follows from one seed:
// the same seed gives the same securities, names and prices.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kxtest {

enum class SecurityKind : uint8_t { Index, AShare, BShare, Fund, Bond, HongKong, Futures };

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
    std::string group;  // "行业", "地区" or "概念"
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
    int marketKey = QuoteMarketKey;  // the connection kind that announces it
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

class SyntheticMarket {
public:
    explicit SyntheticMarket(const SyntheticMarketOptions& options = {});

    const SyntheticMarketOptions& Options() const { return m_options; }
    int32_t TradingDate() const { return m_tradingDate; }
    const std::vector<SyntheticSecurity>& Securities() const { return m_securities; }
    const std::vector<SyntheticMarketGroup>& Groups() const { return m_groups; }
    const std::vector<SyntheticBlock>& Blocks() const { return m_blocks; }
    const SyntheticSecurity* Find(const StockCode& code) const;

    // The initialisation answer of one connection kind: its market groups,
    // or an empty answer when it announces none.
    std::string InitAnswerFor(int marketKey) const;

    // The security at one minute of the day (clamped to the day); an index
    // follows its members.
    MinuteQuote QuoteAt(const SyntheticSecurity& security, int minute) const;
    // The security's minutes 0..240 of the trading day, made on first use.
    const std::vector<SyntheticMinute>& DayPath(const SyntheticSecurity& security) const;

private:

    SyntheticMarketOptions m_options;
    int32_t m_tradingDate;
    std::vector<SyntheticSecurity> m_securities;
    std::vector<SyntheticMarketGroup> m_groups;
    std::vector<SyntheticBlock> m_blocks;
    std::map<uint64_t, uint32_t> m_byCode;
    // Day paths are made on first use: most securities are never asked for.
    mutable std::mutex m_pathMutex;
    mutable std::map<uint32_t, std::vector<SyntheticMinute>> m_paths;
};

// Writes the pinyin table the program reads initials from (letter sections,
// each listing its characters) for the characters of the names made here,
// unless the file exists. False when it cannot be written.
bool WriteNamePinyinTable(const std::string& path);

// The key of a code in lookups: market type and the six code bytes.
uint64_t CodeKey(const StockCode& code);

}  // namespace kxtest
