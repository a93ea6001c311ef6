// The bars of one stock of a K-line page: the records drawn and an
// unadjusted backup, each one contiguous zero-filled block of exactly
// count records, and the block operations on them.
#pragma once

#include <DayRecord.h>
#include <MarketRecords.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CKxMinuteFigure;
class IKLineCut;

// One zero-filled block of records; empty on a failed allocation.
using DayRecordArray = std::unique_ptr<DayRecord[]>;
DayRecordArray AllocateDayRecords(int count);

// The first three request parameters (period type and counts) and two more.
struct DayRequestParams {
    int32_t values[5]{};
};

struct OverlayStock {
    OverlayStock(IKLineCut* owner, uint16_t overlayNumber, const StockCode* stockCode);
    ~OverlayStock() = default;
    OverlayStock(const OverlayStock&) = delete;
    OverlayStock& operator=(const OverlayStock&) = delete;

    void FreeBlocks();
    void Reset() { FreeBlocks(); }
    void Clear();
    void SaveBackup();
    void RestoreBackup();
    void AppendOrReplaceLast(const DayRecord& record);
    void AlignTo(const OverlayStock* main);
    void InvertPrices(int32_t unit);
    bool IsUpBar(int index) const;
    void CopyDataFrom(const OverlayStock* other);
    int LoadLocalHistory(const DayRequestParams* params, const OverlayStock* main);
    std::string GetName() const;

    int32_t inUse = 1;
    int32_t requestPending = 0;
    uint16_t number = 0;
    StockCode code{};
    int32_t lastVolume = 0;
    float lastAmount = 0;
    float quote[6]{};
    time_t resumeTime = 0;
    IKLineCut* cut = nullptr;
    CKxMinuteFigure* figure = nullptr;
    int32_t count = 0;
    DayRecordArray records;
    int32_t backupCount = 0;
    DayRecordArray backup;

private:
    void InstallRecords(DayRecordArray block, int32_t n);
};

using OverlayList = std::vector<std::unique_ptr<OverlayStock>>;

// Lookups over a page's overlays; element 0 is the main stock.
OverlayStock* FindOverlay(const OverlayList& overlays, const StockCode& code);
bool HasOverlayOf(const OverlayList& overlays, const StockCodeInfo& stock);
bool IsOverlayNumberUsed(const OverlayList& overlays, uint16_t number);
// marketDate: the market's current trading date (yyyymmdd) for second keys.
void SetResumeTime(OverlayStock& overlay, int periodCode, int multiKind, int marketDate);
bool HasNetValue(uint16_t marketClass, uint16_t kind);
bool IsStockKind3(uint16_t marketClass, uint16_t kind);
