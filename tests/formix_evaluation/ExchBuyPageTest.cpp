/*
 * Drives a CExchBuyPage as a child window and checks what its controls show and what it stores.
 * The page reaches its calculation through CurrentExchCalc(), so the fixture sets that pointer and
 * the formula before the page is created. Tests act through combo selections and edit texts, then
 * call SaveControls or OnKillActive, where a return of 0 means the input was refused. The stored
 * result is read from calc.Settings().buy, and message box texts collect in shown.
 */
#include "ExchBuyPage.h"

#include "EvaluationResources.h"
#include "ExchCalcMain.h"

#include <Expression.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/DateTime.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Time.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ExchBuyPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEvaluationResources();
        ExchRunState::Set(-1);
        CurrentExchCalc() = &calc;
        formula.SetName("MACD");
        formula.SetKind(CExpression::kTech);
        calc.Settings().header.formula = &formula;
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 600, 400)));
        ASSERT_TRUE(page.Create(CExchBuyPage::IDD, &parent));
        ASSERT_TRUE(page.OnInitPage());
    }
    void TearDown() override
    {
        page.DestroyWindow();
        parent.DestroyWindow();
        // The formula is detached before the members are destroyed; the page goes first because it
        // works on calc.
        calc.Settings().header.formula = nullptr;
        kx::DeleteFilePath(ExchSettingsFilePath());
    }
    CComboBox& Combo(UINT id) { return *static_cast<CComboBox*>(page.GetDlgItem(int(id))); }
    void Choose(UINT id, int index)
    {
        Combo(id).SetCurSel(index);
        // Setting a selection in code raises no CBN_SELCHANGE in Win32, so the notification is
        // sent by hand. Without it the page would not react to the new index.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
    }
    std::string Text(UINT id)
    {
        std::string text;
        page.GetDlgItemText(int(id), text);
        return text;
    }
    // Reads the control's own style bit, so the answer does not depend on whether the parent
    // windows are visible.
    bool Shown(UINT id) { return (page.GetDlgItem(int(id))->GetStyle() & WS_VISIBLE) != 0; }
    bool Enabled(UINT id) { return page.GetDlgItem(int(id))->IsWindowEnabled() != FALSE; }
    SYSTEMTIME Picker(UINT id)
    {
        SYSTEMTIME t{};
        static_cast<CDateTimeCtrl*>(page.GetDlgItem(int(id)))->GetTime(&t);
        return t;
    }

    // SYSTEMTIME order is year, month, weekday, day, so this is Tuesday 17 March 2026, 9:30. The
    // clock and its scope stand before calc and page, so both are constructed under the fixed
    // date.
    kx::ManualClock clock{{2026, 3, 2, 17, 9, 30, 0, 0}};
    kx::ScopedClock useClock{clock};
    CExpression formula;  // outlives the calculation, which saves its settings
    CExchCalcMain calc;
    kxtest::LoggingWnd parent;
    CExchBuyPage page{nullptr};
    std::vector<std::string> shown;
    // Answers each box with IDOK at once, so no test waits on a modal dialog.
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    }};
};

TEST_F(ExchBuyPageTest, FreshPageTestsTheLastYear)
{
    const SYSTEMTIME begin = Picker(CExchBuyPage::kBegin), end = Picker(CExchBuyPage::kEnd);
    EXPECT_EQ(begin.wYear * 10000 + begin.wMonth * 100 + begin.wDay, 20250317);
    EXPECT_EQ(end.wYear * 10000 + end.wMonth * 100 + end.wDay, 20260317);
    // 17 March 2025 to 17 March 2026 crosses no 29 February, hence 365 days.
    ASSERT_NE(page.OnKillActive(CPageBaseDialog::kNext), 0);
    EXPECT_EQ(calc.Settings().buy.testDays, 365);
    EXPECT_EQ(ExchGlobals().beginDate, 20250317);

    // Begin is moved onto end, which makes the period zero days long.
    static_cast<CDateTimeCtrl*>(page.GetDlgItem(CExchBuyPage::kBegin))->SetTime(&end);
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kBack), 0);  // backward checks too
    EXPECT_EQ(shown, std::vector<std::string>{"测试时间长度不能为0!"});
}

TEST_F(ExchBuyPageTest, ConditionControlsFollowTheOperator)
{
    EXPECT_EQ(Combo(CExchBuyPage::kLine).GetCount(), 1);  // no named output
    EXPECT_EQ(Text(CExchBuyPage::kLine), "第1条指标线");

    // The operator constant doubles as the combo index, so the list order must match the
    // UnionCompare values.
    Choose(CExchBuyPage::kOperator, UnionCompare::kBetween);
    EXPECT_TRUE(Shown(CExchBuyPage::kValue2));
    EXPECT_TRUE(Shown(CExchBuyPage::kBetweenLabel));
    EXPECT_EQ(Text(CExchBuyPage::kValue2Label), "与");

    Choose(CExchBuyPage::kOperator, UnionCompare::kCrossAboveAfter);
    EXPECT_FALSE(Shown(CExchBuyPage::kBetweenLabel));
    EXPECT_EQ(Text(CExchBuyPage::kValue2Label), "周期后上穿");
    EXPECT_EQ(Combo(CExchBuyPage::kValue1).GetCount(), 0);
    EXPECT_EQ(Text(CExchBuyPage::kValue1), "5");
    EXPECT_EQ(Text(CExchBuyPage::kValue2), "5");

    // A trading system brings its own condition.
    formula.SetKind(CExpression::kSystem);
    // Changing the formula's kind does not touch the controls by itself; Refresh makes the page
    // read it again.
    page.Refresh();
    EXPECT_FALSE(Shown(CExchBuyPage::kOperator));
    EXPECT_FALSE(Shown(CExchBuyPage::kLine));
    ASSERT_NE(page.SaveControls(), 0);
    const ExchBuySettings& stored = calc.Settings().buy;
    EXPECT_EQ(stored.condition.op, 9);
    EXPECT_EQ(stored.lineName, "ENTERLONG");
    EXPECT_EQ(stored.condition.operand1, "EXITLONG");
}

TEST_F(ExchBuyPageTest, AllFundsDisablesRepeatedBuys)
{
    Choose(CExchBuyPage::kRepeatMode, 2);
    Choose(CExchBuyPage::kBuyMode, 0);
    for (UINT id : {CExchBuyPage::kRepeatMode, CExchBuyPage::kRepeatPercent, CExchBuyPage::kIgnore,
                    CExchBuyPage::kIgnoreCount})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Shown(CExchBuyPage::kAmount));

    // The typed 12 must not survive the change of buy mode, which puts in 30.
    page.SetDlgItemText(CExchBuyPage::kAmount, "12");
    Choose(CExchBuyPage::kBuyMode, 1);
    EXPECT_EQ(Text(CExchBuyPage::kAmount), "30");
    EXPECT_EQ(Text(CExchBuyPage::kAmountUnit), "%的可用资金");
    for (UINT id : {CExchBuyPage::kRepeatMode, CExchBuyPage::kRepeatPercent, CExchBuyPage::kIgnore,
                    CExchBuyPage::kIgnoreCount})
        EXPECT_TRUE(Enabled(id)) << id;
    // Repeat mode 2 was picked before the controls were disabled, and its label is still there
    // afterwards.
    EXPECT_EQ(Text(CExchBuyPage::kRepeatLabel), "较上次递减百分之");

    page.CheckDlgButton(CExchBuyPage::kIgnore, BST_CHECKED);
    page.SetDlgItemText(CExchBuyPage::kIgnoreCount, "0");
    EXPECT_EQ(page.SaveControls(), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"忽略周期必须大于0"});
}

}  // namespace
