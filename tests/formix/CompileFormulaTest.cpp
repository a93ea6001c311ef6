/*
 * Runs the view's compile path without the real editor window. A fake set of edit fields supplies
 * the name, kind, mode, password and parameter table, and the host supplies the formula maps. A
 * successful compile stores the formula under its name and kind and sends the host window a
 * message carrying its pointer. A refused one returns null, and its notice is caught by the
 * message box spy or its errors by the list. The same view also takes operator commands, inserted
 * text or formula bodies, and requests to release a formula, which the later tests send as
 * messages.
 */
#include "FormixTestSupport.h"

#include <CompileErrorDlg.h>
#include <FormulaEditFields.h>
#include <FormulaPeriodDlg.h>
#include <ParamGrid.h>
#include <ScriptEditViewFormula.h>

#include <BuiltinTable.h>
#include <GuiTestSupport.h>
#include <kxplat/ComboBox.h>

namespace {

// Tests set the public fields before a compile and read the counters after it. The mode, kind and
// loadedName they also set come from the base class.
class FakeEditFields : public CFormulaEditFields {
public:
    std::string GetNameText() const override { return name; }
    void SelectNameField() override { ++nameSelections; }
    std::string GetDescriptionText() const override { return description; }
    std::optional<PasswordEdit> GetPasswordEdit() const override { return password; }
    std::optional<std::string> GetNotesText() const override { return std::nullopt; }
    std::optional<std::string> GetWizardText() const override { return wizard; }
    CGridCtrl* GetParamGrid() override { return grid; }
    void SelectResultTab(int tab) override { resultTab = tab; }
    void SetTitle(int, const std::string& title) override { titles.push_back(title); }

    std::string name;
    std::string description;
    // An engaged but default value means a password box nobody touched. {true, ""} means the user
    // emptied it, which removes the password.
    std::optional<PasswordEdit> password = PasswordEdit{};
    std::optional<std::string> wizard;
    // Not owned: tests point it at a grid on their own stack. Null means there is no parameter
    // table.
    CGridCtrl* grid = nullptr;
    int nameSelections = 0;
    int resultTab = 0;
    std::vector<std::string> titles;
};

class CompileFormulaTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        CExpressionMap* functions = host->functions.get();
        RegisterBuiltinFunctions(&functions);
        host->AddFormula("MACD", 1, "平滑异同平均");
        TakeSharedObjects();
        ASSERT_TRUE(spy.CreateAt(CRect(0, 0, 10, 10)));
        spy.watch = {g_msgCompileUpdateData};
        // Must follow the base SetUp, whose reset replaces the whole Formix() state. From here the
        // update message reaches the spy instead of the host's window.
        Formix().hostWindow = spy.m_hWnd;
        ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), host.get(), 1026));
        view.SetMaps(host->formulas.get(), host->namedValues.get(), host->functions.get());
        editor.mode = CFormulaEditFields::kModeNew;
        editor.kind = 1;
        editor.name = "myma";
        CurrentFormulaEditor() = nullptr;
    }
    // The global editor pointer is cleared because it may point at a member of this fixture. The
    // view is destroyed before the base class releases the host, which is its parent window.
    void TearDown() override
    {
        CurrentFormulaEditor() = nullptr;
        view.DestroyWindow();
        FormixCoreTest::TearDown();
    }
    // Returns the stored formula, null when the compile is refused, or the kNoText marker for
    // empty text, so a non-null result alone does not prove success.
    CExpression* Compile(const char* text)
    {
        view.SetWindowText(text);
        return view.CompileFormula(&editor);
    }
    // Looks up by name and kind together, so the same name under another kind is not found.
    CExpression* Stored(const std::string& name, int kind) const
    {
        CValue* value = nullptr;
        return host->formulas->LookupExpression(name, kind, value) && value ? value->GetExp() : nullptr;
    }

    kxtest::LoggingWnd spy;
    CScriptEditViewFormula view;
    FakeEditFields editor;
};

TEST_F(CompileFormulaTest, ANewFormulaIsStoredAndSentToTheHost)
{
    MessageBoxSpy boxes(IDOK);
    EXPECT_EQ(Compile(""), CCompileEditView::kNoText);
    editor.description = "我的均线";
    CExpression* formula = Compile("MA5:=MA(CLOSE,5);\r\nMA5;");
    ASSERT_TRUE(formula);
    // Covers the empty compile above too: at this level missing text is reported by the return
    // value, not by a box.
    EXPECT_TRUE(boxes.texts.empty());
    // Typed as "myma", stored in capitals.
    EXPECT_EQ(Stored("MYMA", 1), formula);
    EXPECT_EQ(formula->GetName(), "MYMA");
    EXPECT_EQ(formula->GetDescription(), "我的均线");
    EXPECT_EQ(formula->GetPeriod(), 0x040) << "never-opened period dialog";
    EXPECT_TRUE(formula->TestFlag(8));
    EXPECT_EQ(editor.resultTab, 1);
    const MSG update = spy.Last(g_msgCompileUpdateData);
    EXPECT_EQ(update.wParam, 0u);
    EXPECT_EQ(update.lParam, reinterpret_cast<LPARAM>(formula));
    EXPECT_EQ(CurrentFormulaEditor(), &editor);
}

TEST_F(CompileFormulaTest, NamesAreCheckedWithinTheirKind)
{
    MessageBoxSpy boxes(IDOK);
    editor.name = "";
    EXPECT_EQ(Compile("CLOSE;"), nullptr);
    editor.name = " macd ";
    EXPECT_EQ(Compile("CLOSE;"), nullptr);
    // The typed " macd " is trimmed and put in capitals before it is compared, hence the MACD in
    // the notice.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"请输入名称！", "公式 \"MACD\" 已经存在，请改名保存"}));
    EXPECT_EQ(editor.nameSelections, 2);

    editor.kind = 2;  // the same name under another kind
    EXPECT_TRUE(Compile("CLOSE>1;"));
    EXPECT_TRUE(Stored("MACD", 2));
}

TEST_F(CompileFormulaTest, RecompilingALoadedFormulaReplacesItInPlace)
{
    MessageBoxSpy boxes(IDOK);
    CExpression* first = Compile("CLOSE;");
    ASSERT_TRUE(first);
    // The password and the flag are set on the first formula only, to see whether its successors
    // inherit them.
    first->SetPassword("secret");
    first->SetFlag(0x2);  // the common-indicator mark
    // loadedName tells the compile which entry is its own, so saving under that name is no clash,
    // while moving onto MACD still is.
    editor.mode = CFormulaEditFields::kModeLoaded;
    editor.loadedName = "MYMA";
    const int32_t entries = host->formulas->GetCount();

    editor.name = "MACD";
    EXPECT_EQ(Compile("OPEN;"), nullptr) << "renamed onto another formula of the kind";
    EXPECT_EQ(boxes.texts.size(), 1u);

    editor.name = "myma";
    CExpression* second = Compile("OPEN;");
    ASSERT_TRUE(second);
    EXPECT_EQ(host->formulas->GetCount(), entries);
    EXPECT_EQ(Stored("MYMA", 1), second);
    EXPECT_TRUE(second->CheckPassword("secret")) << "an untouched password field keeps the hash";
    EXPECT_TRUE(second->TestFlag(0x2));

    // The changed mark with an empty text clears the password, unlike the untouched field before.
    editor.password = CFormulaEditFields::PasswordEdit{true, ""};
    CExpression* third = Compile("HIGH;");
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->HasPassword());

    // A rename moves the entry: MINE appears, MYMA goes and the count stays the same.
    editor.name = "mine";
    CExpression* renamed = Compile("LOW;");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(Stored("MINE", 1), renamed);
    EXPECT_EQ(Stored("MYMA", 1), nullptr);
    EXPECT_EQ(host->formulas->GetCount(), entries);
}

TEST_F(CompileFormulaTest, OperatorButtonsInsertAndTheCompileCommandUsesTheCurrentEditor)
{
    view.SetWindowText("CLOSE");
    view.SetSel(-1, -1);
    view.SendMessage(WM_COMMAND, 1133, 0);  // ":="
    view.SendMessage(WM_COMMAND, 1124, 0);  // "+"
    std::string text;
    view.GetWindowText(text);
    // Each operator brings a space on both sides, so " := " followed by " + " leaves two spaces
    // between them.
    EXPECT_EQ(text, "CLOSE :=  + ");
    view.SetWindowText("CLOSE;");
    // The command carries no editor, so the compile takes its fields from this global pointer.
    CurrentFormulaEditor() = &editor;
    view.SendMessage(WM_COMMAND, 1006, 0);
    EXPECT_TRUE(Stored("MYMA", 1));
}

TEST_F(CompileFormulaTest, ErrorsLeaveTheMapAndTheListShowsThem)
{
    CCompileErrorDlg errors(host.get(), &view);
    view.SetErrorList(&errors);
    EXPECT_EQ(Compile("CLOSE+NOSUCH;"), nullptr);
    EXPECT_EQ(Stored("MYMA", 1), nullptr);
    EXPECT_EQ(editor.resultTab, 1);
    EXPECT_GE(errors.GetList().GetItemCount(), 1);
    // A zero message number shows that the spy saw no update: a failed compile is not reported to
    // the host.
    EXPECT_EQ(spy.Last(g_msgCompileUpdateData).message, 0u);

    ASSERT_TRUE(Compile("CLOSE;"));
    ASSERT_EQ(errors.GetList().GetItemCount(), 1) << "a compile starts the list anew";
    EXPECT_EQ(errors.GetList().GetItemText(0, 0), "公式编译（测试）通过!");
    // The list is a local that dies before the view does, so the view must let go of it here.
    view.SetErrorList(nullptr);
}

TEST_F(CompileFormulaTest, ThePeriodDialogsChoiceAndTheGridsParametersGoIntoTheFormula)
{
    // The choice counts only once the dialog has been opened; without it the period is 0x040, as
    // in the first test.
    view.OpenPeriodDialog();
    auto* box = static_cast<CComboBox*>(view.GetPeriodDialog()->GetDlgItem(CFormulaPeriodDlg::kDefaultPeriodBox));
    box->SetCurSel(box->FindStringExact(-1, "周线"));
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 100), host.get(), 7));
    SetupParamGrid(grid, 100);
    grid.SetItemText(1, kParamName, "n");
    // A full-width digit is read as 5, and the lower-case name is stored as N.
    grid.SetItemText(1, kParamValue, "５");
    editor.grid = &grid;
    CExpression* formula = Compile("MA(CLOSE,N);");
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->GetPeriod(), 0x080);
    const auto* n = dynamic_cast<CNumericValue*>(formula->GetOwnParams()->Lookup("N"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->GetValue(), 5);
}

// A parameter no formula can have stops the compile with a notice.
TEST_F(CompileFormulaTest, AnImpossibleParameterIsRefused)
{
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 100), host.get(), 7));
    SetupParamGrid(grid, 100);
    // In column order: name, minimum, maximum, value, step. The minimum 2500 lies above both the
    // maximum 100 and the value 5.
    const char* const row[] = {"N", "2500", "100", "5", "1"};
    for (int col = kParamName; col < kParamColumnCount; ++col)
        grid.SetItemText(1, col, row[col - kParamName]);
    editor.grid = &grid;
    MessageBoxSpy boxes(IDOK);
    EXPECT_FALSE(Compile("M:MA(CLOSE,N);"));
    EXPECT_FALSE(Stored("MYMA", 1));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "请输入有效的数值!");
    // The focus goes to the offending cell, here the minimum in row 1.
    EXPECT_EQ(std::make_pair(grid.GetFocusRow(), grid.GetFocusColumn()), std::make_pair(1, int(kParamMin)));
}

}  // namespace

namespace {

TEST_F(CompileFormulaTest, InsertedTextLandsAtTheSelectionAndABodyAtTheEnd)
{
    view.SetWindowText("A+B");
    view.SetSel(2, 3);
    char call[] = "MA( , )";
    // The number is the caret's offset inside the inserted text: B is replaced at 2, and 2 + 3
    // puts the caret at 5, right after the bracket.
    CCompileEditView::InsertRecord text{3, call};
    view.SendMessage(CCompileEditView::kInsertMessage, 0, reinterpret_cast<LPARAM>(&text));
    std::string shown;
    view.GetWindowText(shown);
    EXPECT_EQ(shown, "A+MA( , )");
    long start = 0, end = 0;
    view.GetSel(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(5L, 5L));

    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 100), host.get(), 7));
    SetupParamGrid(grid, 100);
    grid.SetItemText(1, kParamName, "M");
    editor.grid = &grid;
    // The body's parameters go to the grid of the current editor, so it has to be set before the
    // message.
    CurrentFormulaEditor() = &editor;
    CExpression inserted;
    inserted.SetName("KDJ");
    inserted.SetSource("K:CLOSE;");
    auto* n = new CNumericValue;
    n->SetValue(9);
    inserted.AddParam("N", n);
    // The caret is put at the start to show that a body ignores it and goes to the end of the
    // text.
    view.SetSel(0, 0);
    CCompileEditView::InsertRecord body{0, &inserted};
    view.SendMessage(CCompileEditView::kInsertMessage, CCompileEditView::kInsertBody, reinterpret_cast<LPARAM>(&body));
    EXPECT_EQ(body.pointer, nullptr) << "the sender must not free the formula";
    view.GetWindowText(shown);
    EXPECT_EQ(shown, "A+MA( , )\r\n\r\n{ 插入KDJ公式体开始 }\r\n\r\n K:CLOSE; \r\n\r\n{ 插入KDJ公式体结束 }\r\n");
    EXPECT_EQ(grid.GetItemText(2, kParamName), "N") << "appended after the filled row";
    EXPECT_EQ(grid.GetItemText(2, kParamValue), "9");
}

TEST_F(CompileFormulaTest, ReleasingAProtectedFormulaAsksItsPassword)
{
    MessageBoxSpy boxes(IDOK);
    CValue* value = nullptr;
    ASSERT_TRUE(host->formulas->LookupExpression("MACD", 1, value));
    value->GetExp()->SetPassword("pw");
    FormulaTreeItem record;
    record.type = FormulaTreeItem::kFormula;
    record.value = value;
    FormulaReleaseQuestion question{&record, HTREEITEM()};
    const auto release = [&] {
        return view.SendMessage(CCompileEditView::kReleaseMessage, 1, reinterpret_cast<LPARAM>(&question));
    };
    // The prompt is a modal dialog: cancel it once it shows.
    spy.SetTimer(1, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        // Runs inside the prompt's own message loop, because release() does not return until the
        // prompt closes.
        if (CWnd* prompt = CWnd::GetActiveWindow())
            prompt->PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    // 2 reports that the password was not given, and the formula stays in the map. 0 below reports
    // that it was released.
    EXPECT_EQ(release(), 2);
    // Stopped at once, or the next tick would send a cancel to whatever window is active then.
    spy.KillTimer(1);
    EXPECT_TRUE(host->formulas->LookupExpression("MACD", 1, value));

    value->GetExp()->SetPassword("");
    EXPECT_EQ(release(), 0);
    EXPECT_FALSE(host->formulas->LookupExpression("MACD", 1, value));
}

}  // namespace
