// Condition selection and batch selection: the condition sets of a request
// tested on every stock of the run, one row per stock.
#include "CalcProcedures.h"
#include "ConditionTests.h"

#include <KxDataSource.h>
#include <SysPath.h>
#include <UnionCondition.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {
constexpr int32_t kQuoteFieldFirst = 10000;
constexpr int32_t kQuoteFieldLast = 10151;

// The stock-information value of a field: quote fields from the quote
// record, the others from the finance record.
double StockInfoValue(CalcWorker& worker, const StockCodeInfo& stock, int32_t field)
{
    CKxDataSource* dataSource = worker.GetWorkerDataSource();
    if (!dataSource)
        return kMissingData;
    StockRequestRecord record;
    record.stock = stock.code;
    dataSource->SetStock(&record, 0);
    // Both ends belong to the range: 10000 and 10151 are read right after SetStock, while 10152
    // first needs the RequestStockInfo call below.
    if (field >= kQuoteFieldFirst && field <= kQuoteFieldLast)
        return dataSource->GetFinanceValue(field).value;
    dataSource->RequestStockInfo(stock.code);
    return dataSource->GetStockInfoValue(field).value;
}

// A start date of 0 switches the filter off, whatever the end date is. Otherwise both limits are
// included: with 100 to 200, a pair dated 200 passes and one dated 201 does not.
bool PassesDateFilter(const CalcRequest& request, HitPair pair)
{
    if (request.startDate == 0 || pair == kInfoHit)
        return true;
    return pair.first >= request.startDate && pair.first <= request.endDate;
}

void AppendFiltered(std::vector<HitPair>& out, const std::vector<HitPair>& hits, const CalcRequest& request)
{
    for (HitPair pair : hits)
        if (PassesDateFilter(request, pair))
            out.push_back(pair);
}

// Pairs match by date alone, not by bar index, so entries whose bars are numbered differently can
// still agree. A stock-information hit in the entry has no date and matches any pair.
bool HasMatchingPair(const CalcEntry& entry, HitPair pair)
{
    return std::any_of(entry.hits.begin(), entry.hits.end(),
                       [pair](HitPair other) { return other.first == pair.first || other == kInfoHit; });
}

// Must run before each stock, because TestEntryForStock resets only the hit count and would
// otherwise add to the pairs of the stock before. The hitStocks lists are left alone, since
// BatchSelection gathers them over the whole run.
void ClearEntryHits(const std::vector<std::unique_ptr<CalcGroup>>& groups)
{
    for (const auto& group : groups) {
        group->groupHits.clear();
        for (const auto& entry : group->entries) {
            entry->hits.clear();
            entry->hit = 0;
        }
    }
}

// Tests every entry of the groups on the stock; false when a stop came.
bool TestGroupsOnStock(CalcWorker& worker, const StockCodeInfo& stock, bool dayHistoryByCode)
{
    for (const auto& group : worker.groups) {
        for (const auto& entry : group->entries) {
            // Asked before each entry, so a stop takes effect within a stock and not only between
            // two stocks.
            if (!worker.IsRunning())
                return false;
            TestEntryForStock(worker, *entry, stock, dayHistoryByCode);
        }
    }
    return true;
}

void StoreStockHits(CalcWorker& worker, const StockCodeInfo& stock)
{
    // Only the first group's hits are kept. The market type is part of the key, so equal codes of
    // two markets do not overwrite each other.
    if (!worker.groups.empty())
        worker.hitMap[{stock.code.marketType, stock.code.GetCodeString()}] = worker.groups.front()->groupHits;
}

// The end of every selection: groups released, code 5, idle.
void EndSelection(CalcWorker& worker, bool stopped)
{
    if (stopped)
        WriteCalcLog(__LINE__, "计算终止");
    // The order matters: the groups go first, the window is told next, and idle comes last.
    // StartCalculation refuses a new run until then, so none can begin while this one still uses
    // the worker.
    worker.ReleaseCalcGroups();
    worker.ReportValue(kCalcEnd, worker.run.request->flags);
    worker.state = kCalcIdle;
}

const char* KindNameOf(int kind)
{
    switch (kind) {
    case 1: return "技术指标";
    case 2: return "条件选股";
    case 4: return "交易系统";
    case 8: return "五彩Ｋ线";
    default: return nullptr;
    }
}

// The heading carries the group number and each item adds its own: group 2 with two items gives
// lines beginning "2.", "2.1" and "2.2".
std::string GroupText(int index, bool allOf, const std::vector<const UnionItem*>& items)
{
    std::string text = kx::Format("%i.%s\r\n", index, allOf ? "下列条件同时成立" : "下列条件之一成立");
    int itemIndex = 0;
    for (const UnionItem* item : items) {
        std::string description;
        item->GetText(description, KindNameOf(item->kind));
        text += kx::Format("%i.%i", index, ++itemIndex) + description + "\r\n";
    }
    return text;
}

// The last valid value of a line, or the invalid value.
double LastValidValue(const FormulaLine* line)
{
    // Walks back from the newest bar, so a line ending in 3 and an invalid value gives 3. A null
    // line, or one without values, starts at -1 and skips the loop.
    for (int32_t i = line && line->values ? line->count - 1 : -1; i >= 0; --i)
        if (line->values[i].IsValid())
            return line->values[i].value;
    return kInvalidValue;
}
}  // namespace

// ---- Groups and hits ----

bool AppendCalcGroups(std::vector<std::unique_ptr<CalcGroup>>& groups, const CalcRequest& request,
                      UnionItem* single, const UnionCondition* conditions, bool itemPeriods)
{
    auto addEntry = [itemPeriods](CalcGroup& group, UnionItem* item) {
        auto& entry = group.entries.emplace_back(std::make_unique<CalcEntry>(item));
        entry->SetPeriod(itemPeriods ? item->period : -1);
    };
    // A single item takes precedence over the condition set and becomes one group with one entry.
    // The entries point at the request's items, so the request must outlive the groups.
    if (single) {
        auto& group = groups.emplace_back(std::make_unique<CalcGroup>());
        group->fromDays = request.startDate;
        group->toDays = request.endDate;
        addEntry(*group, single);
        return true;
    }
    if (!conditions)
        return false;
    for (const auto& unionGroup : conditions->groups) {
        auto& group = groups.emplace_back(std::make_unique<CalcGroup>());
        // One non-zero day is enough for the group to use its own range for both ends: first day 0
        // and last day 30 gives 0 to 30, not a mix with the request's dates.
        const bool ownRange = unionGroup->firstDay != 0 || unionGroup->lastDay != 0;
        group->fromDays = ownRange ? unionGroup->firstDay : request.startDate;
        group->toDays = ownRange ? unionGroup->lastDay : request.endDate;
        group->allOf = unionGroup->anyOf;  // the stored byte: non-zero, every item must hold
        for (const auto& item : unionGroup->items)
            addEntry(*group, item.get());
    }
    return true;
}

int TestEntryForStock(CalcWorker& worker, CalcEntry& entry, const StockCodeInfo& stock, bool dayHistoryByCode)
{
    UnionItem* item = entry.item;
    entry.hit = 0;
    if (!item)
        return 0;
    if (item->kind == kStockInfoItemKind) {
        const double value = StockInfoValue(worker, stock, std::atoi(item->lineName.c_str()));
        if (value == kMissingData)
            return 0;
        // The test sees the value rounded to three decimals, so 2.0004 becomes "2.000" and equals
        // an operand of "2".
        return entry.hit = RunConditionTest(worker, *item, entry, 0, 0, kx::Format("%.3f", value).c_str());
    }
    const int32_t count = LoadStockHistory(worker, entry, stock, dayHistoryByCode);
    if (count == 0)
        return 0;
    return entry.hit = RunConditionTest(worker, *item, entry, 0, count, nullptr);
}

// Any-of groups, and groups with one entry, join the filtered pairs of their entries and keep
// duplicates. All-of groups keep the pairs whose date every entry has: dates 1, 2, 3 against 2, 3
// leave 2 and 3, with the bar indexes of the shorter list.
std::vector<HitPair> CombineGroup(const CalcGroup& group, const CalcRequest& request)
{
    std::vector<HitPair> pairs;
    if (group.entries.empty())
        return pairs;
    if (group.entries.size() == 1 || !group.allOf) {
        for (const auto& entry : group.entries)
            AppendFiltered(pairs, entry->hits, request);
        return pairs;
    }
    const auto noHits = [](const auto& entry) { return entry->hits.empty(); };
    // One entry without hits already decides an all-of group, and the search below can then rely
    // on non-empty lists.
    if (std::any_of(group.entries.begin(), group.entries.end(), noHits))
        return pairs;
    // Starting from the shortest list keeps the number of comparisons down; no shared date can be
    // missing from it.
    const auto fewest = std::min_element(group.entries.begin(), group.entries.end(), [](const auto& a, const auto& b) {
        return a->hits.size() < b->hits.size();
    });
    for (HitPair pair : (*fewest)->hits) {
        const bool everyOther = std::all_of(group.entries.begin(), group.entries.end(), [&](const auto& entry) {
            return entry == *fewest || HasMatchingPair(*entry, pair);
        });
        if (everyOther)
            pairs.push_back(pair);
    }
    return pairs;
}

// Looks at the groups from first up to, but not including, end. One group counts its own pairs;
// with more, each pair of the leading group is held against each pair of the later groups, using
// the later group's day window. Two leading pairs and three in a second group, all within the
// window, give 6, so the selections only ask whether the result is zero.
int32_t CountAcrossGroups(const std::vector<std::unique_ptr<CalcGroup>>& groups, size_t first, size_t end)
{
    if (first >= end || end > groups.size())
        return 0;
    const std::vector<HitPair>& leading = groups[first]->groupHits;
    if (end - first == 1)
        return int32_t(leading.size());
    int32_t count = 0;
    for (HitPair pair : leading)
        for (size_t g = first + 1; g < end; ++g)
            for (HitPair other : groups[g]->groupHits)
                count += IsWithinDayWindow(*groups[g], pair, other);
    return count;
}

// ---- Condition selection ----

std::string BuildConditionText(const CalcRequest& request)
{
    if (request.flags & kCalcSingleCondition)
        return request.formula ? GroupText(1, false, {request.formula}) : std::string();
    const UnionCondition* conditions = request.Conditions();
    if (!(request.flags & kCalcConditionSet) || !conditions)
        return {};
    std::string text;
    int index = 0;
    for (const auto& group : conditions->groups) {
        std::vector<const UnionItem*> items;
        for (const auto& item : group->items)
            items.push_back(item.get());
        // The same stored byte that AppendCalcGroups reads as all-of, so the text names the rule
        // the test applies.
        text += GroupText(++index, group->anyOf != 0, items);
    }
    return text;
}

void ConditionSelection(CalcWorker& worker)
{
    // Releases StartCalcThread, which waits on the GUI thread until the state is no longer
    // starting.
    worker.state = kCalcRunning;
    worker.ReleaseCalcGroups();
    // Set before AssignColumnIds, so that each run numbers its columns from the same first id.
    worker.nextColumnId = kReportColumnId;
    const CalcRequest& request = *worker.run.request;
    ColumnFormulaSet columnSet;
    ColumnSetList columnSets;
    std::vector<const StockCodeInfo*> passing;
    try {
        if (request.columns && AssignColumnIds(worker, columnSet, request.columns->columns))
            columnSets.push_back(&columnSet);
        UnionItem* single = (request.flags & kCalcSingleCondition) ? request.formula : nullptr;
        const UnionCondition* conditions = (request.flags & kCalcConditionSet) ? request.Conditions() : nullptr;
        if (!AppendCalcGroups(worker.groups, request, single, conditions, true))
            return EndSelection(worker, false);
        worker.CreateDataSources();
        SelectionRow row;
        row.stockCount = row.stockCount2 = int32_t(worker.run.stocks.size());
        for (size_t i = 0; i < worker.run.stocks.size() && worker.IsRunning(); ++i) {
            const StockCodeInfo& stock = *worker.run.stocks[i];
            for (ColumnFormulaSet* set : columnSets)
                set->ResetValues();
            ClearEntryHits(worker.groups);
            if (!TestGroupsOnStock(worker, stock, false))
                break;
            // All groups must be combined before the count below, which compares the hits of one
            // group with those of the others.
            for (const auto& group : worker.groups)
                group->groupHits = CombineGroup(*group, request);
            const bool passes = CountAcrossGroups(worker.groups, 0, worker.groups.size()) != 0;
            if (passes && (request.flags & kCalcMarkHits))
                StoreStockHits(worker, stock);
            // This record and the lists it points to live on the worker's stack, so the window has
            // to take what it needs while it handles the message.
            const SelectionHit detail{kInvalidValue, &columnSets, &stock, &passing};
            row.stock = &stock;
            row.stockIndex = int32_t(i);
            row.hit = nullptr;
            if (passes && worker.WindowExists()) {
                ++row.hitCount;
                passing.push_back(&stock);
                row.hit = &detail;
            }
            // Sent for failing stocks too, with a null hit, so the window can follow the progress
            // through the list.
            worker.Report(kCalcRow, &row);
        }
    } catch (const std::exception& error) {
        WriteCalcLog(__LINE__, kx::Format("ConditionSelection other Exception: %s", error.what()));
    }
    // A stop request is the reason for a state other than running here; the comparison is made
    // before EndSelection sets idle.
    EndSelection(worker, worker.state.load() != kCalcRunning);
}

// ---- Batch selection ----

int ClearIntelligentSelectKey(const std::string& section, const std::string& key)
{
    const std::string path = GetSysPath(SysPathSetting) + "IntelligentSelect.ini";
    // A missing file is created empty, and 0 tells the caller that there was nothing to clear.
    if (!kx::FileExists(path)) {
        kx::ReplaceFileAtomically(path, {});
        return 0;
    }
    // A null key name makes the profile call delete the whole section, while a named key stays in
    // the file with an empty value.
    if (key.empty())
        WritePrivateProfileString(section.c_str(), nullptr, nullptr, path.c_str());
    else
        WritePrivateProfileString(section.c_str(), key.c_str(), "", path.c_str());
    return 1;
}

// Serves two kinds of run over the same stock loop: a ranking evaluates one formula and reports
// its last valid value, any other run tests the condition groups and reports whether the stock
// passes. An exception ends the loop but still leads to EndSelection, so the window gets its end
// message and the worker becomes idle.
void BatchSelection(CalcWorker& worker)
{
    worker.state = kCalcRunning;
    worker.ReleaseCalcGroups();
    const CalcRequest& request = *worker.run.request;
    const bool ranking = request.flags & kCalcRanking;
    try {
        UnionItem* single = (request.flags & (kCalcSingleCondition | kCalcRanking)) ? request.formula : nullptr;
        const UnionCondition* conditions =
            (request.flags & (kCalcConditionSet | kCalcBatchSelection)) ? request.Conditions() : nullptr;
        if (AppendCalcGroups(worker.groups, request, single, conditions, false)) {
            worker.CreateDataSources();
            ReportRow row;
            row.count = int32_t(worker.run.stocks.size());
            for (size_t i = 0; i < worker.run.stocks.size() && worker.IsRunning(); ++i) {
                const StockCodeInfo& stock = *worker.run.stocks[i];
                ClearEntryHits(worker.groups);
                ReportResult result{kInvalidValue, nullptr, &stock};
                bool passes = false;
                if (ranking) {
                    CalcEntry& entry = *worker.groups.front()->entries.front();
                    const int32_t count = LoadStockHistory(worker, entry, stock, true);
                    // When loading or evaluation fails, the value stays invalid and the stock is
                    // still reported, so it keeps its place in the ranking.
                    if (count > 0 && EvaluateItem(worker, entry, 0, count) >= 0)
                        result.value = LastValidValue(entry.lineA);
                } else {
                    if (!TestGroupsOnStock(worker, stock, true))
                        break;
                    for (const auto& group : worker.groups) {
                        // Noted for each entry on its own, whether or not the stock passes as a
                        // whole.
                        for (const auto& entry : group->entries)
                            if (!entry->hits.empty())
                                entry->hitStocks.push_back(&stock);
                        group->groupHits = CombineGroup(*group, request);
                    }
                    passes = CountAcrossGroups(worker.groups, 0, worker.groups.size()) != 0;
                    if (passes) {
                        ++row.passCount;
                        StoreStockHits(worker, stock);
                    }
                }
                row.index = int32_t(i);
                // A ranking row always carries a result; in a batch run a null result marks a
                // stock that did not pass.
                row.result = ranking || passes ? &result : nullptr;
                worker.Report(kCalcRow, &row);
            }
        }
        // Also reached after a stop, but not after an exception. The empty key clears the whole
        // section named after each entry's formula.
        for (const auto& group : worker.groups)
            for (const auto& entry : group->entries)
                if (entry->item)
                    ClearIntelligentSelectKey(entry->item->formulaName, {});
    } catch (const std::exception& error) {
        WriteCalcLog(__LINE__, kx::Format("BatchSelection other Exception: %s", error.what()));
    }
    EndSelection(worker, worker.state.load() != kCalcRunning);
}
