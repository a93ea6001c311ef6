/*
 * Drives a dialog that holds three controls and shows the one its mode selects. Two instances are
 * kept for the formula manager, made on first request and hidden rather than destroyed between
 * uses. An open goes from a seam callback through GetOrMake, sets m_pFormula, fills the control
 * and then shows the window; Close runs the other way, storing the notes, dropping the formula and
 * hiding. A parameter change climbs from the form as g_msgCompileUpdateData, and the dialog sends
 * it on to the host with the current formula, so m_pFormula has to be set before the form can be
 * used.
 */
#include "DlgParamWizard.h"

#include "DlgFormulaMan.h"
#include "FormixState.h"

#include <Expression.h>
#include <RegisteredMessages.h>
#include <ShadeButtonMap.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>

#include <memory>

BEGIN_MESSAGE_MAP(CDlgParamWizard, CQuorBaseDialog)
    ON_WM_SIZE()
    ON_REGISTERED_MESSAGE(g_msgCompileUpdateData, &CDlgParamWizard::OnCompileUpdateData)
END_MESSAGE_MAP()

CDlgParamWizard::CDlgParamWizard(int mode) : CQuorBaseDialog(IDD), m_mode(mode) {}

CDlgParamWizard::~CDlgParamWizard()
{
    // The window goes while the member controls still exist, because their windows are children of
    // this one.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgParamWizard::CreateWizard(CWnd* parent) { return Create(IDD, parent); }

void CDlgParamWizard::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    // The usage edit is the one control attached from the dialog template; OnInitDialog creates
    // the other two in code.
    DDX_SkinControl(pDX, kUsageEdit, m_usage);
}

BOOL CDlgParamWizard::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // All three controls exist in every mode, so code such as ShowControl can hide the others
    // without asking whether they were made. The empty rectangles are given a size by
    // RepositionControls.
    m_wizardText.CreateControl("Edit", "",
                               WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                               CRect(0, 0, 0, 0), this, kWizardTextEdit, WS_EX_CLIENTEDGE);
    // Needs the base call above: m_usage must be attached before its font can be read.
    m_wizardText.SetFont(m_usage.GetFont());
    CenterWindow();
    m_form.CreateForm(this, CRect(0, 0, 0, 0), kForm);
    m_form.SetTextFont(GetFont(), TRUE);
    CWnd& shown = ModeControl();
    for (CWnd* control : {static_cast<CWnd*>(&m_usage), static_cast<CWnd*>(&m_wizardText),
                          static_cast<CWnd*>(&m_form)})
        control->ShowWindow(control == &shown ? SW_SHOW : SW_HIDE);
    RepositionControls();
    return TRUE;
}

CWnd& CDlgParamWizard::ModeControl()
{
    switch (m_mode) {
    case kModeUsage: return m_usage;
    case kModeWizardText: return m_wizardText;
    default: return m_form;
    }
}

// Puts the two buttons in the bottom right corner and gives the rest to the mode's control. With a
// 400 by 300 client and 80 by 24 buttons, the close button starts at x 315 and y 276, save at x
// 230 (235 for the wizard text), and the control is 400 by 272.
void CDlgParamWizard::RepositionControls()
{
    CWnd* save = GetDlgItem(IDOK);
    CWnd* close = GetDlgItem(IDCANCEL);
    // A WM_SIZE can arrive while the dialog is still being created. The form is the last control
    // OnInitDialog makes, so its handle shows that the others are there too.
    if (!save || !close || !m_form.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    CRect button;
    save->GetWindowRect(&button);
    const int w = button.Width();
    const int h = button.Height();
    const int contentBottom = client.bottom - h - 4;
    close->MoveWindow(client.right - w - 5, client.bottom - h, w, h);
    // Beside 关闭 with a gap, or flush against it for the wizard text.
    const int saveLeft = m_mode == kModeWizardText ? client.right - 2 * w - 5 : client.right - 2 * w - 10;
    save->MoveWindow(saveLeft, client.bottom - h, w, h);
    ModeControl().MoveWindow(0, 0, client.right - client.left, contentBottom - client.top);
}

void CDlgParamWizard::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    RepositionControls();
}

// The control passed must be the one ModeControl() returns for this window, since
// RepositionControls sizes that one and no other.
void CDlgParamWizard::ShowControl(const std::string& caption, CWnd& control)
{
    SetWindowText(caption.c_str());
    for (CWnd* other : {static_cast<CWnd*>(&m_usage), static_cast<CWnd*>(&m_wizardText),
                        static_cast<CWnd*>(&m_form)})
        if (other != &control)
            other->ShowWindow(SW_HIDE);
    if (!control.IsWindowVisible())
        control.ShowWindow(SW_SHOW);
    RepositionControls();
}

void CDlgParamWizard::ShowUsage(const std::string& text, const std::string& name)
{
    ShowControl(name + "指标用法", m_usage);
    m_usage.SetWindowText(text.c_str());
}

void CDlgParamWizard::ShowWizardText(const std::string& text, const std::string& name)
{
    ShowControl(name + "参数精灵", m_wizardText);
    m_wizardText.SetWindowText(text.c_str());
}

// The form keeps the params pointer to lay itself out again on a scroll or resize, so the map must
// live until Clear or Close drops it.
void CDlgParamWizard::EditParamsByText(const std::string& text, CExpressionMap* params, const std::string& name)
{
    ShowControl(name + "参数修改", m_form);
    m_form.LayoutFields(text, params, true);
}

// A null lines pointer is allowed and makes the form show its "no parameters" text.
void CDlgParamWizard::EditParamsByLines(const std::vector<std::string>* lines, CExpressionMap* params,
                                        const std::string& name)
{
    ShowControl(name + "参数修改", m_form);
    m_form.SetExpression(lines, params, true);
}

std::string CDlgParamWizard::GetText() const
{
    std::string text;
    if (m_mode == kModeUsage)
        m_usage.GetWindowText(text);
    else if (m_mode == kModeWizardText)
        m_wizardText.GetWindowText(text);
    return text;
}

// Empties the window without hiding it and without writing notes back, unlike Close.
void CDlgParamWizard::Clear()
{
    if (m_mode == kModeWizardText)
        m_wizardText.SetWindowText("");
    else if (m_mode == kModeParameters)
        m_form.Clear();
    else
        m_usage.SetWindowText("");
    m_pFormula = nullptr;
}

BOOL CDlgParamWizard::ShowWizard(int showCommand) { return AnimateShowWindow(showCommand); }

// Ends one use of the window. With keep false the notes are left as they were and the trees are
// not saved, but parameter values already changed in the form are not put back.
void CDlgParamWizard::Close(bool keep)
{
    // The form must forget the formula's parameter map here, since the hidden window can outlive
    // the formula.
    if (m_mode == kModeParameters)
        m_form.Clear();
    // The notes are stored before m_pFormula is cleared below; with no formula set there is
    // nowhere to put them.
    if (keep && m_mode == kModeUsage && m_pFormula) {
        UpdateData(TRUE);
        std::string notes;
        m_usage.GetWindowText(notes);
        m_pFormula->SetNotes(notes);
    }
    m_pFormula = nullptr;
    ShowWizard(SW_HIDE);
    // Comes after SetNotes so that the save includes the new notes. The manager may be gone, hence
    // the test.
    if (CDlgFormulaMan* manager = Formix().manager; keep && manager)
        manager->SaveTrees();
}

// The base handler is not called, as it would end the dialog instead of hiding it for the next
// use.
void CDlgParamWizard::OnOK() { Close(true); }

void CDlgParamWizard::OnCancel() { Close(false); }

LRESULT CDlgParamWizard::OnCompileUpdateData(WPARAM, LPARAM)
{
    const HWND host = Formix().hostWindow;
    // The incoming parameters are dropped and the formula goes in their place. SendMessage returns
    // after the host has handled it, so the pointer is not left waiting in a queue.
    if (host && m_pFormula)
        ::SendMessage(host, g_msgCompileUpdateData, 0, reinterpret_cast<LPARAM>(m_pFormula));
    return 0;
}

// ---- the manager's two windows ---------------------------------------------------------

namespace param_wizard {

// Returns the slot by reference so that callers can fill or reset it. Any mode other than
// kModeUsage gets the parameter slot.
std::unique_ptr<CDlgParamWizard>& Instance(int mode)
{
    static std::unique_ptr<CDlgParamWizard> usage;
    static std::unique_ptr<CDlgParamWizard> parameters;
    return mode == CDlgParamWizard::kModeUsage ? usage : parameters;
}

CDlgParamWizard* GetOrMake(int mode, CWnd* caller)
{
    std::unique_ptr<CDlgParamWizard>& window = Instance(mode);
    if (!window) {
        auto made = std::make_unique<CDlgParamWizard>(mode);
        // The slot is filled after creation succeeds, so a failure leaves it empty and the next
        // request tries again. The caller becomes the parent on that first making and is ignored
        // later.
        if (!made->CreateWizard(caller))
            return nullptr;
        window = std::move(made);
    }
    return window.get();
}

void HideIfShown(int mode)
{
    // Looks in the slot rather than calling GetOrMake, so hiding never creates a window. It also
    // bypasses Close, so typed notes are not stored and m_pFormula stays set.
    if (CDlgParamWizard* window = Instance(mode).get(); window && window->IsWindowVisible())
        window->ShowWizard(SW_HIDE);
}

}  // namespace param_wizard

CDlgParamWizard* GetParamWizard(CWnd* caller) { return param_wizard::GetOrMake(CDlgParamWizard::kModeUsage, caller); }

CDlgParamWizard* GetParamWizard2(CWnd* caller)
{
    return param_wizard::GetOrMake(CDlgParamWizard::kModeParameters, caller);
}

// The formula must not be null and must stay alive until Close or Clear drops the pointer.
void OpenUsageWindow(CDlgParamWizard& window, CExpression* formula)
{
    window.m_pFormula = formula;
    window.ShowUsage(formula->GetNotes(), formula->GetName());
    window.ShowWizard(SW_SHOWNORMAL);
}

void OpenParameterForm(CDlgParamWizard& window, CExpression* formula)
{
    // Set before the layout, so that an update message from the form already finds its formula.
    window.m_pFormula = formula;
    const std::string wizardText = formula->GetExtraText();
    if (!wizardText.empty()) {
        window.EditParamsByText(wizardText, formula->GetParamMap(), formula->GetName());
    } else {
        // One line or none: no numeric parameter to set.
        const std::vector<std::string>& lines = formula->BuildParamPrompt();
        window.EditParamsByLines(lines.size() > 1 ? &lines : nullptr, formula->GetParamMap(), formula->GetName());
    }
    window.ShowWizard(SW_SHOWNORMAL);
}

void InstallParamWizardSeams()
{
    // The callbacks capture nothing and find the windows when they are called, so installing them
    // creates no window. If a window cannot be made, the request does nothing.
    FormixSeams& seams = Seams();
    seams.showUsage = [](CDlgFormulaMan& manager, CExpression* formula) {
        if (CDlgParamWizard* window = GetParamWizard(&manager))
            OpenUsageWindow(*window, formula);
    };
    seams.showParameters = [](CDlgFormulaMan& manager, CExpression* formula) {
        if (CDlgParamWizard* window = GetParamWizard2(&manager))
            OpenParameterForm(*window, formula);
    };
    seams.hideWizards = [] {
        param_wizard::HideIfShown(CDlgParamWizard::kModeUsage);
        param_wizard::HideIfShown(CDlgParamWizard::kModeParameters);
    };
}

void ReleaseParamWizards()
{
    // Resetting runs the destructor, which destroys the window, and leaves the slot empty so that
    // a later request makes a fresh one.
    param_wizard::Instance(CDlgParamWizard::kModeUsage).reset();
    param_wizard::Instance(CDlgParamWizard::kModeParameters).reset();
}
