// Tests a list of trading-system formulas one after another and keeps the
// best run of each.
#pragma once

#include "ExchCalcMain.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CListCtrl;
class CProgressCtrl;

// An entry of the formula manager's list: folders carry flag 0x10.
struct ExchFormulaListEntry {
    uint32_t flags = 0;
    CExpression* formula = nullptr;
};

class CExchBatchCalc : public CExchCalcMain {
public:
    // 1 while a batch runs, 0 after a stop request, -1 after it ended.
    static int32_t& BatchFlag();

    CExchBatchCalc();
    ~CExchBatchCalc() override;

    std::vector<CExpression*> candidates;
    std::vector<CExpression*> checked;
    std::vector<StockCodeInfo*> baseStocks;
    StockCodeInfo* extraStock = nullptr;
    int criterion = 1;

    // Every entry that is a formula, not a folder, becomes a candidate.
    void SetFormulas(const std::vector<ExchFormulaListEntry>& entries);
    // The batch result list: check boxes and the seven columns; its rows are
    // refreshed as formulas finish.
    void SetListCtrl(CListCtrl* list);
    void SetProgressCtrl(CProgressCtrl* progress) { m_progress = progress; }
    void FillList(CListCtrl& list) const;
    // Row -1 appends; a formula with a kept best run shows its values and criteria.
    void FillRow(CListCtrl& list, CExpression* formula, int row) const;
    static void CheckAll(CListCtrl& list, bool state);
    void CollectChecked(CListCtrl& list);

    // 0 when started (or nothing to start); 1 when a running batch could not be stopped.
    int Start();
    int Stop();
    void RunNext(int32_t index);
    // The window relays the calculation's notifications here.
    intptr_t OnNotify(uint32_t code, intptr_t value);
    // Finished formulas and the current one's progress, 0 to 100.
    int Progress() const;
    const ExchRun* BestRunOf(const std::string& formulaName) const;

private:
    void RefreshRowOf(const CExpression* formula) const;
    void ShowProgress() const;

    // The test period and fee the batch sets are the batch's own: the
    // system-test sheet finds its own again afterwards.
    const ExchProcessValues m_processValuesBefore = ExchGlobals();
    std::map<std::string, std::unique_ptr<ExchRun>> m_bestRuns;
    CListCtrl* m_list = nullptr;
    CProgressCtrl* m_progress = nullptr;
    int32_t m_current = -1;
    int32_t m_finished = 0;
    int m_currentProgress = 0;
    double m_step = 100.0;
};
