// The process-wide table of markets and their code lists: one MarketRecord
// per market group, built from the initialisation answers or the market
// files of InitDat\, with the lookups of a security by code, code text, name
// and pinyin initials, the built-in index codes and the sub-market menu ids.
//
// The GUI thread reads the tables while the initialisation worker rebuilds
// them, so every function here runs under one recursive lock. A caller that
// keeps using a record or market across several calls holds the lock itself
// (LockStockTables). Records that keep their StockCode across an update keep
// their identity; records that disappear are deleted.
#pragma once

#include "CodeMap.h"
#include "MarketRecords.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Lookup flags of FindStockIndexByText; the later bit wins.
enum StockLookupFlags : int {
    LookupByCode = 0x1,     // first 6 characters
    LookupByName = 0x2,     // first 32 characters
    LookupByPinyin = 0x4,   // first 4 letters
    LookupNoDefault = 0x10, // GetStockByCodeText: never the default record
};

constexpr uint16_t kStockNotFound = 0xFFFF;

// The minute-data file of a market and its per-code map belong to the local
// store; the stock manager only clears the map when it clears the market.
class MarketMinuteStore {
public:
    virtual ~MarketMinuteStore() = default;
    virtual void ClearCodeMap() = 0;
};

// A market group: the stored fixed part, its code list and the three text
// indexes over it (lower-cased keys to the stock index; codeIndex owns the
// index values, the other two share them).
struct MarketRecord : MarketInfo {
    explicit MarketRecord(uint16_t type);
    ~MarketRecord();
    MarketRecord(const MarketRecord&) = delete;
    MarketRecord& operator=(const MarketRecord&) = delete;

    void Clear();
    void ClearTextIndexes();
    int32_t GetMarketStockCount() const { return stockCount; }
    StockCodeInfo* GetMarketStock(int index) const;
    int SetStockCount(int count);
    // Empties the indexes (sized for count) and grows the list with blank
    // records up to count; never shortens it. False for a count of 0.
    bool ResizeStockList(int count);
    // Takes the record with these eight code bytes out of the list, else the
    // last blank record (market type 0); none when neither is there.
    std::unique_ptr<StockCodeInfo> TakeStock(const StockCode& code);
    void ReplaceStockList(std::vector<std::unique_ptr<StockCodeInfo>> list);
    int AddStockToIndexes(const std::string& code, const std::string& name, const std::string& pinyin, int index);
    uint16_t FindStockIndexByText(const char* text, int flags) const;
    std::unique_ptr<StockCodeInfo> MakeBlankStock() const;

    int32_t stockCount = 0;
    CodeMap<int16_t> codeIndex{false};
    CodeMap<int16_t> nameIndex{true};
    CodeMap<int16_t> pinyinIndex{true};
    std::unique_ptr<MarketMinuteStore> minuteFile;
};

// The lock of the stock tables (and of the snapshot files that live in the
// market records).
std::unique_lock<std::recursive_mutex> LockStockTables();

// Market table.
MarketRecord* GetMarketInfo(uint16_t type);
MarketRecord* GetMarketInfoOfType(uint16_t type);
// Takes the market; 0 (and the market is deleted) for type 0 or a taken key.
int AddMarketInfo(std::unique_ptr<MarketRecord> market);
void ReleaseAllMarkets();
// Adds the empty markets 0x1400 and 0xF000 and points the block files' stock
// lookup at these tables.
void CreateDefaultMarkets();
int GetMarketsOfClass(uint16_t marketClass, std::vector<MarketRecord*>& list);
int GetMarketTypesOfClass(uint16_t marketClass, std::vector<uint16_t>& list);
int CollectAllStocks(std::vector<StockCodeInfo*>* list, uint16_t classFilter);

// Stock lookup.
uint16_t FindStockIndex(MarketRecord** market, const char* text, uint16_t type, int flags);
uint16_t FindStockIndexAll(MarketRecord** market, const char* text, uint16_t type, int flags);
StockCodeInfo* GetStock(const StockCode* code, bool useDefault);
StockCodeInfo* GetStockByCodeText(const char* text, uint16_t type, int flags, bool useDefault);
StockCodeInfo* GetStockByTextAnyMarket(const char* text, uint16_t type, int flags);
StockCodeInfoEx* GetStockEx(const char* text, int flags);
StockCodeInfo* GetNextStock(const char* text, uint16_t type, int flags);
StockCodeInfo* GetPrevStock(const char* text, uint16_t type, int flags);
StockCodeInfo* GetDefaultStock();
// Called on the default record with 0 before GetDefaultStock returns it.
using DefaultStockHook = void (*)(StockCodeInfo* record, int reason);
void SetDefaultStockHook(DefaultStockHook hook);
DefaultStockHook GetDefaultStockHook();

// Built-in index codes.
struct IndexStockCode {
    int marketType;  // -1 for an unknown kind
    std::string code;
};
IndexStockCode GetIndexStockCode(int kind);
StockCodeInfo* GetIndexStock(int kind);
int GetIndexKindOfCodeText(const char* text);
int GetIndexKind(const StockCode* code);

// Sub-markets and their menu command ids.
SubMarketInfo* GetSubMarketInfo(uint16_t type);
inline int GetSubMarketNo(uint16_t type) { return type & 0xF; }
int GetSubMarketStockCount(uint16_t type);
int GetSubMarketFirstStock(uint16_t type);
int GetClassCommandBase(uint16_t type);
void AssignSubMarketCommandIds(uint16_t type);
int FindSubMarketCommand(const MarketRecord* market, uint16_t type);
int FindSubMarketByCommand(const MarketRecord* market, int id);
int GetSubMarketCommandId(uint16_t group, uint16_t subtype);
int GetSubMarketTypeByCommand(int id);
int AddAllCategories(uint16_t type);

// Market files InitDat\<decimal type>.int.
std::string GetMarketFilePath(const MarketRecord* market, const char* extension, const std::string& folder = {});
int SaveMarketFile(const MarketRecord* market);
int SaveMarketFileOfType(uint16_t type);
int LoadMarketFile(MarketRecord* market, const std::string& folder = {});
void LoadAllMarketFiles(const std::string& folder);

// Applies one MarketBlock of an initialisation answer. The block must hold
// its sub-markets and stockCount InitStockRecords. A progress callback that
// returns 0 ends the loop.
using ApplyProgress = int (*)(int done, int total, bool first, const char* text);
int ApplyMarketBlock(const uint8_t* block, int stockCount, MarketRecord** market, ApplyProgress progress,
                     bool keepExtra);
