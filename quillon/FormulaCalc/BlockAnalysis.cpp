// Block analysis: per stock, the last value of every analysis item and the
// stock's tradable share base; the page frame aggregates them per block.
#include "CalcProcedures.h"

#include <DataBuffer.h>
#include <KxDataSource.h>
#include <UnionCondition.h>

#include <exception>

namespace {
// The item's last value over the stock's whole history, 0 without one.
double AnalysisItemValue(CalcWorker& worker, CalcEntry& entry, const StockCode& code)
{
    // The buffer's bytes are read in place as day records, and its size is taken as their number.
    const DataBuffer* buffer = ReadEntryHistory(entry, code, 0);
    if (!buffer || buffer->IsEmpty())
        return 0;
    const int32_t count = buffer->Size();
    LoadDataSource(worker, entry, code, reinterpret_cast<const DayRecord*>(buffer->Data()), count);
    const int32_t last = EvaluateItem(worker, entry, 0, count);
    // The evaluated index is checked against the line's own count before use. A missing line or an
    // invalid last value yields 0, so each item still fills its place in the row.
    if (last < 0 || !entry.lineA || entry.lineA->IsEmpty() || last >= entry.lineA->count)
        return 0;
    const SeriesValue& value = entry.lineA->values[last];
    return value.IsValid() ? value.value : 0;
}
}  // namespace

// Needs a request and non-null stocks in worker.run. Each row holds the item values in group and
// entry order, then the share percentage: three items make four values.
void BlockAnalysis(CalcWorker& worker)
{
    worker.state = kCalcRunning;
    worker.ReleaseCalcGroups();
    const CalcRequest& request = *worker.run.request;
    const size_t stockCount = worker.run.stocks.size();
    try {
        AppendCalcGroups(worker.groups, request, nullptr, request.Conditions(), false);
        worker.CreateDataSources();
        CKxDataSource* dataSource = worker.GetWorkerDataSource();
        // One row serves all stocks, so its values are cleared for each, and a receiver sees them
        // overwritten once Report has returned.
        AnalysisRow row;
        for (size_t i = 0; i < stockCount && worker.IsRunning(); ++i) {
            const StockCode& code = worker.run.stocks[i]->code;
            row.values.clear();
            row.index = int32_t(i);
            StockRequestRecord record;
            record.stock = code;
            dataSource->SetStock(&record, 0);
            dataSource->RequestStockInfo(code);
            for (const auto& group : worker.groups)
                for (const auto& entry : group->entries) {
                    if (!worker.IsRunning())
                        break;
                    row.values.push_back(AnalysisItemValue(worker, *entry, code));
                }
            // The items have loaded their own data since the first selection, so the stock is
            // selected and its information requested again before the percentage is read.
            dataSource->SetStock(&record, 0);
            dataSource->RequestStockInfo(code);
            row.values.push_back(dataSource->GetStockInfoPercent().value);
            worker.Report(kCalcAnalysisRow, &row);
        }
        // A run that was stopped or left by an exception sends no end mark.
        if (worker.IsRunning()) {
            row.values.clear();
            // Two past the stock count, so it cannot be mistaken for a row: 10 stocks use 0 to 9
            // and the mark is 12, with no values.
            row.index = int32_t(stockCount) + 2;  // the end mark
            worker.Report(kCalcAnalysisRow, &row);
        }
    } catch (const std::exception&) {
        // The run ends as after its last stock.
    }
    worker.ReleaseCalcGroups();
    worker.state = kCalcIdle;
}
