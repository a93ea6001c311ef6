// The records of background formula calculations that cross between the
// formula library's dialogs and the program's calculation threads: the job
// request, the rows the threads report with "Compile Data", the alarm run
// entries and hits, and the system test's one-stock request. They live in
// memory only and are passed by pointer within one process, so pointer
// fields are native pointers.
#pragma once

#include "ExpNode.h"
#include "SeriesValue.h"

#include <DayRecord.h>
#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CArchive;
class CFunExpresion;
class UnionCondition;
class UnionItem;
class ColumnFormulaSet;

// "Compile Data" codes of the calculation threads' reports.
enum CalcReportCode : WPARAM {
    kCalcRow = 4,
    kCalcEnd = 5,
    kCalcAnalysisRow = 15,
    kCalcRefused = 18,
    kCalcAlarmHit = 27,
    kCalcColumnTable = 30,
};

// Procedure and option bits of CalcRequest::flags.
enum CalcRequestFlags : uint16_t {
    kCalcExRightsMode = 0x0020,  // handed to the history reader
    kCalcMarkHits = 0x0040,      // keep the first group's hits per stock
    kCalcEndByLowerBound = 0x0080,
    kCalcSingleCondition = 0x0100,
    kCalcConditionSet = 0x0200,
    kCalcRanking = 0x0400,
    kCalcHistoryMode = 0x1000,
    kCalcBlockReport = 0x2000,
    kCalcBlockAnalysis = 0x4000,
    kCalcBatchSelection = 0x8000,
};

// An extra report column: a built-in call whose argument nodes the column
// owns. The block report appends one data-source node per block.
class ColumnFormula {
public:
    ColumnFormula() = default;
    ColumnFormula(const ColumnFormula&) = delete;
    ColumnFormula& operator=(const ColumnFormula&) = delete;
    ~ColumnFormula();

    // Copies id, name, function, flags and a private copy of every node.
    void CopyFrom(const ColumnFormula& other);

    int32_t id = -1;
    std::string name;
    CFunExpresion* function = nullptr;  // an entry of the function map, not owned
    std::vector<ExpNode*> nodes;        // owned trees
    uint32_t flags = 0;
};

// The extra columns of a report run; the ranking also names indicator
// formulas through condition items.
struct CalcColumns {
    std::vector<ColumnFormula*> columns;
    std::vector<const UnionItem*> items;
};

// One block of a block report: its own code, its name (which finds its
// record in the block market) and its member stocks.
struct CalcBlock {
    StockCode code{};
    std::string name;
    std::vector<const StockCodeInfo*> stocks;
};
struct CalcBlockList {
    std::vector<const CalcBlock*> blocks;
};
// Code text -> the program's quote record of the stock (the record the block
// statistics read).
using StockEntryMap = std::unordered_map<std::string, const void*>;

struct CalcRequest {
    uint16_t flags = 0;
    const void* blockList = nullptr;          // the stock range; the host makes the stock list of it
    const char* name = nullptr;
    UnionItem* formula = nullptr;             // flag 0x0100
    // Flag 0x0200 and alarms: a UnionCondition; the block report: a
    // CalcBlockList; the block analysis: a UnionCondition of analysis groups.
    const void* conditions = nullptr;
    int32_t endDate = 0;                      // YYYYMMDD
    int32_t startDate = 0;                    // YYYYMMDD, 0 = from the first bar
    const CalcColumns* columns = nullptr;
    const StockEntryMap* codeMap = nullptr;   // the block report's, in the end date's place

    const UnionCondition* Conditions() const { return static_cast<const UnionCondition*>(conditions); }
    const CalcBlockList* Blocks() const { return static_cast<const CalcBlockList*>(conditions); }
};

// The list of column sets a report row points to.
using ColumnSetList = std::vector<ColumnFormulaSet*>;

// Row of code 4 of the condition selection.
struct SelectionHit {
    double value = kInvalidValue;
    const ColumnSetList* columnSets = nullptr;
    const StockCodeInfo* stock = nullptr;
    const std::vector<const StockCodeInfo*>* passing = nullptr;
};
struct SelectionRow {
    int32_t reserved[4] = {};
    int32_t hitCount = 0;
    const StockCodeInfo* stock = nullptr;
    int32_t stockCount = 0;
    int32_t stockIndex = 0;
    const SelectionHit* hit = nullptr;  // null when the stock did not pass
    int32_t stockCount2 = 0;
};

// Row of code 4 of the batch selection, the block report and the ranking.
struct ReportResult {
    double value = kInvalidValue;
    const ColumnSetList* columnSets = nullptr;
    const StockCodeInfo* stock = nullptr;
};
struct ReportRow {
    int32_t reserved[4] = {};
    int32_t passCount = 0;
    int32_t reserved5 = 0;
    int32_t count = 0;
    int32_t index = 0;
    const ReportResult* result = nullptr;
};

// Row of code 15 of the block analysis.
struct AnalysisRow {
    int32_t index = 0;
    std::vector<double> values;
};

// Code 30: the column table of a set, as AssignColumnIds (first id -1) and
// AddColumnIds send it.
struct ColumnTableRecord {
    const ColumnFormulaSet* set = nullptr;
    int32_t nextId = 0;
    int32_t firstId = -1;
    int32_t lastId = -1;
};

// One job of the alarm manager's run list.
struct AlarmRunEntry {
    CalcRequest* request = nullptr;
    std::vector<const StockCodeInfo*> stocks;
    int32_t enabled = 1;
    int32_t passCount = 0;
    int32_t firstGroup = 0;  // written by the alarm worker
    int32_t endGroup = 0;
    int32_t periodSeconds = 1;
    std::string soundFile;
};

struct AlarmHit {
    int32_t time = 0;  // MMDDhhmm
    StockCode stock{};
    std::string description;
    std::string conditionName;
    std::vector<double> averages;
    int32_t conditionIndex = -1;
    uint16_t flags = 1;
    const AlarmRunEntry* job = nullptr;  // the host's; never saved

    // "MM-DD hh:mm"; the time carries no year.
    std::string FormatTime() const;
    // One hit of the alarm manager's hit file; writing clears the unread bit.
    void Serialize(CArchive& ar);
};

// The system test's three output series.
struct ExchOutputLines {
    struct Line {
        int32_t count = 0;
        SeriesValue* values = nullptr;
    };
    int32_t reserved = 0;
    int32_t capacity = 0;
    Line lines[3];
};

struct ExchCalcRequest {
    const StockCode* stock = nullptr;
    CExpression* formula = nullptr;
    std::string lineName;
    std::string value1Text;
    std::string value2Text;
    int32_t endDate = 0;
    int32_t beginDate = 0;
    int32_t capacity = 0;
    int32_t barBufferSize = 0;
    int32_t seriesSelector = 0;  // handed to the data source, 0 = all series
    int32_t period = 6;
    const DayRecord* bars = nullptr;  // out: the first bar of the test
    ExchOutputLines* lines = nullptr;
    int32_t dataOption = 0;      // the history reader's mode
};
