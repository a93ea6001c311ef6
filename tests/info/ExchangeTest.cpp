/*
 * Checks the readers and writers of exchanged market data by building small files byte by byte in
 * the program folder and reading back what comes out. Day records go through two indexed file
 * readers, which are opened and then asked by stock code, and through an exporter whose output is
 * reopened with one of those readers. Finance statements are installed into a file per stock, and
 * an ini file with a list of codes is turned into block files. Several cases feed short,
 * mislabelled or badly named input and check what is left out.
 */
#include "InfoTestSupport.h"

#include <BlockConvert.h>
#include <DadFile.h>
#include <DayDataExport.h>
#include <FinanceStatement.h>
#include <LocalDataFiles.h>
#include <QixFile.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

namespace {

// Lays out one block: -1 at 0, the code at 4, the length of the records in bytes at 24, the
// records from 28. Two dates give a length of 2 * kQixRecordSize. Closes count up from 1000, so a
// record shows its position.
std::string QixBlock(const StockCode& code, const std::vector<int32_t>& dates)
{
    std::string block;
    Put<int32_t>(block, 0, -1);
    Put(block, 4, code);
    Put<int32_t>(block, 24, static_cast<int32_t>(dates.size() * kQixRecordSize));
    for (size_t i = 0; i < dates.size(); ++i) {
        const size_t at = 28 + i * kQixRecordSize;
        Put<int32_t>(block, at, dates[i]);
        Put<int32_t>(block, at + 16, 1000 + static_cast<int32_t>(i));  // close
        Put<uint16_t>(block, at + 28, 0x1234);
    }
    return block;
}

std::string QixFileBytes(int32_t magic, const std::vector<std::string>& blocks)
{
    std::string bytes;
    Put(bytes, 0, QixFileHeader{magic, 0, 1, kQixReserved});
    for (const std::string& block : blocks)
        bytes += block;
    Put<int32_t>(bytes, bytes.size(), -1);
    Put<int32_t>(bytes, bytes.size(), 0);
    return bytes;
}

const DayRecord* RecordsOf(CDayRecordReader& reader, const StockCode& code, int* count)
{
    // The code sits at byte 20 of the 40-byte request. A code with no block yields a count of 0
    // and null; otherwise the pointer aims into the buffer the reader returned, not at a copy.
    uint8_t request[40]{};
    std::memcpy(request + 20, &code, sizeof code);
    const DataBuffer* found = reader.GetDayRecords(request, 1);
    *count = found ? found->Size() / static_cast<int>(sizeof(DayRecord)) : 0;
    return found ? reinterpret_cast<const DayRecord*>(found->Data()) : nullptr;
}

TEST(QixFiles, MagicDecidesWhateverTheExtension)
{
    const StockCode code = Code(0x1100, "600000");
    const std::string good = InfoProgramFolder() + "good.QIX";
    const std::string bad = InfoProgramFolder() + "bad.qix";
    // Two blocks carry the same code. The first has two days and the second is left out, so
    // 20240104 cannot be reached and the count is 2.
    WriteBytes(good, QixFileBytes(kQixMagic, {QixBlock(code, {20240102, 20240103}), QixBlock(code, {20240104})}));
    WriteBytes(bad, QixFileBytes(12345678, {QixBlock(code, {20240102})}));
    CQixExchangeFile reader;
    EXPECT_EQ(reader.Open(bad.c_str(), nullptr), 0);
    ASSERT_EQ(reader.Open(good.c_str(), nullptr), 1);
    EXPECT_EQ(reader.IndexedBlocks(), 1u);  // the second block of a code is not used
    int count = 0;
    const DayRecord* records = RecordsOf(reader, code, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(records[1].date, 20240103);
    EXPECT_EQ(records[1].close, 1001);
    EXPECT_EQ(records[1].extraPrice, kNoExtraPrice);
    EXPECT_EQ(records[1].flags, 0);
    EXPECT_EQ(reader.Open((InfoProgramFolder() + "good.dad").c_str(), nullptr), 0);
}

// Both exchanges number their securities from 000001: a Shenzhen share
// gets its own block, not the Shanghai index's of the same code.
TEST(QixFiles, TheSameCodeOfEachExchangeHasItsOwnBlock)
{
    const std::string path = InfoProgramFolder() + "both.qix";
    WriteBytes(path, QixFileBytes(kQixMagic, {QixBlock(Code(0x1100, "000001"), {20240102}),
                                              QixBlock(Code(0x1200, "000001"), {20240102, 20240103})}));
    CQixExchangeFile reader;
    ASSERT_EQ(reader.Open(path.c_str(), nullptr), 1);
    EXPECT_EQ(reader.IndexedBlocks(), 2u);
    int count = 0;
    ASSERT_TRUE(RecordsOf(reader, Code(0x1100, "000001"), &count));
    EXPECT_EQ(count, 1) << "the Shanghai index";
    // Stored under 0x1200 but asked for as 0x1201: the lookup must accept the differing low byte
    // and still keep 0x1100 apart.
    ASSERT_TRUE(RecordsOf(reader, Code(0x1201, "000001"), &count));
    EXPECT_EQ(count, 2) << "the Shenzhen A share";
}

TEST(QixFiles, ABlockLongerThanTheFileEndsTheIndex)
{
    std::string block = QixBlock(Code(0x1100, "600000"), {20240102});
    // The stated 100000 bytes run past the end, so the block is not indexed; Open still succeeds,
    // since the header is good.
    Put<int32_t>(block, 24, 100000);
    const std::string path = InfoProgramFolder() + "long.qix";
    WriteBytes(path, QixFileBytes(kQixMagic, {block}));
    CQixExchangeFile reader;
    ASSERT_EQ(reader.Open(path.c_str(), nullptr), 1);
    EXPECT_EQ(reader.IndexedBlocks(), 0u);
}

// A 32-byte head with -1 and the code, then 32-byte records holding a time in seconds at 0, a
// float at 16 that comes back as the close, and an integer at 24. The head has no record count.
std::string DadBlock(const std::string& code, int records)
{
    std::string block(32, '\0');
    Put<int32_t>(block, 0, -1);
    PutText(block, 4, code);
    for (int i = 0; i < records; ++i) {
        std::string record(32, '\0');
        Put<int32_t>(record, 0, 1704164400 + i * 86400);  // 2024-01-02 03:00 UTC
        Put<float>(record, 16, 10.5f);
        Put<int32_t>(record, 24, 12345);
        block += record;
    }
    return block;
}

TEST(DadFiles, BlockCodesAndTheirMarkets)
{
    const std::string path = InfoProgramFolder() + "x.dad";
    // SZ1234 is padded to 001234 on reading. XX is no known market and the index stops there, so
    // SH600001 behind it is not found though its own block is well formed.
    WriteBytes(path, DadBlock("SZ1234  ", 2) + DadBlock("SH600000", 1) + DadBlock("XX000001", 1) +
                         DadBlock("SH600001", 1));
    CDayExchangeFile reader;
    ASSERT_EQ(reader.Open(path.c_str(), nullptr), 1);
    EXPECT_EQ(reader.IndexedBlocks(), 2u);  // the unknown prefix ends the index
    int count = 0;
    const DayRecord* records = RecordsOf(reader, Code(0x1200, "001234"), &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(records[0].close, 10);
    RecordsOf(reader, Code(0x1100, "600000"), &count);
    EXPECT_EQ(count, 1);
    RecordsOf(reader, Code(0x1100, "600001"), &count);
    EXPECT_EQ(count, 0);
}

TEST(DayDataExport, DateLists)
{
    // The second argument is a number of days when small, as 3 here, and a last date when it looks
    // like one, as 20240301. The list crosses month ends and the leap day, stops at 20381231 even
    // if more days are asked for, and is empty for a start that is no real date.
    EXPECT_EQ(ListExportDates(20230227, 3), (std::vector<int32_t>{20230227, 20230228, 20230301}));
    EXPECT_EQ(ListExportDates(20240228, 20240301), (std::vector<int32_t>{20240228, 20240229, 20240301}));
    EXPECT_EQ(ListExportDates(20381230, 5), (std::vector<int32_t>{20381230, 20381231}));
    EXPECT_TRUE(ListExportDates(20230230, 1).empty());
}

TEST(DayDataExport, ACollectedSingleDateIsExported)
{
    const std::string root = InfoProgramFolder() + "data";
    WritePrivateProfileString("数据读取路径", "盘后数据", root.c_str(),
                              (GetSysPath(SysPathSetting) + "JovixStar.ini").c_str());
    DayRecord day{};
    day.date = 20240105;
    day.close = 77;
    WriteBytes(root + "\\shase\\day\\600000.day", std::string(reinterpret_cast<const char*>(&day), sizeof day));
    DataJobRecord job;
    // With a span of 0 the start date does not select the day: the stored record is of 20240105
    // and is exported all the same.
    job.startDate = 20020101;
    job.span = 0;
    job.outputPath = InfoProgramFolder() + "out.qix";
    CDayDataExporter exporter;
    const std::string result = exporter.Generate(job);
    EXPECT_NE(result.find("数据生成成功"), std::string::npos) << result;
    CQixExchangeFile reader;
    ASSERT_EQ(reader.Open(job.outputPath.c_str(), nullptr), 1);
    int count = 0;
    const DayRecord* records = RecordsOf(reader, Code(0x1100, "600000"), &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(records[0].date, 20240105);

    // A span of 1 from 20240110 matches no stored day. The output of the first run must be gone
    // afterwards, so an old file cannot pass for a new result.
    job.span = 1;
    job.startDate = 20240110;
    CDayDataExporter none;
    EXPECT_NE(none.Generate(job).find("没有找到任何数据"), std::string::npos);
    EXPECT_FALSE(kx::PathExists(job.outputPath));
}

std::string StatementFile(int32_t type, int32_t version, const std::vector<FinanceStatementRecord>& records)
{
    std::string bytes;
    Put(bytes, 0, FinanceStatementHead{type, 0, version, 0});
    for (const FinanceStatementRecord& record : records)
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    return bytes;
}

FinanceStatementRecord Statement(const char* code, int32_t key, int32_t stamp, float value)
{
    FinanceStatementRecord record{};
    std::memcpy(record.code, code, std::min<size_t>(std::strlen(code), 6));
    record.reportKey = key;
    record.stamp = stamp;
    record.values[0] = value;
    return record;
}

TEST(FinanceStatements, TypesVersionsAndOneCopyPerReport)
{
    const std::string path = InfoProgramFolder() + "fin.dat";
    const std::string target = GetSysPath(SysPathFinancialData) + "600000.dat";
    // Type 1 is taken in version 2 and refused in version 1, while kFinanceStatementType passes
    // with version 9.
    struct Case {
        int32_t type;
        int32_t version;
        bool accepted;
    } cases[] = {{1, 2, true}, {kFinanceStatementType, 9, true}, {1, 1, false}};
    for (const Case& c : cases) {
        WriteBytes(path, StatementFile(c.type, c.version, {Statement("600000", 20231231, 5, 1.0f)}));
        CFinanceStatmentFile finance;
        const std::string text = finance.InstallFinanceStatementFile(path, nullptr);
        EXPECT_EQ(text.find("成功安装了1个数据") != std::string::npos, c.accepted) << text;
        if (!c.accepted) {
            EXPECT_NE(text.find("文件类型:1 版本:1"), std::string::npos);
        }
    }
    EXPECT_EQ(ReadBytes(target).size(), sizeof(FinanceStatementRecord));  // installed twice, one copy

    CFinanceStatmentFile finance;
    // The first record replaces the value for 20231231, the second adds a report, the third has no
    // value and the fourth has a code that would lead out of the folder. The file therefore ends
    // with two records, and the newest stamp is 6, not 9.
    const FinanceStatementRecord batch[] = {Statement("600000", 20231231, 6, 2.0f),
                                            Statement("600000", 20240331, 6, 3.0f),
                                            Statement("600000", 20240630, 9, 0.0f),
                                            Statement("../x", 20240630, 9, 1.0f)};
    EXPECT_EQ(finance.InstallFinanceRecords(batch, 4), 1);
    finance.CloseAll();
    const std::string bytes = ReadBytes(target);
    ASSERT_EQ(bytes.size(), 2 * sizeof(FinanceStatementRecord));
    FinanceStatementRecord first;
    std::memcpy(&first, bytes.data(), sizeof first);
    const float replaced = first.values[0];
    EXPECT_EQ(replaced, 2.0f);
    EXPECT_EQ(GetFinanceLastUpdated(), 6);  // the empty record does not count
    EXPECT_FALSE(kx::PathExists(GetSysPath(SysPathFinancialData) + "..\\x.dat"));
}

TEST(BlockConversion, RangesAndShortData)
{
    const std::string folder = InfoProgramFolder() + "blocks\\";
    const std::string ini = InfoProgramFolder() + "sysblock.ini";
    const std::string data = InfoProgramFolder() + "sysblock.dat";
    // 10,3 means start at record 10 and take 3, which are 600010 to 600012. The key becomes the
    // file name; the backslash in the third one turns to an underscore, which keeps its file in
    // the folder.
    WritePrivateProfileString("行业", "银行", "10,3", ini.c_str());
    WritePrivateProfileString("行业", "无逗号", "10", ini.c_str());
    WritePrivateProfileString("行业", "..\\逃逸", "0,1", ini.c_str());
    std::string records;
    for (int i = 0; i < 20; ++i) {
        const std::string code = std::to_string(600000 + i);
        Put(records, records.size(), Code(0x1100, code.c_str()));
        Put<int32_t>(records, records.size(), 0);
    }
    // 25 bytes end long before record 10, so the conversion returns 0 and writes no file for this
    // block.
    WriteBytes(data, records.substr(0, 25));
    BlockConvertParams params;
    params.iniPath = ini;
    params.dataPath = data;
    params.outputFolder = folder;
    EXPECT_EQ(BlockConvertThreadProc(&params), 0);
    EXPECT_FALSE(kx::PathExists(folder + "银行.blk"));

    WriteBytes(data, records);
    EXPECT_EQ(BlockConvertThreadProc(&params), 1);
    const std::string blk = ReadBytes(folder + "银行.blk");
    // Four bytes of magic and three codes; the int32 that follows a code in the data file is not
    // copied.
    ASSERT_EQ(blk.size(), 4u + 3 * sizeof(StockCode));
    int32_t magic;
    std::memcpy(&magic, blk.data(), sizeof magic);
    EXPECT_EQ(magic, 888);
    StockCode last;
    std::memcpy(&last, blk.data() + 4 + 2 * sizeof(StockCode), sizeof last);
    EXPECT_EQ(last.GetCodeString(), "600012");
    EXPECT_EQ(ReadBytes(folder + "无逗号.blk").size(), 0u);
    EXPECT_TRUE(kx::PathExists(folder + ".._逃逸.blk"));
    EXPECT_TRUE(kx::PathExists(folder + "block.def"));
}

}  // namespace
