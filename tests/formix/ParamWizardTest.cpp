// The parameter form and its window: a wizard text or prompt lines laid out
// with a field per placeholder, live changes reaching the host, the usage
// window saving notes, and the editor's two windows feeding a compile.
#include "FormixTestSupport.h"

#include <DlgFormulaEdit.h>
#include <DlgParamWizard.h>
#include <EditEidolon.h>
#include <FormulaLibExports.h>
#include <ParamSpinEdit.h>
#include <ScriptEditViewFormula.h>

#include <Expression.h>
#include <ExpressionMap.h>
#include <GuiTestSupport.h>
#include <Value.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

namespace {

// The step is fixed at 1. The raw object is handed on to a formula by the callers, which do not
// delete it.
CNumericValue* Numeric(double min, double max, double value)
{
    auto* numeric = new CNumericValue;
    numeric->SetMin(min), numeric->SetMax(max), numeric->SetValue(value), numeric->SetStep(1);
    return numeric;
}

// Reads what the edit control shows, not the bound value; the two differ for a zero, which shows
// as empty text.
std::string FieldText(const CParamSpinEdit* field)
{
    std::string text;
    field->GetEdit()->GetWindowText(text);
    return text;
}

// A form on a plain window, over a formula's parameters.
class EditEidolonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "form", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 200), nullptr, 0));
        ASSERT_TRUE(form.CreateForm(&parent, CRect(0, 0, 420, 200), 1001));
        // The order of adding sets the numbering: SHORT is Param#1 and field 0, LONG is Param#2
        // and field 1.
        formula.AddParam("SHORT", Numeric(2, 250, 12));
        formula.AddParam("LONG", Numeric(10, 500, 26));
    }
    // A segment's label is the text in front of its field.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (const EidolonSegment& segment : form.GetSegments())
            labels.push_back(segment.label);
        return labels;
    }
    // The text behind a segment's field, or the whole text of a piece that has no field.
    std::vector<std::string> Afters() const
    {
        std::vector<std::string> afters;
        for (const EidolonSegment& segment : form.GetSegments())
            afters.push_back(segment.after);
        return afters;
    }
    using Texts = std::vector<std::string>;

    CWnd parent;
    CEditEidolon form;
    CExpression formula;
};

TEST_F(EditEidolonTest, PromptLinesRightAlignTheirLabelsBeforeTheFields)
{
    const std::vector<std::string>& prompt = formula.BuildParamPrompt();
    // The form is given the address of the prompt, and the prompt is built by the formula, so the
    // formula has to stay alive with it.
    form.SetExpression(&prompt, formula.GetParamMap(), false);
    // "SHORT:" is the longest text before a placeholder: padded to 6 + 5
    // characters (aligned on screen as far as the font's blanks allow).
    EXPECT_EQ(Labels(), (Texts{" 请设置计算参数：", "     SHORT:", "      LONG:"}));
    // The range is written with the maximum first: 2 to 250 becomes "(250-2)". The heading has
    // nothing behind it.
    EXPECT_EQ(Afters(), (Texts{"", "(250-2)", "(500-10)"}));
    const auto& segments = form.GetSegments();
    ASSERT_EQ(segments.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        // The heading is segment 0 and has no field, so field i belongs to segment i + 1.
        const EidolonSegment& row = segments[size_t(i) + 1];
        ASSERT_EQ(row.field, form.GetField(i));
        EXPECT_TRUE(row.field->IsWindowVisible());
        // The gap between the two texts is exactly one field wide; that is where the field sits.
        EXPECT_EQ(row.afterRect.left, row.labelRect.right + form.GetFieldWidth());
        EXPECT_LT(segments[size_t(i)].labelRect.top, row.labelRect.top);
    }
    CRect first, second;
    form.GetField(0)->GetWindowRect(&first);
    form.GetField(1)->GetWindowRect(&second);
    // The windows report screen coordinates and the segments use the form's own, so only the
    // distances between rows can be compared.
    EXPECT_EQ(second.top - first.top, segments[2].labelRect.top - segments[1].labelRect.top);
    EXPECT_EQ(FieldText(form.GetField(0)), "12");
    EXPECT_EQ(FieldText(form.GetField(1)), "26");
    EXPECT_FALSE(form.ShowsNoParameters());
}

TEST_F(EditEidolonTest, AWizardTextThatFitsStaysOnOneRow)
{
    // The line break is dropped from the stored text, so it does not start a new row: both fields
    // share one.
    form.LayoutFields("短期均线Param#1日，\r\n长期均线Param#2日", formula.GetParamMap(), false);
    EXPECT_EQ(form.GetStoredText(), "短期均线Param#1日，长期均线Param#2日");
    // Text between two placeholders belongs to the first one as its trailing text, which leaves
    // the second with an empty label. What follows the last placeholder becomes a segment of its
    // own without a field, so two fields make three segments.
    EXPECT_EQ(Labels(), (Texts{"短期均线", "", ""}));
    EXPECT_EQ(Afters(), (Texts{"日，长期均线", "", "日"}));
    const auto& segments = form.GetSegments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].field, form.GetField(0));
    EXPECT_EQ(segments[1].field, form.GetField(1));
    const int row = segments[0].labelRect.top;
    EXPECT_EQ(segments[0].afterRect.top, row);
    EXPECT_EQ(segments[1].labelRect.top, row);
    EXPECT_EQ(segments[2].afterRect.top, row);
    // Field 2 follows the text between the placeholders.
    EXPECT_EQ(segments[1].labelRect.left, segments[0].afterRect.right);
    EXPECT_EQ(segments[2].afterRect.left, segments[1].labelRect.right + form.GetFieldWidth());
}

TEST_F(EditEidolonTest, ALabelTooWideIsCutAtWholeCharactersAndTheRestMovesDown)
{
    // The form is narrowed before the layout, because the width decides where a label is cut.
    form.MoveWindow(0, 0, 200, 200);
    const std::string label = "这是一段很长很长的参数说明文字";
    form.LayoutFields(label + "Param#1天", formula.GetParamMap(), false);
    const auto& segments = form.GetSegments();
    ASSERT_EQ(segments.size(), 3u);
    const EidolonSegment& head = segments[0];
    const EidolonSegment& rest = segments[1];
    // The part of the label that filled the first row carries no field; the field goes with the
    // remainder, one row down.
    EXPECT_EQ(head.field, nullptr);
    // Each character of this label takes two bytes, so an odd length would mean a cut through the
    // middle of one.
    EXPECT_EQ(head.label.size() % 2, 0u) << "a double-byte character is never split";
    // Joined again, the two parts give the full label, so the cut loses no text and adds none.
    EXPECT_EQ(head.label + rest.label, label);
    EXPECT_GT(rest.labelRect.top, head.labelRect.top);
    EXPECT_EQ(rest.field, form.GetField(0));
    EXPECT_EQ(segments[2].after, "天");
    // The closing text stays on the lower row, next to the field it describes.
    EXPECT_EQ(segments[2].afterRect.top, rest.labelRect.top);
}

TEST_F(EditEidolonTest, APlaceholderTakesOneCharacterAsItsNumber)
{
    // A number that names no parameter is swallowed together with its placeholder: "周期Param#3天"
    // shows "周期" and "天" with no field between them, since the formula has only two parameters. In
    // "Param#12" the 1 picks the field and the 2 is ordinary text.
    const struct {
        const char* text;
        bool field;
        const char* after;
    } cases[] = {
        {"周期Param#12", true, "2"},   // field 1, then the text "2"
        {"周期Param#0天", false, "天"},  // no parameter 0
        {"周期Param#x天", false, "天"},
        {"周期Param#3天", false, "天"},  // above the field count
        {"周期Param#中天", false, "天"},  // a double-byte character is skipped whole
    };
    for (const auto& c : cases) {
        form.LayoutFields(c.text, formula.GetParamMap(), false);
        // Checked first, because the next two checks read the first and last segments.
        ASSERT_FALSE(form.GetSegments().empty()) << c.text;
        EXPECT_EQ(form.GetSegments()[0].field != nullptr, c.field) << c.text;
        EXPECT_EQ(form.GetSegments().back().after, c.after) << c.text;
    }
}

TEST_F(EditEidolonTest, NothingToSetShowsTheNoParametersNotice)
{
    CExpression bare;
    // The text asks for a field, but a formula without parameters cannot supply one.
    form.LayoutFields("Param#1", bare.GetParamMap(), false);
    EXPECT_TRUE(form.ShowsNoParameters());
    EXPECT_EQ(form.GetFieldCount(), 0);
    form.LayoutFields("短期Param#1", formula.GetParamMap(), false);
    // The notice goes away as soon as a layout has something to set, so one form can be reused for
    // different formulas.
    EXPECT_FALSE(form.ShowsNoParameters());
    // The parameters are still there in this call and the one with an empty text, but without any
    // text there is no place to put their fields.
    form.SetExpression(nullptr, formula.GetParamMap(), false);
    EXPECT_TRUE(form.ShowsNoParameters());
    EXPECT_TRUE(form.GetSegments().empty());
    form.LayoutFields("", formula.GetParamMap(), false);
    EXPECT_TRUE(form.ShowsNoParameters());
}

TEST_F(EditEidolonTest, AFieldChangeStoresTheValueAndIsRelayedToTheParent)
{
    kxtest::LoggingWnd owner;
    ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 300, 120)));
    CEditEidolon embedded;
    ASSERT_TRUE(embedded.CreateForm(&owner, CRect(0, 0, 300, 120), 1001));
    auto* zero = new CNumericValue;
    zero->SetMin(0), zero->SetMax(10), zero->SetValue(0);
    // Added after the fixture's two parameters, so it is Param#3.
    formula.AddParam("Z", zero);
    embedded.LayoutFields("Param#1 Param#3", formula.GetParamMap(), false);
    // Fields are indexed by parameter number, not by their place in the text: the text skips
    // Param#2, yet Z is still field 2.
    EXPECT_EQ(FieldText(embedded.GetField(2)), "") << "a zero shows as an empty field";

    // Watching starts after the layout, so that messages sent while the fields were being filled
    // do not count.
    owner.watch = {g_msgCompileUpdateData};
    // Setting the text counts as a change just like typing does. The value is stored at once,
    // without waiting for the field to lose the focus.
    embedded.GetField(0)->GetEdit()->SetWindowText("30");
    EXPECT_EQ(dynamic_cast<CNumericValue*>(formula.GetParamMap()->Lookup("SHORT"))->GetValue(), 30);
    ASSERT_FALSE(owner.log.empty());
    EXPECT_EQ(owner.log.back().message, g_msgCompileUpdateData);
    EXPECT_EQ(owner.log.back().wParam, 0u);
}

TEST_F(EditEidolonTest, ScrollingMovesTheRowsAndFocusesTheFirstField)
{
    // At 60 pixels high the nine lines below do not fit, which is what brings up the scroll bar.
    form.MoveWindow(0, 0, 420, 60);
    std::vector<std::string> lines{"参数：", "A", "B", "C", "D", "E", "F", "长度Param#1", "G"};
    form.SetExpression(&lines, formula.GetParamMap(), false);
    EXPECT_TRUE(form.GetVerticalBar().IsWindowVisible());
    // Remembered before scrolling, as the segment rectangles themselves move with the position.
    const int top = form.GetSegments()[1].labelRect.top;

    form.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(form.GetScrollPosition(), form.GetLineHeight());
    EXPECT_EQ(form.GetSegments()[1].labelRect.top, top - form.GetLineHeight());
    // Scrolling also puts the focus into the first field, although its row is the eighth of nine.
    EXPECT_EQ(CWnd::GetFocus(), form.GetField(0)->GetEdit());

    CRect client;
    form.GetClientRect(&client);
    form.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    // A page is the height of the client area, added here to the one line already scrolled.
    EXPECT_EQ(form.GetScrollPosition(), form.GetLineHeight() + client.Height());
    for (int i = 0; i < 10; ++i)
        form.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    // The limit is the full content height, not the content less one page, so the last row can be
    // scrolled out of view.
    EXPECT_EQ(form.GetScrollPosition(), form.GetContentHeight()) << "stops at the end";
    // The upper word carries the thumb's position, which is taken directly as the scroll position.
    form.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    EXPECT_EQ(form.GetScrollPosition(), 30);
    form.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    // One line up from 30 would fall below zero, so the position stops at 0.
    EXPECT_EQ(form.GetScrollPosition(), 0) << "less than a line left";

    // Once everything fits, the bar is hidden and the position returns to 0; otherwise the rows
    // would stay shifted with no bar to bring them back.
    form.MoveWindow(0, 0, 420, 400);
    EXPECT_FALSE(form.GetVerticalBar().IsWindowVisible());
    EXPECT_EQ(form.GetScrollPosition(), 0);
}

// The windows as the manager and the editor open them.
class ParamWizardTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        // The formula is complete, with parameters, wizard text and notes, before the compile
        // window opens. It is then selected in the manager, because the commands sent by the tests
        // act on the selected formula.
        CExpValue* value = host->AddFormula("MYMA", 1, "双均线");
        formula = value->GetExp();
        formula->AddParam("SHORT", Numeric(2, 250, 12));
        formula->AddParam("LONG", Numeric(10, 500, 26));
        formula->SetExtraText("短期均线Param#1日，长期均线Param#2日");
        formula->SetNotes("两条均线");
        CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 0);
        manager = Formix().manager;
        ASSERT_TRUE(manager);
        ASSERT_TRUE(manager->SelectFormula(formula));
    }
    static std::string Text(CWnd* window)
    {
        std::string text;
        window->GetWindowText(text);
        return text;
    }

    CExpression* formula = nullptr;
    CDlgFormulaMan* manager = nullptr;
};

TEST_F(ParamWizardTest, TheParameterWindowChangesTheFormulaLiveAndTellsTheHost)
{
    manager->SendMessage(WM_COMMAND, CDlgFormulaMan::kParameters, 0);
    // GetParamWizard2 gives the window with the parameter form and GetParamWizard the one for
    // usage notes; both belong to the manager.
    CDlgParamWizard* window = GetParamWizard2(manager);
    ASSERT_TRUE(window);
    // Waits up to two seconds with messages running, since the window need not be visible as soon
    // as the command returns.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return window->IsWindowVisible() != FALSE; }, 2000));
    EXPECT_EQ(Text(window), "MYMA参数修改");
    CEditEidolon& form = window->GetForm();
    ASSERT_EQ(form.GetFieldCount(), 2);
    CParamSpinEdit* first = form.GetField(0);
    CParamSpinEdit* second = form.GetField(1);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_TRUE(second->IsWindowVisible());
    EXPECT_EQ(first->GetTextColor(), RGB(255, 0, 0));

    // Leaves time for painting, as the capture below looks at the drawn pixels.
    KxPumpMessagesFor(50);
    const auto canvas = kxtest::CaptureWindow(window->m_hWnd);
    ASSERT_TRUE(canvas);
    EXPECT_GT(canvas->CountColor(RGB(255, 0, 0)), 0) << "the field values show in red";
    const std::string path = kx::GetProgramFolder() + "parameter-wizard.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));

    // Emptied so that the update found below must come from the key press.
    host->updateData.clear();
    first->GetEdit()->SetFocus();
    // Page Up adds ten, so 12 becomes 22, well inside 2 to 250. The same change must show in the
    // field, in the formula's parameter and in the host's log.
    kxtest::PressKey(first->GetEdit()->m_hWnd, VK_PRIOR);
    EXPECT_EQ(FieldText(first), "22");
    EXPECT_EQ(dynamic_cast<CNumericValue*>(formula->GetParamMap()->Lookup("SHORT"))->GetValue(), 22);
    ASSERT_FALSE(host->updateData.empty());
    // The host is told which formula changed through the second parameter, while the first is 0.
    EXPECT_EQ(host->updateData.back(), (std::pair<WPARAM, LPARAM>(0, reinterpret_cast<LPARAM>(formula))));

    kxtest::PressKey(first->GetEdit()->m_hWnd, VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), second->GetEdit());
    // Enter moves on just like Tab, and does not close the window.
    kxtest::PressKey(second->GetEdit()->m_hWnd, VK_RETURN);
    EXPECT_EQ(CWnd::GetFocus(), first->GetEdit()) << "after the last field comes the first";

    // Closing forgets the formula: a later change tells the host nothing.
    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // The window is only hidden, which is why the field pointers can still be used below to try a
    // change after closing.
    EXPECT_FALSE(window->IsWindowVisible());
    host->updateData.clear();
    first->GetEdit()->SetWindowText("40");
    EXPECT_TRUE(host->updateData.empty());
}

TEST_F(ParamWizardTest, WithoutWizardTextTheFormShowsThePromptLines)
{
    // An empty wizard text makes the form fall back on the formula's own prompt: the heading and
    // one line for each of the two parameters, three segments in all.
    formula->SetExtraText("");
    manager->SendMessage(WM_COMMAND, CDlgFormulaMan::kParameters, 0);
    CEditEidolon& form = GetParamWizard2(manager)->GetForm();
    ASSERT_EQ(form.GetSegments().size(), 3u);
    EXPECT_EQ(form.GetSegments()[0].label, " 请设置计算参数：");

    CExpValue* bare = host->AddFormula("BARE", 1);
    // The same window is filled again for another formula, so the form reference taken above stays
    // valid. The new formula has no parameters and gets the notice instead of leftover fields.
    OpenParameterForm(*GetParamWizard2(manager), bare->GetExp());
    EXPECT_TRUE(form.ShowsNoParameters());
}

TEST_F(ParamWizardTest, TheUsageWindowSavesEditedNotesOnlyOnSave)
{
    manager->SendMessage(WM_COMMAND, CDlgFormulaMan::kNotes, 0);
    CDlgParamWizard* window = GetParamWizard(manager);
    ASSERT_TRUE(window);
    EXPECT_EQ(Text(window), "MYMA指标用法");
    EXPECT_EQ(window->GetText(), "两条均线");

    // Editing changes only the window's text; closing with Cancel leaves the formula's notes as
    // they were.
    window->SetDlgItemText(CDlgParamWizard::kUsageEdit, "改过的说明");
    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(formula->GetNotes(), "两条均线");

    // The command shows the same window again, so the pointer fetched before is still good.
    manager->SendMessage(WM_COMMAND, CDlgFormulaMan::kNotes, 0);
    window->SetDlgItemText(CDlgParamWizard::kUsageEdit, "改过的说明");
    // Removed first, so that the check at the end proves this save wrote the file.
    kx::DeleteFilePath(SettingPath("技术指标.exp"));
    window->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(formula->GetNotes(), "改过的说明");
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_TRUE(kx::FileExists(SettingPath("技术指标.exp"))) << "the trees are saved";
}

TEST_F(ParamWizardTest, TheEditorKeepsNotesAndWizardTextInItsWindowsForTheCompile)
{
    MessageBoxSpy boxes(IDOK);
    manager->SendMessage(WM_COMMAND, CDlgFormulaMan::kModify, 0);
    auto* editor = dynamic_cast<CDlgFormulaEdit*>(CurrentFormulaEditor());
    ASSERT_TRUE(editor);
    CDlgParamWizard* notes = editor->GetUsageWindow();
    CDlgParamWizard* wizard = editor->GetWizardWindow();
    ASSERT_TRUE(notes && wizard);
    // Both windows already hold the formula's texts here, before either has been shown by a
    // command.
    EXPECT_EQ(notes->GetText(), "两条均线");
    EXPECT_EQ(wizard->GetText(), "短期均线Param#1日，长期均线Param#2日");

    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kWizard, 0);
    EXPECT_TRUE(wizard->IsWindowVisible());
    EXPECT_EQ(Text(wizard), "MYMA参数精灵");
    editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kMenuUsage, 0);
    EXPECT_TRUE(notes->IsWindowVisible());

    // From here on the edited texts exist only in the two windows; the formula receives them when
    // the editor saves.
    wizard->SetDlgItemText(CDlgParamWizard::kWizardTextEdit, "周期Param#1");
    notes->SetDlgItemText(CDlgParamWizard::kUsageEdit, "新的说明");
    // Selects the old script so that the new one replaces it completely. The new script uses
    // SHORT, one of the formula's parameters.
    editor->GetView()->SetSel(0, -1);
    editor->GetView()->ReplaceSel("MA(CLOSE,SHORT);", TRUE);
    // Saving collects the script from the view, the wizard text and the notes from their windows,
    // and returns the resulting expression. A null result would make the checks after it
    // meaningless, hence the assertion.
    CExpression* saved = editor->OnSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetExtraText(), "周期Param#1");
    EXPECT_EQ(saved->GetNotes(), "新的说明");
    EXPECT_FALSE(wizard->IsWindowVisible()) << "saving hides both windows";
    EXPECT_FALSE(notes->IsWindowVisible());

    // Starting a new formula reuses the editor's two windows and must empty them, or the texts of
    // the last formula would be saved with the new one.
    manager->SendMessage(WM_COMMAND, CDlgFormulaMan::kNew, 0);
    EXPECT_EQ(notes->GetText(), "");
    EXPECT_EQ(wizard->GetText(), "");
}

}  // namespace
