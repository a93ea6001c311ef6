// The futures calculator: its arithmetic, the fee table file and the dialog.
#include "DialogTestSupport.h"
#include "DlgFuturesCalc.h"
#include "DlgFuturesSetting.h"
#include "GuiTestSupport.h"
#include "ModalLoopDriver.h"

#include <RunLog.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Binary mode keeps the \r\n pairs, which the tests compare exactly. A missing file reads as an
// empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(kx::ResolveNativePath(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything else opens it.
    std::ofstream(kx::ResolveNativePath(path), std::ios::binary) << text;
}

// The run log can already hold reports, so the caller counts before and after and compares the
// difference.
size_t CountReports(const std::string& log)
{
    size_t count = 0;
    for (size_t at = log.find("DlgFuturesSetting"); at != std::string::npos; at = log.find("DlgFuturesSetting", at + 1))
        ++count;
    return count;
}

// Two lots of 10 opened at 3000 and closed at 3100 give amounts of 60000 and 62000, with margins
// of 5%. A fee of 2 with unit 0 is per mille of both amounts: 122000 * 0.002 = 244. With unit 1 it
// is an amount per lot on both sides: 10 * 2 * 2 = 40. A long trade nets 2000 - 244 = 1756, a
// short one -2000 - 244 = -2244.
TEST(FuturesCalcTest, LongShortAndPerLotFees)
{
    FuturesVariety copper{"铜", 5, 2, 0, 0, 10, 0};
    FuturesVariety perLot = copper;
    perLot.fee = 10;
    perLot.feeUnit = 1;
    const FuturesTrade trade{3000, 3100, 2};
    struct Case {
        const FuturesVariety* variety;
        int32_t side;
        // For a long trade the minimum profit price lies 150 above the break-even price and the
        // maximum loss price 60 below it, which is 5% and 2% of 3000. A short trade mirrors both:
        // 2878 - 150 = 2728 and 2878 + 60 = 2938.
        float fee, netProfit, breakEven, minProfitPrice, maxLossPrice;
    } cases[] = {
        {&copper, 0, 244, 1756, 3122, 3272, 3062},
        {&perLot, 0, 40, 1960, 3020, 3170, 2960},
        {&copper, 1, 244, -2244, 2878, 2728, 2938},
    };
    for (const Case& c : cases) {
        const FuturesResult r = CalculateFutures(*c.variety, trade, c.side, 5, 2);
        EXPECT_FLOAT_EQ(r.openAmount, 60000);
        EXPECT_FLOAT_EQ(r.closeAmount, 62000);
        EXPECT_FLOAT_EQ(r.openMargin, 3000);
        EXPECT_FLOAT_EQ(r.closeMargin, 3100);
        EXPECT_FLOAT_EQ(r.fee, c.fee) << c.side;
        EXPECT_FLOAT_EQ(r.netProfit, c.netProfit) << c.side;
        EXPECT_FLOAT_EQ(r.breakEven, c.breakEven) << c.side;
        EXPECT_FLOAT_EQ(r.minProfitPrice, c.minProfitPrice) << c.side;
        EXPECT_FLOAT_EQ(r.maxLossPrice, c.maxLossPrice) << c.side;
    }
    // The rate is the net profit over both margins plus the fee: 1756 / (3000 + 3100 + 244) =
    // 27.68%.
    EXPECT_NEAR(CalculateFutures(copper, trade, 0, 0, 0).profitRate, 27.68f, 0.01f);
    // Zero lots are not refused by the calculation; the break-even price comes out as infinity or
    // NaN, so a caller has to check it before use.
    EXPECT_FALSE(std::isfinite(CalculateFutures(copper, FuturesTrade{3000, 3100, 0}, 0, 0, 0).breakEven));
}

TEST(FuturesCalcTest, TheFeeFileSkipsShortEntriesAndIsWrittenBackInItsForm)
{
    const std::string path = kx::GetProgramFolder() + "FuturesCalc.ini";
    // An entry needs six fields. 坏 has five and is skipped with a report; 空 has no value and is
    // skipped without one, so the log gains exactly one report. 豆 thus ends up at index 1.
    WriteAll(path, "[futures]\r\n铜=5;2;10;0;1;0\r\n坏=5;2;10;0;1\r\n空=\r\n豆=8;10;10;1;0.5;1\r\n"
                   "[system]\r\nLoss=2.5\r\nminprofit=abc\r\nType=1\r\nMarket=1\r\n");
    const size_t reports = CountReports(ReadAll(GetRunLogPath()));
    {
        FuturesFeeTable table(path);
        ASSERT_EQ(table.Count(), 2);
        EXPECT_EQ(table.At(1)->name, "豆");
        EXPECT_EQ(table.At(1)->feeUnit, 1);
        EXPECT_FLOAT_EQ(table.m_maxLoss, 2.5f);
        // Text that is no number reads as 0 and does not keep the rest of the section from
        // loading.
        EXPECT_FLOAT_EQ(table.m_minProfit, 0);
        EXPECT_EQ(table.m_side, 1);
        EXPECT_EQ(table.At(2), nullptr);
        table.RemoveAt(0);
    }
    // Read only after the block has ended the table's life, so that log and file are in their
    // final state.
    const std::string log = ReadAll(GetRunLogPath());
    EXPECT_EQ(CountReports(log), reports + 1);
    EXPECT_NE(log.find("5;2;10;0;1"), std::string::npos);
    // The removed variety and both skipped entries are gone, numbers are written with fixed
    // decimals, and T0, which the input did not have, is added as 0.
    EXPECT_EQ(ReadAll(path), "[futures]\r\n豆=8.000;10.000;10.000000;1;0.500;1\r\n"
                             "[system]\r\nLoss=2.500\r\nminprofit=0.000\r\nType=1\r\nMarket=1\r\nT0=0\r\n");
    std::remove(kx::ResolveNativePath(path).c_str());
}

TEST(FuturesCalcTest, TheDialogCalculatesTheChosenVarietyAndRefusesWithoutOne)
{
    const std::string path = kx::GetProgramFolder() + "FuturesDialog.ini";
    WriteAll(path, "[futures]\r\n铜=5;2;10;0;0;0\r\n[system]\r\nMarket=0\r\n");
    dialogtest::MessageBoxRecorder boxes;
    std::string fee, profit, rate;
    {
        CDlgFuturesCalc dialog(nullptr, path);
        kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                       [&] {
                                           dialog.SetDlgItemText(10342, "3000");
                                           dialog.SetDlgItemText(10343, "3100");
                                           dialog.SetDlgItemText(10344, "2");
                                           // OK calculates and leaves the dialog open, so the
                                           // results can be read from its fields and the dialog
                                           // must be ended with Cancel. The inputs are those of
                                           // the long trade above, which gives the same 244 and
                                           // 1756.
                                           dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                           dialog.GetDlgItemText(10327, fee);
                                           dialog.GetDlgItemText(10330, profit);
                                           dialog.GetDlgItemText(10331, rate);
                                           dialogtest::SaveWindowPicture(dialog.m_hWnd, "futures-calculator.png");
                                           // With no variety selected, OK must report the failure
                                           // once and still not close the dialog.
                                           dialog.m_varieties.SetCurSel(-1);
                                           dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                           dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                       });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(fee, "244");
    EXPECT_EQ(profit, "1756");
    EXPECT_EQ(rate, "27.6797");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"计算失败"});
    std::remove(kx::ResolveNativePath(path).c_str());
}

// Only zeros after the decimal point may go: 2.50 becomes 2.5, while 10.00 must keep the zero of
// its 10, and 0.000 must leave one 0 and not an empty string.
TEST(FuturesSettingTest, NumbersShowWithoutTrailingZeros)
{
    struct Case {
        float value;
        int decimals;
        const char* text;
    } cases[] = {{5, 3, "5"}, {0.05f, 3, "0.05"}, {0, 3, "0"}, {10, 2, "10"}, {2.5f, 2, "2.5"}, {12.125f, 3, "12.125"}};
    for (const Case& c : cases)
        EXPECT_EQ(CDlgFuturesSetting::TrimmedNumber(c.value, c.decimals), c.text);
}

// Each test gets a fresh fee file and a table read from it. The table belongs to the fixture and
// the dialog only borrows it, so stored values can be checked after the dialog has ended.
class FuturesSettingDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = kx::GetProgramFolder() + "FuturesSetting.ini";
        WriteAll(path, "[futures]\r\n铜=5;2;10;0;0;0\r\n豆=8;10;10;1;0;0\r\n[system]\r\nLoss=5\r\nminprofit=0.05\r\n");
        table = std::make_unique<FuturesFeeTable>(path);
    }
    void TearDown() override
    {
        // The table ends before its file is removed, so it cannot write the file again afterwards.
        table.reset();
        std::remove(kx::ResolveNativePath(path).c_str());
    }
    // Runs the dialog on the table: act, then OK, then Cancel when still open.
    INT_PTR Run(int current, const std::function<void(CDlgFuturesSetting&)>& act, const char* picture = nullptr)
    {
        CDlgFuturesSetting dialog;
        // Table and current index must be set before DoModal.
        dialog.m_pTable = table.get();
        dialog.m_nCurrent = current;
        kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                       [&] {
                                           act(dialog);
                                           if (picture)
                                               dialogtest::SaveWindowPicture(dialog.m_hWnd, picture);
                                           dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                           // An accepted OK has already closed the dialog. If a
                                           // field was refused it is still open, and without this
                                           // Cancel the modal loop would never end. The result of
                                           // Run thus tells whether OK was accepted.
                                           if (dialog.m_hWnd && dialog.IsWindowVisible())
                                               dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                       });
        return dialog.DoModal();
    }
    static std::string Text(CDlgFuturesSetting& dialog, UINT id)
    {
        std::string text;
        dialog.GetDlgItemText(int(id), text);
        return text;
    }

    std::string path;
    std::unique_ptr<FuturesFeeTable> table;
};

TEST_F(FuturesSettingDialogTest, AddedVarietiesTakeTheShownValuesOnOk)
{
    std::string minProfit, fee;
    EXPECT_EQ(Run(-1,
                  [&](CDlgFuturesSetting& d) {
                      // With a current index of -1 the dialog shows the values of the first
                      // variety, which is why the fee reads 2.
                      minProfit = Text(d, 10039);
                      fee = Text(d, 10037);
                      d.m_names.SetWindowText("铝");
                      // Command 3 adds a variety under the typed name and makes it current, so the
                      // edits below belong to it and not to 铜.
                      d.SendMessage(WM_COMMAND, 3, 0);
                      // Blanks around a number are accepted, and the empty fee below is stored as
                      // 0.
                      d.SetDlgItemText(10036, " 7.5 ");
                      d.SetDlgItemText(10037, "");
                      d.SetDlgItemText(10038, "5");
                  },
                  "futures-fee-table.png"),
              IDOK);
    EXPECT_EQ(minProfit, "0.05");
    EXPECT_EQ(fee, "2");
    ASSERT_EQ(table->Count(), 3);
    EXPECT_EQ(table->At(2)->name, "铝");
    EXPECT_FLOAT_EQ(table->At(2)->marginRate, 7.5f);
    EXPECT_FLOAT_EQ(table->At(2)->fee, 0);
    EXPECT_FLOAT_EQ(table->At(2)->lotSize, 5);
    EXPECT_FLOAT_EQ(table->At(0)->marginRate, 5) << "the first variety keeps its values";
}

// Two refusals in order: adding 铜 again fails during the edits, then OK stops at the negative
// maximum loss. The margin of 6 is valid but must not be stored either, so all fields have to pass
// before anything is written to the table.
TEST_F(FuturesSettingDialogTest, AnInvalidFieldKeepsTheDialogOpenAndStoresNothing)
{
    dialogtest::MessageBoxRecorder boxes;
    EXPECT_EQ(Run(0,
                  [&](CDlgFuturesSetting& d) {
                      d.SetDlgItemText(10036, "6");
                      d.SetDlgItemText(10040, "-1");
                      d.m_names.SetWindowText("铜");
                      d.SendMessage(WM_COMMAND, 3, 0);  // the name is in use
                  }),
              IDCANCEL);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"对不起，此名称已使用!", "不合法的最大止损!"}));
    EXPECT_FLOAT_EQ(table->At(0)->marginRate, 5);
    EXPECT_FLOAT_EQ(table->m_maxLoss, 5);
}

// OK stores the shown fields into the current variety. After a deletion they must therefore be
// reloaded first, or 铜 would take over 豆's margin of 8 and its fee of 10 per lot.
TEST_F(FuturesSettingDialogTest, DeletingShowsTheVarietyThatBecameCurrent)
{
    std::string margin;
    EXPECT_EQ(Run(1,
                  [&](CDlgFuturesSetting& d) {
                      d.SendMessage(WM_COMMAND, 4, 0);  // 豆, the last: 铜 becomes current
                      margin = Text(d, 10036);
                  }),
              IDOK);
    EXPECT_EQ(margin, "5");
    ASSERT_EQ(table->Count(), 1);
    EXPECT_EQ(table->At(0)->name, "铜");
    EXPECT_EQ(table->At(0)->feeUnit, 0) << "豆's per-lot fee did not move over";
    EXPECT_FLOAT_EQ(table->At(0)->fee, 2);
}

}  // namespace
