#include "DlgExchOptimize.h"

#include <DayRecord.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <RegisteredMessages.h>
#include <SeriesValue.h>
#include <Value.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's side: code 66 from rising closes with a buy line above 5,
// the price units, the active page's stock (71), lookups (19) and the
// keyboard picker (23).
class HostWindow : public kxtest::LoggingWnd {
public:
    // Left null, it makes request 71 answer 0, which stands for no active stock.
    StockCodeInfo* currentStock = nullptr;
    // Request 19 searches these by code and answers 0 for a stock that is not listed.
    std::vector<StockCodeInfo*> known;
    int keyRequests = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM code, LPARAM argument) override
    {
        if (message != g_msgCompileData)
            return LoggingWnd::WindowProc(message, code, argument);
        switch (code) {
        // The argument points to the caller's request, which is filled in place, so the results
        // are there when the send returns.
        case 66: return Calc(*reinterpret_cast<ExchCalcRequest*>(argument));
        case 68:
        case 0x10002: return 100;
        case 71: return reinterpret_cast<LRESULT>(currentStock);
        case 19:
            for (StockCodeInfo* stock : known)
                if (stock->code == *reinterpret_cast<const StockCode*>(argument))
                    return reinterpret_cast<LRESULT>(stock);
            return 0;
        // The count goes up before it is returned, so the answer is nonzero from the first request
        // on.
        case 23: return ++keyRequests;
        default: return 0;
        }
    }

private:
    LRESULT Calc(ExchCalcRequest& request)
    {
        // The request keeps a bare pointer to these bars after this method returns, so they live
        // in a member; a local vector would leave it dangling.
        m_bars.assign(8, DayRecord{});
        for (size_t i = 0; i < m_bars.size(); ++i) {
            // The eight bars run from 20240102 to 20240109, inside the date range set by the
            // fixture, and their closes climb from 1000 to 1350.
            m_bars[i].date = 20240102 + int32_t(i);
            m_bars[i].close = m_bars[i].high = m_bars[i].low = 1000 + 50 * int32_t(i);
        }
        request.bars = m_bars.data();
        for (int32_t i = 0; i < 8; ++i) {
            request.lines->lines[0].values[i] = SeriesValue(10.0);
            request.lines->lines[1].values[i] = SeriesValue(i == 5 ? 1.0 : 0.0);  // the sell line
        }
        request.lines->lines[0].count = request.lines->lines[1].count = 8;
        return 0;
    }
    std::vector<DayRecord> m_bars;
};

// The owner holds pointers, so the returned address stays valid when the vector grows. The code
// must have at least six characters, since exactly six are copied.
StockCodeInfo* Stock(std::vector<std::unique_ptr<StockCodeInfo>>& owner, const char* code, const char* name)
{
    auto& stock = owner.emplace_back(std::make_unique<StockCodeInfo>());
    stock->code.marketType = 0x1101;
    std::memcpy(stock->code.code, code, 6);
    std::strncpy(stock->name, name, sizeof stock->name);
    return stock.get();
}

class DlgExchOptimizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Run state and globals belong to the process, so they are reset here or one test would
        // start with what another left behind.
        ExchRunState::Set(-1);
        ExchGlobals() = ExchProcessValues{};
        ExchGlobals().beginDate = 20240101;
        ExchGlobals().endDate = 20241231;
        ASSERT_TRUE(host.CreateAt(CRect(0, 0, 10, 10)));
        const char* names[] = {"MACD交易", "KDJ交易", "均线交易"};
        // The first entry has no formula: it is a folder, there to show that such entries get no
        // row.
        std::vector<ExchFormulaListEntry> entries{{0x10, nullptr}};
        for (int i = 0; i < 3; ++i) {
            formulas[i].SetName(names[i]);
            formulas[i].SetKind(CExpression::kSystem);
            entries.push_back({0, &formulas[i]});
        }
        dialog = std::make_unique<CDlgExchOptimize>(nullptr, host.m_hWnd, entries);
        CExchBatchCalc& batch = dialog->Batch();
        // The batch object exists before the window does, so its settings and fixed stock are in
        // place when Create runs.
        batch.Settings() = ExchSettingsSet{};
        batch.Settings().buy.testDays = 60;
        batch.Settings().close.closeAfterBars = 0;
        batch.extraStock = Stock(stocks, "600000", "蒲帆银行");
        ASSERT_TRUE(dialog->Create(CDlgExchOptimize::IDD, nullptr));
    }
    void TearDown() override
    {
        // A test may end with a batch still running, so the stop is requested before the window is
        // destroyed.
        CExchCalcMain::RequestStop();
        if (dialog && ::IsWindow(dialog->m_hWnd))
            dialog->DestroyWindow();
        dialog.reset();
        // The dialog was given this window's handle, so the host outlives it.
        host.DestroyWindow();
        // Deleting the saved settings keeps them from reaching the next test.
        kx::DeleteFilePath(ExchSettingsFilePath());
    }
    void Command(UINT id) { dialog->SendMessage(WM_COMMAND, id, 0); }
    std::string Text(UINT id) const
    {
        std::string text;
        dialog->GetDlgItemText(id, text);
        return text;
    }
    CListCtrl& List() const { return *static_cast<CListCtrl*>(dialog->GetDlgItem(CDlgExchOptimize::kCandidates)); }

    HostWindow host;
    CExpression formulas[3];  // outlive the dialog, whose calculation saves its settings
    // The batch and the host hold bare pointers to these stocks, so they are declared before the
    // dialog and outlive it.
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
    std::unique_ptr<CDlgExchOptimize> dialog;
    std::vector<std::string> shown;
    // The hook records the text and answers OK, so no real box appears to block the test.
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    }};
};

TEST_F(DlgExchOptimizeTest, BatchOfTheCheckedSystems)
{
    ASSERT_EQ(List().GetItemCount(), 3);  // the folder is no candidate
    EXPECT_EQ(Text(CDlgExchOptimize::kStartStop), "开始");

    Command(CDlgExchOptimize::kStartStop);  // nothing checked: done at once, ready again
    EXPECT_EQ(Text(CDlgExchOptimize::kHint), "完成优选!");
    EXPECT_EQ(Text(CDlgExchOptimize::kStartStop), "开始");

    // The optimisation tries its own values; the system keeps the user's.
    auto* length = new CNumericValue;
    // The range gives the values 2, 3 and 4, while the user's value 9 lies outside it. Finding 9
    // afterwards therefore proves that it was put back and not merely the last one tried.
    length->SetMin(2);
    length->SetMax(4);
    length->SetValue(9);
    length->SetStep(1);
    formulas[2].AddParam("N", length);
    // SetCurSel sends no change notice, so the dialog has to read the box itself. Index 3 becomes
    // criterion 4 below.
    static_cast<CComboBox*>(dialog->GetDlgItem(CDlgExchOptimize::kTarget))->SetCurSel(3);

    // Setting the check mark sends no command either, so the click is sent separately.
    dialog->CheckDlgButton(CDlgExchOptimize::kCheckAll, BST_CHECKED);
    Command(CDlgExchOptimize::kCheckAll);
    // The empty run above left the same text, so it is wiped; otherwise the later check could pass
    // on the old hint.
    dialog->SetDlgItemText(CDlgExchOptimize::kHint, "");
    Command(CDlgExchOptimize::kStartStop);
    // Pumping lets this thread's windows answer messages sent from the worker; a plain sleep would
    // leave such a sender waiting.
    ASSERT_TRUE(KxPumpMessagesUntil([] { return CExchBatchCalc::BatchFlag() == -1; }, 20000));
    EXPECT_EQ(Text(CDlgExchOptimize::kHint), "完成优选!");
    for (int row = 0; row < 3; ++row) {
        const ExchRun* best = dialog->Batch().BestRunOf(formulas[row].GetName());
        ASSERT_NE(best, nullptr) << row;
        EXPECT_EQ(List().GetItemText(row, 1), RunValueText(best));
        EXPECT_EQ(List().GetItemText(row, 5), "2.00");  // the sell at bar 5, then the forced close
    }
    EXPECT_EQ(dialog->Batch().criterion, 4);  // 交易数
    // The host's answer does not depend on N, so the three runs tie on the trade count and the
    // first one tried, N = 2, remains the best.
    EXPECT_EQ(List().GetItemText(2, 1), "(2)");
    EXPECT_EQ(length->GetValue(), 9.0);
    EXPECT_EQ(Text(CDlgExchOptimize::kStartStop), "开始");
    dialog->ShowWindow(SW_SHOW);
    // The condition is never true, so this pumps for the full 100 ms and lets the window paint
    // before the capture.
    KxPumpMessagesUntil([] { return false; }, 100);
    const auto shot = kxtest::CaptureWindow(dialog->m_hWnd);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(KxSavePictureFile(shot->bitmap, (kx::GetProgramFolder() + "optimiser.png").c_str(),
                                  KxPictureFormat::Png));
}

TEST_F(DlgExchOptimizeTest, ClosingMidBatchWaitsForTheWorker)
{
    dialog->CheckDlgButton(CDlgExchOptimize::kCheckAll, BST_CHECKED);
    Command(CDlgExchOptimize::kCheckAll);
    Command(CDlgExchOptimize::kStartStop);
    Command(IDCANCEL);  // returns only once the worker has stopped
    EXPECT_TRUE(ExchRunState::Is(-1));
    EXPECT_NE(CExchBatchCalc::BatchFlag(), 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(DlgExchOptimizeTest, TestStocks)
{
    // The default strategy keeps the fixed stock and drops the chosen ones.
    CExchBatchCalc& batch = dialog->Batch();
    StockCodeInfo* shoreBank = Stock(stocks, "000001", "屏岸银行");
    batch.baseStocks = {shoreBank};
    Command(CDlgExchOptimize::kDefaultStrategy);
    EXPECT_EQ(batch.extraStock->code.GetCodeString(), "600000");
    EXPECT_TRUE(batch.baseStocks.empty());
    // Without a fixed stock or chosen ones it is the active page's stock, if any.
    batch.extraStock = nullptr;
    // The host has no current stock at this point, so the fixed stock stays null.
    Command(CDlgExchOptimize::kDefaultStrategy);
    EXPECT_EQ(batch.extraStock, nullptr);
    // With no stock to test, 开始 says so and starts nothing.
    Command(CDlgExchOptimize::kStartStop);
    ASSERT_EQ(shown.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the message is free.
    EXPECT_EQ(shown.front().rfind("没有测试股票!", 0), 0u) << shown.front();
    EXPECT_EQ(Text(CDlgExchOptimize::kStartStop), "开始");
    shown.clear();

    // The own strategy edits a copy; a duplicate of the fixed stock is refused.
    batch.extraStock = stocks[0].get();
    // A dropped record carries just a stock code, and the host must know both stocks to turn it
    // into a full entry.
    host.known = {stocks[0].get(), shoreBank};
    // The callback takes the place of the modal run: it creates the list itself, works it, and
    // returns IDOK as if the user had confirmed.
    dialog->runStockList = [&](CDlgStockList& list) {
        EXPECT_TRUE(list.Create(CDlgStockList::IDD, dialog.get()));
        EXPECT_EQ(list.List().GetItemText(0, 0), "蒲帆银行");
        DragDataRecord record;
        record.stock = stocks[0]->code;
        // The message is sent synchronously, so a record on the stack lives long enough.
        list.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(shown, std::vector<std::string>{"重复加入"});
        record.stock = shoreBank->code;
        list.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(list.List().GetItemCount(), 2);
        // Row 0 is the fixed stock, which may not be removed; the dropped stock sits below it.
        list.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        list.SendMessage(WM_COMMAND, CDlgStockList::kRemove, 0);
        EXPECT_EQ(shown.back(), "固定股票，不能删除!");
        list.SendMessage(WM_COMMAND, CDlgStockList::kAdd, 0);  // "加入": the host's picker
        EXPECT_EQ(host.keyRequests, 1);
        list.DestroyWindow();
        return INT_PTR(IDOK);
    };
    Command(CDlgExchOptimize::kOwnStrategy);
    // Only the chosen stock is taken over; the fixed one stays apart in extraStock.
    EXPECT_EQ(batch.baseStocks, std::vector<StockCodeInfo*>{shoreBank});

    // Without a fixed stock, deleting the first row removes that stock.
    batch.extraStock = nullptr;
    // The chosen stock from the step before is still in the batch, and with no fixed stock above
    // it, it is now row 0 and may be removed.
    dialog->runStockList = [&](CDlgStockList& list) {
        EXPECT_TRUE(list.Create(CDlgStockList::IDD, dialog.get()));
        list.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        list.SendMessage(WM_COMMAND, CDlgStockList::kRemove, 0);
        EXPECT_EQ(list.List().GetItemCount(), 0);
        list.DestroyWindow();
        return INT_PTR(IDOK);
    };
    Command(CDlgExchOptimize::kOwnStrategy);
    EXPECT_TRUE(batch.baseStocks.empty());
}

}  // namespace
