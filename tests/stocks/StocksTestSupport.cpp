/*
 * Builds market data by filling the program's own record structures and appending their memory
 * byte for byte, and gives the tests a scratch program folder. The folder is created on first use
 * and made the application path before the first test runs, so system paths lead into it. After
 * the last test the markets are released and the folder is removed.
 */
#include "StocksTestSupport.h"

#include <RunLog.h>
#include <StockManager.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Runs once around the whole test program, not around each test, so files written by one test are
// still there for the next.
class ProgramFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitAppPath(StocksProgramFolder()); }
    void TearDown() override
    {
        ReleaseAllMarkets();
        kx::RemoveFolderTree(StocksProgramFolder());
    }
};

// Registered while globals are initialised, before the tests are run. The test framework takes
// ownership and deletes the object; the variable exists just to hold the call.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

// Copies the value as it lies in memory, in the machine's byte order and with any padding, so T
// must be a plain structure or number. An int16_t of 4 becomes 04 00 on a little-endian machine.
template <class T>
void AppendRaw(std::vector<uint8_t>& bytes, const T& value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

}  // namespace

const std::string& StocksProgramFolder()
{
    // A local static runs its initialiser once, so later calls return the same folder instead of
    // making another.
    static const std::string folder = [] {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/stocks_testXXXXXX";
        const char* made = mkdtemp(pattern);
        return kx::WithTrailingSeparator(kx::FromNativePath(made ? made : "/tmp"));
    }();
    return folder;
}

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Created first, so a test can write into a program subfolder that nothing has made yet.
    kx::CreateFolderChain(kx::FolderOf(path));
    kx::ReplaceFileAtomically(path, bytes, false);
}

int CountRunLogLines(const std::string& text)
{
    const std::string log = ReadBytes(GetRunLogPath());
    int count = 0;
    // Counts occurrences: a text found twice in one line counts twice. The search resumes one
    // character further on, so overlapping matches count too: "aa" is found twice in "aaa".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

StockCode MakeCode(uint16_t type, const std::string& code)
{
    // Zeroed first, so a shorter code is padded with zeros. A longer one is cut after six
    // characters, and one of exactly six, such as 600000, has no terminator.
    StockCode result{type, {}};
    std::memcpy(result.code, code.data(), std::min<size_t>(code.size(), 6));
    return result;
}

std::vector<uint8_t> BuildMarketBlock(uint16_t type, const std::string& name, int32_t date,
                                      const std::vector<TestSubMarket>& subMarkets,
                                      const std::vector<TestStock>& stocks, uint32_t checkValue)
{
    std::vector<uint8_t> bytes;
    MarketBlockHead head{};
    SetRecordText(head.name, name);
    head.marketType = type;
    // Taken from the list as it is, which lets a test build a block with sixty sub-markets or
    // none.
    head.subMarketCount = static_cast<int16_t>(subMarkets.size());
    head.date = date;
    head.checkValue = checkValue;
    AppendRaw(bytes, head);
    for (const TestSubMarket& sub : subMarkets) {
        SubMarketInfo info{};
        SetRecordText(info.name, sub.name);
        info.marketType = sub.type;
        info.firstStock = sub.first;
        info.stockCount = sub.count;
        info.totalMinutes = sub.totalMinutes;
        // Unused session slots read as -1. Zero would not do as a filler, since it is a real
        // minute: a night session can start at midnight.
        std::memset(info.sessions, 0xFF, sizeof info.sessions);
        for (size_t i = 0; i < sub.sessions.size(); ++i) {
            info.sessions[i][0] = sub.sessions[i].first;
            info.sessions[i][1] = sub.sessions[i].second;
        }
        AppendRaw(bytes, info);
    }
    // The stock count and a 16-bit zero make up the four bytes just before the first record, which
    // is where ApplyFreshBlock reads the count back.
    AppendRaw(bytes, static_cast<int16_t>(stocks.size()));
    AppendRaw(bytes, static_cast<int16_t>(0));
    for (const TestStock& stock : stocks) {
        InitStockRecord record{};
        SetRecordText(record.name, stock.name);
        record.code = MakeCode(stock.type, stock.code);
        record.prevClose = stock.prevClose;
        record.extra = stock.extra;
        AppendRaw(bytes, record);
    }
    return bytes;
}

// The count is written as given and not derived from the blocks. It lands at offset 16, the origin
// at 18 and the first block at 20.
std::vector<uint8_t> BuildInitAnswer(const std::vector<std::vector<uint8_t>>& blocks, int16_t count, int16_t origin)
{
    std::vector<uint8_t> bytes(16, 0);
    bytes[0] = 0x01;
    bytes[1] = 0x01;
    AppendRaw(bytes, count);
    AppendRaw(bytes, origin);
    for (const auto& block : blocks)
        bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

std::vector<uint8_t> ShanghaiBlock(int32_t date, const std::vector<TestStock>& stocks)
{
    // Stocks of type 0x1100 are counted to split the list, so the ranges fit the records when the
    // indexes come first. One index and three shares give the ranges 0 to 0 and 1 to 3.
    int16_t indexes = 0;
    for (const TestStock& stock : stocks)
        indexes += stock.type == 0x1100;
    const auto total = static_cast<int16_t>(stocks.size());
    return BuildMarketBlock(0x1100, "上海", date,
                            {{"上证指数", 0x1100, 0, indexes}, {"上证A股", 0x1101, indexes, int16_t(total - indexes)}},
                            stocks);
}

MarketRecord* ApplyFreshBlock(const std::vector<uint8_t>& block)
{
    ReleaseAllMarkets();
    MarketRecord* market = nullptr;
    const auto& head = *reinterpret_cast<const MarketBlockHead*>(block.data());
    // The length of a block with no stocks ends right after the count field, so the count starts
    // four bytes before that end.
    const int16_t stocks =
        *reinterpret_cast<const int16_t*>(block.data() + MarketBlockLength(head.subMarketCount, 0) - 4);
    // EXPECT_EQ, because ASSERT_EQ cannot be used in a function that returns a value. After a
    // failure the test goes on with the pointer as the call left it, null unless it was set.
    EXPECT_EQ(ApplyMarketBlock(block.data(), stocks, &market, nullptr, true), 1);
    return market;
}
