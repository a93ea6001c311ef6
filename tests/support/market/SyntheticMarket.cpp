/*
 * Builds a made-up market from a seed and derives its quotes, daily bars and capital changes on
 * demand. The constructor fills m_securities once, and groups, blocks and indices refer to its
 * entries by index. Each security carries a stream number drawn at that time, and later figures
 * are seeded from it with a fixed salt or a date, so they come out the same in whatever order they
 * are asked for. DayPath and HistoryOf cache their results behind mutexes and hand out references.
 * The Write functions at the end save blocks, capital changes and the pinyin table as files, and
 * leave existing files alone.
 */
#include "SyntheticMarket.h"

#include "QuoteSiteFixture.h"

#include <DateTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <set>

namespace kxtest {

namespace {

// splitmix64: a small generator whose sequence is the same everywhere (the
// standard distributions are not), so a seed always gives the same market.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A bound of 0 gives 0 and draws nothing, so it does not move the sequence on.
    uint32_t Below(uint32_t bound) { return bound ? uint32_t(Next() % bound) : 0; }
    // Keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0 and
    // below 1.
    double Unit() { return double(Next() >> 11) * 0x1.0p-53; }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    // A roughly normal value: the sum of four uniform values, scaled.
    double Gauss() { return (Unit() + Unit() + Unit() + Unit() - 2.0) * 1.7320508; }

private:
    uint64_t m_state;
};

struct Syllable {
    const char* text;
    char initial;
};

// Name parts and their pinyin initials: two leading characters and an
// industry word make a name of four characters.
constexpr Syllable kLeading[] = {
    {"华", 'H'}, {"东", 'D'}, {"南", 'N'}, {"西", 'X'}, {"北", 'B'}, {"中", 'Z'}, {"海", 'H'}, {"江", 'J'},
    {"山", 'S'}, {"天", 'T'}, {"金", 'J'}, {"银", 'Y'}, {"昌", 'C'}, {"新", 'X'}, {"安", 'A'}, {"宏", 'H'},
    {"恒", 'H'}, {"泰", 'T'}, {"康", 'K'}, {"明", 'M'}, {"光", 'G'}, {"永", 'Y'}, {"福", 'F'}, {"盛", 'S'},
    {"隆", 'L'}, {"兴", 'X'}, {"广", 'G'}, {"深", 'S'}, {"春", 'C'}, {"晨", 'C'}, {"青", 'Q'}, {"蓝", 'L'},
    {"星", 'X'}, {"云", 'Y'}, {"龙", 'L'}, {"凤", 'F'}, {"鸿", 'H'}, {"远", 'Y'}, {"通", 'T'}, {"达", 'D'},
    {"信", 'X'}, {"城", 'C'}, {"湖", 'H'}, {"峰", 'F'}, {"林", 'L'}, {"森", 'S'}, {"桥", 'Q'}, {"港", 'G'},
    {"宁", 'N'}, {"苏", 'S'}, {"浙", 'Z'}, {"闽", 'M'}, {"粤", 'Y'}, {"川", 'C'}, {"豫", 'Y'}, {"鲁", 'L'},
    {"晋", 'J'}, {"冀", 'J'}, {"皖", 'W'}, {"赣", 'G'}, {"黔", 'Q'}, {"滇", 'D'}, {"辽", 'L'}, {"吉", 'J'},
    {"津", 'J'}, {"沪", 'H'}, {"渝", 'Y'}, {"湘", 'X'}, {"鄂", 'E'}, {"陕", 'S'}, {"甘", 'G'}, {"宇", 'Y'},
};

struct Industry {
    Syllable first, second;
};

// Words may share a character, as 电子 and 电力 do, but each pair is different. The position here is
// the industry number that also picks the industry's block and index.
constexpr Industry kIndustries[] = {
    {{"科", 'K'}, {"技", 'J'}}, {{"电", 'D'}, {"子", 'Z'}}, {{"医", 'Y'}, {"药", 'Y'}}, {{"能", 'N'}, {"源", 'Y'}},
    {{"钢", 'G'}, {"铁", 'T'}}, {{"证", 'Z'}, {"券", 'Q'}}, {{"保", 'B'}, {"险", 'X'}}, {{"地", 'D'}, {"产", 'C'}},
    {{"化", 'H'}, {"工", 'G'}}, {{"机", 'J'}, {"械", 'X'}}, {{"汽", 'Q'}, {"车", 'C'}}, {{"电", 'D'}, {"力", 'L'}},
    {{"水", 'S'}, {"泥", 'N'}}, {{"食", 'S'}, {"品", 'P'}}, {{"纺", 'F'}, {"织", 'Z'}}, {{"传", 'C'}, {"媒", 'M'}},
    {{"通", 'T'}, {"信", 'X'}}, {{"软", 'R'}, {"件", 'J'}}, {{"物", 'W'}, {"流", 'L'}}, {{"建", 'J'}, {"材", 'C'}},
    {{"有", 'Y'}, {"色", 'S'}}, {{"煤", 'M'}, {"业", 'Y'}}, {{"石", 'S'}, {"化", 'H'}}, {{"农", 'N'}, {"业", 'Y'}},
    {{"船", 'C'}, {"舶", 'B'}}, {{"航", 'H'}, {"空", 'K'}}, {{"环", 'H'}, {"保", 'B'}}, {{"旅", 'L'}, {"游", 'Y'}},
    {{"家", 'J'}, {"电", 'D'}}, {{"电", 'D'}, {"气", 'Q'}}, {{"材", 'C'}, {"料", 'L'}}, {{"矿", 'K'}, {"业", 'Y'}},
    {{"控", 'K'}, {"股", 'G'}}, {{"实", 'S'}, {"业", 'Y'}}, {{"生", 'S'}, {"物", 'W'}}, {{"制", 'Z'}, {"药", 'Y'}},
};
constexpr size_t kIndustryCount = std::size(kIndustries);

constexpr const char* kRegions[] = {"江苏", "浙江", "福建", "广东", "四川", "河南", "山东", "湖北",
                                    "湖南", "安徽", "上海", "北京", "天津", "重庆", "辽宁", "陕西"};
constexpr const char* kConcepts[] = {"新能源", "芯片", "云计算", "物联网", "大数据", "新材料", "军工", "医疗器械",
                                     "稀土", "锂电池", "光伏", "数字货币", "智能汽车", "养老", "基建", "消费电子"};

struct Commodity {
    const char* code;
    const char* name;
    // Add multiplies this by 1000 to store it, so 68000 becomes 68,000,000. That still fits the
    // 32-bit prices.
    double price;  // yuan per unit, around which the contracts trade
};
// The first ten trade in the futures market's first sub-market, the others
// in its second.
constexpr size_t kFirstSubMarketCommodities = 10;
constexpr Commodity kCommodities[] = {
    {"CU", "沪铜", 68000}, {"AL", "沪铝", 18900}, {"ZN", "沪锌", 21000}, {"AU", "沪金", 470}, {"AG", "沪银", 5800},
    {"RB", "螺纹", 3900},  {"HC", "热卷", 4000},  {"RU", "橡胶", 13000}, {"FU", "燃油", 3100}, {"BU", "沥青", 3600},
    {"CF", "郑棉", 16000}, {"SR", "白糖", 6500},  {"TA", "PTA", 5900},   {"MA", "甲醇", 2500}, {"FG", "玻璃", 1700},
    {"M", "豆粕", 3300},   {"Y", "豆油", 7800},   {"P", "棕榈", 7200},   {"C", "玉米", 2400},  {"I", "铁矿", 900},
};

// A sub-market's sub-type is its place in its group: the groups that start
// at sub-type 1 leave their first place empty (no name, no stocks).
const SyntheticSubMarket kUnusedSubMarket{"", 0, {}};

// The small markets of the other quote classes: one sub-market each.
struct ClassMarket {
    SecurityKind kind;
    const char* group;
    uint16_t type;
    const char* subName;
    Commodity listed[4];  // code, name, price
};
constexpr ClassMarket kClassMarkets[] = {
    {SecurityKind::Foreign, "外盘", 0x5400, "国际期货",
     {{"CL", "美原油", 80}, {"GC", "美黄金", 2000}, {"SI", "美白银", 24}, {"HG", "美精铜", 4}}},
    {SecurityKind::Forex, "外汇", 0x8100, "外汇报价",
     {{"USDCNY", "美元人民币", 7.1}, {"EURUSD", "欧元美元", 1.08}, {"GBPUSD", "英镑美元", 1.27}, {"USDJPY", "美元日元", 148}}},
    {SecurityKind::QuoteClass6, "内盘", 0x6100, "内盘现货",
     {{"AUTD", "黄金延期", 470}, {"AGTD", "白银延期", 5.8}, {"AU9999", "黄金9999", 468}, {"PT9995", "铂金9995", 220}}},
    {SecurityKind::QuoteClass7, "大宗", 0x7100, "大宗商品",
     {{"DZCU", "现货铜", 68}, {"DZAL", "现货铝", 18.9}, {"DZZN", "现货锌", 21}, {"DZNI", "现货镍", 130}}},
};

// Shanghai and Shenzhen sub-markets, in the order of their sub-types.
struct ExchangeLayout {
    const char* group;
    uint16_t type;
    const char* subNames[5];  // index, A, B, bond, fund
    // The first code of each run, counted upwards and padded to six digits: 1 gives 000001, then
    // 000002.
    int aFirst, bFirst, bondFirst, fundFirst;
};
constexpr ExchangeLayout kExchanges[] = {
    {"上海", MarketType::Shanghai, {"上证指数", "上证Ａ股", "上证Ｂ股", "上证债券", "上证基金"}, 600000, 900901, 10001, 500001},
    {"深圳", MarketType::Shenzhen, {"深证指数", "深证Ａ股", "深证Ｂ股", "深证债券", "深证基金"}, 1, 200001, 100001, 150001},
};
// Positions in subNames and in a group's subMarkets. The constructor puts the same number into the
// low bits of the market type, so the three must keep one order.
constexpr int kIndexSub = 0, kAShareSub = 1, kBShareSub = 2, kBondSub = 3, kFundSub = 4;

// The code starts out all zero and a longer text is cut to the field. The zeros after a short text
// matter, because CodeKey compares raw bytes.
StockCode MakeCode(uint16_t type, const std::string& text)
{
    StockCode code{};
    code.marketType = type;
    std::memcpy(code.code, text.data(), std::min(text.size(), sizeof code.code));
    return code;
}

// Pads with zeros on the left: Digits(7, 4) is "0007". A number wider than the width is returned
// whole, not cut.
std::string Digits(int value, int width)
{
    std::string text = std::to_string(value);
    return std::string(size_t(std::max(0, width - int(text.size()))), '0') + text;
}

// Rounds to the nearest multiple of the tick and gives at least one tick, so a price does not
// become zero or negative. With tick 10, 12347 becomes 12350 and 2 becomes 10.
int32_t RoundTo(double value, int32_t tick) { return std::max<int32_t>(tick, int32_t(std::lround(value / tick)) * tick); }


// The daily price limit as a fraction of the previous close; 0 when none.
double LimitOf(const SyntheticSecurity& security)
{
    switch (security.kind) {
    case SecurityKind::AShare:
    case SecurityKind::BShare:
    case SecurityKind::Fund:
        return 0.10;
    case SecurityKind::Futures:
    case SecurityKind::Foreign:
        return 0.05;
    default:
        return 0;
    }
}

// Today when it is a weekday, else the Friday before.
int32_t LastWeekday()
{
    std::time_t now = std::time(nullptr);
    std::tm day{};
    localtime_r(&now, &day);
    // Sunday (0) goes back two days and Saturday (6) one; both land on Friday. The date is then
    // worked out again, so going back across the start of a month or year comes out right.
    const int back = day.tm_wday == 0 ? 2 : day.tm_wday == 6 ? 1 : 0;
    now -= back * 86400;
    localtime_r(&now, &day);
    return (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
}

// Adds securities to the market's list and hands out names. It owns the generator of the whole
// construction, so an added, dropped or moved draw changes everything built after it from the same
// seed.
class Builder {
public:
    Builder(uint32_t seed, std::vector<SyntheticSecurity>& securities) : m_random(seed), m_securities(securities) {}

    uint32_t Add(SecurityKind kind, const StockCode& code, std::string name, std::string initials, double price)
    {
        SyntheticSecurity security;
        security.code = code;
        security.name = std::move(name);
        security.initials = std::move(initials);
        security.kind = kind;
        // The seed of everything later derived for this security: its volume, bars, capital
        // changes and minute paths.
        security.stream = uint32_t(m_random.Next());
        // Prices are kept in thousandths of a yuan, so 12.34 becomes 12340. TickOf reads the kind,
        // which therefore has to be set first.
        security.prevClose = RoundTo(price * 1000, TickOf(security));
        m_securities.push_back(std::move(security));
        // Callers keep this index and not a pointer, since the list may still move as it grows.
        return uint32_t(m_securities.size() - 1);
    }

    // A four-character company name not given before, and its industry.
    std::pair<std::string, std::string> CompanyName(size_t& industry)
    {
        // Draws again until the two leading characters differ and the name is new. The pointer
        // comparison is enough because both come from kLeading, where each character stands once.
        // That allows 72 * 71 * 36 = 184,032 names, shared by the A shares, B shares and Hong Kong
        // shares.
        for (;;) {
            const Syllable& a = kLeading[m_random.Below(std::size(kLeading))];
            const Syllable& b = kLeading[m_random.Below(std::size(kLeading))];
            industry = m_random.Below(kIndustryCount);
            const Industry& word = kIndustries[industry];
            std::string name = std::string(a.text) + b.text + word.first.text + word.second.text;
            if (a.text == b.text || !m_names.insert(name).second)
                continue;
            return {name, std::string{a.initial, b.initial, word.first.initial, word.second.initial}};
        }
    }

    // A fund's name: "基金" and two characters, not given before.
    std::pair<std::string, std::string> FundName()
    {
        // Unlike a company name, a fund may repeat its character, which allows 72 * 72 = 5,184
        // names for both exchanges together.
        for (;;) {
            const Syllable& a = kLeading[m_random.Below(std::size(kLeading))];
            const Syllable& b = kLeading[m_random.Below(std::size(kLeading))];
            std::string name = std::string("基金") + a.text + b.text;
            if (m_names.insert(name).second)
                return {name, std::string{'J', 'J', a.initial, b.initial}};
        }
    }

    Random& random() { return m_random; }

private:
    Random m_random;
    std::vector<SyntheticSecurity>& m_securities;
    std::set<std::string> m_names;
};

// Calendar arithmetic without the C library's time zone machinery: ten years
// of bars for each of thousands of securities step through millions of days.
std::chrono::sys_days DaysOf(int32_t date)
{
    using namespace std::chrono;
    // Splits a yyyymmdd number: 20240229 gives year 2024, month 2 and day 29.
    return sys_days(year(date / 10000) / month(unsigned(date / 100 % 100)) / day(unsigned(date % 100)));
}

// Daily volatility and price limit of a kind's random walk.
struct WalkShape {
    double volatility;
    // A fraction of the reference price, 0 for no limit. For the kinds the market builds it agrees
    // with LimitOf, which today's path uses, so the two are changed together.
    double limit;
    bool exRights;
    // Whether the history leaves out runs of days, as for a share whose trading is halted.
    bool suspensions;
};

WalkShape ShapeOf(const SyntheticSecurity& security)
{
    switch (security.kind) {
    case SecurityKind::Index: return {0.012, 0, false, false};
    case SecurityKind::Bond: return {0.002, 0, false, false};
    case SecurityKind::Fund: return {0.012, 0.10, false, false};
    case SecurityKind::Futures:
    case SecurityKind::Foreign: return {0.015, 0.05, false, false};
    case SecurityKind::Forex: return {0.004, 0, false, false};
    case SecurityKind::QuoteClass6:
    case SecurityKind::QuoteClass7: return {0.012, 0, false, false};
    case SecurityKind::HongKong: return {0.022, 0, true, true};
    // The A and B shares come here.
    default: return {0.022, 0.10, true, true};
    }
}

// A security's usual daily volume in hands, from a stream of its own so that
// its share capital is known without its bars.
double BaseHands(const SyntheticSecurity& security)
{
    // The stream fills the upper half of the seed and a salt the lower half. ExRights and
    // HistoryOf use other salts and the minute paths a date, so the uses draw from separate
    // sequences and a change in one leaves the others as they were.
    return Random(uint64_t(security.stream) << 32 | 0xCA9u).Between(2e3, 2e5);
}

// Trading days in a year, and the daily volume's mean over the base: the
// walk's busier days trade a multiple of it.
constexpr double kTradingDaysAYear = 250;
// Follows from the volume formula in HistoryOf, 1 + 4 * |return| / volatility. The size of a
// normal return averages about 0.8 of its volatility, and 1 + 4 * 0.8 = 4.2. Change it together
// with that formula.
constexpr double kMeanVolumeFactor = 4.2;

// Converting a double outside the int32 range is undefined behaviour, so large amounts stop at the
// greatest value.
int32_t ClampToInt32(double value) { return int32_t(std::clamp(value, 0.0, 2147483647.0)); }

}  // namespace

// Decides which securities have share capital. Funds and bonds count as well as shares; indices,
// futures and the other quote classes do not.
bool IsCompanyShare(const SyntheticSecurity& security)
{
    switch (security.kind) {
    case SecurityKind::AShare:
    case SecurityKind::BShare:
    case SecurityKind::Fund:
    case SecurityKind::Bond:
    case SecurityKind::HongKong:
        return true;
    default:
        return false;
    }
}

// The smallest price step in thousandths of a yuan: 1 is 0.001, 10 is 0.01 and 1000 is a whole
// yuan. Generated prices are rounded to it through RoundTo.
int32_t TickOf(const SyntheticSecurity& security)
{
    switch (security.kind) {
    case SecurityKind::Fund:
    case SecurityKind::BShare:
    case SecurityKind::Index:
    case SecurityKind::Forex:
        return 1;
    case SecurityKind::Futures:
        return 1000;
    default:
        return 10;
    }
}

// The factor between minute volumes and the hands of daily bars. An index has 1 because DayPath
// has already divided its members' volumes by 100.
uint32_t SharesPerLot(const SyntheticSecurity& security)
{
    return security.kind == SecurityKind::Index || security.kind == SecurityKind::Futures ? 1 : 100;
}

int32_t AddDays(int32_t date, int days)
{
    // Goes through a day count, so months and leap years come out right: 20240228 plus 2 days is
    // 20240301.
    const std::chrono::year_month_day moved(DaysOf(date) + std::chrono::days(days));
    return int32_t(int(moved.year()) * 10000 + unsigned(moved.month()) * 100 + unsigned(moved.day()));
}

// Days since 1 January 1970, so 19700102 is 1. Unlike yyyymmdd numbers, these can be subtracted to
// get a distance in days.
int DayNumber(int32_t date)
{
    return int(DaysOf(date).time_since_epoch().count());
}

bool IsWeekday(int32_t date)
{
    const std::chrono::weekday day(DaysOf(date));
    return day != std::chrono::Saturday && day != std::chrono::Sunday;
}

bool WriteNamePinyinTable(const std::string& path)
{
    // A table that is already there is kept as it is and counts as success.
    if (kx::FileExists(path))
        return true;
    // The sets drop characters that occur in several words, such as 电, and keep the order fixed,
    // so the written lists are always the same.
    std::map<char, std::set<std::string>> letters;
    for (const Syllable& syllable : kLeading)
        letters[syllable.initial].insert(syllable.text);
    for (const Industry& industry : kIndustries) {
        letters[industry.first.initial].insert(industry.first.text);
        letters[industry.second.initial].insert(industry.second.text);
    }
    // Characters of the fund and bond names built in the constructor. A new fixed word in those
    // names needs its characters added here.
    letters['J'].insert({"基", "金"});
    letters['G'].insert("国");
    letters['Z'].insert("债");
    letters['Q'].insert("企");
    for (const auto& [letter, characters] : letters) {
        std::string list;
        for (const std::string& character : characters)
            list += (list.empty() ? "" : ",") + character;
        const std::string key(1, letter);
        // Each letter is both the section and the key, with its characters as a comma-separated
        // list.
        if (!WritePrivateProfileString(key.c_str(), key.c_str(), list.c_str(), path.c_str()))
            return false;
    }
    return true;
}

// Takes the first eight bytes of the code as one number, so StockCode must be at least that large.
// Two codes match only if their unused bytes match too, which holds for those from MakeCode
// because it starts from zeros.
uint64_t CodeKey(const StockCode& code)
{
    uint64_t key = 0;
    std::memcpy(&key, &code, sizeof key);
    return key;
}

SyntheticMarket::SyntheticMarket(const SyntheticMarketOptions& options)
    : m_options(options), m_tradingDate(options.tradingDate > 0 ? options.tradingDate : LastWeekday())
{
    Builder builder(options.seed, m_securities);
    // A reference to the builder's own generator. A copy would repeat the numbers the builder
    // draws for names and streams.
    Random& random = builder.random();
    // Fewer than 40 are raised to 40. The figure covers the two exchanges; indices, Hong Kong
    // shares, futures and the small markets come on top.
    const int securities = std::max(options.securities, 40);
    m_securities.reserve(size_t(securities) + 1000);

    // Company shares first, so that blocks and indices can take them as members.
    std::vector<uint32_t> industryMembers[kIndustryCount];
    std::vector<uint32_t> regionMembers[std::size(kRegions)];
    std::vector<uint32_t> conceptMembers[std::size(kConcepts)];
    const int perExchange = securities / 2;
    for (size_t e = 0; e < std::size(kExchanges); ++e) {
        const ExchangeLayout& layout = kExchanges[e];
        SyntheticMarketGroup group;
        group.name = layout.group;
        group.marketType = layout.type;
        for (int s = 0; s < 5; ++s)
            group.subMarkets.push_back({layout.subNames[s], uint16_t(layout.type | s), {}});
        // With 4000 securities each exchange gets 2000: 1440 A shares, 60 B shares, 220 funds and
        // 2000 - 1440 - 60 - 220 - 24 = 256 bonds. At the minimum of 40 the share is 20, which
        // gives 14 A shares, no B shares and 2 funds. The bond count is then negative, and the
        // loop below raises it to 1.
        const int aShares = perExchange * 72 / 100, bShares = perExchange * 3 / 100;
        const int funds = perExchange * 11 / 100, bonds = perExchange - aShares - bShares - funds - 24;
        for (int i = 0; i < aShares; ++i) {
            size_t industry = 0;
            auto [name, initials] = builder.CompanyName(industry);
            // Spreads prices evenly by ratio and not by difference, so about as many shares cost 3
            // to 6 yuan as cost 40 to 80.
            const double price = std::exp(random.Between(std::log(3.0), std::log(80.0)));
            const uint32_t at = builder.Add(SecurityKind::AShare, MakeCode(group.subMarkets[kAShareSub].marketType,
                                                                            Digits(layout.aFirst + i, 6)),
                                            name, initials, price);
            group.subMarkets[kAShareSub].securities.push_back(at);
            // Each A share joins one industry and one region, and about one in four also joins a
            // concept.
            industryMembers[industry].push_back(at);
            regionMembers[random.Below(std::size(kRegions))].push_back(at);
            if (random.Below(4) == 0)
                conceptMembers[random.Below(std::size(kConcepts))].push_back(at);
        }
        for (int i = 0; i < bShares; ++i) {
            size_t industry = 0;
            auto [name, initials] = builder.CompanyName(industry);
            // The first six bytes of the name are its two leading characters, three bytes each in
            // UTF-8.
            const uint32_t at = builder.Add(SecurityKind::BShare, MakeCode(group.subMarkets[kBShareSub].marketType,
                                                                            Digits(layout.bFirst + i, 6)),
                                            name.substr(0, 6) + "Ｂ股", initials.substr(0, 3), random.Between(0.3, 5.0));
            group.subMarkets[kBShareSub].securities.push_back(at);
        }
        for (int i = 0; i < funds; ++i) {
            auto [name, initials] = builder.FundName();
            const uint32_t at = builder.Add(SecurityKind::Fund, MakeCode(group.subMarkets[kFundSub].marketType,
                                                                          Digits(layout.fundFirst + i, 6)),
                                            name, initials, random.Between(0.8, 3.0));
            group.subMarkets[kFundSub].securities.push_back(at);
        }
        for (int i = 0; i < std::max(bonds, 1); ++i) {
            // Every third bond, starting with the first, is a 国债: 国债0000, 企债0001, 企债0002, 国债0003.
            // The count restarts on each exchange, so bond names repeat there while the codes
            // differ.
            const std::string serial = Digits(i % 10000, 4);
            const uint32_t at =
                builder.Add(SecurityKind::Bond, MakeCode(group.subMarkets[kBondSub].marketType, Digits(layout.bondFirst + i, 6)),
                            (i % 3 ? "企债" : "国债") + serial, std::string(i % 3 ? "QZ" : "GZ"), random.Between(95, 110));
            group.subMarkets[kBondSub].securities.push_back(at);
        }
        m_groups.push_back(std::move(group));
    }

    // Blocks keep copies of the member lists, in the order of the tables above. In a small market
    // some of them are empty.
    for (size_t i = 0; i < kIndustryCount; ++i)
        m_blocks.push_back({"行业", std::string(kIndustries[i].first.text) + kIndustries[i].second.text + "行业",
                            industryMembers[i]});
    for (size_t i = 0; i < std::size(kRegions); ++i)
        m_blocks.push_back({"地域", std::string(kRegions[i]) + "板块", regionMembers[i]});
    for (size_t i = 0; i < std::size(kConcepts); ++i)
        m_blocks.push_back({"概念", kConcepts[i], conceptMembers[i]});

    // Indices: the exchanges' composites and samples, and one per industry.
    auto addIndex = [&](size_t exchange, const std::string& code, const std::string& name, double level,
                        std::vector<uint32_t> members) {
        SyntheticMarketGroup& group = m_groups[exchange];
        const uint32_t at = builder.Add(SecurityKind::Index, MakeCode(group.subMarkets[kIndexSub].marketType, code), name,
                                        "", level);
        // Add knows nothing of members, so they are set on the new entry afterwards. DayPath
        // computes the index's minutes from them.
        m_securities[at].members = std::move(members);
        group.subMarkets[kIndexSub].securities.push_back(at);
    };
    // These references point into m_groups and hold only until the next group is added further
    // down. Adding indices does not disturb them, since that grows another sub-market's list.
    const auto& shA = m_groups[0].subMarkets[kAShareSub].securities;
    const auto& szA = m_groups[1].subMarkets[kAShareSub].securities;
    auto first = [](const std::vector<uint32_t>& list, size_t n) {
        // Takes the whole list when it is shorter than n, as in a small market.
        return std::vector<uint32_t>(list.begin(), list.begin() + std::ptrdiff_t(std::min(n, list.size())));
    };
    std::vector<uint32_t> shAll = shA;
    shAll.insert(shAll.end(), m_groups[0].subMarkets[kBShareSub].securities.begin(),
                 m_groups[0].subMarkets[kBShareSub].securities.end());
    // The program looks its leading indices up by these codes.
    addIndex(0, "1A0001", "上证指数", 3000, shAll);
    addIndex(0, "1A0002", "Ａ股指数", 3140, shA);
    addIndex(0, "1A0003", "Ｂ股指数", 250, m_groups[0].subMarkets[kBShareSub].securities);
    addIndex(0, "1B0001", "上证180", 8000, first(shA, 180));
    addIndex(0, "1B0007", "上证50", 2400, first(shA, 50));
    // Up to 150 A shares from each exchange; a market of 40 securities gives 14 + 14 = 28 members.
    std::vector<uint32_t> hs300 = first(shA, 150);
    const std::vector<uint32_t> sz150 = first(szA, 150);
    hs300.insert(hs300.end(), sz150.begin(), sz150.end());
    addIndex(0, "1B0300", "沪深300", 3500, hs300);
    // These codes are filled up to six characters with spaces. The spaces are part of the key, so
    // a lookup has to pass them too.
    addIndex(1, "2A01  ", "深证成指", 9500, first(szA, 500));
    addIndex(1, "2A02  ", "成份Ａ指", 9800, first(szA, 500));
    addIndex(1, "2A03  ", "成份Ｂ指", 5000, m_groups[1].subMarkets[kBShareSub].securities);
    addIndex(1, "2C01  ", "深证综指", 1800, szA);
    // Codes 399400 to 399435. They are listed on the second exchange, but their members come from
    // both.
    for (size_t i = 0; i < kIndustryCount; ++i)
        addIndex(1, "3994" + Digits(int(i), 2),
                 std::string(kIndustries[i].first.text) + kIndustries[i].second.text + "指数",
                 random.Between(800, 3000), industryMembers[i]);

    // Hong Kong and futures: a few hundred each.
    SyntheticMarketGroup hongKong{"香港", 0x2100, {kUnusedSubMarket, {"港股主板", 0x2101, {}}}};
    // The count is 6 percent of the securities and at least 20, so 4000 gives 240. The codes have
    // five digits, from 00001.
    for (int i = 0; i < std::max(securities * 3 / 50, 20); ++i) {
        size_t industry = 0;
        auto [name, initials] = builder.CompanyName(industry);
        hongKong.subMarkets[1].securities.push_back(builder.Add(
            SecurityKind::HongKong, MakeCode(0x2101, Digits(i + 1, 5)), name, initials,
            std::exp(random.Between(std::log(0.5), std::log(400.0)))));
    }
    m_groups.push_back(std::move(hongKong));
    SyntheticMarketGroup futures{"期货", 0x4100, {kUnusedSubMarket, {"金属能源", 0x4101, {}}, {"农产化工", 0x4102, {}}}};
    // Delivery months per commodity: 4000 / 25 / 20 = 8, and at least one.
    const int months = std::max(securities / 25 / int(std::size(kCommodities)), 1);
    const int year = m_tradingDate / 10000 % 100, month = m_tradingDate / 100 % 100;
    for (size_t c = 0; c < std::size(kCommodities); ++c) {
        const Commodity& commodity = kCommodities[c];
        SyntheticSubMarket& sub = futures.subMarkets[c < kFirstSubMarketCommodities ? 1 : 2];
        for (int m = 0; m < months; ++m) {
            // The zero-based number of the delivery month, starting with the month after the
            // trading date's. In November 2024 the first is 11, which gives 2412. The next is 12,
            // which carries into the year and gives 2501.
            const int monthIndex = month - 1 + m + 1;
            const std::string delivery = Digits((year + monthIndex / 12) % 100, 2) + Digits(monthIndex % 12 + 1, 2);
            sub.securities.push_back(builder.Add(SecurityKind::Futures, MakeCode(sub.marketType, commodity.code + delivery),
                                                 commodity.name + delivery, "",
                                                 commodity.price * random.Between(0.95, 1.05)));
        }
    }
    m_groups.push_back(std::move(futures));
    for (const ClassMarket& layout : kClassMarkets) {
        // The only real sub-market stands in place 1 after the empty place 0, so its type carries
        // a 1 in the low bits.
        const uint16_t subType = uint16_t(layout.type | 1);
        SyntheticMarketGroup group{layout.group, layout.type, {kUnusedSubMarket, {layout.subName, subType, {}}}};
        for (const Commodity& listed : layout.listed)
            group.subMarkets[1].securities.push_back(builder.Add(layout.kind, MakeCode(subType, listed.code), listed.name,
                                                                 "", listed.price * random.Between(0.97, 1.03)));
        m_groups.push_back(std::move(group));
    }

    // Runs last because it has to see every security. If two had the same code, the first one
    // added would be the one found.
    for (uint32_t i = 0; i < m_securities.size(); ++i)
        m_byCode.emplace(CodeKey(m_securities[i].code), i);
}

// Returns null for an unknown code. Otherwise the pointer leads into m_securities, which DayPath
// and HistoryOf rely on: they work out the index from the address, so a copied security must not
// be passed to them.
const SyntheticSecurity* SyntheticMarket::Find(const StockCode& code) const
{
    const auto found = m_byCode.find(CodeKey(code));
    return found == m_byCode.end() ? nullptr : &m_securities[found->second];
}

std::string SyntheticMarket::InitAnswerFor(int marketKey, int minute) const
{
    // Other market keys get an empty answer.
    if (marketKey != QuoteMarketKey)
        return {};
    std::vector<InitMarketGroup> groups;
    for (const SyntheticMarketGroup& group : m_groups) {
        InitMarketGroup init{group.name, group.marketType, m_tradingDate, {}};
        // The empty first places are sent along with the others, so each sub-market keeps its
        // position in the group.
        for (const SyntheticSubMarket& sub : group.subMarkets) {
            // Prices are in thousandths of a yuan.
            InitSubMarket initSub{sub.name, sub.marketType, {}, {{570, 690}, {780, 900}}, kTradingMinutes, 1000,
                                  int16_t(std::clamp(minute, 0, kTradingMinutes))};
            for (const uint32_t at : sub.securities) {
                const SyntheticSecurity& security = m_securities[at];
                InitStockRecord record{};
                // A name longer than the field is cut at its size, and the record's zeros fill up
                // a shorter one.
                std::memcpy(record.name, security.name.data(), std::min(security.name.size(), sizeof record.name));
                record.code = security.code;
                record.prevClose = security.prevClose;
                // A share's five-day average volume in lots: the divisor of its volume ratio.
                if (IsCompanyShare(security) && security.kind != SecurityKind::HongKong)
                    record.extra = int32_t(UsualDailyLots(security));
                initSub.stocks.push_back(record);
            }
            init.subMarkets.push_back(std::move(initSub));
        }
        groups.push_back(std::move(init));
    }
    return groups.empty() ? std::string() : InitAnswer(groups);
}

double SyntheticMarket::UsualDailyLots(const SyntheticSecurity& security) const
{
    // The base lies between 2,000 and 200,000 hands; a base of 100,000 gives 420,000. The
    // history's volumes scatter around this figure, and today's path starts from it too.
    return std::round(BaseHands(security) * kMeanVolumeFactor);
}

// Today's price and running totals for every minute from 0 to kTradingMinutes, computed once per
// security. Volumes and amounts add up over the day, so a reader takes the last minute he wants
// and does not sum them.
const std::vector<SyntheticMinute>& SyntheticMarket::DayPath(const SyntheticSecurity& security) const
{
    const uint32_t at = uint32_t(&security - m_securities.data());
    {
        // The lock is released before the computation because an index calls DayPath again for its
        // members, which would block on a mutex still held. Two threads may therefore compute the
        // same path, but the seed makes both results equal.
        std::lock_guard lock(m_pathMutex);
        if (const auto found = m_paths.find(at); found != m_paths.end())
            return found->second;
    }
    std::vector<SyntheticMinute> path(kTradingMinutes + 1);
    if (security.kind == SecurityKind::Index) {
        // Price-weighted over the members, scaled to the index's level.
        double base = 0;
        // Holds pointers to cached paths, so the cache must keep its entries in place while it
        // grows.
        std::vector<const std::vector<SyntheticMinute>*> members;
        for (const uint32_t member : security.members) {
            members.push_back(&DayPath(m_securities[member]));
            base += m_securities[member].prevClose;
        }
        for (int m = 0; m <= kTradingMinutes; ++m) {
            double sum = 0;
            for (const auto* member : members) {
                sum += (*member)[size_t(m)].price;
                // Member volumes are in shares and the index counts hands, hence the division by
                // 100.
                path[size_t(m)].volume += (*member)[size_t(m)].volume / 100;
                path[size_t(m)].amount += (*member)[size_t(m)].amount;
            }
            // Example: members that closed at 10000 and 30000 give a base of 40000. If they now
            // sum to 40400, an index that closed at 3000000 stands at 3030000. Without members the
            // base is 0 and the index stays at its previous close.
            path[size_t(m)].price = base > 0 ? int32_t(std::lround(security.prevClose * sum / base)) : security.prevClose;
        }
    } else {
        // The trading date is part of the seed, so the same security takes another path on another
        // day.
        Random random(uint64_t(security.stream) << 32 | uint32_t(m_tradingDate));
        const double limit = LimitOf(security);
        // Without a limit the bounds are so wide that they do not hold the walk back.
        const double low = limit > 0 ? security.prevClose * (1 - limit) : 0;
        const double high = limit > 0 ? security.prevClose * (1 + limit) : 1e12;
        const double volatility = security.kind == SecurityKind::Bond ? 0.0002 : random.Between(0.0008, 0.0025);
        const double drift = random.Gauss() * 0.0002;
        // Around the usual day its history trades, so today's bar and 量比
        // read against the past days as a trader expects.
        const double dailyShares = security.kind == SecurityKind::Futures
                                       ? random.Between(2e3, 5e4)
                                       : UsualDailyLots(security) * SharesPerLot(security) * random.Between(0.6, 1.4);
        // The opening price: the previous close moved by a gap of usually less than one percent,
        // within the limit.
        double price = std::clamp(security.prevClose * (1 + random.Gauss() * 0.008), low, high);
        uint32_t volume = 0;
        double amount = 0;
        for (int m = 0; m <= kTradingMinutes; ++m) {
            if (m > 0)
                price = std::clamp(price * (1 + drift + volatility * random.Gauss()), low, high);
            // Trading is heavier near the open and the close.
            const double shape = 1.5 - std::sin(3.14159265 * m / kTradingMinutes);
            // The shape above starts at 1.5, falls to 0.5 in the middle of the day and climbs back
            // to 1.5.
            const uint32_t lot = SharesPerLot(security);
            const double drawn = dailyShares / kTradingMinutes * shape * random.Between(0.3, 1.7);
            // Only whole lots trade: with lots of 100, a draw of 1234.5 becomes 1200 shares.
            const uint32_t shares = uint32_t(drawn) / lot * lot;
            SyntheticMinute& minute = path[size_t(m)];
            // Only the published price is rounded. The walk goes on from the exact value;
            // otherwise moves smaller than half a tick would be lost each minute.
            minute.price = RoundTo(price, TickOf(security));
            volume += shares;
            amount += shares * (minute.price / 1000.0);
            minute.volume = volume;
            minute.amount = amount;
        }
    }
    std::lock_guard lock(m_pathMutex);
    // If another thread has stored the path in the meantime, emplace keeps that one, and the
    // reference returned is to the stored entry.
    return m_paths.emplace(at, std::move(path)).first->second;
}

// Builds the daily bars up to the day before the trading date, together with the capital changes
// they reflect. An index walks on its own here and is not computed from its members.
const SyntheticMarket::History& SyntheticMarket::HistoryOf(const SyntheticSecurity& security) const
{
    const uint32_t at = uint32_t(&security - m_securities.data());
    // Held for the whole computation, unlike in DayPath, because the shared list of dates is
    // filled under it too. Nothing called from here may take this mutex again; ExRights takes no
    // lock.
    std::lock_guard lock(m_historyMutex);
    if (const auto found = m_histories.find(at); found != m_histories.end())
        return found->second;

    Random random(uint64_t(security.stream) << 32 | 0x5EEDu);
    const WalkShape shape = ShapeOf(security);
    const int32_t tick = TickOf(security);
    // The weekdays are listed once for all securities. The list starts two days before the
    // earliest date ExRights compares with, so even a change on the first Monday has a trading day
    // before it.
    if (m_historyDates.empty())
        for (int32_t date = AddDays(m_tradingDate, -365 * kHistoryYears - 2); date < m_tradingDate; date = AddDays(date, 1))
            if (IsWeekday(date))
                m_historyDates.push_back(date);
    const std::vector<int32_t>& dates = m_historyDates;

    History history;
    history.exRights = ExRights(security);

    // Returns with volatility clustering, walked back from the previous
    // close; limit days close at the limit.
    const size_t n = dates.size();
    std::vector<double> closes(n);
    std::vector<double> returns(n);
    std::vector<bool> limitDay(n, false);
    double variance = shape.volatility * shape.volatility;
    for (size_t i = 0; i < n; ++i) {
        const double r = std::sqrt(variance) * random.Gauss() + 0.0002;
        // A large move raises the next days' variance and then fades. The weights 0.1, 0.1 and 0.8
        // add up to 1, which pulls the variance back to the kind's usual level.
        variance = 0.1 * shape.volatility * shape.volatility + 0.1 * r * r + 0.8 * variance;
        returns[i] = r;
        // A move close to the limit is taken as a limit day: with a limit of 0.10, a return of
        // 0.097 becomes exactly 0.10.
        if (shape.limit > 0 && std::abs(r) > shape.limit * 0.95) {
            returns[i] = r > 0 ? shape.limit : -shape.limit;
            limitDay[i] = true;
        }
    }
    // The last bar ends at the previous close, so the history joins up with today's quotes.
    closes[n - 1] = security.prevClose;
    size_t event = history.exRights.size();
    for (size_t i = n - 1; i > 0; --i) {
        double before = closes[i] / (1 + returns[i]);  // the day's reference price
        // Undoes a capital change that falls after the day before and up to this day. A close of
        // 11000 after a rise of 0.10 has the reference 10000; with 0.5 bonus shares and 100 in
        // cash, the day before closed at 10000 * 1.5 + 100 = 15100. The events are in date order
        // and are used up from the end.
        while (event > 0 && history.exRights[event - 1].date > dates[i - 1]) {
            const ExRightsEvent& change = history.exRights[--event];
            if (change.date <= dates[i])
                before = before * (1 + change.bonusPerShare) + change.cashPerShare;
        }
        // Keeps a long walk backwards from sinking towards zero, where rounding to the tick would
        // swallow the moves.
        closes[i - 1] = std::max(before, 10.0 * tick);
    }
    // Each day has a chance of 2 in 1000 to start a gap of 1 to 20 trading days. The last day is
    // left out of it, so the bar that carries the previous close exists.
    std::vector<bool> suspended(n, false);
    if (shape.suspensions)
        for (size_t i = 0; i + 1 < n; ++i)
            if (random.Below(1000) < 2)
                for (size_t j = i, days = 1 + random.Below(20); j < std::min(n - 1, i + days); ++j)
                    suspended[j] = true;

    const double baseHands = BaseHands(security);
    for (size_t i = 0; i < n; ++i) {
        if (suspended[i])
            continue;
        DayRecord bar{};
        bar.date = dates[i];
        // The price the day's return started from. After a capital change this is the adjusted
        // price and not the close of the day before.
        const double reference = closes[i] / (1 + returns[i]);
        const double spread = shape.volatility * 0.5;
        bar.close = RoundTo(closes[i], tick);
        // On a limit day, one time in three, the stock already opens at its closing price.
        bar.open = limitDay[i] && random.Below(3) == 0 ? bar.close
                                                       : RoundTo(reference * (1 + spread * random.Gauss()), tick);
        const double top = std::max(bar.open, bar.close) * (1 + std::abs(random.Gauss()) * spread);
        const double bottom = std::min(bar.open, bar.close) * (1 - std::abs(random.Gauss()) * spread);
        const double upper = shape.limit > 0 ? reference * (1 + shape.limit) : top;
        const double lower = shape.limit > 0 ? reference * (1 - shape.limit) : bottom;
        // The open and close are included once more because the limit and the rounding may have
        // put the extreme inside them. The high is thus not below either, nor the low above
        // either.
        bar.high = std::max({RoundTo(std::min(top, upper), tick), bar.open, bar.close});
        bar.low = std::min({RoundTo(std::max(bottom, lower), tick), bar.open, bar.close});
        // Volume grows with the size of the move: a return of twice the volatility gives 1 + 4 * 2
        // = 9 times the base, before the random factor.
        const double hands = baseHands * (1 + 4 * std::abs(returns[i]) / shape.volatility) * random.Between(0.6, 1.4);
        bar.volume = uint32_t(hands);
        // A hand is 100 shares, and high plus low over 2000 is the middle price in yuan: 10200 and
        // 9800 give 10. So 1000 hands make 1,000,000 yuan before the scale factor.
        bar.amount = ClampToInt32(hands * 100 * (bar.high + bar.low) / 2000.0 * kBarAmountPerYuan);
        bar.extraPrice = kNoExtraPrice;
        history.bars.push_back(bar);
    }
    return m_histories.emplace(at, std::move(history)).first->second;
}

const std::vector<DayRecord>& SyntheticMarket::DailyBars(const SyntheticSecurity& security) const
{
    return HistoryOf(security).bars;
}

std::vector<ExRightsEvent> SyntheticMarket::ExRights(const SyntheticSecurity& security) const
{
    // About one capital change a year, in early summer, from a stream of
    // their own so that they are known without the bars.
    std::vector<ExRightsEvent> events;
    if (!ShapeOf(security).exRights)
        return events;
    Random random(uint64_t(security.stream) << 32 | 0xE7u);
    const int32_t firstDate = AddDays(m_tradingDate, -365 * kHistoryYears);
    for (int year = m_tradingDate / 10000 - kHistoryYears; year < m_tradingDate / 10000; ++year) {
        // Six years in ten have a change on average.
        if (random.Below(10) >= 6)
            continue;
        ExRightsEvent event;
        // A day from 1 to 28 June. Moving on from a weekend reaches the 30th at most, so the date
        // stays in June and the list stays in date order, which HistoryOf needs.
        event.date = year * 10000 + 600 + int32_t(random.Below(28)) + 1;
        while (!IsWeekday(event.date))
            event.date = AddDays(event.date, 1);
        // Two changes in five carry a bonus, 0.1 to 1.0 new shares for each old one. The cash is
        // in thousandths of a yuan, 0.05 to 0.50 per share.
        event.bonusPerShare = random.Below(5) < 2 ? 0.1 * (1 + random.Below(10)) : 0;
        event.cashPerShare = int32_t(50 + random.Below(10) * 50);
        // Drops a change in the first year that lies before the history begins.
        if (event.date > firstDate && event.date < m_tradingDate)
            events.push_back(event);
    }
    return events;
}

double SyntheticMarket::TotalCapital(const SyntheticSecurity& security) const
{
    if (!IsCompanyShare(security))
        return 0;
    // A year's usual volume in units of ten thousand hands: a base of 100,000 gives 100,000 * 4.2
    // * 250 / 10000 = 10500.
    return std::round(BaseHands(security) * kMeanVolumeFactor * kTradingDaysAYear / 10000);
}

double SyntheticMarket::TradableCapital(const SyntheticSecurity& security) const
{
    // Between 0.50 and 0.89 of the total, fixed for each security by its stream. A remainder of 10
    // gives 0.60, so 10500 becomes 6300.
    const double share = 0.5 + double(security.stream % 40) / 100;
    return std::round(TotalCapital(security) * share);
}

// The hot blocks' list: a section whose keys are block names.
bool WriteHotBlocks(const SyntheticMarket& market, const std::string& folder)
{
    // The file name is appended directly, so the folder has to end with a separator.
    const std::string path = folder + "UsrDefHot.def";
    if (kx::FileExists(path))
        return true;
    for (const SyntheticBlock& block : market.Blocks())
        if (block.group == "概念" && !WritePrivateProfileString("热门板块定义", block.name.c_str(), "", path.c_str()))
            return false;
    return true;
}

// Writes one file per block and lists the block in block.def under its group. A block whose file
// exists is skipped entirely, including its entry in the list.
bool WriteBlockFiles(const SyntheticMarket& market, const std::string& folder)
{
    constexpr uint32_t kBlockFileMark = 888;
    const std::string definitions = folder + "block.def";
    kx::CreateFolderChain(folder);
    if (!WriteHotBlocks(market, folder))
        return false;
    for (const SyntheticBlock& block : market.Blocks()) {
        const std::string path = folder + block.name + ".blk";
        if (kx::FileExists(path))
            continue;
        // A block file is the four-byte mark followed by the members' codes as raw StockCode
        // bytes, without a count.
        std::string bytes(reinterpret_cast<const char*>(&kBlockFileMark), sizeof kBlockFileMark);
        for (const uint32_t member : block.members)
            bytes.append(reinterpret_cast<const char*>(&market.Securities()[member].code), sizeof(StockCode));
        // The block's file is written first and entered in the list only if that succeeded.
        if (!kx::ReplaceFileAtomically(path, bytes) ||
            !WritePrivateProfileString(block.group.c_str(), block.name.c_str(), "", definitions.c_str()))
            return false;
    }
    return true;
}

bool WriteExRightsFile(const SyntheticMarket& market, const std::string& path)
{
    if (kx::FileExists(path))
        return true;
    // After 12 zero bytes comes one section per security with changes: a 16-byte head with the
    // code at offset 2, 20 bytes for each change, and the end mark. Two changes take 16 + 40 + 4 =
    // 60 bytes.
    constexpr size_t kHeader = 12, kBlockHead = 16, kCodeAt = 2;
    constexpr int32_t kEndMark = -1;
    std::string bytes(kHeader, '\0');
    // Local midnights by date: the conversion reads the time zone each time.
    std::map<int32_t, int32_t> midnights;
    for (const SyntheticSecurity& security : market.Securities()) {
        const std::vector<ExRightsEvent> events = market.ExRights(security);
        // A security without changes gets no section at all.
        if (events.empty())
            continue;
        char head[kBlockHead]{};
        std::memcpy(head + kCodeAt, security.code.code, sizeof security.code.code);
        bytes.append(head, sizeof head);
        for (const ExRightsEvent& event : events) {
            // Local midnight of the date, bonus shares, rights shares, rights
            // price, cash per share in yuan.
            auto [midnight, added] = midnights.try_emplace(event.date, 0);
            if (added)
                midnight->second = int32_t(DateToTime(event.date));
            const int32_t time = midnight->second;
            const float values[4] = {float(event.bonusPerShare), 0, 0, event.cashPerShare / 1000.0f};
            bytes.append(reinterpret_cast<const char*>(&time), sizeof time);
            bytes.append(reinterpret_cast<const char*>(values), sizeof values);
        }
        // Stands where the time of a next change would be, and so ends the security's list.
        bytes.append(reinterpret_cast<const char*>(&kEndMark), sizeof kEndMark);
    }
    return kx::ReplaceFileAtomically(path, bytes);
}

std::vector<SyntheticMinute> SyntheticMarket::PastDayPath(const SyntheticSecurity& security, const DayRecord& day) const
{
    // A random walk bent to end at the close, scaled so that it stays inside
    // the day's range: clamping an unscaled walk would leave the price on the
    // day's high or low for long stretches.
    Random random(uint64_t(security.stream) << 32 | uint32_t(day.date));
    std::vector<double> bridge(kTradingMinutes + 1, 0.0);
    for (int m = 1; m <= kTradingMinutes; ++m)
        bridge[size_t(m)] = bridge[size_t(m - 1)] + random.Gauss();
    const double end = bridge[kTradingMinutes];
    // The straight line from open to close, around which the walk swings.
    const auto trend = [&](int m) { return day.open + (day.close - day.open) * double(m) / kTradingMinutes; };
    double scale = (day.high - day.low) / 12.0;
    for (int m = 0; m <= kTradingMinutes; ++m) {
        double& swing = bridge[size_t(m)];
        // Takes out an even part of the final offset at every minute, so the swing is zero at both
        // ends and the path meets the open and the close.
        swing -= end * m / kTradingMinutes;
        // Lowers the scale until the largest swing fits. With a high of 10500, a trend of 10420
        // and a swing of 4, it may be at most 80 / 4 = 20. Below the trend both numbers are
        // negative, so the quotient is positive again.
        if (swing > 0)
            scale = std::min(scale, (day.high - trend(m)) / swing);
        else if (swing < 0)
            scale = std::min(scale, (day.low - trend(m)) / swing);
    }
    // Trading is heavier near the open and the close; the minutes' shares add
    // up to the day's volume.
    std::vector<double> weights(kTradingMinutes + 1, 0.0);
    double totalWeight = 0;
    // Minute 0 keeps the weight 0, so no volume falls on the opening price itself.
    for (int m = 1; m <= kTradingMinutes; ++m) {
        weights[size_t(m)] = (1.5 - std::sin(3.14159265 * m / kTradingMinutes)) * random.Between(0.3, 1.7);
        totalWeight += weights[size_t(m)];
    }
    std::vector<SyntheticMinute> path(kTradingMinutes + 1);
    const uint32_t lot = SharesPerLot(security);
    double weightSoFar = 0;
    double amount = 0;
    uint32_t volume = 0;
    for (int m = 0; m <= kTradingMinutes; ++m) {
        SyntheticMinute& minute = path[size_t(m)];
        // The rounding to a tick can step just past the range, so the price is clamped again.
        minute.price = std::clamp(RoundTo(trend(m) + scale * bridge[size_t(m)], TickOf(security)), day.low, day.high);
        weightSoFar += weights[size_t(m)];
        // Rounds the running total and not each minute's part, so rounding errors do not pile up
        // and the last minute reaches exactly the day's volume.
        const uint32_t hands = uint32_t(std::lround(day.volume * weightSoFar / totalWeight));
        // Needs the volume of the minute before, so it comes before the update: only the newly
        // traded shares are counted at this minute's price.
        amount += (hands * lot - volume) * (minute.price / 1000.0);
        volume = hands * lot;
        minute.volume = volume;
        minute.amount = amount;
    }
    path.front().price = day.open;
    path.back().price = day.close;
    return path;
}

int SyntheticMarket::TradesInMinute(const SyntheticSecurity& security, int m) const
{
    // Takes two bits of the stream, giving 2 to 5 trades, in a pattern that repeats every 24
    // minutes. A stream of 13 gives 13 >> 1 = 6 in minute 1, 6 % 4 = 2, and so 4 trades. The
    // remainder keeps the shift below the 32 bits of the stream.
    return m == 0 ? 1 : 2 + int((security.stream >> (m % 24)) % 4);
}

uint32_t SyntheticMarket::TradesUpTo(const SyntheticSecurity& security, int minute) const
{
    uint32_t trades = 0;
    // The given minute is counted too. A negative minute counts as 0 and gives 1 trade; a minute
    // past the close gives the whole day's trades.
    for (int m = 0; m <= std::clamp(minute, 0, kTradingMinutes); ++m)
        trades += uint32_t(TradesInMinute(security, m));
    return trades;
}

DayRecord SyntheticMarket::TodayBar(const SyntheticSecurity& security, int minute) const
{
    const MinuteQuote quote = QuoteAt(security, minute);
    DayRecord bar{};
    bar.date = m_tradingDate;
    bar.open = quote.open, bar.high = quote.high, bar.low = quote.low, bar.close = quote.now;
    // Turns shares into the hands the past bars use, so 123,400 shares become 1234. An index is
    // divided by 1, as its volume is already in hands.
    bar.volume = quote.volume / SharesPerLot(security);
    bar.amount = ClampToInt32(quote.amount * kBarAmountPerYuan);
    bar.extraPrice = kNoExtraPrice;
    return bar;
}

// The quote as it stands at a given minute, so high and low look only at the minutes up to then. A
// minute outside the day is moved to the open or the close.
MinuteQuote SyntheticMarket::QuoteAt(const SyntheticSecurity& security, int minute) const
{
    const std::vector<SyntheticMinute>& path = DayPath(security);
    const size_t end = size_t(std::clamp(minute, 0, kTradingMinutes));
    MinuteQuote quote;
    quote.open = path[0].price;
    quote.high = quote.low = quote.open;
    for (size_t m = 0; m <= end; ++m) {
        quote.high = std::max(quote.high, path[m].price);
        quote.low = std::min(quote.low, path[m].price);
    }
    quote.now = path[end].price;
    // Already a running total, so it is read at the last minute and not added up in the loop.
    quote.volume = path[end].volume;
    quote.amount = path[end].amount;
    return quote;
}

}  // namespace kxtest
