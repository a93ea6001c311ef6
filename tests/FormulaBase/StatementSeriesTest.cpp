#include "DataSourceFixture.h"

#include <CalcParam.h>
#include <KxDataSource.h>
#include <QuoteRecord.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>
#include <TypedHooks.h>

#include <BlockFile.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

FinanceStatementRecord Statement(int32_t key, float column0, float column1 = 0)
{
    FinanceStatementRecord record{};
    record.reportKey = key;
    record.values[0] = column0;
    record.values[2] = column1;
    return record;
}

std::string StatementFileBytes(const std::vector<FinanceStatementRecord>& records)
{
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(FinanceStatementRecord));
}

class StatementSeriesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/statement_testXXXXXX";
        s_folder = kx::WithTrailingSeparator(kx::FromNativePath(mkdtemp(pattern)));
        InitAppPath(s_folder);
    }
    static void TearDownTestSuite() { kx::RemoveFolderTree(s_folder); }
    void SetUp() override { InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject); }

    static void WriteStatements(const std::string& code, const std::vector<FinanceStatementRecord>& records)
    {
        kx::ReplaceFileAtomically(GetSysPath(SysPathFinancialData) + code + ".dat", StatementFileBytes(records), false);
    }
    static void WriteBlock(const std::string& name, const std::vector<std::string>& codes)
    {
        std::string bytes(reinterpret_cast<const char*>(&kBlockFileMark), sizeof kBlockFileMark);
        for (const std::string& text : codes) {
            StockCode code{};
            code.marketType = 0x1101;
            std::memcpy(code.code, text.data(), text.size());
            bytes.append(reinterpret_cast<const char*>(&code), sizeof code);
        }
        kx::ReplaceFileAtomically(GetBlockFilePath(name), bytes, false);
    }
    static std::vector<double> Values(const CalcParam& result)
    {
        std::vector<double> values;
        for (int32_t i = 0; i < result.nCount; ++i)
            values.push_back(result.pResult[i].value);
        return values;
    }

    static inline std::string s_folder;
    CKxDataSource m_source{nullptr, 0};
};

TEST_F(StatementSeriesTest, StockSeriesOverAKeyRangeInKeyOrder)
{
    WriteStatements("600010", {Statement(20231231, 4.0f, 40.0f), Statement(20230630, 2.0f, 20.0f),
                               Statement(20230331, 1.0f, 10.0f)});
    CalcParam result;
    EXPECT_EQ(m_source.CalcFinanceItemByCode("2", "600010", 20230401, 20231231, nullptr, 0, &result).value,
              kSeriesMarker);
    EXPECT_EQ(Values(result), (std::vector<double>{20.0, 40.0}));
    EXPECT_EQ(result.pResult[0].ext->number, 20230630);

    // No key in the range: no array.
    m_source.CalcFinanceItemByCode("1", "600010", 20240101, 20241231, nullptr, 0, &result);
    EXPECT_EQ(result.pResult, nullptr);
    // "003" codes read the file of the "600" code.
    m_source.CalcFinanceItemByCode("1", "003010", 0, 20991231, nullptr, 0, &result);
    EXPECT_EQ(Values(result), (std::vector<double>{1.0, 2.0, 4.0}));
}

TEST_F(StatementSeriesTest, UnknownIdentifierAndUnsafeCodesGiveNoArray)
{
    WriteStatements("600011", {Statement(20230331, 1.0f)});
    kx::DeleteFilePath(GetRunLogPath());
    CalcParam result;
    for (const char* id : {"0", "60", "abc", ""}) {
        m_source.CalcFinanceItemByCode(id, "600011", 0, 20991231, nullptr, 0, &result);
        EXPECT_EQ(result.pResult, nullptr) << id;
    }
    std::string log;
    ASSERT_TRUE(kx::ReadWholeFile(GetRunLogPath(), log));
    EXPECT_NE(log.find("abc:Cann't know ID!"), std::string::npos);

    // A code that would leave the folder is never resolved.
    kx::ReplaceFileAtomically(s_folder + "outside.dat", StatementFileBytes({Statement(20230331, 9.0f)}), false);
    for (const char* code : {"..\\outside", "../outside", "..", "a/b"}) {
        m_source.CalcFinanceItemByCode("1", code, 0, 20991231, nullptr, 0, &result);
        EXPECT_EQ(result.pResult, nullptr) << code;
    }
}

TEST_F(StatementSeriesTest, TimeReferencePicksTheRecordOfEachElement)
{
    WriteStatements("600012", {Statement(20230331, 1.0f), Statement(20230930, 3.0f)});
    CalcParam reference;
    reference.SetResult(3, SeriesValue());
    reference.pResult[0].CreateExt(nullptr, true)->number = 331;
    reference.pResult[1].CreateExt(nullptr, true)->number = 630;  // no record
    reference.pResult[2].CreateExt(nullptr, true)->number = 930.7;
    CalcParam result;
    m_source.CalcFinanceItemByCode("1", "600012", 0, 0, &reference, 2023, &result);
    EXPECT_EQ(Values(result), (std::vector<double>{1.0, kInvalidValue, 3.0}));
    EXPECT_EQ(result.pResult[2].ext->number, 20230930);
}

TEST_F(StatementSeriesTest, BlockAveragesTheMembersPerKey)
{
    WriteStatements("600020", {Statement(20230331, 1.0f, 10.0f), Statement(20230630, 5.0f)});
    WriteStatements("600021", {Statement(20230331, 2.0f, 20.0f)});
    WriteStatements("600022", {Statement(20230331, 6.0f, 60.0f)});
    WriteBlock("板块一", {"600020", "600021", "600022", "600099"});  // a member without file
    CalcParam result;
    m_source.CalcFinanceItem("1", "板块一", 20230101, 20231231, nullptr, 0, &result);
    EXPECT_EQ(Values(result), (std::vector<double>{3.0, 5.0}));
    m_source.CalcFinanceItem("2", "板块一", 20230101, 20231231, nullptr, 0, &result);
    EXPECT_EQ(Values(result), (std::vector<double>{30.0, 0.0}));

    m_source.CalcFinanceItem("1", "..\\板块一", 20230101, 20231231, nullptr, 0, &result);
    EXPECT_EQ(result.pResult, nullptr);
}

TEST_F(StatementSeriesTest, FinanceColumnsAndTradableShares)
{
    DataSourceFixture host;
    auto stock = host.MakeDataSource("600000");  // finance slot i holds 1 + 0.5 i
    EXPECT_FLOAT_EQ(float(stock->GetStockInfoValue(11195).value), 18.5f);
    EXPECT_EQ(stock->GetStockInfoValue(11160).value, kMissingData);
    EXPECT_FLOAT_EQ(float(stock->GetStockInfoPercent().value), 550.0f);  // column 11157 x 100
    EXPECT_EQ(host.MakeDataSource("1A0001")->GetStockInfoPercent().value, 0);

    StockRequestRecord bShare = DataSourceFixture::RecordOf(host.Security("000001"));
    bShare.SetMarketType(0x1202);
    CKxDataSource b(&bShare, 0);
    EXPECT_FLOAT_EQ(float(b.GetStockInfoPercent().value), 450.0f);  // column 11155 x 100
    EXPECT_EQ(CKxDataSource(nullptr, 0).GetStockInfoPercent().value, 0);

    StockRequestRecord unknown;
    unknown.SetMarketType(0x1101);
    unknown.SetCode("999999");
    EXPECT_EQ(CKxDataSource(&unknown, 0).GetStockInfoPercent().value, kMissingData);
}

TEST_F(StatementSeriesTest, QuoteFieldOfTheAnsweredRecord)
{
    QuoteRecord quote{};
    quote.stock.code.marketType = 0x1101;
    std::memcpy(quote.stock.code.code, "600000", 6);
    const int32_t last = 12340;
    std::memcpy(reinterpret_cast<uint8_t*>(&quote) + 88, &last, sizeof last);
    std::string asked;
    SetCompileDataSender([&](WPARAM code, LPARAM argument) -> LRESULT {
        if (code == kRequestQuote) {
            asked.assign(reinterpret_cast<const char*>(argument), 6);
            return asked == std::string("600000", 6) ? reinterpret_cast<LRESULT>(&quote) : 0;
        }
        return code == kRequestPriceDivisor ? 1000 : 0;
    });
    StockRequestRecord record;
    record.SetCode("600000");
    CKxDataSource source(&record, 0);
    EXPECT_DOUBLE_EQ(source.GetFinanceValue(7).value, 12.34);
    EXPECT_EQ(source.GetFinanceValue(7, "000002").value, kMissingData);
    EXPECT_EQ(asked, std::string("000002\0", 6));
    SetCompileDataSender(nullptr);
    EXPECT_EQ(source.GetFinanceValue(7).value, kMissingData);
}

}  // namespace
