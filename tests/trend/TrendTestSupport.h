// The minute-trend region on a test page: a Shanghai market with four
// A-shares, the page, packet builders of the answers and pushes the server
// sends, and the region painted into a PNG.
#pragma once

#include <ChartTestPage.h>
#include <CutStockTrend.h>
#include <MainDataManager.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace trendtest {

constexpr int32_t kClose = 10000;
constexpr int kSlots = 241;
constexpr int32_t kMinutePageType = 96;

template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

StockCodeInfo Security(uint16_t marketType, const char* code, const char* name);
extern const StockCodeInfo kAShare;

// Minute records are packed: read the price by value.
inline int32_t PriceAt(const MinuteSeries& series, int slot)
{
    return series.Records()[slot].price;
}

// {price, cumulative volume} per minute.
using MinuteScript = std::vector<std::pair<int32_t, uint32_t>>;
// A trading day around the previous close of 10.00: a morning rise, an
// afternoon fade, busy open and close.
MinuteScript RealisticMinutes(int count);

// A 0x0301 answer with its header (serial, requester, code) and records.
std::vector<uint8_t> MinuteAnswerBytes(uint8_t serial, uint32_t requester, const StockCode& code,
                                       const MinuteScript& records);
// A 0x0A06 push of one record for the code.
std::vector<uint8_t> CompactPushBytes(const StockCode& code, int16_t slot, int32_t price, uint32_t volume);
// A 0x0A01 push of the code's quote entry: the slot in the first day
// value, the latest price and the day's cumulative volume.
std::vector<uint8_t> CommonPushBytes(const StockCode& code, uint16_t slot, int32_t latest, uint32_t cumulative);

// The place of the object in the page's list (the order it is drawn and
// fed in), -1 when it is not there.
int PlaceOnPage(kxtest::ChartTestPage& page, const CKxBase* object);

// The market, the page and a data manager; Build puts a region on it.
class TrendPageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A region of the class on a minute page whose item names the lower
    // indicator's kind, laid out over the page.
    template <class Region = CCutStockTrend>
    Region& Build(int32_t indicatorKind, const StockCodeInfo& stock, uint32_t flags = 0)
    {
        page->SetMainObject(nullptr);
        region.reset();
        PageItem item{};
        item.value0 = kMinutePageType;
        item.value1 = indicatorKind;
        page->SetPageItem(&item);
        RECT area{0, 0, 1024, 600};
        auto made = std::make_unique<Region>(area, page.get(), &stock, flags);
        Region& result = *made;
        region = std::move(made);
        page->SetMainObject(region.get());
        region->Layout(&area, page.get(), 0);
        return result;
    }
    void Deliver(std::vector<uint8_t>& packet);
    // A 0x0301 answer to the region's current request.
    std::vector<uint8_t> MinuteAnswer(const MinuteScript& records) const;
    // Paints the region's visible panes, writes the PNG into the test's
    // program folder and answers the colour of each pixel row through the
    // price pane at the previous close.
    std::vector<COLORREF> SavePicture(const char* fileName) const;

    CMainDataManager manager;
    std::unique_ptr<kxtest::ChartTestPage> page;
    std::unique_ptr<CCutStockTrend> region;
};

}  // namespace trendtest
