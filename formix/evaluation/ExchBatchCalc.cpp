/*
 * Runs one calculation after another over the checked formulas, driven by notifications rather
 * than by a loop. Start hands over to RunNext, which loads a formula into the shared settings and
 * starts the worker; when OnNotify hears that the test ended or failed, it puts the formula's
 * values back and calls RunNext for the following one. The best run is copied out before the runs
 * are cleared, and the result list and progress bar are filled from those copies.
 */
#include "ExchBatchCalc.h"

#include "ExchResultLists.h"

#include <Expression.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/Progress.h>

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace exch_batch {
constexpr uint32_t kFolderFlag = 0x10;
constexpr int kColumnWidth = 80;
}  // namespace exch_batch

// One flag for the whole process, shared by all instances.
int32_t& CExchBatchCalc::BatchFlag()
{
    static int32_t flag = -1;
    return flag;
}

CExchBatchCalc::CExchBatchCalc() { m_keepsSettingsFile = false; }

CExchBatchCalc::~CExchBatchCalc()
{
    // The worker reads the global values while it runs, so it is stopped before they are put back.
    RequestStop();
    ExchGlobals() = m_processValuesBefore;
}

// Best runs of the checked formulas are dropped first because OnNotify keeps a run only for a name
// that has none.
int CExchBatchCalc::Start()
{
    if (BatchFlag() == 1 && RequestStop())
        return 1;
    // A new batch may test another period or rank by another target.
    for (const CExpression* formula : checked)
        m_bestRuns.erase(formula->GetName());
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
    // Tested before the stop flag, so a stop that comes after the last formula is reported as
    // ended, not stopped.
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
    TakeSystemsOwnRules(Settings().buy);
    InitParamTable(Settings().params, formula, 1);
    // Assigned afresh for each formula, so extraStock is appended once and does not pile up.
    Settings().test.stocks = baseStocks;
    if (extraStock)
        Settings().test.stocks.push_back(extraStock);
    // The optimisation writes each combination into the formula; the
    // system's own values come back when its test ends.
    SaveFormulaValues();
    StartCalc();
}

intptr_t CExchBatchCalc::OnNotify(uint32_t code, intptr_t value)
{
    switch (code) {
    case kExchNotifyProgress:
        m_currentProgress = int(value);
        ShowProgress();
        return 0;
    case kExchNotifyStarted:
        // Answers 1 when the running formula is not among the candidates, else 0.
        return std::find(candidates.begin(), candidates.end(), Settings().header.formula) == candidates.end();
    case kExchNotifyBatchStopped:
        ClearData();
        return 0;
    case kExchNotifyFailed:
        RestoreFormulaValues();
        ClearData();
        // A failed formula counts as finished too, and the batch goes on with the next.
        ++m_finished;
        RunNext(m_current);
        return 0;
    case kExchNotifyEnded: {
        const CExpression* formula = Settings().header.formula;
        const ExchRun* best = BestRun(criterion);
        // Copied because ClearData drops the runs that best points into.
        if (formula && best && !m_bestRuns.count(formula->GetName()))
            m_bestRuns[formula->GetName()] = std::make_unique<ExchRun>(*best);
        RestoreFormulaValues();
        ClearData();
        ++m_finished;
        // Zeroed before the bar is drawn, or the finished formula would count twice: with four
        // formulas, 25 + 25 instead of 25.
        m_currentProgress = 0;
        ShowProgress();
        RefreshRowOf(formula);
        RunNext(m_current);
        return 0;
    }
    default:
        return 0;
    }
}

int CExchBatchCalc::Progress() const
{
    // With four formulas m_step is 25; one finished and the current at 40 gives 25 + 10 = 35.
    return std::clamp(int(m_finished * m_step + m_currentProgress * m_step / 100.0), 0, 100);
}

// The pointer belongs to m_bestRuns and lasts until Start erases that name; null when nothing is
// kept.
const ExchRun* CExchBatchCalc::BestRunOf(const std::string& formulaName) const
{
    const auto found = m_bestRuns.find(formulaName);
    return found == m_bestRuns.end() ? nullptr : found->second.get();
}

void CExchBatchCalc::SetFormulas(const std::vector<ExchFormulaListEntry>& entries)
{
    candidates.clear();
    for (const ExchFormulaListEntry& entry : entries) {
        if (!(entry.flags & exch_batch::kFolderFlag) && entry.formula)
            candidates.push_back(entry.formula);
    }
}

void CExchBatchCalc::SetListCtrl(CListCtrl* list)
{
    m_list = list;
    if (!list)
        return;
    ResetResultList(*list);
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES);
    int column = 0;
    // The order is fixed by FillRow: name, parameters, then criteria 1 to 5 in columns 2 to 6.
    for (const char* title : {"交易名称", "参数", "利润率", "年回报", "胜率", "交易数", "成功率"})
        list->InsertColumn(column++, title, LVCFMT_LEFT, exch_batch::kColumnWidth);
}

void CExchBatchCalc::FillList(CListCtrl& list) const
{
    list.DeleteAllItems();
    for (CExpression* formula : candidates)
        FillRow(list, formula, -1);
}

void CExchBatchCalc::FillRow(CListCtrl& list, CExpression* formula, int row) const
{
    if (!formula)
        return;
    const std::string name = formula->GetName();
    if (row == -1)
        row = list.InsertItem(list.GetItemCount(), name.c_str());
    else
        list.SetItemText(row, 0, name.c_str());
    // CollectChecked and RefreshRowOf read the formula pointer back from here.
    list.SetItemData(row, reinterpret_cast<DWORD_PTR>(formula));
    const ExchRun* best = BestRunOf(name);
    if (!best)
        return;
    list.SetItemText(row, 1, RunValueText(best).c_str());
    for (int criterion = 1; criterion <= 5; ++criterion) {
        char text[64];
        std::snprintf(text, sizeof text, "%.02f", RunCriterion(best, criterion));
        list.SetItemText(row, 1 + criterion, text);
    }
}

void CExchBatchCalc::CheckAll(CListCtrl& list, bool state)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetCheck(row, state);
}

// Row order becomes test order. m_current indexes this list, so it must not change during a batch.
void CExchBatchCalc::CollectChecked(CListCtrl& list)
{
    checked.clear();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetCheck(row))
            checked.push_back(reinterpret_cast<CExpression*>(list.GetItemData(row)));
    }
}

void CExchBatchCalc::RefreshRowOf(const CExpression* formula) const
{
    if (!m_list || !formula)
        return;
    const std::string name = formula->GetName();
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        auto* candidate = reinterpret_cast<CExpression*>(m_list->GetItemData(row));
        // Names are compared without regard to case, and the first match alone is refreshed.
        if (candidate && strcasecmp(candidate->GetName().c_str(), name.c_str()) == 0) {
            FillRow(*m_list, candidate, row);
            return;
        }
    }
}

void CExchBatchCalc::ShowProgress() const
{
    if (m_progress)
        m_progress->SetPos(Progress());
}
