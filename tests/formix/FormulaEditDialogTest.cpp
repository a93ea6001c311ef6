// The formula editor window opened from the manager: a new formula typed,
// compiled and saved into the map, the tree and its file; loading, the
// restorable default text, the password box, the host report and the
// minimum size.
#include "FormixTestSupport.h"

#include <CompileErrorDlg.h>
#include <DlgFormulaEdit.h>
#include <FormulaLibExports.h>
#include <FormulaPeriodDlg.h>
#include <ParamGrid.h>
#include <ScriptEditViewFormula.h>

#include <GuiTestSupport.h>
#include <kxplat/Edit.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/RichEdit.h>

namespace {

// Each test starts with the manager opened through the library's export on a host that holds one
// formula, MACD of kind 1. Editors are reached either by the manager's New command or by
// GetFormulaEditor followed by LoadFormula.
class FormulaEditDialogTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        // The base class clears only the tree files, so the file of default texts is removed here
        // and again after the test.
        kx::DeleteFilePath(FormulaDefaultFilePath());
        // Added before the manager opens, so the formula is already in the host's map when the
        // manager starts.
        macd = host->AddFormula("MACD", 1, "平滑异同平均");
        CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 0);
        manager = Formix().manager;
        ASSERT_TRUE(manager);
    }
    // The base TearDown destroys the manager first, so a file written while its windows close is
    // deleted as well.
    void TearDown() override
    {
        FormixCoreTest::TearDown();
        kx::DeleteFilePath(FormulaDefaultFilePath());
    }

    // The command is sent, not posted, so the editor is already current when it returns. The
    // global holds the general fields type, hence the cast, which gives null if no such editor is
    // open.
    CDlgFormulaEdit* NewFormula()
    {
        manager->SendMessage(WM_COMMAND, CDlgFormulaMan::kNew, 0);
        return dynamic_cast<CDlgFormulaEdit*>(CurrentFormulaEditor());
    }
    static std::string Text(CWnd* window)
    {
        std::string text;
        window->GetWindowText(text);
        return text;
    }
    // Selects everything and replaces it as an edit, the way typed text arrives, instead of
    // setting the window text from outside.
    static void SetViewText(CDlgFormulaEdit& editor, const char* text)
    {
        editor.GetView()->SetSel(0, -1);
        editor.GetView()->ReplaceSel(text, TRUE);
    }
    // A save can put another object in the map, so tests call this again after saving rather than
    // keep an old pointer.
    CExpression* Stored(const std::string& name, int kind) const
    {
        CValue* value = nullptr;
        return host->formulas->LookupExpression(name, kind, value) && value ? value->GetExp() : nullptr;
    }
    static bool Enabled(CDlgFormulaEdit& editor, int id) { return editor.GetDlgItem(id)->IsWindowEnabled(); }
    static bool Checked(CDlgFormulaEdit& editor, int id)
    {
        return editor.IsDlgButtonChecked(id) == BST_CHECKED;
    }

    // Owned by the host's map. Tests use it to prepare the formula and go through Stored() once it
    // has been saved.
    CExpValue* macd = nullptr;
    CDlgFormulaMan* manager = nullptr;
};

TEST_F(FormulaEditDialogTest, ANewFormulaTypedCompiledAndSavedComesBackFromItsTreeFile)
{
    MessageBoxSpy boxes(IDOK);
    CDlgFormulaEdit* editor = NewFormula();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->IsWindowVisible());
    EXPECT_EQ(Text(editor), "技术指标-新建");
    // The New button is disabled while the editor is open and comes back after the save below.
    EXPECT_FALSE(manager->GetDlgItem(CDlgFormulaMan::kNew)->IsWindowEnabled());

    editor->SetDlgItemText(CDlgFormulaEdit::kName, "myma");
    editor->SetDlgItemText(CDlgFormulaEdit::kDescription, "我的均线");
    CScriptEditViewFormula* view = editor->GetView();
    view->SetFocus();
    view->ReplaceSel("close;", TRUE);
    EXPECT_EQ(Text(view), "CLOSE;") << "the keyword is written as the list writes it";
    CHARFORMAT format{};
    // Covers the five letters without the semicolon, so the whole selection has a single colour to
    // read.
    view->SetSel(0, 5);
    view->GetSelectionCharFormat(format);
    EXPECT_EQ(format.crTextColor, CScriptEditViewFormula::ColourOf(CScriptEditViewFormula::TokenKind::Keyword));

    kxtest::PressKey(view->m_hWnd, VK_F7);
    CExpression* compiled = Stored("MYMA", 1);
    ASSERT_TRUE(compiled) << "F7 compiles";
    ASSERT_FALSE(host->updateData.empty());
    // The host gets the very object now in the map, with a zero wParam.
    EXPECT_EQ(host->updateData.back(), std::make_pair(WPARAM(0), reinterpret_cast<LPARAM>(compiled)));

    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kSave, 0);
    CExpression* saved = Stored("MYMA", 1);
    ASSERT_TRUE(saved);
    // Saving hides the window but does not destroy it, so the editor pointer stays usable.
    EXPECT_FALSE(editor->IsWindowVisible());
    EXPECT_TRUE(manager->GetDlgItem(CDlgFormulaMan::kNew)->IsWindowEnabled());
    CFormulaTree* tree = manager->GetTreeByType(1);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->FindItemByFormula(saved, 0));
    EXPECT_TRUE(host->dragData.empty()) << "opened from the manager: nothing reported";
    ASSERT_TRUE(kx::FileExists(SettingPath("技术指标.exp")));

    // Closed and opened again over an empty host map.
    ResetCore();
    // ResetCore has closed the manager but, unlike TearDown, leaves the tree files alone. Nothing
    // is added to the new host, so MYMA has to come from the file.
    host = std::make_unique<FormixTestHost>();
    ASSERT_TRUE(host->Make());
    CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 0);
    CExpression* back = Stored("MYMA", 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->GetSource().c_str()), "CLOSE;");
    EXPECT_EQ(back->GetDescription(), "我的均线");
}

// The parameter table takes what is typed into its cells: the saved formula
// has the parameter, and loading it again shows the row.
TEST_F(FormulaEditDialogTest, ParametersTypedIntoTheTableAreSavedAndShownAgain)
{
    MessageBoxSpy boxes(IDOK);
    CDlgFormulaEdit* editor = NewFormula();
    ASSERT_TRUE(editor);
    CGridCtrl* grid = editor->GetParamGrid();
    ASSERT_TRUE(grid);
    // In column order: name, minimum, maximum, value, step.
    const char* typed[] = {"N", "2", "100", "5", "1"};
    for (int col = kParamName; col < kParamColumnCount; ++col) {
        CRect cell;
        // Row 1 is the first parameter row. The rectangle is asked for anew for each column, as
        // the double click needs a point inside that cell.
        ASSERT_TRUE(grid->GetCellRect(1, col, &cell));
        kxtest::DoubleClick(grid->m_hWnd, cell.CenterPoint());
        CWnd* cellEdit = CWnd::GetFocus();
        ASSERT_TRUE(cellEdit && cellEdit != grid) << "a double click opens the cell's editor";
        // The character code doubles as the virtual key code. That holds for digits and capital
        // letters, so the typed texts must stay within those.
        for (const char* ch = typed[col - kParamName]; *ch; ++ch)
            kxtest::PressKey(cellEdit->m_hWnd, UINT(*ch), std::string(1, *ch).c_str());
        // Enter commits the cell. The pause after it lets the cell's editor finish before the next
        // double click.
        kxtest::PressKey(cellEdit->m_hWnd, VK_RETURN);
        KxPumpMessagesFor(20);
    }
    editor->SetDlgItemText(CDlgFormulaEdit::kName, "PARMA");
    SetViewText(*editor, "M:MA(CLOSE,N);");
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kSave, 0);
    CExpression* saved = Stored("PARMA", 1);
    ASSERT_TRUE(saved) << (boxes.texts.empty() ? "" : boxes.texts.back());
    CExpressionMap* params = saved->GetOwnParams();
    ASSERT_TRUE(params);
    // The cast also gives null when the parameter is missing, so one check covers both a lost and
    // a wrongly typed entry.
    const auto* n = dynamic_cast<CNumericValue*>(params->Lookup("N"));
    ASSERT_TRUE(n);
    EXPECT_EQ(std::vector<double>({n->GetMin(), n->GetMax(), n->GetValue(), n->GetStep()}),
              std::vector<double>({2, 100, 5, 1}));

    // Loading fills the grid from the saved formula, so the row read below comes from its
    // parameters and not from the earlier typing.
    ASSERT_EQ(editor->LoadFormula(saved), 1);
    std::vector<std::string> row;
    for (int col = kParamName; col < kParamColumnCount; ++col)
        row.push_back(grid->GetItemText(1, col));
    EXPECT_EQ(row, (std::vector<std::string>{"N", "2", "100", "5", "1"}));
}

TEST_F(FormulaEditDialogTest, EmptyTextAndTakenNamesAreRefused)
{
    MessageBoxSpy boxes(IDOK);
    CDlgFormulaEdit* editor = NewFormula();
    ASSERT_TRUE(editor);
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kCompile, 0);
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kSave, 0);
    // Compile and Save each give the notice once. No name has been typed either, so the text is
    // checked before the name.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>(2, "必须至少有一个表达式，请重试！")));

    editor->SetDlgItemText(CDlgFormulaEdit::kName, "MACD");
    SetViewText(*editor, "OPEN;");
    editor->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(boxes.texts.back(), "公式 \"MACD\" 已经存在，请改名保存");
    EXPECT_TRUE(editor->IsWindowVisible()) << "an unsaved formula keeps the window open";

    // This time the name is free and the text is wrong. The window must stay open with the text
    // untouched and the error listed, and nothing may reach the map.
    SetViewText(*editor, "CLOSE+NOSUCH;");
    editor->SetDlgItemText(CDlgFormulaEdit::kName, "OTHER");
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kMenuSaveExit, 0);
    EXPECT_TRUE(editor->IsWindowVisible());
    EXPECT_EQ(Text(editor->GetView()), "CLOSE+NOSUCH;");
    EXPECT_GE(editor->GetErrorList()->GetList().GetItemCount(), 1);
    EXPECT_FALSE(Stored("OTHER", 1));
}

TEST_F(FormulaEditDialogTest, TheDefaultTextKeepsTheLoadedSourceAndComesBack)
{
    CDlgFormulaEdit* editor = GetFormulaEditor(manager);
    ASSERT_TRUE(editor);
    // A message without a formula is answered with 0, where a successful load gives 1.
    ASSERT_EQ(editor->SendMessage(WM_USER + 104, 0, 0), 0) << "no formula";
    ASSERT_EQ(editor->LoadFormula(macd->GetExp()), 1);
    EXPECT_EQ(Text(editor), "技术指标-MACD");
    EXPECT_FALSE(Enabled(*editor, CDlgFormulaEdit::kName));
    // The key is the kind followed by the name, so formulas of different kinds can share a name
    // without sharing a default text.
    EXPECT_EQ(editor->GetDefaultEntry().key, "1MACD");

    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kSave, 0);
    // Holds when there is no file at all, and also when the file has no text for this key.
    EXPECT_FALSE(kx::FileExists(FormulaDefaultFilePath()) && !ReadFormulaDefault("1MACD").empty())
        << "an unchanged save stores nothing";

    // Looked up again because the save may have replaced the object.
    ASSERT_EQ(editor->LoadFormula(Stored("MACD", 1)), 1);
    SetViewText(*editor, "OPEN;\r\nHIGH;");
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kSave, 0);
    // The text before the edit is kept, not the new one. Each stored line ends in \r\n, which is
    // why "CLOSE;" comes back longer.
    EXPECT_EQ(ReadFormulaDefault("1MACD"), "CLOSE;\r\n");
    EXPECT_EQ(Text(editor->GetView()), "OPEN;\r\nHIGH;");
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kRestore, 0);
    EXPECT_EQ(Text(editor->GetView()), "CLOSE;\r\n");
}

// OK (and "保存/退出") after a failed compile keeps the editor open with its
// errors, also once an earlier formula of the session was saved.
TEST_F(FormulaEditDialogTest, OkAfterAFailedCompileKeepsTheEditorOpen)
{
    MessageBoxSpy boxes(IDOK);
    CDlgFormulaEdit* editor = GetFormulaEditor(manager);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->LoadFormula(macd->GetExp()), 1);
    // Shown explicitly, so that its visibility afterwards tells whether OK closed it.
    editor->ShowWindow(SW_SHOW);
    editor->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_FALSE(editor->IsWindowVisible()) << "a good text is saved and the editor goes";

    // The earlier save matters: a leftover success from it must not make either command close the
    // window after a failed compile.
    for (const UINT command : {UINT(IDOK), UINT(CDlgFormulaEdit::kMenuSaveExit)}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(editor->LoadFormula(Stored("MACD", 1)), 1);
        editor->ShowWindow(SW_SHOW);
        // The plus sign has no right operand, so the compile fails and the stored source must
        // remain "CLOSE;".
        SetViewText(*editor, "CLOSE+;");
        editor->SendMessage(WM_COMMAND, command, 0);
        EXPECT_TRUE(editor->IsWindowVisible());
        EXPECT_GT(editor->GetErrorList()->GetList().GetItemCount(), 0);
        EXPECT_EQ(std::string(Stored("MACD", 1)->GetSource().c_str()), "CLOSE;");
    }
}

// A loaded formula keeps its own default period when saved again; the period
// dialog's choice counts only when it was opened for this formula.
TEST_F(FormulaEditDialogTest, AReSavedFormulaKeepsItsOwnDefaultPeriod)
{
    // Differs from 0x040, the period a formula gets when no dialog was opened, so a lost period
    // would show.
    macd->GetExp()->SetPeriod(0x080);
    CDlgFormulaEdit* editor = GetFormulaEditor(manager);
    ASSERT_TRUE(editor);
    // Picks the period by its caption and confirms with OK, through the editor's own command, so
    // the choice belongs to the formula being edited.
    const auto choosePeriod = [&](const char* name) {
        editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kPeriods, 0);
        CFormulaPeriodDlg* periods = editor->GetView()->GetPeriodDialog();
        auto* box = static_cast<CComboBox*>(periods->GetDlgItem(CFormulaPeriodDlg::kDefaultPeriodBox));
        box->SetCurSel(box->FindStringExact(-1, name));
        periods->SendMessage(WM_COMMAND, IDOK, 0);
    };
    const auto saveAgain = [&] {
        // EXPECT and not ASSERT, because the lambda returns a value and a failing ASSERT does a
        // plain return.
        EXPECT_EQ(editor->LoadFormula(Stored("MACD", 1)), 1);
        SetViewText(*editor, "CLOSE;");
        editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kSave, 0);
        return Stored("MACD", 1)->GetPeriod();
    };

    EXPECT_EQ(saveAgain(), 0x080) << "nothing chosen: its own period";
    ASSERT_EQ(editor->LoadFormula(Stored("MACD", 1)), 1);
    choosePeriod("月线");
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kSave, 0);
    const uint16_t monthly = Stored("MACD", 1)->GetPeriod();
    EXPECT_NE(monthly, 0x080) << "chosen while editing it";
    // The dialog still exists with its old choice, but was not opened for this editing. The
    // formula keeps the monthly period because that is now its own.
    EXPECT_EQ(saveAgain(), monthly) << "a choice made for an earlier editing counts no more";
}

// Needs no fixture, as it touches only the file of default texts, and so it removes that file
// itself before and after.
TEST(FormulaDefaultFile, LinesRoundTripLongTextsWholeAndEmptyLinesDropped)
{
    kx::DeleteFilePath(FormulaDefaultFilePath());
    // Long enough to show that a line is read back whole and not cut or split.
    std::string longLine(1500, 'A');
    WriteFormulaDefault({"1LONG", "X:=1;\r\n\r\n" + longLine + ";"});
    // The blank line between the two is dropped, and the last line gains a line end it did not
    // have.
    EXPECT_EQ(ReadFormulaDefault("1LONG"), "X:=1;\r\n" + longLine + ";\r\n");
    EXPECT_EQ(ReadFormulaDefault("1NONE"), "");
    kx::DeleteFilePath(FormulaDefaultFilePath());
}

TEST_F(FormulaEditDialogTest, AProtectedFormulaLeavesNoPasswordToTheNextNewOne)
{
    CDlgFormulaEdit* editor = GetFormulaEditor(manager);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->LoadFormula(macd->GetExp()), 1);
    EXPECT_FALSE(Enabled(*editor, CDlgFormulaEdit::kPassword));
    editor->CheckDlgButton(CDlgFormulaEdit::kProtect, BST_CHECKED);
    // Setting a check box from code sends no notification, so the command a click would cause is
    // sent by hand.
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kProtect, 0);
    ASSERT_TRUE(Enabled(*editor, CDlgFormulaEdit::kPassword));
    // The stored hash stands while the field is left empty.
    macd->GetExp()->SetPassword("secret");
    SetViewText(*editor, "OPEN;");
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kSave, 0);
    ASSERT_TRUE(Stored("MACD", 1));
    EXPECT_TRUE(Stored("MACD", 1)->CheckPassword("secret"));
    EXPECT_TRUE(ReadFormulaDefault("1MACD").empty()) << "a protected text stays out of the file";

    // The protected state of the MACD editing must not carry over: the box is clear, the field
    // disabled and empty.
    editor = NewFormula();
    EXPECT_FALSE(Checked(*editor, CDlgFormulaEdit::kProtect));
    EXPECT_FALSE(Enabled(*editor, CDlgFormulaEdit::kPassword));
    EXPECT_EQ(Text(editor->GetDlgItem(CDlgFormulaEdit::kPassword)), "");

    editor->CheckDlgButton(CDlgFormulaEdit::kProtect, BST_CHECKED);
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kProtect, 0);
    // Text typed and then abandoned by clearing the box must not remain as a hidden password.
    editor->SetDlgItemText(CDlgFormulaEdit::kPassword, "typed");
    editor->CheckDlgButton(CDlgFormulaEdit::kProtect, BST_UNCHECKED);
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kProtect, 0);
    EXPECT_EQ(Text(editor->GetDlgItem(CDlgFormulaEdit::kPassword)), "") << "unchecking empties the field";
    EXPECT_FALSE(Enabled(*editor, CDlgFormulaEdit::kPassword));
}

TEST_F(FormulaEditDialogTest, ChartRadiosOnlyForIndicatorsAndHostRequestsAreReported)
{
    CDlgFormulaEdit* editor = GetFormulaEditor(manager);
    ASSERT_TRUE(editor);
    for (int kind : {1, 2, 4, 8}) {
        // The kind is set first because ResetForNew enables the chart choices by it. The sub chart
        // stays checked for all four kinds, even where it is disabled.
        editor->kind = kind;
        editor->ResetForNew();
        EXPECT_EQ(Enabled(*editor, CDlgFormulaEdit::kMainChart), kind == 1) << kind;
        EXPECT_EQ(Enabled(*editor, CDlgFormulaEdit::kSubChart), kind == 1) << kind;
        EXPECT_TRUE(Checked(*editor, CDlgFormulaEdit::kSubChart));
    }

    editor->kind = 1;
    editor->ResetForNew();
    // The mode is a set of bits: a new formula that was also asked for by the host. The second bit
    // makes the save report to it.
    editor->mode = CFormulaEditFields::kModeNew | CFormulaEditFields::kModeHostRequest;
    editor->SetDlgItemText(CDlgFormulaEdit::kName, "HOSTED");
    SetViewText(*editor, "CLOSE;");
    CExpression* saved = editor->OnSave();
    ASSERT_TRUE(saved);
    // One report is made here, while the same save from a manager's editor leaves this list empty.
    ASSERT_EQ(host->dragData.size(), 1u);
    EXPECT_EQ(host->dragData[0], std::make_pair(WPARAM(0x1003), reinterpret_cast<LPARAM>(saved)));
}

TEST_F(FormulaEditDialogTest, TheWindowKeepsItsMinimumSizeAndTheViewFillsIt)
{
    CDlgFormulaEdit* editor = NewFormula();
    ASSERT_TRUE(editor);
    CRect window;
    editor->GetWindowRect(&window);
    // A new editor opens at exactly its minimum size.
    EXPECT_EQ(window.Size(), CSize(CDlgFormulaEdit::kMinWidth, CDlgFormulaEdit::kMinHeight));
    // Asks for 200 by 100, which the window must not accept.
    editor->MoveWindow(CRect(window.left, window.top, window.left + 200, window.top + 100));
    editor->GetWindowRect(&window);
    EXPECT_GE(window.Width(), CDlgFormulaEdit::kMinWidth);
    EXPECT_GE(window.Height(), CDlgFormulaEdit::kMinHeight);

    editor->MoveWindow(CRect(window.left, window.top, window.left + 700, window.top + 500));
    CRect client, view;
    editor->GetClientRect(&client);
    editor->GetView()->GetWindowRect(&view);
    // GetWindowRect gives screen coordinates, so they are converted before being compared with the
    // client area.
    editor->ScreenToClient(&view);
    EXPECT_EQ(view.right, client.right);
    // The view reaches the right edge and leaves a strip of 40 pixels below it.
    EXPECT_EQ(view.bottom, client.bottom - 40);
}

}  // namespace

namespace {

TEST_F(FormulaEditDialogTest, TheInsertTreeListsFunctionsByCategoryAndInsertsTheirCallTemplate)
{
    CDlgFormulaEdit* editor = NewFormula();
    ASSERT_TRUE(editor);
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kInsertFunction, 0);
    CFormulaTree* tree = editor->GetInsertTree();
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->IsWindowVisible());
    EXPECT_EQ(tree->GetMode(), CFormulaTree::kModeFunctionPopup);
    int groups = 0;
    // Counts the top level only; the functions themselves are children of these groups.
    for (HTREEITEM group = tree->GetRootItem(); group; group = tree->GetNextSiblingItem(group))
        ++groups;
    EXPECT_EQ(groups, 11);
    const HTREEITEM all = tree->FindGroup("所有");
    ASSERT_TRUE(all);
    EXPECT_TRUE(tree->GetChildItem(all));

    std::string caption = "MA-简单移动平均";
    // Passes the address of a local string, which is sound because SendMessage returns only after
    // the text has been handled.
    editor->SendMessage(CCompileEditView::kInsertMessage, 4, reinterpret_cast<LPARAM>(&caption));
    // Only the name before the dash is used, and the call gets one blank place for each argument.
    EXPECT_EQ(Text(editor->GetView()), "MA( , )");
    long start = 0, end = 0;
    editor->GetView()->GetSel(start, end);
    // The caret stands at 4, just before the comma, ready for the first argument.
    EXPECT_EQ(start, 4);
}

}  // namespace

namespace {

TEST_F(FormulaEditDialogTest, PictureOfTheWindowWithACompileError)
{
    CDlgFormulaEdit* editor = NewFormula();
    ASSERT_TRUE(editor);
    editor->SetDlgItemText(CDlgFormulaEdit::kName, "MYMA");
    editor->SetDlgItemText(CDlgFormulaEdit::kDescription, "我的均线");
    // The last line names something unknown, so the picture shows the error list filled.
    SetViewText(*editor, "{ 五日均线 }\r\nMA5:=MA(CLOSE,5);\r\nMA5+NOSUCH;");
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kCompile, 0);
    // Lets waiting paint messages run, so the capture shows the window after the compile.
    KxPumpPendingMessages();
    const auto canvas = kxtest::CaptureWindow(editor->m_hWnd);
    ASSERT_TRUE(canvas);
    // The picture stays in the program folder after the test. The name is fixed, so each run
    // writes to the same path.
    const std::string path = kx::GetProgramFolder() + "formula-editor-window.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
}

}  // namespace
