// The index minute-trend region on a test page: its request, the answers
// and pushes through the page's data path, layout, keys and the lead page
// painted into index-minute-chart.png.
#include "FigureTestSupport.h"
#include "StocksTestSupport.h"
#include "TrendTestSupport.h"

#include <ChartTestPage.h>
#include <CommDataManager.h>
#include <commlet/Commlet.h>
#include <CommRoutingWindow.h>
#include <CutMajorIndexTrend.h>
#include <HoverTip.h>
#include <MajorIndexTrend.h>
#include <ManualCommTimers.h>
#include <MinuteFigures.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RequestBatch.h>
#include <StockManager.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Packs answer and push packets by hand, hands them to a CCutMajorIndexTrend region through a
// ChartTestPage, and checks the resulting series, figures, cursor, layout and painted pixels. The
// fixture loads a Shanghai block, Build puts a region for one page type on the page, and the
// packet helpers read that region's requester key and code. So Build has to come before Answer,
// LeadDay or Push. The last test swaps the direct delivery for a local quote server, a login and a
// live connection, whose notifications end in the same page.
constexpr int32_t kIndexPrevClose = 300000;
// RequestTypeFollowsThePage expects the 0x0703 request for this page type, against 0x0702 for
// kShanghaiLeadPage.
constexpr int32_t kPlainIndexPage = 16;

// The deduced type sets how many bytes are written, so the casts and explicit template arguments
// at the calls matter: int16_t(count) fills two bytes at 96, a plain int would fill four. memcpy
// needs no aligned offset but checks no bounds; the caller sizes the vector first.
template <typename T>
void PutInto(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

class IndexRegion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The close given to 1A0001 is the one Answer writes at offset 16, so the figure's
        // previous close is 300000 whichever of the two it is taken from.
        ApplyFreshBlock(ShanghaiBlock(20241216, {{"1A0001", "综合指数", 0x1100, kIndexPrevClose, 0},
                                                 {"1A0002", "A股指数", 0x1100, 310000, 0}}));
        // Has to follow the block, which is what puts the market's sub-markets in place.
        for (auto& subMarket : GetMarketInfo(0x1100)->subMarkets)
            subMarket.priceUnit = 1000;
        page = std::make_unique<kxtest::ChartTestPage>(1024, 600);
    }

    // Takes things down from the user to the used: the page lets go of the region, the region
    // dies, a waiting request batch gets up to two seconds to leave, and the market records go
    // last.
    void TearDown() override
    {
        // The page was given a plain pointer, so it must drop it while the region still exists.
        page->SetMainObject(nullptr);
        region.reset();
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
        ReleaseAllMarkets();
    }

    // Replaces an earlier region, so one test can go through several page types. The returned
    // reference holds only until the next Build or TearDown, both of which destroy the region.
    CCutMajorIndexTrend& Build(int32_t pageType)
    {
        page->SetMainObject(nullptr);
        region.reset();
        PageItem item{};
        item.value0 = pageType;
        // The page type is in place before the region is constructed and laid out.
        page->SetPageItem(&item);
        StockCode code = MakeCode(0x1100, "1A0001");
        region = std::make_unique<CCutMajorIndexTrend>(area, ::GetStock(&code, false), page.get());
        page->SetMainObject(region.get());
        region->Layout(&area, page.get(), 0);
        return *region;
    }

    // Passes the packet as one finished notification: the current length equals the total, so
    // nothing more is expected. The notification points into the caller's vector, which must stay
    // unchanged in size during the call.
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

    // An answer to the region's current request: n records of the size.
    std::vector<uint8_t> Answer(uint16_t type, int count, size_t recordSize) const
    {
        // A 100-byte header and then the records, which stay zero until the test fills them.
        // Record n starts at 100 + n * recordSize, so with 8-byte records the third one is at 116.
        std::vector<uint8_t> bytes(100 + recordSize * size_t(count));
        PutInto(bytes, 0, type);
        // The serial is read when the packet is built and cut to its low byte, so an answer is
        // packed after the request it belongs to.
        bytes[2] = uint8_t(GetRequestSerial());
        // Requester key and code together tie the answer to this region; a test that wants a
        // foreign answer changes one of them.
        PutInto(bytes, 4, region->GetRequesterKey());
        PutInto(bytes, 8, region->GetStock()->code);
        PutInto(bytes, 16, kIndexPrevClose);
        PutInto(bytes, 96, int16_t(count));
        return bytes;
    }

    // A realistic index day as a lead answer.
    std::vector<uint8_t> LeadDay(int count) const
    {
        // Each 16-byte record holds a price at 0, the cumulative volume at 4 and three 16-bit
        // values at 8, 10 and 12; the last two bytes stay zero.
        std::vector<uint8_t> bytes = Answer(kIndexLeadRequest, count, 16);
        uint32_t cumulative = 0;
        for (int slot = 0; slot < count; ++slot) {
            // Runs from 0 at slot 0 to 1 at slot 240, which makes the slow waves span the whole
            // day.
            const double t = slot / 240.0;
            const size_t at = 100 + 16 * size_t(slot);
            // At slot 0 the sines are 0 and the cosine is 1, so the day opens at 300060.
            PutInto(bytes, at, int32_t(kIndexPrevClose + 2400 * std::sin(t * 3.2) - 1700 * std::sin(t * 6.5) * t +
                                       120 * std::sin(slot * 1.7) + 60 * std::cos(slot * 0.43)));
            // Trade is heavy at both ends: the factor is about 4 at slot 0, about 1 at slot 120
            // and about 2.5 at slot 240.
            const double activity = 1.0 + 3.0 * std::exp(-slot / 12.0) + 1.5 * std::exp((slot - 240) / 15.0);
            // The total must never fall, since a minute's volume is the difference of two totals.
            // The factor stays above 1 and the base at 40000 or more, so it rises with each slot;
            // slot 0 adds 160000.
            cumulative += uint32_t(activity * (40000 + 25000 * std::fabs(std::sin(slot * 0.9))));
            PutInto(bytes, at + 4, cumulative);
            PutInto(bytes, at + 8, int16_t(75 * std::sin(t * 3.0) - 45 * std::sin(t * 6.1) * t));
            // Stays between 20 and 160, so it is positive and fits 16 bits.
            PutInto(bytes, at + 10, int16_t(90 + 70 * std::sin(slot * 0.21) * std::cos(slot * 0.05)));
            PutInto(bytes, at + 12, int16_t(90 + 12 * std::sin(slot * 1.9)));
        }
        return bytes;
    }

    // A 0x0A01 push of the index's entry: slot, high, low, latest, volume.
    std::vector<uint8_t> Push(uint16_t slot, int32_t latest, uint32_t cumulative) const
    {
        // A 20-byte head, then one entry of 32 bytes followed by an 80-byte quote. Offsets written
        // as 20 + n count from the start of the entry: the latest price at 20 + 44 is byte 64 of
        // the packet, 12 bytes into the quote.
        std::vector<uint8_t> push(20 + 32 + 80);
        PutInto<uint16_t>(push, 0, kIndexQuotePush);
        // One, to match the single entry the packet has room for.
        PutInto<int32_t>(push, 16, 1);
        PutInto(push, 20, region->GetStock()->code);
        PutInto(push, 28, slot);
        PutInto(push, 20 + 36, latest + 500);
        PutInto(push, 20 + 40, latest - 500);
        PutInto(push, 20 + 44, latest);
        PutInto(push, 20 + 48, cumulative);
        return push;
    }

    RECT area{0, 0, 1024, 600};
    std::unique_ptr<kxtest::ChartTestPage> page;
    // Declared after the page it points to, so it would be destroyed first even without the reset
    // in TearDown.
    std::unique_ptr<CCutMajorIndexTrend> region;
};

TEST_F(IndexRegion, RequestTypeFollowsThePage)
{
    // The second pass builds a new region, so the page type is the one thing that differs between
    // the two requests apart from the requester.
    for (const auto& [pageType, type] : {std::pair{kShanghaiLeadPage, 0x0702}, std::pair{kPlainIndexPage, 0x0703}}) {
        CCutMajorIndexTrend& index = Build(pageType);
        int16_t length = 0;
        const PacketBuffer packet = index.MakeRequest(0x33, &length, 0, 0, nullptr, nullptr);
        ASSERT_EQ(length, 28);
        const std::vector<uint8_t> bytes(packet.get(), packet.get() + length);
        // Compares all 28 bytes with the packet builder's own, given the same serial, key and
        // code; the first argument picks the lead form.
        EXPECT_EQ(bytes, BuildIndexTrendRequest(type == 0x0702, 0x33, index.GetRequesterKey(), index.GetStock()->code));
        // The type is stored low byte first, so 0x0702 arrives as 02 07.
        EXPECT_EQ(bytes[0] | bytes[1] << 8, type);
        // IndexCode differs from the code the region was built with, while the request above still
        // carries the stock's own code.
        EXPECT_EQ(index.IndexCode().GetCodeString(), "000001");
    }
}

TEST_F(IndexRegion, AnswerAndPushReachTheFigures)
{
    CCutMajorIndexTrend& index = Build(kPlainIndexPage);
    std::vector<uint8_t> answer = Answer(kIndexTrendRequest, 3, 8);
    for (int slot = 0; slot < 3; ++slot) {
        // Gives prices 300100, 300200 and 300300 with cumulative volumes 1000, 2000 and 3000.
        PutInto(answer, 100 + 8 * slot, kIndexPrevClose + 100 * (slot + 1));
        PutInto(answer, 104 + 8 * slot, uint32_t(1000 * (slot + 1)));
    }
    // Another requester's answer is not the region's.
    std::vector<uint8_t> foreign = answer;
    // Code, serial and type stay right, so the requester key alone has to turn this packet away.
    PutInto(foreign, 4, index.GetRequesterKey() + 1);
    Deliver(foreign);
    EXPECT_EQ(index.Series().Filled(), 0);

    Deliver(answer);
    ASSERT_EQ(index.Series().Filled(), 3);
    EXPECT_EQ(index.PriceFigure()->GetCount(), 3);
    EXPECT_EQ(index.PriceFigure()->GetPrevClose(), kIndexPrevClose);
    // The 8-byte records bring a price and a volume, and the figure has no average line on this
    // page.
    EXPECT_EQ(index.PriceFigure()->GetAverageLine(), nullptr);

    // Slots count from 0, so a push for slot 5 makes six filled minutes. Slots 3 and 4 had no data
    // and take over the last price, 300300; slot 5 gets the volume 4500 - 3000 = 1500.
    std::vector<uint8_t> push = Push(5, kIndexPrevClose + 7000, 4500);
    Deliver(push);
    EXPECT_EQ(index.Series().Filled(), 6);
    EXPECT_EQ(index.PriceFigure()->GetCount(), 6);
    EXPECT_EQ(int32_t(index.Series().Records()[4].price), kIndexPrevClose + 300);
    EXPECT_EQ(index.Series().Volumes()[5], 1500);
    // 7000 of 300000 is 2.33 %: the scale rounds up to 3 %.
    EXPECT_DOUBLE_EQ(index.PriceFigure()->GetHalfRange(), 9000);
}

TEST_F(IndexRegion, LayoutKeysAndZoom)
{
    CCutMajorIndexTrend& index = Build(kShanghaiLeadPage);
    RECT tall{0, 0, 1024, 300};
    // Of 300 pixels the price figure takes two thirds and the volume figure the rest.
    index.Layout(&tall, page.get(), 0);
    EXPECT_EQ(index.PriceFigure()->Rect().Height(), 200);
    EXPECT_EQ(index.VolumeFigure()->Rect().top, 200);
    EXPECT_EQ(index.VolumeFigure()->Rect().bottom, 300);
    // Mode 1 keeps the proportions.
    RECT taller{0, 0, 1024, 600};
    // Twice the height with the same 2 to 1 split gives 400 and 200.
    index.Layout(&taller, page.get(), 1);
    EXPECT_EQ(index.PriceFigure()->Rect().Height(), 400);

    const std::string before = index.GetStock()->code.GetCodeString();
    // Zero says the key was not used; the code is compared as well, since a changed index would be
    // the real harm.
    EXPECT_EQ(index.OnKeyInput(0x22, 1, 0), 0);  // a lead page keeps its index
    EXPECT_EQ(index.GetStock()->code.GetCodeString(), before);

    // From the figure's level a step goes up; the steps stop at 0 and 7.
    for (int i = 0; i < 10; ++i)
        index.OnKeyInput(0x26, 1, 0);
    EXPECT_EQ(index.GetZoomLevel(), 7);
    // Seven steps lead from 7 to 0; the other three show that the level stays there.
    for (int i = 0; i < 10; ++i)
        index.OnKeyInput(0x28, 1, 0);
    EXPECT_EQ(index.GetZoomLevel(), 0);
}

// The first key or click shows the cursor's table, which makes the page
// register the region again: its figures and axis tips stay on the page,
// under the region that draws the cursor line.
TEST_F(IndexRegion, CursorKeysAndClicksKeepTheFiguresOnThePage)
{
    using trendtest::PlaceOnPage;
    for (const int32_t pageType : {kPlainIndexPage, kShanghaiLeadPage}) {
        SCOPED_TRACE(pageType);
        CCutMajorIndexTrend& index = Build(pageType);
        // The lead page gets the 8-byte answer too. The click on minute 30 below would not find
        // its bar if the region refused it there.
        std::vector<uint8_t> answer = Answer(kIndexTrendRequest, 50, 8);
        for (int slot = 0; slot < 50; ++slot)
            PutInto(answer, 100 + 8 * slot, kIndexPrevClose + 40 * slot);
        Deliver(answer);
        // Checks positions in the page's object list, where a negative result means not listed.
        // Objects paint in list order, so the figures must stand before the region or they would
        // cover its cursor line.
        const auto expectFiguresShown = [&](const char* after) {
            SCOPED_TRACE(after);
            const int own = PlaceOnPage(*page, &index);
            ASSERT_GE(own, 0);
            for (const CKxBase* figure : {static_cast<CKxBase*>(index.PriceFigure()), static_cast<CKxBase*>(index.VolumeFigure())}) {
                EXPECT_GE(PlaceOnPage(*page, figure), 0);
                EXPECT_LT(PlaceOnPage(*page, figure), own);
            }
            ASSERT_NE(index.GetTimeTip(), nullptr);
            EXPECT_GE(PlaceOnPage(*page, index.GetTimeTip()), 0);
            EXPECT_GE(PlaceOnPage(*page, index.GetValueTip()), 0);
        };
        // 39 is the Right key. With no cursor shown, the first press brings it in at minute 0
        // instead of moving it. The key goes through the page, so its routing is tested along with
        // the region.
        ASSERT_EQ(page->DeliverKey(39, 1, 0), 1);
        EXPECT_EQ(index.GetCursorMinute(), 0);
        expectFiguresShown("Right");
        const RECT plot = index.VolumeFigure()->GetPainter()->GetPlotRect();
        const auto& bars = index.VolumeFigure()->m_pBarPos;
        // A point halfway between the positions of bars 30 and 31 belongs to minute 30 and keeps
        // clear of rounding at either bar.
        index.HitTest(int(bars[30].x + bars[31].x) / 2, (plot.top + plot.bottom) / 2, page.get(), TRUE, 0);
        EXPECT_EQ(index.GetCursorMinute(), 30);
        expectFiguresShown("a click");
    }
}

TEST_F(IndexRegion, MouseHitMovesTheCursorAndDisplayModeSkipsLeadPages)
{
    CCutMajorIndexTrend& index = Build(kPlainIndexPage);
    std::vector<uint8_t> answer = Answer(kIndexTrendRequest, 50, 8);
    for (int slot = 0; slot < 50; ++slot)
        PutInto(answer, 100 + 8 * slot, kIndexPrevClose + 40 * slot);
    Deliver(answer);
    const RECT plot = index.PriceFigure()->GetPainter()->GetPlotRect();
    const int x = int(index.PriceFigure()->m_pBarPos[20].x + index.PriceFigure()->m_pBarPos[21].x) / 2;
    // The result is one more than the minute hit: 21 for minute 20, as the cursor check below
    // shows.
    EXPECT_EQ(index.HitTest(x, (plot.top + plot.bottom) / 2, page.get(), TRUE, 0), 21);
    EXPECT_EQ(index.GetHoverFigure(), index.PriceFigure());
    EXPECT_EQ(index.GetCursorMinute(), 20);

    // A reference, so both checks see the style as the latest SetDisplayMode left it. It is not to
    // be used after the next Build, which destroys this region.
    const uint32_t& style = index.PriceFigure()->GetPainter()->m_dwStyle;
    index.SetDisplayMode(1);
    // Comparing with the whole mask asks for both bits; a test for nonzero would pass with only
    // one of them set.
    EXPECT_EQ(style & 0x20020, 0x20020u);
    index.SetDisplayMode(0);
    EXPECT_EQ(style & 0x20020, 0u);
    EXPECT_EQ(index.GetDisplayMode(), 0);

    CCutMajorIndexTrend& lead = Build(kShanghaiLeadPage);
    lead.SetDisplayMode(0);
    // A lead page stays in mode 1 even when asked for 0.
    EXPECT_EQ(lead.GetDisplayMode(), 1);
    EXPECT_NE(lead.PriceFigure()->GetPainter()->m_dwStyle & 0x20000, 0u);
}

TEST_F(IndexRegion, LeadPagePicture)
{
    CCutMajorIndexTrend& index = Build(kShanghaiLeadPage);
    std::vector<uint8_t> day = LeadDay(241);
    Deliver(day);
    ASSERT_EQ(index.Series().Filled(), 241);
    // These sticks come with the 16-byte lead records.
    ASSERT_NE(index.PriceFigure()->GetLeadSticks(), nullptr);

    // The cursor comes in at the first minute and walks to 14:00.
    constexpr int kTwoPm = 180;
    // The loop presses the key 181 times: the first shows the cursor at minute 0 and 180 more move
    // it. Minute 120 ends the morning at 11:30 and the afternoon runs on from 13:00, so minute 180
    // is 14:00.
    for (int step = 0; step <= kTwoPm; ++step)
        ASSERT_EQ(page->DeliverKey(39, 1, 0), 1);
    ASSERT_EQ(index.GetCursorMinute(), kTwoPm);
    const std::vector<std::string> box = index.CursorTexts(kTwoPm);
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(box[0], "+14:00");

    const COLORREF background = GetChartColorItem(4)->m_color;
    kxfigtest::Canvas canvas(1024, 600, background);
    // As the page paints: its objects in their order, the region's cursor line last.
    for (CKxBase* object : page->GetObjectList())
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(object); drawable && drawable->GetState() != 0)
            drawable->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + "index-minute-chart.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
    const CRect plot(index.PriceFigure()->GetPainter()->GetPlotRect());
    // The counts are lower limits, well apart from exact values, so they show that each colour was
    // drawn without fixing how lines are rasterised.
    EXPECT_GT(canvas.Count(plot, GetChartColorItem(30)->m_color), 300);
    EXPECT_GT(canvas.Count(plot, GetChartColorItem(32)->m_color), 200);
    EXPECT_GT(canvas.Count(plot, GetChartColorItem(9)->m_color), 100);

    // Esc hides the cursor; a second one is not the region's.
    EXPECT_EQ(page->DeliverKey(27, 1, 0), 1);
    EXPECT_EQ(index.GetCursorMinute(), -1);
    // Asked of the region directly, so that the page's own handling of the key cannot hide the
    // answer.
    EXPECT_EQ(index.OnKeyDown(27, 1, 0, page.get()), 0);
}

// ---------------------------------------------------------------- end to end

using namespace std::chrono_literals;

// Stands in for the page frame: logins to the test, answers to the page.
class IndexPageReceiver : public CommNotifyReceiver {
public:
    // Keeps a reference, so the page has to outlive the receiver.
    explicit IndexPageReceiver(kxtest::ChartTestPage& page) : m_page(page) {}
    // Counts accepted logins, which the test waits for, and forwards only completed packets that
    // carry data. Other notifications are dropped.
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        else if (notify->kind == kNotifyReceived && notify->event == kEventComplete && notify->data)
            m_page.DeliverCommData(notify);
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    // Atomic, so the waiting test can read it whichever thread reports the login.
    std::atomic<int> logins{0};

private:
    kxtest::ChartTestPage& m_page;
};

// The 0x0703 sub-packet of a combined request, empty when there is none.
std::string IndexRequestIn(const std::string& frame)
{
    std::string request;
    // The size is checked before the two type bytes are read, here and for each sub-packet. If
    // several match, the last one is kept, because assign replaces the text.
    if (frame.size() >= 2 && kx::ReadAt<uint16_t>(frame.data(), 0) == CombinedPacket::kType)
        ForEachSubPacket(frame.data(), int(frame.size()), [&](const uint8_t* sub, int length) {
            if (length >= 2 && kx::ReadAt<uint16_t>(sub, 0) == kIndexTrendRequest)
                request.assign(reinterpret_cast<const char*>(sub), size_t(length));
        });
    return request;
}

TEST_F(IndexRegion, ServerAnswerAndPushFillTheChart)
{
    constexpr int kAnswered = 90;
    // Guards request, which the server's handler writes and the test reads at the end.
    std::mutex mutex;
    std::string request;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // The short timeout lets the loop look at the done flag again about twenty times a
            // second.
            const auto frame = c.readFrame(50ms);
            // A timeout or a frame without the index request becomes an empty string, and the size
            // check below skips it before a header is read from it.
            const std::string indexRequest = frame ? IndexRequestIn(*frame) : std::string();
            if (indexRequest.size() < sizeof(PacketHeader))
                continue;
            {
                std::lock_guard lock(mutex);
                request = indexRequest;
            }
            const auto header = kx::ReadAt<PacketHeader>(indexRequest.data(), 0);
            std::vector<uint8_t> answer(100 + 8 * kAnswered);
            PutInto<uint16_t>(answer, 0, kIndexTrendRequest);
            // Serial, requester and code are echoed from the request, so the answer fits only if
            // the region sent them correctly.
            answer[2] = header.index;
            PutInto(answer, 4, header.requester);
            PutInto(answer, 8, header.code);
            PutInto(answer, 16, kIndexPrevClose);
            PutInto<int16_t>(answer, 96, kAnswered);
            for (int slot = 0; slot < kAnswered; ++slot) {
                PutInto(answer, 100 + 8 * size_t(slot), kIndexPrevClose + 20 * slot);
                PutInto(answer, 104 + 8 * size_t(slot), uint32_t(50000 * (slot + 1)));
            }
            c.sendFrame(std::string(answer.begin(), answer.end()));
            // The push: code, slot, then the 80-byte index quote.
            std::vector<uint8_t> push(20 + 32 + 80);
            PutInto<uint16_t>(push, 0, kIndexQuotePush);
            PutInto<int32_t>(push, 16, 1);
            PutInto(push, 20, header.code);
            // The answer fills slots 0 to 89 and the push names slot 91, leaving slot 90 for the
            // series to fill by itself.
            PutInto<uint16_t>(push, 28, kAnswered + 1);
            PutInto<int32_t>(push, 20 + 44, kIndexPrevClose + 4000);
            // 4500000 were answered up to slot 89, so the total of 4570000 leaves 70000 for slot
            // 91.
            PutInto<uint32_t>(push, 20 + 48, 50000 * kAnswered + 70000);
            c.sendFrame(std::string(push.begin(), push.end()));
        }
    });
    // The port is known only once the server runs, so the settings are written after it is
    // constructed.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    // Clears the program-wide record so that nothing from an earlier test takes part.
    ProgramSiteRecord() = SiteCommonRecord{};
    // With manual timers no connection timer fires by itself; the test calls TimerProc when it
    // wants one.
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        // The inner scope destroys the window, the receiver and the connections, in that order,
        // before the timer service is withdrawn.
        CCommDataManager connections;
        IndexPageReceiver receiver(*page);
        kxtest::CommRoutingWindow window(connections, receiver);
        ASSERT_EQ(
            connections.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
            1);
        CommThreadData* entry = nullptr;
        CCommConnection* connection = connections.GetConnection(1, &entry);
        ASSERT_NE(connection, nullptr) << "the library did not load";
        // Does by hand what the connection's timer would do, with the thread data as the timer's
        // id.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        // Sends the region's requests over the live connection and reports 0 when there is none.
        // The function refers to the local connections object, so the previous sender must be back
        // before the scope ends.
        const ServerRequestSender previous =
            SetServerRequestSender([&](const void* packet, int length, int, int kind) {
                CCommConnection* live = connections.FindLiveConnection(kind);
                return live ? live->SendData(packet, length) : 0;
            });
        CCutMajorIndexTrend& index = Build(kPlainIndexPage);
        index.RequestData();
        // 92 filled minutes need both packets: the answer alone gives 90, and the push for slot 91
        // adds two.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return index.Series().Filled() == kAnswered + 2; }, 5000))
            << index.Series().Filled();
        SetServerRequestSender(previous);
        done = true;
        connections.CloseAll();
    }
    SetCommTimerService(nullptr);
    {
        // The server is still running at this point, hence the lock.
        std::lock_guard lock(mutex);
        ASSERT_EQ(request.size(), 28u);
        EXPECT_EQ(kx::ReadAt<uint32_t>(request.data(), 4), region->GetRequesterKey());
        // The request has the code at 20, while the answer has it at 8.
        EXPECT_EQ(kx::ReadAt<StockCode>(request.data(), 20), region->GetStock()->code);
    }
    const IndexMinuteSeries& series = region->Series();
    EXPECT_EQ(int32_t(series.Records()[kAnswered - 1].price), kIndexPrevClose + 20 * (kAnswered - 1));
    // Slot 90 repeats the price of slot 89, 301780, and has no volume of its own.
    EXPECT_EQ(int32_t(series.Records()[kAnswered].price), kIndexPrevClose + 20 * (kAnswered - 1));
    EXPECT_EQ(series.Volumes()[kAnswered], 0);
    EXPECT_EQ(int32_t(series.Records()[kAnswered + 1].price), kIndexPrevClose + 4000);
    EXPECT_EQ(series.Volumes()[kAnswered + 1], 70000);
    EXPECT_EQ(region->PriceFigure()->GetCount(), kAnswered + 2);
}

}  // namespace
