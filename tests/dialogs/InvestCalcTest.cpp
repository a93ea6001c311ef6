// The stock calculator: its arithmetic, and the modeless window with the
// fee settings it keeps in the application profile.
#include "DialogTestSupport.h"
#include "DlgInvestCalc.h"
#include "GuiTestSupport.h"

#include <kxplat/ComboBox.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The rate is per thousand and is charged on both trades. For 1000 shares at 10 and 11 with 5.5,
// buying costs 10000 + 55 = 10055 and selling returns 11000 - 60.5 = 10939.5. The fees add up to
// 115.5 and the profit is 884.5, or 8.80% of the 10055. Break-even is 10055 / (1000 * 0.9945) =
// 10.111.
TEST(InvestCalcTest, TradesAndExRightsCalculate)
{
    // The second row shows the minimum fee: 1000 * 5.5 per thousand is 5.5, below the minimum of
    // 10, so 10 is charged on each side and break-even becomes (1010 + 10) / 100 = 10.2.
    struct Case {
        // A rate of 1000 per thousand takes the whole sale. The divisor 1 - rate is then zero, and
        // break-even is expected as "0.000" instead of the result of a division.
        InvestInputs in;
        // The results are texts, so rounding and blanks are compared too. The ex-rights price of
        // the last row is (10 - 0.5 + 0.2 * 5) / (1 + 0.3 + 0.2) = 7.
        InvestResults out;
    } cases[] = {
        {{1000, "5.5", 10, 10, 11}, {"10.111", "10055.000", "10939.500", "115.500", "884.500", "8.80%", "0.000"}},
        {{100, "5.5", 10, 10, 10}, {"10.200", "1010.000", "990.000", "20.000", "-20.000", "-1.98%", "0.000"}},
        {{1000, "10", 0, 10, 10}, {"10.202", "10100.000", "9900.000", "200.000", "-200.000", "-1.98%", "0.000"}},
        // No shares, or a price missing: no trade, no fee, no loss.
        {{0, "5.5", 10, 10, 11}, {"", "", "", "", "", "", "0.000"}},
        {{0, "5.5", 10, 0, 0}, {"", "", "", "", "", "", "0.000"}},
        {{100, "5.5", 10, 10, 0}, {"10.200", "1010.000", "", "", "", "", "0.000"}},
        {{100, "5.5", 10, 0, 11}, {"", "", "1090.000", "", "", "", "0.000"}},
        {{100, "1000", 0, 10, 10, 0.3f, 0.2f, 0.5f, 5, 10}, {"0.000", "2000.000", "0.000", "2000.000", "-2000.000",
                                                              "-100.00%", "7.000"}},
    };
    for (const Case& c : cases) {
        const InvestResults got = CalculateInvestment(c.in);
        EXPECT_EQ(got.breakEven, c.out.breakEven) << c.in.quantity << " " << c.in.feeRate;
        EXPECT_EQ(got.invested, c.out.invested) << c.in.quantity;
        EXPECT_EQ(got.returned, c.out.returned) << c.in.quantity;
        EXPECT_EQ(got.totalFee, c.out.totalFee) << c.in.quantity;
        EXPECT_EQ(got.profit, c.out.profit) << c.in.quantity;
        EXPECT_EQ(got.profitRate, c.out.profitRate) << c.in.quantity;
        EXPECT_EQ(got.exRights, c.out.exRights) << c.in.quantity;
    }
}

// Runs the window against a settings file of its own that is removed before each test, so the
// first opening shows the built-in defaults.
class InvestCalcWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CWinApp>("Quillon");
        profile = kx::GetProgramFolder() + "InvestCalc.ini";
        // std::remove knows nothing of the platform layer's paths, so the name is turned into a
        // native one first.
        std::remove(kx::ResolveNativePath(profile).c_str());
        // A heap copy, following the MFC convention that m_pszProfileName holds an allocated
        // string; profile keeps its own for reading the file back.
        app->m_pszProfileName = strdup(profile.c_str());
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 800, 600)));
    }
    void TearDown() override
    {
        // Covers a test that stopped early with the calculator open. It goes before its owner, and
        // the application object last.
        if (slot)
            slot->DestroyWindow();
        owner.DestroyWindow();
        app.reset();
    }
    void Type(UINT id, const char* text) { slot->SetDlgItemText(int(id), text); }
    std::string Text(UINT id)
    {
        std::string text;
        slot->GetDlgItemText(int(id), text);
        return text;
    }

    std::unique_ptr<CWinApp> app;
    std::string profile;
    kxtest::LoggingWnd owner;
    // Filled by the window when it is created and null again once it has closed, so Type and Text
    // may be used in between and not after.
    CDlgInvestCalc* slot = nullptr;
};

TEST_F(InvestCalcWindowTest, TypedInputCalculatesAndTheFeeSettingsSurviveClosing)
{
    new CDlgInvestCalc(&owner, &slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(Text(10232), "5.5");
    EXPECT_EQ(Text(10243), "10");
    // The trade of the first table row together with the ex-rights figures of the last, so the
    // results expected here are 10055, 8.80%, 10.111 and 7.
    Type(10231, "1000");
    Type(10233, "10");
    Type(10234, "11");
    Type(10241, "10");
    Type(10238, "0.5");
    Type(10237, "0.3");
    Type(10239, "0.2");
    Type(10240, "5");
    slot->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Text(10236), "10055.000");
    EXPECT_EQ(Text(10046), "8.80%");
    EXPECT_EQ(Text(10235), "10.111");
    EXPECT_EQ(Text(10242), "7.000");
    dialogtest::SaveWindowPicture(slot->m_hWnd, "stock-calculator.png");

    int launches = 0;
    // The launcher is shared by all calculator windows. It is swapped for a counter, so the press
    // starts no program, and is put back right after it.
    const auto saved = CDlgInvestCalc::CalculatorLauncher();
    CDlgInvestCalc::CalculatorLauncher() = [&] { ++launches; };
    slot->SendMessage(WM_COMMAND, 10322, 0);
    CDlgInvestCalc::CalculatorLauncher() = saved;
    EXPECT_EQ(launches, 1);

    slot->SendMessage(WM_COMMAND, 10301, 0);  // reset keeps the code and the rate
    EXPECT_EQ(Text(10231), "0");
    EXPECT_EQ(Text(10236), "") << "no trade, nothing invested";

    Type(10232, "6.5");
    Type(10243, "5");
    // The new fee settings are saved on closing, although OK was not pressed after they were
    // typed.
    slot->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(slot, nullptr);
    char minimum[32] = {};
    // Reads the file directly with an empty default, so a missing entry cannot pass for a saved
    // one.
    GetPrivateProfileString(CDlgInvestCalc::kProfileSection, "MinPound", "", minimum, sizeof minimum, profile.c_str());
    // The file holds three decimals, while the reopened window shows the same value as plain "5".
    EXPECT_STREQ(minimum, "5.000");

    new CDlgInvestCalc(&owner, &slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(Text(10232), "6.5");
    EXPECT_EQ(Text(10243), "5");
    EXPECT_EQ(Text(10231), "0");
}

}  // namespace
