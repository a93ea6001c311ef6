// The window that shows one formula's usage notes (mode 0, editable and
// saved back), its parameter-wizard text (mode 1, read back by the editor)
// or its live parameter form (mode 2, whose changes reach the host at once).
// The mode is fixed when the window is made; it is shown and hidden, never
// remade.
#pragma once

#include "EditEidolon.h"

#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <string>
#include <vector>

class CExpression;
class CExpressionMap;

class CDlgParamWizard : public CQuorBaseDialog {
public:
    enum { IDD = 239, kUsageEdit = 1199, kWizardTextEdit = 1200, kForm = 1001 };
    enum Mode { kModeUsage = 0, kModeWizardText = 1, kModeParameters = 2 };

    explicit CDlgParamWizard(int mode);
    ~CDlgParamWizard() override;

    // The window, hidden, under the parent.
    BOOL CreateWizard(CWnd* parent);

    void ShowUsage(const std::string& text, const std::string& name);
    void ShowWizardText(const std::string& text, const std::string& name);
    void EditParamsByText(const std::string& text, CExpressionMap* params, const std::string& name);
    void EditParamsByLines(const std::vector<std::string>* lines, CExpressionMap* params, const std::string& name);
    // The usage notes (mode 0) or the wizard text (mode 1); empty in mode 2.
    std::string GetText() const;
    void Clear();
    virtual BOOL ShowWizard(int showCommand);

    int GetMode() const { return m_mode; }
    CEditEidolon& GetForm() { return m_form; }

    // Set by the caller before a show; not owned.
    CExpression* m_pFormula = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnCompileUpdateData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CWnd& ModeControl();
    void ShowControl(const std::string& caption, CWnd& control);
    void RepositionControls();
    void Close(bool keep);

    CQuorEdit m_usage;
    CQuorEdit m_wizardText;
    CEditEidolon m_form;
    int m_mode;
};

// The manager's usage window (mode 0) and parameter window (mode 2), made on
// first use under the caller; null when one cannot be made.
CDlgParamWizard* GetParamWizard(CWnd* caller);
CDlgParamWizard* GetParamWizard2(CWnd* caller);

// Shows the formula's usage notes in the window.
void OpenUsageWindow(CDlgParamWizard& window, CExpression* formula);
// Lays out the formula's parameter form, from its wizard text or else from
// its parameter prompt lines, and shows it.
void OpenParameterForm(CDlgParamWizard& window, CExpression* formula);

// Points the manager's "注释" and "参数修改" at the two windows.
void InstallParamWizardSeams();
// Destroys the two windows (with the manager).
void ReleaseParamWizards();
