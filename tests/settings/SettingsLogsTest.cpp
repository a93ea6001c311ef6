/*
 * Covers two file-based services: the error log, whose records are compared byte by byte under a
 * fixed clock, and the former-names list, which LoadFormerNames builds from oldname.ini into a
 * market of its own. The fixture supplies the default markets and one listed stock, 600000, for
 * names to attach to. File times are set by hand because the loader uses them to decide whether to
 * read again.
 */
#include "SettingsLogs.h"

#include "RunLog.h"
#include "SettingsTestFolder.h"
#include "StockManager.h"
#include "SysPath.h"
#include "TextTools.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Time.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

namespace {

TEST(ErrorLog, RecordsCarryAStampAndALiteralLineEnd)
{
    const std::string path = GetAppPath() + "error.dat";
    kx::DeleteFilePath(path);
    // The stamp is made of day, hour, minute and second: the 7th at 09:05:04 becomes 07090504.
    kx::ManualClock clock(SYSTEMTIME{2026, 3, 0, 7, 9, 5, 4, 0});
    kx::ScopedClock scoped(clock);

    // A zero length writes nothing and does not even create the file.
    WriteErrorLog("ignored", 0);
    EXPECT_FALSE(kx::PathExists(path));

    WriteErrorLog("ab\0c", 4);
    WriteErrorLog("xyz", 2);
    // The given length rules, not the terminator: four bytes keep the NUL inside "ab\0c", and two
    // bytes cut "xyz" to "xy". The first record is 14 + 4 + 4 = 22 bytes, the last four being
    // backslash, r, backslash, n.
    const std::string expected = std::string("***07090504***ab\0c\\r\\n", 22) + "***07090504***xy\\r\\n";
    EXPECT_EQ(ReadTestFile(path), expected);
}

class FormerNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        CreateDefaultMarkets();
        auto shanghai = std::make_unique<MarketRecord>(0x1100);
        shanghai->groupKey = 0x1100;
        auto stock = std::make_unique<StockCodeInfo>();
        stock->code = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
        std::strcpy(stock->name, "蒲帆银行");
        stock->prevClose = 1050;
        std::vector<std::unique_ptr<StockCodeInfo>> stocks;
        stocks.push_back(std::move(stock));
        shanghai->ReplaceStockList(std::move(stocks));
        shanghai->ResizeStockList(1);
        shanghai->AddStockToIndexes("600000", "蒲帆银行", "PFYH", 0);
        // Ownership passes to the market table here, so the record has to be filled before this
        // call.
        AddMarketInfo(std::move(shanghai));
        path = GetSysPath(SysPathSetting) + "oldname.ini";
    }
    void TearDown() override { ReleaseAllMarkets(); }

    // Writes the names and then sets the file time to 5 March 2026, 14:minute local time. A test
    // controls through the minute alone whether the stamp looks new.
    void WriteNames(const std::string& text, int minute)
    {
        WriteTestFile(path, text);
        std::tm local{};
        local.tm_year = 2026 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 5;
        local.tm_hour = 14;
        local.tm_min = minute;
        local.tm_isdst = -1;
        ASSERT_TRUE(kx::SetFileModifiedTime(path, std::mktime(&local)));
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        const MarketRecord* market = GetMarketInfo(kFormerNamesMarket);
        for (int i = 0; i < market->GetMarketStockCount(); ++i)
            names.push_back(market->GetMarketStock(i)->GetName());
        return names;
    }

    std::string path;
};

TEST_F(FormerNames, OneRecordPerNameLastNameFirst)
{
    kx::DeleteFilePath(path);
    EXPECT_EQ(LoadFormerNames(true), 0);

    // More names than the four slots a code once had room for.
    WriteNames("[股票曾用名]\r\n600000=蒲帆发展, 蒲帆,A,B,C,D\r\n999999=无此代码\r\n"
               "[港股曾用名]\r\n600000=不是港股\r\n",
               7);
    EXPECT_EQ(LoadFormerNames(false), 1);
    // The names come out in reverse order, with the blank before the second one removed. The
    // unknown code 999999 adds nothing, and neither does 600000 under the Hong Kong heading.
    EXPECT_EQ(Names(), (std::vector<std::string>{"D", "C", "B", "A", "蒲帆", "蒲帆发展"}));
    const MarketRecord* market = GetMarketInfo(kFormerNamesMarket);
    // The market's date holds the file time as month, day, hour and minute: 5 March 14:07 is
    // 3051407.
    EXPECT_EQ(int32_t{market->date}, 3051407);
    EXPECT_EQ(int16_t{market->subMarketCount}, 1);
    EXPECT_EQ(uint16_t{market->subMarkets[0].marketType}, kFormerNamesSubMarket);
    EXPECT_STREQ(market->subMarkets[0].name, "曾用名");
    const StockCodeInfo* record = market->GetMarketStock(5);
    // Each record takes code, market type and previous close from the listed stock; only the name
    // differs.
    EXPECT_EQ(record->code.GetCodeString(), "600000");
    EXPECT_EQ(record->code.marketType, 0x1101);
    EXPECT_EQ(record->prevClose, 1050);

    // An unchanged stamp keeps the list; force or a new stamp rebuilds it.
    WriteNames("[股票曾用名]\r\n600000=新名\r\n", 7);
    EXPECT_EQ(LoadFormerNames(false), 1);
    EXPECT_EQ(Names().size(), 6u);
    EXPECT_EQ(LoadFormerNames(true), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"新名"}));
    WriteNames("[股票曾用名]\r\n600000=甲,乙\r\n", 8);
    EXPECT_EQ(LoadFormerNames(false), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"乙", "甲"}));
    // Read through the pointer fetched before the reloads: the list is rebuilt inside the same
    // market record.
    EXPECT_EQ(int32_t{market->date}, 3051408);
}

TEST_F(FormerNames, ListIsCappedWithOneRunLogLine)
{
    std::string value;
    for (int i = 0; i < kMaxFormerNames + 3; ++i)
        value += i ? ",N" : "N";
    WriteNames("[股票曾用名]\r\n600000=" + value + "\r\n", 9);
    // Three names over the limit still count as success; the surplus is dropped and its number
    // goes to the run log.
    EXPECT_EQ(LoadFormerNames(true), 1);
    EXPECT_EQ(GetMarketInfo(kFormerNamesMarket)->GetMarketStockCount(), kMaxFormerNames);
    EXPECT_NE(ReadTestFile(GetRunLogPath()).find("3 former names"), std::string::npos);
}

TEST_F(FormerNames, NothingWithoutTheMarketOrWithoutCodes)
{
    WriteNames("[其他]\r\nx=1\r\n", 10);
    EXPECT_EQ(LoadFormerNames(true), 0);
    ReleaseAllMarkets();
    WriteNames("[股票曾用名]\r\n600000=甲\r\n", 11);
    // The file is valid this time, but the market that would hold the list is gone.
    EXPECT_EQ(LoadFormerNames(true), 0);
}

}  // namespace
