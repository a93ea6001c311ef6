// News answers of the information connection through the information
// plug-in, and the times of the tick chart's slots.
#include "TrendTestSupport.h"

#include <DateTools.h>
#include <InfoRecords.h>
#include <RequestBatch.h>

#include <commlet/Commlet.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

namespace {

using namespace trendtest;

// Slot 0 stands for 09:30, so 10:31 lies 61 slots further on.
constexpr int kMinute1031Slot = 61;

// An information-connection answer: a 20-byte head, then one 256-byte item
// per time (hhmmss).
std::vector<uint8_t> InfoConnectionAnswer(uint16_t type, uint8_t serial, std::initializer_list<int32_t> times)
{
    // Bytes of the head that are not set below stay zero.
    std::vector<uint8_t> bytes(20);
    Put<uint16_t>(bytes, 0, type);
    bytes[2] = serial;
    for (const int32_t time : times) {
        InfoRecord record{};
        // Field 3 takes the date as yyyymmdd and field 7 the time as hhmmss, so 103120 is
        // 10:31:20.
        record.SetInt32(3, 20241216);
        record.SetInt32(7, time);
        // Copies the text without its terminator; the zeroed record supplies the bytes behind it.
        std::memcpy(record.TitleField(), "澄清公告", std::strlen("澄清公告"));
        bytes.insert(bytes.end(), record.bytes, record.bytes + sizeof record.bytes);
    }
    return bytes;
}

// Starts each test with a full day of minutes and no plug-in in the program folder. A test that
// needs the plug-in puts it there with BindPlugin, and TearDown takes it away again.
class TrendInfoConnection : public TrendPageTest {
protected:
    void SetUp() override
    {
        TrendPageTest::SetUp();
        // Removes a plug-in that an interrupted run may have left behind, before the region is
        // built.
        kx::DeleteFilePath(PluginPath());
        Build(48, kAShare);
        auto minutes = MinuteAnswer(RealisticMinutes(kSlots));
        // News can be found only on filled slots, so the day's minutes are delivered first.
        Deliver(minutes);
    }
    void TearDown() override
    {
        kx::DeleteFilePath(PluginPath());
        TrendPageTest::TearDown();
    }
    static std::string PluginPath() { return kx::GetProgramFolder() + "libinfoDll.so"; }
    static void BindPlugin()
    {
        // A failed assertion leaves this helper, not the test that called it.
        ASSERT_TRUE(kx::CopyFilePath(kx::GetProgramFolder() + "fixtures\\libinfoDll.so", PluginPath(), false));
    }
    // The packet is held by value, so its bytes stay valid for the whole call. Equal total and
    // current lengths present it as an answer that has arrived in full.
    void DeliverAlt(std::vector<uint8_t> packet)
    {
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kEventComplete;
        notify.totalLength = notify.currentLength = int32_t(packet.size());
        notify.data = packet.data();
        region->OnCommDataAlt(&notify, page.get());
    }
    std::vector<int> MarkedSlots() const
    {
        const MinuteSeries& series = region->Series();
        std::vector<int> marked;
        // Stops at the filled slots, so flags beyond the day's data are not looked at.
        for (int slot = 0; slot < series.filled; ++slot)
            if (series.Records()[slot].flags & kMinuteHasInfo)
                marked.push_back(slot);
        return marked;
    }
    // The head keeps one byte of the serial, so the answers are built with its low byte.
    static uint8_t Serial() { return uint8_t(GetRequestSerial()); }
};

TEST_F(TrendInfoConnection, AnIndexAnswerMarksItsMinutesThroughThePlugin)
{
    // Without the plug-in nothing is marked and nothing fails.
    DeliverAlt(InfoConnectionAnswer(0x0103, Serial(), {103120}));
    // The plug-in is put in place only after this first delivery, so the region must not settle
    // for its earlier absence.
    EXPECT_TRUE(MarkedSlots().empty());

    BindPlugin();
    // 10:31:20 and 10:31:55 fall in the same minute and share slot 61; 12:00:00 lies in the lunch
    // break and has no slot.
    DeliverAlt(InfoConnectionAnswer(0x0103, Serial(), {103120, 103155, 120000}));
    EXPECT_EQ(MarkedSlots(), std::vector<int>{kMinute1031Slot});
}

TEST_F(TrendInfoConnection, OtherAnswersAndOtherRegionsAreLeftAlone)
{
    BindPlugin();
    struct Case {
        const char* what;
        uint16_t type;
        int serialStep;
        uint32_t regionFlags;
        bool linked;
    };
    // Each row departs from the accepted answer in a single respect, so a mark that appears points
    // to the check that let it through.
    const Case cases[] = {
        {"an older request's answer", 0x0103, 1, 0, false},
        {"another kind of answer", 0x0102, 0, 0, false},
        {"another group of answers", 0x0203, 0, 0, false},
        {"a linked view", 0x0103, 0, 0, true},
        {"a past day", 0x0103, 0, kTrendHistoryDay, false},
        {"the multi-day chart", 0x0103, 0, kTrendMultiDay, false},
        {"the tick chart", 0x0103, 0, kTrendTickChart, false},
        {"a chosen date", 0x0103, 0, kTrendSingleDate, false},
    };
    for (const Case& each : cases) {
        // The flags change on the region already built, so its minutes stay loaded. They are taken
        // back at the end of the round, which gives the next case the same start.
        region->AddFlags(each.regionFlags);
        if (each.linked)
            page->SetViewFlags(kViewLinked, false);
        // The cast wraps around: a serial of 0 less 1 becomes 255, which still differs from the
        // current one.
        DeliverAlt(InfoConnectionAnswer(each.type, uint8_t(Serial() - each.serialStep), {103120}));
        EXPECT_TRUE(MarkedSlots().empty()) << each.what;
        region->RemoveFlags(each.regionFlags);
        page->ClearViewFlags(kViewLinked, false);
    }
    // A head cut short never reaches the plug-in.
    DeliverAlt({0x03, 0x01});
    // The two bytes are 0x0103 in little-endian order, the accepted type, so the length alone has
    // to turn the answer away.
    EXPECT_TRUE(MarkedSlots().empty());
}

// A 0x0305 answer: {trading minute, price, cumulative volume} per tick.
std::vector<uint8_t> RegionTickAnswer(CCutStockTrend& region, const std::vector<std::tuple<int16_t, int32_t, uint32_t>>& ticks)
{
    // A head of 156 bytes, then 24 bytes per tick: three ticks make 228 bytes.
    std::vector<uint8_t> bytes(156 + ticks.size() * 24);
    Put<uint16_t>(bytes, 0, 0x0305);
    // Serial, requester key and code are taken from the region's current state, so the answer
    // matches its latest request.
    bytes[2] = uint8_t(GetRequestSerial());
    Put<uint32_t>(bytes, 4, region.GetRequesterKey());
    Put<StockCode>(bytes, 8, region.GetStock()->code);
    Put<int32_t>(bytes, 152, int32_t(ticks.size()));
    for (size_t i = 0; i < ticks.size(); ++i) {
        // Within a tick's 24 bytes the minute is at 0, the price at 4 and the cumulative volume at
        // 8; the rest stays zero.
        Put<int16_t>(bytes, 156 + i * 24, std::get<0>(ticks[i]));
        Put<int32_t>(bytes, 156 + i * 24 + 4, std::get<1>(ticks[i]));
        Put<uint32_t>(bytes, 156 + i * 24 + 8, std::get<2>(ticks[i]));
    }
    return bytes;
}

TEST_F(TrendPageTest, TicksAreTimedByTheirTradesThroughTheMarketsHours)
{
    Build(48, kAShare, kTrendTickChart);
    // Minute 121 of the trading day is 13:01, after the lunch break.
    auto ticks = RegionTickAnswer(*region, {{1, 10010, 100}, {1, 10020, 300}, {121, 10030, 500}});
    Deliver(ticks);
    // Slots count ticks here, not minutes: the two trades of minute 1 keep a slot each.
    ASSERT_EQ(region->Series().filled, 3);

    const time_t midnight = DateToTime(20241216);
    EXPECT_EQ(region->GetSlotTime(1), midnight + (9 * 60 + 31) * 60);
    EXPECT_EQ(region->GetSlotTime(2), midnight + (13 * 60 + 1) * 60);
    EXPECT_EQ(region->GetSlotTime(3), 0) << "past the ticks";

    struct Case {
        int slot;
        int type;
        const char* text;
    };
    // Types 0 and 1 write date and time in two forms, while type 2 gives the tick's own number.
    // Slots before the first or past the last tick give an empty text.
    for (const Case& each : {Case{2, 0, "12161301"}, Case{2, 1, "12/16-13:01"}, Case{0, 2, "0"}, Case{2, 2, "2"},
                             Case{3, 0, ""}, Case{-1, 0, ""}})
        EXPECT_EQ(region->FormatTimeAt(each.slot, each.type), each.text) << each.slot << "/" << each.type;

    // The statistics stamp a tick with its trade's time, not its place.
    IntervalStatistics statistics;
    statistics.startDate = statistics.endDate = 20241216;
    statistics.startTime = 930;
    statistics.endTime = 932;
    // By place, 09:30 and 09:32 are slots 0 and 2. Their ticks were traded in minutes 1 and 121,
    // hence the stamps 931 and 1301.
    ASSERT_TRUE(region->GetIntervalStatistics(&statistics));
    EXPECT_EQ(statistics.startStamp, 931);
    EXPECT_EQ(statistics.endStamp, 1301);
}

TEST_F(TrendPageTest, SlotTimesOfTodayAndOfLoadedDays)
{
    Build(48, kAShare);
    const time_t today = DateToTime(20241216);
    EXPECT_EQ(region->GetSlotTime(kMinute1031Slot), today + (10 * 60 + 31) * 60);
    // A slot before the day gives 0 instead of a time counted back from the opening.
    EXPECT_EQ(region->GetSlotTime(-1), 0);

    Build(48, kAShare, kTrendMultiDay);
    auto day = std::make_unique<DayBlock>();
    // The block gets a date but no minutes, as a slot's time depends on its day and its place in
    // it.
    day->date = 20241213;
    region->LoadedDays().push_back(std::move(day));
    const int32_t perDay = region->GetDayMinutes();
    EXPECT_EQ(region->GetSlotTime(kMinute1031Slot), DateToTime(20241213) + (10 * 60 + 31) * 60);
    // Loaded days come first and today last, so with one loaded day today's slots begin at perDay.
    EXPECT_EQ(region->GetSlotTime(perDay + kMinute1031Slot), today + (10 * 60 + 31) * 60);
}

}  // namespace
