// "指标选股": a technical-indicator condition from the tree, or a
// combination assembled in the embedded combination panel, handed to the
// program's calculation (which shows the progress and the outcome in its
// own windows); the dialog closes once the job is handed over.
#pragma once

#include "ConditionControls.h"
#include "DlgUnionList.h"
#include "FormulaSelTab.h"
#include "SelectionRunReceiver.h"

#include <CalcRecords.h>
#include <QuorBaseDialog.h>
#include <SelectionRecords.h>
#include <UnionCondition.h>

#include <memory>
#include <string>

class CExpression;
struct ExpressRequest;

// One job handed to the program: it outlives the dialog, since the
// program's thread reads it after the dialog has closed.
struct IndicatorSelectionJob {
    RangeList ranges;
    std::string name;
    UnionItem item;
    UnionCondition combination;
    CalcRequest request;
    // Takes the run's reports once the dialog has gone.
    std::unique_ptr<SelectionRunReceiver> receiver;
};

class CDlgIndicatorSelStock : public CQuorBaseDialog {
public:
    enum {
        IDD = 7081,
        kTabs = 1080,
        kRangeText = 1364,
        kPanelArea = 7068,
        kHitCount = 7069,
        kStockCount = 7032,
        kRange = 1156,
        kAddToBlock = 1811,
        kFind = 7003,
        kExactRights = 7106,
    };
    enum HostCode : WPARAM {
        kCodeAddToBlock = 1,
        kCodeRunNamed = 2,
        kCodeCurrentRange = 3,
        kCodeStarted = 4,
        kCodeCounts = 5,
        kCodeStockCount = 6,
        kCodeRun = 30076,
    };
    static constexpr UINT kTreeNotify = WM_USER + 104;
    static constexpr WPARAM kPanelAsksCandidate = 153;

    // `profile` and `unionPath` empty: the library's profile and Union.exp.
    CDlgIndicatorSelStock(CWnd* parent, const ExpressRequest* request, std::string profile = {},
                          std::string unionPath = {});
    ~CDlgIndicatorSelStock() override;

    CFormulaSelTab& Tabs() { return m_tabs; }
    CDlgUnionList* Panel() { return m_panel.get(); }
    // The job of the last run, as the program received it.
    const IndicatorSelectionJob* LastJob() const { return m_lastJob; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnCompareChange();
    afx_msg void OnRange();
    afx_msg void OnAddToBlock();
    afx_msg void OnFind();
    afx_msg LRESULT OnTreeNotify(WPARAM code, LPARAM argument);
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    afx_msg LRESULT OnCompileDragData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    LRESULT SendHost(WPARAM code, LPARAM argument) const;
    void ChooseFormula(CExpression* formula);
    void Run();
    void ShowRangeText();

    HWND m_host;
    // Where the program keeps its current selection dialog, when it asked.
    CWnd** m_published = nullptr;
    std::string m_profile;
    std::string m_unionPath;
    // The job being prepared; a run hands it over to the kept jobs.
    std::unique_ptr<IndicatorSelectionJob> m_job;
    const IndicatorSelectionJob* m_lastJob = nullptr;
    int32_t m_kind = 0;
    std::string m_formulaName;
    bool m_namedByHost = false;
    CFormulaSelTab m_tabs;
    ConditionControls m_controls{*this};
    std::unique_ptr<CDlgUnionList> m_panel;
};
