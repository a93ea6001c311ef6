// The automatic variant's timing, on a simulated clock.
#include <AutoSelectionCycle.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Window timers on a clock the test moves; every run takes runMs.
class SimulatedTimers {
public:
    // With a run time of 0 a run ends at the very moment it starts.
    explicit SimulatedTimers(uint32_t runMs) : m_runMs(runMs) {}

    AutoSelectionCycle::Actions Actions()
    {
        // The callbacks capture this object, so it has to outlive the cycle. Starting a timer that
        // is already running just moves its due time.
        return {[this](AutoSelectionCycle::Timer timer, uint32_t ms) { due[timer] = now + ms; },
                [this](AutoSelectionCycle::Timer timer) { due.erase(timer); },
                [this](size_t index) {
                    runs.push_back({now, index});
                    runEnd = now + m_runMs;
                }};
    }

    // Fires timers and run ends in time order until `until`.
    void RunUntil(AutoSelectionCycle& cycle, uint64_t until)
    {
        // Each pass jumps to the earliest event, and one due exactly at the limit still happens. A
        // fired timer stays in the list, as a window timer does, so the cycle has to stop or
        // restart it; otherwise the clock would never advance.
        while (true) {
            uint64_t next = runEnd;
            for (const auto& [timer, at] : due)
                next = std::min(next, at);
            if (next > until)
                break;
            now = next;
            if (runEnd == now) {
                // Cleared before the call, because the cycle may start a run from inside it and
                // set a new end.
                runEnd = kNever;
                cycle.OnRunEnd();
                continue;
            }
            for (const auto& [timer, at] : due)
                if (at == now) {
                    cycle.OnTimer(timer);
                    // The call may have changed the timer list, so the loop over it cannot go on.
                    break;
                }
        }
        now = until;
    }

    static constexpr uint64_t kNever = ~uint64_t(0);
    uint64_t now = 0;
    uint64_t runEnd = kNever;
    std::map<AutoSelectionCycle::Timer, uint64_t> due;
    std::vector<std::pair<uint64_t, size_t>> runs;

private:
    uint32_t m_runMs;
};

}  // namespace

// The run started at 1000 ends at 1010, and 200 + 50 later the next one starts at 1260. At 1785
// the run started at 1780 is still under way; its end at 1790 comes after TurnOff and must not
// start a timer.
TEST(AutoSelectionCycle, OneConditionRunsAfterOneSecondThenEveryBothIntervalsPlusTheRun)
{
    SimulatedTimers timers(10);
    AutoSelectionCycle cycle(timers.Actions(), 50, 200);
    cycle.SetConditionCount(1);
    cycle.TurnOn();
    timers.RunUntil(cycle, 1785);

    const std::vector<std::pair<uint64_t, size_t>> expected = {{1000, 0}, {1260, 0}, {1520, 0}, {1780, 0}};
    EXPECT_EQ(timers.runs, expected);

    cycle.TurnOff();
    EXPECT_TRUE(timers.due.empty());
    EXPECT_FALSE(cycle.IsOn());
    timers.RunUntil(cycle, 5000);  // the run under way ends; nothing follows
    EXPECT_EQ(timers.runs.size(), expected.size());
    EXPECT_TRUE(timers.due.empty());
}

// Conditions follow each other after 50, and a new round begins 200 + 50 after the last one: 1100
// + 250 = 1350. The limit of 1399 stops just before condition 1 would run again at 1400. The
// second cycle is never given a condition count.
TEST(AutoSelectionCycle, ConditionsRunInTurnAndAnEmptyListRunsNothing)
{
    SimulatedTimers timers(0);
    AutoSelectionCycle cycle(timers.Actions(), 50, 200);
    cycle.SetConditionCount(3);
    cycle.TurnOn();
    timers.RunUntil(cycle, 1399);
    const std::vector<std::pair<uint64_t, size_t>> expected = {{1000, 0}, {1050, 1}, {1100, 2}, {1350, 0}};
    EXPECT_EQ(timers.runs, expected);

    SimulatedTimers idle(0);
    AutoSelectionCycle empty(idle.Actions(), 50, 200);
    empty.TurnOn();
    idle.RunUntil(empty, 10000);
    EXPECT_TRUE(idle.runs.empty());
}
