// The fixture's market: its size and make-up, the same bytes from the same
// seed, indices that follow their members, names whose pinyin initials the
// program finds, and the servers it names in the settings.
#include <MarketAnswers.h>
#include <QuoteSiteFixture.h>
#include <SyntheticMarket.h>

#include <CommRecords.h>
#include <IniProfile.h>
#include <PinyinTable.h>
#include <SysPath.h>

#include <BlockLists.h>
#include <PublicData.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace {

using kxtest::SecurityKind;
using kxtest::SyntheticMarket;

constexpr int32_t kMarketDate = 20240105;

std::map<SecurityKind, int> CountByKind(const SyntheticMarket& market)
{
    std::map<SecurityKind, int> counts;
    for (const auto& security : market.Securities())
        ++counts[security.kind];
    return counts;
}

TEST(SyntheticMarket, HoldsAWholeMarketMadeWellUnderASecond)
{
    // The thread's own CPU time: on a busy two-core machine the wall clock
    // also counts the time other processes had the core.
    const auto cpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    const double started = cpuSeconds();
    const SyntheticMarket market({.tradingDate = kMarketDate});
    EXPECT_LT(cpuSeconds() - started, 1.0);

    std::map<SecurityKind, int> counts = CountByKind(market);
    const int shanghaiShenzhen = counts[SecurityKind::Index] + counts[SecurityKind::AShare] +
                                 counts[SecurityKind::BShare] + counts[SecurityKind::Fund] + counts[SecurityKind::Bond];
    EXPECT_NEAR(shanghaiShenzhen, 5000, 50);
    EXPECT_GT(counts[SecurityKind::AShare], 3000);
    for (const SecurityKind kind : {SecurityKind::Index, SecurityKind::BShare, SecurityKind::Fund, SecurityKind::Bond})
        EXPECT_GT(counts[kind], 40) << int(kind);
    for (const SecurityKind kind : {SecurityKind::HongKong, SecurityKind::Futures}) {
        EXPECT_GE(counts[kind], 200) << int(kind);
        EXPECT_LE(counts[kind], 500) << int(kind);
    }
    std::set<uint64_t> codes;
    for (const auto& security : market.Securities()) {
        EXPECT_TRUE(codes.insert(kxtest::CodeKey(security.code)).second) << security.code.GetCodeString();
        EXPECT_GT(security.prevClose, 0);
        EXPECT_GT(GetRealTimeDataLength(&security.code, 0), 0) << "a market class the program knows";
    }
    EXPECT_EQ(CountByKind(SyntheticMarket({.securities = 1000, .tradingDate = kMarketDate}))[SecurityKind::HongKong], 60);
}

TEST(SyntheticMarket, TheSameSeedGivesTheSameBytes)
{
    const SyntheticMarket first({.seed = 11, .securities = 600, .tradingDate = kMarketDate});
    const SyntheticMarket again({.seed = 11, .securities = 600, .tradingDate = kMarketDate});
    const SyntheticMarket other({.seed = 12, .securities = 600, .tradingDate = kMarketDate});
    EXPECT_EQ(first.InitAnswerFor(QuoteMarketKey), again.InitAnswerFor(QuoteMarketKey));
    EXPECT_NE(first.InitAnswerFor(QuoteMarketKey), other.InitAnswerFor(QuoteMarketKey));
    std::vector<StockCode> codes;
    for (size_t i = 0; i < first.Securities().size(); i += 7)
        codes.push_back(first.Securities()[i].code);
    for (const int minute : {0, 1, 119, 240})
        EXPECT_EQ(kxtest::MarketAnswers(first).PushAnswer(codes, minute),
                  kxtest::MarketAnswers(again).PushAnswer(codes, minute));
}

TEST(SyntheticMarket, CalendarStepsCrossMonthsYearsAndLeapDays)
{
    struct Case {
        int32_t date;
        int days;
        int32_t moved;
        bool weekday;  // of date
    };
    const Case cases[] = {
        {19700101, 0, 19700101, true},    // a Thursday, day 0
        {20240131, 1, 20240201, true},
        {20240228, 1, 20240229, true},    // leap day
        {20230228, 1, 20230301, true},
        {20241231, 1, 20250101, true},
        {20250101, -1, 20241231, true},
        {20241221, 2, 20241223, false},   // Saturday to Monday
        {20241222, -3650, 20141225, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kxtest::AddDays(c.date, c.days), c.moved) << c.date << " " << c.days;
        EXPECT_EQ(kxtest::IsWeekday(c.date), c.weekday) << c.date;
        EXPECT_EQ(kxtest::DayNumber(c.moved) - kxtest::DayNumber(c.date), c.days) << c.date;
    }
    EXPECT_EQ(kxtest::DayNumber(19700101), 0);
}

TEST(SyntheticMarket, PricesStayWithinTheDaysLimitsAndVolumesGrow)
{
    const SyntheticMarket market({.seed = 3, .securities = 400, .tradingDate = kMarketDate});
    for (const auto& security : market.Securities()) {
        if (security.kind != SecurityKind::AShare)
            continue;
        const auto& path = market.DayPath(security);
        ASSERT_EQ(path.size(), size_t(kxtest::kTradingMinutes + 1));
        for (size_t m = 0; m < path.size(); ++m) {
            ASSERT_LE(path[m].price, security.prevClose * 11 / 10 + 10) << security.name;
            ASSERT_GE(path[m].price, security.prevClose * 9 / 10 - 10) << security.name;
            if (m > 0) {
                ASSERT_GE(path[m].volume, path[m - 1].volume);
            }
        }
    }
}

TEST(SyntheticMarket, IndicesFollowTheirMembers)
{
    const SyntheticMarket market({.seed = 5, .securities = 1200, .tradingDate = kMarketDate});
    int indices = 0;
    for (const auto& index : market.Securities()) {
        if (index.kind != SecurityKind::Index)
            continue;
        ++indices;
        ASSERT_FALSE(index.members.empty()) << index.name;
        for (const int minute : {0, 130, 240}) {
            double sum = 0, base = 0;
            for (const uint32_t member : index.members) {
                sum += market.QuoteAt(market.Securities()[member], minute).now;
                base += market.Securities()[member].prevClose;
            }
            EXPECT_EQ(market.QuoteAt(index, minute).now, std::lround(index.prevClose * sum / base)) << index.name;
        }
    }
    EXPECT_GT(indices, 10);
}

TEST(SyntheticMarket, BlocksOfEveryGroupHaveCompanyMembers)
{
    const SyntheticMarket market({.tradingDate = kMarketDate});
    std::map<std::string, int> groups;
    for (const auto& block : market.Blocks()) {
        ++groups[block.group];
        EXPECT_FALSE(block.members.empty()) << block.name;
        for (const uint32_t member : block.members)
            ASSERT_EQ(market.Securities()[member].kind, SecurityKind::AShare) << block.name;
    }
    EXPECT_GT(groups["行业"], 10);
    EXPECT_GT(groups["地域"], 10);
    EXPECT_GT(groups["概念"], 10);
}

TEST(SyntheticMarket, BlockFilesListTheMembersAndTheProgramListsTheBlocks)
{
    const SyntheticMarket market({.seed = 4, .securities = 800, .tradingDate = kMarketDate});
    const std::string folder = GetSysPath(SysPathBlock);
    kx::RemoveFolderTree(folder);
    ASSERT_TRUE(kxtest::WriteBlockFiles(market, folder));
    std::vector<std::string> listed;
    GetPublicData()->ListBlocks(kListSystemBlocks, &listed, nullptr, nullptr);
    EXPECT_EQ(listed.size(), market.Blocks().size());
    for (const kxtest::SyntheticBlock& block : market.Blocks()) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), block.name), listed.end()) << block.name;
        std::string bytes;
        ASSERT_TRUE(kx::ReadWholeFile(folder + block.name + ".blk", bytes)) << block.name;
        ASSERT_EQ(bytes.size(), 4 + 8 * block.members.size());
        uint32_t mark = 0;
        std::memcpy(&mark, bytes.data(), 4);
        EXPECT_EQ(mark, 888u);
        for (size_t i = 0; i < block.members.size(); ++i)
            ASSERT_EQ(std::memcmp(bytes.data() + 4 + 8 * i, &market.Securities()[block.members[i]].code, 8), 0);
    }
    // The concept blocks are the hot blocks, after the user's own block.
    std::vector<std::string> hot;
    GetPublicData()->ListBlocks(kListHotBlocks, &hot, nullptr, nullptr);
    std::vector<std::string> concepts;
    for (const kxtest::SyntheticBlock& block : market.Blocks())
        if (block.group == "概念")
            concepts.push_back(block.name);
    EXPECT_EQ(hot, concepts);
    // A block file that is there already is left as it is.
    const std::string first = folder + market.Blocks().front().name + ".blk";
    ASSERT_TRUE(kx::ReplaceFileAtomically(first, "mine"));
    ASSERT_TRUE(kxtest::WriteBlockFiles(market, folder));
    std::string kept;
    ASSERT_TRUE(kx::ReadWholeFile(first, kept));
    EXPECT_EQ(kept, "mine");
    kx::RemoveFolderTree(folder);
}

TEST(SyntheticMarket, NamesAreUniqueAndThePinyinTableGivesTheirInitials)
{
    const SyntheticMarket market({.seed = 9, .securities = 3000, .tradingDate = kMarketDate});
    const std::string table = GetSysPath(SysPathSetting) + "pyjc-fixture.dat";
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    kx::DeleteFilePath(table);
    ASSERT_TRUE(kxtest::WriteNamePinyinTable(table));
    LoadPinyinTableFrom(table);
    std::set<std::string> names;
    for (const auto& security : market.Securities()) {
        if (security.kind != SecurityKind::AShare && security.kind != SecurityKind::HongKong &&
            security.kind != SecurityKind::Fund)
            continue;
        EXPECT_TRUE(names.insert(security.name).second) << security.name;
        char pinyin[16];
        MakePinyinInitials(security.name.c_str(), pinyin, security.name.size());
        ASSERT_EQ(std::string(pinyin, std::min<size_t>(4, strnlen(pinyin, 16))), security.initials);
    }
    ClearPinyinTable();
    kx::DeleteFilePath(table);
}

// The settings file of the fixture's tests, left empty for the next test.
class FixtureSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        kx::CreateFolderChain(GetSysPath(SysPathSetting));
        kx::DeleteFilePath(File());
    }
    void TearDown() override { kx::DeleteFilePath(File()); }
    static std::string File() { return GetSysPath(SysPathSetting) + "Communication.ini"; }
    static std::string Current(int kind)
    {
        SiteCommonRecord site{};
        CIniProfile().ReadSiteCommon(site, File().c_str());
        return CIniProfile::GetCurrentServerName(site, kind);
    }
};

TEST_F(FixtureSettings, TheFixtureServesEveryConnectionKindNoOtherServerNames)
{
    ASSERT_EQ(kxtest::WriteFixtureServerSettings(4100, "本机演示"), kxtest::kConnectionKinds);
    const char* words[] = {"行情", "期货", "资讯", "外汇", "港股", "外盘", "交易"};
    for (int kind = 1; kind <= kxtest::kConnectionKinds; ++kind) {
        EXPECT_EQ(Current(kind), std::string(words[kind - 1]) + "-本机演示") << kind;
        ConnectParams params{};
        ASSERT_TRUE(CIniProfile().LoadCurrentServer(params, kind, nullptr, File().c_str())) << kind;
        EXPECT_EQ(params.port, 4100) << kind;
    }

    // Another server of one kind keeps that kind; a later run of the
    // fixture takes its own entries again with the new port.
    ServerRecord other{};
    std::strcpy(other.key, "港股-别处");
    std::strcpy(other.address, "192.0.2.1");
    other.port = 7709;
    ASSERT_TRUE(CIniProfile().WriteServerRecord(other.key, other, File().c_str()));
    ASSERT_TRUE(CIniProfile().SetCurrentServer(other.key, HongKongMarketKey, File().c_str()));
    EXPECT_EQ(kxtest::WriteFixtureServerSettings(4200, "本机演示"), kxtest::kConnectionKinds - 1);
    EXPECT_EQ(Current(HongKongMarketKey), "港股-别处");
    ConnectParams params{};
    ASSERT_TRUE(CIniProfile().LoadCurrentServer(params, QuoteMarketKey, nullptr, File().c_str()));
    EXPECT_EQ(params.port, 4200);
}

}  // namespace
