/*
 * Keeps the ranking's results per block and moves them to and from an archive. Records are keyed
 * by code string and only point at result maps that the owning report holds; ResultsOf fetches a
 * missing map from the owner through the block's name. Write and Read therefore both reach into
 * the owner, which must be set before Read for the stored results to land anywhere. Stamp sets the
 * header that IsFreshAt later judges.
 */
#include "BlockReportStore.h"

#include "GridReportAnalysisBase.h"

#include <DateTools.h>
#include <StockManager.h>

#include <kxplat/Archive.h>

#include <algorithm>
#include <cstring>

namespace blockstore {

constexpr size_t kPinyinBytes = sizeof(StockCodeInfo::pinyin);

// A fixed field of a record takes at most its size of the text, without a
// terminator when the text fills it.
template <size_t N>
void CopyIntoField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

template <size_t N>
std::string StoredFieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

void WriteResults(CArchive& ar, const StockResultMap* results)
{
    // A record without a map is written with count 0, which keeps the layout readable.
    const auto& entries = results ? results->Entries() : std::map<int32_t, ResultText>{};
    ar << int32_t(entries.size());
    for (const auto& [field, entry] : entries)
        ar << field << entry.isText << entry.number << entry.unit;
}

// A record as the file holds it, read completely before anything changes.
struct StoredRecord {
    std::unique_ptr<BlockReportRecord> record;
    std::vector<std::pair<int32_t, ResultText>> results;
};

StoredRecord ReadRecord(CArchive& ar)
{
    StoredRecord stored;
    stored.record = std::make_unique<BlockReportRecord>();
    StockCodeInfoEx& block = stored.record->block;
    std::string code, name, pinyin;
    // The order must match Write: market type, code, name, pinyin, then the counted results.
    ar >> block.code.marketType >> code >> name >> pinyin;
    CopyIntoField(block.code.code, code);
    CopyIntoField(block.longName, name);
    CopyIntoField(block.pinyin, pinyin);
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
        int32_t field = 0;
        ResultText entry;
        ar >> field >> entry.isText >> entry.number >> entry.unit;
        stored.results.emplace_back(field, std::move(entry));
    }
    return stored;
}

}  // namespace blockstore

using namespace blockstore;

BlockReportStore::BlockReportStore() = default;

BlockReportStore::~BlockReportStore()
{
    ClearRecords();
    m_owner = nullptr;
}

bool BlockReportStore::IsFresh() const { return IsFreshAt(GetTodayDate(), GetNowTime()); }

bool BlockReportStore::IsFreshAt(int today, int now) const
{
    return header.kind == BlockReportData::kCurrentKind && header.further[1] >= 0 &&
           !header.IsTimeElapsedAt(kFreshMinutes, today, now) && !m_records.empty();
}

bool BlockReportStore::IsStale(int minutes) const { return header.IsTimeElapsed(minutes) != FALSE; }

void BlockReportStore::Stamp()
{
    header.kind = BlockReportData::kCurrentKind;
    header.date = GetTodayDate();
    header.time = GetNowTime();
    header.further[0] = header.further[1] = 0;
}

int BlockReportStore::SetRecordCells(const StockCodeInfo* block, StockResultMap* results)
{
    if (!block)
        return 0;
    // operator[] leaves an empty slot for a new code, filled just below. An existing record keeps
    // its block and only changes its map; null is accepted and looked up later by ResultsOf.
    std::unique_ptr<BlockReportRecord>& record = m_records[block->code.GetCodeString()];
    if (!record) {
        record = std::make_unique<BlockReportRecord>();
        record->block.CopyFrom(block);
    }
    record->results = results;
    return 1;
}

BlockReportRecord* BlockReportStore::FindRecord(const StockCodeInfo* block)
{
    if (!block)
        return nullptr;
    const auto found = m_records.find(block->code.GetCodeString());
    return found == m_records.end() ? nullptr : found->second.get();
}

void BlockReportStore::ClearRecords()
{
    for (auto& [code, record] : m_records)
        record->results = nullptr;
    m_records.clear();
}

StockResultMap* BlockReportStore::ResultsOf(BlockReportRecord& record)
{
    // The map found is remembered in the record, so the owner is asked once. With no owner, or
    // none found, the pointer stays null and the next call tries again.
    if (!record.results && m_owner)
        record.results = m_owner->AddResultStock(GetStockEx(StoredFieldText(record.block.longName).c_str(), LookupByName));
    return record.results;
}

void BlockReportStore::Write(CArchive& ar)
{
    ar << header.kind << header.date << header.time << header.further[0] << header.further[1];
    ar << int32_t(integers.size());
    for (const int32_t value : integers)
        ar << value;
    ar << int32_t(m_records.size());
    for (auto& [code, record] : m_records) {
        // The name is cut at its terminator but the pinyin goes out at full field size, zeros
        // included; CopyIntoField takes either form back.
        ar << record->block.code.marketType << record->block.code.GetCodeString()
           << StoredFieldText(record->block.longName) << std::string(record->block.pinyin, kPinyinBytes);
        // May add a row to the owner's results, so writing is not free of side effects.
        WriteResults(ar, ResultsOf(*record));
    }
}

void BlockReportStore::Read(CArchive& ar)
{
    // Old records go first. All input is then read into locals, so an exception midway leaves the
    // store without records but with its former header and integers, and the owner's results
    // untouched.
    ClearRecords();
    BlockReportData read;
    ar >> read.kind >> read.date >> read.time >> read.further[0] >> read.further[1];
    int32_t count = 0;
    ar >> count;
    // Values are taken one by one: a count the file cannot hold ends at its end.
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        ar >> value;
        values.push_back(value);
    }
    ar >> count;
    std::vector<StoredRecord> records;
    for (int32_t i = 0; i < count; ++i)
        records.push_back(ReadRecord(ar));

    header = read;
    integers = std::move(values);
    for (StoredRecord& stored : records) {
        BlockReportRecord& record = *stored.record;
        // Entries merge into the owner's map: fields the file lacks keep their values.
        if (StockResultMap* results = ResultsOf(record))
            for (const auto& [field, entry] : stored.results)
                results->SetEntry(field, entry.number, entry.unit, entry.isText != 0);
        m_records[record.block.code.GetCodeString()] = std::move(stored.record);
    }
}
