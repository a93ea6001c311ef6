/*
 * Gives the ticker tests a scratch program folder and builds binary quote answers. An environment
 * registered with googletest points the program at the folder before the first test and removes it
 * after the last. The builder appends one fixed-size record per Add and writes type and count into
 * the header when Answer is called.
 */
#include "TickerTestSupport.h"

#include <MarketRecords.h>
#include <SettingsFiles.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class TickerFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        InitAppPath(TickerProgramFolder());
        EnsureDirectory(GetSysPath(SysPathSetting), true);
        SetMainSettingsFile(GetSysPath(SysPathSetting) + "JovixStar.ini");
    }
    void TearDown() override { kx::RemoveFolderTree(TickerProgramFolder()); }
};

// Googletest takes ownership of the environment and deletes it. Registering during static
// initialization spares main a call.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TickerFolderEnvironment);

}  // namespace

const std::string& TickerProgramFolder()
{
    static const std::string folder = [] {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/ticker_testXXXXXX";
        const char* made = mkdtemp(pattern);
        return kx::WithTrailingSeparator(kx::FromNativePath(made ? made : "/tmp"));
    }();
    return folder;
}

QuoteAnswerBuilder& QuoteAnswerBuilder::Add(const StockCodeInfo& stock, int32_t last, uint32_t totalVolume,
                                            int32_t high, int32_t low)
{
    // The body starts at 32, so the high at 36 is its second four-byte field. Fields not written
    // stay 0.
    std::vector<uint8_t> record(32 + 112, 0);
    std::memcpy(&record[0], &stock.code, 8);
    std::memcpy(&record[36], &high, 4);
    std::memcpy(&record[40], &low, 4);
    std::memcpy(&record[44], &last, 4);
    std::memcpy(&record[48], &totalVolume, 4);
    bytes.insert(bytes.end(), record.begin(), record.end());
    ++count;
    return *this;
}

std::vector<uint8_t> QuoteAnswerBuilder::Answer(int32_t declared, uint16_t type)
{
    std::memcpy(&bytes[0], &type, 2);
    // A negative count means the real one; any other value lets a test declare more or fewer
    // records than it added.
    const int32_t n = declared < 0 ? count : declared;
    std::memcpy(&bytes[16], &n, 4);
    return bytes;
}
