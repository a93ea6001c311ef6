#include "ExchBatchCalc.h"

#include <Expression.h>

#include <algorithm>

int32_t& CExchBatchCalc::BatchFlag()
{
    static int32_t flag = -1;
    return flag;
}

int CExchBatchCalc::Start()
{
    if (BatchFlag() == 1 && RequestStop())
        return 1;
    BatchFlag() = 1;
    m_finished = 0;
    m_currentProgress = 0;
    m_step = 100.0 / std::max<size_t>(checked.size(), 1);
    RunNext(-1);
    return 0;
}

int CExchBatchCalc::Stop()
{
    if (BatchFlag() != 1)
        return 0;
    if (RequestStop())
        return 1;
    BatchFlag() = 0;
    return 0;
}

void CExchBatchCalc::RunNext(int32_t index)
{
    const int32_t next = index + 1;
    if (index == -1) {
        if (checked.empty()) {
            Notify(kExchNotifyBatchEnded, 0);
            return;
        }
        Notify(kExchNotifyBatchStart, 0);
    }
    if (size_t(next) >= checked.size()) {
        BatchFlag() = -1;
        Notify(kExchNotifyBatchEnded, 0);
        return;
    }
    if (BatchFlag() != 1) {
        BatchFlag() = -1;
        Notify(kExchNotifyBatchStopped, 0);
        return;
    }
    m_current = next;
    m_currentProgress = 0;
    CExpression* formula = checked[size_t(next)];
    Settings().header.formula = formula;
    InitParamTable(Settings().params, formula, 1);
    Settings().test.stocks = baseStocks;
    if (extraStock)
        Settings().test.stocks.push_back(extraStock);
    StartCalc();
}

intptr_t CExchBatchCalc::OnNotify(uint32_t code, intptr_t value)
{
    switch (code) {
    case kExchNotifyProgress:
        m_currentProgress = int(value);
        return 0;
    case kExchNotifyStarted:
        return std::find(candidates.begin(), candidates.end(), Settings().header.formula) == candidates.end();
    case kExchNotifyBatchStopped:
        ClearData();
        return 0;
    case kExchNotifyFailed:
        ClearData();
        ++m_finished;
        RunNext(m_current);
        return 0;
    case kExchNotifyEnded: {
        const CExpression* formula = Settings().header.formula;
        const ExchRun* best = BestRun(criterion);
        if (formula && best && !m_bestRuns.count(formula->GetName()))
            m_bestRuns[formula->GetName()] = std::make_unique<ExchRun>(*best);
        ClearData();
        ++m_finished;
        RunNext(m_current);
        return 0;
    }
    default:
        return 0;
    }
}

int CExchBatchCalc::Progress() const
{
    return std::clamp(int(m_finished * m_step + m_currentProgress * m_step / 100.0), 0, 100);
}

const ExchRun* CExchBatchCalc::BestRunOf(const std::string& formulaName) const
{
    const auto found = m_bestRuns.find(formulaName);
    return found == m_bestRuns.end() ? nullptr : found->second.get();
}
