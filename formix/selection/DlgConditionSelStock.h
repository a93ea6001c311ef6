// "综合选股": picks a criterion (a formula with line, comparison and
// operands, a financial field, or a stored combination) and runs it over a
// stock range in the program's calculation, shows the progress, writes the
// hits to the block "条件选股" and has the program show it. Ranking mode
// offers only technical indicators; the automatic variant (template 7126)
// runs every stored combination in turn on timers.
#pragma once

#include "AutoSelectionCycle.h"
#include "ConditionControls.h"
#include "FormulaSelTab.h"
#include "SelectionResults.h"

#include <CalcRecords.h>
#include <ColorProgressCtrl.h>
#include <QuorBaseDialog.h>
#include <SelectionRecords.h>
#include <UnionCondition.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CExpression;
struct ExpressRequest;

class CDlgConditionSelStock : public CQuorBaseDialog {
public:
    enum Template : UINT { kSelectionTemplate = 175, kAutomaticTemplate = 7126 };
    enum Mode : uint8_t { kSelectionMode = 0, kRankingMode = 1 };
    enum {
        kTabs = 1080,
        kHeading = 1023,
        kDescriptionFrame = 7028,
        kDescription = 7030,
        kProgress = 1000,
        kStatus = 7117,
        kSettings = 1156,
        kAddToBlock = 1811,
        kUpdateQuotes = 1813,
        kModifyFormula = 7025,
        kModifyParameters = 7024,
        kUsage = 1393,
        kFindFormula = 7003,
        kNewCombination = 1396,
        kModifyCombination = 1395,
        kAutoRun = 3,
    };
    // "Compile Data" codes between the dialog and the program.
    enum HostCode : WPARAM {
        kCodeAddToBlock = 1,
        kCodeRunNamed = 2,
        kCodeCurrentRange = 3,
        kCodeProgress = 4,
        kCodeEnd = 5,
        kCodeStop = 9,
        kCodeClosed = 20,
        kCodeRun = 30074,
        kCodeUpdateQuotes = 30077,
    };
    static constexpr UINT kTreeNotify = WM_USER + 104;
    static constexpr WPARAM kSelectFormula = 4098;

    // The host window is the request's (its 32-bit id at extra2) when given,
    // else the library's; the request's object text names a formula to
    // preselect. `profile` empty: the library's profile.
    CDlgConditionSelStock(CWnd* parent, const ExpressRequest* request, Mode mode,
                          UINT templateId = kSelectionTemplate, std::string profile = {});
    ~CDlgConditionSelStock() override;

    // Where the combinations are read and written (tests); empty: the
    // settings folder's Union.exp.
    void SetUnionPath(std::string path) { m_unionPath = std::move(path); }

    const CalcRequest& Request() const { return m_request; }
    const UnionItem& ConditionItem() const { return m_item; }
    const RangeList& Ranges() const { return m_ranges; }
    const std::string& ResultFolder() const { return m_resultFolder; }
    int32_t CriterionKind() const { return m_kind; }
    CFormulaSelTab& Tabs() { return m_tabs; }
    const CColorProgressCtrl& ProgressBar() const { return m_progress; }
    bool IsRunning() const;

    // The automatic variant's timers, by id: the dialog's window id (A) and
    // one more (B).
    UINT_PTR TimerId(AutoSelectionCycle::Timer timer) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnDestroy() override;
    afx_msg void OnTimer(UINT_PTR id) override;
    afx_msg void OnCompareChange();
    afx_msg void OnLineChange();
    afx_msg void OnSettings();
    afx_msg void OnAddToBlock();
    afx_msg void OnUpdateQuotes();
    afx_msg void OnFormulaCommand(UINT id);
    afx_msg void OnNewCombination();
    afx_msg void OnModifyCombination();
    afx_msg void OnAutoRun();
    afx_msg LRESULT OnTreeNotify(WPARAM code, LPARAM argument);
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    afx_msg LRESULT OnCompileDragData(WPARAM code, LPARAM argument);
    afx_msg LRESULT OnCommData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    LRESULT SendHost(WPARAM code, LPARAM argument) const;
    void FillTree();
    void SelectFirstLeaf();
    void ChooseFormula(CExpression* formula);
    void ChooseItem(HTREEITEM item);
    void HideCriterionControls();
    void ShowFormulaButtons(bool formula);
    void SetHeading(const char* text);
    void RunSelection();
    void AskAbort();
    void EnableRunControls(bool enable);
    void ShowProgress(bool show, float position = 0.0f);
    void OnProgress(const SelectionProgress* row);
    void CountRow(const SelectionProgress& row);
    void ShowTally();
    void OnRunStarted();
    void OnRunEnd();
    void RunAutomatic(size_t index);
    void SaveCombinations();

    Mode m_mode;
    UINT m_templateId;
    HWND m_host;
    std::string m_preselectedName;
    std::string m_profile;
    std::string m_unionPath;
    RangeList m_ranges;
    UnionItem m_item;
    UnionCondition m_union;
    CalcRequest m_request;
    // The calculation's rows are counted on its own thread (a switch to this
    // one per security would cost more than the security's calculation); the
    // window shows the tally from a timer while the run lasts.
    std::mutex m_tallyLock;
    SelectionTally m_tally;
    std::vector<UnionCondition*> m_automatic;
    std::optional<AutoSelectionCycle> m_cycle;
    std::string m_resultFolder;
    std::string m_blockName;

    int32_t m_kind = 0;
    std::string m_name;
    CExpression* m_formula = nullptr;
    bool m_running = false;
    // What the status line and the bar show, in the bar's visible steps.
    static constexpr int kProgressSteps = 1000;
    static constexpr UINT kTallyRefreshMs = 50;
    std::string m_shownStatus;
    int m_shownStep = 0;

    CFormulaSelTab m_tabs;
    ConditionControls m_controls{*this};
    CColorProgressCtrl m_progress;
};
