// Formula alarms: the alarm condition and the two files the alarm manager
// keeps in the settings folder, AlarmCondition.dat (the conditions) and
// AlarmInfo.dat (the option word and the saved hits).
#pragma once

#include <CalcRecords.h>
#include <UnionCondition.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class StockCodeInfo;

// Started alarms; the one calculation period of every run entry, in seconds.
extern int32_t AlarmRunning;
extern int32_t AlarmCalcPeriod;

enum AlarmConditionFlags : uint16_t {
    kAlarmWatchBlock = 0x0001,
    kAlarmSound = 0x0002,
    kAlarmPopUp = 0x0004,
    kAlarmKeepWatching = 0x0008,
    kAlarmActivated = 0x4000,
    kAlarmWatching = 0x8000,
};
constexpr uint16_t kAlarmInitialFlags = 0xC04E;

enum AlarmOptionBits : uint16_t {
    kAlarmSaveHits = 0x0001,
    kAlarmSharedSound = 0x0002,
};
constexpr uint16_t kAlarmInitialOptions = 3;

// The host's "Compile Data" code that resolves a StockCode to its record.
constexpr WPARAM kAlarmCodeFindStock = 19;

// The settings folder + "AlarmSound.wav".
std::string DefaultAlarmSoundFile();

class AlarmCondition {
public:
    enum Kind : int32_t { kCombination = 0, kSingleItem = 1 };

    AlarmCondition();
    AlarmCondition(const AlarmCondition&) = delete;
    AlarmCondition& operator=(const AlarmCondition&) = delete;

    // Take ownership; a null argument changes nothing.
    bool SetUnion(std::unique_ptr<UnionCondition> condition);
    bool SetItem(std::unique_ptr<UnionItem> item);
    void CopyStocksTo(std::vector<const StockCodeInfo*>& out) const { out = stocks; }
    void CopyStocksFrom(const std::vector<const StockCodeInfo*>& in) { stocks = in; }
    void Clear();
    // Reading resolves each stock through the host and drops the ones it no
    // longer knows; it stores the entry's period in AlarmCalcPeriod.
    void Serialize(CArchive& ar);

    std::string name;
    std::vector<const StockCodeInfo*> stocks;  // the host's records
    std::string block;
    uint16_t flags = kAlarmInitialFlags;
    int32_t hitCount = 0;
    std::string soundFile;
    std::unique_ptr<UnionCondition> combination;  // used when kind is 0
    std::unique_ptr<UnionItem> item;              // used when kind is 1
    int32_t kind = kSingleItem;

    bool Is(uint16_t flag) const { return (flags & flag) != 0; }
    const void* WatchedObject() const;
};

using AlarmConditionList = std::vector<std::unique_ptr<AlarmCondition>>;
using AlarmHitList = std::vector<std::unique_ptr<AlarmHit>>;

enum class AlarmFileState {
    kMissing,
    kRead,
    kDamaged,  // nothing of it was taken; it is kept as "<path>.bad" before the next save
};

struct AlarmConditionFile {
    AlarmFileState state = AlarmFileState::kMissing;
    AlarmConditionList conditions;
};
struct AlarmInfoFile {
    AlarmFileState state = AlarmFileState::kMissing;
    uint16_t options = kAlarmInitialOptions;
    AlarmHitList hits;
};

AlarmConditionFile ParseAlarmConditions(const std::string& bytes);
std::string FormatAlarmConditions(const AlarmConditionList& conditions);
AlarmInfoFile ParseAlarmInfo(const std::string& bytes);
// Clears the unread bit of every hit written.
std::string FormatAlarmInfo(uint16_t options, const AlarmHitList& hits);

AlarmConditionFile ReadAlarmConditions(const std::string& path);
AlarmInfoFile ReadAlarmInfo(const std::string& path);
// Replaces the file through a temporary file; a file read as damaged is
// first kept beside it as "<path>.bad".
bool WriteAlarmFile(const std::string& path, const std::string& bytes, AlarmFileState& state);
