/*
 * Fills a calculation with three optimisation runs of different profit rates, opens the result
 * page on them and sorts by the profit column twice, expecting the same descending order both
 * times.
 */
#include "ExchOptResultPage.h"

#include "EvaluationResources.h"
#include "ExchCalcMain.h"

#include <Expression.h>

#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ExchOptResultPageTest, SortsDescendingOnEveryClick)
{
    RegisterEvaluationResources();
    ExchRunState::Set(-1);
    CExpression formula;
    formula.SetName("MA");
    CExchCalcMain calc;
    calc.Settings() = ExchSettingsSet{};
    calc.Settings().header.formula = &formula;
    CurrentExchCalc() = &calc;
    const double profitRates[] = {3.0, 9.0, -1.0};
    for (int i = 0; i < 3; ++i) {
        ExchRun* run = calc.CreateRun(-1);
        ASSERT_NE(run, nullptr);
        run->combinationIndex = i;
        // Runs 0, 1 and 2 carry the parameter values 5, 6 and 7, so a row's text tells which run
        // it shows.
        run->values = {double(5 + i)};
        run->results.summary.profitRate = profitRates[i];
    }
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 600, 400)));
    CExchOptResultPage page(nullptr);
    ASSERT_TRUE(page.Create(CExchOptResultPage::IDD, &parent));
    ASSERT_TRUE(page.OnInitPage());
    CListCtrl& runs = page.Runs();
    ASSERT_EQ(runs.GetItemCount(), 3);

    // Reads the order from the item data, which keeps the run's index wherever sorting moves the
    // row.
    const auto order = [&] {
        std::vector<DWORD_PTR> runsShown;
        for (int i = 0; i < runs.GetItemCount(); ++i)
            runsShown.push_back(runs.GetItemData(i));
        return runsShown;
    };
    page.SortByColumn(1);
    // Rates 9, 3 and -1 belong to runs 1, 0 and 2; the top row therefore shows "(6)", the value of
    // run 1.
    const std::vector<DWORD_PTR> byProfit{1, 0, 2};
    EXPECT_EQ(order(), byProfit);
    EXPECT_EQ(runs.GetItemText(0, 0), "(6)");
    // A sort that switched direction on each click would give 2, 0, 1 here.
    page.SortByColumn(1);
    EXPECT_EQ(order(), byProfit);

    page.DestroyWindow();
    parent.DestroyWindow();
    calc.Settings().header.formula = nullptr;
    kx::DeleteFilePath(ExchSettingsFilePath());
}

}  // namespace
