// The small shared records: the temporary-file header, the code text, the
// freshness of the block report's data and the record buffers.
#include "SharedRecordHelpers.h"

#include <DataBuffer.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

TEST(ArchiveFileHeaderTest, FourLittleEndianIntsThereAndBack)
{
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        ArchiveFileHeader header;
        header.first = 0, header.second = 1, header.further[0] = 7, header.further[1] = 9;
        header.SerializeFourInts(out);
    }
    const std::vector<BYTE> expected{0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    ASSERT_EQ(file.GetLength(), expected.size());
    EXPECT_EQ(std::vector<BYTE>(file.GetData(), file.GetData() + 16), expected);

    std::vector<BYTE> bytes = expected;
    CMemFile in(bytes.data(), UINT(bytes.size()));
    CArchive load(&in, CArchive::load);
    ArchiveFileHeader back;
    back.SerializeFourInts(load);
    EXPECT_EQ(back.first, 0);
    EXPECT_EQ(back.second, 1);
    EXPECT_EQ(back.further[0], 7);
    EXPECT_EQ(back.further[1], 9);

    CMemFile shortFile(bytes.data(), 15);
    CArchive shortLoad(&shortFile, CArchive::load);
    try {
        ArchiveFileHeader cut;
        cut.SerializeFourInts(shortLoad);
        ADD_FAILURE() << "15 bytes were read as a header";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

StockCode CodeOf(const char* text, size_t length)
{
    StockCode code{};
    std::memcpy(code.code, text, length);
    return code;
}

TEST(CodeCharsTest, SixCharactersAtMostAndOneBufferPerThread)
{
    const StockCode shortCode = CodeOf("2A01", 4);
    const StockCode fullCode = CodeOf("000001", 6);
    const char* first = shortCode.GetCodeChars();
    EXPECT_STREQ(first, "2A01");
    EXPECT_EQ(std::memcmp(first, "2A01\0\0\0", 7), 0);
    const char* second = fullCode.GetCodeChars();
    EXPECT_STREQ(second, "000001");
    EXPECT_EQ(first, second);  // the second call overwrote the first text

    std::thread other([] { CodeOf("600000", 6).GetCodeChars(); });
    other.join();
    EXPECT_STREQ(second, "000001");
}

TEST(BlockReportDataTest, IsTimeElapsedComparesTheDigitsOfTheTwoTimes)
{
    struct Case {
        int minutes, storedDate, storedTime, today, now;
        BOOL elapsed;
    } cases[] = {
        {60, 20240102, 93000, 20240103, 93000, TRUE},  // stored yesterday
        {60, 20240103, 93000, 20240103, 102959, FALSE},
        {60, 20240103, 93000, 20240103, 103000, TRUE},
        {60, 20240103, 93000, 20240103, 92000, FALSE},  // a clock behind the save
        {90, 20240103, 94000, 20240103, 105959, FALSE},
        {90, 20240103, 94000, 20240103, 110000, TRUE},  // after 80 real minutes
    };
    for (const Case& c : cases) {
        BlockReportData data;
        data.date = c.storedDate;
        data.time = c.storedTime;
        EXPECT_EQ(data.IsTimeElapsedAt(c.minutes, c.today, c.now), c.elapsed) << c.minutes << " " << c.now;
    }
    const BlockReportData fresh;
    EXPECT_EQ(fresh.kind, 1001);
    EXPECT_FALSE(fresh.IsTimeElapsed(60));
}

TEST(DataBufferRecordsTest, AllocRecordsFreesKeepsOrRenews)
{
    DataBuffer buffer;
    EXPECT_EQ(buffer.AllocRecords(0), 0);  // empty stays empty
    EXPECT_EQ(buffer.Data(), nullptr);

    ASSERT_EQ(buffer.AllocRecords(5), 1);
    uint8_t* block = buffer.Data();
    std::memset(block, 0xAB, 200);
    ASSERT_EQ(buffer.AllocRecords(5), 1);  // same count: same block, cleared
    EXPECT_EQ(buffer.Data(), block);
    EXPECT_EQ(buffer.Size(), 5);
    EXPECT_TRUE(std::all_of(block, block + 200, [](uint8_t b) { return b == 0; }));

    ASSERT_EQ(buffer.AllocRecords(6), 1);
    EXPECT_EQ(buffer.Size(), 6);
    EXPECT_TRUE(std::all_of(buffer.Data(), buffer.Data() + 240, [](uint8_t b) { return b == 0; }));

    for (const int gone : {0, -3}) {
        ASSERT_EQ(buffer.AllocRecords(3), 1);
        EXPECT_EQ(buffer.AllocRecords(gone), 0);
        EXPECT_EQ(buffer.Data(), nullptr);
        EXPECT_EQ(buffer.Size(), 0);
    }
}

}  // namespace
