// A selection, the alarm monitor and the GUI thread evaluating the same
// formula at once.
#include "CalcTestSupport.h"

#include <DataBuffer.h>
#include <ExpressionMap.h>
#include <KxDataSource.h>
#include <LocalDataFiles.h>
#include <Value.h>

#include <kxplat/MessageLoop.h>

#include <cmath>

namespace {
// Runs one selection alone to get reference results, then repeats it while the alarm monitor loops
// over the same item and the test thread evaluates the shared formula directly. The repeated run
// must give the same rows and hit map as the reference. The test thread does its evaluations
// inside the message pump's predicate, so it goes on answering the workers between them.
class ConcurrencyTest : public CalcTest {
protected:
    struct Row {
        int32_t index;
        bool passed;
        int32_t hitCount;
        bool operator==(const Row&) const = default;
    };

    std::vector<Row> Rows() const
    {
        std::vector<Row> rows;
        for (const SeenRow& row : m_window->rows)
            rows.push_back({row.index, row.passed, row.hitCount});
        return rows;
    }

    // The shared formula's M5 line over the first stock, on this thread.
    bool GuiEvaluationAgrees(CExpValue& shared)
    {
        const DataBuffer* buffer = RequestHistoryData(m_stocks[0]->code);
        const auto* days = reinterpret_cast<const DayRecord*>(buffer->Data());
        const int32_t n = buffer->Size();
        CKxDataSource dataSource(nullptr, 1);
        dataSource.SetData(days, n, 1, 1, 0, 1, 2, kSeriesAll, false);
        CExpression* formula = shared.GetCompiledExp();
        std::vector<std::unique_ptr<FormulaLine>> lines;
        // Every variable gets a line of its own, in formula order, so lines[0] holds M5. The lines
        // point at the local data source and must not outlive it.
        for (CValue* variable : *formula->GetVariables()->GetOrder()) {
            auto& line = lines.emplace_back(std::make_unique<FormulaLine>());
            line->pDataSource = &dataSource;
            variable->Calc(line.get(), 0, 0, nullptr);
        }
        const FormulaLine& m5 = *lines[0];
        if (m5.count != n)
            return false;
        // The expected average is computed from the raw bars, apart from the engine. It needs at
        // least five bars; the test's stocks have 200.
        double sum = 0;
        for (int32_t i = n - 5; i < n; ++i)
            sum += days[i].close;
        return std::fabs(m5.values[n - 1].value - sum / 5) < 1e-9;
    }
};

TEST_F(ConcurrencyTest, WorkersKeepTheirOwnFormulaCopies)
{
    CExpValue* shared = AddSharedFormula("MAX2", 1, "M5:MA(CLOSE,5);M20:MA(CLOSE,20);");
    uint32_t seed = 7;
    for (int s = 0; s < 30; ++s) {
        std::vector<int32_t> closes;
        int32_t price = 1000;
        for (int i = 0; i < 200; ++i) {
            // The fixed seed and wrapping unsigned arithmetic give the same prices on every run.
            // The step is 0 to 40 less 20, so a price moves by at most 20 and is held at 100 or
            // above.
            seed = seed * 1103515245u + 12345u;
            price = std::max(100, price + int32_t(seed >> 16) % 41 - 20);
            closes.push_back(price);
        }
        AddStock(std::to_string(600200 + s), closes);
    }
    auto item = Item("MAX2", 1, "M5", 4, "M20");
    int range = 1;
    const CalcRequest request{kCalcSingleCondition | kCalcHistoryMode | kCalcMarkHits, &range, nullptr, item.get(),
                              nullptr, 20301231, 0};
    m_window->selectionRows = true;
    ASSERT_EQ(Start(request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    const std::vector<Row> sequential = Rows();
    const HitMap sequentialHits = m_context.worker.hitMap;
    ASSERT_EQ(sequential.size(), 30u);
    // Without a hit, two empty results would agree and prove nothing. This count also sets how
    // many alarm hits the later wait needs.
    ASSERT_GT(sequential.back().hitCount, 0);

    // The alarm monitor runs pass after pass over the same item meanwhile.
    CalcRequest alarmRequest = request;
    alarmRequest.flags = 0x0010 | kCalcHistoryMode;
    AlarmRunEntry job;
    // The monitor gets the request, the job and the list as pointers to locals, so they must live
    // until the alarm worker is idle.
    job.request = &alarmRequest;
    job.stocks = m_stocks;
    job.periodSeconds = 0;
    std::vector<AlarmRunEntry*> jobs{&job};
    m_context.alarmJobs = &jobs;
    // A pause that returns at once lets the passes follow each other without a wait.
    GetCalcHooks().pause = [](int64_t, const std::atomic<int>&) {};
    ASSERT_EQ(StartAlarmMonitor(), 0);

    m_window->rows.clear();
    ASSERT_EQ(Start(request), 1);
    int evaluations = 0;
    bool agreed = true;
    const bool ended = KxPumpMessagesUntil(
        [&] {
            agreed = agreed && GuiEvaluationAgrees(*shared);
            ++evaluations;
            // Until the selection ended and the alarms went past one full pass.
            return m_context.worker.state.load() == kCalcIdle &&
                   m_window->alarmHits.size() > size_t(sequential.back().hitCount);
        },
        60000);
    RequestAlarmStop();
    // The monitor is stopped before the pump's result is checked, so a timeout there does not
    // leave the test while the monitor still uses its locals.
    ASSERT_TRUE(WaitIdle(m_context.alarmWorker));
    ASSERT_TRUE(ended);
    EXPECT_EQ(Rows(), sequential);
    EXPECT_EQ(m_context.worker.hitMap, sequentialHits);
    EXPECT_GT(evaluations, 1);
    EXPECT_TRUE(agreed);
    EXPECT_GT(job.passCount, 0);
    EXPECT_FALSE(m_window->alarmHits.empty());
}
}  // namespace
