// Hits and status of a run, and the result blocks it leaves.
#include <SelectionResults.h>

#include <MarketRecords.h>
#include <commlet/Commlet.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Copies at most six bytes of the code, without a terminating zero.
std::unique_ptr<StockCodeInfo> Stock(uint16_t market, const char* code)
{
    auto stock = std::make_unique<StockCodeInfo>();
    stock->code.marketType = market;
    std::memcpy(stock->code.code, code, std::min<size_t>(std::strlen(code), 6));
    return stock;
}

std::string FileBytes(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}

// Feeds `total` rows to a tally; the stocks at `hitEvery` steps pass.
void RunRows(SelectionTally& tally, const std::vector<std::unique_ptr<StockCodeInfo>>& stocks, int total,
             int hitEvery, bool ranking, const std::string& blockName = {})
{
    // One row object serves the whole run, so its hit count grows from call to call as a running
    // total.
    SelectionProgress row;
    row.stockCount = total;
    for (int i = 0; i < total; ++i) {
        // The hit lives for one turn of the loop, so the pointer in the row is valid just during
        // OnProgress.
        const SelectionHit hit{0.0, nullptr, stocks[size_t(i) % stocks.size()].get(), nullptr};
        row.stockIndex = i;
        row.hit = i % hitEvery == 0 ? &hit : nullptr;
        row.hitCount += row.hit != nullptr;
        tally.OnProgress(row, ranking, blockName);
    }
}

// Starts from an empty folder. TearDown repeats SetUp, so a test's blocks are gone afterwards and
// an empty folder stays.
class ResultBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        kx::RemoveFolderTree(folder);
        kx::CreateFolderChain(folder);
    }
    void TearDown() override { SetUp(); }

    const std::string folder = "results/";
};

}  // namespace

TEST(SelectionTally, CountsHitsAndShowsTheRatio)
{
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
    stocks.push_back(Stock(0x1101, "600000"));
    SelectionTally tally;
    // Rows 0, 20, up to 220 pass, which makes 12 hits; 12 of 240 is 5.00%.
    RunRows(tally, stocks, 240, 20, false);
    EXPECT_EQ(tally.Hits().size(), 12u);
    EXPECT_EQ(tally.Status(), "选中数: 12,选中比例: 5.00%");
    // The fraction is the zero-based row index over the total, so the last row gives 239/240 and
    // not 1.
    EXPECT_DOUBLE_EQ(tally.Fraction(), 239.0 / 240.0);
    EXPECT_EQ(SelectionEndStatus(true, tally.Status()), "选股中止!选中数: 12,选中比例: 5.00%");
    EXPECT_EQ(SelectionEndStatus(false, ""), "选股完成!");

    tally.Reset();
    // Rows 0 and 2 pass, 2 of 4, and the block name goes in front in brackets. Without the Reset
    // the 12 hits above would still be held.
    RunRows(tally, stocks, 4, 2, false, "金叉");
    EXPECT_EQ(tally.Status(), "[金叉] 选中数: 2,选中比例: 50.00%");

    // Ranking rows point at ranking values, never at hits: only the bar moves.
    tally.Reset();
    RunRows(tally, stocks, 10, 1, true);
    EXPECT_TRUE(tally.Hits().empty());
    EXPECT_DOUBLE_EQ(tally.Fraction(), 0.9);
}

TEST_F(ResultBlocks, WritesTheMarkAndEveryCodeInHitOrder)
{
    const auto a = Stock(0x1101, "600000");
    const auto b = Stock(0x1201, "000001");
    std::string name = "金叉";
    // Returns the number of codes written and empties the name it was given, after using it for
    // the second file.
    EXPECT_EQ(SaveResultBlock(folder, {a.get(), b.get()}, name), 2);
    EXPECT_TRUE(name.empty());

    // The block is a four-byte mark, low byte first, then eight bytes a stock: the market type,
    // also low byte first (0x1101 gives 01 11), and six code characters. Two stocks make 20 bytes.
    // The literals are split because a hex escape would swallow the digits that follow, and
    // lengths are given because the mark contains zero bytes.
    const std::string expected = std::string("\x78\x03\x00\x00", 4) +  // 888
                                 std::string("\x01\x11" "600000", 8) + std::string("\x01\x12" "000001", 8);
    EXPECT_EQ(FileBytes(folder + "条件选股.blk"), expected);
    EXPECT_EQ(FileBytes(folder + "金叉.blk"), expected);
}

TEST_F(ResultBlocks, NoHitsLeaveAnOlderBlockAndUnsafeNamesWriteOnlyTheCommonBlock)
{
    ASSERT_TRUE(kx::ReplaceFileAtomically(folder + "条件选股.blk", "older", false));
    std::string name = "金叉";
    // With no hits neither file is written, but the name is still emptied.
    EXPECT_EQ(SaveResultBlock(folder, {}, name), 0);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(FileBytes(folder + "条件选股.blk"), "older");
    EXPECT_FALSE(kx::FileExists(folder + "金叉.blk"));

    // These names contain path characters or point to a parent folder. The result still goes to
    // the common block, so the count is 1, and no file may appear under the given name inside or
    // outside the folder.
    const auto a = Stock(0x1101, "600000");
    for (const char* unsafe : {"..\\x", "../x", "a:b", ".."}) {
        std::string blockName = unsafe;
        EXPECT_EQ(SaveResultBlock(folder, {a.get()}, blockName), 1) << unsafe;
        EXPECT_FALSE(kx::FileExists(folder + "x.blk")) << unsafe;
        EXPECT_FALSE(kx::FileExists("x.blk")) << unsafe;
    }
    // Four bytes of mark and one stock of eight. Four saves in a row still give 12, so a save
    // replaces the block and does not append to it.
    EXPECT_EQ(FileBytes(folder + "条件选股.blk").size(), 12u);
}

TEST(QuoteUpdateProgress, CountsOnlyCompressedPacketsAndAnswersToThisDialog)
{
    const uint32_t key = 0x1234;
    // Builds a 16-byte packet with the type in bytes 0 and 1 and the requester's key in bytes 4 to
    // 7; the rest is zero.
    const auto packet = [](uint16_t type, uint32_t requester) {
        std::string bytes(16, '\0');
        std::memcpy(bytes.data(), &type, 2);
        std::memcpy(bytes.data() + 4, &requester, 4);
        return bytes;
    };
    // A counted notice gives current over total length, 16/64 = 0.25, and -1 means the notice does
    // not concern this dialog. The compressed packet counts although its key is 0, while the quote
    // table answer must carry the dialog's own key.
    const struct {
        const char* what;
        int32_t kind;
        std::string bytes;
        double fraction;
    } cases[] = {
        {"own quote table answer", 32, packet(0x0201, key), 0.25},
        {"another requester's", 32, packet(0x0201, key + 1), -1.0},
        {"compressed", 32, packet(0x8001, 0), 0.25},
        {"another packet type", 32, packet(0x0A03, key), -1.0},
        {"not a received notice", 20, packet(0x0201, key), -1.0},
    };
    for (const auto& c : cases) {
        CommNotify notice{};
        notice.kind = c.kind;
        notice.totalLength = 64;
        notice.currentLength = 16;
        // Points into the table's string, which outlives the call.
        notice.data = c.bytes.data();
        EXPECT_DOUBLE_EQ(QuoteUpdateProgress(notice, key), c.fraction) << c.what;
    }
}
