/*
 * Tests a database of records keyed by day, looking both at what it reads back and at the bytes
 * and length of its file. Write and Read open a new object for each call, so one call's result
 * reaches the next only through the file at m_path. Ticks numbers the records it makes and TickIds
 * gets the numbers back, so runs compare as plain lists. Later tests start from a file that
 * TickDatabaseImage lays out, some with an entry spoiled by DamageEntry, to fix how the database
 * treats entries it did not write itself.
 */
#include "../stocks/StocksTestSupport.h"

#include <HisDataBaseFile.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// A 24-byte tick record whose first int32 tells which one it is.
std::vector<uint8_t> Ticks(int first, int count)
{
    // The 20 bytes behind each number stay zero: Ticks(100, 2) gives 48 bytes with 100 at offset 0
    // and 101 at offset 24.
    std::vector<uint8_t> bytes(24 * static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        const int32_t value = first + i;
        std::memcpy(bytes.data() + 24 * i, &value, 4);
    }
    return bytes;
}

std::vector<int32_t> TickIds(const DataBuffer& buffer)
{
    std::vector<int32_t> ids;
    // Stops at the last whole record, so a tail shorter than 24 bytes is passed over and an empty
    // buffer gives an empty list.
    for (int32_t at = 0; at + 24 <= buffer.Size(); at += 24) {
        int32_t value;
        std::memcpy(&value, buffer.Data() + at, 4);
        ids.push_back(value);
    }
    return ids;
}

class HisDataBaseFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name keeps the tests from sharing a file, and a file left by an
        // earlier run is deleted before use.
        m_path = StocksProgramFolder() + "db_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        kx::DeleteFilePath(m_path);
    }

    // Gives 1 only if both steps succeed. The index must be loaded first, because WriteEntry
    // answers 0 on an object without one.
    int Write(int32_t key, int first, int count)
    {
        CHisDataBaseFile db(m_path, kTickKind);
        const std::vector<uint8_t> records = Ticks(first, count);
        return db.LoadIndex() && db.WriteEntry(records.data(), count, nullptr, key);
    }

    // A failed load and a day that cannot be read both come back as an empty list.
    std::vector<int32_t> Read(int32_t key, int16_t skip, int16_t wanted, int32_t reference)
    {
        CHisDataBaseFile db(m_path, kTickKind);
        DataBuffer out;
        if (!db.LoadIndex() || !db.ReadEntry(&out, nullptr, key, skip, wanted, reference))
            return {};
        return TickIds(out);
    }

    std::string m_path;
};

// A tick database laid out byte by byte from the file format, without the
// code under test: header, 250 index slots of 16 bytes, then the runs.
struct ImageRun {
    int32_t key;
    int32_t offset;
    uint16_t count;
    // Room of the run, in records. It may exceed count, and it goes into the entry as given, even
    // where it reaches past the end of the file.
    uint16_t reserved;
    int firstId;
};

// 24 + 4000 = 4024, the offset of the first run.
constexpr int32_t kImageIndexEnd = 24 + 16 * 250;

std::string TickDatabaseImage(const std::vector<ImageRun>& runs)
{
    std::vector<uint8_t> bytes(kImageIndexEnd, 0);
    kx::WriteAt<int32_t>(bytes, 0, 20031003);
    kx::WriteAt<int32_t>(bytes, 4, 1700000000);
    kx::WriteAt<int32_t>(bytes, 8, 2003);
    kx::WriteAt<int32_t>(bytes, 12, static_cast<int32_t>(runs.size()));
    kx::WriteAt<uint16_t>(bytes, 16, 24);
    kx::WriteAt<uint16_t>(bytes, 18, 16);
    kx::WriteAt<int32_t>(bytes, 20, 250);
    for (size_t i = 0; i < runs.size(); ++i) {
        const ImageRun& run = runs[i];
        // The entry's first four bytes stay zero; the key starts at the fifth.
        const size_t at = 24 + 16 * i;
        kx::WriteAt<int32_t>(bytes, at + 4, run.key);
        kx::WriteAt<int32_t>(bytes, at + 8, run.offset);
        kx::WriteAt<uint16_t>(bytes, at + 12, run.count);
        kx::WriteAt<uint16_t>(bytes, at + 14, run.reserved);
        const std::vector<uint8_t> records = Ticks(run.firstId, run.count);
        // Grows the image to the end of the records, not of the reserved room: 2 records with room
        // for 100 still add only 48 bytes. The max keeps the length when a run lies before one
        // already placed.
        bytes.resize(std::max(bytes.size(), run.offset + records.size()), 0);
        std::copy(records.begin(), records.end(), bytes.begin() + run.offset);
    }
    return std::string(bytes.begin(), bytes.end());
}

// Three days of 2, 3 and 2 ticks packed behind the index; the file ends at 4192.
const std::vector<ImageRun> kThreeDays = {
    {20240101, kImageIndexEnd, 2, 2, 100},
    {20240102, kImageIndexEnd + 48, 3, 3, 200},
    {20240103, kImageIndexEnd + 120, 2, 2, 300},
};
// Seven ticks of 24 bytes make the 168.
constexpr size_t kThreeDaysEnd = kImageIndexEnd + 168;

// Rewrites one index entry of an image as a damaged file would hold it.
void DamageEntry(std::string& image, size_t slot, int32_t offset, uint16_t count, uint16_t reserved)
{
    // The key is left alone, so the day is still listed and only the description of its run is
    // false. For slot 1 the offset field lies at 24 + 16 + 8 = 48.
    kx::WriteAt<int32_t>(image.data(), 24 + 16 * slot + 8, offset);
    kx::WriteAt<uint16_t>(image.data(), 24 + 16 * slot + 12, count);
    kx::WriteAt<uint16_t>(image.data(), 24 + 16 * slot + 14, reserved);
}

TEST_F(HisDataBaseFileTest, NewFileGetsHeaderThenIndexAreaThenRecords)
{
    {
        CHisDataBaseFile db(m_path, kHistoryMinuteKind);
        ASSERT_EQ(db.LoadIndex(), 1);
    }
    std::string bytes = ReadBytes(m_path);
    // Loading a new file writes the header alone; the index area comes with the first record.
    ASSERT_EQ(bytes.size(), 24u);
    HisDataBaseHeader header;
    std::memcpy(&header, bytes.data(), 24);
    EXPECT_EQ(header.kind, kHistoryMinuteKind);
    EXPECT_EQ(header.version, 2003);
    EXPECT_EQ(header.entryCount, 0);
    EXPECT_EQ(header.recordSize, 20);
    EXPECT_EQ(header.entrySize, 140);
    EXPECT_EQ(header.slotCount, 250);

    std::vector<uint8_t> head(140, 0);
    head[16] = 0x5A;  // the caller's day head survives
    const std::vector<uint8_t> minutes(20 * 3, 0x11);
    {
        CHisDataBaseFile db(m_path, kHistoryMinuteKind);
        ASSERT_EQ(db.LoadIndex(), 1);
        ASSERT_EQ(db.WriteEntry(minutes.data(), 3, head.data(), 20240105), 1);
    }
    bytes = ReadBytes(m_path);
    // 250 slots of 140 bytes make 35000, so the records start at 35024 and three of 20 bytes end
    // the file at 35084.
    ASSERT_EQ(bytes.size(), 24u + 35000u + 60u);
    HisDataBaseEntry entry;
    std::memcpy(&entry, bytes.data() + 24, sizeof entry);
    EXPECT_EQ(entry.key, 20240105);
    EXPECT_EQ(entry.dataOffset, 35024);
    EXPECT_EQ(entry.recordCount, 3);
    // The head was passed in with a zero key, yet the stored entry has the real one: the writer
    // fills in its own fields and keeps the caller's byte at 16.
    EXPECT_EQ(static_cast<uint8_t>(bytes[24 + 16]), 0x5A);

    ASSERT_EQ(Write(20240105, 1, 2), 1);
    EXPECT_EQ(ReadBytes(m_path).size(), 24u + 4000u + 48u);  // a tick file of another kind was emptied
}

TEST_F(HisDataBaseFileTest, ReadsTheLastWantedRecordsBeforeTheSkippedOnes)
{
    ASSERT_EQ(Write(20240105, 0, 10), 1);
    // Of the records 0 to 9, skipping 2 drops 8 and 9, and the last 3 of the rest are 5, 6 and 7.
    EXPECT_EQ(Read(20240105, 2, 3, 20240105), (std::vector<int32_t>{5, 6, 7}));
    // Key 0 stands for the reference day, and a skip of -1 reads the whole run even though 0
    // records are wanted.
    EXPECT_EQ(Read(0, -1, 0, 20240105).size(), 10u);
    EXPECT_EQ(Read(0, 0, 50, 20240105).size(), 10u);
    EXPECT_TRUE(Read(20240106, -1, 0, 20240106).empty());
}

// The reference day is not counted when it is stored itself. With the 3rd, 4th and 5th stored, -1
// from the 5th is the 4th, but -1 from the 8th is the 5th. Counting back past the oldest day finds
// nothing.
TEST_F(HisDataBaseFileTest, NegativeKeysCountBackFromTheReferenceDay)
{
    ASSERT_EQ(Write(20240103, 300, 1), 1);
    ASSERT_EQ(Write(20240104, 400, 1), 1);
    ASSERT_EQ(Write(20240105, 500, 1), 1);
    struct Case {
        int32_t key;
        int32_t reference;
        std::vector<int32_t> ids;
    } cases[] = {
        {-1, 20240105, {400}},  // the newest day is the reference day
        {-1, 20240108, {500}},  // the newest day is older
        {-2, 20240105, {300}},
        {-3, 20240105, {}},
        {-4, 20240108, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.key, -1, 0, c.reference), c.ids) << c.key << " " << c.reference;
}

TEST_F(HisDataBaseFileTest, AFullFileEvictsTheOldestDay)
{
    // The keys run from 20230101 to 20230350 and are not all calendar dates; here they only have
    // to rise.
    for (int day = 0; day < 250; ++day)
        ASSERT_EQ(Write(20230000 + 101 + day, day, 1), 1);
    const size_t before = ReadBytes(m_path).size();
    ASSERT_EQ(Write(20250101, 7777, 2), 1);
    const std::string bytes = ReadBytes(m_path);
    // The evicted day's bytes stay in the file, so it grows by the full 48 bytes of the two new
    // ticks.
    EXPECT_EQ(bytes.size(), before + 48);
    EXPECT_TRUE(Read(20230101, -1, 0, 20250101).empty());
    EXPECT_EQ(Read(20230102, -1, 0, 20250101), (std::vector<int32_t>{1}));
    EXPECT_EQ(Read(20250101, -1, 0, 20250101), (std::vector<int32_t>{7777, 7778}));
    HisDataBaseEntry newest;
    // The remaining entries have moved up by one, which leaves the last slot, 249, for the newest
    // day.
    std::memcpy(&newest, bytes.data() + 24 + 16 * 249, sizeof newest);
    EXPECT_EQ(newest.key, 20250101);
    EXPECT_EQ(newest.dataOffset, static_cast<int32_t>(before));
}

TEST_F(HisDataBaseFileTest, RewritesInPlaceOrMovesTheLaterRuns)
{
    ASSERT_EQ(Write(20240101, 100, 3), 1);
    ASSERT_EQ(Write(20240102, 200, 2), 1);
    ASSERT_EQ(Write(20240103, 300, 2), 1);
    // All three days fill their room exactly, 7 ticks in all, so the file ends at 4024 + 168 =
    // 4192.
    const size_t before = ReadBytes(m_path).size();

    ASSERT_EQ(Write(20240101, 110, 2), 1);  // fits its room
    EXPECT_EQ(ReadBytes(m_path).size(), before);
    ASSERT_EQ(Write(20240101, 120, 5), 1);  // the two later runs move down
    // The three old records are cut out and five are written at the end: 4192 - 72 + 120 = 4240.
    EXPECT_EQ(ReadBytes(m_path).size(), before - 3 * 24 + 5 * 24);

    // All three days are read because the entries of the moved runs must have followed their
    // records.
    EXPECT_EQ(Read(20240101, -1, 0, 20240103), (std::vector<int32_t>{120, 121, 122, 123, 124}));
    EXPECT_EQ(Read(20240102, -1, 0, 20240103), (std::vector<int32_t>{200, 201}));
    EXPECT_EQ(Read(20240103, -1, 0, 20240103), (std::vector<int32_t>{300, 301}));

    ASSERT_EQ(Write(20240101, 130, 6), 1);  // now last in the file: grows in place
    EXPECT_EQ(ReadBytes(m_path).size(), before - 3 * 24 + 6 * 24);
    EXPECT_EQ(Read(20240101, 0, 1, 20240101), (std::vector<int32_t>{135}));
}

TEST_F(HisDataBaseFileTest, UnusableObjectsAndBadWritesChangeNothing)
{
    CHisDataBaseFile noPath("", kTickKind);
    EXPECT_EQ(noPath.LoadIndex(), 0);
    const std::vector<uint8_t> records = Ticks(1, 1);
    EXPECT_EQ(noPath.WriteEntry(records.data(), 1, nullptr, 20240101), 0);

    CHisDataBaseFile db(m_path, kTickKind);
    // The object has a path and a known kind, but no index yet.
    EXPECT_EQ(db.WriteEntry(records.data(), 1, nullptr, 20240101), 0);  // before LoadIndex
    ASSERT_EQ(db.LoadIndex(), 1);
    EXPECT_EQ(db.WriteEntry(records.data(), 0, nullptr, 20240101), 0);
    EXPECT_EQ(db.WriteEntry(nullptr, 1, nullptr, 20240101), 0);
    DataBuffer out;
    // Shows that none of the refused writes above left an entry behind.
    EXPECT_EQ(db.ReadEntry(&out, nullptr, 20240101, -1, 0, 20240101), 0);

    // The log may already hold such lines, so the test compares counts from before and after.
    const int before = CountRunLogLines("20031099");
    CHisDataBaseFile unknown(m_path + "x", 20031099);
    EXPECT_EQ(unknown.LoadIndex(), 0);
    EXPECT_EQ(CountRunLogLines("20031099"), before + 1);
}

TEST_F(HisDataBaseFileTest, ADamagedEntryIsReplacedByARunAppendedAtTheEnd)
{
    // Each row replaces what slot 1, the middle day, says about its run; the days on both sides
    // stay sound.
    struct Case {
        const char* damage;
        int32_t offset;
        uint16_t count;
        uint16_t reserved;
    } cases[] = {
        {"offset far past the end", 0x7FFFFF00, 3, 100},
        {"offset 0", 0, 3, 3},
        {"offset inside the index area", 1000, 3, 3},
        {"offset at the end", static_cast<int32_t>(kThreeDaysEnd), 3, 3},
        {"negative offset", -4096, 3, 3},
        {"room past the end", kImageIndexEnd + 48, 3, 1000},
        {"count above room", kImageIndexEnd + 48, 5, 3},
        {"count and room of -1", kImageIndexEnd + 48, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        // Both a rewrite that fits the claimed room and one that outgrows it.
        for (const int n : {2, 4}) {
            SCOPED_TRACE(std::string(c.damage) + ", " + std::to_string(n) + " records");
            std::string image = TickDatabaseImage(kThreeDays);
            DamageEntry(image, 1, c.offset, c.count, c.reserved);
            WriteBytes(m_path, image);
            EXPECT_TRUE(Read(20240102, -1, 0, 20240103).empty());

            ASSERT_EQ(Write(20240102, 900, n), 1);
            const std::string bytes = ReadBytes(m_path);
            const std::vector<uint8_t> appended = Ticks(900, n);
            // The old length stays and the new run is added: 4192 + 48 = 4240 for two records,
            // 4288 for four.
            ASSERT_EQ(bytes.size(), kThreeDaysEnd + appended.size());
            // The old record area must be the same byte for byte, which shows that a false offset
            // or room neither overwrote nor moved a neighbour.
            EXPECT_EQ(bytes.compare(kImageIndexEnd, kThreeDaysEnd - kImageIndexEnd, image, kImageIndexEnd,
                                    kThreeDaysEnd - kImageIndexEnd),
                      0);
            EXPECT_EQ(bytes.substr(kThreeDaysEnd), std::string(appended.begin(), appended.end()));
            std::vector<int32_t> written(n);
            std::iota(written.begin(), written.end(), 900);
            EXPECT_EQ(Read(20240102, -1, 0, 20240103), written);
            EXPECT_EQ(Read(20240101, -1, 0, 20240103), (std::vector<int32_t>{100, 101}));
            EXPECT_EQ(Read(20240103, -1, 0, 20240103), (std::vector<int32_t>{300, 301}));
        }
    }
}

TEST_F(HisDataBaseFileTest, GrowingADayShiftsEverySoundRunBehindIt)
{
    // A damaged entry between the grown day and the last one must not stop
    // the last one from following its records.
    std::string image = TickDatabaseImage(kThreeDays);
    // A count of 5 above a room of 3 makes the entry unusable, though its offset is still right.
    DamageEntry(image, 1, kImageIndexEnd + 48, 5, 3);
    WriteBytes(m_path, image);

    ASSERT_EQ(Write(20240101, 110, 4), 1);
    // The grown day's two old records go and four come at the end: 4192 - 48 + 96 = 4240.
    EXPECT_EQ(ReadBytes(m_path).size(), kThreeDaysEnd - 48 + 96);
    EXPECT_EQ(Read(20240103, -1, 0, 20240103), (std::vector<int32_t>{300, 301}));
    EXPECT_EQ(Read(20240101, -1, 0, 20240103), (std::vector<int32_t>{110, 111, 112, 113}));
    EXPECT_TRUE(Read(20240102, -1, 0, 20240103).empty());
}

TEST_F(HisDataBaseFileTest, TheLastRunKeepsRoomPastTheEndOnlyUntilARunFollowsIt)
{
    std::vector<ImageRun> runs = kThreeDays;
    // Room for 100 records reaches far past the end of the file, which is accepted here because no
    // run follows.
    runs[2].reserved = 100;
    WriteBytes(m_path, TickDatabaseImage(runs));
    EXPECT_EQ(Read(20240103, -1, 0, 20240103), (std::vector<int32_t>{300, 301}));

    ASSERT_EQ(Write(20240103, 310, 5), 1);  // grows in place
    EXPECT_EQ(ReadBytes(m_path).size(), kThreeDaysEnd - 48 + 120);
    ASSERT_EQ(Write(20240104, 400, 1), 1);
    // 50 records are fewer than the 100 once reserved, but writing them in place would run over
    // the day added just above. The run moves to the end instead, and the file becomes 4192 - 48 +
    // 24 + 1200 = 5368 bytes.
    ASSERT_EQ(Write(20240103, 500, 50), 1);  // within the old room, which now holds the new day

    EXPECT_EQ(Read(20240104, -1, 0, 20240104), (std::vector<int32_t>{400}));
    EXPECT_EQ(Read(20240103, 0, 1, 20240104), (std::vector<int32_t>{549}));
    EXPECT_EQ(ReadBytes(m_path).size(), kThreeDaysEnd - 48 + 24 + 50 * 24);
}

TEST_F(HisDataBaseFileTest, AFileTooLongForItsOffsetsRefusesNewDays)
{
    // The size an earlier fault could grow a damaged file to; sparse here.
    WriteBytes(m_path, TickDatabaseImage(kThreeDays));
    {
        // The inner block closes the file before Write opens the same path.
        CFile file;
        ASSERT_TRUE(file.Open(m_path.c_str(), CFile::modeReadWrite | CFile::typeBinary));
        // This is above 2147483647, the largest value an int32 offset can hold, so a run appended
        // at the end could not be addressed.
        ASSERT_TRUE(file.SetLength(2147502592ull));
    }
    EXPECT_EQ(Write(20240104, 400, 2), 0);
    EXPECT_EQ(Read(20240101, -1, 0, 20240104), (std::vector<int32_t>{100, 101}));
    // Needs no new offset, as the day keeps its place.
    EXPECT_EQ(Write(20240102, 210, 2), 1);  // a rewrite within its room still works
    EXPECT_EQ(Read(20240102, -1, 0, 20240104), (std::vector<int32_t>{210, 211}));
    CFile file;
    ASSERT_TRUE(file.Open(m_path.c_str(), CFile::modeRead | CFile::typeBinary));
    EXPECT_EQ(file.GetLength(), 2147502592ull);
    // Closed before the deletion, because Windows does not normally delete a file that is still
    // open.
    file.Close();
    kx::DeleteFilePath(m_path);
}

}  // namespace
