// The K-line data maintenance window's write into a day file: the corrected
// bar takes the place of its date, or its place by date, and a damaged file
// is left alone.
#include "DlgKLineMaintain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One price serves for open, high, low and close, so the close is enough to tell the bars apart in
// the results.
DayRecord Bar(int32_t date, int32_t close)
{
    DayRecord bar{};
    bar.date = date;
    bar.open = bar.high = bar.low = bar.close = close;
    bar.volume = 100;
    return bar;
}

// A day file is taken as plain records one after another, with no header.
std::string FileOf(const std::vector<DayRecord>& records)
{
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(DayRecord));
}

// Reads whole records and stops at a shorter remainder. Each one is copied out because bytes in a
// string need not be aligned for a DayRecord.
std::vector<std::pair<int32_t, int32_t>> DatesAndCloses(const std::string& bytes)
{
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (size_t at = 0; at + sizeof(DayRecord) <= bytes.size(); at += sizeof(DayRecord)) {
        DayRecord record{};
        std::memcpy(&record, bytes.data() + at, sizeof record);
        rows.emplace_back(record.date, record.close);
    }
    return rows;
}

TEST(KLineMaintainFile, TheBarTakesItsDateOrItsPlace)
{
    // The free day between the two dates leaves room for the "between" case. Dates are numbers
    // such as 20240102, so their numeric order is the calendar order.
    const std::vector<DayRecord> stored = {Bar(20240102, 1000), Bar(20240104, 1100)};
    struct Case {
        const char* what;
        std::vector<DayRecord> file;
        DayRecord bar;
        std::vector<std::pair<int32_t, int32_t>> expected;
    };
    const Case cases[] = {
        {"its date", stored, Bar(20240104, 1234), {{20240102, 1000}, {20240104, 1234}}},
        {"between", stored, Bar(20240103, 1050), {{20240102, 1000}, {20240103, 1050}, {20240104, 1100}}},
        {"before all", stored, Bar(20231229, 990), {{20231229, 990}, {20240102, 1000}, {20240104, 1100}}},
        {"after all", stored, Bar(20240105, 1200), {{20240102, 1000}, {20240104, 1100}, {20240105, 1200}}},
        {"an empty file", {}, Bar(20240105, 1200), {{20240105, 1200}}},
    };
    for (const Case& c : cases) {
        std::string bytes = FileOf(c.file);
        ASSERT_TRUE(PutDayRecord(bytes, c.bar)) << c.what;
        // Comparing the full list also catches a duplicate: a bar with a stored date leaves two
        // rows, and a new date makes three.
        EXPECT_EQ(DatesAndCloses(bytes), c.expected) << c.what;
    }
}

// A replaced record is a merge: prices come from the edited bar, while extraPrice and flags stay
// as stored.
TEST(KLineMaintainFile, AStoredRecordKeepsWhatTheWindowDoesNotEdit)
{
    DayRecord stored = Bar(20240104, 1100);
    stored.extraPrice = 777;
    stored.flags = 0x2080;
    std::string bytes = FileOf({stored});
    DayRecord edited = Bar(20240104, 1234);
    edited.reserved36 = 0x12345678;  // the chart's note list in memory
    ASSERT_TRUE(PutDayRecord(bytes, edited));
    DayRecord written{};
    std::memcpy(&written, bytes.data(), sizeof written);
    EXPECT_EQ(written.close, 1234);
    EXPECT_EQ(written.extraPrice, 777);
    EXPECT_EQ(written.flags, 0x2080);
    // The edited bar brought a nonzero value here that has a meaning in memory alone, so it must
    // reach the file as zero.
    EXPECT_EQ(written.reserved36, 0);
}

TEST(KLineMaintainFile, ADamagedFileIsLeftAlone)
{
    // Three bytes after a whole record make a size that is not a multiple of the record size,
    // which is how the damage is recognised.
    std::string bytes = FileOf({Bar(20240102, 1000)}) + "xyz";
    const std::string before = bytes;
    EXPECT_FALSE(PutDayRecord(bytes, Bar(20240103, 1050)));
    // The refusal must come before the first change to the buffer, and the odd tail is not cut off
    // either.
    EXPECT_EQ(bytes, before);
}

}  // namespace
