// The index region with a breadth or force pane: the pane and request a page
// type picks, the pane answers and pushes, the pane's range and the layout.
#include "FigureTestSupport.h"
#include "StocksTestSupport.h"

#include <ChartTestPage.h>
#include <CutMajorIndexADLBBI.h>
#include <IndexCutFactories.h>
#include <IndexMinuteSeries.h>
#include <IndexPaneFigures.h>
#include <KxView.h>
#include <MajorIndexTrend.h>
#include <MinuteFigures.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <commlet/Commlet.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The market block and the answers both carry this close, so the region sees one base price from
// either source.
constexpr int32_t kPaneIndexClose = 300000;
constexpr int32_t kAdlPage = 30;
constexpr int32_t kLongShortPage = 22;
constexpr int32_t kForcePage = 23;

// The type of value decides how many bytes are written, so two-byte fields need a cast or an
// explicit T; a plain int would also overwrite the two bytes after them. The vector must already
// reach at + sizeof(T).
template <typename T>
void PutPaneBytes(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A day sized before its pane is chosen still holds the pane's values.
TEST(IndexPaneSeries, PaneChosenAfterSizingTakesItsAnswer)
{
    IndexMinuteSeries series;
    // The order is the point of the test: the slots are sized while no pane is chosen, and the
    // kind is set afterwards.
    series.SetSlotCount(10);
    series.SetPaneKind(IndexPaneKind::kForce);
    // A header of 100 bytes and two records of 16. The first has its price at 100, buy at 108 and
    // sell at 112; the second, from 116 on, stays all zero.
    std::vector<uint8_t> answer(100 + 16 * 2);
    PutPaneBytes<uint16_t>(answer, 0, kIndexForceRequest);
    PutPaneBytes<int16_t>(answer, 96, 2);
    PutPaneBytes<int32_t>(answer, 100, 300000);
    PutPaneBytes<int32_t>(answer, 108, 40);
    PutPaneBytes<int32_t>(answer, 112, 25);
    ASSERT_TRUE(series.ApplyPaneAnswer(answer.data(), answer.size(), 300000).applied);
    EXPECT_EQ(series.PaneValues()[0], 40);
    EXPECT_EQ(series.SellValues()[1], 25);  // a 0 repeats the minute before
}

// Holds a page with one index region on it. A test first calls Build with a page type, then makes
// packets with Answer or Push, which read the key and code from the region, and hands them over
// with Deliver.
class IndexPaneRegion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20241216, {{"1A0001", "综合指数", 0x1100, kPaneIndexClose, 0}}));
        // Done after the block is applied, because the market's entry is looked up here and used
        // without a null check.
        for (auto& subMarket : GetMarketInfo(0x1100)->subMarkets)
            subMarket.priceUnit = 1000;
        page = std::make_unique<kxtest::ChartTestPage>(1024, 600);
    }

    void TearDown() override
    {
        // The page has a plain pointer to the region, so it lets go before the region is
        // destroyed.
        page->SetMainObject(nullptr);
        region.reset();
        // Waits until no request batch is pending, or the limit runs out, before the markets are
        // released.
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
        ReleaseAllMarkets();
    }

    CCutMajorIndexADLBBI& Build(int32_t pageType)
    {
        // Build may run several times in one test, as in the page type table, so the former region
        // is detached and destroyed first. References returned by an earlier Build are invalid
        // from here on.
        page->SetMainObject(nullptr);
        region.reset();
        StockCode code = MakeCode(0x1100, "1A0001");
        region = std::make_unique<CCutMajorIndexADLBBI>(area, page.get(), ::GetStock(&code, false), pageType);
        page->SetMainObject(region.get());
        // Gives the figures their rectangles before any answer or key reaches them.
        region->Layout(&area, page.get(), 0);
        return *region;
    }

    // Delivers the packet as one complete piece: current and total length are equal. The
    // notification only points at the packet's bytes.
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

    // An answer of the type with count records; each record's first eight
    // bytes hold a rising price and volume, the rest is left to the caller.
    std::vector<uint8_t> Answer(uint16_t type, int count, size_t recordSize) const
    {
        std::vector<uint8_t> bytes(100 + recordSize * size_t(count));
        PutPaneBytes(bytes, 0, type);
        // Serial, requester key and stock code tie the answer to the region that is current now,
        // so an answer made before another Build would carry the old key.
        bytes[2] = uint8_t(GetRequestSerial());
        PutPaneBytes(bytes, 4, region->GetRequesterKey());
        PutPaneBytes(bytes, 8, region->GetStock()->code);
        PutPaneBytes(bytes, 16, kPaneIndexClose);
        PutPaneBytes(bytes, 96, int16_t(count));
        // Volumes are cumulative, so each minute is worth 1000: slot 2 holds a price of 300020 and
        // a volume of 3000.
        for (int slot = 0; slot < count; ++slot) {
            PutPaneBytes(bytes, 100 + recordSize * size_t(slot), kPaneIndexClose + 10 * slot);
            PutPaneBytes(bytes, 104 + recordSize * size_t(slot), uint32_t(1000 * (slot + 1)));
        }
        return bytes;
    }

    // A push of the index's entry; quote fields at their offsets in the quote.
    std::vector<uint8_t> Push(uint16_t slot, uint32_t cumulative, std::vector<std::pair<size_t, int32_t>> quote) const
    {
        // A header of 20 bytes, an entry of 32 that begins with code and minute, and a quote of
        // 80. Within the quote the price is at 12 and the cumulative volume at 16.
        std::vector<uint8_t> push(20 + 32 + 80);
        PutPaneBytes<uint16_t>(push, 0, 0x0A01);
        PutPaneBytes<int32_t>(push, 16, 1);
        PutPaneBytes(push, 20, region->GetStock()->code);
        PutPaneBytes(push, 28, slot);
        PutPaneBytes(push, 20 + 44, kPaneIndexClose + 50);
        PutPaneBytes(push, 20 + 48, cumulative);
        // Offsets count from the start of the quote: 60 lands at byte 112 of the push. Each value
        // takes four bytes, so an offset may be at most 76.
        for (const auto& [at, value] : quote)
            PutPaneBytes(push, 20 + 32 + at, value);
        return push;
    }

    RECT area{0, 0, 1024, 600};
    std::unique_ptr<kxtest::ChartTestPage> page;
    std::unique_ptr<CCutMajorIndexADLBBI> region;
};

TEST_F(IndexPaneRegion, PageTypePicksPaneAndRequest)
{
    // Two page types lead to each pane, and each pane has its own request number.
    const struct {
        int32_t pageType;
        uint16_t request;
        bool adl, longShort, force;
    } cases[] = {
        {21, 0x0704, true, false, false}, {kAdlPage, 0x0704, true, false, false},
        {kLongShortPage, 0x0705, false, true, false}, {31, 0x0705, false, true, false},
        {kForcePage, 0x0706, false, false, true}, {32, 0x0706, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageType);
        CCutMajorIndexADLBBI& index = Build(c.pageType);
        // The three casts together show that the pane is of the expected class and of neither
        // other one.
        EXPECT_EQ(dynamic_cast<CDrawTMajorIndexADL*>(index.PaneFigure()) != nullptr, c.adl);
        EXPECT_EQ(dynamic_cast<CDrawTMajorIndexLongShort*>(index.PaneFigure()) != nullptr, c.longShort);
        EXPECT_EQ(dynamic_cast<CDrawTBuySellForce*>(index.PaneFigure()) != nullptr, c.force);
        int16_t length = 0;
        PacketArray packets;
        LengthArray lengths;
        const PacketBuffer packet = index.MakeRequest(0x21, &length, 0, 0, &packets, &lengths);
        // The length is settled before the packet is read, as the comparison below copies that
        // many bytes.
        ASSERT_EQ(length, 28);
        EXPECT_EQ(std::vector<uint8_t>(packet.get(), packet.get() + length),
                  BuildIndexRequest(c.request, 0x21, index.GetRequesterKey(), index.GetStock()->code));
        // No information request rides along.
        EXPECT_TRUE(packets.empty());
    }
}

TEST_F(IndexPaneRegion, AdlZeroRepeatsThePreviousMinuteAndPushesExtendIt)
{
    CCutMajorIndexADLBBI& index = Build(kAdlPage);
    std::vector<uint8_t> answer = Answer(0x0704, 9, 12);
    // Slot 7 carries 0 and the others 100 times their place, so a repeated 700 stands out from the
    // 900 that follows.
    for (int slot = 0; slot < 9; ++slot)
        PutPaneBytes(answer, 108 + 12 * size_t(slot), int32_t(slot == 7 ? 0 : 100 * (slot + 1)));
    Deliver(answer);
    ASSERT_EQ(index.Series().Filled(), 9);
    // This pointer is read again after the push, so the series must not move its values when
    // minutes are added.
    const int32_t* adl = index.Series().PaneValues();
    EXPECT_EQ(adl[6], 700);
    EXPECT_EQ(adl[7], 700);
    EXPECT_EQ(adl[8], 900);
    EXPECT_EQ(static_cast<CDrawTMajorIndexADL*>(index.PaneFigure())->GetCount(), 9);
    EXPECT_EQ(index.PaneFigure()->GetMaximum(), 900);

    // A gap of two minutes: the gap repeats the last ADL, the pushed minute
    // takes the quote's.
    std::vector<uint8_t> push = Push(11, 12000, {{60, -2500}});
    Deliver(push);
    // Nine minutes fill slots 0 to 8. The push for slot 11 fills 9 and 10 as well, which makes
    // twelve.
    ASSERT_EQ(index.Series().Filled(), 12);
    EXPECT_EQ(adl[9], 900);
    EXPECT_EQ(adl[10], 900);
    EXPECT_EQ(adl[11], -2500);
    EXPECT_EQ(index.PaneFigure()->GetMinimum(), -2500);
}

TEST_F(IndexPaneRegion, LongShortRangeWidensFromZeroAndPushesKeepTheValue)
{
    CCutMajorIndexADLBBI& index = Build(kLongShortPage);
    CDrawTMinuteIndicator* pane = index.PaneFigure();
    EXPECT_EQ(pane->GetMinimum(), 0);
    EXPECT_EQ(pane->GetMaximum(), 0);

    std::vector<uint8_t> answer = Answer(0x0705, 2, 16);
    // The pane value is the number at 10 less the one at 12: 30 - 150 = -120 in the first record
    // and 40 - 100 = -60 in the second, which begins at 116.
    PutPaneBytes<int16_t>(answer, 100 + 10, 30);
    PutPaneBytes<int16_t>(answer, 100 + 12, 150);
    PutPaneBytes<int16_t>(answer, 116 + 10, 40);
    PutPaneBytes<int16_t>(answer, 116 + 12, 100);
    Deliver(answer);
    EXPECT_EQ(index.Series().PaneValues()[0], -120);
    EXPECT_EQ(pane->GetMinimum(), -120);
    // Both values are negative, yet the maximum remains 0 because the range starts at zero and
    // only widens.
    EXPECT_EQ(pane->GetMaximum(), 0);

    // Pushes carry no long/short value: the minute keeps its own, a new one
    // starts at 0.
    std::vector<uint8_t> same = Push(1, 2500, {});
    Deliver(same);
    EXPECT_EQ(index.Series().PaneValues()[1], -60);
    std::vector<uint8_t> next = Push(2, 2600, {});
    Deliver(next);
    EXPECT_EQ(index.Series().PaneValues()[2], 0);
    // Volume is the growth of the cumulative figure, 2600 - 2500, so the push before must have
    // moved the base from 2000 to 2500.
    EXPECT_EQ(index.Series().Volumes()[2], 100);
}

TEST_F(IndexPaneRegion, ForceAnswerAndPushFillBuyAndSell)
{
    CCutMajorIndexADLBBI& index = Build(kForcePage);
    std::vector<uint8_t> answer = Answer(0x0706, 3, 16);
    for (int slot = 0; slot < 3; ++slot) {
        // Slot 1 has no buy value and takes over the 5000 of slot 0; the sell values are all
        // given.
        PutPaneBytes(answer, 108 + 16 * size_t(slot), int32_t(slot == 1 ? 0 : 5000 + slot));
        PutPaneBytes(answer, 112 + 16 * size_t(slot), int32_t(3000 + slot));
    }
    // A trend answer does not touch the force values.
    std::vector<uint8_t> trend = Answer(0x0703, 3, 8);
    Deliver(answer);
    // The trend answer arrives second, so it would wipe the force values if it reset them.
    Deliver(trend);
    EXPECT_EQ(index.Series().PaneValues()[1], 5000);
    EXPECT_EQ(index.Series().SellValues()[2], 3002);

    // In the quote, buy is at 32 and sell at 36.
    std::vector<uint8_t> push = Push(2, 3100, {{32, 7000}, {36, 6000}});
    Deliver(push);
    EXPECT_EQ(index.Series().PaneValues()[2], 7000);
    EXPECT_EQ(index.Series().SellValues()[2], 6000);
    // The filled minute adds the volume since the last cumulative one.
    EXPECT_EQ(index.Series().Volumes()[2], 1000 + 100);

    // A short answer is ignored.
    std::vector<uint8_t> shortAnswer = Answer(0x0706, 3, 16);
    // One byte less than the count calls for is enough to refuse the whole answer. Slot 0 is
    // complete and changed to 1, so applying even the intact records would show up as a 1 in place
    // of 5000.
    shortAnswer.resize(shortAnswer.size() - 1);
    PutPaneBytes(shortAnswer, 108, int32_t(1));
    Deliver(shortAnswer);
    EXPECT_EQ(index.Series().PaneValues()[0], 5000);
}

TEST_F(IndexPaneRegion, LayoutGivesHalfAndTwoQuarters)
{
    CCutMajorIndexADLBBI& index = Build(kAdlPage);
    // Of 300 pixels the price takes 150, the volume 75 and the pane the rest, from 225 to 300.
    RECT area300{0, 0, 800, 300};
    index.Layout(&area300, page.get(), 0);
    EXPECT_EQ(index.PriceFigure()->Rect().Height(), 150);
    EXPECT_EQ(index.VolumeFigure()->Rect().Height(), 75);
    EXPECT_EQ(index.PaneFigure()->Rect().top, 225);
    EXPECT_EQ(index.PaneFigure()->Rect().bottom, 300);
    // Mode 1 keeps the proportions on a taller region.
    RECT area600{0, 0, 800, 600};
    index.Layout(&area600, page.get(), 1);
    EXPECT_EQ(index.PriceFigure()->Rect().Height(), 300);
    EXPECT_EQ(index.VolumeFigure()->Rect().Height(), 150);

    // Up and Down zoom every figure; Page Down keeps the index.
    EXPECT_EQ(index.OnKeyInput(0x22, 1, 0), 0);
    index.OnKeyInput(0x26, 1, 0);
    // The pane must follow the zoom level of the region, or its minutes would no longer line up
    // with the prices above.
    EXPECT_EQ(index.PaneFigure()->m_nZoomLevel, index.GetZoomLevel());
}

TEST_F(IndexPaneRegion, AdlPagePicture)
{
    CCutMajorIndexADLBBI& index = Build(kAdlPage);
    constexpr int kMinutes = 200;
    std::vector<uint8_t> answer = Answer(0x0704, kMinutes, 12);
    // The curves below replace the plain prices and volumes from Answer. The volume is summed up
    // because the field is cumulative; each minute adds at least 30000, so it never falls.
    uint32_t cumulative = 0;
    for (int slot = 0; slot < kMinutes; ++slot) {
        const size_t at = 100 + 12 * size_t(slot);
        const double t = slot / 240.0;
        PutPaneBytes(answer, at, int32_t(kPaneIndexClose + 2200 * std::sin(t * 3.4) + 90 * std::sin(slot * 1.3)));
        cumulative += uint32_t(30000 + 20000 * std::fabs(std::sin(slot * 0.7)));
        PutPaneBytes(answer, at + 4, cumulative);
        PutPaneBytes(answer, at + 8, int32_t(1500 * std::sin(t * 4.0) + 300 * std::sin(slot * 0.2)));
    }
    Deliver(answer);
    ASSERT_EQ(index.Series().Filled(), kMinutes);
    // Key 39 is the right arrow. Sent through the page, it walks the cursor into the day so that
    // the title has a minute to report.
    for (int step = 0; step < 120; ++step)
        page->DeliverKey(39, 1, 0);
    const std::vector<TitleSegment> title = static_cast<CDrawTMajorIndexADL*>(index.PaneFigure())->TitleSegments();
    ASSERT_EQ(title.size(), 2u);
    // The title shows the value under the cursor, not the latest one.
    EXPECT_EQ(title[0].value, index.Series().PaneValues()[index.GetCursorMinute()]);
    kxfigtest::Canvas canvas(1024, 600, GetChartColorItem(4)->m_color);
    // As the page paints: its objects in their order, the region's cursor line last.
    for (CKxBase* object : page->GetObjectList())
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(object); drawable && drawable->GetState() != 0)
            drawable->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + "index-adl-chart.png";
    // Saved before the colour count, so the picture is there to look at when that check fails.
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
    // The ADL line is drawn in its own colour in the pane.
    EXPECT_GT(canvas.Count(CRect(index.PaneFigure()->GetPainter()->GetPlotRect()), GetChartColorItem(36)->m_color),
              100);
}

TEST_F(IndexPaneRegion, PageInterfaceMakesTheRegionOfItsPageType)
{
    // GetCutOfKind can only make a region whose factory is registered.
    RegisterIndexCuts();
    PageItem item{};
    // The page item's first value is the page type the region is made with; 31 leads to the
    // long/short pane.
    item.value0 = 31;
    page->SetPageItem(&item);
    StockCode code = MakeCode(0x1100, "1A0001");
    ASSERT_EQ(page->GetCutOfKind(kCutIndexADLBBI, ::GetStock(&code, false)), 1);
    auto* made = dynamic_cast<CCutMajorIndexADLBBI*>(page->GetOwnCut(kCutIndexADLBBI));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPageType(), 31);
    EXPECT_NE(dynamic_cast<CDrawTMajorIndexLongShort*>(made->PaneFigure()), nullptr);
    for (CutKind kind : {kCutMajorIndexTrend, kCutMulIndexFirst, kCutSHSZIndex})
        EXPECT_NE(GetCutFactory(kind), nullptr) << kind;
    // Factories outlive the test, so they are cleared here to keep later tests from finding them.
    for (CutKind kind : {kCutMajorIndexTrend, kCutIndexADLBBI, kCutMulIndexFirst, kCutMulIndexSecond, kCutSHSZIndex})
        SetCutFactory(kind, nullptr);
}

}  // namespace
