#include "ExRights.h"

#include <DateTools.h>
#include <ServerSettings.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TradingSessions.h>
#include <TypedObject.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <unordered_map>

namespace {

constexpr size_t kExRightsHeaderBytes = 12;
constexpr size_t kBlockHeadBytes = 16;
constexpr size_t kCodeTextAt = 2;
constexpr size_t kCodeTextBytes = 6;
constexpr int32_t kEndMark = -1;

// The lists own their records; the order of codes is kept for the file.
struct ExRightTable {
    std::unordered_map<std::string, std::vector<std::unique_ptr<ExRightRecord>>> owned;
    std::unordered_map<std::string, ExRightList> lists;
    std::vector<std::string> order;

    ExRightList& ListOf(const std::string& code)
    {
        auto [it, added] = lists.try_emplace(code);
        if (added)
            order.push_back(code);
        return it->second;
    }
};

std::unique_ptr<ExRightTable>& Table()
{
    static std::unique_ptr<ExRightTable> table;
    return table;
}

int32_t LocalDateOf(int64_t time)
{
    const time_t t = static_cast<time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

template <class T>
bool ReadAt(const std::string& bytes, size_t offset, T& value)
{
    if (offset + sizeof value > bytes.size())
        return false;
    value = kx::ReadAt<T>(bytes.data(), offset);
    return true;
}

using ParsedLists = std::vector<std::pair<std::string, std::vector<ExRightRecord>>>;

// Stock blocks from offset 12 until an end mark where a block would start or
// the end of the data; a truncated file keeps what was read before its end.
ParsedLists ParseExRightFile(const std::string& bytes, int32_t& latestTime)
{
    ParsedLists lists;
    size_t at = kExRightsHeaderBytes;
    int32_t mark = 0;
    while (ReadAt(bytes, at, mark) && mark != kEndMark && at + kBlockHeadBytes <= bytes.size()) {
        const char* text = bytes.data() + at + kCodeTextAt;
        std::string code(text, strnlen(text, kCodeTextBytes));
        at += kBlockHeadBytes;
        std::vector<ExRightRecord> records;
        ExRightFileEntry entry;
        while (ReadAt(bytes, at, mark) && mark != kEndMark && ReadAt(bytes, at, entry)) {
            records.push_back(MakeExRightRecord(LocalDateOf(entry.time), entry.bonusRatio, entry.rightsRatio,
                                                entry.rightsPrice, entry.dividend));
            const int32_t time = entry.time;
            latestTime = std::max(latestTime, time);
            at += sizeof entry;
        }
        at += sizeof mark;
        lists.emplace_back(std::move(code), std::move(records));
    }
    return lists;
}

std::string SerializeTable()
{
    std::string bytes(kExRightsHeaderBytes, '\0');
    const ExRightTable* table = Table().get();
    for (const std::string& code : table ? table->order : std::vector<std::string>{}) {
        char head[kBlockHeadBytes]{};
        std::memcpy(head + kCodeTextAt, code.data(), std::min(code.size(), kCodeTextBytes));
        bytes.append(head, sizeof head);
        for (const ExRightRecord* r : table->lists.at(code)) {
            if (!r)
                continue;
            const ExRightFileEntry entry{static_cast<int32_t>(DateToTime(r->date)), r->bonusRatio, r->rightsRatio,
                                         r->rightsPrice, r->dividend};
            bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
        }
        bytes.append(reinterpret_cast<const char*>(&kEndMark), sizeof kEndMark);
    }
    return bytes;
}

bool IsMinuteStamp(int32_t date) { return date >= 100000000; }

// A minute bar's key counts its years from 2010, as the quote server packs it.
int32_t TradingDateOfStamp(int32_t stamp)
{
    if (!IsMinuteStamp(stamp))
        return 0;
    return (stamp / 100000000 + 2010) * 10000 + (stamp / 10000) % 10000;
}

int32_t ForwardPrice(int32_t price, double unit, const ExRightRecord& r)
{
    return static_cast<int32_t>(unit * ((price / unit + r.addend) / r.factor));
}

int32_t BackwardPrice(int32_t price, double unit, const ExRightRecord& r)
{
    return static_cast<int32_t>(unit * (price / unit * r.factor - static_cast<double>(r.rightsRatio) * r.rightsPrice +
                                        r.dividend));
}

void ScaleQuantities(DayRecord& record, const ExRightRecord& r)
{
    record.amount = static_cast<int32_t>(record.amount * static_cast<double>(r.factor));
    record.volume = static_cast<uint32_t>(record.volume * static_cast<double>(r.factor));
}

// The week or month record that holds the ex-rights day.
bool InPeriodOf(const DayRecord& record, const ExRightRecord& r, int period)
{
    return (period == kWeekPeriod && IsSameWeek(record.date, r.date)) ||
           (period == kMonthPeriod && record.date / 100 == r.date / 100);
}

void Attach(DayRecord& record, ExRightRecord* r, LinkedItemArray& target)
{
    record.flags |= kExRightMarkFlags;
    LinkedItem* chain = ExtensionChainOf(record, target);
    if (!chain) {
        chain = target.AddChain();
        record.reserved36 = target.GetCount();  // the chain's index + 1
    }
    if (LinkedItem* node = chain ? chain->GetNext(1) : nullptr)
        node->value = r;
}

void Unmark(DayRecord& record, LinkedItemArray& target)
{
    record.flags &= ~0x0080;
    if (LinkedItem* chain = ExtensionChainOf(record, target))
        if (LinkedItem* node = chain->GetNext(1))
            node->value = nullptr;
}

}  // namespace

ExRightRecord MakeExRightRecord(int32_t date, float bonusRatio, float rightsRatio, float rightsPrice, float dividend)
{
    ExRightRecord r{};
    r.kind = kExRightEvent;
    r.date = date;
    r.factor = static_cast<float>(static_cast<double>(rightsRatio) + bonusRatio + 1.0);
    if (r.factor == 0)
        r.factor = 1;
    r.addend = rightsPrice * rightsRatio - dividend;
    r.bonusRatio = bonusRatio;
    r.rightsRatio = rightsRatio;
    r.rightsPrice = rightsPrice;
    r.dividend = dividend;
    return r;
}

std::string DefaultExRightPath() { return GetSysPath(SysPathSetting) + "default.PWR"; }

void ClearExRightData(bool deleteTable)
{
    if (deleteTable)
        Table().reset();
    else if (Table())
        *Table() = ExRightTable{};
}

void ReplaceExRightTable(ParsedLists lists)
{
    auto table = std::make_unique<ExRightTable>();
    for (auto& [code, records] : lists) {
        if (table->lists.count(code))
            continue;  // a code keeps its first list
        ExRightList& list = table->ListOf(code);
        auto& owned = table->owned[code];
        for (const ExRightRecord& r : records) {
            owned.push_back(std::make_unique<ExRightRecord>(r));
            list.push_back(owned.back().get());
        }
    }
    Table() = std::move(table);
}

int LoadExRightFile(const std::string& path)
{
    const std::string defaultPath = DefaultExRightPath();
    if (kx::CompareNoCase(path, defaultPath) == 0) {
        kx::ReplaceFileAtomically(defaultPath, SerializeTable());
        return 0;
    }
    std::string bytes;
    if (!kx::ReadWholeFile(path.empty() ? defaultPath : path, bytes) || bytes.size() <= kExRightsHeaderBytes)
        return 0;  // the table and the default file stay as they were
    int32_t latestTime = 0;
    ReplaceExRightTable(ParseExRightFile(bytes, latestTime));
    if (!path.empty())
        kx::ReplaceFileAtomically(defaultPath, bytes);
    if (latestTime != 0)
        WritePrivateProfileString("LastUpdated", "exright.dat", std::to_string(LocalDateOf(latestTime)).c_str(),
                                  GetApplicationProfilePath().c_str());
    return static_cast<int>(Table()->lists.size());
}

const ExRightList* GetExRightList(const StockCode* code)
{
    if (!Table() || !code)
        return nullptr;
    return &Table()->ListOf(code->GetCodeString());
}

int CopyExRightList(const StockCode* code, ExRightList& out)
{
    out.clear();
    const ExRightList* list = GetExRightList(code);
    if (!list)
        return 0;
    out = *list;
    return static_cast<int>(out.size());
}

int CopyExRightListOf(const StockCode* code, ExRightList& out) { return CopyExRightList(code, out); }

int ApplyExRights(DayRecord* records, int count, const StockCode* code, int mode)
{
    if (!records || !code || mode == 0 || !Table())
        return -1;
    const ExRightList* list = GetExRightList(code);
    const int unit = GetPriceUnit(code->marketType);
    const int adjust = mode == 1 ? kForwardExRights : mode;
    for (int i = 0; i < count; ++i)
        AdjustRecord(&records[i], *list, adjust, unit, nullptr, 6);
    return count;
}

int AdjustRecord(DayRecord* record, const ExRightList& list, int mode, int unit, LinkedItemArray* attachTarget,
                 int period)
{
    if (!record)
        return 1;
    const double u = unit > 0 ? unit : 1;
    const int32_t c = TradingDateOfStamp(record->date);
    const bool dayBased = record->date < 99999999;
    bool attached = false;
    const auto attach = [&](ExRightRecord* r) {
        if (attachTarget && r->date == record->date) {
            Attach(*record, r, *attachTarget);
            attached = true;
        }
    };

    if (mode & kForwardExRights) {
        for (ExRightRecord* r : list) {
            if (!r)
                continue;
            if (r->kind == kExRightEvent && dayBased && record->date >= r->date && InPeriodOf(*record, *r, period)) {
                record->open = ForwardPrice(record->open, u, *r);
                record->high = ForwardPrice(record->high, u, *r);
            }
            if (r->kind == kExRightEvent && (record->date < r->date || (c > 0 && c < r->date))) {
                for (int32_t* price : {&record->open, &record->high, &record->low, &record->close})
                    *price = ForwardPrice(*price, u, *r);
                if (record->extraPrice != kNoExtraPrice)
                    record->extraPrice = ForwardPrice(record->extraPrice, u, *r);
                ScaleQuantities(*record, *r);
                continue;
            }
            attach(r);
        }
    } else if (mode & kBackwardExRights) {
        for (ExRightRecord* r : list) {
            if (!r)
                continue;
            if (r->kind == kExRightEvent && ((c == 0 && record->date >= r->date) || c >= r->date)) {
                if (dayBased && InPeriodOf(*record, *r, period)) {
                    record->low = BackwardPrice(record->low, u, *r);
                    record->close = BackwardPrice(record->close, u, *r);
                } else {
                    for (int32_t* price : {&record->open, &record->high, &record->low, &record->close})
                        *price = BackwardPrice(*price, u, *r);
                    ScaleQuantities(*record, *r);
                }
            }
            attach(r);
        }
    } else {
        if (!attachTarget)
            return 1;
        for (ExRightRecord* r : list) {
            if (r && r->date == record->date) {
                Attach(*record, r, *attachTarget);
                return 1;
            }
        }
    }
    if (attachTarget && !attached)
        Unmark(*record, *attachTarget);
    return 1;
}

LinkedItem* ExtensionChainOf(const DayRecord& record, const LinkedItemArray& attachTarget)
{
    return record.reserved36 > 0 ? attachTarget.GetAt(record.reserved36 - 1) : nullptr;
}

int IsSameWeek(int32_t date1, int32_t date2)
{
    if (date1 == date2)
        return 1;
    const time_t earlier = DateToTime(std::min(date1, date2));
    const time_t later = DateToTime(std::max(date1, date2));
    std::tm a{}, b{};
    localtime_r(&earlier, &a);
    localtime_r(&later, &b);
    // Whole calendar days, whatever a change of daylight saving does.
    const int64_t days = std::llround(std::difftime(later, earlier) / 86400.0);
    if (days >= 5)
        return 0;
    return a.tm_wday + days == b.tm_wday ? 1 : 0;
}
