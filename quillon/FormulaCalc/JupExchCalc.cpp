// The system test of one trading-system formula on one stock, run
// synchronously on the GUI thread for the formula library's system test.
#include "CalcProcedures.h"

#include <DataBuffer.h>
#include <KindNames.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <exception>

namespace {
enum ExchResult : int {
    kExchDone = 0,
    kExchCopyFailed = 1,
    kExchNoData = 100,
    kExchBadRequest = 101,
    kExchNoOutput = 103,
};

// Reads the stock's records, narrows them to the requested dates, evaluates the formula and copies
// up to three result lines into the caller's buffers. Each failure has its own code, so the caller
// can tell missing data from a formula without output.
int RunExchCalc(CalcWorker& worker, ExchCalcRequest& request)
{
    CalcEntry entry;
    entry.SetPeriod(request.period);
    if (entry.history.type == 0)
        return kExchBadRequest;
    entry.history.seriesSelector = request.seriesSelector;
    const DataBuffer* buffer = ReadEntryHistory(entry, *request.stock, request.dataOption);
    if (!buffer || buffer->IsEmpty())
        return kExchNoData;
    const auto* records = reinterpret_cast<const DayRecord*>(buffer->Data());
    int32_t count = buffer->Size();
    const int32_t end = LowerBoundByKey(request.endDate, records, count);
    int32_t start = BinarySearchByKey(request.beginDate, records, count, 1);
    if (start < 0 || start > end)
        start = 0;
    if (end <= 0)
        return kExchNoData;
    // Here end is an index, hence the added 1. With 300 records, start 50 and end 200, the formula
    // runs over 201 bars and 151 values are copied. Evaluation begins at record 0, so the bars
    // before start still feed the formula and are only left out of the output.
    if (end < count)
        count = end + 1;
    request.bars = records + start;

    LoadDataSource(worker, entry, *request.stock, records, count);
    const CExpression* formula = request.formula;
    const int32_t last = EvaluateCalcEntry(worker, formula->GetName(), formula->GetKind(), request.lineName,
                                           request.value1Text, request.value2Text, entry, 0, count, 1);
    if (last < 0 || !entry.lineA || entry.lineA->IsEmpty())
        return kExchNoOutput;

    const int32_t n = count - start;
    const FormulaLine* lines[3] = {entry.lineA, entry.lineB, entry.lineC};
    // Line A is required and was checked above; lines B and C are skipped when absent, which
    // leaves their output slots untouched.
    for (int slot = 0; slot < 3; ++slot) {
        const FormulaLine* line = lines[slot];
        if (slot > 0 && (!line || line->IsEmpty()))
            continue;
        if (!CopyResultLine(request.lines, line->values + start, n, slot))
            return kExchCopyFailed;
    }
    return kExchDone;
}
}  // namespace

// Everything is checked before the first value is written, so a refused copy changes nothing in
// the holder.
bool CopyResultLine(ExchOutputLines* holder, const SeriesValue* values, int32_t n, int slot)
{
    if (!holder || !values || n < 0 || slot < 0 || slot > 2)
        return false;
    ExchOutputLines::Line& target = holder->lines[slot];
    if (!target.values || n > holder->capacity)
        return false;
    for (int32_t i = 0; i < n; ++i)
        target.values[i].Assign(&values[i]);
    target.count = n;
    return true;
}

int JupExchCalc(ExchCalcRequest* request)
{
    CalcWorker& worker = GetCalcContext().testWorker;
    worker.ReleaseCalcGroups();
    worker.run.maps = GetCalcContext().maps;
    // Without a request HistoryMode is false for this worker.
    worker.run.request = nullptr;
    worker.CreateDataSources();
    if (!request || !request->stock || !request->formula)
        return kExchBadRequest;
    // Preset so that an exception reaches the caller as the copy-failed code.
    int result = kExchCopyFailed;
    try {
        result = RunExchCalc(worker, *request);
    } catch (const std::exception& error) {
        WriteCalcLog(__LINE__, kx::Format("JupExchCalc other Exception: %s", error.what()));
    }
    worker.ReleaseCalcGroups();
    return result;
}
