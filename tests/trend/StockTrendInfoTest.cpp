// The day's news marked on the minutes of the trend region, their titles on
// hover, the browser on a double click, and the time texts of past days.
#include "TrendTestSupport.h"

#include <InfoPath.h>
#include <InfoRecords.h>
#include <RequestBatch.h>
#include <StockManager.h>

#include <kxplat/Input.h>

#include <gtest/gtest.h>

namespace {

using namespace trendtest;

// A news index answer of the security: one item per time (hhmmss).
std::vector<uint8_t> NewsIndexAnswer(std::initializer_list<std::pair<int32_t, const char*>> items)
{
    // The head takes 420 bytes: the code is at 8, the key at 32 and the length of the items at
    // 416.
    std::vector<uint8_t> bytes(420);
    Put<uint16_t>(bytes, 0, 0x0501);
    bytes[2] = uint8_t(GetRequestSerial());
    Put<StockCode>(bytes, 8, kAShare.code);
    const std::string key = JoinInfoKey(kTrendKeyFormat, "K", "V", "infopath.ini");
    // At most 127 bytes are copied, so a longer key is cut and cannot run into the fields behind
    // it.
    std::memcpy(bytes.data() + 32, key.data(), std::min<size_t>(key.size(), 127));
    // This is the length in bytes, not the number of items.
    Put<int32_t>(bytes, 416, int32_t(items.size() * sizeof(InfoRecord)));
    for (const auto& [time, title] : items) {
        InfoRecord record{};
        record.SetInt32(3, 20241216);
        record.SetInt32(7, time);
        // The terminator is not copied; the zeroed record ends the title.
        std::memcpy(record.TitleField(), title, std::strlen(title));
        const auto* raw = reinterpret_cast<const uint8_t*>(&record);
        bytes.insert(bytes.end(), raw, raw + sizeof record);
    }
    return bytes;
}

// Keeps the tips the region asks the page to show.
class TipPage : public kxtest::ChartTestPage {
public:
    using ChartTestPage::ChartTestPage;
    // Copies the request, so a test can read the tip after the call has returned, then lets the
    // base page handle the command as usual.
    int ExecuteCommand(UINT command, CKxBase* sender, void* data) override
    {
        if (command == kViewCommandShowTip)
            tips.push_back(*static_cast<const OpenPageRequest*>(data));
        return ChartTestPage::ExecuteCommand(command, sender, data);
    }
    std::vector<OpenPageRequest> tips;
};

// Swaps the fixture's page for one that keeps tips, then loads a full day and three news items.
// Two of them share the minute 10:31 and the third falls in the lunch break.
class TrendNews : public TrendPageTest {
protected:
    void SetUp() override
    {
        TrendPageTest::SetUp();
        auto tipPage = std::make_unique<TipPage>(1024, 600);
        // A plain pointer kept for the tests; ownership moves to page on the next line.
        tipPage_ = tipPage.get();
        page = std::move(tipPage);
        Build(48, kAShare);
        auto minutes = MinuteAnswer(RealisticMinutes(kSlots));
        // The minutes go in before the news, so the items find filled slots to mark.
        Deliver(minutes);
        // The blanks around the first title are there on purpose: the tip drops them, while the
        // browser gets the title with them.
        auto news = NewsIndexAnswer({{103120, " 业绩预告 "}, {103155, "董事会决议"}, {120000, "午间公告"}});
        Deliver(news);
    }
    POINT PointOf(int slot) const
    {
        POINT point{};
        // An EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(region->GetSlotPoint(slot, &point, CCutStockTrend::kPriceFigure));
        const RECT plot = region->Figure(CCutStockTrend::kPriceFigure)->GetPainter()->GetPlotRect();
        // Takes the slot's x but the middle of the plot's height, so the pointer need not be on
        // the price line itself.
        return POINT{point.x, (plot.top + plot.bottom) / 2};
    }

    TipPage* tipPage_ = nullptr;
};

// 61 minutes after 09:30, the time of slot 0.
constexpr int kInfoSlotAt1031 = 61;

TEST_F(TrendNews, ItemsOfAMinuteShareOneMarkAndLunchTimeMarksNothing)
{
    const MinuteSeries& series = region->Series();
    std::vector<int> marked;
    for (int slot = 0; slot < series.filled; ++slot)
        if (series.Records()[slot].flags & kMinuteHasInfo)
            marked.push_back(slot);
    EXPECT_EQ(marked, std::vector<int>{kInfoSlotAt1031});
}

TEST_F(TrendNews, HoverListsTheItemsOfTheMarkedMinuteAlsoFromBesideIt)
{
    // Two slots beside the mark still count as a hit, while ten slots away, further down, do not.
    for (int slot : {kInfoSlotAt1031, kInfoSlotAt1031 + 2}) {
        tipPage_->tips.clear();
        const POINT point = PointOf(slot);
        EXPECT_EQ(region->OnMouseHover(0, point.x, point.y, page.get(), 0), 1) << slot;
        ASSERT_EQ(tipPage_->tips.size(), 1u) << slot;
        EXPECT_EQ(tipPage_->tips[0].title, "个股信息地雷");
        // The titles are numbered from 1, trimmed and separated by line breaks, in the order of
        // the answer.
        EXPECT_EQ(tipPage_->tips[0].address, "1、业绩预告\r\n2、董事会决议");
    }
    tipPage_->tips.clear();
    const POINT far = PointOf(kInfoSlotAt1031 + 10);
    EXPECT_EQ(region->OnMouseHover(0, far.x, far.y, page.get(), 0), 0);
    EXPECT_TRUE(tipPage_->tips.empty());
}

TEST_F(TrendNews, DoubleClickOpensTheFirstItemOfTheMinute)
{
    std::vector<std::string> opened;
    // The browser is replaced by a recorder that refers to the local list, so it has to be reset
    // before the test ends.
    SetTrendInfoBrowser([&](const TrendInfoOpen& open) {
        // Joining the fields lets one comparison cover the file, the path key, the title and the
        // kind.
        opened.push_back(std::string(open.iniFile) + "|" + open.pathKey + "|" + open.item->Title() + "|" +
                         std::to_string(open.kind));
        return true;
    });
    // One slot beside the mark, so the double click has to find the nearby minute as hovering
    // does.
    const POINT point = PointOf(kInfoSlotAt1031 + 1);
    EXPECT_EQ(region->OnLButtonDblClk(0, point.x, point.y, 0), 1);
    SetTrendInfoBrowser(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"infopath.ini|%s分时资讯路径| 业绩预告 |45"});
}

TEST_F(TrendNews, CtrlEnterOpensTheFirstItemOfTheCursorsMinute)
{
    std::vector<std::string> opened;
    // The comma expression stores the title and then returns true.
    SetTrendInfoBrowser([&](const TrendInfoOpen& open) { return opened.push_back(open.item->Title()), true; });
    // Holds Ctrl down until the end of the test, so both key presses below are Ctrl+Enter.
    const ScopedKeyState control(VK_CONTROL, true);
    region->DrawCrossCursor(kInfoSlotAt1031 + 5, -1, page.get());
    EXPECT_EQ(region->OnKeyDown(VK_RETURN, 1, 0, page.get()), 2);  // a minute without items opens nothing
    EXPECT_TRUE(opened.empty());
    region->DrawCrossCursor(kInfoSlotAt1031, -1, page.get());
    // The key returns 2 with or without an item to open, so the recorded list is what tells the
    // two cases apart.
    EXPECT_EQ(region->OnKeyDown(VK_RETURN, 1, 0, page.get()), 2);
    SetTrendInfoBrowser(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{" 业绩预告 "});
}

TEST_F(TrendPageTest, PastDaysNameTheirMinutesByTheirOwnDates)
{
    Build(48, kAShare, kTrendHistoryDay);
    EXPECT_EQ(region->FormatTimeAt(61, 0), "10:31");
    EXPECT_EQ(region->FormatTimeAt(-1, 0), "");

    Build(48, kAShare, kTrendMultiDay);
    // The days are added oldest first and today follows them: slots from 0 belong to 12/12, from
    // perDay to 12/13 and from 2 * perDay to 12/16.
    for (int32_t date : {20241212, 20241213}) {
        auto day = std::make_unique<DayBlock>();
        day->date = date;
        region->LoadedDays().push_back(std::move(day));
    }
    const int32_t perDay = region->GetDayMinutes();
    EXPECT_EQ(region->FormatTimeAt(perDay + 61, 0), "12131031");
    EXPECT_EQ(region->FormatTimeAt(perDay + 61, 1), "12/13-10:31");
    EXPECT_EQ(region->FormatTimeAt(2 * perDay, 0), "12160930") << "today";
    EXPECT_EQ(region->FormatTimeAt(1, 2), "12/12") << "an axis label near a day's edge";
    // Half a day is away from both edges, so the axis gets no label there.
    EXPECT_EQ(region->FormatTimeAt(perDay / 2, 2), "");
    // Slot 3 * perDay - 3 is the third from the end of the last day, yet it is already labelled
    // with the closing time.
    EXPECT_EQ(region->FormatTimeAt(3 * perDay - 3, 2), "15:00") << "today's edge keeps its time";
}

}  // namespace
