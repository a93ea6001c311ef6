/*
 * Resolves formulas to expressions, calculates their lines over a stock's bars and collects the
 * values of the last bar as report columns. LoadStockHistory puts the bars into the worker's data
 * source, and EvaluateCalcEntry then calculates every bound line of the entry from that source.
 * The formula is resolved at the entry's first evaluation and kept, so an entry can be run over
 * many stocks. Column ids come from the worker's counter or from the columns themselves, and link
 * the reported column table to the values in the set. The searches and day counts at the end work
 * on YYYYMMDD dates.
 */
#include "CalcEntry.h"

#include "CalcWorker.h"
#include "FunctionNodes.h"

#include <ExpressionMap.h>
#include <KindNames.h>
#include <KxDataSource.h>
#include <LocalDataFiles.h>
#include <TextScan.h>
#include <TradingSessions.h>
#include <UnionCondition.h>
#include <Value.h>

#include <kxplat/Text.h>

#include <climits>
#include <cstring>

namespace {
constexpr uint16_t kHistoryRequestType = 0x0402;
constexpr int16_t kHistoryCountWord = 3;
constexpr int32_t kDateKindMask = 3;  // the data source's date-number flags

const std::vector<CValue*>* VariablesOf(const CExpression* formula)
{
    return formula && formula->GetVariables() ? formula->GetVariables()->GetOrder() : nullptr;
}

// The expression of the formula's variable that text names; null for a
// number or any text that is not a variable of the formula.
CExpression* ResolveLineText(const CExpression* formula, const std::string& text)
{
    const std::string name = NormalizeTrimmedName(text);
    if (name.empty() || !formula)
        return nullptr;
    CValue* value = LookupVariable(formula, name);
    return value ? value->GetExp() : nullptr;
}

// Searches from the back, so with outputs at positions 1 and 3 and a helper variable at 4, the
// expression of position 3 is returned. Null when no variable is flagged as an output.
CExpression* LastOutputExpression(const CExpression* formula)
{
    const std::vector<CValue*>* variables = VariablesOf(formula);
    if (!variables)
        return nullptr;
    for (auto it = variables->rbegin(); it != variables->rend(); ++it)
        if ((*it)->TestFlag(CValue::kOutputLine))
            return (*it)->GetExp();
    return nullptr;
}

// An output without a name of its own carries the key NONE. Formula F with output NONE becomes
// column F, and with output A it becomes F.A.
std::string ColumnNameOf(const std::string& formulaName, const std::string& outputName)
{
    return outputName == "NONE" ? formulaName : formulaName + "." + outputName;
}

// Binds one line per variable of the formula and names the outputs as
// columns of the entry's set.
void BindFormulaLines(CalcWorker& worker, CalcEntry& entry, const CExpression* formula,
                      const std::string& formulaName, int flags)
{
    const std::vector<CValue*>* variables = VariablesOf(formula);
    const size_t n = variables ? variables->size() : 0;
    // The three arrays run parallel to the variables and share one index. Existing line objects
    // are reused, while values and column ids start afresh.
    entry.lines.resize(n);
    entry.lineValues.assign(n, nullptr);
    entry.lineColumnIds.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        if (!entry.lines[i])
            entry.lines[i] = std::make_unique<FormulaLine>();
        entry.lines[i]->pDataSource = worker.GetWorkerDataSource();
        CValue* variable = (*variables)[i];
        // A variable of another type gives null here, and EvaluateCalcEntry skips its line.
        entry.lineValues[i] = dynamic_cast<CExpValue*>(variable);
        // Variables that are not outputs still have their line bound above, because later
        // variables may read their series. They only get no name and no column.
        if (!(flags & 1) || !variable->TestFlag(CValue::kOutputLine))
            continue;
        const std::string name = ColumnNameOf(formulaName, formula->GetVariables()->GetKeyOf(variable));
        entry.lines[i]->name = name;
        if (entry.columns) {
            entry.lineColumnIds[i] = worker.TakeColumnId();
            entry.columns->AddColumn(entry.lineColumnIds[i], name);
        }
    }
}

void ReportColumnTable(const CalcWorker& worker, const ColumnFormulaSet& set, int32_t firstId, int32_t lastId)
{
    const ColumnTableRecord record{&set, worker.nextColumnId, firstId, lastId};
    worker.Report(kCalcColumnTable, &record);
}
}  // namespace

// ---- ColumnFormulaSet ----

void ColumnFormulaSet::AddColumn(int32_t id, const std::string& name)
{
    // The id is not checked against those already listed, so adding one twice lists it twice.
    m_columns.push_back({id, name});
    ++counter;
}

void ColumnFormulaSet::SetValue(int32_t id, double value) { m_values[id] = value; }
void ColumnFormulaSet::SetText(int32_t id, const std::string& text) { m_texts[id] = text; }

// Keeps the column names and ids, so the table already reported stays valid for the next row.
// Clear drops these as well.
void ColumnFormulaSet::ResetValues()
{
    for (auto& [id, value] : m_values)
        value = kInvalidValue;
    for (auto& [id, text] : m_texts)
        text.clear();
}

void ColumnFormulaSet::Clear()
{
    counter = 0;
    m_columns.clear();
    m_values.clear();
    m_texts.clear();
}

double ColumnFormulaSet::GetValue(int32_t id) const
{
    const auto found = m_values.find(id);
    return found == m_values.end() ? kInvalidValue : found->second;
}

std::string ColumnFormulaSet::GetText(int32_t id) const
{
    const auto found = m_texts.find(id);
    return found == m_texts.end() ? std::string() : found->second;
}

// ---- CalcEntry ----

void CalcEntry::SetPeriod(int periodType)
{
    // The request is zeroed first, so an unknown period type leaves type 0, which ReadEntryHistory
    // takes as the sign to read day history.
    history = HistoryRequest{};
    int16_t units = 0, code = 0;
    if (!GetPeriodInfo(periodType, &units, &code, nullptr, nullptr))
        return;
    history.type = kHistoryRequestType;
    history.count = kHistoryCountWord;
    history.units = units;
    history.periodCode = uint16_t(code);
    dataKind = 1;
}

void CalcEntry::PrepareLines(int32_t n)
{
    for (auto& line : lines)
        line->SetSize(n);
}

// ---- Resolution and evaluation ----

CExpression* PrepareFormulaLine(CalcWorker& worker, CalcEntry& entry, const std::string& formulaName,
                                const std::string& lineName, int kind, int flags)
{
    const std::string name = NormalizeName(formulaName);
    if (!worker.run.maps.formulas)
        return nullptr;
    CExpValue* value = worker.LookupFormula(name, kind);
    CExpression* formula = value ? value->GetFormula() : nullptr;
    if (!formula)
        return nullptr;
    // Flags 0 is a pure lookup used for the operands. It returns before the binding, so the lines
    // bound for the main formula stay as they are.
    if (flags == 0)
        return ResolveLineText(formula, lineName);
    BindFormulaLines(worker, entry, formula, name, flags);
    if ((flags & 1) && entry.columns && worker.WindowExists())
        ReportColumnTable(worker, *entry.columns, -1, -1);
    // The last output stands in only for an empty line name. A name that matches no variable of
    // the formula gives null.
    if (!NormalizeTrimmedName(lineName).empty())
        return ResolveLineText(formula, lineName);
    return LastOutputExpression(formula);
}

int32_t EvaluateCalcEntry(CalcWorker& worker, const std::string& formulaName, int kind, const std::string& lineName,
                          const std::string& operand1, const std::string& operand2, CalcEntry& entry,
                          int32_t startIndex, int32_t count, int flags)
{
    // Resolved once per entry, so the column ids are taken once and not again for each stock. The
    // mark is set before the lookups, so a formula that could not be resolved is not tried again.
    if (!entry.prepared) {
        entry.prepared = 1;
        entry.exprA = PrepareFormulaLine(worker, entry, formulaName, lineName, kind, flags | 1);
        entry.exprB = PrepareFormulaLine(worker, entry, formulaName, operand1, kind, 0);
        entry.exprC = PrepareFormulaLine(worker, entry, formulaName, operand2, kind, 0);
    }
    // The line pointers are found anew on each call. The tests below are independent of each
    // other, so when the operand names the main line itself, lineA and lineB point to the same
    // line.
    entry.lineA = entry.lineB = entry.lineC = nullptr;
    if (!entry.exprA)
        return -1;
    entry.PrepareLines(count);
    for (size_t i = 0; i < entry.lines.size(); ++i) {
        FormulaLine* line = entry.lines[i].get();
        CExpValue* value = entry.lineValues[i];
        if (!value)
            continue;
        const CExpression* expression = value->GetFormula();
        if (expression == entry.exprA)
            entry.lineA = line;
        if (expression == entry.exprB)
            entry.lineB = line;
        if (expression == entry.exprC)
            entry.lineC = line;
        // Later variables read the series of earlier ones from this calculation.
        value->Calc(line, startIndex, count, nullptr);
        // Only the last bar feeds the column: with a count of 250 it is values[249]. An empty line
        // or an invalid last value leaves what the set held before, so resetting between stocks is
        // the caller's task.
        const int32_t columnId = entry.lineColumnIds[i];
        if (entry.columns && columnId >= 0 && count >= 1 && !line->IsEmpty() &&
            line->values[count - 1].IsValid())
            entry.columns->SetValue(columnId, line->values[count - 1].value);
    }
    return count >= 1 ? count - 1 : -1;
}

int32_t EvaluateItem(CalcWorker& worker, CalcEntry& entry, int32_t startIndex, int32_t count)
{
    const UnionItem* item = entry.item;
    if (!item)
        return -1;
    // Only the low byte of the item's kind selects the formula kind: 0x0103 is looked up as 3.
    return EvaluateCalcEntry(worker, item->formulaName, item->kind & 0xFF, item->lineName, item->compare.operand1,
                             item->compare.operand2, entry, startIndex, count, 1);
}

// ---- History ----

void LoadDataSource(CalcWorker& worker, const CalcEntry& entry, const StockCode& code, const DayRecord* records,
                    int32_t count)
{
    CKxDataSource* dataSource = worker.GetWorkerDataSource();
    if (!dataSource)
        return;
    StockRequestRecord stock;
    stock.stock = code;
    dataSource->SetStock(&stock, 0);
    dataSource->RequestStockInfo(code);
    dataSource->SetData(records, count, 1, 1, 0, GetStockPriceUnit(&code), int16_t(GetCodeDecimals(&code)),
                        uint16_t(entry.history.seriesSelector), false);
    // Swaps the two lowest flag bits for the entry's kind and keeps the rest: flags 0x0E with kind
    // 1 become 0x0D.
    dataSource->SetFlags((dataSource->GetFlags() & ~kDateKindMask) | entry.dataKind);
}

const DataBuffer* ReadEntryHistory(CalcEntry& entry, const StockCode& code, int exRightsMode)
{
    // The rest of the request is reused from stock to stock. The code must be stored before the
    // body is copied below, as the copy would otherwise carry the previous stock.
    entry.history.code = code;
    // An entry without period fields reads the stock's day history.
    if (entry.history.type == 0)
        return RequestHistoryData(code);
    HistoryBody body;
    std::memcpy(&body, reinterpret_cast<const uint8_t*>(&entry.history) + kHistoryBodyAt, sizeof body);
    return ReadLocalHistory(reinterpret_cast<const uint8_t*>(&entry.history), sizeof entry.history, body,
                            HistoryWhole, exRightsMode);
}

int32_t LoadStockHistory(CalcWorker& worker, CalcEntry& entry, const StockCodeInfo& stock, bool dayHistoryByCode)
{
    const CalcRequest* request = worker.run.request;
    const int exRightsMode = request ? (request->flags & kCalcExRightsMode) : 0;
    // With dayHistoryByCode the entry's own request is bypassed, and its period and the ex-rights
    // mode have no effect.
    const DataBuffer* buffer =
        dayHistoryByCode ? RequestHistoryData(stock.code) : ReadEntryHistory(entry, stock.code, exRightsMode);
    const auto* records = buffer ? reinterpret_cast<const DayRecord*>(buffer->Data()) : nullptr;
    int32_t count = buffer ? buffer->Size() : 0;
    // An end date of 0 stands for today, so no stored bar lies past it.
    const int32_t endDate = request && request->endDate > 0 ? request->endDate : INT32_MAX;
    // After the step below, end is the number of bars up to and including the end date. For bars
    // 20240102, 20240103 and 20240105, an end date of 20240103 gives 1 and then 2, while 20240104
    // gives 2 at once.
    int32_t end = LowerBoundByKey(endDate, records, count);
    // The bar of the end date belongs to the window.
    if (end >= 0 && end < count && records[end].date == endDate)
        ++end;
    // An end of -1 means there were no records, and 0 means that all bars lie after the end date.
    // The hit is cleared so that the previous stock's hit does not remain.
    if (!records || count < 1 || end < 1) {
        entry.hit = 0;
        return 0;
    }
    // Only a run without a start date is cut at the end date here. With one, the full series is
    // loaded and counted.
    if (!request || request->startDate == 0)
        count = std::min(count, end);
    LoadDataSource(worker, entry, stock.code, records, count);
    return count;
}

// ---- Searches on day records ----

int32_t LowerBoundByKey(int32_t key, const DayRecord* records, int32_t count)
{
    if (!records || count <= 0)
        return -1;
    // The records must be in ascending date order. Everything before low is below the key and
    // everything from high on is not, so the loop ends at the first match even when dates repeat.
    int32_t low = 0, high = count;
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (records[mid].date < key)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int32_t BinarySearchByKey(int32_t key, const DayRecord* records, int32_t count, int mode)
{
    // With dates 10, 20 and 30, key 25 gives index 1 in mode 0 and 2 in mode 1. Key 5 gives -1 and
    // 0, and key 35 gives 2 and -1.
    const int32_t lower = LowerBoundByKey(key, records, count);
    if (lower < 0)
        return -1;
    if (lower < count && records[lower].date == key)
        return lower;
    if (mode == 1)
        return lower < count ? lower : -1;
    // The last record below the key; a key past the last record gives the last.
    return lower - 1;
}

namespace {
// Days since 1970-01-01 of a YYYYMMDD date (proleptic Gregorian).
int64_t DayNumberOf(int32_t date)
{
    int64_t y = date / 10000;
    const int64_t m = date / 100 % 100;
    const int64_t d = date % 100;
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March counts as month 0, and 153 days per five months yields the month starts. For 20240229
    // this is 337 + 28 = 365, and for 20240301 it is 0 of the next year.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 shifts day 0 from 1 March of year 0 to
    // 1970-01-01. 20240301 gives 730485 + 8766 - 719468 = 19783.
    return era * 146097 + doe - 719468;
}

// The lower bound also turns away hits that carry no date, such as the -1 of kInfoHit or a small
// plain value.
bool IsCalendarDate(int32_t date)
{
    const int32_t m = date / 100 % 100, d = date % 100;
    return date >= 19000101 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}
}  // namespace

bool IsWithinDayWindow(const CalcGroup& group, HitPair first, HitPair second)
{
    if (!IsCalendarDate(first.first) || !IsCalendarDate(second.first))
        return false;
    // Positive when the second hit is the earlier one. 20240301 and 20240228 are 2 days apart,
    // whereas subtracting the raw numbers would give 73.
    const int64_t daysBefore = DayNumberOf(first.first) - DayNumberOf(second.first);
    return daysBefore >= group.fromDays && daysBefore <= group.toDays;
}

// ---- Columns ----

int AssignColumnIds(CalcWorker& worker, ColumnFormulaSet& set, const std::vector<ColumnFormula*>& columns)
{
    if (columns.empty())
        return 0;
    for (ColumnFormula* column : columns) {
        if (!column)
            continue;
        // The id is written into the caller's column, so a later evaluation of that column stores
        // its value under the id listed in the set.
        column->id = worker.TakeColumnId();
        set.AddColumn(column->id, column->name);
    }
    if (worker.WindowExists())
        ReportColumnTable(worker, set, -1, -1);
    return 1;
}

int AddColumnIds(CalcWorker& worker, ColumnFormulaSet& set, const std::vector<ColumnFormula*>& columns)
{
    if (columns.empty())
        return 0;
    // These are the ids of the first and last non-null columns in list order, not the smallest and
    // largest. Both stay -1 when every pointer is null.
    int32_t firstId = -1, lastId = -1;
    for (const ColumnFormula* column : columns) {
        if (!column)
            continue;
        set.AddColumn(column->id, column->name);
        if (firstId < 0)
            firstId = column->id;
        lastId = column->id;
    }
    ReportColumnTable(worker, set, firstId, lastId);
    return 1;
}

int32_t EvaluateColumnValue(ColumnFormula& column, ColumnFormulaSet& set, CExpressionBase* context)
{
    FunctionNodeCallback callback = GetFunctionNodeCallback();
    if (!callback)
        return -1;
    // Starting from the invalid value means that a call-back which writes no result stores
    // nothing, and the set keeps its earlier content for this column.
    double result = kInvalidValue;
    const int32_t code = callback(column, context, result);
    if (IsInvalidValue(result))
        return code;
    // A text result arrives as a number and is stored as its whole-number text: 600000.0 becomes
    // "600000".
    if (code == kTextResultCode)
        set.SetText(column.id, kx::Format("%.0f", result));
    else
        set.SetValue(column.id, result);
    return code;
}
