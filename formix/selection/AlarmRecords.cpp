#include "AlarmRecords.h"

#include <MarketRecords.h>
#include <RunLog.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>

#include <algorithm>
#include <cstring>

int32_t AlarmRunning = 0;
int32_t AlarmCalcPeriod = 5;

namespace alarm_records {

constexpr int32_t kObjectPresent = 1;
constexpr size_t kAlarmCodeChars = 6;

const StockCodeInfo* ResolveStock(const std::string& codeText, uint16_t marketType)
{
    StockCode code{};
    code.marketType = marketType;
    std::memcpy(code.code, codeText.data(), std::min(codeText.size(), kAlarmCodeChars));
    return reinterpret_cast<const StockCodeInfo*>(SendCompileData(kAlarmCodeFindStock, reinterpret_cast<LPARAM>(&code)));
}

template <typename T>
void SerializeObject(CArchive& ar, std::unique_ptr<T>& object)
{
    if (!object)
        object = std::make_unique<T>();
    object->Serialize(ar);
}

// Runs `read` over the whole byte image; any fault leaves `damaged` set.
template <typename Read>
bool ParseArchive(const std::string& bytes, Read read)
{
    try {
        CMemFile memory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), UINT(bytes.size()));
        CArchive ar(&memory, CArchive::load);
        read(ar);
        return true;
    } catch (const std::exception& error) {
        WriteRunLog(std::string("Damaged alarm file: ") + error.what());
        return false;
    }
}

template <typename Write>
std::string FormatArchive(Write write)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        write(ar);
        ar.Close();
    }
    return std::string(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
}

int32_t ReadCount(CArchive& ar, ULONGLONG leastBytesEach)
{
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckAvailable(ULONGLONG(count), leastBytesEach);
    return count;
}

}  // namespace alarm_records



std::string DefaultAlarmSoundFile() { return GetSysPath(SysPathSetting) + "AlarmSound.wav"; }

AlarmCondition::AlarmCondition() : soundFile(DefaultAlarmSoundFile()) {}

bool AlarmCondition::SetUnion(std::unique_ptr<UnionCondition> condition)
{
    if (!condition)
        return false;
    combination = std::move(condition);
    return true;
}

bool AlarmCondition::SetItem(std::unique_ptr<UnionItem> newItem)
{
    if (!newItem)
        return false;
    item = std::move(newItem);
    return true;
}

void AlarmCondition::Clear()
{
    stocks.clear();
    combination.reset();
    item.reset();
}

const void* AlarmCondition::WatchedObject() const
{
    return kind == kCombination ? static_cast<const void*>(combination.get()) : static_cast<const void*>(item.get());
}

void AlarmCondition::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << name << block << flags << AlarmCalcPeriod << hitCount << soundFile << int32_t(stocks.size());
        for (const StockCodeInfo* stock : stocks)
            ar << stock->code.GetCodeString() << stock->code.marketType;
        ar << kind;
        if (!WatchedObject()) {
            ar << int32_t(0);
            return;
        }
        ar << alarm_records::kObjectPresent;
        if (kind == kCombination)
            combination->Serialize(ar);
        else
            item->Serialize(ar);
        return;
    }
    int32_t period = 0;
    ar >> name >> block >> flags >> period >> hitCount >> soundFile;
    AlarmCalcPeriod = period;
    const int32_t stockCount = alarm_records::ReadCount(ar, 3);  // a code text and a market type
    stocks.clear();
    for (int32_t i = 0; i < stockCount; ++i) {
        std::string code;
        uint16_t marketType = 0;
        ar >> code >> marketType;
        if (const StockCodeInfo* stock = alarm_records::ResolveStock(code, marketType))
            stocks.push_back(stock);
    }
    int32_t present = 0;
    ar >> kind >> present;
    if (present != alarm_records::kObjectPresent)
        return;
    if (kind == kCombination)
        alarm_records::SerializeObject(ar, combination);
    else
        alarm_records::SerializeObject(ar, item);
}

AlarmConditionFile ParseAlarmConditions(const std::string& bytes)
{
    AlarmConditionFile file;
    AlarmConditionList read;
    const bool whole = alarm_records::ParseArchive(bytes, [&](CArchive& ar) {
        const int32_t count = alarm_records::ReadCount(ar, 1);
        for (int32_t i = 0; i < count; ++i) {
            auto condition = std::make_unique<AlarmCondition>();
            condition->Serialize(ar);
            read.push_back(std::move(condition));
        }
    });
    file.state = whole ? AlarmFileState::kRead : AlarmFileState::kDamaged;
    if (whole)
        file.conditions = std::move(read);
    return file;
}

std::string FormatAlarmConditions(const AlarmConditionList& conditions)
{
    return alarm_records::FormatArchive([&](CArchive& ar) {
        ar << int32_t(conditions.size());
        for (const auto& condition : conditions)
            condition->Serialize(ar);
    });
}

AlarmInfoFile ParseAlarmInfo(const std::string& bytes)
{
    AlarmInfoFile file;
    uint16_t options = kAlarmInitialOptions;
    AlarmHitList read;
    const bool whole = alarm_records::ParseArchive(bytes, [&](CArchive& ar) {
        ar >> options;
        if (!(options & kAlarmSaveHits))
            return;
        const int32_t count = alarm_records::ReadCount(ar, 1);
        for (int32_t i = 0; i < count; ++i) {
            auto hit = std::make_unique<AlarmHit>();
            hit->Serialize(ar);
            read.push_back(std::move(hit));
        }
    });
    file.state = whole ? AlarmFileState::kRead : AlarmFileState::kDamaged;
    if (whole) {
        file.options = options;
        file.hits = std::move(read);
    }
    return file;
}

std::string FormatAlarmInfo(uint16_t options, const AlarmHitList& hits)
{
    return alarm_records::FormatArchive([&](CArchive& ar) {
        ar << options;
        if (!(options & kAlarmSaveHits))
            return;
        ar << int32_t(hits.size());
        for (const auto& hit : hits)
            hit->Serialize(ar);
    });
}

AlarmConditionFile ReadAlarmConditions(const std::string& path)
{
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes))
        return {};
    return ParseAlarmConditions(bytes);
}

AlarmInfoFile ReadAlarmInfo(const std::string& path)
{
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes))
        return {};
    return ParseAlarmInfo(bytes);
}

bool WriteAlarmFile(const std::string& path, const std::string& bytes, AlarmFileState& state)
{
    if (state == AlarmFileState::kDamaged && kx::FileExists(path)) {
        const std::string kept = path + ".bad";
        if (!kx::MovePath(path, kept, true))
            return false;  // never overwrite what could not be kept
        WriteRunLog("Damaged alarm file kept as " + kept);
    }
    if (!kx::ReplaceFileAtomically(path, bytes))
        return false;
    state = AlarmFileState::kRead;
    return true;
}
