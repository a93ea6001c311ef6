/*
 * Checks the settings page of the evaluation as a live window. The page works on the calculation
 * that CurrentExchCalc() points to: it shows those settings as a report and hands its parameter
 * ranges back when it is left. A dialog hook answers every message box with IDOK and records its
 * text.
 */
#include "ExchSettingsPage.h"

#include "EvaluationResources.h"
#include "ExchCalcMain.h"

#include <Expression.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ExchSettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEvaluationResources();
        // The run state is process-wide, so it is set to idle in case an earlier test left another
        // value.
        ExchRunState::Set(-1);
        formula.SetName("MACD");
        formula.SetKind(CExpression::kTech);
        calc.Settings().header.formula = &formula;
        // The current calculation has to be in place before the page is initialised, as the report
        // is built from it.
        CurrentExchCalc() = &calc;
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 600, 400)));
        ASSERT_TRUE(page.Create(CExchSettingsPage::IDD, &parent));
        ASSERT_TRUE(page.OnInitPage());
    }
    void TearDown() override
    {
        page.DestroyWindow();
        parent.DestroyWindow();
        calc.Settings().header.formula = nullptr;
        CurrentExchCalc() = nullptr;
        kx::DeleteFilePath(ExchSettingsFilePath());
    }
    std::string ReportText()
    {
        std::string text;
        page.Report().GetWindowText(text);
        return text;
    }

    CExpression formula;  // outlives the calculation, which saves its settings
    CExchCalcMain calc;
    kxtest::LoggingWnd parent;
    CExchSettingsPage page{nullptr};
    std::vector<std::string> shown;
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    }};
};

TEST_F(ExchSettingsPageTest, ReportAndRangesFollowTheCalculation)
{
    const std::string report = ReportText();
    EXPECT_NE(report.find("系统测试设定"), std::string::npos);
    EXPECT_NE(report.find("MACD"), std::string::npos);

    // Leaving forward hands the page's ranges to the calculation; backward too.
    ExchOptParams ranges;
    ranges.Reallocate(2);
    page.SetRecord(&ranges);
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kBack), 1);
    // The capacity of 2 can only come from the table given to the page above.
    EXPECT_EQ(calc.Settings().params.Capacity(), 2);

    CurrentExchCalc() = nullptr;
    // Without a current calculation the command ends in a single message box, which the hook
    // answers so that the test does not wait for a user.
    page.SendMessage(WM_COMMAND, CExchSettingsPage::kOptimise, 0);
    EXPECT_EQ(shown, std::vector<std::string>{"内部数据设置错误!"});
}

}  // namespace
