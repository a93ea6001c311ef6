// Batch selection: every condition formula named in IntelligentGroup.ini
// runs as one batch in the host; per formula the dialog shows the stocks
// that IntelligentSelect.ini records, in the host's grid inside the dialog.
#pragma once

#include <CalcRecords.h>
#include <QuorBaseDialog.h>
#include <UnionCondition.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/TabCtrl.h>

#include <string>
#include <vector>

struct StockCode;

// The formulas of a group of IntelligentGroup.ini: its key names, trimmed,
// the empty ones left out.
std::vector<std::string> ReadBatchFormulas(const std::string& groupFile, const std::string& group);
// The codes IntelligentSelect.ini records for a formula: each key's last six
// characters, its first character as the market hint.
std::vector<StockCode> ReadBatchHits(const std::string& selectFile, const std::string& formula);
// Appends the "批量选股" group (any item holds) with one condition item per
// formula of every group, in group order.
void AppendBatchGroup(UnionCondition& batch, const std::string& groupFile, const std::vector<std::string>& groups);

class CDlgIntelligentSelStock : public CQuorBaseDialog {
public:
    enum {
        IDD = 7082,
        kTabs = 1080,
        kList = 7040,
        kCount = 7074,
        kResultArea = 10078,
        kNotes = 1200,
        kNotesButton = 10080,
        kAddToBlock = 10079,
    };
    // "Compile Data" codes between the dialog and the host.
    enum HostCode : WPARAM {
        kCodeAddToBlock = 8,
        kCodeFindStock = 19,
        kCodeShowStocks = 21,
        kCodeClosed = 20,
        kCodeCreateGrid = 37,
        kCodeRunBatch = 48,
        kCodeBatchEnd = 4,
    };

    // Talks to the library's host through SendCompileData. An empty folder
    // means the settings folder.
    explicit CDlgIntelligentSelStock(CWnd* parent, std::string settingsFolder = {});

    void RunBatch();
    const UnionCondition& Batch() const { return m_batch; }
    const CalcRequest& Request() const { return m_request; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy() override;
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    afx_msg void OnListChange(NMHDR* header, LRESULT* result);
    afx_msg void OnNotesButton();
    afx_msg void OnAddToBlock();
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void ShowFormula(int row);

    std::string m_groupFile;
    std::string m_selectFile;
    std::vector<std::string> m_groups;
    std::vector<std::string> m_rowNames;  // one per list row, the row's data
    UnionCondition m_batch;
    CalcRequest m_request;
    CTabCtrl m_tabs;
    CListCtrl m_list;
};
