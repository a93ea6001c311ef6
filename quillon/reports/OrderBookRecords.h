// The order-book request and its three answers (Shanghai/Shenzhen, Hong Kong
// and futures snapshots), and the text lines every order-book cell is made
// of: four lines joined by CR LF, each led by its colour marker.
#pragma once

#include <MarketRecords.h>

#include <kxplat/Geometry.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <string>
#include <vector>

class CDC;
class CFont;
class CKxGridCtrl;
struct GridCellItem;
struct ReportColumn;

#pragma pack(push, 1)
struct BuySellOrderRequest {
    PacketHeader header;
    uint16_t option;  // 2 the latest snapshots, 0xFFF0 a whole day
    uint16_t zero;
    StockCode code;
    int16_t start;        // 0 the latest, -1 the whole day
    uint16_t snapshots;   // 0 with the whole day
    int32_t date;         // yyyymmdd, 0 the market's current trading day
};
static_assert(sizeof(BuySellOrderRequest) == 36);

struct OrderLevel {
    int32_t price;
    uint32_t volume;
};

struct BuySellOrderEntry {
    int16_t minute;
    uint16_t handShares;  // 0 the market default
    uint32_t totalVolume;
    int32_t price;
    int32_t prevClose;
    OrderLevel bid[5];
    OrderLevel ask[5];
};
static_assert(sizeof(BuySellOrderEntry) == 96);

struct HKBuySellOrderEntry {
    int16_t minute;
    uint16_t handShares;
    uint32_t totalVolume;
    int32_t price;
    int32_t unused1;
    int32_t bestBid;
    int32_t bestAsk;
    uint32_t bidVolume[5];
    uint32_t askVolume[5];
    uint8_t unused2[20];
};
static_assert(sizeof(HKBuySellOrderEntry) == 84);

struct FuturesBuySellOrderEntry {
    int16_t minute;
    uint32_t totalVolume;
    int32_t price;
    uint8_t unused[8];
    int32_t openInterest;
    int32_t bidPrice;
    uint32_t bidVolume;
    int32_t askPrice;
    uint32_t askVolume;
    int32_t referenceInterest;
    int32_t counts[4];
};
static_assert(sizeof(FuturesBuySellOrderEntry) == 58);
#pragma pack(pop)

namespace orderbook {

constexpr uint16_t kStockAnswer = 1538;
constexpr uint16_t kHongKongAnswer = 1543;
constexpr uint16_t kFuturesAnswer = 1544;
constexpr size_t kAnswerDateAt = 20;
constexpr size_t kAnswerCountAt = 24;
constexpr size_t kAnswerEntriesAt = 28;
constexpr uint16_t kLatestOption = 2;
constexpr uint16_t kWholeDayOption = 0xFFF0;

// Colour item of the current-volume marker '?'.
constexpr int kCurrentVolumeColor = 13;

// "%02d:%02d" of a minute index through the first two sessions of the
// security's market: the first opening minute + t while t is within the
// first session's minute count L, else the later opening minute + 1 +
// (t - L). Empty when the market's sessions are unknown.
std::string MinuteText(uint16_t marketType, int minute);

// A price against a reference: "+", "-" or " " first; " －" for 0.
std::string PriceLine(int32_t price, int32_t reference, int unit, int decimals);
// A volume in whole hands led by '?'; "?－" for no volume.
std::string VolumeLine(uint32_t volume, int hand);
// A plain count against 0, unit 1.
std::string CountLine(int32_t value);
// "-卖" when the trade was at the best bid, else "+买".
std::string SideLine(int32_t price, int32_t bestBid);
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(const std::string& text);

// Draws a cell whose text is several marked lines: background, grid lines
// and focus as the grid's own text painter, then line by line from 2 pixels
// below the top, each in its marker's colour, until a line would reach
// below the cell.
void DrawMarkedLines(CKxGridCtrl& grid, CDC* dc, int row, int col, RECT rect, const GridCellItem& item,
                     ReportColumn* desc, CFont* font, BOOL erase, int mode);

}  // namespace orderbook
