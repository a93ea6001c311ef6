// The fixture's board answers read as bytes: the combined ranking's nine
// rankings, and the Hong Kong broker queues whose seats its broker table
// names.
#include <AnswerBytes.h>
#include <BrokerTable.h>
#include <MarketAnswers.h>
#include <SyntheticMarket.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using kxtest::ReadAt;

// Fills requests at fixed byte offsets, passes them to MarketAnswers and checks the returned bytes
// against one synthetic market that both tests share. The market is built on first use and stays
// constant, so pointers to its securities remain valid. RankingRequest lays out the ranking
// requests, while the broker test fills its own. The broker table is program-wide state: that test
// loads it before looking up seats and releases it at the end.
const kxtest::SyntheticMarket& Market()
{
    static const kxtest::SyntheticMarket market({.seed = 23, .securities = 400, .tradingDate = 20240105});
    return market;
}

// Bytes that are not set stay zero. Each bit set in the mask asks for one ranking, and the serial
// at offset 2 must come back in the answer.
std::string RankingRequest(uint16_t marketType, int16_t rows, uint16_t mask)
{
    std::string request(36, '\0');
    kxtest::Put<uint16_t>(request, 0, 0x0205);
    request[2] = 7;  // serial
    kxtest::Put<uint16_t>(request, 16, 2);
    kxtest::Put<uint16_t>(request, 20, marketType);
    kxtest::Put<int16_t>(request, 22, rows);
    kxtest::Put<uint16_t>(request, 24, mask);
    return request;
}

// An answer is the head plus rankings * rows * record: nine rankings of six rows give 24 + 9 * 6 *
// 16 = 888 bytes.
constexpr size_t kHead = 24, kRecord = 16;

TEST(BoardAnswer, TheCombinedRankingAnswersEveryRankingAskedInMaskOrder)
{
    const kxtest::MarketAnswers answers(Market());
    const std::string all = answers.Answer(RankingRequest(0x1101, 6, 0x1FF), 200);
    ASSERT_EQ(all.size(), kHead + 9 * 6 * kRecord);
    EXPECT_EQ(uint8_t(all[2]), 7) << "the request's serial";
    EXPECT_EQ(ReadAt<uint16_t>(all, 16), 0x1FF);
    EXPECT_EQ(ReadAt<int16_t>(all, 18), 6);
    EXPECT_GT(ReadAt<int16_t>(all, 22), 0) << "the quick rankings' minutes";
    for (size_t i = 0; i < 9 * 6; ++i) {
        const StockCode code = ReadAt<StockCode>(all, kHead + i * kRecord);
        ASSERT_EQ(code.marketType, 0x1101);
        ASSERT_NE(Market().Find(code), nullptr);
    }
    // Gainers first fall, losers (the second block) rise.
    const auto value = [&](size_t block, size_t row) { return ReadAt<int32_t>(all, kHead + (block * 6 + row) * kRecord + 12); };
    for (size_t row = 1; row < 6; ++row) {
        EXPECT_GE(value(0, row - 1), value(0, row));
        EXPECT_LE(value(1, row - 1), value(1, row));
    }
    // The best gainer must stand strictly above the worst loser, which fails if both blocks hold
    // the same ranking.
    EXPECT_GT(value(0, 0), value(1, 0));

    // Mask 0x3 has two bits set, so two blocks of four rows come back: 24 + 2 * 4 * 16 = 152
    // bytes. The rows carry the market type of their own security, not the 0x1301 that was asked
    // for.
    const std::string two = answers.Answer(RankingRequest(0x1301, 4, 0x3), 200);
    ASSERT_EQ(two.size(), kHead + 2 * 4 * kRecord);
    EXPECT_EQ(ReadAt<uint16_t>(two, 16), 0x3);
    const std::set<uint16_t> markets = {ReadAt<StockCode>(two, kHead).marketType,
                                        ReadAt<StockCode>(two, kHead + 4 * kRecord).marketType};
    for (const uint16_t market : markets)
        EXPECT_TRUE(market == 0x1101 || market == 0x1201) << std::hex << market;

    // With no ranking asked, only the head comes back, and its row count is 0 although the request
    // said 6.
    const std::string none = answers.Answer(RankingRequest(0x1101, 6, 0), 200);
    EXPECT_EQ(none.size(), kHead);
    EXPECT_EQ(ReadAt<int16_t>(none, 18), 0);
}

TEST(BoardAnswer, TheBrokerQueuesOfAHongKongStockNameSeatsOfTheBrokerTable)
{
    const std::string path = GetSysPath(SysPathSetting) + "broker.ini";
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    // The old file goes first, so the table loaded below is the one this test writes.
    kx::DeleteFilePath(path);
    ASSERT_TRUE(kxtest::WriteBrokerFile(path));
    ASSERT_GT(LoadBrokerTable(path), 0);

    const kxtest::SyntheticSecurity* hongKong = nullptr;
    for (const kxtest::SyntheticSecurity& security : Market().Securities())
        if (security.kind == kxtest::SecurityKind::HongKong && !hongKong)
            hongKong = &security;
    ASSERT_NE(hongKong, nullptr);
    std::string request(28, '\0');
    kxtest::Put<uint16_t>(request, 0, 0x0A05);
    // The stock's code goes in twice: in the header at 8 and as the one entry of the list at 20,
    // whose count stands at 16.
    kxtest::Put(request, 8, hongKong->code);
    kxtest::Put<int16_t>(request, 16, 1);
    kxtest::Put(request, 20, hongKong->code);

    const std::string answer = kxtest::MarketAnswers(Market()).Answer(request, 100);
    ASSERT_GE(answer.size(), 40u);
    EXPECT_EQ(ReadAt<int32_t>(answer, 16), 1);
    EXPECT_EQ(std::memcmp(answer.data() + 20, &hongKong->code, sizeof hongKong->code), 0);
    const int32_t items = ReadAt<int32_t>(answer, 36);
    ASSERT_GT(items, 0);
    ASSERT_LE(items, 80);
    // The items must fill the rest of the answer exactly. Each takes 8 bytes: four characters of
    // seat, then a 16-bit side at offset 4.
    ASSERT_EQ(answer.size(), 40 + 8 * size_t(items));
    std::set<int16_t> sides;
    for (int32_t i = 0; i < items; ++i) {
        const std::string seat = answer.substr(40 + 8 * size_t(i), 4);
        EXPECT_NE(GetBrokerInfo(seat), nullptr) << seat;
        sides.insert(ReadAt<int16_t>(answer, 40 + 8 * size_t(i) + 4));
    }
    EXPECT_EQ(sides, (std::set<int16_t>{0, 1})) << "both sides queue";

    // A Shanghai share has no broker queue.
    kxtest::Put(request, 20, Market().Securities().front().code);
    // Only the code at 20 has changed, and that alone brings the count to 0.
    EXPECT_EQ(ReadAt<int32_t>(kxtest::MarketAnswers(Market()).Answer(request, 100), 16), 0);
    ReleaseBrokerTable(true);
    kx::DeleteFilePath(path);
}

}  // namespace
