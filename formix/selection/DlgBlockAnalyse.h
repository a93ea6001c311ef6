// Block analysis: ranks the blocks of one group per tab by statistics of
// indicator columns over their member stocks, calculated by the host.
#pragma once

#include "BlockAnalyse.h"

#include <QuorBaseDialog.h>
#include <ReportListCtrl.h>
#include <kxplat/ComboBox.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/TabCtrl.h>

#include <functional>
#include <string>
#include <vector>

class CDlgBlockAnalyseChart;

// The column editor.
class CDlgAnalyseItem : public CQuorBaseDialog {
public:
    enum { IDD = 7011, kName = 1089, kFormat = 7042, kMethod = 7043, kFormula = 7051, kNewFormula = 7054,
           kPickFormula = 7053, kCancel = 7047 };

    CDlgAnalyseItem(CWnd* parent, int format, int method, std::string name, std::string formula,
                    std::string caption);

    // Where "选择指标" and "新建指标" find a formula name; empty when none was chosen.
    static std::function<std::string(CWnd* parent)>& PickFormula();
    static std::function<std::string(CWnd* parent)>& NewFormula();

    int m_format;
    int m_method;
    std::string m_name;
    std::string m_formula;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnFieldChange();
    afx_msg void OnPickFormula();
    afx_msg void OnNewFormula();
    afx_msg void OnCancelButton();
    DECLARE_MESSAGE_MAP()

private:
    void ReadFields();
    void TakeFormula(const std::string& formula);

    std::string m_caption;
    CComboBox m_formats;
    CComboBox m_methods;
};

class CDlgBlockAnalyse : public CQuorBaseDialog {
public:
    enum {
        IDD = 7008,
        kStart = 7036,
        kAdd = 7037,
        kTabs = 1080,
        kList = 1104,
        kSave = 7055,
        kClose = 7057,
        kHint = 7056,
        kMenuAddColumn = 32784,
        kMenuEditColumn = 32785,
        kMenuDeleteColumn = 32786,
    };
    // "Compile Data" requests to the host and answers from it.
    enum HostCode : WPARAM {
        kRegister = 22,
        kGroups = 10,
        kCalculate = 11,
        kRelease = 12,
        kProgress = 13,
        kProgressEnd = 14,
    };
    enum AnswerCode : WPARAM {
        kAnswerGroups = 0,
        kAnswerCalculated = 1,
        kAnswerBlocks = 2,
        kAnswerRefused = 3,
        kAnswerColumn = 10,
    };

    // An empty folder means the settings folder.
    explicit CDlgBlockAnalyse(CWnd* parent, std::string settingsFolder = {});

    // Edits a column in place; true on OK. Replaced by tests.
    std::function<bool(CWnd* parent, AnalyseItem& item, const std::string& caption)> m_editColumn;

    const std::vector<AnalyseItem>& Items() const { return m_items; }
    const BlockAnalyseTable& Table(size_t tab) const { return m_tables.at(tab); }
    int CurrentTab() const;
    void SortByColumn(int column);
    // A chart for a computed cell (it deletes itself when closed); the name
    // and count cells offer the block to the host instead.
    CDlgBlockAnalyseChart* OpenCell(int row, int column);
    bool SaveResult(const std::string& path);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy() override;
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT type, int cx, int cy) override;
    afx_msg void OnStart();
    afx_msg void OnAddColumn();
    afx_msg void OnEditColumn();
    afx_msg void OnDeleteColumn();
    afx_msg void OnSave();
    afx_msg void OnClose();
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    void TakeGroups(const BlockAnalyseGroupList* groups);
    void Aggregate(size_t tab);
    void BuildColumns();
    void ShowTab(size_t tab, const std::vector<size_t>* order = nullptr);
    void ColumnsChanged();
    void RebuildFormulaList();
    void EnableControls(bool enable);
    void Layout(int cx, int cy);
    BlockAnalyseGroup* Group(size_t tab) const;

    std::string m_defPath;
    std::vector<AnalyseItem> m_items;
    std::vector<std::string> m_formulas;  // handed to every group
    const BlockAnalyseGroupList* m_groups = nullptr;
    std::vector<BlockAnalyseTable> m_tables;
    std::vector<bool> m_loaded;
    std::vector<StockKeyIndex> m_keyIndexes;
    int m_currentColumn = -1;
    CTabCtrl m_tabs;
    CReportListCtrl m_list;  // its header shows the column menu
};

// The one block-analysis window: created on the first request, shown on every one.
CDlgBlockAnalyse* OpenBlockAnalyse(CWnd* parent);
// Destroys the kept window, when there is one.
void ReleaseBlockAnalyse();
