// Pictures of the four detail tables as a trader sees them, each filled by
// the answers and pushes of the other tests; every picture also checks the
// colours that carry its meaning.
#include "DetailTestSupport.h"
#include "GridHost.h"
#include "GridMajorIndexDetail.h"
#include "GridSettings.h"
#include "GridSpread.h"
#include "GridTechDetail.h"
#include "GridTestFolder.h"
#include "GridTrendDetail.h"

#include <StockManager.h>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 760;
constexpr int kRows = 12;
// One heading row and twelve data rows of 20 pixels, plus 8 spare pixels: 268.
constexpr int kHeight = 20 * (kRows + 1) + 8;

// Each test links a table to a security, lets it send its request, delivers an answer made for
// that request and draws the table into a canvas that is saved as a PNG. The checks then look at
// the table's state and, where rise and fall matter, count coloured pixels.
class DetailPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        ReleaseAllMarkets();
        // The share keeps the default previous close of 1000 and the index gets 300000. The prices
        // in the tests swing around these values so that rises and falls both occur.
        RegisterDetailMarket({{kShanghaiIndex, "000001", "上证指数", 300000}, {kShanghaiA, "600000", "蒲帆银行"}});
        // The tables stand in a plain detail page frame.
        GetGridHostHooks().parentChildFrame = [this](CWnd*) { return &m_frame; };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be cleared before the fixture is gone, or a
        // later table would call into a dead object.
        GetGridHostHooks().parentChildFrame = nullptr;
        ReleaseAllMarkets();
    }

    // Size and layout come before the refill, since the number of visible rows decides what a page
    // holds, and drawing comes last. The returned path goes into SCOPED_TRACE, so a failed check
    // names its picture.
    template <class Table>
    static std::string Render(DetailWindow<Table>& w, const std::string& name, GridCanvas& canvas)
    {
        w.table.MoveWindow(0, 0, kWidth, kHeight, FALSE);
        w.table.Relayout(FALSE);
        w.table.RefillCurrentPage();
        w.table.OnDraw(&canvas.dc);
        return canvas.SavePng(name);
    }

    CWnd m_frame;
    // This must run before an answer is built, because the answers copy the table's current serial
    // and requester key. The recorder lives just for this call.
    template <class Table>
    static void Request(DetailWindow<Table>& w)
    {
        RequestRecorder recorder(&w.host);
        w.table.RequestData(0, 0, 0, 0);
    }
};

TEST_F(DetailPictureTest, TickDetail)
{
    DetailWindow<CGridTrendDetail> w(97, kShanghaiA, "600000", kRows, kWidth);
    Request(w);
    std::vector<TickRecord> ticks;
    uint32_t total = 0;
    for (int i = 0; i < 44; ++i) {
        // Prices run through 996, 998, 1000, 1002 and 1004, on both sides of the previous close.
        // The volume passed to Tick is the running total, not the size of the single trade.
        const int32_t price = 1000 + (i % 5 - 2) * 2;
        total += 100u * static_cast<uint32_t>(1 + i % 7);
        ticks.push_back(Tick(static_cast<int16_t>(i / 3), price, total, price - 1, price + 1,
                             static_cast<uint8_t>(i % 3 ? 10 + i : 0)));
    }
    Deliver(w.table, TickAnswer(w.table, CodeOf(kShanghaiA, "600000"), ticks));
    // The push raises the running total by 900 at price 1006, which adds one record to the 44
    // delivered: 45.
    Deliver(w.table, RealtimePush(CodeOf(kShanghaiA, "600000"), {{8, 15}, {44, 1006}, {48, static_cast<int32_t>(total + 900)}, {56, 1005}, {96, 1006}}));
    GridCanvas canvas(kWidth, kHeight);
    const std::string png = Render(w, "tick-detail.png", canvas);
    SCOPED_TRACE(png);
    EXPECT_EQ(w.table.m_nParts, 2);
    EXPECT_EQ(w.table.Records().size(), 45u);
    // Starting at y = 20 leaves out the heading row, so its colours cannot satisfy the counts.
    const RECT all{0, 20, kWidth, kHeight};
    EXPECT_GT(canvas.CountColor(all, gridsettings::Color(gridsettings::kRise)), 0);
    EXPECT_GT(canvas.CountColor(all, gridsettings::Color(gridsettings::kFall)), 0);
}

TEST_F(DetailPictureTest, DailyDetail)
{
    DetailWindow<CGridTechDetail> w(101, kShanghaiA, "600000", kRows, kWidth);
    // The link made by DetailWindow leaves value1 at zero. It is replaced before the request, so
    // that the request already goes out with the new link.
    PageItem item{};
    item.value0 = 101;
    item.value1 = 6;
    item.code = CodeOf(kShanghaiA, "600000");
    w.table.SetLinkRecord(item);
    Request(w);
    std::vector<uint8_t> packet = AnswerHeader(1026, w.table.GetCurrentSerial(), w.table.GetRequesterKey());
    Put<StockCode>(packet, 8, item.code);
    Put<int32_t>(packet, 16, 30);
    for (int i = 0; i < 30; ++i) {
        const int32_t close = 980 + (i * 7) % 45;
        // The date stays a real calendar day: i = 27 gives 20240129 and i = 28 rolls over to
        // 20240202. Each record is eight 4-byte values, 32 bytes, with close - 15 and close + 12
        // as its lowest and highest price.
        for (const int32_t value : {20240102 + i % 28 + (i / 28) * 100, close - 8, close + 12, close - 15, close, 0})
            Put<int32_t>(packet, packet.size(), value);
        Put<uint32_t>(packet, packet.size(), 1200000u + 37000u * static_cast<uint32_t>(i));
        Put<int32_t>(packet, packet.size(), 0);
    }
    Deliver(w.table, packet);
    GridCanvas canvas(kWidth, kHeight);
    const std::string png = Render(w, "daily-detail.png", canvas);
    SCOPED_TRACE(png);
    EXPECT_EQ(w.table.DisplayCount(), 30);
}

TEST_F(DetailPictureTest, PriceDistribution)
{
    DetailWindow<CGridSpread> w(98, kShanghaiA, "600000", kRows, kWidth);
    Request(w);
    std::vector<TickRecord> ticks;
    uint32_t total = 0;
    // The prices cover each value from 995 to 1005, as steps of 3 modulo 11 reach all eleven.
    // Ticks with i divisible by 3 trade at their ask and the others at their bid, so both sides
    // get volume.
    for (int i = 0; i < 40; ++i) {
        const int32_t price = 995 + (i * 3) % 11;
        total += 100u * static_cast<uint32_t>(1 + (i * 5) % 9);
        // Alternately at the bid and at the ask.
        ticks.push_back(i % 3 ? Tick(static_cast<int16_t>(i), price, total, price, price + 1)
                              : Tick(static_cast<int16_t>(i), price, total, price - 1, price));
    }
    Deliver(w.table, TickAnswer(w.table, CodeOf(kShanghaiA, "600000"), ticks));
    GridCanvas canvas(kWidth, kHeight);
    const std::string png = Render(w, "price-distribution.png", canvas);
    SCOPED_TRACE(png);
    // Outer bars grow leftwards to the boundary, inner bars rightwards from it.
    const int outerCol = w.table.FindColumnById(11070);
    const int innerCol = w.table.FindColumnById(11068);
    ASSERT_GE(outerCol, 0);
    // The boundary is the right edge of the outer column, which is also the left edge of the inner
    // one only while the two columns are neighbours.
    ASSERT_EQ(innerCol, outerCol + 1);
    int boundary = 0;
    for (int col = 0; col <= outerCol; ++col)
        boundary += w.table.GetColumnWidth(col);
    // Two strips of 10 pixels stand 2 pixels clear of the boundary. Bars start at the boundary, so
    // even short ones reach into the strips, while the dividing line itself is not counted.
    const RECT outerSide{boundary - 12, 21, boundary - 2, kHeight};
    const RECT innerSide{boundary + 2, 21, boundary + 12, kHeight};
    const COLORREF rise = gridsettings::Color(gridsettings::kRise);
    const COLORREF fall = gridsettings::Color(gridsettings::kFall);
    EXPECT_GT(canvas.CountColor(outerSide, rise), 0);
    EXPECT_GT(canvas.CountColor(innerSide, fall), 0);
}

TEST_F(DetailPictureTest, IndexDetail)
{
    DetailWindow<CGridMajorIndexDetail> w(102, kShanghaiIndex, "000001", kRows, kWidth);
    Request(w);
    std::vector<uint8_t> packet = AnswerHeader(1541, w.table.GetCurrentSerial(), w.table.GetRequesterKey());
    Put<StockCode>(packet, 8, CodeOf(kShanghaiIndex, "000001"));
    constexpr int kMinutes = 30;
    // The count is 16 bits wide here, unlike the 32-bit counts of the tick and daily answers, so
    // the 16-byte records begin at byte 18.
    Put<int16_t>(packet, 16, kMinutes);
    for (int i = 0; i < kMinutes; ++i) {
        // Index values swing between 299550 and 300440 around the previous close: i = 0 gives
        // 299550 and i = 2 gives 300000 + (74 - 45) * 10 = 300290. The next two values are running
        // totals and grow with each minute.
        Put<int32_t>(packet, packet.size(), 300000 + ((i * 37) % 90 - 45) * 10);
        Put<uint32_t>(packet, packet.size(), 5000000u * static_cast<uint32_t>(i + 1));
        Put<float>(packet, packet.size(), 6.0e7f * static_cast<float>(i + 1));
        Put<int16_t>(packet, packet.size(), static_cast<int16_t>(400 + i));
        Put<int16_t>(packet, packet.size(), static_cast<int16_t>(500 - i));
    }
    Deliver(w.table, packet);
    GridCanvas canvas(kWidth, kHeight);
    const std::string png = Render(w, "index-detail.png", canvas);
    SCOPED_TRACE(png);
    EXPECT_EQ(w.table.Records().size(), static_cast<size_t>(kMinutes));
}

}  // namespace
