// The formula manager: every formula of the shared formula map in four trees
// behind a tab control, one per kind, with the buttons that create, edit,
// delete, annotate, search, export and import formulas. One per process; it
// fetches the shared objects from the host when it initialises.
#pragma once

#include <QuorBaseDialog.h>

#include "QuorTabCtrl.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CComboBox;
class CDlgFormulaMan;
class CExpression;
class CFormulaTree;
struct ExpressRequest;
struct FormulaExportItem;

// A tree the manager made for a host window (formula pickers): how it was
// filled, so that it can be filled again after the manager's trees change.
struct EmbeddedTreeRecord {
    uint32_t copyFilter = 0;
    int32_t filterValue = 0;
    int32_t requestType = 0;  // its kind bits name the trees copied; none: all
};

// Where the manager reaches the windows that later parts of the library add
// (formula editor, parameter wizards, search, import and export, the open
// requests). A seam left empty does nothing.
struct FormixSeams {
    std::function<void(CDlgFormulaMan&)> findFormula;                              // "查找"
    std::function<void(CDlgFormulaMan&, CFormulaTree* current)> newFormula;         // "新建"
    // Loads the formula into the editor (mode 1 modify, 2 open); non-zero
    // when the editor took it.
    std::function<int(CDlgFormulaMan&, CExpression*, int mode)> loadInEditor;
    std::function<void(CDlgFormulaMan&, CExpression*)> showUsage;                   // "注释"
    std::function<void(CDlgFormulaMan&, CExpression*)> showParameters;              // "参数修改"
    std::function<void(CDlgFormulaMan&, UINT command)> fileCommand;                 // "输出" "引入" "临时引入"
    std::function<LRESULT(int command, ExpressRequest& request)> openExpress;       // QuorOpenExpress requests
    // Takes one record of a tree handed over for import (its value stays the
    // tree's map's unless the import takes it with ReleaseValue).
    std::function<int(CDlgFormulaMan&, FormulaExportItem& record, int flags)> importFormula;
    std::function<void()> hideWizards;     // the usage and parameter windows, when shown
    std::function<void()> releaseWindows;  // alarm manager, editor and wizards, on destroy
};
FormixSeams& Seams();

class CDlgFormulaMan : public CQuorBaseDialog {
public:
    enum {
        IDD = 139,
        kTabControl = 1080,
        kFirstTree = 1001,
        kFind = 7003,
        kNew = 1069,
        kModify = 1073,
        kDelete = 1016,
        kNotes = 1077,
        kParameters = 1093,
        kExport = 1084,
        kImport = 1083,
        kTemporaryImport = 1085,
        kTreeCount = 4,
    };
    // The tree notification of WM_USER+104: wParam 0 selection, 2 open.
    static constexpr UINT kTreeNotify = WM_USER + 104;

    CDlgFormulaMan();
    ~CDlgFormulaMan() override;

    // Creates the window under the host window (hidden until shown).
    BOOL CreateManager(CWnd* hostParent);

    // Takes the host's shared objects once per process (Compile Data code 0);
    // without them the library works with three maps of its own.
    static void GetSharedObjects(HWND hostWindow);

    CFormulaTree* GetTreeByType(int kind) const;
    CFormulaTree* GetCurrentTree(int index = -1) const;
    CFormulaTree* FindTreeByName(const std::string& name) const;
    int GetTreeIndex(const CFormulaTree* tree) const;
    void ShowTree(CFormulaTree* tree, bool show);
    void FillTree(CFormulaTree* tree, int filter);
    void SaveTrees();
    void UpdateButtons(BOOL enable, const ExpressRequest* request = nullptr);
    // Fills an editor's group box with the default group's children; the
    // preselected one is "自定义" (made when missing) or the formula's group.
    // Returns the selected index, -1 without a tree.
    int FillGroupCombo(CComboBox& box, CExpression* formula);
    // Shows and selects the formula in its kind's tab; false when it is not there.
    bool SelectFormula(CExpression* formula);
    // The first formula of the shared map whose name contains the text
    // (both upper-cased), in the map's order; needs no window.
    static CExpression* FindExpression(const std::string& name);
    CExpression* ShowExpression(const std::string& name);
    // One record of a tree handed over for import.
    int ImportFormula(FormulaExportItem& record, int flags);
    // The library's formula icons and check-box states for a tree of its own.
    static void GiveTreeImages(CFormulaTree& tree);
    // Fills every embedded tree again from the manager's trees.
    void RefreshEmbeddedTrees();
    // A formula tree filling the host window, filled for the request's kinds
    // (request type 0x400); null without a window.
    CFormulaTree* OpenEmbeddedTree(CWnd* window, int32_t requestType, int32_t filterValue);
    // Ctrl+Left / Ctrl+Right from a tree step through the tabs; true when taken.
    bool StepTab(UINT key);
    void LayoutControls();
    void SwitchTab(int index);

    CQuorTabCtrl m_tab;
    std::vector<std::unique_ptr<CFormulaTree>> m_trees;
    CWnd* m_pKeyboardPopup = nullptr;
    uint16_t m_importFlags = 0;
    std::map<CFormulaTree*, EmbeddedTreeRecord> m_embeddedTrees;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;

    afx_msg void OnDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy) override;
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNew();
    afx_msg void OnModify();
    afx_msg void OnDeleteFormula();
    afx_msg void OnNotes();
    afx_msg void OnParameters();
    afx_msg void OnFind();
    afx_msg void OnFileCommand(UINT id);
    afx_msg LRESULT OnTreeNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAllMsgData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillEmbeddedTree(CFormulaTree& tree, const EmbeddedTreeRecord& record, int filler);
    void BuildTabsAndTrees();
    void ReleaseAll();
    CExpression* SelectedFormula() const;
};

// Activates a visible manager other than the caller, else the host window.
void ActivateHostOrManager(CWnd* caller);
// The host's notification callback for a formula of the shared map, with the
// formula's map entry; 0 when the callback is not set.
int NotifyHostFormula(CExpression* formula, int code);
// The body of QuorOnMessage.
int OnHostMessage(UINT message, WPARAM wParam, LPARAM lParam);
// The manager tabs: caption, tab image and formula kind, by tab index.
struct ManagerTab {
    const char* caption;
    int image;
    int kind;
};
extern const ManagerTab kManagerTabs[CDlgFormulaMan::kTreeCount];
