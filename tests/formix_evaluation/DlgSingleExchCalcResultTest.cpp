/*
 * Shows a prepared calculation run in the result window and checks its title, report, lists, tabs
 * and layout. The fixture builds a calculation with one system, MakeRun fills a run with invented
 * trades and derives the summaries from them, and Open creates the window and ties it to that
 * calculation. Show(0) then displays the run. User actions are imitated by setting the control's
 * state and sending the matching notice. The last test runs without a calculation and expects the
 * window to refuse.
 */
#include "DlgSingleExchCalcResult.h"
#include "ExchCalcMain.h"

#include <Expression.h>
#include <MarketRecords.h>
#include <Value.h>

#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/TabCtrl.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A run of a MACD trading system over stocks 600000, 600001, ... with one
// winning or losing trade each.
class DlgSingleExchCalcResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ExchGlobals() = ExchProcessValues{};
        ExchGlobals().beginDate = 20240102;
        ExchGlobals().endDate = 20241231;
        formula.SetName("MACD");
        formula.SetKind(CExpression::kSystem);
        for (const auto& [name, value] : {std::pair{"SHORT", 12.0}, std::pair{"LONG", 26.5}}) {
            auto* param = new CNumericValue;
            param->SetValue(value);
            formula.AddParam(name, param);
        }
        // The calculation sits in an optional so that TearDown can end it at a chosen moment,
        // after the window that holds its address.
        calc.emplace();
        calc->Settings() = ExchSettingsSet{};
        calc->Settings().header.formula = &formula;
    }
    void TearDown() override
    {
        if (window && ::IsWindow(window->m_hWnd))
            window->DestroyWindow();
        window.reset();
        // The calculation lets go of the formula before it ends; the formula itself is a member of
        // the fixture and lives on.
        calc->Settings().header.formula = nullptr;
        calc.reset();
        kx::DeleteFilePath(ExchSettingsFilePath());
    }

    void MakeRun(int stockCount)
    {
        ExchRun* run = calc->CreateRun(-1);
        ASSERT_NE(run, nullptr);
        // The values follow the order in which the parameters were added: SHORT, then LONG.
        run->values = {12.0, 26.5};
        for (int i = 0; i < stockCount; ++i) {
            auto& info = stocks.emplace_back(std::make_unique<StockCodeInfo>());
            info->code.marketType = 0x1101;
            // Adding to 600000 keeps the code at six digits, which the two six-byte copies rely
            // on.
            const std::string code = std::to_string(600000 + i);
            std::memcpy(info->code.code, code.data(), 6);
            calc->Settings().test.stocks.push_back(info.get());
            ExchStockResult stock;
            stock.Reset(100000.0);
            stock.marketType = 0x1101;
            std::memcpy(stock.code, code.data(), 6);
            stock.name = code;
            stock.bars = 240;
            stock.firstClose = 10.0;
            stock.lastClose = 10.0 + i;
            // Every third stock loses. For i = 2 the exit is 9.5 and the result (9.5 - 10) x 1000
            // = -500; for i = 3 it is 11.75 and the result 1750.
            const double exit = i % 3 == 2 ? 9.5 : 11.0 + i * 0.25;
            stock.trades = {{kTradeBuy, 20240301, 10.0, 1000, 0.0, 12},
                            {kTradeSellSignal, 20240320, exit, 1000, (exit - 10.0) * 1000, 12}};
            run->results.stocks.push_back(stock);
            // The summary is computed from the finished trades, so this has to come after they are
            // filled in.
            run->results.stockSummaries.push_back(ComputeStockSummary(stock, CurrentStatisticsContext()));
        }
        // The run's summary is built from the stock summaries, so it waits until the loop has
        // added them all.
        run->results.summary = ComputeRunSummary(run->results.stockSummaries, false);
    }
    void Open()
    {
        // The constructor already creates the window, so there is no separate Create call as with
        // a plain dialog.
        window = std::make_unique<CDlgSingleExchCalcResult>(nullptr);
        ASSERT_TRUE(::IsWindow(window->m_hWnd));
        ASSERT_EQ(window->Initialise(&*calc, 0), 0);
    }
    void Notify(UINT id, UINT code)
    {
        // Only the common header is sent. A handler that read the longer structure of a list click
        // would read past it, so the clicked row has to come from the list's selection mark.
        NMHDR header;
        header.hwndFrom = window->GetDlgItem(id)->m_hWnd;
        header.idFrom = id;
        header.code = code;
        window->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
    }
    std::string ReportText() const
    {
        std::string text;
        window->Report().GetWindowText(text);
        return text;
    }
    std::string Title() const
    {
        std::string text;
        window->GetWindowText(text);
        return text;
    }
    CRect ClientRectOf(CWnd& control) const
    {
        CRect rect;
        control.GetWindowRect(&rect);
        // Both window rectangles are brought into client coordinates, so that the layout can be
        // compared with the client area.
        window->ScreenToClient(&rect);
        return rect;
    }

    CExpression formula;
    std::optional<CExchCalcMain> calc;
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
    std::unique_ptr<CDlgSingleExchCalcResult> window;
};

TEST_F(DlgSingleExchCalcResultTest, ShowsARunTabByTab)
{
    MakeRun(12);
    Open();
    window->Show(0);
    // The values are written without needless decimals: 12.0 becomes 12, while 26.5 stays.
    EXPECT_EQ(Title(), "交易系统-MACD(12,26.5)-评测结果");
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_NE(ReportText().find("系统测试摘要"), std::string::npos);
    EXPECT_NE(ReportText().find("共12支"), std::string::npos);
    CListCtrl& stocksList = window->StockList();
    // Twelve stocks give thirteen rows, since row 0 stands for the whole market.
    ASSERT_EQ(stocksList.GetItemCount(), 13);
    EXPECT_EQ(stocksList.GetItemText(0, 0), "全市场");
    EXPECT_EQ(stocksList.GetItemText(12, 0), "600011");
    EXPECT_TRUE(stocksList.IsWindowVisible());
    const CRect lower = ClientRectOf(stocksList);
    // The report ends 10 pixels above the stock list.
    EXPECT_EQ(ClientRectOf(window->Report()).bottom, lower.top - 10);

    // A stock row, then the trades tab: its trades replace the report.
    stocksList.SetSelectionMark(3);
    Notify(CDlgSingleExchCalcResult::kStocks, NM_CLICK);
    EXPECT_NE(ReportText().find("600002"), std::string::npos);
    // SetCurSel does not send TCN_SELCHANGE, so the notice is sent by hand.
    window->Tabs().SetCurSel(CDlgSingleExchCalcResult::kTradesTab);
    Notify(CDlgSingleExchCalcResult::kTabs, TCN_SELCHANGE);
    EXPECT_FALSE(window->Report().IsWindowVisible());
    ASSERT_EQ(window->TradeList().GetItemCount(), 2);
    EXPECT_EQ(window->TradeList().GetItemText(1, 5), "-500.00");
    window->Tabs().SetCurSel(CDlgSingleExchCalcResult::kNoticeTab);
    Notify(CDlgSingleExchCalcResult::kTabs, TCN_SELCHANGE);
    EXPECT_TRUE(window->Report().IsWindowVisible());
    EXPECT_NE(ReportText().find("本测试结果仅供参考，风险自担！"), std::string::npos);

    // A run that is gone changes nothing; closing only hides.
    window->Show(7);
    // The notice tab is still selected, so the failed call did not reset the view.
    EXPECT_EQ(window->Tabs().GetCurSel(), CDlgSingleExchCalcResult::kNoticeTab);
    window->SendMessage(WM_COMMAND, CDlgSingleExchCalcResult::kClose, 0);
    EXPECT_FALSE(window->IsWindowVisible());
    // The window still exists after closing and could be shown again.
    EXPECT_TRUE(::IsWindow(window->m_hWnd));
}

TEST_F(DlgSingleExchCalcResultTest, OneStockHasNoLowerList)
{
    MakeRun(1);
    Open();
    window->Show(0);
    EXPECT_FALSE(window->StockList().IsWindowVisible());
    CRect client;
    window->GetClientRect(&client);
    // Without the lower list the report takes over its space, down to 5 pixels above the bottom
    // edge.
    EXPECT_EQ(ClientRectOf(window->Report()).bottom, client.bottom - 5);
    EXPECT_NE(ReportText().find("共1支"), std::string::npos);  // the whole run's row
}

TEST_F(DlgSingleExchCalcResultTest, Picture)
{
    MakeRun(12);
    Open();
    window->Show(0);
    window->CenterWindow();
    KxPumpMessagesUntil([] { return false; }, 100);
    const auto shot = kxtest::CaptureWindow(window->m_hWnd);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(KxSavePictureFile(shot->bitmap, (kx::GetProgramFolder() + "single-result.png").c_str(),
                                  KxPictureFormat::Png));
}

TEST(DlgSingleExchCalcResultWithoutCalculation, InitialiseRefuses)
{
    // This test does not use the fixture, and the refusal depends on there being no current
    // calculation, so that is checked first.
    ASSERT_EQ(CurrentExchCalc(), nullptr);
    CDlgSingleExchCalcResult window(nullptr);
    EXPECT_EQ(window.Initialise(nullptr, 0), -1);
    // The constructor created a window even though Initialise refused, so it is destroyed here
    // before the object goes.
    window.DestroyWindow();
}

}  // namespace
