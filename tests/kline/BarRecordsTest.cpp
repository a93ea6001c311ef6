// Bar records of a K-line page, the day record's field naming through the
// formula data source and the exchange-file import, and the bar time keys.
#include "KLineTestSupport.h"

#include <CalcRoutines.h>
#include <DadFile.h>
#include <DateTools.h>
#include <KxDataSource.h>
#include <LocalDataFiles.h>
#include <TypedHooks.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

using namespace kxklinetest;

// A figure that records the counts it is told.
class CountRecorder : public CKxMinuteFigure {
public:
    CountRecorder() : CKxMinuteFigure(RECT{0, 0, 100, 100}, RECT{}) {}
    // Does not call the base, so the length of counts is the number of calls and nothing else in
    // the figure changes.
    void SetDataCount(int n) override { counts.push_back(n); }
    std::vector<int> counts;
};

TEST(OverlayStock, TheNewestDateIsReplacedAndANewDateAppended)
{
    OverlayStock stock(nullptr, 0, nullptr);
    stock.AppendOrReplaceLast(Bar(20240102, 1000, 1010));
    stock.AppendOrReplaceLast(Bar(20240103, 1010, 1020));
    // The same date as the last record: it overwrites that record, so the count stays 2 and the
    // close becomes 1055.
    stock.AppendOrReplaceLast(Bar(20240103, 1010, 1055));
    ASSERT_EQ(stock.count, 2);
    EXPECT_EQ(stock.records[1].close, 1055);
    stock.SaveBackup();
    stock.AppendOrReplaceLast(Bar(20240104, 1055, 1060));
    EXPECT_EQ(stock.count, 3);
    stock.RestoreBackup();
    EXPECT_EQ(stock.count, 2);
    // Restoring does not use the backup up; its count is still 2 afterwards.
    EXPECT_EQ(stock.backupCount, 2);
}

TEST(OverlayStock, AlignmentGivesOneRecordPerMainBarWithGapsMarked)
{
    OverlayStock main(nullptr, 0, nullptr);
    OverlayStock overlay(nullptr, 1, nullptr);
    LoadBars(main, {Bar(20240102, 1, 1), Bar(20240103, 1, 1), Bar(20240104, 1, 1), Bar(20240105, 1, 1)});
    LoadBars(overlay, {Bar(20240101, 9, 9), Bar(20240103, 7, 7), Bar(20240105, 5, 5)});
    // Matching is by date. The overlay's 20240101 has no main bar and is dropped; 20240102 and
    // 20240104 are missing from the overlay and become gap records with zero close and volume.
    overlay.AlignTo(&main);
    ASSERT_EQ(overlay.count, 4);
    const int32_t dates[] = {kGapDate, 20240103, kGapDate, 20240105};
    const int32_t closes[] = {0, 7, 0, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(overlay.records[i].date, dates[i]) << i;
        EXPECT_EQ(overlay.records[i].close, closes[i]) << i;
        EXPECT_EQ(overlay.records[i].volume, closes[i] ? 100000u : 0u) << i;
    }
    // An overlay without records stays empty; it is not filled with four gaps.
    OverlayStock empty(nullptr, 2, nullptr);
    empty.AlignTo(&main);
    EXPECT_EQ(empty.count, 0);
}

TEST(OverlayStock, InvertedPricesKeepGapsAndInvalidMarkers)
{
    OverlayStock stock(nullptr, 0, nullptr);
    DayRecord bar{};
    bar.date = 20240102;
    bar.open = 0;
    bar.high = 2000;
    bar.low = 3;
    bar.close = kGapDate;
    stock.AppendOrReplaceLast(bar);
    // Each valid price p becomes 1000 * 1000 / p in whole numbers: 2000 gives 500 and 3 gives
    // 333333. Zero and the gap marker are passed over, which also avoids a division by zero. High
    // and low keep their places, so high is the smaller value here.
    stock.InvertPrices(1000);
    EXPECT_EQ(stock.records[0].high, 500);
    EXPECT_EQ(stock.records[0].low, 333333);
    EXPECT_EQ(stock.records[0].open, 0);
    EXPECT_EQ(stock.records[0].close, kGapDate);
    stock.InvertPrices(1000);
    EXPECT_EQ(stock.records[0].high, 2000);
    EXPECT_EQ(stock.records[0].low, 3);  // 10^6 / 333333 truncates back to 3
}

TEST(OverlayStock, UpBarsWithEqualOpenAndCloseFollowThePreviousClose)
{
    OverlayStock stock(nullptr, 0, nullptr);
    LoadBars(stock, {Bar(1, 1000, 1000), Bar(2, 1000, 990), Bar(3, 995, 995), Bar(4, 980, 980), Bar(5, 990, 1000)});
    // Bar 0 has no previous close and counts as up. Bar 2 is flat at 995, above the close of 990
    // before it, so up; bar 3 is flat at 980, below 995, so down. Bars 1 and 4 are decided by
    // their own open and close.
    const bool up[] = {true, false, true, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stock.IsUpBar(i), up[i]) << i;
    EXPECT_FALSE(stock.IsUpBar(5));
    EXPECT_FALSE(stock.IsUpBar(-1));
}

TEST(OverlayStock, ClearTellsTheFigureResetDoesNot)
{
    CountRecorder figure;
    OverlayStock stock(nullptr, 0, nullptr);
    stock.figure = &figure;
    LoadBars(stock, {Bar(1, 1, 1)});
    stock.SaveBackup();
    stock.Reset();
    EXPECT_TRUE(figure.counts.empty());
    EXPECT_EQ(stock.backupCount, 0);
    LoadBars(stock, {Bar(1, 1, 1)});
    // Set to a non-zero value so that the check after Clear shows it was reset.
    stock.lastVolume = 5;
    stock.Clear();
    // One entry in all: neither the two loads nor Reset told the figure anything, Clear told it 0.
    EXPECT_EQ(figure.counts, std::vector<int>{0});
    EXPECT_EQ(stock.inUse, 0);
    EXPECT_EQ(stock.lastVolume, 0);
    EXPECT_EQ(stock.count, 0);
}

TEST(OverlayStock, CopiedDataGoesThroughThePage)
{
    TestCut cut;
    OverlayStock source(&cut, 1, nullptr);
    LoadBars(source, {Bar(1, 1, 1), Bar(2, 2, 2)});
    OverlayStock copy(&cut, 2, nullptr);
    LoadBars(copy, {Bar(9, 9, 9)});
    copy.CopyDataFrom(&source);
    // The count recorded by the page shows that the copy went through it and not straight into the
    // records. The bar with date 9 is replaced, not kept beside the new ones.
    EXPECT_EQ(cut.loadedCount, 2);
    ASSERT_EQ(copy.count, 2);
    EXPECT_EQ(copy.records[0].date, 1);
}

TEST(OverlayLookups, CodesAndNumbers)
{
    const StockCode a{0x1100, {'6', '0', '0', '0', '0', '0'}};
    const StockCode b{0x1200, {'0', '0', '0', '0', '0', '1'}};
    OverlayList overlays;
    overlays.push_back(std::make_unique<OverlayStock>(nullptr, 0, &a));
    overlays.push_back(std::make_unique<OverlayStock>(nullptr, 2, &b));
    // The lookup hands back the pointer held by the list, which goes on owning the stock.
    EXPECT_EQ(FindOverlay(overlays, b), overlays[1].get());
    EXPECT_TRUE(IsOverlayNumberUsed(overlays, 2));
    EXPECT_FALSE(IsOverlayNumberUsed(overlays, 0));  // the main stock is not an overlay
    EXPECT_TRUE(HasNetValue(0x1100, 4));
    EXPECT_FALSE(HasNetValue(0x2100, 4));
    EXPECT_TRUE(IsStockKind3(0x1200, 3));
}

// Three records written byte by byte: +20 the amount, +24 the volume.
std::vector<DayRecord> NamingRecords()
{
    // The values are placed by offset and not by field name. If amount and volume were exchanged
    // in the struct, records filled through the names would still read back as written; these
    // would not.
    const int32_t amounts[] = {7654321, 9876543, 8765432};
    const uint32_t volumes[] = {34567, 12345, 23456};
    std::vector<DayRecord> records(3);
    for (int i = 0; i < 3; ++i) {
        uint8_t bytes[sizeof(DayRecord)]{};
        const int32_t date = 20240102 + i;
        const int32_t price = 10000;
        std::memcpy(bytes, &date, 4);
        // Offsets 4, 8, 12 and 16 hold the four prices.
        for (int at = 4; at <= 16; at += 4)
            std::memcpy(bytes + at, &price, 4);
        std::memcpy(bytes + 20, &amounts[i], 4);
        std::memcpy(bytes + 24, &volumes[i], 4);
        std::memcpy(&records[size_t(i)], bytes, sizeof bytes);
    }
    return records;
}

TEST(DayRecordNaming, FormulaSeriesReadAmountAtTwentyAndVolumeAtTwentyFour)
{
    InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
    const std::vector<DayRecord> records = NamingRecords();
    CKxDataSource source(nullptr, 0);
    source.SetData(records.data(), 3, 1, 1, 0, 1000, 2, kSeriesAll, false);
    const double amounts[] = {7654321, 9876543, 8765432};
    const double volumes[] = {34567, 12345, 23456};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(source.GetSeries(kSeriesAmount)[i].value, amounts[i]) << i;
        EXPECT_EQ(source.GetSeries(kSeriesVolume)[i].value, volumes[i]) << i;
        EXPECT_EQ(records[size_t(i)].amount, int32_t(amounts[i]));
        EXPECT_EQ(records[size_t(i)].volume, uint32_t(volumes[i]));
    }
}

TEST(DayRecordNaming, ExchangeFileAmountAndScaledVolume)
{
    // A .dad block of SH600000 with one record: amount as a float at 20,
    // volume as an integer at 24.
    std::string bytes(64, '\0');
    // The block is a 32-byte head, with the marker at 0 and the code at 4, and one 32-byte record.
    // The offsets below count from the block, so the amount at 52 is 20 in the record and the
    // volume at 56 is 24.
    const int32_t marker = -1;
    std::memcpy(&bytes[0], &marker, 4);
    std::memcpy(&bytes[4], "SH600000", 8);
    const int32_t seconds = 1704164400;
    const float price = 10.5f;
    // Below 2^24, so the float holds it exactly and the amount can be compared without a
    // tolerance.
    const float amount = 7654321.0f;
    const int32_t volume = 12345000;
    std::memcpy(&bytes[32], &seconds, 4);
    for (int at = 36; at <= 48; at += 4)
        std::memcpy(&bytes[size_t(at)], &price, 4);
    std::memcpy(&bytes[52], &amount, 4);
    std::memcpy(&bytes[56], &volume, 4);
    const std::string path = kx::GetProgramFolder() + "naming.dad";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the reader opens it.
    std::ofstream(kx::ToNativePath(path), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    CDayExchangeFile reader;
    ASSERT_EQ(reader.Open(path.c_str(), nullptr), 1);
    uint8_t request[40]{};
    const StockCode code{0x1100, {'6', '0', '0', '0', '0', '0'}};
    std::memcpy(request + 20, &code, sizeof code);
    const DataBuffer* found = reader.GetDayRecords(request, 1);
    ASSERT_TRUE(found && found->Size() >= int32_t(sizeof(DayRecord)));
    DayRecord record;
    std::memcpy(&record, found->Data(), sizeof record);
    // Divides the volume by 1000, 12345000 to 12345, and leaves the amount alone.
    ScaleDayVolumes(&record, 1, 1000);
    EXPECT_EQ(record.amount, 7654321);
    EXPECT_EQ(record.volume, 12345u);
}

// Runs its tests in a fixed zone, since the bar keys are made from local time. In the TZ form the
// sign is reversed: CST-8 is eight hours ahead of UTC.
class BarTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // Copied, because the pointer from getenv may not survive setenv. m_hadZone keeps an unset
        // variable apart from an empty one, so that TearDown can restore either.
        m_zone = zone ? zone : "";
        m_hadZone = zone != nullptr;
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (m_hadZone)
            ::setenv("TZ", m_zone.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static time_t LocalTime(int year, int month, int day, int hour, int minute)
    {
        tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        // Lets mktime decide about summer time.
        t.tm_isdst = -1;
        return mktime(&t);
    }

private:
    std::string m_zone;
    bool m_hadZone = false;
};

TEST_F(BarTimeTest, KeysOfEveryForm)
{
    const BarPeriod fiveMinutes{kPeriod5Min, kMultiDays};
    // A minute key is a year part followed by month, day, hour and minute. 2009 gives 19, counted
    // from 1990, and 2011 gives 1, counted from 2010, so a later time can have the smaller key.
    EXPECT_EQ(TimeToBarKey(LocalTime(2009, 12, 31, 10, 5), fiveMinutes), 1912311005);
    EXPECT_EQ(TimeToBarKey(LocalTime(2011, 12, 31, 10, 5), fiveMinutes), 112311005);
    EXPECT_EQ(TimeToBarKey(LocalTime(2011, 12, 31, 10, 5), BarPeriod{kPeriodWeek, kMultiDays}), 20111231);
    // With seconds as the unit the key has no year: 12 31 10 05 00.
    EXPECT_EQ(TimeToBarKey(LocalTime(2011, 12, 31, 10, 5), BarPeriod{kPeriodMultiDay, kMultiSeconds}), 1231100500);
    EXPECT_TRUE(IsMinuteLikePeriod(BarPeriod{kPeriodMultiDay, kMultiMinutes}));
    EXPECT_FALSE(IsMinuteLikePeriod(BarPeriod{kPeriodMultiDay, kMultiDays}));
}

TEST_F(BarTimeTest, Calendar)
{
    // Weekdays count from Monday as 0, so this Saturday is 5.
    EXPECT_EQ(WeekdayOf(2024, 1, 6), 5);
    EXPECT_EQ(WeekdayOf(2024, 6, 2), 6);
    // The month counts from 0 here, so 1 is February and 2 is March; BarCalendarDate counts its
    // months from 1.
    EXPECT_EQ(DaysInMonth(1900, 1), 28);
    EXPECT_EQ(DaysInMonth(2000, 1), 29);
    EXPECT_EQ(DaysInMonth(2024, 2), 31);
    EXPECT_EQ(AddMonths(BarCalendarDate{2024, 11, 15, 0, 0}, 3), (BarCalendarDate{2025, 2, 15, 0, 0}));
    // Month ends carry into the next month; a Sunday landing moves on two days.
    EXPECT_EQ(AddDays(BarCalendarDate{2024, 1, 31, 0, 0}, 1), (BarCalendarDate{2024, 2, 1, 0, 0}));
    EXPECT_EQ(AddDays(BarCalendarDate{2024, 12, 31, 0, 0}, 1), (BarCalendarDate{2025, 1, 1, 0, 0}));
    EXPECT_EQ(AddDays(BarCalendarDate{2024, 6, 1, 0, 0}, 1), (BarCalendarDate{2024, 6, 4, 0, 0}));
}

TEST_F(BarTimeTest, NextSessionTimes)
{
    struct Case {
        BarCalendarDate from;
        BarCalendarDate to;
    } cases[] = {
        {{2024, 3, 5, 13, 55}, {2024, 3, 5, 14, 0}},
        {{2024, 3, 5, 11, 25}, {2024, 3, 5, 13, 0}},
        {{2024, 3, 5, 15, 0}, {2024, 3, 6, 9, 35}},
        {{2024, 6, 1, 15, 0}, {2024, 6, 4, 9, 35}},  // Saturday: Sunday skipped to Tuesday
    };
    // 11:25 plus five minutes is 11:30, the end of the morning, and becomes 13:00. After the close
    // at 15:00 the next time is 9:35, five minutes into the next day's session.
    for (const Case& c : cases)
        EXPECT_EQ(NextSessionTime(c.from, kPeriod5Min), c.to) << c.from.hour << ":" << c.from.minute;
}

TEST_F(BarTimeTest, NearestRecordsAndSessionMinutes)
{
    OverlayStock stock(nullptr, 0, nullptr);
    LoadBars(stock, {Bar(20240102, 1, 1), Bar(20240104, 1, 1), Bar(20240110, 1, 1)});
    EXPECT_EQ(FindNearestRecord(stock, 20240103, kPeriodDay), 1);  // a tie: the later one
    EXPECT_EQ(FindNearestRecord(stock, 20240110, kPeriodDay), 2);
    EXPECT_EQ(FindNearestRecord(stock, 20240108, kPeriodDay), 2);
    // Distances are in units of 100 ns: 86400 seconds times 10^7.
    EXPECT_EQ(BarKeyDistance(kPeriodDay, 20240101, 20240102), 864000000000ull);
    // 180-minute bars carry minute keys: a reload keeps the cursor on the nearest bar, not the last.
    constexpr int32_t k0102am = 1401021130, k0102pm = 1401021500, k0103am = 1401031130;
    // 11:30 to 15:00 is 210 minutes, though the keys differ by 370, so they have to be turned into
    // times before subtracting.
    EXPECT_EQ(BarKeyDistance(kPeriod180Min, k0102am, k0102pm), 210ull * 60 * 10000000);
    OverlayStock threeHours(nullptr, 0, nullptr);
    LoadBars(threeHours, {Bar(k0102am, 1, 1), Bar(k0102pm, 1, 1), Bar(k0103am, 1, 1)});
    EXPECT_EQ(FindNearestRecord(threeHours, k0102am + 1, kPeriod180Min), 0);

    // Start and end pairs in minutes of the day, 9:30 to 11:30 and 13:00 to 15:00, ended by -1.
    // Minute 800 is 20 into the afternoon, after 120 in the morning: 140.
    const int16_t sessions[] = {570, 690, 780, 900, -1, -1};
    EXPECT_EQ(SessionMinuteIndex(sessions, 600), 30);
    EXPECT_EQ(SessionMinuteIndex(sessions, 800), 140);
    EXPECT_EQ(SessionMinuteIndex(sessions, 720), 120);  // the lunch break

    std::string label;
    const std::vector<DayRecord> bars = {Bar(20240130, 1, 1), Bar(20240131, 1, 1), Bar(20240201, 1, 1)};
    EXPECT_EQ(NextTimeLabel(bars.data(), 3, 0, kPeriodDay, label), 0);
    EXPECT_EQ(label, "2024/01");
    // Bar 1 is in the same month as the bar before it, so the search goes on to bar 2. A start
    // past the last bar gives -1.
    EXPECT_EQ(NextTimeLabel(bars.data(), 3, 1, kPeriodDay, label), 2);
    EXPECT_EQ(label, "2024/02");
    EXPECT_EQ(NextTimeLabel(bars.data(), 3, 3, kPeriodDay, label), -1);
}

}  // namespace
