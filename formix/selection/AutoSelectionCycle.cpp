#include "AutoSelectionCycle.h"

#include <utility>

AutoSelectionCycle::AutoSelectionCycle(Actions actions, uint32_t betweenConditionsMs, uint32_t nextCycleMs)
    : m_actions(std::move(actions)), m_betweenConditionsMs(betweenConditionsMs), m_nextCycleMs(nextCycleMs)
{
}

void AutoSelectionCycle::TurnOn()
{
    m_on = true;
    m_index = -1;
    m_actions.startTimer(kBetweenConditions, kFirstRunDelayMs);
}

void AutoSelectionCycle::TurnOff()
{
    m_actions.killTimer(kBetweenConditions);
    m_actions.killTimer(kNextCycle);
    m_on = false;
}

void AutoSelectionCycle::OnTimer(Timer timer)
{
    m_actions.killTimer(timer);
    if (timer == kNextCycle) {
        m_actions.runCondition(size_t(m_index));
        return;
    }
    if (m_count == 0)
        return;
    if (size_t(++m_index) >= m_count) {
        m_index = 0;
        m_actions.startTimer(kNextCycle, m_nextCycleMs);
        return;
    }
    m_actions.runCondition(size_t(m_index));
}

void AutoSelectionCycle::OnRunEnd()
{
    if (m_on)
        m_actions.startTimer(kBetweenConditions, m_betweenConditionsMs);
}
