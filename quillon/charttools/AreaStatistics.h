// The numbers of the interval statistics dialog, apart from its window: the
// large-number format, the K-line interval sums and the intraday tick sums
// with their big orders.
#pragma once

#include <DayRecord.h>
#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <vector>

enum class LargeValueKind { Volume, Amount };

// The value with 亿/万 units (amounts count thousands); returns the number
// as shown, rounded to two decimals, times its unit. Scale 1000 when the
// value already counts thousands.
double FormatLargeValue(std::string& out, double value, int scale, LargeValueKind kind);

// ---------------------------------------------------------------- K-line form
struct KLineIntervalStats {
    int first = 0;  // records first..last
    int last = 0;
    int32_t open = 0, high = 0, low = 0, close = 0;
    uint32_t volume = 0;
    int32_t amount = 0;
    bool volumeInThousands = false;
    bool amountInThousands = false;
    int Count() const { return last + 1 - first; }
};

// False when no record lies at or before the end date (nothing to show).
bool ComputeKLineStats(const DayRecord* records, int count, int32_t startDate, int32_t endDate, KLineIntervalStats& out);
// The weighted average price of the interval (0 without volume), before the
// market's own factors.
double WeightedAveragePrice(const KLineIntervalStats& stats, int handUnit);

// ---------------------------------------------------------------- intraday form
#pragma pack(push, 1)
struct TickRecord {
    uint16_t minute;  // index of the trading day
    uint16_t reserved;
    int32_t price;
    int32_t volume;  // cumulative since the open (Hong Kong: the tick's own)
    int32_t bid;
    int32_t ask;
    int32_t extra;
};
struct TickRequest {
    uint16_t type;
    uint8_t serial;
    uint8_t reserved1;
    uint32_t requester;
    StockCode code;
    uint16_t first;
    uint16_t reserved2;
    StockCode again;
    uint16_t last;
    uint16_t reserved3;
    uint32_t reserved4;
};
#pragma pack(pop)
static_assert(sizeof(TickRecord) == 24);
static_assert(sizeof(TickRequest) == 36);
inline constexpr uint16_t kTickAnswerType = 0x0601;

TickRequest BuildTickRequest(uint8_t serial, uint32_t requester, const StockCode& code);
// The tick records of an answer to the requester: empty when it is not one,
// and never more records than its bytes hold.
std::vector<TickRecord> ReadTickAnswer(const void* data, size_t length, uint32_t requester);

// Minute of the day of a tick's minute index, and the number of trading
// minutes from start to end (minutes of the day).
int TickMinuteOfDay(uint16_t marketType, int index);
int IntervalMinuteCount(uint16_t marketType, int startMinute, int endMinute);

struct BigOrderEntry {
    std::string direction;  // "主买" or "主卖"
    int32_t price = 0;
    int32_t volume = 0;  // lots
    int32_t priceUnit = 1;
    std::string date;  // "%02d/%02d"
    std::string time;  // " %02d:%02d"
};

struct IntradayStats {
    int count = 0;
    int32_t open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;  // lots
    double turnover = 0;  // sum of volume x price
    int64_t bigBuy = 0, smallBuy = 0, bigSell = 0, smallSell = 0;
    int bigBuyCount = 0, bigSellCount = 0;
    std::vector<BigOrderEntry> bigOrders;
};

struct IntradayParams {
    uint16_t marketType = 0;
    int handUnit = 100;
    int priceUnit = 1;
    int threshold = 500;  // lots
    int startMinute = 0;  // 0: the whole day
    int endMinute = 0;
    std::string today;  // "%02d/%02d"
};

IntradayStats ComputeIntradayStats(const std::vector<TickRecord>& ticks, const IntradayParams& params);
// The pie's five percentages: big and small buys, big and small sells, and
// the rest ("不明成交").
std::vector<int> IntradayPercentages(const IntradayStats& stats);
