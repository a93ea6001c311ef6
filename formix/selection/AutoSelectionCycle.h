// The automatic variant of the condition selection runs its stored
// combination conditions one after another, forever: timer A waits between
// two conditions, timer B before the next cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class AutoSelectionCycle {
public:
    enum Timer { kBetweenConditions = 0, kNextCycle = 1 };
    static constexpr uint32_t kFirstRunDelayMs = 1000;

    // What the owning dialog does for the cycle: its window timers and the
    // run of one stored condition.
    struct Actions {
        std::function<void(Timer, uint32_t milliseconds)> startTimer;
        std::function<void(Timer)> killTimer;
        std::function<void(size_t index)> runCondition;
    };

    AutoSelectionCycle(Actions actions, uint32_t betweenConditionsMs, uint32_t nextCycleMs);

    void SetConditionCount(size_t count) { m_count = count; }
    void TurnOn();
    void TurnOff();
    bool IsOn() const { return m_on; }
    void OnTimer(Timer timer);
    // The calculation of one condition ended.
    void OnRunEnd();

private:
    Actions m_actions;
    uint32_t m_betweenConditionsMs;
    uint32_t m_nextCycleMs;
    size_t m_count = 0;
    ptrdiff_t m_index = -1;
    bool m_on = false;
};
