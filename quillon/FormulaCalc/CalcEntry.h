// The records of one formula or condition item during a background
// calculation run (CalcEntry), their grouping (CalcGroup), the extra report
// columns (ColumnFormulaSet), formula resolution and evaluation into output
// lines, the loading of a stock's history, and the searches on day records.
#pragma once

#include <CalcRecords.h>
#include <Expression.h>
#include <FormulaLine.h>
#include <MarketRecords.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CalcWorker;
class CExpValue;
class DataBuffer;
struct DayRecord;

inline constexpr int32_t kFirstColumnId = 11324;  // the counter at program start
inline constexpr int32_t kReportColumnId = 11364; // every report run starts here

// A hit: the bar's date (or a value) and the bar index; (-1, -1) for a
// stock-information item.
struct HitPair {
    int32_t first = 0;
    int32_t second = 0;
    bool operator==(const HitPair&) const = default;
};
inline constexpr HitPair kInfoHit{-1, -1};

#pragma pack(push, 1)
// The 44-byte history request of the local store: head, count word, the
// history body and the series selector.
struct HistoryRequest {
    uint16_t type = 0;
    uint8_t head[14] = {};
    int16_t count = 0;
    uint16_t option = 0;
    int16_t units = 0;
    uint16_t skip = 0;
    uint8_t unused[4] = {};
    uint16_t wanted = 0;
    uint16_t periodCode = 0;
    StockCode code{};
    int32_t seriesSelector = 0;
};
#pragma pack(pop)
static_assert(sizeof(HistoryRequest) == 44);

class ColumnFormulaSet {
public:
    struct ColumnName {
        int32_t id;
        std::string name;
    };

    void AddColumn(int32_t id, const std::string& name);
    void SetValue(int32_t id, double value);
    void SetText(int32_t id, const std::string& text);
    // Every stored double becomes the invalid value, every text empty.
    void ResetValues();
    void Clear();

    // The invalid value when the column has no value.
    double GetValue(int32_t id) const;
    std::string GetText(int32_t id) const;
    const std::vector<ColumnName>& Columns() const { return m_columns; }

    int32_t counter = 0;

private:
    std::vector<ColumnName> m_columns;
    std::map<int32_t, double> m_values;
    std::map<int32_t, std::string> m_texts;
};

class CalcEntry {
public:
    CalcEntry() = default;
    explicit CalcEntry(UnionItem* conditionItem) : item(conditionItem) {}
    CalcEntry(const CalcEntry&) = delete;
    CalcEntry& operator=(const CalcEntry&) = delete;

    // Fills the history request from a period type 1-10; other types leave
    // it zeroed.
    void SetPeriod(int periodType);
    void AddHit(int32_t first, int32_t second) { hits.push_back({first, second}); }
    // One line per variable of the formula, each n values long.
    void PrepareLines(int32_t n);

    UnionItem* item = nullptr;  // not owned
    FormulaLine* lineA = nullptr;
    FormulaLine* lineB = nullptr;
    FormulaLine* lineC = nullptr;
    CExpression* exprA = nullptr;
    CExpression* exprC = nullptr;
    CExpression* exprB = nullptr;
    int32_t prepared = 0;
    ColumnFormulaSet* columns = nullptr;  // not owned
    // One line per variable of the formula, in the formula's order, with the
    // variable it is calculated from and its column id (-1 when none).
    std::vector<std::unique_ptr<FormulaLine>> lines;
    std::vector<CExpValue*> lineValues;
    std::vector<int32_t> lineColumnIds;
    HistoryRequest history;
    int32_t dataKind = 1;
    int32_t hit = 0;
    std::vector<HitPair> hits;
    std::vector<const StockCodeInfo*> hitStocks;
};

struct CalcGroup {
    int32_t fromDays = 0;
    int32_t toDays = 0;
    int32_t allOf = 0;  // non-zero: every entry must hit
    std::vector<std::unique_ptr<CalcEntry>> entries;
    std::vector<HitPair> groupHits;
};

// Resolves a formula's line for an entry: with flags 1 the formula's lines
// are bound (and named as columns when the entry has a set); returns the
// expression of lineName, or of the last output without one.
CExpression* PrepareFormulaLine(CalcWorker& worker, CalcEntry& entry, const std::string& formulaName,
                                const std::string& lineName, int kind, int flags);
// Evaluates the entry's lines over bars 0 .. count - 1; the index of the
// last bar, or -1.
int32_t EvaluateCalcEntry(CalcWorker& worker, const std::string& formulaName, int kind, const std::string& lineName,
                          const std::string& operand1, const std::string& operand2, CalcEntry& entry,
                          int32_t startIndex, int32_t count, int flags);
// The same for the entry's condition item.
int32_t EvaluateItem(CalcWorker& worker, CalcEntry& entry, int32_t startIndex, int32_t count);

// Reads the stock's history into the worker's data source through the
// entry's request, windowed by the run's end date; the bar count, or 0
// (and the entry's hit 0) when there is none.
int32_t LoadStockHistory(CalcWorker& worker, CalcEntry& entry, const StockCodeInfo& stock, bool dayHistoryByCode);
// Reads the stock's history through the entry's request (day history for
// an entry without period); the store's buffer of this thread, or null.
const DataBuffer* ReadEntryHistory(CalcEntry& entry, const StockCode& code, int exRightsMode);
// Points the worker's data source at the stock and loads count records.
void LoadDataSource(CalcWorker& worker, const CalcEntry& entry, const StockCode& code, const DayRecord* records,
                    int32_t count);

// Searches on day records by date. Mode 0: the record at or below key
// (the last record for a key past it; -1 before the first); mode 1: at or
// above key (0 before the first, -1 past the last).
int32_t BinarySearchByKey(int32_t key, const DayRecord* records, int32_t count, int mode);
// The first record whose date is not below key; count when none, -1 for none.
int32_t LowerBoundByKey(int32_t key, const DayRecord* records, int32_t count);
// Whether the second hit's date lies from toDays to fromDays days before the
// first's, both ends included.
bool IsWithinDayWindow(const CalcGroup& group, HitPair first, HitPair second);

// Gives each column the next id of the worker's counter and reports the set
// (code 30); AddColumnIds keeps the columns' own ids. 0 for an empty list.
int AssignColumnIds(CalcWorker& worker, ColumnFormulaSet& set, const std::vector<ColumnFormula*>& columns);
int AddColumnIds(CalcWorker& worker, ColumnFormulaSet& set, const std::vector<ColumnFormula*>& columns);
// Evaluates a column in the context (the worker's) into the set; the
// result code, -1 without the engine's call-back.
int32_t EvaluateColumnValue(ColumnFormula& column, ColumnFormulaSet& set, CExpressionBase* context);
