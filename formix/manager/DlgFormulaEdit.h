// The window in which one formula is written or changed: its fields, the
// source view, the parameter grid and the compile result, the save into the
// formula map and the manager's tree, and a restorable default text per
// formula.
#pragma once

#include "FormulaEditFields.h"

#include <QuorBaseDialog.h>
#include <QuorControls.h>
#include <QuorTabCtrl.h>

#include <kxplat/ComboBox.h>

#include <memory>
#include <string>

class CCompileErrorDlg;
class CDlgFormulaMan;
class CDlgParamWizard;
class CExpression;
class CFormulaTree;
class CGridCtrl;
class CScriptEditViewFormula;

// The text a formula had when it was loaded, under its map key.
struct FormulaDefaultEntry {
    std::string key;
    std::string value;
};

// Setting\FomulaDefault.cfg: one line per formula, its lines joined by a mark
// because a profile value holds no line break.
std::string FormulaDefaultFilePath();
void WriteFormulaDefault(const FormulaDefaultEntry& entry);
// The stored text with its line breaks back ("\r\n" after every line); empty
// when nothing is stored.
std::string ReadFormulaDefault(const std::string& key);

class CDlgFormulaEdit : public CQuorBaseDialog, public CFormulaEditFields {
public:
    enum {
        IDD = 314,
        kNameLabel = 1089,
        kName = 1074,
        kProtect = 1087,
        kPassword = 1003,
        kDescriptionLabel = 32795,
        kDescription = 1075,
        kGroupLabel = 7020,
        kGroup = 7019,
        kMainChart = 1095,
        kSubChart = 1096,
        kCompile = 1006,
        kSave = 7056,
        kOptions = 7120,
        kGridFrame = 7021,
        kViewFrame = 7022,
        kResultLine = 1090,
        kResultStrip = 7091,
        kUsage = 1077,
        kWizard = 1637,
        kRestore = 7055,
        kInsertFunction = 7000,
        kInsertFormula = 7001,
        kFunctionManager = 1014,
        kPeriods = 1021,
        kGridId = 1025,
        kViewId = 1026,
        kOptionsMenu = 7125,
        kFocusView = 32773,
        kCompleteWord = 32774,
    };
    // Options menu commands.
    enum : UINT {
        kMenuCompile = 10000,
        kMenuSaveExit = 10001,
        kMenuInsertFunction = 10024,
        kMenuFunctionManager = 10026,
        kMenuUsage = 10050,
        kMenuWizard = 10051,
        kMenuRestore = 10052,
        kMenuFinanceOutput = 10070,
        kMenuProtected = 10071,
    };
    static constexpr uint32_t kFinanceOutputFlag = 0x10000000;
    static constexpr uint32_t kProtectedFlag = 0x20000000;
    static constexpr int kMinWidth = 517;
    static constexpr int kMinHeight = 359;

    explicit CDlgFormulaEdit(CDlgFormulaMan* manager);
    ~CDlgFormulaEdit() override;

    // The window, hidden, with the manager as parent.
    BOOL CreateEditor(CWnd* parent);

    void ResetForNew();
    // 1 when loaded; 0 for no formula, no formula map or a refused password.
    int LoadFormula(CExpression* formula);
    void OnCompile();
    // The saved formula; null when the text is empty or does not compile.
    CExpression* OnSave();
    void RestoreDefault();
    void OnPasswordKillFocus();
    void FillGroups(CExpression* formula);
    // The popup tree of functions or formulas over the right half of rect.
    void ShowInsertTree(const CRect& rect, int showCommand, bool functions);
    CFormulaTree* GetInsertTree() const { return m_pInsertTree.get(); }

    CScriptEditViewFormula* GetView() const { return m_pView.get(); }
    CCompileErrorDlg* GetErrorList() const { return m_pErrorList.get(); }
    const FormulaDefaultEntry& GetDefaultEntry() const { return m_defaultEntry; }
    CComboBox& GetGroupBox() { return m_group; }
    int GetSavedFlag() const { return m_saved; }
    CDlgParamWizard* GetUsageWindow() const { return m_pUsageWindow.get(); }
    CDlgParamWizard* GetWizardWindow() const { return m_pWizardWindow.get(); }

    // The editor's fields as a compile reads them.
    std::string GetNameText() const override;
    void SelectNameField() override;
    std::string GetDescriptionText() const override;
    std::optional<PasswordEdit> GetPasswordEdit() const override;
    std::optional<std::string> GetNotesText() const override;
    std::optional<std::string> GetWizardText() const override;
    CGridCtrl* GetParamGrid() override { return m_pGrid.get(); }
    // The function picker while it is open (commands 1014 and 10026).
    CQuorBaseDialog* GetFunctionPicker() const { return m_pFunctionPicker; }
    void SelectResultTab(int tab) override;
    void SetTitle(int kind, const std::string& text) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(UINT nType, int cx, int cy) override;
    afx_msg void OnDestroy() override;
    void OnSaveCommand() { OnSave(); }
    void OnProtectClicked();
    void OnChartPosition(UINT id);
    void OnOptions();
    void OnToggleFlag(UINT id);
    void OnFocusView();
    void OnCompleteWord();
    void OnPeriods();
    void OnInsertFunction();
    void OnInsertFormula();
    void OnShowUsage();
    void OnShowWizardText();
    void OnFunctionPicker();
    // WM_USER+103 from the insert tree: 4 a function's caption, 5 a formula.
    LRESULT OnInsertItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetChartPosition(bool subChart);
    void SetPasswordState(bool protectedFormula);
    void HideAndActivate();
    void HideParamWindows();
    void MoveToChosenGroup(CExpression* formula);
    void ReportToHost(CExpression* formula);
    void LayOut(int cx, int cy);
    std::string FieldText(int id) const;
    void FillFunctionGroups();

    CDlgFormulaMan* m_pManager;
    std::unique_ptr<CScriptEditViewFormula> m_pView;
    std::unique_ptr<CGridCtrl> m_pGrid;
    std::unique_ptr<CCompileErrorDlg> m_pErrorList;
    std::unique_ptr<CFormulaTree> m_pInsertTree;
    CQuorEdit m_resultLine;
    CQuorTabCtrl m_resultStrip;
    CComboBox m_group;
    CRect m_gridPlace;
    CRect m_viewPlace;
    std::string m_confirmedPassword;
    FormulaDefaultEntry m_defaultEntry;
    CQuorBaseDialog* m_pFunctionPicker = nullptr;  // frees itself, clearing this
    std::unique_ptr<CDlgParamWizard> m_pUsageWindow;
    std::unique_ptr<CDlgParamWizard> m_pWizardWindow;
    int m_saved = 0;
};

// The process's editor, made on first use with the manager as parent; none
// for a formula that may not be edited (flag 0x8000).
CDlgFormulaEdit* GetFormulaEditor(CDlgFormulaMan* manager, CExpression* formula = nullptr);
// A new formula of the kind in the editor, shown; the open mode given (12: a
// new formula the host asked for, reported to it when saved).
CDlgFormulaEdit* OpenNewFormula(CDlgFormulaMan& manager, int kind, int mode);
// Points the manager's "新建", "修改" and open at the editor.
void InstallFormulaEditorSeams();
