/*
 * Drives a CExchClosePage as a child window and checks which closing rules it accepts and what it
 * stores. OnSetActive loads the settings into the controls, and OnKillActive validates them and
 * writes them to calc.Settings().close, returning 0 if the page refuses to be left. Tests tick
 * rules and type texts between these two calls. Message box texts collect in shown, so a refusal
 * is recognised by its exact message.
 */
#include "ExchClosePage.h"

#include "EvaluationResources.h"
#include "ExchCalcMain.h"

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ExchClosePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEvaluationResources();
        ExchRunState::Set(-1);
        CurrentExchCalc() = &calc;
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 600, 400)));
        ASSERT_TRUE(page.Create(CExchClosePage::IDD, &parent));
        // Loading comes first and clearing second: activation ticks the boxes from the settings,
        // and a rule left ticked would bring its own checks into a test.
        page.OnSetActive(nullptr, CPageBaseDialog::kNext);
        ClearChecks();
    }
    void ClearChecks()
    {
        for (UINT check : {CExchClosePage::kAfterBars, CExchClosePage::kTakeProfit, CExchClosePage::kStopLoss,
                           CExchClosePage::kFallBack, CExchClosePage::kSideways})
            page.CheckDlgButton(int(check), BST_UNCHECKED);
    }
    void TearDown() override
    {
        page.DestroyWindow();
        parent.DestroyWindow();
        kx::DeleteFilePath(ExchSettingsFilePath());
    }
    void Set(UINT id, const char* text) { page.SetDlgItemText(int(id), text); }
    void Check(UINT id) { page.CheckDlgButton(int(id), BST_CHECKED); }

    CExchCalcMain calc;
    kxtest::LoggingWnd parent;
    CExchClosePage page{nullptr};
    std::vector<std::string> shown;
    // Records the text and confirms the box, so a refusal does not block the test.
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    }};
};

TEST_F(ExchClosePageTest, ChecksStopAtTheFirstFailure)
{
    // The 0.5 is refused as not greater than 0 because decimals are cut off, just as 2.5 is stored
    // as 2 in the next test.
    const struct {
        UINT check;
        UINT edit;
        const char* text;
        const char* message;
    } cases[] = {
        {CExchClosePage::kAfterBars, CExchClosePage::kAfterBarsCount, "", "平仓周期不能为空"},
        {CExchClosePage::kAfterBars, CExchClosePage::kAfterBarsCount, "0", "平仓周期必须大于0"},
        {CExchClosePage::kTakeProfit, CExchClosePage::kTakeProfitPercent, "", "目标利润止赢不能为空"},
        {CExchClosePage::kTakeProfit, CExchClosePage::kTakeProfitPercent, "0.5", "目标利润止赢必须大于0"},
        {CExchClosePage::kStopLoss, CExchClosePage::kStopLossPercent, "-3", "最大损失止损必须大于0"},
    };
    for (const auto& c : cases) {
        ClearChecks();
        shown.clear();
        Check(c.check);
        Check(CExchClosePage::kStopLoss);  // a later rule, also failing, is not reached first
        // For the other rules the stop-loss edit stays empty, so two rules fail at once and the
        // single expected message proves the order. In the last case the rule under test is the
        // stop loss itself and gets its own text.
        Set(CExchClosePage::kStopLossPercent, c.check == CExchClosePage::kStopLoss ? c.text : "");
        Set(c.edit, c.text);
        EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kBack), 0) << c.message;  // backward checks too
        EXPECT_EQ(shown, std::vector<std::string>{c.message});
    }
    ClearChecks();
    shown.clear();
    // With no rule ticked the page has nothing to close a position by, and it refuses to be left.
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kNext), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"平仓条件不能为空"});
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kJump), 1);  // the sheet's own switch is not checked
}

TEST_F(ExchClosePageTest, StoresWholeNumbersAndCutDecimals)
{
    // Only the fall-back rule, with empty edits, passes and stores 0.
    Check(CExchClosePage::kFallBack);
    Set(CExchClosePage::kFallBackBars, "");
    Set(CExchClosePage::kFallBackPercent, "");
    // These two rules are not ticked, yet their numbers are stored, with the fraction cut: 2.5
    // becomes 2.
    Set(CExchClosePage::kTakeProfitPercent, "2.5");
    Set(CExchClosePage::kSidewaysPercent, "2.5");
    EXPECT_NE(page.OnKillActive(CPageBaseDialog::kNext), 0);
    EXPECT_TRUE(shown.empty());
    const ExchCloseSettings& stored = calc.Settings().close;
    EXPECT_EQ(stored.fallBack, 1);
    EXPECT_EQ(stored.closeAfterBars, 0);
    EXPECT_EQ(stored.fallBackBars, 0);
    EXPECT_EQ(stored.fallBackPercent, 0);
    EXPECT_EQ(stored.takeProfitPercent, 2.0f);
    EXPECT_EQ(stored.sidewaysPercent, 2);

    // The stored values come back formatted.
    page.OnSetActive(nullptr, CPageBaseDialog::kNext);
    std::string text;
    page.GetDlgItemText(CExchClosePage::kTakeProfitPercent, text);
    EXPECT_EQ(text, "2");
    EXPECT_EQ(page.IsDlgButtonChecked(CExchClosePage::kFallBack), UINT(BST_CHECKED));
}

// A typed number its field cannot hold is refused with a message and the
// page's record stays as it was.
TEST_F(ExchClosePageTest, NumbersOutOfTheirRangeAreRefusedAndNothingIsStored)
{
    // A copy, not a reference, so it keeps the values from before the attempts.
    const ExchCloseSettings before = calc.Settings().close;
    // 32768 is one above the largest signed 16-bit number and -1e5 lies below the smallest. 3e9 is
    // above the signed 32-bit limit of 2147483647, "inf" is not finite, and the fifth text has a
    // character after its digit.
    const struct {
        UINT edit;
        const char* text;
    } refused[] = {
        {CExchClosePage::kFallBackBars, "32768"},      {CExchClosePage::kFallBackPercent, "-1e5"},
        {CExchClosePage::kSidewaysBars, "5天"},        {CExchClosePage::kTakeProfitPercent, "3e9"},
        {CExchClosePage::kStopLossPercent, "inf"},
    };
    for (const auto& input : refused) {
        SCOPED_TRACE(input.text);
        ClearChecks();
        // One ticked rule is needed, or the message about missing conditions could appear instead.
        Check(CExchClosePage::kFallBack);
        // The five edits get a valid 7 before one is overwritten, so the refusal can come from
        // that one alone.
        for (UINT edit : {CExchClosePage::kFallBackBars, CExchClosePage::kFallBackPercent, CExchClosePage::kSidewaysBars,
                          CExchClosePage::kTakeProfitPercent, CExchClosePage::kStopLossPercent})
            Set(edit, "7");
        Set(input.edit, input.text);
        shown.clear();
        EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kNext), 0);
        EXPECT_EQ(shown, std::vector<std::string>{"请输入有效的数值!"});
        // The page shows a ticked rule and sevens, but the record must not take over even the
        // valid fields: a refusal stores nothing.
        EXPECT_EQ(calc.Settings().close.fallBack, before.fallBack);
        EXPECT_EQ(calc.Settings().close.fallBackBars, before.fallBackBars);
        EXPECT_EQ(calc.Settings().close.takeProfitPercent, before.takeProfitPercent);
    }
}

}  // namespace
