/*
 * Drives the method page inside a parent window and checks when it lets the user move on. The page
 * works on the calculation that CurrentExchCalc points to, so the test changes and reads settings
 * through calc while it sends the page the tree's notices. Message boxes are caught by a hook, and
 * their texts become the evidence of a refusal.
 */
#include "ExchMethodPage.h"

#include "EvaluationResources.h"
#include "ExchCalcMain.h"

#include <Expression.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ExchMethodPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEvaluationResources();
        ExchRunState::Set(-1);
        CurrentExchCalc() = &calc;
        formula.SetName("MACD");
        formula.SetKind(CExpression::kTech);
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 600, 400)));
        ASSERT_TRUE(page.Create(CExchMethodPage::IDD, &parent));
        ASSERT_TRUE(page.OnInitPage());
    }
    void TearDown() override
    {
        page.DestroyWindow();
        parent.DestroyWindow();
        calc.Settings().header.formula = nullptr;
        kx::DeleteFilePath(ExchSettingsFilePath());
    }

    CExpression formula;  // outlives the calculation, which saves its settings
    CExchCalcMain calc;
    kxtest::LoggingWnd parent;
    CExchMethodPage page{nullptr};
    std::vector<std::string> shown;
    // Answers each box with IDOK at once, so a refusal is recorded and the test does not wait for
    // a user.
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    }};
};

TEST_F(ExchMethodPageTest, ForwardNeedsAFormula)
{
    std::string period;
    page.GetDlgItemText(CExchMethodPage::kPeriod, period);
    EXPECT_EQ(period, "日线");
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kBack), 1);  // backward is not checked
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kNext), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"请选择指标!"});

    // A choice resets the buy condition and takes the formula on forward.
    calc.Settings().buy.condition.op = UnionCompare::kBetween;
    page.SendMessage(CExchMethodPage::kFormulaChosen, CExchMethodPage::kChosenFlag, reinterpret_cast<LPARAM>(&formula));
    EXPECT_EQ(calc.Settings().buy.condition.op, UnionCompare::kGreater);
    EXPECT_EQ(calc.Settings().buy.condition.operand1, "5");
    EXPECT_EQ(calc.Settings().header.formula, &formula);
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kNext), 1);
    // The 日线 shown at the start is stored as period 6 on the way forward.
    EXPECT_EQ(calc.Settings().header.period, 6);

    // Any other tree notice forgets it again.
    page.SendMessage(CExchMethodPage::kFormulaChosen, 1, reinterpret_cast<LPARAM>(&formula));
    shown.clear();
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kNext), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"请选择指标!"});
}

}  // namespace
