// The sector-index grid on a test page: which codes it takes, its layout,
// answers and pushes, titles, and the grid painted into sector-indices.png.
#include "FigureTestSupport.h"
#include "StocksTestSupport.h"

#include <ChartTestPage.h>
#include <CutMulIndex.h>
#include <MajorIndexTrend.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <commlet/Commlet.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Feeds a CCutMulIndex grid of six small index charts with packed answers and pushes and checks
// which codes it chose, where its figures lie, the title colours, the shared cursor, a page file
// round trip and the painted picture. SetUp loads a market with decoys around the wanted indices
// and lets the grid choose from it. Day packs an answer for index i from that grid's own figure
// and stock, and Deliver sends it through the page, so the grid must decide which series it
// belongs to.
template <typename T>
void PutIn(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// In the order of the codes 1B0001 to 1B0006; the tests compare position by position, so the order
// counts.
const char* const kSectorNames[] = {"工业指数", "商业指数", "地产指数", "公用指数", "综合板块", "科技指数"};

class SectorGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two index-class records, then three shares; the sector indices
        // follow from the fifth entry, behind a "2D01" and a nameless one.
        std::vector<TestStock> stocks = {{"1A0001", "综合指数", 0x1100, 300000, 0},
                                         {"1A0002", "A股指数", 0x1100, 310000, 0},
                                         {"600000", "浦江实业", 0x1101, 10000, 0},
                                         {"600001", "东岭股份", 0x1101, 8000, 0},
                                         {"600002", "南湖科技", 0x1101, 12000, 0},
                                         {"2d01", "其他", 0x1101, 100000, 0},
                                         {"1B0009", "", 0x1101, 100000, 0}};
        // Adds 1B0001 to 1B0007 with closes from 200000 to 260000. The seventh is one more than
        // the grid has room for and must not show up.
        for (int i = 0; i < 7; ++i) {
            // Static, so the texts outlast the loop and are still there when the block is built
            // from them.
            static char codes[7][8];
            std::snprintf(codes[i], sizeof codes[i], "1B00%02d", i + 1);
            stocks.push_back({codes[i], i < 6 ? kSectorNames[i] : "多余指数", 0x1101, 200000 + 10000 * i, 0});
        }
        ApplyFreshBlock(ShanghaiBlock(20241216, stocks));
        for (auto& subMarket : GetMarketInfo(0x1100)->subMarkets)
            subMarket.priceUnit = 1000;
        page = std::make_unique<kxtest::ChartTestPage>(1024, 600);
        StockCode code = MakeCode(0x1100, "1A0001");
        // The grid is constructed after the block is applied, because it finds its indices among
        // the loaded stocks.
        region = std::make_unique<CCutMulIndex>(area, ::GetStock(&code, false), page.get());
        page->SetMainObject(region.get());
        region->Layout(&area, page.get(), 0);
    }

    // The page gives up its plain pointer before the grid is destroyed, and the stock records stay
    // until the grid and any waiting request batch are gone.
    void TearDown() override
    {
        page->SetMainObject(nullptr);
        region.reset();
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
        ReleaseAllMarkets();
    }

    // One completed notification with equal current and total length; its data pointer is valid
    // only while the caller's vector is.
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

    // A day of index i moving by swing around its close; last, when given,
    // is the last minute's value.
    std::vector<uint8_t> Day(int i, int count, double swing, std::optional<int32_t> last = {}) const
    {
        const StockCodeInfo& index = region->IndexStock(i);
        std::vector<uint8_t> bytes(100 + 8 * size_t(count));
        PutIn<uint16_t>(bytes, 0, kIndexTrendRequest);
        bytes[2] = uint8_t(GetRequestSerial());
        // Both the key of figure i and the code of index i go in, so the packet can fit one cell
        // only.
        PutIn(bytes, 4, region->Figure(i)->GetRequesterKey());
        PutIn(bytes, 8, index.code);
        PutIn<int16_t>(bytes, 96, int16_t(count));
        uint32_t cumulative = 0;
        for (int slot = 0; slot < count; ++slot) {
            const double t = slot / 240.0;
            // Both sines are 0 at slot 0, so a day opens at the close. The wave's speed grows with
            // i, which gives each cell its own curve; the small ripple is at most 80 on a close of
            // 200000.
            const auto natural = int32_t(index.prevClose *
                                         (1 + swing * std::sin(t * (2.5 + i)) + 0.0004 * std::sin(slot * 1.3)));
            // Replaces the final minute alone and leaves the curve before it as it was.
            const int32_t price = last && slot == count - 1 ? *last : natural;
            // The field is a running total, so a constant 1000 per slot means equal volume in each
            // minute.
            cumulative += 1000;
            PutIn(bytes, 100 + 8 * size_t(slot), price);
            PutIn(bytes, 104 + 8 * size_t(slot), cumulative);
        }
        return bytes;
    }

    RECT area{0, 0, 1024, 600};
    std::unique_ptr<kxtest::ChartTestPage> page;
    std::unique_ptr<CCutMulIndex> region;
};

TEST_F(SectorGrid, SkipsTheOddCodeAndNamelessEntries)
{
    // The block puts 2d01 and the nameless 1B0009 ahead of the sector indices. Taking either would
    // shift the names and fail from the first position on.
    for (int i = 0; i < CCutMulIndex::kIndexCount; ++i)
        EXPECT_EQ(region->IndexStock(i).GetName(), kSectorNames[i]) << i;
}

TEST_F(SectorGrid, LayoutInTwoRowsOfThree)
{
    RECT small{0, 0, 600, 400};
    // 600 by 400 gives cells of 200 by 200, with indices 0 to 2 in the upper row and 3 to 5 below.
    region->Layout(&small, page.get(), 0);
    const int expectedLeft[] = {0, 200, 400};
    for (int i = 0; i < CCutMulIndex::kIndexCount; ++i) {
        const CRect& rect = region->Figure(i)->Rect();
        EXPECT_EQ(rect.left, expectedLeft[i % 3]) << i;
        EXPECT_EQ(rect.top, i < 3 ? 0 : 200) << i;
        EXPECT_EQ(rect.Height(), 200) << i;
        // The last column stops two pixels short of the area's right edge, at 598 instead of 600.
        EXPECT_EQ(rect.right, i % 3 == 2 ? 598 : expectedLeft[i % 3] + 200) << i;
    }
}

TEST_F(SectorGrid, AnswersPushesAndTitleColours)
{
    const int32_t close0 = region->IndexStock(0).prevClose;
    // Ending exactly on the close makes the change zero, the case for which the title takes colour
    // item 11.
    std::vector<uint8_t> flat = Day(0, 10, 0.01, close0);
    Deliver(flat);
    EXPECT_EQ(region->Series(0).Filled(), 10);
    EXPECT_EQ(region->Series(1).Filled(), 0);  // the answer names index 0 only
    EXPECT_EQ(region->TitleColourItem(0), 11);

    // A push moves the price only; the title follows it.
    // The entry is as long as the code's market quote.
    const StockCode code = region->IndexStock(0).code;
    std::vector<uint8_t> push(20 + 32 + size_t(std::max(80, GetRealTimeDataLength(&code, 0))));
    PutIn<uint16_t>(push, 0, kIndexQuotePush);
    PutIn<int32_t>(push, 16, 1);
    PutIn(push, 20, region->IndexStock(0).code);
    // Slot 9 is the last of the ten filled minutes, so the push rewrites it and the count stays at
    // 10.
    PutIn<uint16_t>(push, 28, 9);
    PutIn(push, 20 + 44, close0 - 700);
    Deliver(push);
    EXPECT_EQ(region->Series(0).Filled(), 10);
    EXPECT_EQ(int32_t(region->Series(0).Records()[9].price), close0 - 700);
    // The last price is now 700 below the close, which moves the title from item 11 to item 10.
    EXPECT_EQ(region->TitleColourItem(0), 10);
}

TEST_F(SectorGrid, CursorKeysMoveEveryFigure)
{
    // All six series get 40 minutes, so the cursor can stand at the same minute in each figure.
    for (int i = 0; i < CCutMulIndex::kIndexCount; ++i) {
        std::vector<uint8_t> day = Day(i, 40, 0.01);
        Deliver(day);
    }
    // End jumps to minute 39, the last of 40, and Left then goes to 38.
    EXPECT_EQ(region->OnKeyDown(35, 1, 0, page.get()), 1);
    EXPECT_EQ(region->GetCursorMinute(), 39);
    EXPECT_EQ(region->OnKeyDown(37, 1, 0, page.get()), 1);
    for (int i = 0; i < CCutMulIndex::kIndexCount; ++i)
        EXPECT_EQ(region->Figure(i)->m_nCursorIndex, 38) << i;
    EXPECT_EQ(region->OnKeyDown(39, 1, 0, page.get()), 1);
    // At the last minute the key is still taken, although the cursor does not move.
    EXPECT_EQ(region->OnKeyDown(39, 1, 0, page.get()), 1);  // stops at the last minute
    EXPECT_EQ(region->GetCursorMinute(), 39);
    // Esc hides the cursor but the key stays the view's.
    EXPECT_EQ(region->OnKeyDown(27, 1, 0, page.get()), 0);
    EXPECT_EQ(region->GetCursorMinute(), -1);
}

TEST_F(SectorGrid, ReadFromAPageFileTakesItsSixIndices)
{
    CMemFile file;
    {
        // The archive is closed at the end of the scope, which writes out its buffer; the bytes
        // are complete only after that.
        CArchive ar(&file, CArchive::store);
        region->Serialize(ar);
    }
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetLength());
    // Created by runtime class as a page file would do it, with no stock, area or page given.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CCutMulIndex)->CreateObject());
    auto* loaded = dynamic_cast<CCutMulIndex*>(created.get());
    ASSERT_NE(loaded, nullptr);
    // The view has to be set before loading, since the figures checked below exist right after
    // Serialize.
    loaded->SetView(page.get());
    CMemFile input(bytes.data(), UINT(bytes.size()));
    {
        CArchive ar(&input, CArchive::load);
        loaded->Serialize(ar);
    }
    for (int i = 0; i < CCutMulIndex::kIndexCount; ++i) {
        // The loaded grid must arrive at the same six indices and closes as the one that was
        // stored.
        EXPECT_EQ(loaded->IndexStock(i).GetName(), kSectorNames[i]) << i;
        ASSERT_NE(loaded->Figure(i), nullptr);
        EXPECT_EQ(loaded->Figure(i)->GetPrevClose(), region->IndexStock(i).prevClose) << i;
    }
    RECT small{0, 0, 600, 400};
    EXPECT_TRUE(loaded->Layout(&small, page.get(), 0));
    // Figure 4 is the middle cell of the lower row, from 200 to 400.
    EXPECT_EQ(loaded->Figure(4)->Rect().Width(), 200);
}

TEST_F(SectorGrid, Picture)
{
    // Rising and falling days of different size, so the cells differ in the picture.
    const double swings[] = {0.012, -0.009, 0.02, 0.004, -0.015, 0.007};
    for (int i = 0; i < CCutMulIndex::kIndexCount; ++i) {
        std::vector<uint8_t> day = Day(i, 200, swings[i]);
        Deliver(day);
        ASSERT_EQ(region->Series(i).Filled(), 200) << i;
    }
    const COLORREF background = GetChartColorItem(4)->m_color;
    kxfigtest::Canvas canvas(1024, 600, background);
    // The children are drawn first and the grid itself after them, so its own drawing lies on top.
    for (CKxBase* child : region->LayoutChildren())
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(child); drawable && drawable->GetState() != 0)
            drawable->Draw(&canvas.dc, nullptr);
    region->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + "sector-indices.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
    // Counted per plot, so one empty cell fails with its index instead of being hidden by the
    // others.
    for (int i = 0; i < CCutMulIndex::kIndexCount; ++i)
        EXPECT_GT(canvas.Count(CRect(region->Figure(i)->GetPainter()->GetPlotRect()), GetChartColorItem(30)->m_color),
                  100)
            << i;
}

}  // namespace
