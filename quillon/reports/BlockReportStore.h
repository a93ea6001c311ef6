// The hot-block ranking's stored results: one record per block with the
// block's result map, stamped with the moment of the last save and written
// to Setting\BlockReport.dat, so that results younger than an hour are shown
// again without asking the server.
#pragma once

#include "AnalysisResults.h"

#include <MarketRecords.h>
#include <SharedRecordHelpers.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CGridReportAnalysisBase;

// A block and its results. The result map belongs to the report's results,
// never to the record.
struct BlockReportRecord {
    StockCodeInfoEx block;
    StockResultMap* results = nullptr;
};

class BlockReportStore {
public:
    static constexpr int kFreshMinutes = 60;

    BlockReportStore();
    ~BlockReportStore();
    BlockReportStore(const BlockReportStore&) = delete;
    BlockReportStore& operator=(const BlockReportStore&) = delete;

    // The report whose results the records' maps are; null for none.
    void SetOwner(CGridReportAnalysisBase* owner) { m_owner = owner; }

    // Kind 1001, a non-negative second reserved value, saved within the
    // hour and at least one record.
    bool IsFresh() const;
    bool IsFreshAt(int today, int now) const;
    // Saved on another day, or (now - saved) in hhmmss ÷ 100 reaches the
    // minutes in hhmm terms.
    bool IsStale(int minutes) const;

    // The block's record takes the map; a missing record is made from the
    // block. 0 when there is no block.
    int SetRecordCells(const StockCodeInfo* block, StockResultMap* results);
    BlockReportRecord* FindRecord(const StockCodeInfo* block);
    // The records go; their maps stay with the report.
    void ClearRecords();
    size_t RecordCount() const { return m_records.size(); }

    // The file's layout, header first. Writing stamps nothing: the caller
    // sets the moment before.
    void Write(CArchive& ar);
    // Replaces the records with the file's; a damaged file throws and
    // leaves no record. Results of blocks the stock table does not know are
    // read and dropped.
    void Read(CArchive& ar);
    // Kind 1001, today, now, both reserved values 0.
    void Stamp();

    BlockReportData header;
    std::vector<int32_t> integers;

private:
    // The record's map, else the owner's map of the record's block (which
    // becomes a row of the report); null when neither exists.
    StockResultMap* ResultsOf(BlockReportRecord& record);

    std::map<std::string, std::unique_ptr<BlockReportRecord>> m_records;
    CGridReportAnalysisBase* m_owner = nullptr;
};
