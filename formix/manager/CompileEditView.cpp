// The compile of the formula source view: checks the name, compiles the text
// into a new record with the editor's fields and stores it in the formula
// map, the manager's tree and the host.
#include "CompileErrorDlg.h"
#include "CompletionList.h"
#include "DlgFormulaMan.h"
#include "FormixState.h"
#include "FormulaEditFields.h"
#include "FormulaPeriodDlg.h"
#include "FormulaPrompt.h"
#include "FormulaTree.h"
#include "ParamGrid.h"
#include "ScriptEditViewFormula.h"

#include <CharClass.h>
#include <CompileError.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <TextTools.h>
#include <Value.h>

#include <KxDataTip.h>

#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

// All bits set, so that an empty text can be told from a failed compile, which gives null. Compare
// against it, but never dereference it.
CExpression* const CCompileEditView::kNoText = reinterpret_cast<CExpression*>(~uintptr_t(0));

// Hands out the static pointer itself, so callers can assign through it. It is null until
// CompileFormula stores the first editor it is given, and OnInsert reads it to find the parameter
// grid.
CFormulaEditFields*& CurrentFormulaEditor()
{
    static CFormulaEditFields* editor = nullptr;
    return editor;
}

BEGIN_MESSAGE_MAP(CCompileEditView, CRichEditCtrl)
    ON_MESSAGE(CCompileEditView::kInsertMessage, &CCompileEditView::OnInsert)
    ON_MESSAGE(CCompileEditView::kReleaseMessage, &CCompileEditView::OnReleaseFormula)
    ON_COMMAND(32774, &CCompileEditView::OnCompleteWord)
    ON_COMMAND_RANGE(CCompileEditView::kCmdCopy, CCompileEditView::kCmdSelectAll, &CCompileEditView::OnClipboardCommand)
END_MESSAGE_MAP()

CCompileEditView::CCompileEditView() = default;

void CCompileEditView::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_pCompletion && m_pCompletion->m_hWnd)
        m_pCompletion->ShowWindow(SW_HIDE);
    // The menu is loaded once and kept; after a failed load the member stays null and the next
    // right click tries again.
    if (!m_pContextMenu) {
        auto menu = std::make_unique<CMenu>();
        if (menu->LoadMenu(kContextMenu))
            m_pContextMenu = std::move(menu);
    }
    if (m_pContextMenu) {
        const HMENU popup = ::GetSubMenu(*m_pContextMenu, 0);
        long start = 0, end = 0;
        GetSel(start, end);
        // Cut and copy need a selection, so equal ends grey them. The menu object is reused, which
        // is why the state is set before each showing.
        const UINT state = start == end ? MF_GRAYED : MF_ENABLED;
        ::EnableMenuItem(popup, kCmdCut, state);
        ::EnableMenuItem(popup, kCmdCopy, state);
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
    }
    CRichEditCtrl::OnRButtonDown(nFlags, point);
}

void CCompileEditView::OnClipboardCommand(UINT id)
{
    switch (id) {
    case kCmdCopy: SendMessage(WM_COPY); break;
    case kCmdCut: SendMessage(WM_CUT); break;
    case kCmdPaste: SendMessage(WM_PASTE); break;
    case kCmdSelectAll: SetSel(0, -1); break;
    default: break;
    }
}
CCompileEditView::~CCompileEditView() = default;

// ---- hover help --------------------------------------------------------------------------

void CCompileEditView::OnMouseMove(UINT nFlags, CPoint point)
{
    // With a button down the mouse may be dragging a selection, so no tip is made or shown then.
    if (!(nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        if (!m_pTip) {
            auto tip = std::make_unique<CKxDataTip>();
            if (tip->Create(this, 0))
                m_pTip = std::move(tip);
        }
        std::string word;
        int32_t start = 0, end = 0;
        const std::string help = GetTipText(point, 0, word, start, end);
        if (m_pTip && !help.empty())
            m_pTip->ShowTip(-1, -1, word, help, this, 0);
    }
    CRichEditCtrl::OnMouseMove(nFlags, point);
}

std::string CCompileEditView::GetTipText(CPoint, int, std::string&, int32_t&, int32_t&) { return "没有帮助!"; }

std::string CCompileEditView::GetFunctionHelp(const std::string& word) const
{
    // Function names are looked up in capitals, so "ma" finds "MA". No map, an empty word or an
    // unknown name gives an empty text.
    CValue* function = m_pFunctionMap && !word.empty() ? m_pFunctionMap->Lookup(kx::ToUpperAscii(word)) : nullptr;
    return function ? function->GetHelpText() : std::string();
}

// The word around a byte column. A dot is accepted to the right of the column but ends the scan to
// the left: in "X.CLOSE", column 0 gives "X.CLOSE" while column 2 gives "CLOSE". A column just
// behind a word still finds that word, and a column past the end of the line counts as its end.
std::string CCompileEditView::GetWordAtColumn(const std::string& line, size_t column)
{
    // Character starts, so that the scan never splits a double-byte character.
    struct Character {
        size_t at;
        size_t length;
        bool identifier;
    };
    std::vector<Character> characters;
    size_t columnIndex = std::string::npos;
    for (size_t at = 0; at < line.size(); at += characters.back().length) {
        const size_t length = kx::CharLength(line, at);
        const bool identifier = length == 2 ? IsIdentifierDbcs(line, int32_t(at)) != 0
                                            : std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_';
        if (at <= column && column < at + length)
            columnIndex = characters.size();
        characters.push_back({at, length, identifier});
    }
    // The index one past the last character lets the scan to the left pick up a word that ends the
    // line.
    if (columnIndex == std::string::npos)
        columnIndex = characters.size();
    size_t first = columnIndex;
    while (first > 0 && characters[first - 1].identifier)
        --first;
    size_t last = columnIndex;
    while (last < characters.size() && (characters[last].identifier || line[characters[last].at] == '.'))
        ++last;
    if (first == last)
        return {};
    const size_t from = characters[first].at;
    const size_t to = last < characters.size() ? characters[last].at : line.size();
    return line.substr(from, to - from);
}

// The popup is made on first use and receives the two map pointers as they are at that moment, so
// they must be set before completion is first asked for.
CCompletionList* CCompileEditView::GetCompletionList()
{
    if (!m_pCompletion) {
        m_pCompletion = std::make_unique<CCompletionList>(this, m_pFormulaMap, m_pFunctionMap);
        m_pCompletion->CreatePopup(GetTopLevelParent());
    }
    return m_pCompletion.get();
}

void CCompileEditView::ShowCompletion(const std::string& word, bool wordGiven, int start, int end, int showCommand)
{
    CCompletionList* list = GetCompletionList();
    if (list->Fill(word, wordGiven, start, end) == 0) {
        list->ShowWindow(SW_HIDE);
        return;
    }
    CRect view;
    GetWindowRect(&view);
    // Only the position changes, 20 pixels below the view's top. The list is not activated, so
    // typing goes on in the view.
    list->SetWindowPos(nullptr, view.left, view.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!list->IsWindowVisible())
        list->ShowWindow(showCommand);
}

// Scans back from the end of the selection over ASCII letters, digits, underscores and dots. The
// start from GetSel is overwritten with the caret less the word's length: "MA" before caret 7
// gives start 5. With no word, start equals the caret.
std::string CCompileEditView::WordBeforeCaret(long& start, long& caret) const
{
    GetSel(start, caret);
    std::string text;
    GetWindowText(text);
    // GetSel counts characters while the text is indexed in bytes, so the caret is converted
    // before the scan.
    const size_t caretByte = ByteOfPosition(text, int32_t(caret));
    size_t from = caretByte;
    while (from > 0 && (std::isalnum(static_cast<unsigned char>(text[from - 1])) || text[from - 1] == '_' ||
                        text[from - 1] == '.'))
        --from;
    const std::string word = text.substr(from, caretByte - from);
    start = caret - long(word.size());
    return word;
}

void CCompileEditView::OnCompleteWord()
{
    long start = 0, caret = 0;
    const std::string word = WordBeforeCaret(start, caret);
    ShowCompletion(word, false, int(start), int(caret));
}

void CCompileEditView::OpenPeriodDialog()
{
    if (!m_pPeriodDlg) {
        m_pPeriodDlg = std::make_unique<CFormulaPeriodDlg>(this);
        m_pPeriodDlg->Create(CFormulaPeriodDlg::IDD, this);
    }
    m_pPeriodDlg->Reset();
    m_pPeriodDlg->ShowDialog(SW_SHOW);
    // Set as soon as the dialog is opened. StoreCompiled then asks the dialog for its period bit,
    // where 0 still means that the former period stays.
    m_periodChosen = true;
}

// True at once for a formula without a password; otherwise only when the prompt closes with OK.
bool CCompileEditView::AskPassword(const CExpression& formula)
{
    if (!formula.HasPassword())
        return true;
    CDlgFormulaPrompt prompt(this, "请输入公式密码", formula.GetName(), CDlgFormulaPrompt::kPasswordMode);
    prompt.m_pFormula = &formula;
    return prompt.DoModal() == IDOK;
}

// The record's pointer has two meanings, chosen by wParam: a formula whose source is inserted with
// marker comments around it, or a plain text that replaces the selection. Reading one as the other
// would be a wrong cast.
LRESULT CCompileEditView::OnInsert(WPARAM wParam, LPARAM lParam)
{
    auto* record = reinterpret_cast<InsertRecord*>(lParam);
    if (!record)
        return 0;
    if (wParam == kInsertBody) {
        // The pointer is taken out of the record even when the password is then refused, so the
        // sender finds null there in both cases.
        auto* formula = static_cast<CExpression*>(std::exchange(record->pointer, nullptr));
        if (formula && AskPassword(*formula)) {
            const std::string name = formula->GetName();
            const std::string source = formula->GetSource().c_str();  // without the held trailing NULs
            const std::string body = "\n\n{ 插入" + name + "公式体开始 }\n\n " + source + " \n\n{ 插入" + name +
                                     "公式体结束 }\n";
            // Drops the selection, so that the inserted body does not replace selected source.
            SetSel(-1, -1);
            ReplaceSel(body.c_str(), TRUE);
            if (CFormulaEditFields* editor = CurrentFormulaEditor(); editor && editor->GetParamGrid())
                FillParams(*editor->GetParamGrid(), formula->GetOwnParams(), true);
        }
    } else if (record->pointer) {
        long start = 0, end = 0;
        GetSel(start, end);
        ReplaceSel(static_cast<const char*>(record->pointer), FALSE);
        // The offset counts from where the text went in: "MA()" inserted at 10 with offset 3
        // leaves the caret at 13, between the brackets.
        SetSel(start + record->caretOffset, start + record->caretOffset);
    }
    SetFocus();
    return 0;
}

// Answers 2 when the password is refused and 0 otherwise, also when there is no stored formula to
// release. A wParam of 0 only asks; any other value removes the formula as well.
LRESULT CCompileEditView::OnReleaseFormula(WPARAM wParam, LPARAM lParam)
{
    const auto* question = reinterpret_cast<const FormulaReleaseQuestion*>(lParam);
    const FormulaTreeItem* record = question ? question->record : nullptr;
    if (!record || record->type == FormulaTreeItem::kNotFormula || !record->value)
        return 0;
    CExpression* formula = record->value->GetExp();
    CValue* stored = nullptr;
    if (!formula || !m_pFormulaMap ||
        !m_pFormulaMap->LookupExpression(formula->GetName(), formula->GetKind(), stored) || !stored)
        return 0;
    if (!AskPassword(*formula))
        return 2;
    if (wParam != 0) {
        // The map entry goes before the value is deleted, so the map never holds a dead pointer.
        // The name is read from the formula while it still exists.
        m_pFormulaMap->RemoveExpression(formula->GetName(), formula->GetKind());
        delete stored;
    }
    return 0;
}

void CCompileEditView::ShowNameTaken(CFormulaEditFields& editor, const std::string& name)
{
    char text[512];
    std::snprintf(text, sizeof text, "公式 \"%s\" 已经存在，请改名保存", name.c_str());
    ::MessageBox(m_hWnd, text, "提示", MB_OK | MB_ICONINFORMATION);
    editor.SelectNameField();
}

namespace compileview {

bool SameName(const std::string& a, const std::string& b) { return kx::ToUpperAscii(a) == kx::ToUpperAscii(b); }

// What a recompiled formula keeps of the record it replaces.
struct Inherited {
    uint32_t flags = 0;
    uint16_t period = 64;
    const CExpression* passwordFrom = nullptr;
};

}  // namespace compileview

// A parameter no formula can have is refused before it is saved.
bool CCompileEditView::CheckParamGrid(CGridCtrl& grid)
{
    const ParamCell bad = FindInvalidParamCell(grid);
    // Row 0 stands for "no bad cell".
    if (!bad.row)
        return true;
    ::MessageBox(m_hWnd, "请输入有效的数值!", "提示", MB_OK | MB_ICONINFORMATION);
    grid.SetFocusCell(bad.row, bad.col);
    grid.SetFocus();
    grid.Invalidate();
    return false;
}

// Gives the stored record on success, kNoText for an empty text and null for a missing editor, a
// refused name or parameter, or a failed compile. All checks come before anything stored is
// touched, so a failure leaves the previous formula in the map unchanged.
CExpression* CCompileEditView::CompileFormula(CFormulaEditFields* given, int)
{
    // The error window selects the faulty source only for the first row of its list, so rows of an
    // earlier run have to go first.
    if (m_pErrorList)
        m_pErrorList->GetList().DeleteAllItems();
    if (!CurrentFormulaEditor())
        CurrentFormulaEditor() = given;
    if (!given)
        return nullptr;
    CFormulaEditFields& editor = *given;
    SetFocus();
    std::string text;
    GetWindowText(text);
    if (text.empty())
        return kNoText;

    std::string name = editor.GetNameText();
    if (name.empty()) {
        ::MessageBox(m_hWnd, "请输入名称！", "提示", MB_OK | MB_ICONINFORMATION);
        editor.SelectNameField();
        return nullptr;
    }
    name = kx::ToUpperAscii(TrimBlanks(name));

    const bool editingLoaded = editor.mode & CFormulaEditFields::kModeLoaded;
    // Names are compared without regard to ASCII case, so changing "ma1" to "MA1" is no rename.
    const bool renamed = editingLoaded && !compileview::SameName(name, editor.loadedName);
    CValue* target = nullptr;
    CValue* taken = nullptr;
    if (renamed && m_pFormulaMap && m_pFormulaMap->LookupExpression(name, editor.kind, taken) && taken) {
        ShowNameTaken(editor, name);
        return nullptr;
    }
    // A loaded formula is found under the name it was loaded with: after a change from MA1 to MA2,
    // target is the MA1 record, and MA2 has been checked to be free above.
    if (m_pFormulaMap)
        m_pFormulaMap->LookupExpression(editingLoaded ? editor.loadedName : name, editor.kind, target);
    // Only the new mode refuses an existing name. In an editor with neither mode bit, the compile
    // replaces the formula found.
    if (!editingLoaded && target && (editor.mode & CFormulaEditFields::kModeNew)) {
        ShowNameTaken(editor, name);
        return nullptr;
    }

    CGridCtrl* grid = editor.GetParamGrid();
    if (grid && !CheckParamGrid(*grid))
        return nullptr;
    // The record belongs to this method until StoreCompiled puts it into a value; on a failed
    // compile it is deleted here.
    auto* formula = new CExpression(m_pFormulaMap, m_pNamedValues, m_pFunctionMap);
    if (grid)
        ReadParams(*grid, formula);
    if (formula->Compile(text) != 0) {
        editor.SelectResultTab(1);
        delete formula;
        return nullptr;
    }
    StoreCompiled(editor, formula, name, target, renamed);
    editor.SelectResultTab(1);
    return formula;
}

void CCompileEditView::StoreCompiled(CFormulaEditFields& editor, CExpression* formula, const std::string& name,
                                     CValue* target, bool renamed)
{
    // A recompiled formula keeps the flags, default period and password hash
    // of the record it replaces; the old record goes with the value's reset.
    const CExpression* old = target ? target->GetExp() : nullptr;
    // The old flags and period are copied now because `old` must not be used once target->Reset()
    // has run.
    const uint32_t oldFlags = old ? old->GetFlags() : 0;
    const uint16_t oldPeriod = old ? old->GetPeriod() : formula->GetPeriod();
    const std::optional<CFormulaEditFields::PasswordEdit> password = editor.GetPasswordEdit();
    if (old && password && !password->touched)
        formula->CopyPasswordFrom(*old);

    // A new name gets a new value and a map entry. A recompile under the same name refills the
    // value already in the map, so nothing is added. A rename also refills that value, but moves
    // it from the old name to the new one.
    const bool isNew = target == nullptr;
    bool store = isNew;
    formula->SetKind(uint8_t(editor.kind));
    if (target) {
        target->Reset();
        if (renamed) {
            // The map needs no null check here, since a target can only have come from it.
            m_pFormulaMap->RemoveExpression(editor.loadedName, editor.kind);
            store = true;
        }
    } else {
        target = new CExpValue;
    }
    static_cast<CExpValue*>(target)->SetFormula(formula);
    formula->SetName(name);

    // Bits 8 and 16 are alternatives that the editor's subChart decides, so the old choice is
    // masked out: old flags 0x28 pass on 0x20, and the next line supplies 16 or 8.
    formula->SetFlag(oldFlags & ~uint32_t(8 | 16));
    formula->SetFlag(editor.subChart ? 16 : 8);
    // Only the top byte of the editor's word is passed on: 0x12345678 gives 0x12000000.
    formula->SetFlag(editor.flagWord & 0xFF000000u);
    if (store && m_pFormulaMap)
        m_pFormulaMap->AddNew(name, target);

    formula->SetDescription(editor.GetDescriptionText());
    if (password && password->touched)
        formula->SetPassword(password->text);
    if (const auto notes = editor.GetNotesText())
        formula->SetNotes(*notes);
    if (const auto wizard = editor.GetWizardText())
        formula->SetExtraText(*wizard);
    const uint16_t chosen = m_periodChosen && m_pPeriodDlg ? m_pPeriodDlg->GetDefaultPeriodBit() : 0;
    // A period bit of 0 means none was chosen, and the replaced record's period, or the fresh
    // record's own, is used.
    formula->SetPeriod(chosen ? chosen : oldPeriod);

    CDlgFormulaMan* manager = Formix().manager;
    CFormulaTree* tree = manager ? manager->GetTreeByType(editor.kind) : nullptr;
    if (tree && isNew) {
        editor.SetTitle(editor.kind, name);
        tree->AddFormulaToCurrentGroup(name, target);
        // After its first save a new formula counts as loaded under this name. Otherwise the next
        // compile would find its own record and report the name as taken. Of the former mode bits
        // only the host request survives.
        if (editor.mode & CFormulaEditFields::kModeNew) {
            editor.loadedName = name;
            formula->SetFlag(32);
            editor.mode = (editor.mode & CFormulaEditFields::kModeHostRequest) | CFormulaEditFields::kModeLoaded;
        }
    }
    // Sent after name, flags, texts and period are set, so the host receives a finished record.
    if (Formix().hostWindow)
        ::SendMessage(Formix().hostWindow, g_msgCompileUpdateData, 0, reinterpret_cast<LPARAM>(formula));
    // A null lParam is the error window's sign for success and adds its "passed" row.
    if (m_pErrorList && m_pErrorList->GetSafeHwnd())
        m_pErrorList->SendMessage(kCompileErrorMessage, 0, 0);
}
