// The index region's information marks: the day's information index marks
// its minutes, the tip shows near the plot's top, a double click opens the
// browser.
#include "StocksTestSupport.h"

#include <ChartTestPage.h>
#include <CutMajorIndexTrend.h>
#include <CutStockTrend.h>
#include <FigurePainter.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <MajorIndexTrend.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <commlet/Commlet.h>

#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kInfoIndexClose = 300000;
// The morning session starts at 9:30 with slot 0, so 10:31 is 61 minutes on.
constexpr int32_t kSlotAt1031 = 61;

// As many bytes are written as T has, and the vector must already be long enough.
template <typename T>
void PutInfoBytes(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Keeps a copy of each tip request and then passes the command on, so the page behaves as usual.
// The data is cast only for the tip command, since other commands may carry something else.
class IndexTipPage : public kxtest::ChartTestPage {
public:
    using ChartTestPage::ChartTestPage;
    int ExecuteCommand(UINT command, CKxBase* sender, void* data) override
    {
        if (command == kViewCommandShowTip)
            tips.push_back(*static_cast<const OpenPageRequest*>(data));
        return ChartTestPage::ExecuteCommand(command, sender, data);
    }
    std::vector<OpenPageRequest> tips;
};

// Each test starts with a region that holds 200 minutes and three information items, two of them
// within the same minute.
class IndexInfoMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20241216, {{"1A0001", "综合指数", 0x1100, kInfoIndexClose, 0}}));
        page = std::make_unique<IndexTipPage>(1024, 600);
        StockCode code = MakeCode(0x1100, "1A0001");
        region = std::make_unique<CCutMajorIndexTrend>(area, ::GetStock(&code, false), page.get());
        page->SetMainObject(region.get());
        region->Layout(&area, page.get(), 0);
        // The minutes are delivered first, so the items that follow have filled slots to mark.
        std::vector<uint8_t> day = Day(200);
        Deliver(day);
        std::vector<uint8_t> info = InfoAnswer({{103120, " 指数公告 "}, {103155, "市场快讯"}, {133000, "午后消息"}});
        Deliver(info);
    }

    void TearDown() override
    {
        // The browser callbacks in the tests refer to local variables and the setting is global,
        // so it is cleared after each test.
        SetTrendInfoBrowser(nullptr);
        page->SetMainObject(nullptr);
        region.reset();
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
        ReleaseAllMarkets();
    }

    void Deliver(std::vector<uint8_t>& packet)
    {
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kEventComplete;
        notify.currentLength = int32_t(packet.size());
        notify.totalLength = notify.currentLength;
        notify.data = packet.data();
        page->DeliverCommData(&notify);
    }

    std::vector<uint8_t> Day(int count) const
    {
        std::vector<uint8_t> bytes(100 + 8 * size_t(count));
        PutInfoBytes<uint16_t>(bytes, 0, kIndexTrendRequest);
        bytes[2] = uint8_t(GetRequestSerial());
        PutInfoBytes(bytes, 4, region->GetRequesterKey());
        PutInfoBytes(bytes, 8, region->GetStock()->code);
        PutInfoBytes(bytes, 16, kInfoIndexClose);
        PutInfoBytes(bytes, 96, int16_t(count));
        for (int slot = 0; slot < count; ++slot) {
            // Prices cycle through 17 steps of 30, from the close up to 480 above it, which gives
            // the plot some height.
            PutInfoBytes(bytes, 100 + 8 * size_t(slot), kInfoIndexClose + 30 * (slot % 17));
            PutInfoBytes(bytes, 104 + 8 * size_t(slot), uint32_t(1000 * (slot + 1)));
        }
        return bytes;
    }

    // The information index of the index: one item per time (hhmmss).
    std::vector<uint8_t> InfoAnswer(std::initializer_list<std::pair<int32_t, const char*>> items) const
    {
        // The header is 420 bytes long, and its last four hold the length of the records.
        std::vector<uint8_t> bytes(420);
        PutInfoBytes<uint16_t>(bytes, 0, 0x0502);
        bytes[2] = uint8_t(GetRequestSerial());
        PutInfoBytes(bytes, 8, region->GetStock()->code);
        // The answer carries the path key at 32, built with the trend's own key format. The copy
        // is capped at 127 bytes.
        const std::string key = JoinInfoKey(kTrendKeyFormat, "K", "V", "infopath.ini");
        std::memcpy(bytes.data() + 32, key.data(), std::min<size_t>(key.size(), 127));
        // This is a length in bytes, not a number of items.
        PutInfoBytes(bytes, 416, int32_t(items.size() * sizeof(InfoRecord)));
        for (const auto& [time, title] : items) {
            InfoRecord record{};
            // The same day as the market block.
            record.SetInt32(3, 20241216);
            record.SetInt32(7, time);
            // Copied without its terminator; the zeroed record supplies it, provided the title is
            // shorter than the field.
            std::memcpy(record.TitleField(), title, std::strlen(title));
            const auto* raw = reinterpret_cast<const uint8_t*>(&record);
            bytes.insert(bytes.end(), raw, raw + sizeof record);
        }
        return bytes;
    }

    // A point over the slot, pixels below the price plot's top.
    POINT PointOf(int slot, int below) const
    {
        // The x comes from the drawn bar positions, so the region must have been laid out and slot
        // must lie within them.
        const RECT plot = region->PriceFigure()->GetPainter()->GetPlotRect();
        return POINT{int(region->PriceFigure()->m_pBarPos[size_t(slot)].x), int(plot.top) + below};
    }

    RECT area{0, 0, 1024, 600};
    std::unique_ptr<IndexTipPage> page;
    std::unique_ptr<CCutMajorIndexTrend> region;
};

TEST_F(IndexInfoMarks, ItemsMarkTheirMinutes)
{
    ASSERT_NE(region->GetInfoList(), nullptr);
    std::vector<int> marked;
    for (int slot = 0; slot < region->Series().Filled(); ++slot)
        if (region->Series().Records()[slot].flags & kMinuteHasInfo)
            marked.push_back(slot);
    // Three items give two marks: 10:31:20 and 10:31:55 share slot 61, and 13:30 has its own,
    // still within the 200 minutes.
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0], kSlotAt1031);
}

TEST_F(IndexInfoMarks, TipOnlyInTheBandAndWithinThreeMinutes)
{
    // Pointing two minutes beside the mark gives the same tip as pointing right at it.
    for (int slot : {kSlotAt1031, kSlotAt1031 + 2}) {
        page->tips.clear();
        const POINT point = PointOf(slot, 8);
        region->OnMouseHover(0, point.x, point.y, page.get(), 0);
        ASSERT_EQ(page->tips.size(), 1u) << slot;
        EXPECT_EQ(page->tips[0].title, "大盘信息地雷");
        // The tip numbers the items of the minute and trims their titles: the first was sent with
        // a blank at either end. The item of 13:30 is not listed.
        EXPECT_EQ(page->tips[0].address, "1、指数公告\r\n2、市场快讯");
    }
    page->tips.clear();
    // One point fails by distance, six minutes off at the right height; the other is on the minute
    // but 30 pixels down.
    const POINT farAway = PointOf(kSlotAt1031 + 6, 8);
    const POINT belowBand = PointOf(kSlotAt1031, 30);
    EXPECT_EQ(region->OnMouseHover(0, farAway.x, farAway.y, page.get(), 0), 0);
    EXPECT_EQ(region->OnMouseHover(0, belowBand.x, belowBand.y, page.get(), 0), 0);
    EXPECT_TRUE(page->tips.empty());
}

TEST_F(IndexInfoMarks, DoubleClickOpensTheMinutesFirstItem)
{
    std::vector<std::string> opened;
    SetTrendInfoBrowser([&](const TrendInfoOpen& open) {
        opened.push_back(open.item->Title());
        EXPECT_EQ(open.kind, 96);
        EXPECT_STREQ(open.pathKey, "%s分时资讯路径");
        return true;
    });
    // One minute beside the mark, so a double click is as lenient as the tip.
    const POINT point = PointOf(kSlotAt1031 + 1, 5);
    EXPECT_EQ(region->OnLButtonDblClk(0, point.x, point.y, 0), 1);
    ASSERT_EQ(opened.size(), 1u);
    // The browser receives the item itself, so the title still has the blanks that the tip leaves
    // out.
    EXPECT_EQ(opened[0], " 指数公告 ");
}

TEST_F(IndexInfoMarks, CtrlEnterOpensTheCursorMinutesItem)
{
    std::vector<std::string> opened;
    // The comma operator stores the title and then returns true for the callback.
    SetTrendInfoBrowser([&](const TrendInfoOpen& open) { return opened.push_back(open.item->Title()), true; });
    const ScopedKeyState control(VK_CONTROL, true);
    // The key is answered with 2 whether or not something opens, so only the recorded titles tell
    // the two cases apart.
    region->DrawCrossCursor(kSlotAt1031 + 5, -1, page.get());
    EXPECT_EQ(region->OnKeyDown(13, 1, 0, page.get()), 2);  // a minute without items opens nothing
    EXPECT_TRUE(opened.empty());
    region->DrawCrossCursor(kSlotAt1031, -1, page.get());
    EXPECT_EQ(region->OnKeyDown(13, 1, 0, page.get()), 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], " 指数公告 ");
}

}  // namespace
