/*
 * Checks the page that picks stocks, capital model and fees, from its first display to what it
 * stores in the calculation's settings. Stock lookups travel as messages to a host window, which
 * answers from a list the test fills; drops and group choices reach the page as messages too.
 * Leaving forward is the step that validates and stores, so the tests compare settings and the
 * process-wide fee rate after OnKillActive. Stocks are owned by the fixture and passed around as
 * plain pointers.
 */
#include "ExchModelPage.h"

#include "EvaluationResources.h"
#include "ExchCalcMain.h"

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers stock lookups (19) from its known stocks.
class StockHost : public kxtest::LoggingWnd {
public:
    std::vector<StockCodeInfo*> known;

protected:
    // The answer is the stock's address as an integer, still owned by the test, or 0 for an
    // unknown code. Other messages and other codes go on to the base window.
    LRESULT WindowProc(UINT message, WPARAM code, LPARAM argument) override
    {
        if (message != g_msgCompileData || code != 19)
            return LoggingWnd::WindowProc(message, code, argument);
        const auto& wanted = *reinterpret_cast<const StockCode*>(argument);
        for (StockCodeInfo* stock : known)
            if (stock->code == wanted)
                return reinterpret_cast<LRESULT>(stock);
        return 0;
    }
};

class ExchModelPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEvaluationResources();
        ExchRunState::Set(-1);
        ExchGlobals() = ExchProcessValues{};
        CurrentExchCalc() = &calc;
        ASSERT_TRUE(host.CreateAt(CRect(0, 0, 10, 10)));
        // The host window must exist by now, because its handle is what the calculation is given.
        calc.SetHostWindow(host.m_hWnd);
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 600, 400)));
    }
    void TearDown() override
    {
        page.DestroyWindow();
        parent.DestroyWindow();
        host.DestroyWindow();
        // The selection holds plain pointers to the fixture's stocks, so it is emptied before they
        // go.
        calc.Settings().test.stocks.clear();
        kx::DeleteFilePath(ExchSettingsFilePath());
    }
    // Kept out of SetUp because the page looks up its first stock while opening: a test must fill
    // host.known before this call. A failed assertion here leaves only this helper, not the test.
    void Open()
    {
        ASSERT_TRUE(page.Create(CExchModelPage::IDD, &parent));
        ASSERT_TRUE(page.OnInitPage());
    }
    // Each stock has its own allocation, so the pointers returned stay valid while the vector
    // grows. The code must have at least six characters, since six are copied whatever its length.
    StockCodeInfo* Stock(const char* code, uint16_t market, const char* name)
    {
        auto& stock = owned.emplace_back(std::make_unique<StockCodeInfo>());
        stock->code.marketType = market;
        std::memcpy(stock->code.code, code, 6);
        std::strncpy(stock->name, name, sizeof stock->name);
        return stock.get();
    }
    // The record can live on the stack because SendMessage returns only after the page has handled
    // it. The result is 0 for a known stock, even a duplicate, and -1 for one the host does not
    // know.
    LRESULT Drop(const StockCodeInfo* stock)
    {
        DragDataRecord record;
        record.stock = stock->code;
        return page.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
    }
    // Reads the control's own style bit. IsWindowVisible would also depend on whether the parent
    // windows are visible.
    bool Shown(UINT id) { return (page.GetDlgItem(int(id))->GetStyle() & WS_VISIBLE) != 0; }
    std::string Text(UINT id)
    {
        std::string text;
        page.GetDlgItemText(int(id), text);
        return text;
    }

    std::vector<std::unique_ptr<StockCodeInfo>> owned;
    CExchCalcMain calc;
    StockHost host;
    kxtest::LoggingWnd parent;
    CExchModelPage page{nullptr};
    std::vector<std::string> shown;
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    }};
};

TEST_F(ExchModelPageTest, EmptyListWithoutTheFirstStockIsRefused)
{
    Open();
    EXPECT_EQ(page.List().GetItemCount(), 0);
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kBack), 1);  // backward stores nothing
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kNext), 0);
    // The single message also shows that going back raised none.
    EXPECT_EQ(shown, std::vector<std::string>{"股票不能为空"});
}

TEST_F(ExchModelPageTest, TestStocksByCode)
{
    StockCodeInfo* shoreBank = Stock("000001", 0x1201, "屏岸银行");
    StockCodeInfo* index = Stock("000001", 0x1101, "上证指数");
    StockCodeInfo* sampleB = Stock("000002", 0x1201, "旺康Ａ");
    host.known = {shoreBank, index, sampleB};
    Open();
    // The page starts with 000001 of market 0x1201, although the host also knows an index with the
    // same digits.
    ASSERT_EQ(page.Stocks(), std::vector<StockCodeInfo*>{shoreBank});
    EXPECT_EQ(page.List().GetItemText(0, 0), "000001");

    // Duplicates are judged by the six digits alone, so market 0x1101 does not make this a
    // different stock. Since the result is 0 either way, only the message tells a refusal from an
    // addition.
    EXPECT_EQ(Drop(index), 0);  // another market, the same code
    EXPECT_EQ(shown, std::vector<std::string>{"已包含股票000001."});
    EXPECT_EQ(Drop(sampleB), 0);
    EXPECT_EQ(page.List().GetItemText(1, 1), "旺康Ａ");
    EXPECT_EQ(Drop(Stock("600000", 0x1101, "蒲帆银行")), -1);  // unknown to the host

    // Deleting the last row selects the one before it.
    page.RemoveStock(1);
    EXPECT_EQ(page.Stocks(), std::vector<StockCodeInfo*>{shoreBank});
    EXPECT_EQ(page.List().GetNextItem(-1, LVNI_SELECTED), 0);

    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kNext), 1);
    EXPECT_EQ(calc.Settings().test.stocks, std::vector<StockCodeInfo*>{shoreBank});
    EXPECT_EQ(calc.Settings().test.capital, 100000.0);
}

TEST_F(ExchModelPageTest, ModelAndRankingControls)
{
    Open();
    EXPECT_FALSE(Shown(CExchModelPage::kMaxHeld));
    // Setting a check mark sends no notification, so a click is imitated in full: clear the old
    // button, check the new one, then send the command that the page reacts to.
    page.CheckDlgButton(CExchModelPage::kPerStock, BST_UNCHECKED);
    page.CheckDlgButton(CExchModelPage::kWholeMarket, BST_CHECKED);
    page.SendMessage(WM_COMMAND, CExchModelPage::kWholeMarket, 0);
    EXPECT_EQ(Text(CExchModelPage::kCapitalLabel), "全部股票共投入资金:");
    EXPECT_TRUE(Shown(CExchModelPage::kMaxHeld));
    EXPECT_TRUE(Shown(CExchModelPage::kMaxBuys));
    EXPECT_EQ(Text(CExchModelPage::kFee), "0.0035") << "the default fee rate";

    // A cancelled indicator pick falls back to random buying.
    page.pickIndicator = [](CWnd*) { return nullptr; };
    page.CheckDlgButton(CExchModelPage::kRandom, BST_UNCHECKED);
    page.CheckDlgButton(CExchModelPage::kByIndicator, BST_CHECKED);
    page.SendMessage(WM_COMMAND, CExchModelPage::kByIndicator, 0);
    EXPECT_EQ(page.IsDlgButtonChecked(CExchModelPage::kRandom), UINT(BST_CHECKED));
    EXPECT_FALSE(Shown(CExchModelPage::kDescending));
}

// A typed number its field cannot hold is refused with a message; nothing of
// the page is stored, neither the record nor the process-wide fee rate.
TEST_F(ExchModelPageTest, NumbersOutOfTheirRangeAreRefusedAndNothingIsStored)
{
    host.known = {Stock("000001", 0x1201, "屏岸银行")};
    Open();
    const ExchTestSettings before = calc.Settings().test;
    // The stock counts take the range of a signed 16-bit number, so 32768 is one too many and
    // -40000 too low. The others fail by trailing text, by size (1e400 exceeds a double), by not
    // being a number, or by a second decimal point.
    const struct {
        UINT edit;
        const char* text;
    } refused[] = {
        {CExchModelPage::kMaxHeld, "32768"},   {CExchModelPage::kMaxHeld, "-40000"},
        {CExchModelPage::kMaxHeld, "12只"},    {CExchModelPage::kMaxBuys, "1e9"},
        {CExchModelPage::kCapital, "1e400"},   {CExchModelPage::kCapital, "十万"},
        {CExchModelPage::kFee, "nan"},         {CExchModelPage::kFee, "0.1.2"},
    };
    for (const auto& input : refused) {
        SCOPED_TRACE(input.text);
        const std::string kept = Text(input.edit);
        page.SetDlgItemText(int(input.edit), input.text);
        // Capital gets a valid new value whenever another field is under test. If the page stored
        // fields one by one before finding the bad one, capital would read 500 afterwards instead
        // of its old value.
        page.SetDlgItemText(CExchModelPage::kCapital, input.edit == CExchModelPage::kCapital ? input.text : "500");
        shown.clear();
        EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kNext), 0);
        EXPECT_EQ(shown, std::vector<std::string>{"请输入有效的数值!"});
        EXPECT_EQ(calc.Settings().test.capital, before.capital);
        EXPECT_EQ(calc.Settings().test.maxHeldStocks, before.maxHeldStocks);
        EXPECT_EQ(calc.Settings().test.maxBuysPerBar, before.maxBuysPerBar);
        EXPECT_EQ(ExchGlobals().feeRate, 0.0035);
        // Puts the good text back, so that the next case has just one bad field.
        page.SetDlgItemText(int(input.edit), kept.c_str());
    }

    // Blanks around a number and an exponent are read whole.
    page.SetDlgItemText(CExchModelPage::kCapital, " 1e6 ");
    // The lowest value that still fits; one less would be refused.
    page.SetDlgItemText(CExchModelPage::kMaxHeld, "-32768");
    page.SetDlgItemText(CExchModelPage::kFee, "0.002");
    EXPECT_EQ(page.OnKillActive(CPageBaseDialog::kNext), 1);
    EXPECT_EQ(calc.Settings().test.capital, 1e6);
    EXPECT_EQ(calc.Settings().test.maxHeldStocks, -32768);
    EXPECT_EQ(ExchGlobals().feeRate, 0.002);
}

// The range dialog hands its choice as the selection's range list; the page
// shows the groups and answers them back.
TEST_F(ExchModelPageTest, TestGroupsComeAsTheRangeDialogsList)
{
    Open();
    const RangeList chosen = {{"上证A股", 0x1101}, {"自选股", -1}};
    EXPECT_EQ(page.SendMessage(g_msgCompileData, CExchModelPage::kSetGroups, reinterpret_cast<LPARAM>(&chosen)), 1);
    // The names are joined by a comma in the order of the list.
    EXPECT_EQ(Text(CExchModelPage::kGroupNames), "上证A股,自选股");
    // The answer is the address of a range list carried in the message result, so it is checked
    // for null and for its size before an entry is read.
    const auto* back = reinterpret_cast<const RangeList*>(page.SendMessage(g_msgCompileData, CExchModelPage::kGetGroups, 0));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].rangeCode, -1);
}

}  // namespace
