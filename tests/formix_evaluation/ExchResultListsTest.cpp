/*
 * Checks the list controls that present evaluation results: trades, per-stock summaries, runs and
 * batch candidates. The tests build small results by hand, fill a real report-style list in a
 * parent window and read back cell texts, item data, column widths and check marks. The fixture
 * makes both windows before a test and destroys them afterwards. Column set-up comes before
 * filling, and the run list also depends on the process-wide run state.
 */
#include "ExchBatchCalc.h"
#include "ExchCalcMain.h"
#include "ExchResultLists.h"

#include <Expression.h>
#include <MarketRecords.h>
#include <Value.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/Picture.h>

#include <GuiTestSupport.h>

#include <kxplat/WindowDc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Exactly six bytes are copied into the code field, so the text passed in must have at least six
// characters. The full text also serves as the stock's name.
ExchStockResult Stock(const char* code, std::vector<ExchTradeRecord> trades)
{
    ExchStockResult stock;
    std::memcpy(stock.code, code, 6);
    stock.name = code;
    stock.trades = std::move(trades);
    return stock;
}

// A list in a window, read back row by row.
class ExchResultListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 520, 260)));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 520, 260), &parent, 1104));
    }
    void TearDown() override
    {
        // The list goes before its parent, because destroying a parent window destroys its
        // children too.
        list.DestroyWindow();
        parent.DestroyWindow();
        // A calculation saves its settings, and one local to a test is already gone when TearDown
        // runs. Deleting the file here keeps those settings out of the next test.
        kx::DeleteFilePath(ExchSettingsFilePath());
    }

    std::vector<std::string> Row(int row, int columns) const
    {
        std::vector<std::string> texts;
        for (int column = 0; column < columns; ++column)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
    // Counts columns up to the first one without a positive width, so a hidden column would end
    // the count early. The limit of 300 ends the loop even if the control reports a width for
    // every index.
    int ColumnCount() const
    {
        int count = 0;
        while (count < 300 && list.GetColumnWidth(count) > 0)
            ++count;
        return count;
    }

    kxtest::LoggingWnd parent;
    CListCtrl list;
};

TEST_F(ExchResultListsTest, TradesOfOneStockInBookingOrderOfAllByDate)
{
    ExchRunResults results;
    // The fields are kind, date, price, shares, profit and holding bars. The dates of the two
    // stocks are interleaved on purpose: 000001 trades both before and after 600000.
    results.stocks.push_back(Stock("600000", {{kTradeBuy, 20240105, 10.0, 1000, 0.0, 3},
                                              {kTradeTakeProfit, 20240110, 11.5, 1000, 1480.25, 3}}));
    results.stocks.push_back(Stock("000001", {{kTradeBuy, 20240103, 8.0, 500, 0.0, 9},
                                              {kTradeForcedClose, 20240112, 7.0, 500, -512.0, 9}}));
    SetupTradeListColumns(list);
    SetupTradeListColumns(list);  // a second set-up starts from an empty list
    EXPECT_EQ(ColumnCount(), 6);

    // An index of 0 or more picks one stock and keeps its trades in stored order. A buy has no
    // profit yet, so its last cell is empty rather than 0.00.
    FillTradeList(list, results, 0);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Row(0, 6), (std::vector<std::string>{"20240105", "600000", "买入", "10.00", "1000", ""}));
    EXPECT_EQ(Row(1, 6), (std::vector<std::string>{"20240110", "600000", "止赢", "11.50", "1000", "1480.25"}));

    // Index -1 merges the trades of both stocks. Listing them stock by stock would give 0105,
    // 0110, 0103, 0112, so the date check below holds only if the merged rows are sorted.
    FillTradeList(list, results, -1);
    ASSERT_EQ(list.GetItemCount(), 4);
    const uint32_t dates[] = {20240103, 20240105, 20240110, 20240112};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list.GetItemData(row), dates[row]);
    EXPECT_EQ(Row(3, 6), (std::vector<std::string>{"20240112", "000001", "平仓", "7.00", "500", "-512.00"}));
    // The whole date shows beside its mark, in a column of at least 80 pixels.
    CClientDC dc(&list);
    // Text is measured in the font currently selected into the device context, so the list's own
    // font has to be selected first. The old one is put back before the context is released.
    CFont* old = dc.SelectObject(list.GetFont());
    const int dateText = dc.GetTextExtent("20240112").cx;
    dc.SelectObject(old);
    EXPECT_GE(list.GetColumnWidth(0), std::max(80, dateText + 16 + 16));

    FillTradeList(list, results, 2);  // no such stock
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ExchResultListsTest, StockSummariesFollowTheWholeMarketRow)
{
    ExchRunResults results;
    results.summary.profitRate = 12.345;
    results.summary.trades = 3;
    ExchSummary stock{};
    const StockCode code{0x1100, {'6', '0', '0', '0', '0', '0'}};
    // A stock's summary keeps its StockCode, the market type and six characters, in the eight
    // bytes starting at this field. The list takes the text 600000 of row 1 from there.
    std::memcpy(&stock.stock, &code, 8);
    stock.netProfit = -1.0;
    stock.winRate = 50.0;
    stock.trades = 2;
    results.stockSummaries.push_back(stock);
    SetupStockSummaryListColumns(list);
    FillStockSummaryList(list, results);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Row(0, 6), (std::vector<std::string>{"全市场", "12.35%", "0.00%", "0.00%", "3次", "0.00%"}));
    EXPECT_EQ(Row(1, 6), (std::vector<std::string>{"600000", "0.00%", "0.00%", "50.00%", "2次", "0.00%"}));
    // The whole-market row is the one marked after filling.
    EXPECT_EQ(list.GetSelectionMark(), 0);
    const auto shot = kxtest::CaptureWindow(parent.m_hWnd);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(KxSavePictureFile(shot->bitmap, (kx::GetProgramFolder() + "system-test-stock-list.png").c_str(),
                                  KxPictureFormat::Png));
}

TEST_F(ExchResultListsTest, RunListFillsOnlyWithoutARunInProgress)
{
    CExpression formula;
    formula.SetName("MA");
    formula.AddParam("N", new CNumericValue);
    CExchCalcMain calc;
    calc.Settings() = ExchSettingsSet{};
    // The settings only borrow this pointer. The formula is declared before calc and is therefore
    // destroyed after it.
    calc.Settings().header.formula = &formula;
    ExchRun* run = calc.CreateRun(-1);
    ASSERT_NE(run, nullptr);
    run->combinationIndex = 7;
    // One value for the single parameter N, which the first column shows as (5.5).
    run->values = {5.5};
    run->results.summary.winRate = 40.0;
    calc.SetupRunListColumns(list, nullptr);
    EXPECT_EQ(ColumnCount(), 6);
    EXPECT_EQ(list.GetColumnWidth(0), 100);

    // While the state is 1, filling returns 0 and adds no rows. With -1 the same call lists the
    // one run created above.
    ExchRunState::Set(1);
    EXPECT_EQ(calc.FillRunList(list), 0);
    EXPECT_EQ(list.GetItemCount(), 0);
    ExchRunState::Set(-1);
    EXPECT_EQ(calc.FillRunList(list), 1);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(Row(0, 6), (std::vector<std::string>{"(5.5)", "0.00%", "0.00%", "40.00%", "0次", "0.00%"}));
    // The item data carries the combination index, so a row can be traced to its run without
    // relying on its position.
    EXPECT_EQ(list.GetItemData(0), 7u);
    calc.Settings().header.formula = nullptr;
}

TEST_F(ExchResultListsTest, BatchListChecksAndCollectsCandidates)
{
    CExpression formulas[3];
    const char* names[] = {"A", "B", "C"};
    std::vector<ExchFormulaListEntry> entries;
    for (int i = 0; i < 3; ++i) {
        formulas[i].SetName(names[i]);
        entries.push_back({0, &formulas[i]});
    }
    entries.push_back({0x10, &formulas[0]});  // a folder
    entries.push_back({0, nullptr});
    CExchBatchCalc batch;
    batch.SetFormulas(entries);
    // Five entries go in. The one flagged 0x10 and the one with a null formula are dropped, which
    // leaves three.
    EXPECT_EQ(batch.candidates.size(), 3u);

    // Attaching the list creates its seven columns and turns on the check boxes, so it comes
    // before filling and checking.
    batch.SetListCtrl(&list);
    EXPECT_EQ(ColumnCount(), 7);
    EXPECT_NE(list.GetExtendedStyle() & LVS_EX_CHECKBOXES, 0u);
    batch.FillList(list);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(Row(2, 2), (std::vector<std::string>{"C", ""}));  // no best run kept yet

    CExchBatchCalc::CheckAll(list, true);
    // Unchecking the middle row shows that collecting goes by each row's own mark and keeps row
    // order: formulas 0 and 2 remain.
    list.SetCheck(1, FALSE);
    batch.CollectChecked(list);
    EXPECT_EQ(batch.checked, (std::vector<CExpression*>{&formulas[0], &formulas[2]}));
}

}  // namespace
