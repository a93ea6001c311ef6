// The program's requests to the formula library, through the program's own
// binding of the real libFormix.so: an indicator's commands open the
// library's windows on the formula, and the navigation bar's folder gets the
// library's formula tree; the header menus of the library's block and
// linked analysis work on the columns with what the program lent it.
#include "FrameTestSupport.h"
#include "GuiTestSupport.h"
#include "ShellTestSupport.h"

#include <ChildFrame.h>
#include <ClientStartup.h>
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
#include <ExchangeRecords.h>
#include <SysPath.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/DialogBar.h>
#include <kxplat/FileSystem.h>
#include <kxplat/HeaderCtrl.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <QMenu>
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

// The list of the library's analysis window in front (block and linked
// analysis give their lists the same id).
CListCtrl* AnalysisList()
{
    constexpr UINT kAnalysisList = 1104;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    return active ? static_cast<CListCtrl*>(active->GetDlgItem(kAnalysisList)) : nullptr;
}

// A right click on the list's header: on the title of the column, or right
// of the last title for a column past the end.
void RightClickHeader(CListCtrl& list, int column)
{
    CHeaderCtrl& header = *list.GetHeaderCtrl();
    CRect title(0, 0, 0, 8);
    if (header.GetItemCount() > 0)
        ASSERT_TRUE(header.GetItemRect(std::min(column, header.GetItemCount() - 1), &title));
    CPoint at = column < header.GetItemCount() ? title.CenterPoint() : CPoint(title.right + 20, title.CenterPoint().y);
    header.ClientToScreen(&at);
    list.ScreenToClient(&at);
    kxtest::Click(list.m_hWnd, at, MK_RBUTTON);
    KxPumpMessagesFor(20);  // the chosen command is posted
}

std::vector<std::string> Titles(CListCtrl& list)
{
    std::vector<std::string> titles;
    CHeaderCtrl& header = *list.GetHeaderCtrl();
    for (int column = 0; column < header.GetItemCount(); ++column) {
        char text[64] = {};
        HDITEM item;
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = int(sizeof text);
        header.GetItem(column, &item);
        titles.emplace_back(text);
    }
    return titles;
}

// The texts of the pop-up's items, in the program's text.
std::vector<std::string> ItemTexts(QMenu* menu)
{
    std::vector<std::string> texts;
    for (const kxframetest::ShownItem& item : kxframetest::ShownItems(menu))
        texts.push_back(item.text.empty() ? std::string() : kx::Utf8ToGbk(item.text));
    return texts;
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

// Menu 30018's block analysis: a column past the fixed two offers the
// column menu, whose "删除本列" removes it once the user says yes.
TEST(FormulaRequestsEndToEnd, TheBlockAnalysisColumnMenuDeletesAColumn)
{
    const kxshelltest::ProgramFolderReset folder;
    if (!g_formixModule)
        g_formixModule = new CFormixModule;
    const std::string columns = GetSysPath(SysPathSetting) + "blockanalyse.def";
    ASSERT_TRUE(kx::ReplaceFileAtomically(columns, "[收盘价]\n;CLOSE\n0-0\n"));
    ResetClientStartupForTests();
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    ASSERT_NE(OpenStandInPage(), nullptr);

    program.Main()->SendMessage(WM_COMMAND, 30018, 0);
    CListCtrl* list = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return (list = AnalysisList()) != nullptr; }, 5000)) << ActiveWindowText();
    EXPECT_EQ(Titles(*list), (std::vector<std::string>{"板块名", "股票数", "收盘价"}));

    std::vector<std::string> asked, shown;
    KxCommonDialogHookScope yes([&](KxCommonDialogRequest& box) {
        asked.push_back(box.text);
        return IDYES;
    });
    kxframetest::WhenPopupOpens([&](QMenu* menu) {
        shown = ItemTexts(menu);
        kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    });
    RightClickHeader(*list, 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"增加新列", "编辑本列", "删除本列"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"确实要删除第2列:\"收盘价\"吗？"}));
    EXPECT_EQ(Titles(*list), (std::vector<std::string>{"板块名", "股票数"}));

    ::SendMessage(::GetParent(list->m_hWnd), WM_CLOSE, 0, 0);
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    kx::DeleteFilePath(columns);
}

// The library's linked analysis, opened through the program's binding: its
// header menu lists the program's linkage fields by market, and the field
// chosen right of the last title becomes a new column.
TEST(FormulaRequestsEndToEnd, TheLinkedAnalysisHeaderMenuAddsAProgramField)
{
    const kxshelltest::ProgramFolderReset folder;
    if (!g_formixModule)
        g_formixModule = new CFormixModule;
    // One column saved earlier: field 11252 "H股名称" (a count, then id and
    // name as the window stores them).
    const std::string columns = GetSysPath(SysPathSetting) + "UniteAnalyseColName.def";
    ASSERT_TRUE(kx::ReplaceFileAtomically(columns, std::string("\x01\0\0\0\xF4\x2B\x07", 7) + "H股名称"));
    ResetClientStartupForTests();
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    ASSERT_NE(OpenStandInPage(), nullptr);
    KxCommonDialogHookScope boxes([](KxCommonDialogRequest&) { return IDOK; });

    ExpressRequest request(0xC00);
    CallOpenExpress(0, &request);
    CListCtrl* list = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return (list = AnalysisList()) != nullptr; }, 5000)) << ActiveWindowText();
    EXPECT_EQ(Titles(*list), (std::vector<std::string>{"H股名称"}));

    std::vector<std::string> shown;
    kxframetest::WhenPopupOpens([&](QMenu* menu) {
        shown = ItemTexts(menu);
        kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return});
    });
    RightClickHeader(*list, 1);
    ASSERT_GE(shown.size(), 2u) << "no linkage fields reached the library";
    EXPECT_EQ(shown[1], "A股");
    EXPECT_EQ(Titles(*list), (std::vector<std::string>{"H股名称", "A股代码"}));

    ::SendMessage(::GetParent(list->m_hWnd), WM_COMMAND, IDCANCEL, 0);
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    kx::DeleteFilePath(columns);
}

}  // namespace
