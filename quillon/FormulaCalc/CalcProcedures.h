// The worker procedures of the background calculations, the condition
// tests they share, and the system test that runs on the GUI thread.
#pragma once

#include "CalcWorker.h"

#include <string>

class UnionItem;

// Selections.
void ConditionSelection(CalcWorker& worker);
void BatchSelection(CalcWorker& worker);
// The description of the request's groups and items, one line each.
std::string BuildConditionText(const CalcRequest& request);
// Writes key with an empty value in Setting\IntelligentSelect.ini, or
// removes the section for an empty key: 1; a missing file is created empty: 0.
int ClearIntelligentSelectKey(const std::string& section, const std::string& key);

// Reports.
void BlockReport(CalcWorker& worker);
void TechSort(CalcWorker& worker);
void BlockAnalysis(CalcWorker& worker);
// Evaluates a column over the block's members into the set: 1 for a
// number, else the result code.
int EvaluateBlockColumn(CalcWorker& worker, ColumnFormula& column, ColumnFormulaSet& set,
                        const std::vector<const void*>& members);

// The system test of one stock: 0 done, 1 copy failed, 100 no data in the
// interval, 101 no request or a bad period, 103 no output.
int JupExchCalc(ExchCalcRequest* request);
bool CopyResultLine(ExchOutputLines* holder, const SeriesValue* values, int32_t n, int slot);

// Alarms.
void AlarmMonitorLoop(CalcWorker& worker);
// Builds the alarm worker's group table from the jobs; false for a missing
// job or condition set.
bool BuildAlarmGroups(CalcWorker& worker, const std::vector<AlarmRunEntry*>& jobs);
// The pause after each stock of a job: its stock count in ms, 50 to 500.
int64_t AlarmStockPauseMs(size_t stockCount);

// Group tables and hits, shared by the selections and the alarms.
// Appends the groups of a single item or a condition set; entries take
// their item's period, or -1 without itemPeriods. False when there is
// neither.
bool AppendCalcGroups(std::vector<std::unique_ptr<CalcGroup>>& groups, const CalcRequest& request,
                      UnionItem* single, const UnionCondition* conditions, bool itemPeriods);
// Loads what the entry's item needs of the stock and runs its test; the
// entry's hit.
int TestEntryForStock(CalcWorker& worker, CalcEntry& entry, const StockCodeInfo& stock, bool dayHistoryByCode);
// The pairs a group contributes (its all/any rule, the request's date filter).
std::vector<HitPair> CombineGroup(const CalcGroup& group, const CalcRequest& request);
// One group: its pairs; several: the later groups' pairs within their day
// windows of each pair of the first group. The stock passes when non-zero.
int32_t CountAcrossGroups(const std::vector<std::unique_ptr<CalcGroup>>& groups, size_t first, size_t end);
