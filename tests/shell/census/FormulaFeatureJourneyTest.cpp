// The formula library's pickers and windows as the program's own start-up
// leaves them: the settings pages and chart tools that ask the library for
// a formula, and the library's linked analysis over the program's field
// dictionary. Nothing of the program is replaced.
#include "FrameTestSupport.h"
#include "LoggedInProgram.h"

#include <GuiTestSupport.h>

#include <ExchangeRecords.h>
#include <FavoriteStore.h>
#include <FormixModule.h>
#include <KxChildFrame.h>
#include <ModalLoopDriver.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TechUnionDlg.h>
#include <TypedObject.h>

#include <kxplat/FileSystem.h>
#include <kxplat/HeaderCtrl.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/PropertySheet.h>
#include <kxplat/WinApp.h>

#include <QMenu>
#include <Qt>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kxshelltest::ActivePicker;
using kxshelltest::ChooseInPicker;
using kxshelltest::ActiveWindowTitled;
using kxshelltest::LibraryFormula;

// The period ranking's measure "用户自定义" and the name of its formula.
constexpr int kUserMeasure = 1164, kMeasureFormula = 10299;

std::string FavoriteValue(const char* key)
{
    return AfxGetApp()->GetProfileString(kFavoriteSection, key, "?");
}

class FormulaFeatureJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(treesInstalled);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    }

    const bool treesInstalled = kxshelltest::InstallFreshFormulaTrees();
    kxshelltest::LoggedInProgram program;
};

// The engine's series records cross from the library into the program's
// allocator: the program makes them from its start, before any chart of its
// own has computed a formula.
TEST_F(FormulaFeatureJourney, TheProgramMakesTheLibrarysFormulaValuesFromItsStart)
{
    for (const TypedObjectKind kind : {TypedSeriesExt, TypedSeriesArray}) {
        SCOPED_TRACE(int(kind));
        void* made = AllocTypedObject(kind == TypedSeriesArray ? 3 : 0, kind);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(FreeTypedObject(made, kind), 1);
    }
}

// The program's own pages that ask the library for a formula get the one the
// user chooses in its picker: "定义指标图..." on the user's combination,
// whose "添加" stores the indicator with it, and the period ranking's
// "用户自定义", which shows the formula it will rank by.
TEST_F(FormulaFeatureJourney, ThePagesThatPickAFormulaTakeTheOneChosenInTheLibrary)
{
    CExpression* kdj = LibraryFormula("KDJ");
    ASSERT_NE(kdj, nullptr);
    const auto pick = [kdj](const std::function<void()>& ask) {
        kxtest::ModalLoopDriver picker([] { return ActivePicker() != nullptr; }, [kdj] { EXPECT_TRUE(ChooseInPicker(kdj)); });
        ask();
        return picker.Acted();
    };

    WriteFavoriteEntry("趋势", "MA");
    const auto sheet = [] { return dynamic_cast<CPropertySheet*>(CWnd::FromHandle(::GetActiveWindow())); };
    std::vector<std::string> lines;
    bool picked = false;
    kxtest::ModalLoopDriver combination(
        [&] { return sheet() && dynamic_cast<CTechUnionDlg*>(sheet()->GetActivePage()); }, [&] {
            CPropertySheet* settings = sheet();
            auto& page = *dynamic_cast<CTechUnionDlg*>(settings->GetActivePage());
            page.m_names.SetCurSel(page.m_names.FindStringExact(-1, "趋势"));
            page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBINATION_NAME, CBN_SELCHANGE),
                             LPARAM(page.m_names.m_hWnd.id));
            picked = pick([&page] { page.SendMessage(WM_COMMAND, IDC_COMBINATION_ADD); });
            for (int i = 0; i < page.m_indicators.GetCount(); ++i) {
                std::string line;
                page.m_indicators.GetText(i, line);
                lines.push_back(line.substr(0, line.find('-')));
            }
            settings->EndDialog(IDCANCEL);
        });
    program.StartPage()->SendMessage(WM_COMMAND, 30093);
    ASSERT_TRUE(combination.Acted()) << "定义指标图 opened no indicator combinations page";
    EXPECT_TRUE(picked) << "添加 opened no indicator picker";
    EXPECT_EQ(lines, (std::vector<std::string>{"MA", "KDJ"}));
    EXPECT_EQ(FavoriteValue("趋势"), "MA;KDJ");
    WriteFavoriteEntry("趋势", nullptr);

    std::string shown;
    picked = false;
    kxtest::ModalLoopDriver ranking([] { return ActiveWindowTitled("阶段排序") != nullptr; }, [&] {
        CWnd* dialog = ActiveWindowTitled("阶段排序");
        CWnd* userMeasure = dialog->GetDlgItem(kUserMeasure);
        CRect button;
        userMeasure->GetClientRect(&button);
        picked = pick([&] { kxtest::Click(userMeasure->m_hWnd, button.CenterPoint()); });
        dialog->GetDlgItem(kMeasureFormula)->GetWindowText(shown);
        dialog->SendMessage(WM_COMMAND, IDCANCEL);
    });
    program.StartPage()->SendMessage(WM_COMMAND, 30105);
    ASSERT_TRUE(ranking.Acted()) << "the period ranking did not open";
    EXPECT_TRUE(picked) << "用户自定义 opened no indicator picker";
    EXPECT_EQ(shown.substr(0, shown.find('-')), "KDJ");
}

// The library's linked analysis names its columns after the program's field
// dictionary: a right click beside the last column offers the A share's
// fields, and the one chosen becomes a column of every company's row.
TEST_F(FormulaFeatureJourney, TheLinkedAnalysisHeaderMenuAddsTheChosenShareField)
{
    constexpr int kList = 1104;
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '0'}};
    const StockCodeInfo* share = GetStock(&code, false);
    ASSERT_NE(share, nullptr);
    const std::string setting = GetSysPath(SysPathSetting);
    ASSERT_TRUE(kx::ReplaceFileAtomically(setting + "UniteAnalyseStock.ini", "[0]\nA-Type=4353\nA-Code=600000\n"));
    // The columns an earlier session left: the A share's code (11223).
    const std::string codeColumn = "代码";
    std::string columns("\x01\x00\x00\x00\xD7\x2B", 6);
    columns += char(codeColumn.size()) + codeColumn;
    ASSERT_TRUE(kx::ReplaceFileAtomically(setting + "UniteAnalyseColName.def", columns));

    ExpressRequest request(0xC00);
    auto* window = reinterpret_cast<CWnd*>(CallOpenExpress(0, &request));
    ASSERT_NE(window, nullptr) << "the library opened no linked analysis";
    auto* list = static_cast<CListCtrl*>(window->GetDlgItem(kList));
    ASSERT_NE(list, nullptr);
    CHeaderCtrl* header = list->GetHeaderCtrl();
    ASSERT_EQ(header->GetItemCount(), 1);
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "600000");

    std::vector<std::string> shareFields;
    kxframetest::WhenPopupOpens([&](QMenu* popup) {
        const std::vector<kxframetest::ShownItem> items = kxframetest::ShownItems(popup);
        for (const kxframetest::ShownItem& item : items)
            shareFields.push_back(item.text);
        // Past the lead item into "A股", its second field: the name.
        kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
    });
    CRect last;
    ASSERT_TRUE(header->GetItemRect(0, &last));
    kxtest::Click(header->m_hWnd, CPoint(last.right + 20, last.CenterPoint().y), MK_RBUTTON);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return header->GetItemCount() == 2; }, 10000))
        << "menu: " << (shareFields.empty() ? std::string("none") : shareFields.front());
    ASSERT_GE(shareFields.size(), 2u);
    EXPECT_EQ(shareFields[1], reinterpret_cast<const char*>(u8"A股"));
    EXPECT_EQ(list->GetItemText(0, 1), std::string(share->name, strnlen(share->name, sizeof share->name)));
    window->SendMessage(WM_COMMAND, IDCANCEL);
    KxPumpMessagesFor(100);
}

}  // namespace
