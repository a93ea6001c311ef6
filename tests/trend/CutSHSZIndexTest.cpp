// The Shanghai/Shenzhen region: both composites found, one request each,
// answers and pushes to the right index, the stacked layout, cursor keys and
// a region read back from a page file.
#include "FigureTestSupport.h"
#include "StocksTestSupport.h"

#include <ChartTestPage.h>
#include <CutSHSZIndex.h>
#include <IndexPanels.h>
#include <MajorIndexTrend.h>
#include <MinuteFigures.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <commlet/Commlet.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Checks a CCutSHSZIndex region that shows two indices from two markets, each with a price and a
// volume figure. The packets name the price figure as requester, and the tests confirm that
// requester and code must both fit before a series changes. The fixture loads both markets before
// it builds the region, because the region looks up the second index itself. Later tests cover the
// stacked layout, the cursor, a page file round trip and the number texts in the titles.
template <typename T>
void PutShszBytes(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

class ShanghaiShenzhen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20241216, {{"1A0001", "综合指数", 0x1100, 300000, 0}}));
        // The second market is added to the one already loaded, so that both composites can be
        // found at the same time.
        const std::vector<uint8_t> shenzhen = BuildMarketBlock(0x1200, "深圳", 20241216, {{"深证指数", 0x1200, 0, 1}},
                                                               {{"2A01", "成份指数", 0x1200, 1000000, 0}});
        MarketRecord* market = nullptr;
        ASSERT_EQ(ApplyMarketBlock(shenzhen.data(), 1, &market, nullptr, true), 1);
        // Both markets get the same unit, after both blocks are in.
        for (uint16_t type : {uint16_t(0x1100), uint16_t(0x1200)})
            for (auto& subMarket : GetMarketInfo(type)->subMarkets)
                subMarket.priceUnit = 1000;
        page = std::make_unique<kxtest::ChartTestPage>(1024, 600);
        StockCode code = MakeCode(0x1100, "1A0001");
        // Only the Shanghai stock is handed over; the Shenzhen index has to come from the region's
        // own search.
        region = std::make_unique<CCutSHSZIndex>(area, ::GetStock(&code, false), page.get());
        page->SetMainObject(region.get());
        region->Layout(&area, page.get(), 0);
    }

    // Unhooks the region from the page before destroying it, then lets a waiting request batch
    // leave, and releases the markets when nothing here uses their stocks any more.
    void TearDown() override
    {
        page->SetMainObject(nullptr);
        region.reset();
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
        ReleaseAllMarkets();
    }

    // Presents the packet as fully received, with both lengths equal to its size. Nothing is
    // copied here, so the vector must live through the call.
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

    // Index i's answer: count minutes rising by step, 1000 more volume each.
    std::vector<uint8_t> Day(int i, int count, int32_t step) const
    {
        const StockCodeInfo& index = region->IndexStock(i);
        std::vector<uint8_t> bytes(100 + 8 * size_t(count));
        PutShszBytes<uint16_t>(bytes, 0, kIndexTrendRequest);
        bytes[2] = uint8_t(GetRequestSerial());
        // The price figure's key serves for the whole index; the volume figure makes no request of
        // its own.
        PutShszBytes(bytes, 4, region->PriceFigure(i)->GetRequesterKey());
        PutShszBytes(bytes, 8, index.code);
        PutShszBytes<int16_t>(bytes, 96, int16_t(count));
        for (int slot = 0; slot < count; ++slot) {
            // A straight line from the close: index 1 with a step of 200 gives 1000000, 1000200
            // and so on, and a negative step gives a falling day.
            PutShszBytes(bytes, 100 + 8 * size_t(slot), index.prevClose + step * slot);
            PutShszBytes(bytes, 104 + 8 * size_t(slot), uint32_t(1000 * (slot + 1)));
        }
        return bytes;
    }

    RECT area{0, 0, 1024, 600};
    std::unique_ptr<kxtest::ChartTestPage> page;
    std::unique_ptr<CCutSHSZIndex> region;
};

TEST_F(ShanghaiShenzhen, OneRequestPerIndexWithItsPriceFigureAsRequester)
{
    ASSERT_TRUE(region->IsReady());
    EXPECT_EQ(region->IndexStock(0).GetName(), "综合指数");
    EXPECT_EQ(region->IndexStock(1).GetName(), "成份指数");
    PacketArray packets;
    LengthArray lengths;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int16_t length = -1;
    // Two packets do not fit the single return value, so it is null and the packets come back in
    // the arrays.
    EXPECT_EQ(region->MakeRequest(7, &length, 0, 0, &packets, &lengths), nullptr);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(packets.size(), 2u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(std::vector<uint8_t>(packets[size_t(i)].get(), packets[size_t(i)].get() + lengths[size_t(i)]),
                  BuildIndexRequest(kIndexTrendRequest, 7, region->PriceFigure(i)->GetRequesterKey(),
                                    region->IndexStock(i).code));
}

TEST_F(ShanghaiShenzhen, AnswersAndPushesReachTheirOwnIndex)
{
    std::vector<uint8_t> shenzhen = Day(1, 5, 200);
    // Shanghai's requester with Shenzhen's code matches neither.
    std::vector<uint8_t> crossed = shenzhen;
    PutShszBytes(crossed, 4, region->PriceFigure(0)->GetRequesterKey());
    // Sent before the valid answer, so both series must still be empty afterwards.
    Deliver(crossed);
    EXPECT_EQ(region->Series(0).Filled(), 0);
    EXPECT_EQ(region->Series(1).Filled(), 0);

    Deliver(shenzhen);
    EXPECT_EQ(region->Series(0).Filled(), 0);
    ASSERT_EQ(region->Series(1).Filled(), 5);
    EXPECT_EQ(region->PriceFigure(1)->GetCount(), 5);
    // Totals of 4000 and 5000 for minutes 3 and 4 leave 1000 for minute 4.
    EXPECT_EQ(region->Series(1).Volumes()[4], 1000);

    // A push two minutes on: the gap copies minute 4 with no volume; a
    // lower cumulative volume later gives 0, never a negative stick.
    std::vector<uint8_t> push(20 + 32 + 80);
    PutShszBytes<uint16_t>(push, 0, kIndexQuotePush);
    PutShszBytes<int32_t>(push, 16, 1);
    PutShszBytes(push, 20, region->IndexStock(1).code);
    // Slots count from 0: the answer filled 0 to 4, the push names 6, and seven minutes are filled
    // afterwards.
    PutShszBytes<uint16_t>(push, 28, 6);
    PutShszBytes<int32_t>(push, 20 + 44, 1001500);
    PutShszBytes<uint32_t>(push, 20 + 48, 7000);
    Deliver(push);
    ASSERT_EQ(region->Series(1).Filled(), 7);
    EXPECT_EQ(int32_t(region->Series(1).Records()[5].price), int32_t(region->Series(1).Records()[4].price));
    EXPECT_EQ(region->Series(1).Volumes()[5], 0);
    // 7000 less the 5000 answered up to minute 4 is 2000, all of it booked on minute 6.
    EXPECT_EQ(region->Series(1).Volumes()[6], 2000);
    // The same minute again with a total below the 7000 already seen. It adds nothing, so minute 6
    // keeps its 2000 and does not drop to 1000.
    PutShszBytes<uint32_t>(push, 20 + 48, 6000);
    Deliver(push);
    EXPECT_EQ(region->Series(1).Volumes()[6], 2000);
}

TEST_F(ShanghaiShenzhen, StackedLayoutAndCursorKeys)
{
    RECT tall{0, 0, 800, 600};
    // 600 pixels are shared out as 200 and 100 for each index, price above volume.
    region->Layout(&tall, page.get(), 0);
    const int expected[] = {200, 100, 200, 100};
    const CRect panes[] = {region->PriceFigure(0)->Rect(), region->VolumeFigure(0)->Rect(),
                           region->PriceFigure(1)->Rect(), region->VolumeFigure(1)->Rect()};
    int top = 0;
    for (int pane = 0; pane < 4; ++pane) {
        EXPECT_EQ(panes[pane].top, top) << pane;
        EXPECT_EQ(panes[pane].Height(), expected[pane]) << pane;
        // Each pane must begin where the one above ends, which rules out gaps and overlaps.
        top = panes[pane].bottom;
    }

    // Only Shanghai gets data, so the cursor has to work while the other index is still empty.
    std::vector<uint8_t> shanghai = Day(0, 30, -100);
    Deliver(shanghai);
    EXPECT_EQ(region->OnKeyDown(35, 1, 0, page.get()), 1);  // End: the last minute
    EXPECT_EQ(region->GetCursorMinute(), 29);
    EXPECT_EQ(region->OnKeyDown(37, 1, 0, page.get()), 1);
    EXPECT_EQ(region->GetCursorMinute(), 28);
    EXPECT_EQ(region->OnKeyDown(36, 1, 0, page.get()), 1);  // Home: the first visible
    EXPECT_EQ(region->GetCursorMinute(), 0);
    // Left at the first minute with nothing scrolled: not the region's key.
    EXPECT_EQ(region->OnKeyDown(37, 1, 0, page.get()), 0);
    // Esc hides the cursor and leaves the key to the view.
    EXPECT_EQ(region->OnKeyDown(27, 1, 0, page.get()), 0);
    EXPECT_EQ(region->GetCursorMinute(), -1);
}

TEST_F(ShanghaiShenzhen, ReadFromAPageFileLaysOutAndDraws)
{
    // The store archive is destroyed before the bytes are taken, because only then is its buffer
    // written to the file.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        region->Serialize(ar);
    }
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetLength());
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CCutSHSZIndex)->CreateObject());
    auto* loaded = dynamic_cast<CCutSHSZIndex*>(created.get());
    ASSERT_NE(loaded, nullptr);
    // A page file is read into a region that already has its view.
    loaded->SetView(page.get());
    // Reads straight from the vector, which therefore has to outlive the file object.
    CMemFile input(bytes.data(), UINT(bytes.size()));
    {
        CArchive ar(&input, CArchive::load);
        loaded->Serialize(ar);
    }
    ASSERT_TRUE(loaded->IsReady());
    EXPECT_EQ(loaded->IndexStock(1).GetName(), "成份指数");
    ASSERT_NE(loaded->PriceFigure(1), nullptr);
    // The close matches the Shenzhen market record, so the loaded region is tied to live stock
    // data again.
    EXPECT_EQ(loaded->PriceFigure(1)->GetPrevClose(), 1000000);
    RECT tall{0, 0, 800, 600};
    EXPECT_TRUE(loaded->Layout(&tall, page.get(), 0));
    // The last pane reaches the bottom of the area, so no pixel row is left over.
    EXPECT_EQ(loaded->VolumeFigure(1)->Rect().bottom, 600);
    kxfigtest::Canvas canvas(800, 600, 0);
    for (CKxBase* child : loaded->LayoutChildren())
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(child); drawable && drawable->GetState() != 0)
            drawable->Draw(&canvas.dc, nullptr);
    // Drawn after its children, so that what the region paints itself is not covered by the
    // figures.
    loaded->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + "shanghai-shenzhen-indices.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
    // Both names are written into the figures' title strips.
    for (int i = 0; i < 2; ++i) {
        const CRect figure = loaded->PriceFigure(i)->Rect();
        const CRect strip(figure.left + 60, figure.top, figure.left + 200, figure.top + 20);
        // The strip is 140 by 20, or 2800 pixels. Fewer than 2780 may still have the background
        // colour 0, so more than 20 must have been painted.
        EXPECT_LT(canvas.Count(strip, 0), strip.Width() * strip.Height() - 20) << i;
    }
}


// The index titles' value and change: texts rounded as the status line's
// (24.775 shows 24.77 there), and a fall told by the arrow, not by a sign.
TEST(IndexTitleValues, TextsRoundAsTheStatusLineAndAFallHasNoSign)
{
    // The prices are whole thousandths, and change is the text without a sign.
    struct Case {
        int32_t last, prevClose;
        const char* value;
        const char* change;
        bool falls;
    };
    // A final 5 can round either way: 3024.775 becomes 3024.78, but its change of 24.775 becomes
    // 24.77. Value and change are rounded separately, so their texts need not add up. The third
    // case falls by 420, shown as 0.42 with the fall flag.
    for (const Case& each : {Case{9518205, 9500000, "9518.20", "18.20", false},
                             Case{3024775, 3000000, "3024.78", "24.77", false},
                             Case{2999580, 3000000, "2999.58", "0.42", true}}) {
        const IndexTitleValues values = MakeIndexTitleValues(each.last, each.prevClose, RGB(1, 2, 3));
        EXPECT_EQ(CFigurePainter::FormatNumber(2, values.value.value), each.value) << each.last;
        EXPECT_EQ(CFigurePainter::FormatNumber(2, values.change.value), each.change) << each.last;
        // The arrow is there for rises and falls alike; the separate fall flag gives its
        // direction.
        EXPECT_TRUE(values.change.flags & kSegmentArrow);
        EXPECT_EQ((values.change.flags & kSegmentFall) != 0, each.falls) << each.last;
        // The colour handed in is passed on to the change unaltered.
        EXPECT_EQ(values.change.colour, RGB(1, 2, 3));
    }
}

}  // namespace
