// Starting, refusing and stopping the calculation worker.
#include "CalcTestSupport.h"

#include <CalcControl.h>

namespace {
// Checks how the calculation worker is started, refused and stopped, using one condition that all
// five stocks pass. To act during a run, a test calls Start from the window's message handler
// while the worker waits for the answer to its row, which makes the moment of the call certain.
// Return values, the worker's state and the messages received are then compared.
class JobProtocolTest : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        AddSharedFormula("OC", 1, "A:CLOSE;");
        m_item = Item("OC", 1, "A", 0, "100");
        // The request holds plain pointers to the range and the item, so both are fixture members
        // that outlive every run.
        m_request = {kCalcSingleCondition, &m_range, nullptr, m_item.get(), nullptr, 20241231, 0};
        m_window->selectionRows = true;
        for (int i = 0; i < 5; ++i)
            AddStock("60000" + std::to_string(i), {50, 150});
    }

    std::unique_ptr<UnionItem> m_item;
    CalcRequest m_request;
    int m_range = 1;
};

TEST_F(JobProtocolTest, StartDuringARunAsksAStopAndIsRefused)
{
    int restart = 0;
    int stateAfter = kCalcIdle;
    m_window->onMessage = [&](WPARAM code, LPARAM) -> LRESULT {
        // The worker waits in its first row for this thread.
        if (code == kCalcRow && m_window->rows.size() == 1) {
            // The window stores a row before it calls the handler, so a size of 1 means the first
            // row is being answered.
            restart = Start(m_request);
            stateAfter = m_context.worker.state.load();
        }
        return 1;
    };
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(restart, -1);
    EXPECT_EQ(stateAfter, kCalcStopAsked);
    // The refused start still stops the running job: no second row follows, yet the end is
    // reported.
    EXPECT_EQ(m_window->rows.size(), 1u);
    EXPECT_EQ(m_window->ends.size(), 1u);

    // The handler has to go before the rows are cleared, or the next run's first row would make it
    // call Start again.
    m_window->onMessage = nullptr;
    m_window->rows.clear();
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(m_window->rows.size(), 5u);
}

TEST_F(JobProtocolTest, ChoiceByFlags)
{
    // The batch selection takes precedence over the block report.
    m_request.flags = kCalcBatchSelection | kCalcBlockReport | kCalcSingleCondition;
    m_window->selectionRows = false;
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(m_window->rows.size(), 5u);
    EXPECT_EQ(CountLogLines("开始计算"), 0);
    // The end message carries the request's whole flag word, not just the flag that chose the
    // procedure.
    EXPECT_EQ(m_window->ends, (std::vector<LPARAM>{m_request.flags}));
}

TEST_F(JobProtocolTest, ConditionSelectionNeedsARangeAndStocks)
{
    m_request.blockList = nullptr;
    // A missing range gives -1 and an empty stock list -2. Both are found before a thread starts,
    // so the window hears nothing.
    EXPECT_EQ(Start(m_request), -1);
    m_request.blockList = &m_range;
    m_stocks.clear();
    EXPECT_EQ(Start(m_request), -2);
    EXPECT_EQ(m_context.worker.state.load(), kCalcIdle);
    EXPECT_FALSE(m_context.worker.thread.IsRunning());
    EXPECT_TRUE(m_window->codes.empty());
}

TEST_F(JobProtocolTest, FailedThreadStartLeavesTheWorkerIdle)
{
    GetCalcHooks().startThread = [](kx::WorkerThread&, kx::WorkerThread::Body) { return false; };
    EXPECT_EQ(Start(m_request), 0);
    // The state must return to idle here, or the next Start would be refused as if a run were
    // going on.
    EXPECT_EQ(m_context.worker.state.load(), kCalcIdle);
    ResetCalcHooks();
    EXPECT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(m_window->rows.size(), 5u);
}

TEST_F(JobProtocolTest, CompileDataControlRefusesABusyStartToTheRequester)
{
    CalcControlInput input;
    // The order is fixed: formulas, named values, functions.
    void* shared[3] = {m_formulas.get(), m_namedValues.get(), m_functions.get()};
    input.sharedObjects = shared;
    input.requester = m_window->GetSafeHwnd();
    input.stocks = m_stocks;
    LRESULT refused = 0;
    m_window->onMessage = [&](WPARAM code, LPARAM) -> LRESULT {
        if (code == kCalcRow && m_window->rows.size() == 1)
            refused = OnCalcCompileData(30074, reinterpret_cast<LPARAM>(&m_request), input);
        return 1;
    };
    EXPECT_EQ(OnCalcCompileData(30074, reinterpret_cast<LPARAM>(&m_request), input), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(refused, -1);
    // The refusal reaches the window while it still answers the first row, so it comes between the
    // row and the end. The caller also gets -1 as the result.
    const std::vector<WPARAM> expected{kCalcRow, kCalcRefused, kCalcEnd};
    EXPECT_EQ(m_window->codes, expected);
}
}  // namespace
