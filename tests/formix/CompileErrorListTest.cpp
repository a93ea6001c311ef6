/*
 * Feeds compile errors to a live error list and checks the rows it shows and the span it selects
 * in the edit view. The fixture wires the maps the compiler reads, a view holding the formula text
 * and a dialog built over that view. Errors come from a real compile or from direct
 * AddCompileError calls, and both end in the same list and selection. The shared maps and the
 * stored errors belong to the process, so the fixture clears them around each test.
 */
#include <CompileErrorDlg.h>
#include <FormixResources.h>
#include <ScriptEditViewFormula.h>

#include <BuiltinTable.h>
#include <CompileError.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <SharedObjects.h>
#include <TypedHooks.h>
#include <TypedObject.h>
#include <GuiTestSupport.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CompileErrorListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFormixResources();
        InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
        RegisterBuiltinFunctions(&functions);
        // functions starts null and is filled through its address, so registration must come
        // before its value is passed here and to the view.
        SetSharedMaps({&formulas, &namedValues, functions});
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "MYMA", WS_POPUP | WS_VISIBLE, CRect(0, 0, 520, 260), nullptr, 0));
        ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 520, 170), &frame, 1026));
        view.SetMaps(&formulas, &namedValues, functions);
        view.LoadFunctionKeywords();
        errors = std::make_unique<CCompileErrorDlg>(&frame, &view);
        errors->MoveWindow(0, 172, 520, 88);
        errors->ShowWindow(SW_SHOW);
        FreeCompileErrors();
    }
    // The dialog goes first, while the view it was built on is still alive. The shared maps are
    // emptied before the function map is freed, so the engine keeps no pointer to freed entries.
    void TearDown() override
    {
        errors.reset();
        FreeCompileErrors();
        SetSharedMaps({});
        FreeExpressionMap(functions, true);
        formulas.DeleteAll();
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < errors->GetList().GetItemCount(); ++i)
            rows.push_back(errors->GetList().GetItemText(i, 0));
        return rows;
    }
    std::pair<long, long> Selection() const
    {
        long start = 0, end = 0;
        view.GetSel(start, end);
        return {start, end};
    }

    CExpressionMap formulas, namedValues;
    CExpressionMap* functions = nullptr;
    CWnd frame;
    CScriptEditViewFormula view;
    std::unique_ptr<CCompileErrorDlg> errors;
};

TEST_F(CompileErrorListTest, AnUnknownNameIsListedAndItsSpanSelected)
{
    const std::string source = "MA5:=ma(close,5);\r\nOUT:MA5+NOSUCH;{ 均线 }";
    view.SetWindowText(source.c_str());
    // Colouring also rewrites ma and close in capitals. The text is read back afterwards, so the
    // compiler's positions refer to what the view really holds.
    view.Colorize(0, view.GetTextLength(), true);
    CExpression formula(&formulas, &namedValues, functions);
    std::string text;
    view.GetWindowText(text);
    EXPECT_EQ(text, "MA5:=MA(CLOSE,5);\r\nOUT:MA5+NOSUCH;{ 均线 }");
    EXPECT_GT(formula.Compile(text), 0);

    const auto rows = Rows();
    ASSERT_FALSE(rows.empty());
    const CompileError* error = GetCompileError(0);
    ASSERT_TRUE(error);
    EXPECT_EQ(rows[0], CCompileErrorDlg::FormatErrorRow(*error));
    EXPECT_NE(rows[0].find("NOSUCH"), std::string::npos) << rows[0];
    // Positions count \r\n as two characters: NOSUCH is at 27 to 33 in the string but at 26 to 32
    // in the view.
    EXPECT_EQ(text.substr(size_t(error->position), size_t(error->endPosition - error->position)), "NOSUCH");
    EXPECT_EQ(view.GetSelText(), "NOSUCH") << "the view counts the line break once";

    KxPumpMessagesFor(50);
    const auto canvas = kxtest::CaptureWindow(frame.m_hWnd);
    ASSERT_TRUE(canvas);
    const std::string path = kx::GetProgramFolder() + "formula-editor-error.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
}

TEST_F(CompileErrorListTest, RowsKeepTheReportedOrderAndOnlyTheFirstSpanIsSelected)
{
    view.SetWindowText("A+B+C+D");
    view.SetSel(0, 0);
    AddCompileError(new CompileError(kErrNameNotFound, 2, 3, "B\r\nx"));
    AddCompileError(kErrNameNotFound, 4, 5, "C");
    AddCompileError(kErrNameNotFound, 6, 7, "D");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Equal positions mean the label is followed directly by "Bx (", so the line break in the
    // detail was dropped.
    EXPECT_EQ(rows[0].find("错误信息:Bx ("), rows[0].find("错误信息:")) << "the detail shows on one line";
    EXPECT_NE(rows[2].find("错误行列:6-7"), std::string::npos) << rows[2];
    EXPECT_EQ(Selection(), std::make_pair(2L, 3L));

    // With the rows gone the next error is a first one again, whose span would be selected if it
    // were valid.
    errors->GetList().DeleteAllItems();
    view.SetSel(1, 1);
    AddCompileError(kErrNameNotFound, -1, -1, "Z");
    EXPECT_EQ(Selection(), std::make_pair(1L, 1L)) << "a negative span moves nothing";

    errors->GetList().DeleteAllItems();
    errors->SendMessage(kCompileErrorMessage, 0, 0);
    EXPECT_EQ(Rows(), std::vector<std::string>{"公式编译（测试）通过!"});
}

TEST_F(CompileErrorListTest, TheEngineForgetsTheListWithTheDialog)
{
    // Kept aside because the handle can't be read from the dialog once it is destroyed.
    const HWND window = errors->m_hWnd;
    EXPECT_EQ(GetErrorWindow(), window);
    errors.reset();
    EXPECT_NE(GetErrorWindow(), window);
    AddCompileError(kErrNameNotFound, 0, 1, "A");  // reaches no destroyed window
}

}  // namespace
