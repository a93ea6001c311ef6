// The program's requests to the formula library, through the program's own
// binding of the real libFormix.so: an indicator's commands open the
// library's windows on the formula, and the navigation bar's folder gets the
// library's formula tree.
#include "ShellTestSupport.h"

#include <ChildFrame.h>
#include <FormixModule.h>
#include <FrameSeams.h>
#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <PublicData.h>
#include <SharedWindows.h>
#include <ShellIds.h>

#include <Expression.h>
#include <ExpressionMap.h>
#include <FormulaLine.h>

#include <kxplat/DialogBar.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

using kxshelltest::StandInView;

namespace {

// A page of the program's own frame class around a stand-in view; the first
// page binds the library.
CKxChildFrame* OpenStandInPage()
{
    CMultiDocTemplate pages(IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(CChildFrame),
                            RUNTIME_CLASS(StandInView));
    pages.LoadTemplate();
    CDocument* document = pages.OpenDocumentFile(nullptr);
    CKxChildFrame* page = document ? static_cast<CKxDoc*>(document)->GetPageFrame() : nullptr;
    pages.RemoveDocument(document);
    return page;
}

std::string ActiveWindowText()
{
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    std::string text;
    if (active)
        active->GetWindowText(text);
    return text;
}

TEST(FormulaRequestsEndToEnd, TheProgramsRequestsReachTheLibrarysWindows)
{
    const kxshelltest::ProgramFolderReset folder;
    // The binding is made once per process and goes with an earlier
    // test's program.
    if (!g_formixModule)
        g_formixModule = new CFormixModule;
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    CKxChildFrame* page = OpenStandInPage();
    ASSERT_NE(page, nullptr);
    CExpressionMap* formulas = GetPublicData()->m_pFormulaMap.get();
    ASSERT_NE(formulas, nullptr);
    // The library's manager deletes the map's formulas when it goes.
    auto* formula = new CExpression;
    formula->SetName("MAS");
    formula->SetKind(1);
    formula->SetSource("M5:MA(CLOSE,5);");
    formula->SetNotes("两条均线");
    formulas->SetAt(formula->GetKeyName(), new CExpValue(formula));

    // An indicator's commands: usage, parameters, the editor.
    const struct {
        UINT command;
        const char* shownTitle;
    } commands[] = {{28720, "MAS指标用法"}, {28721, "MAS参数修改"}, {28723, "MAS"}};
    for (const auto& c : commands) {
        FigureTextSet label;
        label.text1 = "MAS";
        label.nValue = 1;
        EXPECT_EQ(page->RunPageCommand(c.command, reinterpret_cast<LPARAM>(&label)), 1) << c.command;
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return ActiveWindowText().find(c.shownTitle) != std::string::npos; },
                                        5000))
            << c.command << " shows " << ActiveWindowText();
    }

    // The navigation bar's formula folder.
    const FrameSeams kept = CurrentFrameSeams();
    CWnd* tree = nullptr;
    CurrentFrameSeams().fillNavigationBar = [&](CDialogBar& bar, const std::function<LRESULT(CWnd*)>& openTree) {
        tree = reinterpret_cast<CWnd*>(openTree(&bar));
        if (tree)
            EXPECT_EQ(tree->GetParent(), &bar);
    };
    CurrentFrameSeams().navigationBarItem = [&](CDialogBar&, int item) {
        return item == kFormulaTreeItem ? tree : nullptr;
    };
    EXPECT_EQ(ShowNavigationBar(kShowCommand), 1);
    EXPECT_NE(tree, nullptr) << "the library made no tree for the bar";
    if (tree && tree->GetRuntimeClass())
        EXPECT_STREQ(tree->GetRuntimeClass()->m_lpszClassName, "CFormulaTree");

    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    CurrentFrameSeams() = kept;
}

}  // namespace
