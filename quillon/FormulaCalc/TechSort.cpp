// Technical ranking: indicator lines and interval columns of every stock
// over a date interval, one row per stock.
#include "CalcProcedures.h"
#include "FunctionNodes.h"

#include <DataBuffer.h>
#include <UnionCondition.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <exception>
#include <new>

namespace {
constexpr int kDayPeriod = 6;

// The ranking's own state for one run: the interval columns, the item
// copies and every column set.
struct RankingRun {
    ColumnFormulaSet intervalSet;
    ColumnSetList sets;
    std::vector<std::unique_ptr<ColumnFormula>> columns;
    std::vector<std::unique_ptr<UnionItem>> items;
    std::vector<std::unique_ptr<ColumnFormulaSet>> entrySets;
};

void SetUpRanking(CalcWorker& worker, const CalcRequest& request, RankingRun& ranking)
{
    auto& group = worker.groups.emplace_back(std::make_unique<CalcGroup>());
    group->fromDays = request.startDate;
    group->toDays = request.endDate;
    const CalcColumns* columns = request.columns;
    if (columns && AssignColumnIds(worker, ranking.intervalSet, columns->columns)) {
        ranking.sets.push_back(&ranking.intervalSet);
        for (const ColumnFormula* column : columns->columns) {
            if (!column)
                continue;
            ranking.columns.push_back(std::make_unique<ColumnFormula>());
            ranking.columns.back()->CopyFrom(*column);
        }
    }
    for (const UnionItem* item : columns ? columns->items : std::vector<const UnionItem*>{}) {
        if (!item)
            continue;
        auto& copy = ranking.items.emplace_back(std::make_unique<UnionItem>());
        copy->CopyFrom(item);
        auto& entry = group->entries.emplace_back(std::make_unique<CalcEntry>(copy.get()));
        entry->SetPeriod(kDayPeriod);
        entry->columns = ranking.entrySets.emplace_back(std::make_unique<ColumnFormulaSet>()).get();
        ranking.sets.push_back(entry->columns);
    }
    // Without items one entry only loads the data.
    if (group->entries.empty())
        group->entries.emplace_back(std::make_unique<CalcEntry>())->SetPeriod(kDayPeriod);
}

// Loads the stock's interval and evaluates every column and entry.
void RankStock(CalcWorker& worker, const CalcRequest& request, RankingRun& ranking, const StockCodeInfo& stock)
{
    for (ColumnFormulaSet* set : ranking.sets)
        set->ResetValues();
    CalcGroup& group = *worker.groups.front();
    CalcEntry& carrier = *group.entries.front();
    const DataBuffer* buffer = ReadEntryHistory(carrier, stock.code, request.flags & kCalcExRightsMode);
    const auto* records = buffer ? reinterpret_cast<const DayRecord*>(buffer->Data()) : nullptr;
    const int32_t count = buffer ? buffer->Size() : 0;
    const int32_t start = request.startDate >= 1 ? BinarySearchByKey(request.startDate, records, count, 1) : 0;
    const int32_t end = (request.flags & kCalcEndByLowerBound)
                            ? std::min(LowerBoundByKey(request.endDate, records, count), count - 1)
                            : BinarySearchByKey(request.endDate, records, count, 0);
    if (start < 0 || end < 0) {
        carrier.hit = 0;
        return;
    }
    LoadDataSource(worker, carrier, stock.code, records, end + 1);
    WorkerContext context(worker.GetWorkerDataSource());
    for (const auto& column : ranking.columns) {
        if (request.startDate != 0 && !column->nodes.empty() && column->nodes.front()->code == kOpNumber)
            column->nodes.front()->number = end - start + 1;
        if (worker.WindowExists())
            EvaluateColumnValue(*column, ranking.intervalSet, &context);
    }
    for (const auto& entry : group.entries)
        if (entry->item)
            EvaluateItem(worker, *entry, 0, end + 1);
}
}  // namespace

void TechSort(CalcWorker& worker)
{
    worker.state = kCalcRunning;
    worker.ReleaseCalcGroups();
    worker.nextColumnId = kReportColumnId;
    const CalcRequest& request = *worker.run.request;
    RankingRun ranking;
    try {
        SetUpRanking(worker, request, ranking);
        worker.CreateDataSources();
        ReportRow row;
        row.count = int32_t(worker.run.stocks.size());
        for (size_t i = 0; i < worker.run.stocks.size() && worker.IsRunning(); ++i) {
            const StockCodeInfo& stock = *worker.run.stocks[i];
            RankStock(worker, request, ranking, stock);
            if (!worker.WindowExists()) {
                WriteCalcLog(__LINE__, "报表计算问题，窗口已不存在!");
                break;
            }
            const ReportResult result{kInvalidValue, &ranking.sets, &stock};
            row.index = int32_t(i);
            row.result = &result;
            worker.Report(kCalcRow, &row);
        }
        if (worker.state.load() != kCalcRunning)
            WriteCalcLog(__LINE__, "计算终止");
    } catch (const std::bad_alloc&) {
        WriteCalcLog(__LINE__, "排序计算内存异常");
    } catch (const std::exception& error) {
        WriteCalcLog(__LINE__, kx::Format("TechSort other Exception: %s", error.what()));
    }
    worker.ReleaseCalcGroups();
    worker.ReportValue(kCalcEnd, request.flags);
    worker.state = kCalcIdle;
}
