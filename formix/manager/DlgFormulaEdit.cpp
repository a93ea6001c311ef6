/*
 * Runs the formula editor, a single modeless dialog for the process that is hidden rather than
 * destroyed between uses. GetFormulaEditor creates or returns it; ResetForNew or LoadFormula then
 * fills its fields, and the source view compiles them through CompileFormula, which is handed this
 * dialog. A successful save keeps the former text as the default, moves the formula to the chosen
 * group, reports it to the host and hides the window. kind must be set before the chart position
 * is, and mode after a reset, because those steps read or overwrite them. The manager reaches all
 * this through the seams installed at the end.
 */
#include "DlgFormulaEdit.h"

#include "CompileErrorDlg.h"
#include "CompletionList.h"
#include "DlgFormulaMan.h"
#include "DlgParamWizard.h"
#include "FormixState.h"
#include "FormulaPeriodDlg.h"
#include "FormulaPrompt.h"
#include "FormulaTree.h"
#include "FunctionPickerDlg.h"
#include "ParamGrid.h"
#include "ScriptEditViewFormula.h"

#include <Expression.h>
#include <FunExpresion.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/Accelerator.h>
#include <kxplat/FileSystem.h>
#include <kxplat/GridCtrl.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>

#include <array>
#include <fstream>

namespace formula_edit {

constexpr char kDefaultSection[] = "公式管理";
// Stands for a line break in a stored default text.
constexpr char kLineMark[] = "?????";
constexpr char kNoExpression[] = "必须至少有一个表达式，请重试！";
// The result area is 38 high inside a strip of 40 left below the source view; LayOut uses both and
// they must change together.
constexpr int kResultHeight = 38;
constexpr int kResultGap = 40;

struct KindTitle {
    int kind;
    const char* name;
};
// Maps a formula kind to the caption that starts the window title. The same caption constants name
// the default tree files, so changing one also changes the file the installer looks for.
constexpr std::array<KindTitle, 4> kKindTitles = {{
    {1, kCaptionTech},
    {2, kCaptionExplorer},
    {4, kCaptionSystem},
    {8, kCaptionKColor},
}};

// The count passed below must match the entries. The destructor destroys the table.
HACCEL CreateEditorAccelerators()
{
    const ACCEL entries[] = {
        {FVIRTKEY | FNOINVERT, VK_F6, CDlgFormulaEdit::kFocusView},
        {FVIRTKEY | FNOINVERT, VK_F7, CDlgFormulaEdit::kCompile},
        {FVIRTKEY | FCONTROL | FNOINVERT, VK_SPACE, CDlgFormulaEdit::kCompleteWord},
    };
    return ::CreateAcceleratorTable(entries, 3);
}

void ShowNotice(HWND owner, const char* text) { ::MessageBox(owner, text, "提示", MB_OK | MB_ICONINFORMATION); }

// Every non-empty line followed by the line mark.
std::string EncodeDefault(const std::string& text)
{
    // A profile value has to fit on one line, hence the marks. "A;", a blank line and "B;" become
    // "A;", mark, "B;", mark: blank lines are lost, and a carriage return before the line feed is
    // dropped.
    std::string encoded;
    size_t start = 0;
    // The test is <= so that a text ending in a line feed gets a last, empty pass. Once end is the
    // text's size, start becomes size + 1 and the loop ends; an empty text yields an empty result.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            encoded += line + kLineMark;
        start = end + 1;
    }
    return encoded;
}

std::string DecodeDefault(const std::string& stored)
{
    std::string text = TrimBlanks(stored);
    // The search resumes two characters on, just behind the line break that replaced the mark. As
    // each stored line carries a mark, the decoded text ends with a line break.
    for (size_t at = text.find(kLineMark); at != std::string::npos; at = text.find(kLineMark, at + 2))
        text.replace(at, sizeof(kLineMark) - 1, "\r\n");
    return text;
}

void EnsureDefaultFile(const std::string& path)
{
    // Append mode creates the file without truncating one that has appeared since the test.
    if (!kx::FileExists(path))
        std::ofstream(path, std::ios::app);
}

}  // namespace formula_edit

// ---- the default-text file ---------------------------------------------------------------

std::string FormulaDefaultFilePath() { return GetSysPath(SysPathSetting) + "FomulaDefault.cfg"; }

// Replaces any text already stored under the same key, so the file holds one former version per
// formula.
void WriteFormulaDefault(const FormulaDefaultEntry& entry)
{
    const std::string path = FormulaDefaultFilePath();
    formula_edit::EnsureDefaultFile(path);
    WritePrivateProfileString(formula_edit::kDefaultSection, entry.key.c_str(),
                              formula_edit::EncodeDefault(entry.value).c_str(), path.c_str());
}

// A key that is not in the file gives an empty string, which RestoreDefault takes as a sign to use
// the loaded text.
std::string ReadFormulaDefault(const std::string& key)
{
    const std::string path = FormulaDefaultFilePath();
    formula_edit::EnsureDefaultFile(path);
    // Grown until the value fits: a long default comes back whole.
    std::string buffer(1024, '\0');
    for (;;) {
        const DWORD read = GetPrivateProfileString(formula_edit::kDefaultSection, key.c_str(), "", buffer.data(),
                                                   DWORD(buffer.size()), path.c_str());
        // A truncated read returns the buffer size minus one. With 1024 bytes, a result of 1023
        // may be cut, so the buffer doubles to 2048 and the read is repeated; a value of exactly
        // 1023 characters just costs one extra round.
        if (read + 1 < buffer.size()) {
            buffer.resize(read);
            break;
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
    return formula_edit::DecodeDefault(buffer);
}

// ---- the dialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgFormulaEdit, CQuorBaseDialog)
    ON_COMMAND(kCompile, &CDlgFormulaEdit::OnCompile)
    ON_COMMAND(kMenuCompile, &CDlgFormulaEdit::OnCompile)
    ON_COMMAND(kSave, &CDlgFormulaEdit::OnSaveCommand)
    ON_COMMAND(kMenuSaveExit, &CDlgFormulaEdit::OnOK)
    ON_COMMAND(kOptions, &CDlgFormulaEdit::OnOptions)
    ON_COMMAND(kProtect, &CDlgFormulaEdit::OnProtectClicked)
    ON_COMMAND_RANGE(kMainChart, kSubChart, &CDlgFormulaEdit::OnChartPosition)
    ON_COMMAND(kRestore, &CDlgFormulaEdit::RestoreDefault)
    ON_COMMAND(kMenuRestore, &CDlgFormulaEdit::RestoreDefault)
    ON_COMMAND_RANGE(kMenuFinanceOutput, kMenuProtected, &CDlgFormulaEdit::OnToggleFlag)
    ON_COMMAND(kFocusView, &CDlgFormulaEdit::OnFocusView)
    ON_COMMAND(kCompleteWord, &CDlgFormulaEdit::OnCompleteWord)
    ON_COMMAND(kPeriods, &CDlgFormulaEdit::OnPeriods)
    ON_COMMAND(kInsertFunction, &CDlgFormulaEdit::OnInsertFunction)
    ON_COMMAND(kMenuInsertFunction, &CDlgFormulaEdit::OnInsertFunction)
    ON_COMMAND(kInsertFormula, &CDlgFormulaEdit::OnInsertFormula)
    ON_COMMAND(kFunctionManager, &CDlgFormulaEdit::OnFunctionPicker)
    ON_COMMAND(kMenuFunctionManager, &CDlgFormulaEdit::OnFunctionPicker)
    ON_COMMAND(kUsage, &CDlgFormulaEdit::OnShowUsage)
    ON_COMMAND(kMenuUsage, &CDlgFormulaEdit::OnShowUsage)
    ON_COMMAND(kWizard, &CDlgFormulaEdit::OnShowWizardText)
    ON_COMMAND(kMenuWizard, &CDlgFormulaEdit::OnShowWizardText)
    ON_MESSAGE(CCompileEditView::kInsertMessage, &CDlgFormulaEdit::OnInsertItem)
    ON_CONTROL(EN_KILLFOCUS, kPassword, &CDlgFormulaEdit::OnPasswordKillFocus)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgFormulaEdit::CDlgFormulaEdit(CDlgFormulaMan* manager) : CQuorBaseDialog(IDD, manager), m_pManager(manager)
{
    // 0xFF matches no entry of kKindTitles; a real kind arrives from the caller or from the loaded
    // formula.
    kind = 0xFF;
    subChart = true;
    m_hAccel = formula_edit::CreateEditorAccelerators();
}

// The window goes while this object is still whole, so OnDestroy can run with its members in
// place.
CDlgFormulaEdit::~CDlgFormulaEdit()
{
    if (m_hWnd)
        DestroyWindow();
    ::DestroyAcceleratorTable(m_hAccel);
}

BOOL CDlgFormulaEdit::CreateEditor(CWnd* parent) { return Create(IDD, parent); }

// The order of creation matters. OnSize does nothing until m_pView exists and then uses m_pGrid
// without a test, so the grid has to come before the view.
BOOL CDlgFormulaEdit::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_group.SubclassDlgItem(kGroup, this);
    m_resultLine.SubclassDlgItem(kResultLine, this);
    m_resultStrip.SubclassDlgItem(kResultStrip, this);
    m_resultStrip.InsertItem(0, "编译结果");
    // The frame controls in the template only mark places. Their rectangles are turned into client
    // coordinates once, here; the grid keeps its rectangle, while the view keeps just its top left
    // corner and grows with the window.
    GetDlgItem(kGridFrame)->GetWindowRect(&m_gridPlace);
    ScreenToClient(&m_gridPlace);
    GetDlgItem(kViewFrame)->GetWindowRect(&m_viewPlace);
    ScreenToClient(&m_viewPlace);

    m_pGrid = std::make_unique<CParamGridCtrl>();
    m_pGrid->Create(m_gridPlace, this, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    SetupParamGrid(*m_pGrid, 100);

    m_pView = std::make_unique<CScriptEditViewFormula>();
    m_pView->Create(WS_CHILD | WS_VISIBLE, m_viewPlace, this, kViewId);
    const SharedFormulaMaps& maps = GetSharedMaps();
    // The view gets the shared maps before the function keywords are loaded.
    m_pView->SetMaps(maps.formulas, maps.namedValues, maps.functions);
    m_pView->LoadFunctionKeywords();
    // Publishes this editor and its view to the rest of the process; OnDestroy withdraws both.
    CurrentFormulaEditor() = this;
    Formix().editorView = m_pView->m_hWnd;

    // An auxiliary window that cannot be created leaves a null pointer and the editor works
    // without it. Code that uses either window therefore tests the pointer first.
    m_pWizardWindow = std::make_unique<CDlgParamWizard>(CDlgParamWizard::kModeWizardText);
    if (!m_pWizardWindow->CreateWizard(this))
        m_pWizardWindow.reset();
    m_pUsageWindow = std::make_unique<CDlgParamWizard>(CDlgParamWizard::kModeUsage);
    if (!m_pUsageWindow->CreateWizard(this))
        m_pUsageWindow.reset();

    // The list needs the view to select an error's place, and the view needs the list to show it
    // on. They point at each other from here until OnDestroy cuts the link.
    m_pErrorList = std::make_unique<CCompileErrorDlg>(this, m_pView.get());
    m_pView->SetErrorList(m_pErrorList.get());

    CRect window;
    GetWindowRect(&window);
    // Comes last so that the OnSize a change of size brings about finds all the child windows in
    // place.
    SetWindowPos(nullptr, window.left, window.top, kMinWidth, kMinHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Takes down the child windows while the dialog window still exists, and the base class handler
// runs last.
void CDlgFormulaEdit::OnDestroy()
{
    // The comparison keeps a registration that belongs to another editor.
    if (CurrentFormulaEditor() == this)
        CurrentFormulaEditor() = nullptr;
    if (m_pView && Formix().editorView == m_pView->m_hWnd)
        Formix().editorView = HWND();
    // The view must forget the error list before the list is freed in the next step, or it would
    // hold a dangling pointer.
    if (m_pView)
        m_pView->SetErrorList(nullptr);
    m_pErrorList.reset();
    m_pUsageWindow.reset();
    m_pWizardWindow.reset();
    if (m_pFunctionPicker)
        m_pFunctionPicker->DestroyWindow();  // frees itself and clears the pointer
    // From here on only windows are destroyed; the objects behind them are freed with their
    // members.
    if (m_pInsertTree && m_pInsertTree->m_hWnd)
        m_pInsertTree->DestroyWindow();
    if (m_pView && m_pView->m_hWnd)
        m_pView->DestroyWindow();
    if (m_pGrid && m_pGrid->m_hWnd)
        m_pGrid->DestroyWindow();
    CQuorBaseDialog::OnDestroy();
}

// ---- layout ------------------------------------------------------------------------------

void CDlgFormulaEdit::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    // A minimized window reports a size of zero, and during creation there is no view to place
    // yet.
    if (cx <= 0 || cy <= 0 || !m_pView)
        return;
    CRect window;
    GetWindowRect(&window);
    if (window.Width() < kMinWidth || window.Height() < kMinHeight) {
        // Only a side that is too short grows; the other keeps its size. The resize leads to
        // another OnSize, which does the layout, so this call returns without one.
        SetWindowPos(nullptr, 0, 0, std::max(int(window.Width()), kMinWidth),
                     std::max(int(window.Height()), kMinHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    LayOut(cx, cy);
}

void CDlgFormulaEdit::LayOut(int cx, int cy)
{
    m_pGrid->MoveWindow(m_gridPlace);
    // With cy = 600 the view ends at 560 and the result area runs from 561 to 599. The maximum
    // keeps the view at least one pixel high when the window is very low.
    const CRect view(m_viewPlace.left, m_viewPlace.top, cx, std::max(cy - formula_edit::kResultGap,
                                                                      int(m_viewPlace.top) + 1));
    m_pView->MoveWindow(view);
    const CRect result(view.left, view.bottom + 1, cx, view.bottom + 1 + formula_edit::kResultHeight);
    // The result line and the error list share one rectangle; SelectResultTab decides which of
    // them is seen.
    m_resultLine.MoveWindow(result);
    if (m_pErrorList && m_pErrorList->m_hWnd)
        m_pErrorList->MoveWindow(result);
    // Kept out of sight: the strip has one tab, so it only records the state.
    m_resultStrip.MoveWindow(CRect(cx + 5, 0, cx + 95, 60));
}

// Tab 1 shows the error list, any other tab the result line. Asking for the current tab returns
// without touching the windows, while -1 applies the current tab's visibility again.
void CDlgFormulaEdit::SelectResultTab(int tab)
{
    if (!m_resultStrip.m_hWnd)
        return;
    const int current = m_resultStrip.GetCurSel();
    if (tab == -1)
        tab = current;
    else if (tab == current)
        return;
    m_resultStrip.SetCurSel(tab);
    const bool showErrors = tab == 1;
    m_resultLine.ShowWindow(showErrors ? SW_HIDE : SW_SHOW);
    if (m_pErrorList && m_pErrorList->m_hWnd)
        m_pErrorList->ShowWindow(showErrors ? SW_SHOW : SW_HIDE);
}

// Kind 2 with the text "X" gives the explorer caption followed by "-X". A kind outside the table
// clears the title.
void CDlgFormulaEdit::SetTitle(int formulaKind, const std::string& text)
{
    for (const formula_edit::KindTitle& title : formula_edit::kKindTitles)
        if (title.kind == formulaKind) {
            SetWindowText((std::string(title.name) + "-" + text).c_str());
            return;
        }
    SetWindowText("");
}

// ---- fields ------------------------------------------------------------------------------

std::string CDlgFormulaEdit::FieldText(int id) const
{
    std::string text;
    // A control that does not exist reads as empty text, so callers cannot tell it from an empty
    // field.
    if (const CWnd* field = GetDlgItem(id))
        field->GetWindowText(text);
    return text;
}

std::string CDlgFormulaEdit::GetNameText() const { return FieldText(kName); }

void CDlgFormulaEdit::SelectNameField()
{
    auto* name = static_cast<CEdit*>(GetDlgItem(kName));
    name->SetFocus();
    name->SetSel(0, -1);
}

std::string CDlgFormulaEdit::GetDescriptionText() const { return FieldText(kDescription); }

// No value means the window does not exist, which differs from a text the user has emptied.
// GetWizardText follows the same rule.
std::optional<std::string> CDlgFormulaEdit::GetNotesText() const
{
    return m_pUsageWindow ? std::optional(m_pUsageWindow->GetText()) : std::nullopt;
}

std::optional<std::string> CDlgFormulaEdit::GetWizardText() const
{
    return m_pWizardWindow ? std::optional(m_pWizardWindow->GetText()) : std::nullopt;
}

// Three outcomes: a disabled field gives no value, an enabled empty one gives false with an empty
// text, and a typed password gives true with that text.
std::optional<CFormulaEditFields::PasswordEdit> CDlgFormulaEdit::GetPasswordEdit() const
{
    const CWnd* field = GetDlgItem(kPassword);
    if (!field || !field->IsWindowEnabled())
        return std::nullopt;
    // The stored hash cannot be shown: an empty field leaves it as it is.
    const std::string text = FieldText(kPassword);
    return PasswordEdit{!text.empty(), text};
}

// Reads kind to enable the two buttons, so kind must be up to date before the call: the choice is
// open only for kind 1.
void CDlgFormulaEdit::SetChartPosition(bool onSubChart)
{
    subChart = onSubChart;
    CheckDlgButton(kSubChart, onSubChart ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kMainChart, onSubChart ? BST_UNCHECKED : BST_CHECKED);
    for (int id : {kMainChart, kSubChart})
        GetDlgItem(id)->EnableWindow(kind == 1);
}

// Also forgets the last confirmed password, so one typed for the next formula has to be confirmed
// again.
void CDlgFormulaEdit::SetPasswordState(bool protectedFormula)
{
    CheckDlgButton(kProtect, protectedFormula ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kPassword, "");
    GetDlgItem(kPassword)->EnableWindow(protectedFormula);
    m_confirmedPassword.clear();
}

void CDlgFormulaEdit::FillGroups(CExpression* formula)
{
    if (m_pManager)
        m_pManager->FillGroupCombo(m_group, formula);
}

// ---- new and loaded formulas -----------------------------------------------------------------

void CDlgFormulaEdit::ResetForNew()
{
    m_saved = 0;  // tells whether this new formula gets saved
    if (m_pErrorList)
        m_pErrorList->GetList().DeleteAllItems();
    // The empty key marks a formula without a former text: OnSave then writes no default and
    // RestoreDefault does not read the file.
    m_defaultEntry = {};
    if (!m_pView || !GetSharedMaps().formulas)
        return;
    mode = kModeNew;
    m_pView->SetWindowText("");
    SetDlgItemText(kName, "");
    GetDlgItem(kName)->EnableWindow(TRUE);
    GetDlgItem(kName)->SetFocus();
    SetChartPosition(true);
    flagWord = 0;
    SetPasswordState(false);
    SetDlgItemText(kDescription, "");
    for (CDlgParamWizard* window : {m_pUsageWindow.get(), m_pWizardWindow.get()})
        if (window)
            window->Clear();
    FillParams(*m_pGrid, nullptr, false);
    if (CFormulaPeriodDlg* periods = m_pView->GetPeriodDialog())
        periods->Reset();
    m_pView->ForgetPeriodChoice();
}

// Returns 1 when the formula is in the editor. It returns 0 without a formula, view or map, or
// when the password prompt is cancelled; in those cases no field has been touched and the former
// content stays.
int CDlgFormulaEdit::LoadFormula(CExpression* formula)
{
    if (!formula || !m_pView || !GetSharedMaps().formulas)
        return 0;
    if (formula->HasPassword()) {
        CDlgFormulaPrompt prompt(this, "请输入公式密码", formula->GetName(), CDlgFormulaPrompt::kPasswordMode);
        prompt.m_pFormula = formula;
        if (prompt.DoModal() != IDOK)
            return 0;
    }
    kind = formula->GetKind();
    SetDlgItemText(kName, formula->GetName().c_str());
    // The name field is locked for a loaded formula; ResetForNew opens it again.
    GetDlgItem(kName)->EnableWindow(FALSE);
    loadedName = formula->GetName();
    mode = kModeLoaded;
    m_pView->ForgetPeriodChoice();
    // Bit 8 means the main chart, hence the negation. kind was set above, which SetChartPosition
    // depends on.
    SetChartPosition(!formula->TestFlag(8));
    flagWord = formula->GetFlags();
    SetPasswordState(formula->HasPassword());
    SetDlgItemText(kDescription, formula->GetDescription().c_str());
    if (m_pUsageWindow)
        m_pUsageWindow->ShowUsage(formula->GetNotes(), formula->GetName());
    if (m_pWizardWindow)
        m_pWizardWindow->ShowWizardText(formula->GetExtraText(), formula->GetName());
    FillParams(*m_pGrid, formula->GetOwnParams(), false);

    const std::string source = formula->GetSource().c_str();  // without the held trailing NULs
    m_pView->SetSel(0, -1);
    m_pView->ReplaceSel(source.c_str(), TRUE);
    // Remembers the text as loaded. OnSave compares the edited text with it and stores this older
    // one, not the new one.
    m_defaultEntry = {formula->GetKeyName(), source};
    m_pView->SetFocus();
    SetTitle(kind, formula->GetName());
    if (m_pManager) {
        m_pManager->ShowTree(m_pManager->GetTreeByType(kind), true);
        FillGroups(formula);
    }
    SelectResultTab(0);
    if (m_pErrorList)
        m_pErrorList->GetList().DeleteAllItems();
    return 1;
}

// ---- compile and save -------------------------------------------------------------------------

void CDlgFormulaEdit::OnCompile()
{
    std::string text;
    m_pView->GetWindowText(text);
    if (text.empty()) {
        formula_edit::ShowNotice(m_hWnd, formula_edit::kNoExpression);
        return;
    }
    m_pView->CompileFormula(this);
}

// Returns the compiled formula, or null when the text is empty or does not compile. On null the
// window stays open and none of the steps after the compile has run.
CExpression* CDlgFormulaEdit::OnSave()
{
    std::string text;
    m_pView->GetWindowText(text);
    if (text.empty()) {
        formula_edit::ShowNotice(m_hWnd, formula_edit::kNoExpression);
        return nullptr;
    }
    CExpression* formula = m_pView->CompileFormula(this);
    // kNoText is a marker compared by address, not a formula, so it has to be sorted out before
    // anything is read through the pointer.
    if (!formula || formula == CCompileEditView::kNoText)
        return nullptr;
    m_saved = 1;

    // The default keeps the text from before the change; a protected
    // formula's text never goes into the file.
    const std::string before = TrimBlanks(m_defaultEntry.value);
    const std::string now = TrimBlanks(text);
    // If "MA(CLOSE,5);" was loaded and "MA(CLOSE,10);" is saved, the file receives the version
    // with 5. A new formula has no key and writes nothing, and neither does a change of
    // surrounding blanks alone.
    if (!m_defaultEntry.key.empty() && before != now && !now.empty() && !formula->HasPassword())
        WriteFormulaDefault(m_defaultEntry);

    // The move comes before HideAndActivate, which saves the trees; in the other order the chosen
    // group would miss that save.
    MoveToChosenGroup(formula);
    ReportToHost(formula);
    HideAndActivate();
    return formula;
}

// Does nothing without a manager, or when the formula has no record in the tree of its kind.
void CDlgFormulaEdit::MoveToChosenGroup(CExpression* formula)
{
    CFormulaTree* tree = m_pManager ? m_pManager->GetTreeByType(formula->GetKind()) : nullptr;
    const FormulaTreeItem* record = tree ? tree->FindItemByFormula(formula, 0) : nullptr;
    if (!record)
        return;
    const int selected = m_group.GetCurSel();
    HTREEITEM target;
    std::string caption;
    // The item data of a combo entry is the handle of its tree group. With no entry selected, the
    // text typed into the combo is passed on instead.
    if (selected >= 0)
        target = HTREEITEM(uint32_t(m_group.GetItemData(selected)));
    else
        m_group.GetWindowText(caption);
    tree->MoveFormulaToGroup(record->item, target, caption, 2);
}

void CDlgFormulaEdit::ReportToHost(CExpression* formula)
{
    const HWND host = Formix().hostWindow;
    // Reports only when the mode carries the host request bit. The host may have closed its window
    // in the meantime, so the handle is checked before the send.
    if ((mode & kModeHostRequest) && host && ::IsWindow(host))
        ::SendMessage(host, g_msgCompileDragData, 0x1003, reinterpret_cast<LPARAM>(formula));
}

// Hides these windows without destroying them, so they can be shown again later.
void CDlgFormulaEdit::HideParamWindows()
{
    for (CDlgParamWizard* window : {m_pUsageWindow.get(), m_pWizardWindow.get()})
        if (window && window->IsWindowVisible())
            window->ShowWizard(SW_HIDE);
    if (m_pFunctionPicker)
        m_pFunctionPicker->ShowWindow(SW_HIDE);
}

// The end of a successful save. It differs from OnCancel in that the manager writes its trees
// before its buttons are enabled again.
void CDlgFormulaEdit::HideAndActivate()
{
    if (m_pManager)
        m_pManager->SaveTrees();
    HideParamWindows();
    if (m_pManager)
        m_pManager->UpdateButtons(TRUE);
    ShowWindow(SW_HIDE);
    ActivateHostOrManager(this);
}

void CDlgFormulaEdit::OnOK()
{
    // A text that does not compile keeps the window open with its errors,
    // whatever was saved before.
    OnSave();
}

void CDlgFormulaEdit::OnCancel()
{
    // Tells whoever opened the editor that nothing was saved. The window is merely hidden, and the
    // next use refills it.
    m_saved = 0;
    HideParamWindows();
    if (m_pManager)
        m_pManager->UpdateButtons(TRUE);
    ShowWindow(SW_HIDE);
    ActivateHostOrManager(this);
}

// Prefers the stored former text and falls back on the text as loaded. For a new formula both are
// empty and the view is cleared. Only the view changes; nothing is saved until the user does so.
void CDlgFormulaEdit::RestoreDefault()
{
    const std::string loaded = m_defaultEntry.value;
    std::string value = m_defaultEntry.key.empty() ? std::string() : ReadFormulaDefault(m_defaultEntry.key);
    if (value.empty())
        value = loaded;
    m_pView->SetSel(0, -1);
    m_pView->ReplaceSel(value.c_str(), TRUE);
}

// ---- password --------------------------------------------------------------------------------

void CDlgFormulaEdit::OnProtectClicked()
{
    const bool checked = IsDlgButtonChecked(kProtect) == BST_CHECKED;
    // Clearing the box drops a typed password at once. With the field disabled, GetPasswordEdit
    // then reports no edit at all.
    if (!checked)
        SetDlgItemText(kPassword, "");
    GetDlgItem(kPassword)->EnableWindow(checked);
}

// Asks for the password a second time when the field is left with a text that is not yet
// confirmed.
void CDlgFormulaEdit::OnPasswordKillFocus()
{
    const std::string typed = FieldText(kPassword);
    // Read before the prompt opens, because the prompt takes the focus and the test for OK below
    // needs to know where the user was going.
    const HWND focus = ::GetFocus();
    // Going to the protect box is let through without a prompt, since that click may be about to
    // remove the password. A text already confirmed is not asked for again.
    if (typed.empty() || typed == m_confirmedPassword || focus == GetDlgItem(kProtect)->m_hWnd)
        return;
    CDlgFormulaPrompt prompt(this, "确认密码", "请将密码重新输入一遍:", CDlgFormulaPrompt::kPasswordMode);
    prompt.m_confirmation = typed;
    if (prompt.DoModal() != IDOK) {
        // An unconfirmed password sends the user back to the field, so leaving it again brings the
        // prompt up again.
        GetDlgItem(kPassword)->SetFocus();
        return;
    }
    m_confirmedPassword = typed;
    // When the user left the field for the OK button, the save is carried out here, after the
    // confirmation.
    if (const CWnd* ok = GetDlgItem(IDOK); ok && focus == ok->m_hWnd)
        OnOK();
}

// ---- small commands ----------------------------------------------------------------------------

void CDlgFormulaEdit::OnChartPosition(UINT id) { subChart = id == kSubChart; }

void CDlgFormulaEdit::OnToggleFlag(UINT id)
{
    // The exclusive or flips one bit and keeps the others. The map sends a range of ids here, and
    // each one except kMenuFinanceOutput flips the protected bit.
    flagWord ^= id == kMenuFinanceOutput ? kFinanceOutputFlag : kProtectedFlag;
}

// The menu is loaded anew on each click, so its check marks are set from flagWord each time and
// need no upkeep elsewhere.
void CDlgFormulaEdit::OnOptions()
{
    CMenu menu;
    if (!menu.LoadMenu(kOptionsMenu))
        return;
    const HMENU popup = ::GetSubMenu(menu, 0);
    ::CheckMenuItem(popup, kMenuFinanceOutput, (flagWord & kFinanceOutputFlag) ? MF_CHECKED : MF_UNCHECKED);
    ::CheckMenuItem(popup, kMenuProtected, (flagWord & kProtectedFlag) ? MF_CHECKED : MF_UNCHECKED);
    // A window rectangle is in screen coordinates, as TrackPopupMenu expects; the menu opens at
    // the button's lower left corner.
    CRect button;
    GetDlgItem(kOptions)->GetWindowRect(&button);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom, 0, m_hWnd, nullptr);
}

void CDlgFormulaEdit::OnShowUsage()
{
    if (m_pUsageWindow)
        m_pUsageWindow->ShowWizard(SW_SHOW);
}

void CDlgFormulaEdit::OnShowWizardText()
{
    if (m_pWizardWindow)
        m_pWizardWindow->ShowWizard(SW_SHOW);
}

// The picker is created on first use and kept. It receives the address of m_pFunctionPicker so
// that it can clear the pointer when its window is destroyed, after which the next call makes a
// new one.
void CDlgFormulaEdit::OnFunctionPicker()
{
    if (!m_pFunctionPicker) {
        const SharedFormulaMaps& maps = GetSharedMaps();
        auto* picker = new CFunctionPickerDlg(this, maps.functions, maps.formulas, &m_pFunctionPicker);
        m_pFunctionPicker = picker;
        if (!picker->Create(CFunctionPickerDlg::IDD, this)) {
            // Without a window the picker cannot free itself, so the pointer is cleared and the
            // object deleted by hand.
            m_pFunctionPicker = nullptr;
            delete picker;
            return;
        }
    }
    // Modeless: shown, not run in a loop of its own.
    m_pFunctionPicker->AnimateShowWindow(SW_SHOWNORMAL);
}

void CDlgFormulaEdit::OnFocusView() { m_pView->SetFocus(); }

// The shortcut reaches the dialog, but the word at the caret is the view's business, so the
// command is sent on under the same id.
void CDlgFormulaEdit::OnCompleteWord() { m_pView->SendMessage(WM_COMMAND, kCompleteWord, 0); }

void CDlgFormulaEdit::OnPeriods() { m_pView->SendMessage(WM_COMMAND, 1007, 0); }

BOOL CDlgFormulaEdit::PreTranslateMessage(MSG* pMsg)
{
    CCompletionList* completion = m_pView ? m_pView->GetCompletionList() : nullptr;
    const bool completing = completion && completion->m_hWnd && completion->IsWindowVisible();
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        // No default button: Enter belongs to the focused control, or to
        // the open completion list.
        const HWND target = completing ? completion->m_hWnd : ::GetFocus();
        // The key goes straight to the target, and returning TRUE ends its handling, so the dialog
        // cannot take Enter as a press of OK and save the formula.
        if (target)
            ::SendMessage(target, pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    // A press outside the open completion list closes the list, and the click still goes on to its
    // target.
    if (pMsg->message == WM_LBUTTONDOWN && completing && pMsg->hwnd != completion->m_hWnd)
        completion->ShowWindow(SW_HIDE);
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

// ---- the insert tree -----------------------------------------------------------------------

namespace formula_edit {

// Category index 0 lists every function; the drawing functions (category
// 11) appear only there.
constexpr std::array<const char*, 11> kFunctionCategories = {
    "所有", "行情", "时间", "引用", "逻辑", "算术", "数学", "统计", "指标", "大盘", "常数",
};

}  // namespace formula_edit

void CDlgFormulaEdit::OnInsertFunction()
{
    CRect rect;
    m_pView->GetWindowRect(&rect);
    ShowInsertTree(rect, SW_SHOW, true);
}

void CDlgFormulaEdit::OnInsertFormula()
{
    CRect rect;
    m_pView->GetWindowRect(&rect);
    ShowInsertTree(rect, SW_SHOW, false);
}

// Adds one group per category, whose index must equal the number GetCategory returns. A function
// of category 3 thus appears in the first group and again in the fourth. Without a function map
// the groups are added empty.
void CDlgFormulaEdit::FillFunctionGroups()
{
    CExpressionMap* functions = GetSharedMaps().functions;
    for (size_t category = 0; category < formula_edit::kFunctionCategories.size(); ++category) {
        const HTREEITEM group = m_pInsertTree->AddFunction(formula_edit::kFunctionCategories[category], "", nullptr,
                                                           HTREEITEM());
        if (!functions)
            continue;
        for (const auto& [key, value] : functions->GetEntries()) {
            auto* function = dynamic_cast<CFunExpresion*>(value);
            // The id is judged by its low 16 bits as a signed number: 5 is listed, while 0x8001
            // counts as negative and is left out.
            if (function && int16_t(function->GetId()) >= 0
                && (category == 0 || function->GetCategory() == int32_t(category)))
                m_pInsertTree->AddFunction("", "", function, group);
        }
    }
}

// One popup serves both functions and formulas. It is created on first use and refilled only when
// the other kind is wanted or the tree is empty. A popup already on screen is left as it is.
void CDlgFormulaEdit::ShowInsertTree(const CRect& rect, int showCommand, bool functions)
{
    if (!m_pInsertTree) {
        m_pInsertTree = std::make_unique<CFormulaTree>("");
        const DWORD style = WS_POPUP | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                            TVS_SHOWSELALWAYS;
        if (!m_pInsertTree->Create(style, CRect(0, 0, 300, 200), this, 0)) {
            m_pInsertTree.reset();
            return;
        }
    }
    if (m_pInsertTree->IsWindowVisible())
        return;
    // The popup covers the right half of the given rectangle: left 100 and right 500 place it from
    // 300 to 500.
    const CRect place(rect.left + rect.Width() / 2, rect.top, rect.right, rect.bottom);
    m_pInsertTree->MoveWindow(place);
    const int wanted = functions ? CFormulaTree::kModeFunctionPopup : CFormulaTree::kModeFormulaPopup;
    // The formula rows are filled in by the manager, so without one there is nothing to show.
    if (!functions && !m_pManager)
        return;
    if (m_pInsertTree->GetMode() != wanted || !m_pInsertTree->GetRootItem()) {
        m_pInsertTree->Clear();
        m_pInsertTree->SetMode(wanted);
        if (functions)
            FillFunctionGroups();
        else
            m_pManager->FillTree(m_pInsertTree.get(), 0x10000);
    }
    m_pInsertTree->SetFocus();
    m_pInsertTree->ShowWindow(showCommand);
}

// The dialog receives the same message number as the view but with another payload: 4 carries a
// row's caption, 5 a formula's value. Both are turned into an InsertRecord and sent on to the
// view.
LRESULT CDlgFormulaEdit::OnInsertItem(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 4) {
        const auto* caption = reinterpret_cast<const std::string*>(lParam);
        CExpressionMap* functions = GetSharedMaps().functions;
        if (!caption || !functions)
            return 0;
        // The caption may hold a help text after a dash; the map is keyed by the name in front of
        // it.
        const std::string name = caption->substr(0, caption->find('-'));
        auto* function = dynamic_cast<CFunExpresion*>(functions->Lookup(name));
        if (!function)
            return 0;
        std::string call;
        const int32_t caret = function->FormatHelp(call);
        // The number here is what FormatHelp returned, whereas the completion list passes the
        // length of its text. call and record are locals and need to last only for the SendMessage
        // below.
        CCompileEditView::InsertRecord record{uint16_t(caret), call.data()};
        m_pView->SendMessage(CCompileEditView::kInsertMessage, 0, reinterpret_cast<LPARAM>(&record));
    } else if (wParam == 5) {
        auto* value = reinterpret_cast<CValue*>(lParam);
        if (CExpression* formula = value ? value->GetExp() : nullptr) {
            // With kInsertBody the record's pointer is the formula itself, not text, and its
            // number is left at 0.
            CCompileEditView::InsertRecord record{0, formula};
            m_pView->SendMessage(CCompileEditView::kInsertMessage, CCompileEditView::kInsertBody,
                                 reinterpret_cast<LPARAM>(&record));
        }
    }
    return 0;
}

// ---- the process's editor and the manager's seams -------------------------------------------

namespace formula_edit {

// The static pointer is created on the first call and owns the editor; resetting it through
// releaseWindows closes the window.
std::unique_ptr<CDlgFormulaEdit>& EditorInstance()
{
    static std::unique_ptr<CDlgFormulaEdit> editor;
    return editor;
}

}  // namespace formula_edit

CDlgFormulaEdit* GetFormulaEditor(CDlgFormulaMan* manager, CExpression* formula)
{
    // A formula with this flag is not opened for editing; callers must expect null.
    if (formula && formula->TestFlag(0x8000))
        return nullptr;
    std::unique_ptr<CDlgFormulaEdit>& editor = formula_edit::EditorInstance();
    if (!editor) {
        auto made = std::make_unique<CDlgFormulaEdit>(manager);
        if (!made->CreateEditor(manager))
            return nullptr;
        // Stored only after the window exists, so a failed creation leaves the slot empty and the
        // next call tries again. manager is used only when the editor is made; later calls return
        // the existing one.
        editor = std::move(made);
    }
    // Set on each call, so a mode left from the last use does not carry over. ResetForNew and
    // LoadFormula replace it with their own.
    editor->mode = CFormulaEditFields::kModeManager;
    return editor.get();
}

CDlgFormulaEdit* OpenNewFormula(CDlgFormulaMan& manager, int kind, int mode)
{
    CDlgFormulaEdit* editor = GetFormulaEditor(&manager);
    if (!editor)
        return nullptr;
    editor->SetTitle(kind, "新建");
    // Has to come before ResetForNew, which enables the chart buttons according to kind.
    editor->kind = kind;
    editor->ResetForNew();
    // Has to come after ResetForNew, which would overwrite it with kModeNew.
    editor->mode = mode;
    // Counterpart of the UpdateButtons(TRUE) in OnCancel and HideAndActivate.
    manager.UpdateButtons(FALSE);
    manager.ShowTree(manager.GetTreeByType(kind), true);
    editor->FillGroups(nullptr);
    editor->ShowWindow(SW_SHOW);
    return editor;
}

// Connects the manager to the editor through three callbacks, which capture nothing and find the
// editor anew on each call.
void InstallFormulaEditorSeams()
{
    FormixSeams& seams = Seams();
    seams.newFormula = [](CDlgFormulaMan& manager, CFormulaTree* current) {
        CDlgFormulaEdit* editor = GetFormulaEditor(&manager);
        if (!editor)
            return;
        // Without a current tree the title and kind of the last use stay in force. The mode
        // remains the kModeNew set by ResetForNew.
        if (current) {
            const int treeKind = current->GetTreeKind();
            editor->SetTitle(treeKind, "新建");
            editor->kind = treeKind;
        }
        editor->ResetForNew();
        manager.UpdateButtons(FALSE);
        editor->FillGroups(nullptr);
        editor->ShowWindow(SW_SHOW);
    };
    seams.loadInEditor = [](CDlgFormulaMan& manager, CExpression* formula, int) {
        CDlgFormulaEdit* editor = GetFormulaEditor(&manager, formula);
        // Both a refused formula and a cancelled password prompt end in 0, and the editor window
        // is not brought up.
        if (!editor || !editor->LoadFormula(formula))
            return 0;
        editor->ShowWindow(SW_SHOW);
        return 1;
    };
    seams.releaseWindows = [] {
        // Destroys the editor with its own windows first, then lets go of the remaining parameter
        // wizards.
        formula_edit::EditorInstance().reset();
        ReleaseParamWizards();
    };
}
