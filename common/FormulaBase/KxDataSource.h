// The data source of a calculation: the series of one security (prices,
// volume, amount, date and net value per bar), its finance record and
// ex-rights list, and the day series of another security aligned to it.
// Whatever it does not hold it asks of the host with "Compile Data".
#pragma once

#include "SeriesValue.h"
#include "StatementDataFile.h"

#include <MarketRecords.h>
#include <kxplat/Geometry.h>
#include <kxplat/Object.h>

#include <map>
#include <string>
#include <vector>

// "Compile Data" request codes.
enum CompileDataCode : WPARAM {
    kRequestSharedObjects = 0,
    kRequestPriceDivisor = 0x10002,
    kRequestPriceDecimals = 0x10003,
    kRequestDayRecords = 0x10004,
    kRequestFinance = 0x10005,
    kRequestExRights = 0x10006,
    kRequestQuote = 0x10007,
    kRequestStockRecord = 0x10008,
};

// Where a pane draws the formula being calculated, for the drawing
// functions that place their marks by the plot.
struct PlotDrawContext {
    RECT plot{};
    int32_t firstVisible = 0;
    int32_t visibleEnd = 0;
    int32_t cursor = -1;
};

// The stock request record handed to the host: a request packet whose
// security sits at byte 20.
#pragma pack(push, 1)
struct StockRequestRecord {
    uint8_t header[20] = {};
    StockCode stock = {};

    uint16_t GetMarketType() const { return stock.marketType; }
    void SetMarketType(uint16_t type) { stock.marketType = type; }
    std::string GetCode() const { return stock.GetCodeString(); }
    // The first six characters; the rest of the field is cleared.
    void SetCode(const std::string& code);
};
#pragma pack(pop)
static_assert(sizeof(StockRequestRecord) == 28);

// The host's day record as the data source reads it (40 bytes).
namespace day_record {
inline constexpr size_t kSize = 40;
inline constexpr size_t kDate = 0, kOpen = 4, kHigh = 8, kLow = 12, kClose = 16, kAmount = 20, kVolume = 24,
                        kNetValue = 28;
}  // namespace day_record

// Answer of request 0x10004.
struct DayRecordsAnswer {
    const uint8_t* records;  // day records sorted by date
    int32_t count;
};

// The records a finance-statement or block series is taken from: the keys in
// [firstKey, lastKey], or with a time reference (an array whose extensions
// hold a time value) the key date x 10000 + time value of each element.
struct StatementRange {
    int32_t firstKey = 0;
    int32_t lastKey = 0;
    const CalcParam* timeReference = nullptr;
    int32_t date = 0;
};

// Data types of the series cache.
enum SeriesType : uint16_t {
    kSeriesAll = 0, kSeriesOpen = 1, kSeriesHigh = 2, kSeriesLow = 3, kSeriesClose = 4, kSeriesVolume = 5,
    kSeriesAmount = 6, kSeriesDate = 7, kSeriesNetValue = 8,
};

struct SeriesBuffer {
    SeriesValue* values = nullptr;  // hook type 4
    int32_t count = 0;

    // Makes n invalid elements; with append, the old elements move to the front.
    SeriesValue* Resize(int32_t n, int32_t oldCount, bool append);
    void Release();
};

class CKxDataSource : public CObject {
    DECLARE_DYNCREATE(CKxDataSource)
public:
    enum Flags : int32_t { kFetchExRights = 0x60000, kFetchFinance = 0x100000 };

    CKxDataSource() : CKxDataSource(nullptr, 0x120000) {}
    CKxDataSource(const StockRequestRecord* stock, int32_t flags);
    ~CKxDataSource() override;

    virtual void RemoveAllData();

    void SetStock(const StockRequestRecord* stock, int32_t kind);
    // The period code of the data (0 when no chart set one).
    int32_t GetKind() const { return m_kind; }
    const StockRequestRecord& GetStock() const { return m_stock; }
    LRESULT SendRequest(WPARAM code, LPARAM argument) const;
    int32_t GetRootFlags(int32_t mask) const;
    int32_t GetFlags() const { return m_flags; }
    // The calculation threads reuse one data source and set its date kind per load.
    void SetFlags(int32_t flags) { m_flags = flags; }
    void SetParent(CKxDataSource* parent) { m_pParent = parent; }

    // Converts count day records into the cached series (type 0: all of them).
    int SetData(const void* records, int32_t count, int32_t volumeDivisor, int32_t amountDivisor, int16_t value16,
                int32_t priceDivisor, int16_t decimals, uint16_t type, bool append);
    SeriesValue* GetSeries(uint16_t type) const;
    SeriesBuffer* GetOrCreateSeries(int32_t count, int32_t oldCount, uint16_t type, bool append);
    int32_t GetBarCount() const { return m_nBarCount; }

    void RequestStockInfo(const StockCode& stock);
    void RequestExRights(const StockCode& stock);
    const std::vector<void*>& GetExRights() const { return m_exRights; }
    const float* GetFinanceRecord() const { return m_finance; }
    // The finance float for index -1 to 37, else the missing-data value.
    SeriesValue GetStockInfoByIndex(int32_t index);

    // A column of the finance record by column id, the record requested on
    // first use; the missing-data value without a record or for other ids.
    SeriesValue GetStockInfoValue(int32_t column);
    // The tradable shares x 100 (B shares for sub-type 2); 0 without a stock
    // and for Shanghai and Shenzhen classes of sub-type 0 or 0xE.
    SeriesValue GetStockInfoPercent();
    // A field of the current quote record of code (null: this stock) by column
    // id, prices over the security's price divisor.
    SeriesValue GetFinanceValue(int32_t column, const char* code = nullptr);

    // Finance-statement and block series. The loaders leave the result
    // without array, or partly filled, on every failure and give the series
    // marker. Codes and block names are single file-name components.
    bool LoadFinanceStatement(const std::string& code, StatementDataFile* target = nullptr);
    double LoadProfFinData(CalcParam* result, const std::string& id, const std::string& code,
                           const StatementRange& range);
    // Averages the statement records of the block's members per key into the
    // data file; the number of averaged records.
    int32_t LoadBlockAverage(const std::string& block, int32_t firstKey, int32_t lastKey);
    double LoadBlockData(CalcParam* result, const std::string& id, const std::string& block,
                         const StatementRange& range);
    // PROFFINON and BLOCKCALC: the item's column of a block (of a security
    // for the ByCode form) for keys p1 to p2, or at date p4 along the time
    // reference in argument's result, written into result.
    SeriesValue CalcFinanceItem(const std::string& item, const std::string& block, int32_t p1, int32_t p2,
                                const CalcParam* argument, int32_t p4, CalcParam* result);
    SeriesValue CalcFinanceItemByCode(const std::string& item, const std::string& code, int32_t p1, int32_t p2,
                                      const CalcParam* argument, int32_t p4, CalcParam* result);
    const StatementDataFile& GetStatementData() const { return m_statements; }

    // 1 loaded, 0 code unknown to the host, -1 no reference or host,
    // -2 no stock, -3 no day records.
    int LoadIndexData(const std::string& code);
    void SelectMarketIndex(CKxDataSource* reference);
    CKxDataSource* GetReference() const { return m_pReference; }

    // The data of a formula channel (1 to 99) as the server last sent it;
    // each answer replaces the channel's data whole.
    void SetChannelData(int32_t channel, std::vector<uint8_t> data) { m_channels[channel] = std::move(data); }
    const std::vector<uint8_t>* GetChannelData(int32_t channel) const
    {
        const auto found = m_channels.find(channel);
        return found == m_channels.end() ? nullptr : &found->second;
    }
    void RemoveChannelData() { m_channels.clear(); }

    double GetVolumeDivisor() const { return m_volumeDivisor.value; }
    double GetPriceDivisor() const { return m_priceDivisor.value; }
    int16_t GetDecimals() const { return m_decimals; }

    void SetDrawContext(const RECT& plot, int32_t firstVisible, int32_t visibleEnd, int32_t cursor)
    {
        m_drawContext = PlotDrawContext{plot, firstVisible, visibleEnd, cursor};
    }
    const PlotDrawContext& GetDrawContext() const { return m_drawContext; }

private:
    int32_t FindStatementColumn(const std::string& id, int32_t logLine) const;
    void FillStatementSeries(CalcParam* result, int32_t column, const StatementRange& range) const;
    void ConvertBars(const uint8_t* records, int32_t first, int32_t count, uint16_t type);
    bool LoadFinanceIfMissing();

    int32_t m_flags = 0;
    StockRequestRecord m_stock;
    SeriesValue m_volumeDivisor{1.0};
    SeriesValue m_amountDivisor{1.0};
    int16_t m_value16 = 0;
    SeriesValue m_priceDivisor{1.0};
    int16_t m_decimals = 0;
    int32_t m_kind = 0;
    SeriesValue m_netValueDivisor{1000.0};
    std::map<uint16_t, SeriesBuffer> m_cache;
    int32_t m_nBarCount = 0;
    const uint8_t* m_pRecords = nullptr;  // not owned
    CKxDataSource* m_pReference = nullptr;
    CKxDataSource* m_pParent = nullptr;
    std::vector<void*> m_exRights;        // the host's records, not owned
    float m_finance[40] = {};
    StatementDataFile m_statements;
    std::vector<std::string> m_texts;
    std::map<int32_t, std::vector<uint8_t>> m_channels;
    PlotDrawContext m_drawContext;
};
