/*
 * Supplies the trend tests with a listed market, scripted minutes and hand-built packets, and the
 * fixture that feeds them to a chart page. A script of price and cumulative volume pairs is laid
 * out as an answer or push, and Deliver hands the bytes to the page as a completed transfer. An
 * answer carries the current request serial and the region's key, so it has to be built after the
 * region exists. SavePicture then draws the region off screen.
 */
#include "TrendTestSupport.h"

#include "FigureTestSupport.h"
#include "StocksTestSupport.h"

#include <FigurePainter.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <commlet/Commlet.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <algorithm>
#include <cmath>

namespace trendtest {

StockCodeInfo Security(uint16_t marketType, const char* code, const char* name)
{
    StockCodeInfo stock;
    stock.code.marketType = marketType;
    // At most 6 characters are copied, and a shorter code copies only its own length.
    std::memcpy(stock.code.code, code, std::min<size_t>(6, std::strlen(code)));
    std::strncpy(stock.name, name, sizeof stock.name - 1);
    stock.prevClose = kClose;
    stock.extra = 3000000;
    return stock;
}

// Matches the first security of the block that SetUp applies, so packets with this code address a
// listed one.
const StockCodeInfo kAShare = Security(0x1101, "600000", "浦江实业");

// The curve is fixed and time is always measured against 240 slots, so a shorter script is the
// exact beginning of a longer one. Slot 0 trades at kClose, as all the sines are 0 there.
MinuteScript RealisticMinutes(int count)
{
    MinuteScript records;
    uint32_t cumulative = 0;
    for (int slot = 0; slot < count; ++slot) {
        const double t = slot / 240.0;
        const auto price = int32_t(kClose + 120 * std::sin(t * 3.1) - 90 * std::sin(t * 7.0) * t +
                                   4 * std::sin(slot * 1.7) + 8 * std::sin(slot * 0.23));
        // Trading is heavy at the open, fades, and picks up towards the close: the factor is about
        // 4 at slot 0, 1 at slot 120 and 2.5 at slot 240. Slot 0 thus adds 32000.
        const double activity = 1.0 + 3.0 * std::exp(-slot / 12.0) + 1.5 * std::exp((slot - 240) / 15.0);
        cumulative += uint32_t(activity * (8000 + 5000 * std::fabs(std::sin(slot * 0.9))));
        records.emplace_back(price, cumulative);
    }
    return records;
}

std::vector<uint8_t> MinuteAnswerBytes(uint8_t serial, uint32_t requester, const StockCode& code,
                                       const MinuteScript& records)
{
    // A head of 156 bytes, then 8 per record: two records make 172 bytes, the second starting at
    // 164. Bytes not written below stay zero.
    std::vector<uint8_t> bytes(156 + records.size() * 8);
    Put<uint16_t>(bytes, 0, 0x0301);
    bytes[2] = serial;
    Put<uint32_t>(bytes, 4, requester);
    Put<StockCode>(bytes, 8, code);
    Put<int16_t>(bytes, 16, int16_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        Put<int32_t>(bytes, 156 + i * 8, records[i].first);
        Put<uint32_t>(bytes, 156 + i * 8 + 4, records[i].second);
    }
    return bytes;
}

std::vector<uint8_t> CompactPushBytes(const StockCode& code, int16_t slot, int32_t price, uint32_t volume)
{
    // The 24-byte record starts at 32, after the 20-byte head, the 8-byte code and a 4-byte field.
    std::vector<uint8_t> push(20 + 12 + 24);
    Put<uint16_t>(push, 0, 0x0A06);
    Put<int32_t>(push, 16, 1);
    Put<StockCode>(push, 20, code);
    Put<int32_t>(push, 28, 1);
    Put<int16_t>(push, 32, slot);
    Put<int32_t>(push, 36, price);
    Put<uint32_t>(push, 40, volume);
    return push;
}

std::vector<uint8_t> CommonPushBytes(const StockCode& code, uint16_t slot, int32_t latest, uint32_t cumulative)
{
    // Code, six day values, then the market's quote body.
    const size_t entry = 8 + 24 + size_t(std::max(0, GetRealTimeDataLength(&code, 0)));
    // The entry is at least 144 bytes, so the writes below, which end at byte 72, fit even when
    // the market reports no quote body.
    std::vector<uint8_t> push(20 + std::max<size_t>(entry, 32 + 112));
    Put<uint16_t>(push, 0, 0x0A01);
    Put<int32_t>(push, 16, 1);
    Put<StockCode>(push, 20, code);
    Put<uint16_t>(push, 28, slot);
    Put<int32_t>(push, 20 + 44, latest);
    // This is the day's total so far, not the volume of the one minute.
    Put<uint32_t>(push, 20 + 48, cumulative);
    return push;
}

void TrendPageTest::SetUp()
{
    ApplyFreshBlock(ShanghaiBlock(20241216, {{"600000", "浦江实业", 0x1101, kClose, 3000000},
                                             {"600001", "东岭股份", 0x1101, 8000, 0},
                                             {"600002", "南湖科技", 0x1101, 12000, 0},
                                             {"600003", "北川能源", 0x1101, 5000, 0}}));
    // The block must be applied first, because the market is looked up and used here without a
    // check.
    for (auto& subMarket : GetMarketInfo(0x1100)->subMarkets)
        subMarket.priceUnit = 1000;
    page = std::make_unique<kxtest::ChartTestPage>(1024, 600);
}

void TrendPageTest::TearDown()
{
    // The page has to let go of the region before it is destroyed. Pending request batches are
    // then pumped out, up to the limit, while the page still exists, and the markets go last.
    page->SetMainObject(nullptr);
    region.reset();
    KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
    ReleaseAllMarkets();
}

void TrendPageTest::Deliver(std::vector<uint8_t>& packet)
{
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.event = kEventComplete;
    notify.currentLength = int32_t(packet.size());
    notify.totalLength = notify.currentLength;
    // The notification points into the packet, so the caller's vector must stay alive and
    // unchanged during the call.
    notify.data = packet.data();
    page->DeliverCommData(&notify);
}

std::vector<uint8_t> TrendPageTest::MinuteAnswer(const MinuteScript& records) const
{
    // The serial is read at the moment of the call and cut to its low byte; a request sent
    // afterwards would make the answer stale.
    return MinuteAnswerBytes(uint8_t(GetRequestSerial()), region->GetRequesterKey(), region->GetStock()->code,
                             records);
}

// Answers the object's index in the page's list, or -1 when it is not there.
int PlaceOnPage(kxtest::ChartTestPage& page, const CKxBase* object)
{
    const std::vector<CKxBase*>& objects = page.GetObjectList();
    const auto found = std::find(objects.begin(), objects.end(), object);
    return found == objects.end() ? -1 : int(found - objects.begin());
}

// Draws the region as last laid out, so the caller lays it out first. Answers the pixels along the
// previous close, without the plot's edge columns, so a test can look at the line there.
std::vector<COLORREF> TrendPageTest::SavePicture(const char* fileName) const
{
    const COLORREF background = GetChartColorItem(4)->m_color;
    kxfigtest::Canvas canvas(1024, 600, background);
    for (CKxBase* child : region->LayoutChildren())
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(child); drawable && drawable->GetState() != 0)
            drawable->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + fileName;
    EXPECT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png)) << path;

    const CFigurePainter* price = region->Figure(CCutStockTrend::kPriceFigure)->GetPainter();
    const RECT plot = price->GetPlotRect();
    // The painter's offset is measured up from the plot's bottom, while canvas rows count down.
    const int closeY = plot.bottom - price->ValueToOffset(region->GetStock()->prevClose);
    std::vector<COLORREF> row;
    for (int x = plot.left + 1; x < plot.right - 1; ++x)
        row.push_back(canvas.At(x, closeY));
    return row;
}

}  // namespace trendtest
