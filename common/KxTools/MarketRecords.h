// The records that identify a security and a market everywhere: market-type
// bit fields, StockCode, the stock records, the market records of the
// initialisation answer and the market file, and the packet head of every
// request and answer. Everything that travels or is stored is byte-packed.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class StockCodeInfo;

// Market type: class 0xF000, exchange 0x0F00, market 0x00F0, sub-type 0x000F.
namespace MarketType {
constexpr uint16_t ClassMask = 0xF000;
constexpr uint16_t ExchangeMask = 0x0F00;
constexpr uint16_t MarketMask = 0x00F0;
constexpr uint16_t SubTypeMask = 0x000F;
constexpr uint16_t GroupMask = 0xFFF0;  // key of a MarketInfo

constexpr uint16_t Securities = 0x1000;   // Shanghai and Shenzhen
constexpr uint16_t HongKong = 0x2000;
constexpr uint16_t Futures = 0x4000;
constexpr uint16_t Foreign = 0x5000;
constexpr uint16_t QuoteClass6 = 0x6000;
constexpr uint16_t QuoteClass7 = 0x7000;
constexpr uint16_t Forex = 0x8000;

constexpr uint16_t Shanghai = 0x1100;
constexpr uint16_t Shenzhen = 0x1200;
constexpr uint16_t LongNameGroup = 0x1400;  // stocks are StockCodeInfoEx
constexpr uint16_t DefaultStockMarket = 0x5C00;
constexpr uint16_t EmptyMarket = 0xF000;

constexpr uint16_t ClassOf(uint16_t type) { return type & ClassMask; }
constexpr uint16_t GroupOf(uint16_t type) { return type & GroupMask; }
// Index types of the securities class: exchange set, sub-type 0x0 or 0xE.
constexpr bool IsIndexType(uint16_t type)
{
    const uint16_t sub = type & SubTypeMask;
    return ClassOf(type) == Securities && (type & ExchangeMask) != 0 && (sub == 0x0 || sub == 0xE);
}
}  // namespace MarketType

// Connection classes a market travels under.
enum MarketKey : int {
    NoMarketKey = -1,
    QuoteMarketKey = 1,
    FuturesMarketKey = 2,
    InfoMarketKey = 3,
    ForexMarketKey = 4,
    HongKongMarketKey = 5,
    ForeignMarketKey = 6,
};

#pragma pack(push, 1)

struct StockCode {
    uint16_t marketType;
    char code[6];  // padded; no NUL when six characters long

    // The code up to its first NUL, never more than six characters.
    std::string GetCodeString() const;
    // The code in the calling thread's 7-character code buffer; good until
    // the thread's next call.
    const char* GetCodeChars() const;
    bool operator==(const StockCode& other) const;

    // The record's code; all zero for a null record.
    static StockCode FromStock(const StockCodeInfo* stock);
    // Byte-wise order against the record's code, as a memory comparison;
    // the pointer form gives 0 for an absent record.
    int CompareWith(const StockCodeInfo& stock) const;
    int CompareWith(const StockCodeInfo* stock) const;
};
static_assert(sizeof(StockCode) == 8);

// Stock record of the initialisation answer.
struct InitStockRecord {
    char name[16];
    StockCode code;
    int32_t prevClose;
    int32_t extra;
};
static_assert(sizeof(InitStockRecord) == 32);

// Image of a StockCodeInfo in the market file; +0 is not interpreted.
struct StockRecordImage {
    uint32_t unused;
    StockCode code;
    char name[16];
    char pinyin[16];
    int32_t prevClose;
    int32_t extra;
};
static_assert(sizeof(StockRecordImage) == 52);

struct StockRecordImageEx : StockRecordImage {
    char longName[32];
};
static_assert(sizeof(StockRecordImageEx) == 84);

struct SubMarketInfo {
    char name[20];          // empty name marks an empty entry
    uint16_t marketType;    // group plus sub-type
    int16_t stockCount;
    int16_t firstStock;     // index in the market's code list
    int16_t priceUnit;      // 0 reads as 1
    int16_t totalMinutes;
    int16_t elapsedMinutes;
    int16_t sessions[11][2];  // (open, close) minutes after midnight; -1 ends
    int16_t unused;
    int16_t decimals;       // 0 or less: the market's default rules apply
};
static_assert(sizeof(SubMarketInfo) == 80);

// Head of one market inside the initialisation answer; n SubMarketInfo,
// an int16 stock count, two spare bytes and the InitStockRecords follow.
struct MarketBlockHead {
    char name[20];
    uint16_t marketType;
    int16_t subMarketCount;
    int32_t date;        // yyyymmdd
    uint32_t checkValue;  // as the server sends it
};
static_assert(sizeof(MarketBlockHead) == 32);

// Byte length of a MarketBlock with n sub-markets and m stocks.
constexpr size_t MarketBlockLength(size_t subMarkets, size_t stocks)
{
    return sizeof(MarketBlockHead) + sizeof(SubMarketInfo) * subMarkets + 4 + sizeof(InitStockRecord) * stocks;
}

// The fixed part of a market group, written unchanged into the market file.
// Date and check value stand in the opposite order from MarketBlockHead.
struct MarketInfoFixed {
    static constexpr int MaxSubMarkets = 60;

    char name[20];
    uint16_t marketType;
    uint32_t checkValue;
    int32_t date;
    int16_t subMarketCount;
    SubMarketInfo subMarkets[MaxSubMarkets];
    char displayNames[MaxSubMarkets][20];  // trimmed, at most 18 bytes used
    int32_t menuIds[MaxSubMarkets];        // 0 when unassigned
};
static_assert(sizeof(MarketInfoFixed) == 6272);

struct PacketHeader {
    uint16_t type;      // 0x8FFE for a combined packet
    uint8_t index;      // echoed by the server
    uint8_t op;         // bits 0-1 the requester's, bits 2-7 the market key
    uint32_t requester;  // echoed in the answer
    StockCode code;     // market type 0 when the packet concerns a list
};
static_assert(sizeof(PacketHeader) == 16);

// A request with a code list; a packet of n codes (n >= 1) takes
// 20 + 8n bytes and the codes run on past the one declared here.
struct RequestPacket {
    PacketHeader header;
    uint16_t count;
    uint16_t option;
    StockCode codes[1];

    StockCode* Codes() { return codes; }
    const StockCode* Codes() const { return codes; }
};
static_assert(sizeof(RequestPacket) == 28);

#pragma pack(pop)

constexpr uint16_t CombinedPacketType = 0x8FFE;

// One security in the stock manager.
class StockCodeInfo {
public:
    StockCodeInfo() = default;
    virtual ~StockCodeInfo() = default;

    // The name field trimmed of surrounding white space.
    virtual std::string GetName() const;
    // Copies every field; a null source does nothing.
    virtual void CopyFrom(const StockCodeInfo* source);
    virtual void Serialize(CArchive& ar);

    void ToImage(StockRecordImage& image) const;
    void FromImage(const StockRecordImage& image);

    StockCode code{};
    char name[16]{};
    char pinyin[16]{};  // up to four groups of four letters
    int32_t prevClose = 0;
    int32_t extra = 0;  // reference volume of the volume ratio
};

// Stock of market group 0x1400: adds a long name, which is its name.
class StockCodeInfoEx : public StockCodeInfo {
public:
    std::string GetName() const override;
    void CopyFrom(const StockCodeInfo* source) override;
    void Serialize(CArchive& ar) override;

    void ToImage(StockRecordImageEx& image) const;
    void FromImage(const StockRecordImageEx& image);

    char longName[32]{};
};

// A market group: the stored fixed part and, in memory only, its code list.
struct MarketInfo : MarketInfoFixed {
    MarketInfo();

    uint16_t groupKey = 0;  // the key under which the stock manager keeps it
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;  // index = stock index
};

// True when both types are of one class (top nibble as signed 16-bit values).
bool IsMarketClass(uint16_t a, uint16_t b);
// A market type of an index: class 0x1000 with exchange bits and a kind
// nibble of 0 or 0xE.
bool IsIndexMarketType(uint16_t marketType);
// Connection class of a code's market class; -1 for null or no class.
int GetMarketKeyOfCode(const StockCode* code);
// Base command id of a class's sub-market menu entries, -1 when none.
int GetMarketMenuBaseId(uint16_t marketType);
// Market key of a login kind code (258 quote ... 266 foreign), 0 when none.
int GetMarketKeyOfLoginKind(int loginKind);
int GetPacketMarketKey(const void* packet, size_t length);
void SetPacketMarket(void* packet, size_t length, int loginKind);
// The permission bit that stands for a market key (non-zero = enabled).
int MarketKeyEnabled(int key, uint8_t flags);
// base + body length of the code's class; 0 for null or a class without body.
int GetRealTimeDataLength(const StockCode* code, int base);

// Text helpers on stock records.
std::string GetCodeText(const StockCodeInfo& stock);
std::string GetPinyinText(const StockCodeInfo& stock);
