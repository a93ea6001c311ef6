// The daily chart's own windows through the program's start-up against the
// synthetic market after the close: the ex-rights data of the page's
// security, modal from the menu and modeless from the chart, and the K-line
// data maintenance window that corrects the bar under the cursor.
#include "DailyChartPage.h"
#include "LoggedInProgram.h"

#include <KxChildFrame.h>

#include <CutTechAnalysis.h>
#include <DlgExRightList.h>
#include <DlgKLineMaintain.h>
#include <LocalDataFiles.h>
#include <ModalLoopDriver.h>
#include <OverlayStock.h>
#include <ViewCutPage.h>
#include <ViewMulti.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kExRightsCommand = 30229;
constexpr UINT kDataEditCommand = 28729;
constexpr UINT kMultiPeriodCommand = 30067;
constexpr UINT kMultiStockCommand = 30066;

class DailyChartWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        kxshelltest::DailyChart daily;
        ASSERT_TRUE(kxshelltest::OpenDailyChart("600000", daily));
        frame = daily.frame;
        page = daily.page;
        chart = daily.chart;
    }

    OverlayStock& Bars() { return *chart->Stocks().front(); }

    kxshelltest::LoggedInProgram program{kxshelltest::AfterTheCloseMarket()};
    CKxChildFrame* frame = nullptr;
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* chart = nullptr;
};

CDlgKLineMaintain* ShownDataEditWindow()
{
    return dynamic_cast<CDlgKLineMaintain*>(CWnd::FromHandle(GetActiveWindow()));
}

std::string FieldText(CDialog& dialog, UINT id)
{
    std::string text;
    dialog.GetDlgItemText(int(id), text);
    return text;
}

// The records of the security's local day file.
std::vector<DayRecord> DayFile(const StockCode& code)
{
    const int16_t daily = 1;
    std::string bytes;
    kx::ReadWholeFile(GetLocalDataPath(&code, kDayKLine, 0, {}, &daily), bytes);
    std::vector<DayRecord> records(bytes.size() / sizeof(DayRecord));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(DayRecord));
    return records;
}

TEST_F(DailyChartWindows, ExRightsDataOpenFromTheMenuAndFromTheChart)
{
    // "财务/除权数据": modal, for the page's security.
    std::string modalCode;
    {
        kxtest::ModalLoopDriver read(
            [] { return dynamic_cast<CDlgExRightList*>(CWnd::FromHandle(GetActiveWindow())) != nullptr; },
            [&] {
                auto* dialog = dynamic_cast<CDlgExRightList*>(CWnd::FromHandle(GetActiveWindow()));
                modalCode = dialog->GetCode().GetCodeString();
                dialog->SendMessage(WM_COMMAND, IDCANCEL);
            });
        frame->SendMessage(WM_COMMAND, kExRightsCommand);
    }
    EXPECT_EQ(modalCode, "600000") << "30229 opened no ex-rights window for the page's security";
    EXPECT_EQ(FindExRightsWindow(), nullptr) << "the modal dialog left a modeless window";

    // The chart's ex-rights mark asks its page: the modeless "高级复权" window.
    EXPECT_EQ(page->ExecuteCommand(kExRightsCommand, chart, nullptr), 1);
    CDlgExRightList* modeless = FindExRightsWindow();
    ASSERT_NE(modeless, nullptr);
    EXPECT_TRUE(modeless->IsWindowVisible());
    EXPECT_EQ(modeless->GetCode().GetCodeString(), "600000");

    // It goes with any page view.
    frame->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(200);
    EXPECT_EQ(FindExRightsWindow(), nullptr) << "the ex-rights window outlived the page";
}

TEST_F(DailyChartWindows, TheDataEditWindowCorrectsTheCursorBarInTheChartAndTheDayFile)
{
    page->SetFocus();
    for (int press = 0; press < 3; ++press)
        page->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_GE(chart->GetCursorIndex(), 0) << "no cross cursor";
    const DayRecord cursorBar = Bars().records[chart->GetCursorIndex()];

    // "修改数据" from the chart's menu.
    page->SendMessage(WM_COMMAND, kDataEditCommand);
    KxPumpMessagesFor(200);
    CDlgKLineMaintain* window = ShownDataEditWindow();
    ASSERT_NE(window, nullptr) << "28729 opened no data maintenance window";
    EXPECT_EQ(window->GetBar().date, cursorBar.date);
    EXPECT_EQ(FieldText(*window, CDlgKLineMaintain::kDateId), std::to_string(cursorBar.date));

    // The window follows the bar the user opens under the cursor.
    page->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    chart->OnOpen(TRUE, page);
    const DayRecord opened = Bars().records[chart->GetCursorIndex()];
    ASSERT_NE(opened.date, cursorBar.date);
    EXPECT_EQ(window->GetBar().date, opened.date);

    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    // A high below the close is refused and changes nothing.
    const std::string high = FieldText(*window, CDlgKLineMaintain::kHighId);
    window->SetDlgItemText(CDlgKLineMaintain::kHighId, "0.01");
    window->SendMessage(WM_COMMAND, CDlgKLineMaintain::kApplyId);
    EXPECT_EQ(boxes.size(), 1u) << "no message for contradicting prices";
    EXPECT_EQ(Bars().records[chart->GetCursorIndex()].high, opened.high);

    // A corrected volume reaches the chart and the security's day file.
    window->SetDlgItemText(CDlgKLineMaintain::kHighId, high.c_str());
    const uint32_t corrected = opened.volume + 12345;
    window->SetDlgItemText(CDlgKLineMaintain::kVolumeId, std::to_string(corrected).c_str());
    window->SendMessage(WM_COMMAND, CDlgKLineMaintain::kApplyId);
    EXPECT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : boxes.back());
    EXPECT_EQ(Bars().records[chart->GetCursorIndex()].volume, corrected);
    const StockCode code = Bars().code;
    const std::vector<DayRecord> stored = DayFile(code);
    const auto day = std::find_if(stored.begin(), stored.end(), [&](const DayRecord& r) { return r.date == opened.date; });
    ASSERT_NE(day, stored.end()) << "the day file holds no bar of " << opened.date;
    EXPECT_EQ(day->volume, corrected);
    EXPECT_EQ(day->close, opened.close);
    EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end(),
                               [](const DayRecord& a, const DayRecord& b) { return a.date < b.date; }));

    window->SendMessage(WM_COMMAND, IDCANCEL);
    KxPumpMessagesFor(100);
    EXPECT_EQ(ShownDataEditWindow(), nullptr);
}

// The multi-chart pages of the daily chart's security from the menu: Enter
// on the multi-period page opens the focus cell's chart, the minute trend,
// on the technical-analysis page, and the multi-stock page starts with the
// security that page shows.
TEST_F(DailyChartWindows, TheMultiChartPagesShowTheSecurityAndEnterOpensACellsChart)
{
    frame->SendMessage(WM_COMMAND, kMultiPeriodCommand);
    KxPumpMessagesFor(300);
    CKxChildFrame* multiFrame = ActiveKxFrame(nullptr);
    auto* multi = multiFrame ? dynamic_cast<CViewMulti*>(multiFrame->GetMainView()) : nullptr;
    ASSERT_TRUE(multi && multi->GetMultiMode() == kMultiPeriods) << "30067 opened no multi-period page";
    ASSERT_EQ(multi->GetCells().size(), 8u);
    CViewCutPage* cell = multi->GetCells().front();
    EXPECT_EQ(multiFrame->GetFocusView(), cell);
    const PageItem shown = cell->GetCurrentCode();
    EXPECT_EQ(shown.code.GetCodeString(), "600000");
    EXPECT_EQ(multi->GetCells()[2]->GetPageItem()->value0, 105);

    cell->SetFocus();
    cell->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    KxPumpMessagesFor(300);
    CKxChildFrame* tech = ActiveKxFrame(nullptr);
    ASSERT_NE(tech, nullptr);
    auto* chartPage = dynamic_cast<CViewCutPage*>(tech->GetCurrentCutPage());
    ASSERT_NE(chartPage, nullptr);
    EXPECT_EQ(dynamic_cast<CViewMulti*>(chartPage), nullptr) << "Enter stayed on the multi-period page";
    EXPECT_EQ(chartPage->GetPageItem()->code.GetCodeString(), "600000");
    EXPECT_EQ(chartPage->GetPageItem()->value0, shown.value0);

    // Ctrl+M from there: the multi-stock page starts with the chart's security.
    tech->SendMessage(WM_COMMAND, kMultiStockCommand);
    KxPumpMessagesFor(300);
    CKxChildFrame* stocksFrame = ActiveKxFrame(nullptr);
    auto* stocks = stocksFrame ? dynamic_cast<CViewMulti*>(stocksFrame->GetMainView()) : nullptr;
    ASSERT_TRUE(stocks && stocks->GetMultiMode() == kMultiStocks) << "30066 opened no multi-stock page";
    ASSERT_GT(stocks->GetCells().size(), 1u) << "the multi-stock page shows no securities";
    EXPECT_EQ(stocks->GetCells().front()->GetPageItem()->code.GetCodeString(), "600000");
}

}  // namespace
