// The alarm worker: checks every enabled alarm job, stock by stock, pass
// after pass, and reports each stock that meets its job's conditions.
#include "CalcProcedures.h"

#include <UnionCondition.h>

#include <kxplat/Time.h>

#include <algorithm>
#include <exception>

namespace {
constexpr int64_t kMinStockPauseMs = 50;
constexpr int64_t kMaxStockPauseMs = 500;

// Local time as month, day, hour and minute in decimal digits, without the year: 5 March 14:07
// gives 3051407.
int32_t AlarmTimeStamp()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wMonth * 1000000 + now.wDay * 10000 + now.wHour * 100 + now.wMinute;
}

// The number of hits of the job's groups on the stock.
int32_t CheckJobStock(CalcWorker& worker, const AlarmRunEntry& job, const StockCodeInfo& stock)
{
    const size_t first = size_t(job.firstGroup), end = size_t(job.endGroup);
    // The worker holds one request at a time, so it is switched to this job's before the job's
    // entries are tested.
    worker.run.request = job.request;
    for (size_t g = first; g < end; ++g) {
        CalcGroup& group = *worker.groups[g];
        for (const auto& entry : group.entries) {
            if (!worker.IsRunning())
                return 0;
            entry->hits.clear();
            TestEntryForStock(worker, *entry, stock, false);
        }
        // Combined after all entries of the group have been tested, since it works on their hits;
        // the count across the groups in turn needs every groupHits.
        group.groupHits = CombineGroup(group, *job.request);
    }
    const int32_t count = CountAcrossGroups(worker.groups, first, end);
    // Emptied so that the next stock does not start with this one's hits.
    for (size_t g = first; g < end; ++g) {
        worker.groups[g]->groupHits.clear();
        for (const auto& entry : worker.groups[g]->entries)
            entry->hits.clear();
    }
    return count;
}

// The hit lives on the stack, so its address is good for the length of the Report call. An answer
// of 0 switches the job off, which RunJob notices before the next stock.
void ReportHit(CalcWorker& worker, AlarmRunEntry& job, size_t jobIndex, const StockCodeInfo& stock)
{
    AlarmHit hit;
    hit.time = AlarmTimeStamp();
    hit.stock = stock.code;
    // Texts are matched to jobs by index; a job past the end of the list keeps the default
    // description.
    if (jobIndex < worker.alarmTexts.size())
        hit.description = worker.alarmTexts[jobIndex];
    hit.conditionIndex = int32_t(jobIndex);
    hit.flags = 1;
    hit.job = &job;
    if (worker.Report(kCalcAlarmHit, &hit) == 0)
        job.enabled = 0;
}

void RunJob(CalcWorker& worker, AlarmRunEntry& job, size_t jobIndex)
{
    const CalcHooks& hooks = GetCalcHooks();
    for (const StockCodeInfo* stock : job.stocks) {
        if (!worker.IsRunning() || !job.enabled)
            return;
        // The group range is half-open, and an empty or outlying one is skipped without a pause.
        if (!stock || job.firstGroup >= job.endGroup || job.firstGroup < 0 ||
            size_t(job.endGroup) > worker.groups.size())
            continue;
        if (CheckJobStock(worker, job, *stock) != 0 && worker.WindowExists())
            ReportHit(worker, job, jobIndex, *stock);
        hooks.pause(AlarmStockPauseMs(job.stocks.size()), worker.state);
    }
}

void RunPasses(CalcWorker& worker, const std::vector<AlarmRunEntry*>& jobs)
{
    const CalcHooks& hooks = GetCalcHooks();
    while (worker.IsRunning()) {
        const int64_t passStart = hooks.nowMs();
        // A null or disabled job still uses up its index, which keeps jobs and texts aligned.
        for (size_t j = 0; j < jobs.size() && worker.IsRunning(); ++j)
            if (jobs[j] && jobs[j]->enabled)
                RunJob(worker, *jobs[j], j);
        if (!worker.IsRunning() || jobs.empty() || !jobs.front())
            return;
        AlarmRunEntry& first = *jobs.front();
        ++first.passCount;
        // The first job's period sets the rhythm for all: with 60 seconds and a pass of 45, the
        // rest is 15000 ms. A longer pass is followed by the next at once.
        const int64_t rest = int64_t(first.periodSeconds) * 1000 - (hooks.nowMs() - passStart);
        if (rest > 0)
            hooks.pause(rest, worker.state);
    }
}
}  // namespace

int64_t AlarmStockPauseMs(size_t stockCount)
{
    // One millisecond per stock within the bounds: 20 stocks give 50 ms each, 200 give 200 and
    // 2000 give 500.
    return std::clamp<int64_t>(int64_t(stockCount), kMinStockPauseMs, kMaxStockPauseMs);
}

// Appends the groups of all jobs to one list and notes each job's part as firstGroup up to, not
// including, endGroup. On failure the groups already added stay until the caller releases them.
bool BuildAlarmGroups(CalcWorker& worker, const std::vector<AlarmRunEntry*>& jobs)
{
    for (AlarmRunEntry* job : jobs) {
        if (!job || !job->request)
            return false;
        const CalcRequest& request = *job->request;
        job->firstGroup = int32_t(worker.groups.size());
        if (!AppendCalcGroups(worker.groups, request, request.formula, request.Conditions(), true))
            return false;
        job->endGroup = int32_t(worker.groups.size());
    }
    return true;
}

void AlarmMonitorLoop(CalcWorker& worker)
{
    worker.state = kCalcRunning;
    worker.ReleaseCalcGroups();
    try {
        if (worker.run.jobs && BuildAlarmGroups(worker, *worker.run.jobs)) {
            worker.CreateDataSources();
            RunPasses(worker, *worker.run.jobs);
        }
    } catch (const std::exception&) {
        // The loop ends as after a stop.
    }
    // The null hit marks the end, also when there were no jobs, the groups could not be built or a
    // standard exception ended the loop. It goes out before the groups are released and the state
    // turns idle.
    worker.Report(kCalcAlarmHit, nullptr);
    worker.ReleaseCalcGroups();
    worker.state = kCalcIdle;
}
