// The editor's function picker: functions by category, their help, and the
// call template put in place of the view's selection.
#include "FormixTestSupport.h"

#include <DlgFormulaEdit.h>
#include <FormulaLibExports.h>
#include <FunctionPickerDlg.h>
#include <ScriptEditViewFormula.h>

#include <BuiltinTable.h>
#include <FunExpresion.h>

namespace {

// Reaches the picker the way a user does: the compile window brings up the manager, its New
// command the editor, and the editor's command the picker. Each step needs the window of the one
// before, so SetUp stops at the first that is missing.
class FunctionPickerTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        // Installed before the picker opens. MA alone has help, so the list shows both kinds of
        // row, with and without a description.
        SetFunctionHelpReader([](const std::string& section, const std::string& key) {
            return section == "MA" && key == "MA" ? std::string("简单移动平均") : std::string();
        });
        CExpressionMap* functions = host->functions.get();
        RegisterBuiltinFunctions(&functions);
        CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 0);
        ASSERT_TRUE(Formix().manager);
        Formix().manager->SendMessage(WM_COMMAND, CDlgFormulaMan::kNew, 0);
        editor = dynamic_cast<CDlgFormulaEdit*>(CurrentFormulaEditor());
        ASSERT_TRUE(editor);
        editor->SendMessage(WM_COMMAND, CDlgFormulaEdit::kFunctionManager, 0);
        picker = dynamic_cast<CFunctionPickerDlg*>(editor->GetFunctionPicker());
        ASSERT_TRUE(picker);
    }
    void TearDown() override
    {
        // The reader is set globally and would otherwise still answer in later tests.
        SetFunctionHelpReader(nullptr);
        FormixCoreTest::TearDown();
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        CListCtrl& list = picker->GetFunctionList();
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row, 0));
        return rows;
    }
    // Works out the expected number from the map itself, so the test survives a longer function
    // table. An id is read as a signed 16-bit number and negative ones are left out, for example
    // 0xFFFF as -1. Category 0 counts all the others.
    int CountFunctions(int category) const
    {
        int count = 0;
        for (CValue* value : *host->functions->GetOrder())
            if (auto* function = dynamic_cast<CFunExpresion*>(value); function && int16_t(function->GetId()) >= 0 &&
                                                                     (category == 0 || function->GetCategory() == category))
                ++count;
        return count;
    }

    CDlgFormulaEdit* editor = nullptr;
    CFunctionPickerDlg* picker = nullptr;
};

TEST_F(FunctionPickerTest, CategoriesListTheirFunctionsWithTheirHelp)
{
    EXPECT_TRUE(picker->IsWindowVisible());
    EXPECT_EQ(picker->GetCategoryList().GetItemCount(), 12);
    EXPECT_EQ(picker->GetCategoryList().GetItemText(11, 0), "绘图函数");
    const auto all = Rows();
    EXPECT_EQ(int(all.size()), CountFunctions(0));
    EXPECT_NE(std::find(all.begin(), all.end(), "MA-简单移动平均"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "EMA"), all.end()) << "without help: the map key alone";

    picker->FillFunctions(11);
    EXPECT_EQ(int(Rows().size()), CountFunctions(11));
    EXPECT_GT(CountFunctions(11), 0);
    // Shows that the category really filters; equal counts would let an unfiltered list pass.
    EXPECT_LT(CountFunctions(11), CountFunctions(0));
}

TEST_F(FunctionPickerTest, InsertingPutsTheTemplateInPlaceOfTheSelection)
{
    CScriptEditViewFormula* view = editor->GetView();
    view->SetWindowText("X:=ABC");
    view->SetSel(3, 6);
    picker->SendMessage(WM_COMMAND, CFunctionPickerDlg::kInsert, 0);
    std::string text;
    view->GetWindowText(text);
    EXPECT_EQ(text, "X:=ABC") << "nothing selected in the picker";

    // Plays the list's message for a chosen row, with the map entry as its lParam.
    picker->SendMessage(CReportListCtrl::kChosenMessage, 0, LPARAM(host->functions->Lookup("EMA")));
    view->GetWindowText(text);
    // The template replaces the selected "ABC", characters 3 to 6, and leaves "X:=" alone.
    EXPECT_EQ(text, "X:=EMA( , )");
    long start = 0, end = 0;
    view->GetSel(start, end);
    // Three characters of "X:=" and five of "EMA( " make 8, where the first argument is typed.
    EXPECT_EQ(start, 8) << "the caret after \"( \"";

    picker->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(editor->GetFunctionPicker()) << "closing destroys it";
}

}  // namespace
