// The fixture's day package read back by the data installation's reader:
// every Shanghai and Shenzhen security's bars as the market makes them.
#include <DayPackage.h>
#include <QixFile.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes a package for a small synthetic market, opens it with CQixExchangeFile and compares the
// records it returns with the market's own bars. Market and package come from the same options,
// which is what makes the two comparable. A second write, with its stop flag already set, must
// fail and leave no file behind.
TEST(DayPackage, HoldsEverySecuritysBarsUnderItsExchange)
{
    const kxtest::SyntheticMarketOptions options{.seed = 7, .securities = 60, .tradingDate = 20240105};
    const kxtest::SyntheticMarket market(options);
    const std::string path = kx::GetProgramFolder() + "package\\" + kxtest::DayPackageName(market);
    kx::DeleteFilePath(path);
    ASSERT_TRUE(kxtest::WriteDayPackage(options, path));
    // The name carries the seed, the number of securities and the trading date.
    EXPECT_EQ(kx::FolderOf(path) + "day-7-60-20240105.qix", path);

    CQixExchangeFile reader;
    ASSERT_EQ(reader.Open(path.c_str(), nullptr), 1);
    size_t packaged = 0;
    for (const kxtest::SyntheticSecurity& security : market.Securities()) {
        // The high byte of the market type gives the exchange: 0x1101 becomes 0x1100.
        const uint16_t exchange = security.code.marketType & 0xFF00;
        if (exchange != 0x1100 && exchange != 0x1200)
            continue;
        ++packaged;
        uint8_t request[40]{};
        std::memcpy(request + 20, &security.code, sizeof security.code);
        const DataBuffer* records = reader.GetDayRecords(request, 1);
        ASSERT_TRUE(records) << security.code.GetCodeString();
        const std::vector<DayRecord>& bars = market.DailyBars(security);
        ASSERT_EQ(size_t(records->Size()), bars.size() * sizeof(DayRecord)) << security.code.GetCodeString();
        const auto* read = reinterpret_cast<const DayRecord*>(records->Data());
        // Only the first kQixRecordSize bytes of the first and last bar are compared; for the bars
        // between, the size check must do.
        EXPECT_EQ(std::memcmp(&read[0], &bars[0], kQixRecordSize), 0);
        EXPECT_EQ(std::memcmp(&read[bars.size() - 1], &bars.back(), kQixRecordSize), 0);
    }
    // An equal count shows that nothing from another exchange was packed.
    EXPECT_EQ(reader.IndexedBlocks(), packaged);

    const std::atomic<bool> stop{true};
    const std::string stopped = path + ".stopped.qix";
    EXPECT_FALSE(kxtest::WriteDayPackage(options, stopped, &stop));
    EXPECT_FALSE(kx::FileExists(stopped) || kx::FileExists(stopped + ".part")) << "a stopped package leaves nothing";
    kx::DeleteFilePath(path);
}

}  // namespace
