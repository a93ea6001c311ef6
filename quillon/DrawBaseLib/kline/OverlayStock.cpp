/*
 * Holds the records of a stock laid over a page's main stock, from loading through alignment to
 * price inversion. LoadLocalHistory stores the unadjusted history as the backup, copies it into
 * the working records and replaces those with the ex-rights adjusted ones. AlignTo and
 * InvertPrices change only the working records, so RestoreBackup can undo them. Each block changes
 * together with its count, and a failed copy leaves null and 0.
 */
#include "OverlayStock.h"

#include "BarTime.h"
#include "KLineCut.h"

#include <DateTools.h>
#include <KxMinuteFigure.h>
#include <LocalDataFiles.h>
#include <MainDataManager.h>
#include <RecordSort.h>
#include <StockLookups.h>

#include <kxplat/MessageBox.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kLocalDayRequest = 0x0402;
constexpr uint32_t kForwardExRights = 0x20000;
constexpr uint32_t kBackwardExRights = 0x40000;
constexpr uint32_t kAnyExRightsOption = 0x40000 | 0x80000;
constexpr uint16_t kMarketClassMask = 0xF000;
constexpr uint16_t kStockMarketClass = 0x1000;

DayRecordArray CopyDayRecords(const DayRecord* source, int count)
{
    // The raw byte copy holds only while DayRecord stays trivially copyable.
    DayRecordArray block = AllocateDayRecords(count);
    if (block && count > 0)
        std::memcpy(block.get(), source, sizeof(DayRecord) * size_t(count));
    return block;
}

// Ex-rights adjustment of an overlay follows the main stock's page: only for
// day-like periods, with an ex-rights option on and a direction chosen.
int OverlayExRightsMode(const IKLineCut* cut)
{
    if (!cut)
        return 0;
    const int period = cut->GetPeriod().code;
    const bool dayLike = period >= kPeriodDay && period <= kPeriodMultiDay;
    if (!dayLike || (cut->GetGlobalDataOptions() & kAnyExRightsOption) == 0)
        return 0;
    // Forward is asked first and wins when both directions are set.
    if (cut->GetSourceOptions() & kForwardExRights)
        return int(kForwardExRights);
    if (cut->GetSourceOptions() & kBackwardExRights)
        return int(kBackwardExRights);
    return 0;
}

int32_t InvertPrice(int32_t price, int32_t unit)
{
    // Gaps hold 0 and the invalid marker is no price: both stay.
    if (price == 0 || price == kGapDate)
        return price;
    // With unit 1000 a price of 3000 becomes 333, and inverting that gives 3003: because of the
    // truncation a second call need not restore the first price.
    return int32_t(1.0 / (double(price) / unit) * unit);
}

}  // namespace

DayRecordArray AllocateDayRecords(int count)
{
    if (count <= 0)
        return nullptr;
    // Exhausted memory gives null, which the callers test, instead of an exception. The trailing
    // () clears the records, which AlignTo counts on for its gaps.
    return DayRecordArray(new (std::nothrow) DayRecord[size_t(count)]());
}

OverlayStock::OverlayStock(IKLineCut* owner, uint16_t overlayNumber, const StockCode* stockCode)
    : number(overlayNumber), cut(owner)
{
    if (stockCode)
        code = *stockCode;
}

void OverlayStock::InstallRecords(DayRecordArray block, int32_t n)
{
    // Takes ownership and frees the old block. A null block forces the count to 0, so the count
    // never promises records that are not there.
    records = std::move(block);
    count = records ? n : 0;
}

void OverlayStock::FreeBlocks()
{
    records.reset();
    backup.reset();
    count = 0;
    backupCount = 0;
}

void OverlayStock::Clear()
{
    FreeBlocks();
    inUse = 0;
    requestPending = 0;
    // With 0 here the next merged quote counts as the first, and no trade is worked out against
    // the old total.
    lastVolume = 0;
    if (figure)
        figure->SetDataCount(0);
}

void OverlayStock::SaveBackup()
{
    if (count <= 0)
        return;
    backup = CopyDayRecords(records.get(), count);
    backupCount = backup ? count : 0;
}

void OverlayStock::RestoreBackup()
{
    if (backupCount <= 0 || !backup)
        return;
    // Installs a copy, so the same backup can be restored again later.
    InstallRecords(CopyDayRecords(backup.get(), backupCount), backupCount);
}

void OverlayStock::AppendOrReplaceLast(const DayRecord& record)
{
    // Only the newest record is compared, so an update of the running bar overwrites it. A new
    // date needs a block one longer, and if that fails the records stay as they were.
    if (count > 0 && records[count - 1].date == record.date) {
        records[count - 1] = record;
        return;
    }
    DayRecordArray block = AllocateDayRecords(count + 1);
    if (!block)
        return;
    if (count > 0)
        std::memcpy(block.get(), records.get(), sizeof(DayRecord) * size_t(count));
    block[count] = record;
    InstallRecords(std::move(block), count + 1);
}

// Gives one record for each of main's, so an index means the same date in both. With main dates 1,
// 2, 4 and own dates 2, 3, 4 the result is gap, 2, 4, and 3 is dropped. The binary search needs
// the own records sorted by date, with date as the first field of DayRecord.
void OverlayStock::AlignTo(const OverlayStock* main)
{
    if (!main || main->count <= 0 || count <= 0)
        return;
    try {
        DayRecordArray block = AllocateDayRecords(main->count);
        if (!block)
            return;
        RecordSortDesc desc;
        desc.base = records.get();
        desc.recordSize = sizeof(DayRecord);
        desc.keyOffset = 0;
        desc.keyType = SortKeyInt32;
        desc.first = 0;
        desc.last = count - 1;  // 32 bits: the search reaches every record
        for (int i = 0; i < main->count; ++i) {
            const int32_t date = main->records[i].date;
            const int32_t found = BinarySearchRecords(&desc, &date, 1);
            if (found >= 0)
                block[i] = records[found];
            else
                block[i].date = kGapDate;
        }
        InstallRecords(std::move(block), main->count);
    } catch (const std::exception&) {
        AfxMessageBox("Error!...");
    }
}

void OverlayStock::InvertPrices(int32_t unit)
{
    for (int i = 0; i < count; ++i) {
        DayRecord& r = records[i];
        for (int32_t* price : {&r.open, &r.high, &r.low, &r.close})
            *price = InvertPrice(*price, unit);
    }
}

bool OverlayStock::IsUpBar(int index) const
{
    if (!records || index < 0 || index >= count)
        return false;
    const DayRecord& bar = records[index];
    if (bar.close != bar.open)
        return bar.close > bar.open;
    // An unchanged bar takes its direction from the previous close; an equal close and the very
    // first bar count as up.
    return index == 0 || bar.close >= records[index - 1].close;
}

void OverlayStock::CopyDataFrom(const OverlayStock* other)
{
    if (!other || !cut)
        return;
    FreeBlocks();
    cut->LoadOverlayRecords(*this, other->records.get(), other->count);
}

int OverlayStock::LoadLocalHistory(const DayRequestParams* params, const OverlayStock* main)
{
    if (!params || !main)
        return 0;
    if (!GetMainDataManager() || !GetDiskDataSingleton())
        return 0;
    // The local request: type, request count 3, the three parameters, the code.
    uint8_t request[kHistoryBodyAt + sizeof(HistoryBody)]{};
    const uint16_t type = kLocalDayRequest;
    const int32_t requests = 3;
    std::memcpy(request, &type, sizeof type);
    std::memcpy(request + 4, &requests, sizeof requests);
    std::memcpy(request + 8, params->values, 3 * sizeof(int32_t));
    HistoryBody body{};
    std::memcpy(&body, params->values, std::min(sizeof body, sizeof params->values));
    // Set after the copy, which would otherwise put the caller's bytes over this overlay's code.
    body.code = code;
    std::memcpy(request + kHistoryBodyAt, &body, sizeof body);
    const DataBuffer* history = ReadLocalHistory(request, sizeof request, body, 0, 0);
    if (!history || history->Size() <= 0)
        return 0;
    // Size is used as a number of records, not of bytes.
    backup = CopyDayRecords(reinterpret_cast<const DayRecord*>(history->Data()), int(history->Size()));
    backupCount = backup ? int32_t(history->Size()) : 0;

    const int exRightsMode = OverlayExRightsMode(main->cut);
    RestoreBackup();
    const DataBuffer* adjusted = ReadLocalDataFile(records.get(), count, body, 0, exRightsMode);
    // On this path the records keep the unadjusted copy although 0 is returned.
    if (!adjusted || adjusted->Size() <= 0)
        return 0;
    const int n = int(adjusted->Size());
    InstallRecords(CopyDayRecords(reinterpret_cast<const DayRecord*>(adjusted->Data()), n), n);
    return 1;
}

std::string OverlayStock::GetName() const
{
    const StockCodeInfo* info = GetStockInfoByCode(&code, false);
    return info ? info->GetName() : std::string();
}

OverlayStock* FindOverlay(const OverlayList& overlays, const StockCode& code)
{
    // The whole struct is compared byte by byte, so two codes match only if unused bytes agree
    // too.
    for (const auto& overlay : overlays)
        if (overlay && std::memcmp(&overlay->code, &code, sizeof code) == 0)
            return overlay.get();
    return nullptr;
}

bool HasOverlayOf(const OverlayList& overlays, const StockCodeInfo& stock)
{
    return FindOverlay(overlays, stock.code) != nullptr;
}

bool IsOverlayNumberUsed(const OverlayList& overlays, uint16_t number)
{
    // Starts at 1, so the number of entry 0 never counts as used.
    for (size_t i = 1; i < overlays.size(); ++i)
        if (overlays[i] && overlays[i]->number == number)
            return true;
    return false;
}

void SetResumeTime(OverlayStock& overlay, int periodCode, int multiKind, int marketDate)
{
    if (!GetMainDataManager() || overlay.backupCount < 2 || !overlay.backup)
        return;
    const bool lastRecord = (periodCode >= kPeriod60Min && periodCode <= kPeriodMonth) ||
                            periodCode == kPeriod180Min || (periodCode == kPeriodMultiDay && multiKind == kMultiDays);
    // Periods from 60 minutes up resume at the last record, shorter ones at the one before it:
    // with 10 records that is index 9 or 8. With just two records the last is used for both.
    const int index = lastRecord || overlay.backupCount == 2 ? overlay.backupCount - 1 : overlay.backupCount - 2;
    const int32_t date = overlay.backup[index].date;
    if (periodCode == kPeriodMultiDay && multiKind == kMultiSeconds) {
        // Multi-second keys hold only the time of day, so the market date is put in front:
        // 20240315 and 93015 give 20240315093015, which needs 64 bits.
        const int64_t number = int64_t(marketDate) * 1000000 + date % 1000000;
        tm t{};
        t.tm_year = int(number / 10000000000LL) - 1900;
        t.tm_mon = int(number / 100000000 % 100) - 1;
        t.tm_mday = int(number / 1000000 % 100);
        t.tm_hour = int(number / 10000 % 100);
        t.tm_min = int(number / 100 % 100);
        t.tm_sec = int(number % 100);
        t.tm_isdst = -1;
        overlay.resumeTime = mktime(&t);
        return;
    }
    overlay.resumeTime = NumberToTime(uint32_t(date));
}

bool HasNetValue(uint16_t marketType, uint16_t kind)
{
    // The mask keeps the top four bits, so 0x110A gives 0x1000 and passes.
    return (marketType & kMarketClassMask) == kStockMarketClass && (kind == 4 || kind == 8);
}

bool IsStockKind3(uint16_t marketType, uint16_t kind)
{
    return (marketType & kMarketClassMask) == kStockMarketClass && kind == 3;
}
