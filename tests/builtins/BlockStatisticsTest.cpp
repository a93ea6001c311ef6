// Interval change, amplitude and turnover over the formula's own bars, and
// the statistics over the members of a block that the block calculation
// hands over in its first argument node.
#include "ExpectedSeries.h"

#include <BlockMembers.h>
#include <ExpNode.h>
#include <SharedObjects.h>

#include <array>
#include <cstring>
#include <map>

namespace {

// A host that knows the finance records and stock table records of a few
// stocks by code.
class StockHost {
public:
    StockHost()
    {
        SetCompileDataSender([this](WPARAM code, LPARAM argument) { return Answer(code, argument); });
    }
    ~StockHost() { SetCompileDataSender(nullptr); }

    void SetFinance(const std::string& code, float tradableShares, float earningsPerShare)
    {
        float record[40] = {};
        const int32_t flag = 1;
        std::memcpy(record, &flag, sizeof flag);
        record[9] = tradableShares;
        record[35] = earningsPerShare;
        std::memcpy(m_finance[code].data(), record, sizeof record);
    }
    void SetBasePrice(const std::string& code, int32_t base)
    {
        auto& record = m_table[code];
        std::memcpy(record.data() + 44, &base, sizeof base);
    }

private:
    LRESULT Answer(WPARAM code, LPARAM argument)
    {
        if (code == kRequestFinance) {
            auto found = m_finance.find(reinterpret_cast<const StockCode*>(argument)->GetCodeString());
            return found == m_finance.end() ? 0 : reinterpret_cast<LRESULT>(found->second.data());
        }
        if (code == 0x10001) {
            auto found = m_table.find(reinterpret_cast<const char*>(argument));
            return found == m_table.end() ? 0 : reinterpret_cast<LRESULT>(found->second.data());
        }
        return code == kRequestPriceDivisor ? 1000 : 0;
    }

    std::map<std::string, std::array<uint8_t, 160>> m_finance;
    std::map<std::string, std::array<uint8_t, 48>> m_table;
};

StockRequestRecord StockRecord(const char* code)
{
    StockRequestRecord record;
    record.SetCode(code);
    record.SetMarketType(0x1101);
    return record;
}

class IntervalChangesTest : public BuiltinTest {
protected:
    // Evaluates a call with the formula's own data source set to own.
    double Over(const std::string& text, CKxDataSource* own, int32_t* code = nullptr)
    {
        CExpression* line = Compiled(text);
        DataSourceHolder holder;
        holder.pDataSource = own;
        line->SetDataSourceHolder(own ? &holder : nullptr);
        CalcParam param(0u);
        const double number = line->Calc(line->GetRoot(), &param);
        if (code) {
            auto* call = static_cast<ExpFunCall*>(line->GetRoot()->payload);
            double ignored = 0;
            *code = call->function->Call(line, call->args, &param, ignored);
        }
        line->SetDataSourceHolder(nullptr);
        return number;
    }

    std::unique_ptr<CKxDataSource> Interval()
    {
        auto bars = MakeBars({{kSeriesOpen, {10, 12, 13}},
                              {kSeriesClose, {10.5, 12, 11}},
                              {kSeriesHigh, {12, 13, 11.5}},
                              {kSeriesLow, {9, 10, 10}},
                              {kSeriesVolume, {1000, 2000, 3000}}});
        const StockRequestRecord record = StockRecord("600001");
        bars->SetStock(&record, 0);
        return bars;
    }
    StockHost m_host;
};

TEST_F(IntervalChangesTest, ChangeAndAmplitude)
{
    auto bars = Interval();
    int32_t code = 0;
    EXPECT_DOUBLE_EQ(Over("ZHANGDIEFUDU(3,0)", bars.get(), &code), 10);
    EXPECT_EQ(code, -1);
    EXPECT_DOUBLE_EQ(Over("ZHANGDIEFUDU(2,0)", bars.get()), (11 - 12) / 12.0 * 100);
    EXPECT_DOUBLE_EQ(Over("ZHENGDANGFUDU(3,0)", bars.get()), (13 - 9) / 9.0 * 100);
    EXPECT_DOUBLE_EQ(Over("ZHENGDANGFUDU(1,0)", bars.get()), 15);
    // An interval longer than the bars has no open; a low of 0 is no base.
    EXPECT_EQ(Over("ZHANGDIEFUDU(4,0)", bars.get()), I);
    bars->GetSeries(kSeriesLow)[2].value = 0;
    EXPECT_EQ(Over("ZHENGDANGFUDU(1,0)", bars.get()), I);
    EXPECT_EQ(Over("ZHANGDIEFUDU(3,0)", nullptr), I);
}

TEST_F(IntervalChangesTest, TurnoverOverTradableShares)
{
    auto bars = Interval();
    m_host.SetFinance("600001", 1000, 0.5);  // 100000 shares
    int32_t code = 0;
    EXPECT_DOUBLE_EQ(Over("HUANSHOULV(2,0)", bars.get(), &code), 5);
    EXPECT_EQ(code, -1);
    EXPECT_DOUBLE_EQ(Over("BETWEENSHICHANGBILI", bars.get()), 6);
    // No finance record, or no tradable shares: no turnover.
    auto unknown = Interval();
    const StockRequestRecord other = StockRecord("600009");
    unknown->SetStock(&other, 0);
    EXPECT_EQ(Over("HUANSHOULV(2,0)", unknown.get()), I);
    m_host.SetFinance("600001", 0, 0.5);
    auto noShares = Interval();
    EXPECT_EQ(Over("BETWEENSHICHANGBILI", noShares.get()), I);
    EXPECT_EQ(Over("BETWEENSHICHANGBILI", nullptr), I);
}

class BlockStatisticsTest : public BuiltinTest {
protected:
    void SetUp() override
    {
        BuiltinTest::SetUp();
        // A rises 10 %, B falls 5 %, C did not trade, and one entry is null.
        Add("600001", 11000, 10000, 1000, 5.5e6f);
        Add("600002", 9500, 10000, 2550, 4.5e6f);
        Add("600003", 0, 10000, 99999, 1e9f);
        m_host.SetFinance("600001", 1000, 0.5);
        m_host.SetFinance("600002", 500, 0);
        m_host.SetFinance("600003", 1, 1);
        m_host.SetBasePrice("600001", 10000);
        m_host.SetBasePrice("600002", 10000);
        m_ownHolder.pDataSource = &m_own;
        m_formula.SetDataSourceHolder(&m_ownHolder);
    }
    void TearDown() override
    {
        m_formula.SetDataSourceHolder(nullptr);
        BuiltinTest::TearDown();
    }

    BlockMemberRecord& Add(const char* code, int32_t latest, int32_t base, uint32_t volume, float amount)
    {
        BlockMemberRecord member{};
        member.stock = StockRecord(code).stock;
        member.latestPrice = latest;
        member.basePrice = base;
        member.totalVolume = volume;
        member.amount = amount;
        m_members.push_back(member);
        return m_members.back();
    }

    struct Outcome {
        double value;
        int32_t code;
    };
    // Calls the handler as the block calculation does, the member array in
    // the first argument node.
    Outcome Call(const char* name, HolderBase* payload)
    {
        ExpNode node;
        node.code = kOpDataSource;
        node.payload = payload;
        FunArgList args;
        args.Add(&node);
        SeriesValue result;
        int32_t code = 12345;
        CalcParam param(0u);
        FindBuiltinHandler(name)(&result, &m_formula, &args, &param, &code);
        node.payload = nullptr;
        return {result.value, code};
    }
    Outcome Call(const char* name)
    {
        m_pointers.clear();
        for (const BlockMemberRecord& member : m_members)
            m_pointers.push_back(&member);
        m_pointers.push_back(nullptr);
        BlockMembersHolder holder;
        holder.members = m_pointers.data();
        holder.count = int32_t(m_pointers.size());
        return Call(name, &holder);
    }

    StockHost m_host;
    std::vector<BlockMemberRecord> m_members;
    std::vector<const BlockMemberRecord*> m_pointers;
    CKxDataSource m_own;
    DataSourceHolder m_ownHolder;
    CExpression m_formula;
};

TEST_F(BlockStatisticsTest, StatisticsOverTradedMembers)
{
    struct Case {
        const char* name;
        double value;
        int32_t code;
    };
    const Case cases[] = {
        {"BK_VOL", 10 + 25, -10000},
        {"BK_AMOUNT", 1e7, -10000},
        {"BK_DEAL", 3550.0 / 150000, -10000},
        {"BK_HUANSHOULV", (1000.0 / 100000 + 2550.0 / 50000) / 2, -10000},
        {"BK_SHIYING", 11000 / (0.5 * 1000), -10000},  // B has no earnings
        {"BK_ZHANGDIEFUDU", (10 - 5) / 2.0, -10000},
        {"BK_Q_ZHANGDIEFUDU", (100000 * 10.0 - 50000 * 5.0) / 150000, -10000},
        {"BK_NUM", 4, -20000},
        {"BK_LINGZHANG", 0, 0},
        {"BK_LINGDIE", 1, 0},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Call(c.name);
        EXPECT_DOUBLE_EQ(outcome.value, c.value) << c.name;
        EXPECT_EQ(outcome.code, c.code) << c.name;
    }
}

TEST_F(BlockStatisticsTest, VolumeFormAndBasePrices)
{
    m_members[0].volumeForm = 1;  // in lots already
    EXPECT_EQ(Call("BK_VOL").value, 1000 + 25);
    // Without a table record the member's own base counts; a base of 0
    // counts as 1 in the mean change.
    Add("600004", 10000, 0, 0, 0);
    EXPECT_DOUBLE_EQ(Call("BK_ZHANGDIEFUDU").value, (10 - 5 + 999900) / 3.0);
    // The leader of the rise never has a base of 0.
    EXPECT_EQ(Call("BK_LINGZHANG").value, 0);
    m_members[0].latestPrice = 9000;  // nothing else rises
    EXPECT_EQ(Call("BK_LINGZHANG").value, -1);
    EXPECT_EQ(Call("BK_LINGDIE").value, 0);  // the first of the larger falls
}

TEST_F(BlockStatisticsTest, MissingSharesSpoilTheTurnover)
{
    Add("600005", 10000, 10000, 10, 1);  // no finance record
    EXPECT_EQ(Call("BK_DEAL").value, I);
    EXPECT_EQ(Call("BK_HUANSHOULV").value, I);
    // The weighted change gives it the weight 1.
    EXPECT_DOUBLE_EQ(Call("BK_Q_ZHANGDIEFUDU").value, (100000 * 10.0 - 50000 * 5.0 + 0) / 150001);
}

TEST_F(BlockStatisticsTest, NoTradedMemberOrNoArray)
{
    for (BlockMemberRecord& member : m_members)
        member.latestPrice = 0;
    for (const char* name : {"BK_VOL", "BK_AMOUNT", "BK_DEAL", "BK_HUANSHOULV", "BK_SHIYING", "BK_ZHANGDIEFUDU",
                             "BK_Q_ZHANGDIEFUDU"})
        EXPECT_EQ(Call(name).value, I) << name;
    EXPECT_EQ(Call("BK_NUM").value, 4);
    EXPECT_EQ(Call("BK_LINGZHANG").value, -1);
    // An empty array, a node that holds a data source, a node without a
    // holder, no argument at all.
    BlockMembersHolder empty;
    EXPECT_EQ(Call("BK_NUM", &empty).value, I);
    DataSourceHolder other;
    EXPECT_EQ(Call("BK_VOL", &other).value, I);
    EXPECT_EQ(Call("BK_LINGZHANG", nullptr).value, I);
    SeriesValue result;
    int32_t code = 1;
    CalcParam param(0u);
    FindBuiltinHandler("BK_NUM")(&result, &m_formula, nullptr, &param, &code);
    EXPECT_EQ(result.value, I);
    EXPECT_EQ(code, -20000);
}
}  // namespace
