// The client's own price alarm: the alarm conditions, the watched stocks
// with their break prices and running high and low, and the alarms recorded
// so far. Every real-time quote record that reaches the alarm list is tested
// against the conditions; the conditions and the watch list live in
// Setting\HqAlarm.Dat.
#pragma once

#include <MarketRecords.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One watched stock; the settings page copies entries byte for byte.
#pragma pack(push, 1)
struct QuoteAlarmEntry {
    StockCode code{};
    double upperBreak = 0;  // currency units
    double lowerBreak = 0;
    int32_t high = 0;        // raw prices seen since the stock was added
    int32_t low = 0;
    int32_t lastVolume = -1;  // total volume of the last record examined
    int32_t spare = -1;

    // Break prices margin above and below price (currency units).
    static QuoteAlarmEntry Make(const StockCode& code, double price, double margin);
};
#pragma pack(pop)
static_assert(sizeof(QuoteAlarmEntry) == 40);

// One recorded alarm.
struct QuoteAlarmHit {
    StockCode code{};
    int32_t time = 0;  // hhmm
    double price = 0;  // currency units
    int32_t volume = 0;  // lots
    std::string reason;  // the kinds that fired, joined by "|"

    std::string TimeText() const;  // "hh:mm"
    std::string CodeText() const;
    // The stock's name, "___" when the tables give no record.
    std::string StockName() const;
    bool SameQuote(const QuoteAlarmHit& other) const;  // time, code, price and volume
    // Of the same quote as the other, with no reason the other lacks.
    bool Repeats(const QuoteAlarmHit& other) const;
};

// Bits of the enabled alarm kinds.
enum AlarmKind : int32_t {
    kAlarmNewHigh = 0x001,
    kAlarmNewLow = 0x002,
    kAlarmHalt = 0x004,
    kAlarmRise = 0x008,
    kAlarmVolumeRatio = 0x010,
    kAlarmBigTradeMove = 0x020,
    kAlarmBigTradeAmount = 0x040,
    kAlarmBigTradeShare = 0x080,
    kAlarmOrderDifference = 0x100,
    kAlarmFall = 0x200,
    kAlarmOrderRatio = 0x400,
};

struct AlarmThresholds {
    double rise = 5.0;
    double fall = 5.0;
    double volumeRatio = 5.0;
    double bigTradeMove = 0.1;
    double bigTradeAmount = 50.0;  // units of 10,000
    double bigTradeShare = 0.1;
    double orderRatio = 50.0;
    double orderDifference = 500.0;  // lots
};

class CQuoteAlarmManager {
public:
    static constexpr int32_t kDefaultKinds = 0x7FB;

    // Sets the defaults and loads the file.
    CQuoteAlarmManager();
    // An engine on another file (tests); loads it.
    explicit CQuoteAlarmManager(std::string path);
    // Saves the file.
    ~CQuoteAlarmManager();
    CQuoteAlarmManager(const CQuoteAlarmManager&) = delete;
    CQuoteAlarmManager& operator=(const CQuoteAlarmManager&) = delete;

    // Setting\HqAlarm.Dat of the program folder.
    static std::string DefaultPath();
    const std::string& Path() const { return m_path; }

    // Tests every record of a 513 or 2563 answer; 1 when a new alarm was
    // recorded, 0 when none, -1 when memory ran out.
    int ProcessQuoteAnswer(const void* packet, size_t length);
    // One quote record of the given length; true and the hit filled when an
    // alarm fires.
    bool CheckStock(const uint8_t* record, size_t length, QuoteAlarmHit& hit);
    // 1 when appended, 0 for a hit equal to one already recorded.
    int AddHit(std::unique_ptr<QuoteAlarmHit> hit);
    void ClearHits() { m_hits.clear(); }
    const std::vector<std::unique_ptr<QuoteAlarmHit>>& Hits() const { return m_hits; }

    int FindEntry(const StockCode& code) const;
    QuoteAlarmEntry* GetEntry(const StockCode& code);
    // While the alarm runs: the watch entries (still owned here); their number.
    int CollectWatchedStocks(std::vector<const QuoteAlarmEntry*>& entries) const;

    // 1 on success. A damaged file is refused whole: the engine keeps what it
    // had, and the file is moved aside as "<path>.bad".
    int Load(const std::string& path);
    int Save(const std::string& path) const;
    int Save() const { return Save(m_path); }

    // Edited in place by the settings sheet.
    std::vector<QuoteAlarmEntry> m_entries;
    int32_t m_enabledKinds = kDefaultKinds;
    AlarmThresholds m_thresholds;

private:
    std::string m_path;
    std::vector<std::unique_ptr<QuoteAlarmHit>> m_hits;
};

// Digits after the point of the market's raw prices.
int AlarmPriceDecimals(uint16_t marketType);
