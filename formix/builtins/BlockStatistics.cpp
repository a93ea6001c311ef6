// Statistics over the member stocks of a block, for the program's block
// calculation: sums and means of volumes, amounts, turnover, earnings ratio
// and change, the member count, and the members that lead the rise or fall.
#include "BlockMembers.h"
#include "BuiltinFamilies.h"
#include "StockInfo.h"

#include <SharedObjects.h>

#include <cstring>

namespace builtins {
namespace {
// The block calculation reads these codes: a statistic or a count comes
// back as a number, any other code as an index into the member array.
constexpr int32_t kStatisticCode = -10000;
constexpr int32_t kCountCode = -20000;
constexpr int32_t kMemberIndexCode = 0;

// A code text -> the stock's table record, whose base price is at byte 44.
constexpr WPARAM kRequestStockTableRecord = 0x10001;
constexpr size_t kTableBasePriceOffset = 44;
constexpr int32_t kEarningsPerShareColumn = 11195;
constexpr double kNearZero = 0.0001;

using Members = std::span<const BlockMemberRecord* const>;

Members MembersOf(const FunArgList* args)
{
    const ExpNode* node = args ? args->GetAt(0) : nullptr;
    if (!node || node->code != kOpDataSource || !node->payload)
        return {};
    const auto* holder = dynamic_cast<const BlockMembersHolder*>(static_cast<const HolderBase*>(node->payload));
    if (!holder || !holder->members || holder->count <= 0)
        return {};
    return {holder->members, size_t(holder->count)};
}

bool Traded(const BlockMemberRecord* member) { return member && member->latestPrice > 0; }

// Points the data source at the member and loads the member's finance record.
void FocusOn(CKxDataSource& dataSource, const BlockMemberRecord& member)
{
    StockRequestRecord record;
    record.stock = member.stock;
    dataSource.SetStock(&record, dataSource.GetKind());
    dataSource.RequestStockInfo(member.stock);
}

// Tradable shares that a turnover can be divided by, else the missing marker.
double UsableShares(CKxDataSource& dataSource)
{
    const double shares = StockInfoPercent(dataSource);
    return IsMarker(shares) || std::fabs(shares) <= kNearZero ? kMissingData : shares;
}

// The base of the day's change from the host's stock table, else the
// member's own.
int32_t BasePriceOf(const BlockMemberRecord& member)
{
    const std::string code = member.stock.GetCodeString();
    const LRESULT record = SendCompileData(kRequestStockTableRecord, reinterpret_cast<LPARAM>(code.c_str()));
    if (!record)
        return member.basePrice;
    int32_t base = 0;
    std::memcpy(&base, reinterpret_cast<const uint8_t*>(record) + kTableBasePriceOffset, sizeof base);
    return base;
}

double ChangePercent(const BlockMemberRecord& member, int32_t base)
{
    return (double(member.latestPrice) - base) * 100 / base;
}

// A weighted mean that is invalid when nothing, or no weight, was added.
class Mean {
public:
    void Add(double value, double weight = 1)
    {
        m_sum += weight * value;
        m_weight += weight;
        ++m_count;
    }
    double Value() const { return m_count > 0 && std::fabs(m_weight) > kNearZero ? m_sum / m_weight : kInvalidValue; }

private:
    double m_sum = 0;
    double m_weight = 0;
    int32_t m_count = 0;
};

using Statistic = double (*)(Members members, CKxDataSource* dataSource);

template <int32_t Code, Statistic Compute>
KX_BUILTIN(BlockHandler)
{
    (void)param;
    *code = Code;
    const Members members = MembersOf(args);
    if (members.empty())
        return Answer(result, kInvalidValue);
    return Answer(result, Compute(members, formula ? formula->GetDataSource() : nullptr));
}

double VolumeSum(Members members, CKxDataSource*)
{
    double sum = 0;
    bool counted = false;
    for (const BlockMemberRecord* member : members) {
        if (!Traded(member))
            continue;
        sum += member->volumeForm > 0 ? member->totalVolume : member->totalVolume / 100;
        counted = true;
    }
    return counted ? sum : kInvalidValue;
}

double AmountSum(Members members, CKxDataSource*)
{
    double sum = 0;
    bool counted = false;
    for (const BlockMemberRecord* member : members) {
        if (!Traded(member))
            continue;
        sum += member->amount;
        counted = true;
    }
    return counted ? sum : kInvalidValue;
}

// The block's volume over its tradable shares; one member without shares
// spoils the whole figure.
double DealRatio(Members members, CKxDataSource* dataSource)
{
    if (!dataSource)
        return kInvalidValue;
    double volume = 0, shares = 0;
    for (const BlockMemberRecord* member : members) {
        if (!Traded(member))
            continue;
        FocusOn(*dataSource, *member);
        const double memberShares = UsableShares(*dataSource);
        if (memberShares == kMissingData)
            return kInvalidValue;
        shares += memberShares;
        volume += member->totalVolume;
    }
    return std::fabs(shares) > kNearZero ? volume / shares : kInvalidValue;
}

double MeanTurnover(Members members, CKxDataSource* dataSource)
{
    if (!dataSource)
        return kInvalidValue;
    Mean mean;
    for (const BlockMemberRecord* member : members) {
        if (!Traded(member))
            continue;
        FocusOn(*dataSource, *member);
        const double shares = UsableShares(*dataSource);
        if (shares == kMissingData)
            return kInvalidValue;
        mean.Add(member->totalVolume / shares);
    }
    return mean.Value();
}

// Price over earnings per share; members without earnings are left out.
double MeanPriceEarnings(Members members, CKxDataSource* dataSource)
{
    if (!dataSource)
        return kInvalidValue;
    Mean mean;
    for (const BlockMemberRecord* member : members) {
        if (!Traded(member))
            continue;
        FocusOn(*dataSource, *member);
        const double earnings = StockInfoValue(*dataSource, kEarningsPerShareColumn);
        if (earnings == 0 || IsMarker(earnings))
            continue;
        const auto unit =
            int32_t(dataSource->SendRequest(kRequestPriceDivisor, reinterpret_cast<LPARAM>(&member->stock)));
        mean.Add(member->latestPrice / (earnings * (unit ? unit : 1)));
    }
    return mean.Value();
}

double MemberCount(Members members, CKxDataSource*) { return double(members.size()); }

// The mean change of the traded members, weighted by tradable shares when
// asked (a member without shares weighs 1).
template <bool ByShares>
double MeanChange(Members members, CKxDataSource* dataSource)
{
    if (ByShares && !dataSource)
        return kInvalidValue;
    Mean mean;
    for (const BlockMemberRecord* member : members) {
        if (!Traded(member))
            continue;
        const int32_t base = BasePriceOf(*member);
        double weight = 1;
        if (ByShares) {
            FocusOn(*dataSource, *member);
            const double shares = StockInfoPercent(*dataSource);
            weight = shares == 0 || IsMarker(shares) ? 1 : shares;
        }
        mean.Add(ChangePercent(*member, base ? base : 1), weight);
    }
    return mean.Value();
}

// The index of the member with the largest rise (or fall); the first of
// equal changes wins, and -1 when nothing rose (fell). A member without a
// base price has no change and never leads.
template <bool Rise>
double LeadingMember(Members members, CKxDataSource*)
{
    double best = 0;
    int32_t leader = -1;
    for (size_t i = 0; i < members.size(); ++i) {
        if (!Traded(members[i]))
            continue;
        const int32_t base = BasePriceOf(*members[i]);
        if (base == 0)
            continue;
        const double change = ChangePercent(*members[i], base);
        if (Rise ? change > best : change < best) {
            best = change;
            leader = int32_t(i);
        }
    }
    return leader;
}

const Binding kBindings[] = {
    {"BK_VOL", &BlockHandler<kStatisticCode, &VolumeSum>},
    {"BK_AMOUNT", &BlockHandler<kStatisticCode, &AmountSum>},
    {"BK_DEAL", &BlockHandler<kStatisticCode, &DealRatio>},
    {"BK_HUANSHOULV", &BlockHandler<kStatisticCode, &MeanTurnover>},
    {"BK_SHIYING", &BlockHandler<kStatisticCode, &MeanPriceEarnings>},
    {"BK_ZHANGDIEFUDU", &BlockHandler<kStatisticCode, &MeanChange<false>>},
    {"BK_Q_ZHANGDIEFUDU", &BlockHandler<kStatisticCode, &MeanChange<true>>},
    {"BK_NUM", &BlockHandler<kCountCode, &MemberCount>},
    {"BK_LINGZHANG", &BlockHandler<kMemberIndexCode, &LeadingMember<true>>},
    {"BK_LINGDIE", &BlockHandler<kMemberIndexCode, &LeadingMember<false>>},
};
}  // namespace

std::span<const Binding> BlockStatisticsBindings() { return kBindings; }
}  // namespace builtins
