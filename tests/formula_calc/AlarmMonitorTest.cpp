// The alarm loop with a replaced clock: pauses, pass intervals, disabled
// jobs and the end report.
#include "CalcTestSupport.h"

#include <CalcControl.h>

#include <kxplat/MessageLoop.h>

#include <mutex>

namespace {
class AlarmMonitorTest : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        AddSharedFormula("OC", 1, "A:CLOSE;");
        m_hitting = Item("OC", 1, "A", 0, "100");
        m_missing = Item("OC", 1, "A", 0, "1000");
        AddStock("600001", {50, 150});
        // The clock reads the scripted times in turn; when they run out, or
        // after the given number of pauses, the loop is asked to stop.
        GetCalcHooks().nowMs = [this] {
            std::lock_guard lock(m_mutex);
            if (m_times.empty()) {
                StopLoop();
                return m_lastTime;
            }
            m_lastTime = m_times.front();
            m_times.erase(m_times.begin());
            return m_lastTime;
        };
        GetCalcHooks().pause = [this](int64_t ms, const std::atomic<int>&) {
            std::lock_guard lock(m_mutex);
            m_pauses.push_back(ms);
            if (m_pauses.size() >= m_pauseLimit)
                StopLoop();
        };
    }

    void StopLoop()
    {
        int running = kCalcRunning;
        m_context.alarmWorker.state.compare_exchange_strong(running, kCalcStopAsked);
    }

    AlarmRunEntry& AddJob(UnionItem* item, size_t stockCount, int32_t periodSeconds = 10)
    {
        auto& request = m_requests.emplace_back(std::make_unique<CalcRequest>());
        request->flags = 0x0010;
        request->formula = item;
        request->endDate = 20241231;
        auto& job = m_jobRecords.emplace_back(std::make_unique<AlarmRunEntry>());
        job->request = request.get();
        job->stocks.assign(stockCount, m_stocks[0]);
        job->periodSeconds = periodSeconds;
        m_jobs.push_back(job.get());
        return *job;
    }

    void Run()
    {
        m_context.alarmJobs = &m_jobs;
        ASSERT_EQ(StartAlarmMonitor(), 0);
        ASSERT_TRUE(WaitIdle(m_context.alarmWorker));
    }

    std::unique_ptr<UnionItem> m_hitting, m_missing;
    std::vector<std::unique_ptr<CalcRequest>> m_requests;
    std::vector<std::unique_ptr<AlarmRunEntry>> m_jobRecords;
    std::vector<AlarmRunEntry*> m_jobs;
    std::mutex m_mutex;
    std::vector<int64_t> m_times;
    int64_t m_lastTime = 0;
    std::vector<int64_t> m_pauses;
    size_t m_pauseLimit = 1000000;
};

TEST_F(AlarmMonitorTest, PauseAfterEachStockByTheJobsStockCount)
{
    EXPECT_EQ(AlarmStockPauseMs(1), 50);
    EXPECT_EQ(AlarmStockPauseMs(20), 50);
    EXPECT_EQ(AlarmStockPauseMs(321), 321);
    EXPECT_EQ(AlarmStockPauseMs(1000), 500);

    AddJob(m_missing.get(), 20);
    m_times = {0, 1000};
    Run();
    ASSERT_EQ(m_pauses.size(), 21u);
    EXPECT_EQ(std::vector<int64_t>(m_pauses.begin(), m_pauses.begin() + 20), std::vector<int64_t>(20, 50));
    EXPECT_EQ(m_pauses.back(), 9000);  // the rest of the 10 s interval

    m_jobs.clear();
    m_pauses.clear();
    AddJob(m_missing.get(), 1000);
    m_pauseLimit = 1;
    m_times = {0};
    Run();
    EXPECT_EQ(m_pauses, std::vector<int64_t>{500});
}

TEST_F(AlarmMonitorTest, PassIntervals)
{
    AddJob(m_missing.get(), 1);
    m_times = {0, 3000, 10000, 22000, 22000};  // a 3 s pass, a 12 s one, a third at once
    m_pauseLimit = 4;
    Run();
    EXPECT_EQ(m_pauses, (std::vector<int64_t>{50, 7000, 50, 50}));  // no sleep after the long pass
    EXPECT_EQ(m_jobs[0]->passCount, 2);
    EXPECT_EQ(m_window->alarmEnds, 1);  // the end report, with a null hit
}

TEST_F(AlarmMonitorTest, AnsweringZeroDisablesThatJobOnly)
{
    AddJob(m_hitting.get(), 3);
    AddJob(m_hitting.get(), 2);
    m_window->onMessage = [](WPARAM code, LPARAM argument) -> LRESULT {
        if (code != kCalcAlarmHit || !argument)
            return 1;
        return reinterpret_cast<const AlarmHit*>(argument)->conditionIndex == 0 ? 0 : 1;
    };
    m_times = {0, 1000};
    Run();
    EXPECT_EQ(m_jobs[0]->enabled, 0);
    EXPECT_EQ(m_jobs[1]->enabled, 1);
    ASSERT_EQ(m_window->alarmHits.size(), 3u);  // the first job's first stock, then each of the second's
    EXPECT_EQ(m_window->alarmHits[0].conditionIndex, 0);
    EXPECT_EQ(m_window->alarmHits[1].conditionIndex, 1);
    EXPECT_EQ(m_window->alarmHits[1].stock, m_stocks[0]->code);
    EXPECT_EQ(m_window->alarmHits[1].job, m_jobs[1]);
    EXPECT_EQ(m_window->alarmEnds, 1);
}

TEST_F(AlarmMonitorTest, RealStopSendsOneEndReport)
{
    ResetCalcHooks();
    AddJob(m_missing.get(), 1, 3600);
    m_context.alarmJobs = &m_jobs;
    ASSERT_EQ(StartAlarmMonitor(), 0);
    EXPECT_EQ(StartAlarmMonitor(), 1);  // already running: nothing new
    KxPumpMessagesFor(100);
    RequestAlarmStop();
    ASSERT_TRUE(WaitIdle(m_context.alarmWorker, 5000));
    EXPECT_EQ(m_window->alarmEnds, 1);
    EXPECT_TRUE(m_window->alarmHits.empty());
}

// The manager changes its run list between a 26 and the next 25: the monitor
// has left the old list when 26 returns, and reads only the new one after 25.
TEST_F(AlarmMonitorTest, ARunListChangeWaitsForTheMonitorAndResumesOnTheNewList)
{
    ResetCalcHooks();
    CalcControlInput input;
    void* shared[3] = {m_formulas.get(), m_namedValues.get(), m_functions.get()};
    input.sharedObjects = shared;
    input.requester = m_window->GetSafeHwnd();
    AddJob(m_missing.get(), 1, 3600);
    ASSERT_EQ(OnCalcCompileData(25, reinterpret_cast<LPARAM>(&m_jobs), input), 0);
    KxPumpMessagesFor(100);
    OnCalcCompileData(26, reinterpret_cast<LPARAM>(this), input);
    EXPECT_FALSE(m_context.alarmWorker.thread.IsRunning()) << "the monitor may still read the run list";

    m_jobs.clear();
    m_jobRecords.clear();
    AddJob(m_hitting.get(), 1, 3600);
    ASSERT_EQ(OnCalcCompileData(25, reinterpret_cast<LPARAM>(&m_jobs), input), 0);
    EXPECT_TRUE(KxPumpMessagesUntil([this] { return !m_window->alarmHits.empty(); }, 5000));
    OnCalcCompileData(26, 0, input);
    ASSERT_FALSE(m_window->alarmHits.empty());
    EXPECT_EQ(m_window->alarmHits.front().job, m_jobs[0]);
}
}  // namespace
