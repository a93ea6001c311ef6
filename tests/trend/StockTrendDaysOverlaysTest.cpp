// The minute-trend region's past days, multi-day merging, its commands,
// overlaid securities, the text export and the interval statistics.
#include "TrendTestSupport.h"

#include <DrawSplitter.h>
#include <FinanceData.h>
#include <MinuteFigures.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace trendtest;

// A 0x0304 answer: the day record at +16, 20-byte records from +140.
std::vector<uint8_t> HistoryAnswerBytes(uint32_t requester, const StockCode& code, int32_t date,
                                        const MinuteScript& records)
{
    // Only the first 8 bytes of each 20-byte record are filled below; the rest stay zero. Two
    // records make 180 bytes.
    std::vector<uint8_t> bytes(140 + records.size() * 20);
    Put<uint16_t>(bytes, 0, 0x0304);
    bytes[2] = uint8_t(GetRequestSerial());
    Put<uint32_t>(bytes, 4, requester);
    Put<StockCode>(bytes, 8, code);
    Put<int32_t>(bytes, 16, date);
    Put<int32_t>(bytes, 20, kClose);
    // The announced count sits apart from the records, so a test can shorten the bytes afterwards
    // and leave the count claiming more.
    Put<int16_t>(bytes, 136, int16_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        Put<int32_t>(bytes, 140 + i * 20, records[i].first);
        // The volume is the day's running total up to that minute; the series turns it into single
        // minutes by subtraction.
        Put<uint32_t>(bytes, 140 + i * 20 + 4, records[i].second);
    }
    return bytes;
}

// A 0x0302 answer for an overlay: records from +156.
std::vector<uint8_t> OverlayAnswerBytes(uint32_t requester, const StockCode& code, const MinuteScript& records)
{
    // Overlay answers share the layout of the region's own minute answer, so only the type at the
    // start is overwritten.
    std::vector<uint8_t> bytes = MinuteAnswerBytes(uint8_t(GetRequestSerial()), requester, code, records);
    Put<uint16_t>(bytes, 0, 0x0302);
    return bytes;
}

// Looks up a security that the test market already lists. The result is dereferenced at once, so
// an unlisted code must not be passed.
const StockCodeInfo& Listed(const char* code)
{
    StockCode key{};
    key.marketType = 0x1101;
    std::memcpy(key.code, code, 6);
    return *GetStock(&key, false);
}

// Catches outgoing requests in place of a server, so tests can read what the region asked for.
// Answers are delivered by hand.
class DaysAndOverlays : public TrendPageTest {
protected:
    void SetUp() override
    {
        // The base sets up first, so the sender saved here is the one that was in force before
        // this fixture's own.
        TrendPageTest::SetUp();
        m_previousSender = SetServerRequestSender([this](const void* packet, int length, int, int) {
            const auto* bytes = static_cast<const uint8_t*>(packet);
            // The bytes are copied because the test reads them long after this call has returned.
            sent.emplace_back(bytes, bytes + length);
            return 1;
        });
    }
    void TearDown() override
    {
        // The base is torn down while the catching sender is still installed. The sender holds a
        // pointer to this fixture, so it has to be replaced before the fixture goes.
        TrendPageTest::TearDown();
        SetServerRequestSender(m_previousSender);
    }
    std::vector<std::vector<uint8_t>> SubPackets()
    {
        // Requests are gathered into a batch that goes out through the message loop, so the loop
        // has to run, for 2000 at most, before anything is caught.
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
        std::vector<std::vector<uint8_t>> result;
        for (const auto& combined : sent)
            ForEachSubPacket(combined.data(), int(combined.size()), [&](const uint8_t* sub, int length) {
                result.emplace_back(sub, sub + length);
            });
        // Emptying the list makes the next call return just the packets sent since this one.
        sent.clear();
        return result;
    }
    // Loaded earlier days with their slots in front of today's.
    void LoadDays(std::initializer_list<int32_t> dates)
    {
        // Days are appended in the order given, so the dates must be passed oldest first.
        for (int32_t date : dates) {
            auto day = std::make_unique<DayBlock>();
            day->date = date;
            region->LoadedDays().push_back(std::move(day));
        }
        // The extra one is today: four loaded days make room for five days of slots.
        region->ResizeSlots(int32_t(dates.size() + 1) * kSlots);
    }

    // Packets as they were sent, each possibly combining several requests; SubPackets takes them
    // apart.
    std::vector<std::vector<uint8_t>> sent;

private:
    ServerRequestSender m_previousSender;
};

TEST_F(DaysAndOverlays, DayCountCommandDropsTheOldestDaysAndTheirSlots)
{
    Build(48, kAShare, kTrendMultiDay);
    LoadDays({20241210, 20241211, 20241212, 20241213});
    region->OnCommand(30148, 0);  // the last 3 days: 2 earlier ones
    EXPECT_EQ(region->GetEarlierDays(), 2);
    ASSERT_EQ(region->LoadedDays().size(), 2u);
    EXPECT_EQ(region->LoadedDays()[0]->date, 20241212);
    // Two earlier days and today. The slots have to shrink along with the day list, or indexes
    // into the series would no longer match the days.
    EXPECT_EQ(region->Series().SlotCount(), 3 * kSlots);

    // Up in the three-day chart drops the oldest day without asking.
    SubPackets();
    region->OnKeyInput(VK_UP, 1, 0);
    EXPECT_EQ(region->GetEarlierDays(), 1);
    ASSERT_EQ(region->LoadedDays().size(), 1u);
    EXPECT_EQ(region->LoadedDays()[0]->date, 20241213);
    EXPECT_EQ(region->Series().SlotCount(), 2 * kSlots);
    // The packets of the earlier command were drained before the key press, so an empty result
    // shows that the key itself asked for nothing.
    EXPECT_TRUE(SubPackets().empty());

    // Leaving the multi-day chart clears its flag, the loaded days and the day count together.
    region->OnCommand(30068, 0);
    EXPECT_FALSE(region->TestFlags(kTrendMultiDay));
    EXPECT_TRUE(region->LoadedDays().empty());
    EXPECT_EQ(region->GetEarlierDays(), 0);
}

TEST_F(DaysAndOverlays, HistoryAnswersMergeAmongTheLoadedDays)
{
    Build(48, kAShare, kTrendMultiDay);
    region->SetEarlierDays(2);
    LoadDays({20241212, 20241213});
    // The middle minute has neither price nor volume, which stands for a minute without trade.
    const MinuteScript minutes = {{10100, 500}, {0, 0}, {10300, 900}};
    // Older than every loaded day with both places taken: the oldest goes.
    auto older = HistoryAnswerBytes(region->GetRequesterKey(), kAShare.code, 20241210, minutes);
    Deliver(older);
    ASSERT_EQ(region->LoadedDays().size(), 2u);
    EXPECT_EQ(region->LoadedDays()[0]->date, 20241210);
    // The older day of the loaded pair, 20241212, made way, and the new one stands in front
    // because the list stays in date order.
    EXPECT_EQ(region->LoadedDays()[1]->date, 20241213);
    EXPECT_EQ(region->Series().SlotCount(), 3 * kSlots);
    const MinuteSeries& series = region->Series();
    // Slot 0 belongs to the oldest loaded day, which is now the one just delivered.
    EXPECT_EQ(PriceAt(series, 0), 10100);
    EXPECT_EQ(PriceAt(series, 1), 10100) << "a minute without trade repeats the one before";
    // The total goes from 500 to 900 across the empty minute. Subtracting that minute's 0 would
    // have given 900 instead of 400.
    EXPECT_EQ(series.Volumes()[2], 400);
    // The average is weighted by volume: (500 * 10100 + 400 * 10300) / 900 is 10188.9, rounded to
    // 10189.
    EXPECT_EQ(series.Averages()[2], int32_t((500.0 * 10100 + 400.0 * 10300) / 900 + 0.5));

    // With a place free a new day is inserted between the loaded ones.
    region->SetEarlierDays(3);
    auto between = HistoryAnswerBytes(region->GetRequesterKey(), kAShare.code, 20241211, minutes);
    Deliver(between);
    ASSERT_EQ(region->LoadedDays().size(), 3u);
    EXPECT_EQ(region->LoadedDays()[1]->date, 20241211);
    EXPECT_EQ(region->Series().SlotCount(), 4 * kSlots);
    // The inserted day is second in the list, so its minutes start at kSlots and its third one is
    // at kSlots + 2.
    EXPECT_EQ(PriceAt(region->Series(), kSlots + 2), 10300);

    // An answer announcing more records than it holds is ignored whole.
    auto cut = HistoryAnswerBytes(region->GetRequesterKey(), kAShare.code, 20241209, minutes);
    // Three records need 200 bytes; 199 are left while the head still announces three.
    cut.resize(cut.size() - 1);
    Deliver(cut);
    // Had the cut answer been merged, its earlier date would stand at the front of the list.
    EXPECT_EQ(region->LoadedDays()[0]->date, 20241210);
}

TEST_F(DaysAndOverlays, HistoryDayShowsAloneWithItsDatedTitle)
{
    Build(48, kAShare, kTrendHistoryDay);
    auto answer = HistoryAnswerBytes(region->GetRequesterKey(), kAShare.code, 20241213,
                                     {{10100, 500}, {10200, 800}});
    Deliver(answer);
    // A single past day fills the series from slot 0 and has no today behind it.
    EXPECT_EQ(region->Series().filled, 2);
    EXPECT_EQ(region->Series().Volumes()[1], 300);
    EXPECT_EQ(region->GetShownDay(), 20241213);
    // The title ends with the weekday, a Friday here.
    EXPECT_EQ(region->GetHistoryTitle(), "2024/12/13 五");
}

// A past day's chart is titled with its day from the start; a security's
// small index chart with the index's name and its market's.
TEST_F(DaysAndOverlays, APastDaysChartTitlesItsDayOrTheIndexAndItsMarket)
{
    Build(48, kAShare, kTrendHistoryDay);
    EXPECT_EQ(region->GetDateTitle(), "2024/12/16 一") << "the market's day before any answer";
    Build(48, kAShare, kTrendHistoryDay | kTrendDatedDay);
    EXPECT_EQ(region->GetDateTitle(), "浦江实业-上海");
}

TEST_F(DaysAndOverlays, TenPercentScaleIsAskedWithoutChangeAndTogglesBackToTheHeldRatio)
{
    Build(48, kAShare);
    region->ToggleScaleMode(1);
    // Passing the command's own number as the second argument asks for the state: 0 while the ten
    // percent scale is off, 1 while it is on.
    EXPECT_EQ(region->OnCommand(30091, 30091), 0);
    EXPECT_EQ(region->ScaleState().mode, 1);

    const double held = 0.037;
    // The state is exposed as const, so the ratio is written past that. A value unlike 0.1 shows
    // whether it survives the switch.
    const_cast<TrendScaleState&>(region->ScaleState()).ratio = held;
    region->OnCommand(30091, 2);
    EXPECT_EQ(region->ScaleState().mode, 2);
    EXPECT_DOUBLE_EQ(region->ScaleState().ratio, 0.1);
    EXPECT_EQ(region->OnCommand(30091, 30091), 1);
    // The second toggle has to restore both the mode and the ratio held before the first one.
    region->OnCommand(30091, 2);
    EXPECT_EQ(region->ScaleState().mode, 1);
    EXPECT_DOUBLE_EQ(region->ScaleState().ratio, held);
}

TEST_F(DaysAndOverlays, OverlaysAreLimitedRenumberedAndAskedForWithTheRegion)
{
    Build(48, kAShare);
    for (const char* code : {"600001", "600002", "600003"})
        ASSERT_NE(region->AddOverlay(&Listed(code), page.get()), nullptr) << code;
    EXPECT_EQ(region->AddOverlay(&kAShare, page.get()), nullptr) << "the region's own security";

    std::vector<KxCommonDialogRequest> boxes;
    {
        // The hook answers the message box in place of a user and keeps a copy of it. The braces
        // end its life right after the refused overlay.
        KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
            boxes.push_back(request);
            return IDOK;
        });
        const StockCodeInfo fourth = Security(0x1101, "600004", "西山电力");
        EXPECT_EQ(region->AddOverlay(&fourth, page.get()), nullptr);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "超出最大叠加支数，不能再叠加！");
    EXPECT_EQ(boxes[0].title, "叠加提示");
    // The style also carries other bits, so the icon is masked out before comparing.
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(region->Overlays().size(), 3u);

    // The region's packet leads; every overlay is asked for and listed.
    sent.clear();
    region->RequestData();
    const auto packets = SubPackets();
    // Packets of type 0x0A01 are skipped here; the first of the others has to be the region's own
    // minute request.
    const auto first = std::find_if(packets.begin(), packets.end(),
                                    [](const auto& p) { return kx::ReadAt<uint16_t>(p.data(), 0) != 0x0A01; });
    ASSERT_NE(first, packets.end());
    EXPECT_EQ(kx::ReadAt<uint16_t>(first->data(), 0), 0x0301);
    for (const auto& overlay : region->Overlays()) {
        // Type, requester and code must match in one packet, and exactly once: a missing request
        // and a doubled one both fail.
        const auto asked = std::count_if(packets.begin(), packets.end(), [&](const auto& p) {
            return kx::ReadAt<uint16_t>(p.data(), 0) == 0x0302 &&
                   kx::ReadAt<uint32_t>(p.data(), 4) == overlay->figure->GetRequesterKey() &&
                   kx::ReadAt<StockCode>(p.data(), 8) == overlay->stock.code;
        });
        EXPECT_EQ(asked, 1);
        const auto listed = std::any_of(packets.begin(), packets.end(), [&](const auto& p) {
            if (kx::ReadAt<uint16_t>(p.data(), 0) != 0x0A01)
                return false;
            const std::string bytes(p.begin(), p.end());
            // Searches for the 8 raw bytes of the code wherever they stand in the packet. The
            // explicit length keeps zero bytes in the search text.
            return bytes.find(std::string(reinterpret_cast<const char*>(&overlay->stock.code), 8)) != std::string::npos;
        });
        EXPECT_TRUE(listed);
    }

    region->RemoveOverlays(&Listed("600002"), false);
    ASSERT_EQ(region->Overlays().size(), 2u);
    // Taking out the middle overlay moves the third one to index 1, and its line number and colour
    // follow the new place.
    EXPECT_EQ(region->Overlays()[1]->stock.code, Listed("600003").code);
    EXPECT_EQ(region->Overlays()[1]->figure->GetLineId(), 1);
    EXPECT_EQ(region->Overlays()[1]->figure->GetLineColour(), GetTrendLineColour(8));

    // The selection is static, not a member of this region, and the command that follows removes
    // the overlay it points at.
    CCutStockTrend::SelectOverlay(0);
    region->OnCommand(28722, 0);
    ASSERT_EQ(region->Overlays().size(), 1u);
    EXPECT_EQ(region->Overlays()[0]->figure->GetLineId(), 0);
    region->RemoveAllOverlays(false);
    EXPECT_TRUE(region->Overlays().empty());
}

TEST_F(DaysAndOverlays, OverlayAnswersAndPushesFillTheOverlaysOwnSeries)
{
    Build(48, kAShare);
    auto own = MinuteAnswer(RealisticMinutes(10));
    Deliver(own);
    const StockCodeInfo& other = Listed("600001");
    CDrawTOverlay* figure = region->AddOverlay(&other, page.get());
    ASSERT_NE(figure, nullptr);
    auto answer = OverlayAnswerBytes(figure->GetRequesterKey(), other.code, {{8100, 100}, {8200, 300}});
    Deliver(answer);
    // A reference, so the checks after the push and the stray answer read the live series.
    const MinuteSeries& series = region->Overlays()[0]->series;
    ASSERT_EQ(series.filled, 2);
    EXPECT_EQ(series.Volumes()[1], 200);
    EXPECT_EQ(region->Series().filled, 10) << "the region's own series stays";

    // A push past the overlay's last minute fills the gap and adds one.
    auto push = CommonPushBytes(other.code, 3, 8300, 700);
    Deliver(push);
    // The push names slot 3 while two slots are filled. Slot 2 repeats 8200, and slot 3 gets 700 -
    // 300 = 400 as its volume.
    ASSERT_EQ(series.filled, 4);
    EXPECT_EQ(PriceAt(series, 2), 8200);
    EXPECT_EQ(PriceAt(series, 3), 8300);
    EXPECT_EQ(series.Volumes()[3], 400);

    // Another requester's answer is not the overlay's.
    auto stray = OverlayAnswerBytes(figure->GetRequesterKey() + 1, other.code, {{9000, 100}});
    Deliver(stray);
    EXPECT_EQ(series.filled, 4);
}

// A security dropped on the chart is overlaid and the page registers the
// region again: the panes, the overlay and its bars stay on the page, the
// panes under the region that draws the cursor over them and the bars above
// it. Delete then removes every overlay and leaves the panes.
TEST_F(DaysAndOverlays, ADroppedSecurityAndDeleteKeepThePanesOnThePage)
{
    Build(48, kAShare);
    auto own = MinuteAnswer(RealisticMinutes(10));
    Deliver(own);
    // Run after each change to the page. A larger place means further to the front, and -1 means
    // the figure is not on the page.
    const auto expectPanesShown = [&](const char* after) {
        // Adds the stage to any failure message, since the same checks run three times.
        SCOPED_TRACE(after);
        const int own = PlaceOnPage(*page, region.get());
        ASSERT_GE(own, 0);
        for (const auto slot : {CCutStockTrend::kPriceFigure, CCutStockTrend::kVolumeFigure}) {
            EXPECT_GE(PlaceOnPage(*page, region->Figure(slot)), 0);
            EXPECT_LT(PlaceOnPage(*page, region->Figure(slot)), own);
        }
        for (const auto& overlay : region->Overlays()) {
            EXPECT_GE(PlaceOnPage(*page, overlay->figure), 0);
            EXPECT_LT(PlaceOnPage(*page, overlay->figure), own);
        }
        int bars = 0;
        // The region's children are of mixed types, so the cast picks out the splitter bars.
        for (const CKxBase* child : region->LayoutChildren())
            if (dynamic_cast<const CDrawSplitter*>(child)) {
                EXPECT_GT(PlaceOnPage(*page, child), own);
                ++bars;
            }
        EXPECT_EQ(bars, 2);
    };
    expectPanesShown("opened");

    for (const char* code : {"600001", "600002"}) {
        // The record's code tells the region what was dropped; the stock code names the security.
        TrendDropRecord dropped;
        dropped.code = kTrendDropSecurity;
        dropped.stock = Listed(code).code;
        region->OnDragData(0x20000, &dropped);
    }
    ASSERT_EQ(region->Overlays().size(), 2u);
    expectPanesShown("two securities dropped");
    // Held so that the figure can still be looked up on the page after Delete, when the overlay
    // list no longer leads to it.
    const CDrawTOverlay* overlaid = region->Overlays()[0]->figure;

    // The key goes through the page and not straight to the region, so the page's own passing on
    // of keys is tested too.
    EXPECT_EQ(page->DeliverKey(VK_DELETE, 1, 0), 1);
    EXPECT_TRUE(region->Overlays().empty());
    EXPECT_EQ(PlaceOnPage(*page, overlaid), -1);
    expectPanesShown("Delete");
}

// Adds a fixed day of three traded minutes, small enough for the export and the statistics to be
// worked out by hand.
class ExportAndStatistics : public DaysAndOverlays {
protected:
    void SetUp() override
    {
        DaysAndOverlays::SetUp();
        // Set before the region is built. The date appears as 0102 in the exported times and as
        // 20260102 in the intervals.
        GetMarketInfo(0x1100)->date = 20260102;
        Build(48, kAShare);
        // 9:30, 9:31 down 0.12 with 1,234 shares, 9:32.
        auto answer = MinuteAnswer({{10000, 100}, {9880, 1334}, {10050, 1500}});
        Deliver(answer);
    }
};

TEST_F(ExportAndStatistics, TextExportKeepsTheColumnsAndTheSignOfAFall)
{
    // The fall of 0.12 keeps its minus; 1,234 shares are 12 hands of 100; a
    // zero change is the formatter's empty-value text.
    const std::string expected =
        "股票名称:浦江实业\t股票代码:600000\r\n\r\n"
        "时间\t最新价\t涨跌幅\t均价\t量\t\r\n"
        "01020930\t10.00\t－\t10.00\t1\t\r\n"
        "01020931\t9.88\t-0.12\t9.89\t12\t\r\n"
        "01020932\t10.05\t0.05\t9.91\t1\t\r\n";
    EXPECT_EQ(region->ExportText(0), expected);
    // Mode 1 puts a tab between label and value in the heading. Searching backwards from position
    // 0 makes this a test of how the text starts.
    EXPECT_EQ(region->ExportText(1).rfind("股票名称:\t浦江实业\t股票代码:\t600000\r\n\r\n时间", 0), 0u);

    const std::string path = kx::GetProgramFolder() + "trend-export.txt";
    ASSERT_EQ(region->ExportToFile(path, 0, nullptr), 1);
    std::string written;
    ASSERT_TRUE(kx::ReadWholeFile(path, written));
    EXPECT_EQ(written, expected);

    std::vector<std::string> messages;
    KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    // The folder does not exist, so the file cannot be created; the call returns 0 and shows
    // exactly one box.
    EXPECT_EQ(region->ExportToFile(kx::GetProgramFolder() + "no-such-folder/x.txt", 0, nullptr), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"保存失败"});
}

// The point of a filled minute tells the security and that minute's price;
// a point past the filled minutes leaves the record as it was.
TEST_F(ExportAndStatistics, APointOfTheChartTellsItsSecurityAndPrice)
{
    POINT second{-1, -1};
    // The point is taken from the chart itself, so the test depends on no pixel positions and
    // checks the way from minute to point and back.
    ASSERT_TRUE(region->GetSlotPoint(1, &second, CCutStockTrend::kPriceFigure));
    TrendPointInfo info;
    EXPECT_EQ(region->GetPointInfo(second.x, second.y, &info), 0) << "the record tells, not the answer";
    EXPECT_EQ(info.stock.code, region->GetStock()->code);
    EXPECT_FLOAT_EQ(info.price, 9.88f);
    EXPECT_FLOAT_EQ(info.value, 0.0f);

    POINT later{-1, -1};
    // Slot 200 has a place on the chart although just three minutes are filled.
    ASSERT_TRUE(region->GetSlotPoint(200, &later, CCutStockTrend::kPriceFigure));
    TrendPointInfo untouched;
    region->GetPointInfo(later.x, later.y, &untouched);
    EXPECT_FLOAT_EQ(untouched.price, 0.0f);
    EXPECT_EQ(untouched.stock.code, StockCode{});
}

TEST_F(ExportAndStatistics, IntervalStatisticsOverTimesAndTheirErrors)
{
    IntervalStatistics one;
    // Dates are written as year, month, day and times as hour and minute, both as plain integers:
    // 931 is 9:31.
    one.startDate = one.endDate = 20260102;
    one.startTime = one.endTime = 931;
    ASSERT_TRUE(region->GetIntervalStatistics(&one));
    EXPECT_EQ(one.count, 1);
    for (int32_t price : {one.open, one.close, one.high, one.low})
        EXPECT_EQ(price, 9880);
    // For an interval that starts later in the day, the previous price is that of the minute
    // before it, here 9:30.
    EXPECT_EQ(one.previous, 10000);
    EXPECT_EQ(one.startStamp, 931);
    EXPECT_DOUBLE_EQ(one.volume, 1234);

    IntervalStatistics all;
    all.startDate = all.endDate = 20260102;
    all.startTime = 930;
    all.endTime = 932;
    ASSERT_TRUE(region->GetIntervalStatistics(&all));
    EXPECT_EQ(all.high, 10050);
    EXPECT_EQ(all.highStamp, 932);
    EXPECT_EQ(all.low, 9880);
    // Nothing comes before 9:30 in the series, so the day's previous close takes that part.
    EXPECT_EQ(all.previous, kClose);
    // Price times volume summed over the minutes: 14860220 * 0.0001 = 1486.022.
    EXPECT_DOUBLE_EQ(all.amount, (100.0 * 10000 + 1234.0 * 9880 + 166.0 * 10050) * 0.0001);
    // The tradable A shares of the finance data, times 100.
    FinanceBlock finance;
    finance.values[8] = 2500.0f;  // column 11157
    // The table is looked up by the security's code string, so the entry has to be stored under
    // the region's own code.
    ReplaceFinanceTable({{region->GetStock()->code.GetCodeString(), finance}});
    ASSERT_TRUE(region->GetIntervalStatistics(&all));
    EXPECT_DOUBLE_EQ(all.shares, 250000.0);
    // The table outlives the test, so it is emptied again to keep these shares out of later ones.
    ReplaceFinanceTable({});

    IntervalStatistics lunch;
    lunch.startDate = lunch.endDate = 20260102;
    lunch.startTime = 1200;
    lunch.endTime = 1300;
    EXPECT_FALSE(region->GetIntervalStatistics(&lunch)) << "no slot at noon";
    // Both times exist in the day; their order alone makes the call fail.
    IntervalStatistics reversed;
    reversed.startDate = reversed.endDate = 20260102;
    reversed.startTime = 932;
    reversed.endTime = 930;
    EXPECT_FALSE(region->GetIntervalStatistics(&reversed));
}

// A right drag leaves the price figure a selection of n minutes whose end
// lies one before the last of them; the statistics sum exactly those.
TEST_F(ExportAndStatistics, IntervalStatisticsOverTheFiguresSelection)
{
    // The selection is set through CDrawTechKLine, so the region's figure has to be cast to it
    // first.
    auto* price = dynamic_cast<CDrawTechKLine*>(region->Figure(CCutStockTrend::kPriceFigure));
    ASSERT_NE(price, nullptr);
    const CRect area = price->Rect();
    region->HitTest(area.CenterPoint().x, area.CenterPoint().y, nullptr, FALSE, 0);
    struct Case {
        float minutes, end;
        int32_t count, close;  // count 0: no range
    };
    // The last minute is end + 1. Three minutes ending at 1 cover slots 0 to 2 and close at 10050;
    // two ending at 0 cover slots 0 and 1 and close at 9880. An end of 10 would reach slot 11,
    // past the three filled ones.
    for (const Case& each : {Case{3, 1, 3, 10050}, Case{2, 0, 2, 9880}, Case{0, 0, 0, 0},
                             Case{2, 10, 0, 0}}) {
        RangeSelection selection;
        selection.code = 1;
        selection.first = each.minutes;
        selection.second = each.end;
        price->SetSelection(selection);
        IntervalStatistics statistics;
        EXPECT_EQ(region->GetIntervalStatistics(&statistics), each.count > 0 ? TRUE : FALSE)
            << each.minutes << " ending at " << each.end;
        // Without a range there are no figures to compare.
        if (each.count == 0)
            continue;
        EXPECT_EQ(statistics.count, each.count);
        // Both valid cases begin at slot 0, so they share the opening price and the start time.
        EXPECT_EQ(statistics.open, 10000);
        EXPECT_EQ(statistics.close, each.close);
        EXPECT_EQ(statistics.startTime, 930);
    }
}

}  // namespace
