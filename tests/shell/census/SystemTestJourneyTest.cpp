// The system test and the trading-system optimiser after 数据安装, through
// the program's own start-up against the synthetic market with a fresh
// installation's formula set: the figures a user reads in their tables,
// checked against tests run one at a time, and the systems' stored
// parameters after an optimisation.
#include "FormulaJourney.h"
#include "FrameTestSupport.h"
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/Edit.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/TabCtrl.h>

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace systemtestjourney {

using namespace formulajourney;

constexpr int kBack = 12323, kNext = 12324, kRun = 12325, kSheetClose = 7047;
constexpr int kFormulaTabs = 1080, kParamForm = 1001, kModelAdd = 1014, kOptimise = 1403, kRuns = 7040;
constexpr int kResultTabs = 7038, kResultStocks = 7089, kResultClose = 7087, kResultReport = 50004;
constexpr int kFirstRangeCheck = 7082, kFirstRangeField = 40011, kRangeConfirm = 3;
constexpr int kCandidates = 1104, kCheckAll = 7115, kOptimiserHint = 7116;
constexpr char kShare[] = "600001";

CWnd* SystemTestSheet()
{
    CWnd* active = Active();
    return active && active->GetDlgItem(kRun) && active->GetDlgItem(kSheetClose) ? active : nullptr;
}

CWnd* ActiveWith(int control)
{
    CWnd* active = Active();
    return active && active->GetDlgItem(control) ? active : nullptr;
}

// The visible edits under the window, in order.
void CollectEdits(CWnd& window, std::vector<CWnd*>& edits)
{
    for (CWnd* child = window.GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        if (!child->IsWindowVisible())
            continue;
        if (dynamic_cast<CEdit*>(child))
            edits.push_back(child);
        CollectEdits(*child, edits);
    }
}

// A key as the keyboard sends it to what holds the focus.
void PressInFocus(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing holds the keyboard";
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &event);
    }
}

// A click into the edit, its text taken back with Backspace and the new one
// typed, as the keyboard delivers it.
void Retype(CWnd& edit, const std::string& text)
{
    CRect rect;
    edit.GetClientRect(&rect);
    kxtest::Click(edit.m_hWnd, rect.CenterPoint());
    PressInFocus(Qt::Key_End);
    for (size_t n = TextOf(edit).size(); n > 0; --n)
        PressInFocus(Qt::Key_Backspace);
    kxtest::CommitTextToKeyboard(text.c_str());
    KxPumpMessagesFor(20);
}

// A click on a check box's square, at its left.
void ClickOnBox(CWnd& check)
{
    CRect rect;
    check.GetClientRect(&rect);
    kxtest::Click(check.m_hWnd, CPoint(rect.left + rect.Height() / 2, rect.CenterPoint().y));
    KxPumpMessagesFor(20);
}

void RetypeControl(CWnd& dialog, int id, const std::string& text) { Retype(*dialog.GetDlgItem(id), text); }

// Back or on through the sheet until the page holding the control shows.
CWnd* ShowPageHolding(CWnd& sheet, int control, int button)
{
    for (int step = 0; step < 6; ++step) {
        if (CWnd* page = PageHolding(&sheet, control))
            return page;
        if (!sheet.GetDlgItem(button)->IsWindowEnabled())
            break;
        ClickAt(sheet, button);
    }
    return PageHolding(&sheet, control);
}

// What a table row shows of one test: its parameters, profit rate and trades.
struct Figures {
    std::string profitRate, trades;
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& figures)
{
    return out << figures.profitRate << " " << figures.trades;
}

// The number that follows the label in the report text.
double ReportNumber(const std::string& report, const std::string& label)
{
    const size_t at = report.find(label);
    return at == std::string::npos ? NAN : std::strtod(report.c_str() + at + label.size(), nullptr);
}

// The report's tab "详细", clicked; its net profit, profit rate and
// effective investment.
struct Detail {
    double netProfit = NAN, profitRate = NAN, effectiveInvested = NAN;
};

Detail ReadDetail(CWnd& results)
{
    auto& tabs = *static_cast<CTabCtrl*>(results.GetDlgItem(kResultTabs));
    CRect tab;
    tabs.GetItemRect(1, &tab);
    kxtest::Click(tabs.m_hWnd, tab.CenterPoint());
    KxPumpMessagesFor(50);
    const std::string report = TextOf(results, kResultReport);
    return {ReportNumber(report, "净利润:"), ReportNumber(report, "净利润率:"), ReportNumber(report, "有效投入:")};
}

// 执行 on the sheet; the result window's whole-test row and its details.
Figures RunOnce(CWnd& sheet, Detail& detail)
{
    Figures figures{"no result", ""};
    kxtest::ModalLoopDriver shown([] { return ActiveWith(kResultStocks) != nullptr; }, [&] {
        CWnd& results = *ActiveWith(kResultStocks);
        auto& list = *static_cast<CListCtrl*>(results.GetDlgItem(kResultStocks));
        figures = {list.GetItemText(0, 1), list.GetItemText(0, 4)};
        detail = ReadDetail(results);
        ClickAt(results, kResultClose);
    }, 90000);
    ClickAt(sheet, kRun);
    KxPumpMessagesUntil([&shown] { return shown.Acted(); }, 90000);
    KxPumpMessagesFor(100);
    return figures;
}

// The method page's form with the values typed into its fields.
void TypeParameters(CWnd& sheet, const std::vector<std::string>& values)
{
    CWnd* method = ShowPageHolding(sheet, kParamForm, kBack);
    ASSERT_NE(method, nullptr) << "no page with the parameter form";
    std::vector<CWnd*> fields;
    CollectEdits(*method->GetDlgItem(kParamForm), fields);
    ASSERT_EQ(fields.size(), values.size()) << "the form shows no field per parameter";
    for (size_t i = 0; i < values.size(); ++i)
        Retype(*fields[i], values[i]);
}

// 优化参数 with the rows' ranges typed in (minimum, maximum, step each); the
// messages its 确定 raised first with the first range reversed.
void OptimiseOver(CWnd& sheet, const std::vector<std::vector<std::string>>& ranges)
{
    CWnd* settings = ShowPageHolding(sheet, kOptimise, kNext);
    ASSERT_NE(settings, nullptr) << "no page with 优化参数";
    kxtest::ModalLoopDriver dialog([] { return ActiveWith(kFirstRangeCheck) != nullptr; }, [&ranges] {
        CWnd& box = *ActiveWith(kFirstRangeCheck);
        for (size_t row = 0; row < ranges.size(); ++row) {
            const int check = kFirstRangeCheck + int(row);
            if (box.GetDlgItem(check)->SendMessage(BM_GETCHECK) != BST_CHECKED)
                ClickOnBox(*box.GetDlgItem(check));
            for (int field = 0; field < 3; ++field)
                RetypeControl(box, kFirstRangeField + 10 * int(row) + field, ranges[row][size_t(field)]);
        }
        // A range from its maximum down is refused; the dialog stays.
        RetypeControl(box, kFirstRangeField, ranges[0][1] + "0");
        ClickAt(box, kRangeConfirm);
        EXPECT_EQ(ActiveWith(kFirstRangeCheck), &box) << "a reversed range closed the dialog";
        RetypeControl(box, kFirstRangeField, ranges[0][0]);
        ClickAt(box, kRangeConfirm);
    });
    ClickAt(*settings, kOptimise);
    ASSERT_TRUE(dialog.Acted()) << "优化参数 opened nothing";
}

// The optimisation's rows by their parameter text, once its page lists them.
std::map<std::string, Figures> OptimisedRows(CWnd& sheet, size_t expected)
{
    ClickAt(sheet, kRun);
    CListCtrl* list = nullptr;
    KxPumpMessagesUntil(
        [&] {
            CWnd* page = PageHolding(&sheet, kRuns);
            list = page ? static_cast<CListCtrl*>(page->GetDlgItem(kRuns)) : nullptr;
            return list && size_t(list->GetItemCount()) >= expected;
        },
        180000);
    std::map<std::string, Figures> rows;
    for (int row = 0; list && row < list->GetItemCount(); ++row)
        rows[list->GetItemText(row, 0)] = {list->GetItemText(row, 1), list->GetItemText(row, 4)};
    return rows;
}

class SystemTestJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installed);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        ASSERT_TRUE(InstallDayPackage(program.Market())) << "数据安装 installed no day bars";
    }

    kxshelltest::ProgramFolderReset folder;
    const bool installed = InstallFreshFormulaSet();
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers{[this](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    }};
    kxshelltest::MarketProgram program{kxshelltest::MarketProgram::Folder::Callers};
};

// 系统测试平台 with MAJY on a share: an optimisation over S and L reports,
// for each combination, the figures of a test of that combination alone
// (its values typed into the method page's form). A 10-day line never
// crosses itself, so (10,10) trades nothing; the long line's length
// changes the figures. Each test's 净利润率 is its 净利润 over its 有效投入.
TEST_F(SystemTestJourney, TheOptimisationReportsEachCombinationAsItsOwnTest)
{
    const std::vector<std::vector<std::string>> combinations{{"9", "10"}, {"9", "11"}, {"10", "10"}, {"10", "11"}};
    std::map<std::string, Figures> alone, optimised;
    std::vector<Detail> details;
    kxtest::ModalLoopDriver test([] { return SystemTestSheet() != nullptr; }, [&] {
        CWnd& sheet = *SystemTestSheet();
        PickFormula(*PageHolding(&sheet, kFormulaTabs), "交易系统", "MAJY");
        CWnd* model = ShowPageHolding(sheet, kModelAdd, kNext);
        ASSERT_NE(model, nullptr) << "no page with 加入股票";
        ClickAt(*model, kModelAdd);
        ASSERT_TRUE(KxPumpMessagesUntil([] { return kxshelltest::WizardList() != nullptr; }, 3000))
            << "加入股票 opened no keyboard wizard";
        kxshelltest::TypeAndConfirm(kShare);
        for (const std::vector<std::string>& values : combinations) {
            TypeParameters(sheet, values);
            ShowPageHolding(sheet, kOptimise, kNext);
            Detail detail;
            alone["(" + values[0] + "," + values[1] + ")"] = RunOnce(sheet, detail);
            details.push_back(detail);
        }
        OptimiseOver(sheet, {{"9", "10", "1"}, {"10", "11", "1"}});
        optimised = OptimisedRows(sheet, combinations.size());
        ClickAt(sheet, kSheetClose);
    }, 600000);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "系统测试平台"}));
    ASSERT_TRUE(test.Acted()) << "系统测试平台 opened no test";

    EXPECT_EQ(optimised, alone);
    EXPECT_EQ(alone["(10,10)"].trades, "0次");
    EXPECT_NE(alone["(9,10)"], alone["(9,11)"]) << "the long line's length changes nothing";
    EXPECT_NE(alone["(10,11)"].trades, "0次");
    for (const Detail& detail : details) {
        if (detail.effectiveInvested > 0)
            EXPECT_NEAR(detail.netProfit / detail.effectiveInvested * 100, detail.profitRate, 0.006)
                << detail.netProfit << " / " << detail.effectiveInvested;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), "S的最小值不能大于最大值!\n请您重新设置!");
}

CWnd* Optimiser() { return kxshelltest::ActiveWindowTitled("交易优选"); }

// The parameter fields 交易系统指示 shows for each shipped system.
std::map<std::string, std::vector<std::string>> ShownParameters()
{
    std::map<std::string, std::vector<std::string>> shown;
    kxtest::ModalLoopDriver chooser([] { return kxshelltest::ActiveWindowTitled("交易系统指示") != nullptr; }, [&] {
        CWnd& dialog = *kxshelltest::ActiveWindowTitled("交易系统指示");
        for (const char* name : {"MAJY", "MACDJY", "KDJJY"}) {
            PickFormula(dialog, "交易系统", name);
            std::vector<CWnd*> fields;
            CollectEdits(*dialog.GetDlgItem(kParamForm), fields);
            for (CWnd* field : fields)
                shown[name].push_back(TextOf(*field));
        }
        ClickAt(dialog, IDCANCEL);
    });
    EXPECT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "交易系统指示"}));
    EXPECT_TRUE(chooser.Acted()) << "交易系统指示 opened nothing";
    return shown;
}

// From the start page with a share highlighted, 交易系统优选 and 开始 with
// every system ticked test that share over all local data: MAJY trades, its
// yearly return lies below its return over the years, the button is 开始
// again; and every system keeps the parameters it had.
TEST_F(SystemTestJourney, TheOptimiserTestsThePagesShareAndKeepsTheSystemsParameters)
{
    const std::map<std::string, std::vector<std::string>> before = ShownParameters();
    ASSERT_EQ(before.at("MAJY"), (std::vector<std::string>{"5", "20"}));
    CKxGridTable* grid = kxshelltest::TableOf(kxshelltest::ActiveCutPage());
    ASSERT_NE(grid, nullptr);
    std::map<std::string, std::vector<std::string>> rows;
    std::string hint, button;
    kxtest::ModalLoopDriver optimiser([] { return Optimiser() != nullptr; }, [&] {
        CWnd& dialog = *Optimiser();
        ClickOnBox(*dialog.GetDlgItem(kCheckAll));
        ClickAt(dialog, IDOK);
        KxPumpMessagesUntil([&dialog] { return TextOf(dialog, kOptimiserHint) == "完成优选!"; }, 600000);
        hint = TextOf(dialog, kOptimiserHint);
        button = TextOf(dialog, IDOK);
        auto& list = *static_cast<CListCtrl*>(dialog.GetDlgItem(kCandidates));
        for (int row = 0; row < list.GetItemCount(); ++row)
            for (int column = 1; column < 7; ++column)
                rows[list.GetItemText(row, 0)].push_back(list.GetItemText(row, column));
        kxshelltest::SaveWindowPicture(dialog.m_hWnd, "optimiser-done.png");
        ClickAt(dialog, IDCANCEL);
    }, 900000);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "交易系统优选"}));
    ASSERT_TRUE(optimiser.Acted()) << "交易系统优选 opened nothing";
    EXPECT_EQ(hint, "完成优选!");
    EXPECT_EQ(button, "开始");
    ASSERT_EQ(rows.count("MAJY"), 1u);
    const std::vector<std::string>& majy = rows["MAJY"];
    EXPECT_GT(std::atoi(majy[4].c_str()), 0) << "MAJY made no trade";
    EXPECT_LT(std::fabs(std::atof(majy[2].c_str())), std::fabs(std::atof(majy[1].c_str())))
        << "年回报 " << majy[2] << " against 利润率 " << majy[1] << " over ten years";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(ShownParameters(), before);
}

}  // namespace systemtestjourney
