// The fixture's board answers: the nine rankings of the combined ranking
// and the broker queues of the Hong Kong stocks, with the broker table that
// names the queues' seats.
#include "MarketAnswers.h"

#include "AnswerBytes.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <array>
#include <functional>

namespace kxtest {

namespace {

#pragma pack(push, 1)
// Packing puts the mask at offset 16, the count at 18 and the minutes at 22. One block of count
// records follows for each bit set in the mask, lowest bit first.
struct RankingAnswerHead {
    uint8_t header[kHeaderSize];
    uint16_t mask;
    int16_t count;
    uint16_t unused;
    int16_t minutes;
};
static_assert(sizeof(RankingAnswerHead) == 24);
// The value is the ranking's figure in the table's unit, cut to a whole number.
struct RankingRecord {
    StockCode code;
    int32_t price;
    int32_t value;
};
static_assert(sizeof(RankingRecord) == 16);
// Followed directly by itemCount items of the BrokerItem form, then by the next stock's head.
struct BrokerEntryHead {
    StockCode code;
    int32_t buyPrice;
    int32_t sellPrice;
    int32_t itemCount;
};
static_assert(sizeof(BrokerEntryHead) == 20);
// The code is four digits without a terminator. Side is 1 for buyers and 0 for sellers, and level
// counts from 0 at the best price.
struct BrokerItem {
    char code[4];
    int16_t side;
    int16_t level;
};
static_assert(sizeof(BrokerItem) == 8);
#pragma pack(pop)

constexpr int16_t kQuickMinutes = 5;
constexpr uint16_t kAllAShares = 0x1301;

// One ranking's figure of a security at a minute, in the unit the ranking
// table reads it, and whether the largest comes first.
struct RankingRule {
    uint16_t mask;
    bool descending;
    std::function<double(const SyntheticMarket&, const SyntheticSecurity&, int)> value;
};

// A base of zero or less gives 0 rather than a division by zero, so such a security ranks as
// unchanged.
double Percent(double part, double whole) { return whole > 0 ? part * 100 / whole : 0; }

double GainPercent(const SyntheticMarket& market, const SyntheticSecurity& security, int minute)
{
    return Percent(market.QuoteAt(security, minute).now - security.prevClose, security.prevClose);
}

double QuickGainPercent(const SyntheticMarket& market, const SyntheticSecurity& security, int minute)
{
    // Early in the day the comparison goes back to minute 0: at minute 3 it spans three minutes,
    // not five.
    const int32_t before = market.QuoteAt(security, std::max(minute - kQuickMinutes, 0)).now;
    return Percent(market.QuoteAt(security, minute).now - before, before);
}

// The order ratio (bids less asks over both, in per cent) drawn per minute.
double OrderRatioPercent(const SyntheticMarket&, const SyntheticSecurity& security, int minute)
{
    // The remainder runs from 0 to 20000, so the ratio lies between -100.00 and 100.00. It depends
    // on the security and the minute alone, and repeated requests agree.
    return double(int(Mix(security.stream ^ uint32_t(minute * 7919)) % 20001) - 10000) / 100;
}

double AmplitudePercent(const SyntheticMarket& market, const SyntheticSecurity& security, int minute)
{
    const MinuteQuote quote = market.QuoteAt(security, minute);
    return Percent(quote.high - quote.low, security.prevClose);
}

// Today's lots a minute over the usual day's lots a minute, as the code table gives them.
double VolumeRatio(const SyntheticMarket& market, const SyntheticSecurity& security, int minute)
{
    const double fiveDays = market.UsualDailyLots(security);
    if (fiveDays <= 0)
        return 0;
    const double lots = market.QuoteAt(security, minute).volume / double(SharesPerLot(security));
    // The clamp lets minute 0 count as one minute and stops the divisor growing after the close.
    // Trading at twice the usual pace gives 2, which the ranking sends as 200.
    const double today = lots / std::clamp(minute, 1, kTradingMinutes);
    return today / (fiveDays / kTradingMinutes);
}

double AmountTenThousands(const SyntheticMarket& market, const SyntheticSecurity& security, int minute)
{
    return market.QuoteAt(security, minute).amount / 10000;
}

// In the answer's mask-bit order; each value scaled to the table's unit.
std::array<RankingRule, 9> RankingRules()
{
    // Binds a figure to its unit, so that all rules share one signature. A gain of 5 per cent with
    // unit 1000 goes out as 5000.
    const auto scaled = [](auto figure, double unit) {
        return [figure, unit](const SyntheticMarket& m, const SyntheticSecurity& s, int minute) {
            return figure(m, s, minute) * unit;
        };
    };
    // CombinedRankingAnswer writes its blocks in this order, so a new rule belongs at the place of
    // its bit. Rules that share a figure differ in direction: 0x1 ranks the gainers and 0x2 the
    // losers.
    return {{
        {0x1, true, scaled(GainPercent, 1000)},
        {0x2, false, scaled(GainPercent, 1000)},
        {0x4, true, scaled(QuickGainPercent, 100)},
        {0x8, false, scaled(QuickGainPercent, 100)},
        {0x10, true, scaled(OrderRatioPercent, 100)},
        {0x20, false, scaled(OrderRatioPercent, 100)},
        {0x40, true, scaled(AmplitudePercent, 100)},
        {0x80, true, scaled(VolumeRatio, 100)},
        {0x100, true, scaled(AmountTenThousands, 100)},
    }};
}

// The shares a combined ranking ranks: those of the market type asked for,
// all A shares for the all-A-shares type.
std::vector<const SyntheticSecurity*> RankedShares(const SyntheticMarket& market, uint16_t marketType)
{
    std::vector<const SyntheticSecurity*> shares;
    for (const SyntheticSecurity& security : market.Securities()) {
        const bool share = security.kind == SecurityKind::AShare || security.kind == SecurityKind::BShare;
        const bool asked = marketType == kAllAShares ? security.kind == SecurityKind::AShare
                                                     : security.code.marketType == marketType;
        // Without a previous close the gain and the amplitude have no base, so such a share is
        // left out of all the rankings.
        if (share && asked && security.prevClose > 0)
            shares.push_back(&security);
    }
    return shares;
}

// The fixture's Hong Kong brokers: a name, an English name and three seats.
struct FixtureBroker {
    const char* name;
    const char* englishName;
    int firstSeat;
};
constexpr FixtureBroker kBrokers[] = {
    {"东方证券", "Orient Securities", 1001}, {"南华经纪", "Nanhua Brokers", 1101},
    {"北辰资本", "Beichen Capital", 1201},   {"西岭证券", "Xiling Securities", 1301},
    {"中和经纪", "Zhonghe Brokers", 1401},   {"安信资本", "Anxin Capital", 1501},
    {"恒丰证券", "Hengfeng Securities", 1601}, {"汇通经纪", "Huitong Brokers", 1701},
};
constexpr int kSeatsPerBroker = 3;
constexpr size_t kQueueItems = 24;

std::string SeatCode(uint32_t draw)
{
    // The draw picks the broker by its remainder and the seat by the quotient. With eight brokers,
    // draw 10 is broker 2 and seat 10 / 8 % 3 = 1, which gives "1202".
    const FixtureBroker& broker = kBrokers[draw % std::size(kBrokers)];
    return kx::Format("%04d", broker.firstSeat + int(draw / std::size(kBrokers) % kSeatsPerBroker));
}

}  // namespace

std::string MarketAnswers::CombinedRankingAnswer(std::string_view request, int minute) const
{
    constexpr size_t kRequestSize = 36;
    if (request.size() < kRequestSize)
        return EmptyAnswer(request);
    const std::vector<const SyntheticSecurity*> shares = RankedShares(m_market, ReadAt<uint16_t>(request, 20));
    const uint16_t wanted = ReadAt<uint16_t>(request, 24);
    // The count asked for is held to 1 to 50 and then to the shares there are: 80 asked gives 50
    // rows, or 30 if the market has 30 shares.
    const size_t rows = std::min<size_t>(size_t(std::clamp<int16_t>(ReadAt<int16_t>(request, 22), 1, 50)), shares.size());

    RankingAnswerHead head{};
    std::copy_n(request.data(), kHeaderSize, reinterpret_cast<char*>(head.header));
    head.count = int16_t(rows);
    head.minutes = kQuickMinutes;
    std::string records;
    for (const RankingRule& rule : RankingRules()) {
        if (!(wanted & rule.mask))
            continue;
        // Reports the rankings really written. Bits of the request that no rule knows are not
        // echoed, so the mask matches the blocks that follow.
        head.mask |= rule.mask;
        std::vector<std::pair<double, const SyntheticSecurity*>> ranked;
        for (const SyntheticSecurity* share : shares)
            ranked.emplace_back(rule.value(m_market, *share, minute), share);
        // A stable sort keeps equal figures in the market's own order, so the same request at the
        // same minute gives the same rows.
        std::stable_sort(ranked.begin(), ranked.end(), [&rule](const auto& a, const auto& b) {
            return rule.descending ? a.first > b.first : a.first < b.first;
        });
        // Each ranking writes the same number of rows, because the head has a single count for all
        // of them.
        for (size_t i = 0; i < rows; ++i)
            Append(records, RankingRecord{ranked[i].second->code, m_market.QuoteAt(*ranked[i].second, minute).now,
                                          int32_t(ranked[i].first)});
    }
    // With no ranking written there are no records, and the count must not promise any.
    if (head.mask == 0)
        head.count = 0;
    std::string answer(reinterpret_cast<const char*>(&head), sizeof head);
    return answer + records;
}

std::string MarketAnswers::BrokerQueueAnswer(std::string_view request, int minute) const
{
    // Entries are gathered apart from the answer because the count goes before them and is known
    // after the loop: unknown codes and stocks outside Hong Kong are skipped.
    std::string entries;
    int32_t count = 0;
    for (const StockCode& code : RequestCodes(request)) {
        const SyntheticSecurity* security = m_market.Find(code);
        if (!security || security->kind != SecurityKind::HongKong)
            continue;
        const int32_t now = m_market.QuoteAt(*security, minute).now;
        Append(entries, BrokerEntryHead{code, now - 1, now + 1, int32_t(kQueueItems)});
        // Each side's queue runs from the best price outwards, a few seats a level.
        for (size_t i = 0; i < kQueueItems; ++i) {
            // Items 0 to 11 are buyers and 12 to 23 sellers, with three seats to a level. Item 17
            // is a seller at level 17 % 12 / 3 = 1.
            const int16_t buySide = i < kQueueItems / 2 ? 1 : 0;
            BrokerItem item{};
            const std::string seat = SeatCode(Mix(security->stream ^ uint32_t(minute * 131 + int(i))));
            std::copy_n(seat.data(), sizeof item.code, item.code);
            item.side = buySide;
            item.level = int16_t(i % (kQueueItems / 2) / 3);
            Append(entries, item);
        }
        ++count;
    }
    std::string answer(request.substr(0, std::min(request.size(), kHeaderSize)));
    // A request shorter than a header is filled up with zeros, which keeps the count at offset 16.
    answer.resize(kHeaderSize, '\0');
    Append<int32_t>(answer, count);
    return answer + entries;
}

bool WriteBrokerFile(const std::string& path)
{
    // A file already there is kept as it is and counts as success, so a change to the broker table
    // shows after the old file is deleted.
    if (kx::FileExists(path))
        return true;
    std::string text = kx::Format("[BROKER]\r\nNUM=%d\r\n[DETAIL]\r\n", int(std::size(kBrokers)));
    for (size_t i = 0; i < std::size(kBrokers); ++i) {
        const FixtureBroker& broker = kBrokers[i];
        // Keys are numbered from 0. CS and CE are a broker's first and last seat, both included:
        // 1001 and 1001 + 3 - 1 = 1003 for the first one.
        text += kx::Format("NE%zu=%s\r\nNC%zu=%s\r\nCS%zu=%d\r\nCE%zu=%d\r\n", i, broker.englishName, i, broker.name,
                           i, broker.firstSeat, i, broker.firstSeat + kSeatsPerBroker - 1);
    }
    return kx::ReplaceFileAtomically(path, text);
}

}  // namespace kxtest
