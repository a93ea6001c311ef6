// The right panel of the chart pages as a user works it on the synthetic
// market: a Hong Kong stock's broker queue opens the broker's seat, and the
// arrow and "+"/"-" keys of a chart page reach the panel's table and tabs.
// Nothing of the program is replaced.
#include "JourneyInput.h"
#include "MarketProgram.h"
#include "ShellTestSupport.h"

#include <GuiTestSupport.h>

#include <BrokerTable.h>
#include <CutRBottom.h>
#include <CutStockTrend.h>
#include <CutTechAnalysis.h>
#include <DlgBrokerList.h>
#include <DrawRHKTable.h>
#include <DrawRTickDetail.h>
#include <KxChildFrame.h>
#include <KxGridTable.h>
#include <PanelResources.h>
#include <TabRight.h>
#include <ViewCutPage.h>
#include <ViewRight.h>

#include <kxplat/Input.h>
#include <kxplat/ListBox.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <string>

namespace rightpaneljourney {

using kxshelltest::ActiveCutPage;
using kxshelltest::PanelTables;
using kxshelltest::RightPanel;
using kxshelltest::TableOf;

CPoint Middle(const RECT& rect) { return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }

// The key as the keyboard gives it: to the window that holds the focus.
void PressFocused(UINT key)
{
    CWnd* focused = CWnd::FromHandle(::GetFocus());
    ASSERT_NE(focused, nullptr) << "no window holds the keyboard";
    kxshelltest::Press(focused, key);
    KxPumpMessagesFor(100);
}

// Enter on the first row of the table in front, once it lists the market
// class's securities: its minute chart, whose right panel shows the row's
// security.
void OpenFirstRowsChart(uint16_t marketClass)
{
    CKxGridTable* table = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            table = TableOf(ActiveCutPage());
            const StockCodeInfo* first = table && table->GetRowCount() > table->GetFixedRowCount()
                                             ? table->GetRowStock(table->GetFixedRowCount())
                                             : nullptr;
            return first && (first->code.marketType & 0xF000) == marketClass;
        },
        10000))
        << "the table shows no rows of class " << std::hex << marketClass;
    RECT cell{};
    ASSERT_TRUE(table->GetCellRect(table->GetFixedRowCount(), table->GetFixedColumnCount(), &cell));
    kxtest::Click(table->m_hWnd, Middle(cell));
    kxshelltest::Press(table, VK_RETURN);
    ASSERT_TRUE(KxPumpMessagesUntil(
        [] {
            CViewCutPage* page = ActiveCutPage();
            return page && dynamic_cast<CCutStockTrend*>(page->GetMainObject()) && RightPanel() &&
                   RightPanel()->IsWindowVisible();
        },
        10000))
        << "Enter opened no minute chart with its right panel";
}

// A click on the panel's tab of the kind.
void ClickPanelTab(int kind)
{
    CTabRight* tabs = RightPanel() ? RightPanel()->GetTabStrip() : nullptr;
    ASSERT_NE(tabs, nullptr) << "the panel has no tabs";
    int index = -1;
    // The panel takes the security's tab set as its data arrives.
    KxPumpMessagesUntil(
        [&] {
            for (int i = 0; i < tabs->GetItemCount() && index < 0; ++i)
                index = tabs->PanelKindAt(i) == kind ? i : -1;
            return index >= 0;
        },
        5000);
    tabs->UpdateWindow();
    std::string kinds;
    for (int i = 0; i < tabs->GetItemCount(); ++i)
        kinds += std::to_string(tabs->PanelKindAt(i)) + " ";
    ASSERT_GE(index, 0) << "no tab of kind " << kind << " among " << kinds << " for " << kxshelltest::PanelStock();
    kxshelltest::Click(tabs, tabs->GetItem(index)->Rect);
    KxPumpMessagesFor(200);
}

class RightPanelJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    kxshelltest::MarketProgram program;
};

TEST_F(RightPanelJourney, ADoubleClickOnAHongKongBrokerShowsItsSeatInTheBrokerDialog)
{
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"报价", "港股报价"}));
    OpenFirstRowsChart(0x2000);
    // The user clicks the chart; the panel shows the Hong Kong tabs then.
    {
        CRect area;
        ActiveCutPage()->GetClientRect(&area);
        kxtest::Click(ActiveCutPage()->m_hWnd, area.CenterPoint());
        KxPumpMessagesFor(300);
    }
    ClickPanelTab(40014);
    CDrawRHKBrokerQueue* queue = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            queue = PanelTables() ? PanelTables()->BrokerQueueTable(40014) : nullptr;
            return queue && queue->HeldItemCount() > 0;
        },
        10000))
        << "the market sent no broker queue";
    CViewRight* panel = RightPanel();
    panel->UpdateWindow();

    // The first cell that names a known broker's seat.
    std::string seat;
    CPoint at;
    for (int index = queue->ColumnCount(); index < queue->ColumnCount() * queue->RowsInUse() && seat.empty(); ++index) {
        int column = 0, row = 0;
        queue->IndexToCell(index, column, row);
        CRect cell;
        std::string text;
        if (!queue->CellRect(column, row, &cell) || !queue->GetCellText(index, text) || text.size() < 3)
            continue;
        if (!GetBrokerInfo(text.substr(2)))
            continue;
        // The middle of the part of the cell that reaches its text.
        int first = -1, last = -1;
        for (int x = cell.left; x < cell.right; ++x)
            if (queue->HitTestCell(x, Middle(cell).y, panel, nullptr, nullptr) == index + 1) {
                first = first < 0 ? x : first;
                last = x;
            }
        if (first >= 0) {
            seat = text.substr(2);
            at = CPoint((first + last) / 2, Middle(cell).y);
        }
    }
    ASSERT_FALSE(seat.empty()) << "the queue shows no known broker";
    panel->LPtoDP(&at);
    // The double click as the view receives it: the first click shows the
    // broker's tip, the second opens the seat.
    kxtest::Click(panel->m_hWnd, at);
    panel->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    panel->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(KxPumpMessagesUntil([] { return CDlgBrokerList::Instance() && CDlgBrokerList::Instance()->IsWindowVisible(); },
                                    5000))
        << "no broker dialog for seat " << seat;
    CDlgBrokerList* dialog = CDlgBrokerList::Instance();
    std::string name, chosen;
    dialog->GetDlgItemText(IDC_BROKER_NAME, name);
    EXPECT_EQ(name, GetBrokerInfo(seat)->firstName);
    auto* seats = static_cast<CListBox*>(dialog->GetDlgItem(IDC_BROKER_SEATS));
    ASSERT_NE(seats, nullptr);
    ASSERT_GE(seats->GetCurSel(), 0) << "no seat chosen";
    seats->GetText(seats->GetCurSel(), chosen);
    EXPECT_EQ(chosen, seat);
    // The seat's queue entries arrive from the market.
    auto* buys = static_cast<CListCtrl*>(dialog->GetDlgItem(IDC_BROKER_BUY_LIST));
    auto* sells = static_cast<CListCtrl*>(dialog->GetDlgItem(IDC_BROKER_SELL_LIST));
    ASSERT_TRUE(buys && sells);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return buys->GetItemCount() + sells->GetItemCount() > 0; }, 5000))
        << "the seat's queue entries did not come";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(dialog->m_hWnd, "hk-broker-seat.png");
    dialog->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(100);
}

TEST_F(RightPanelJourney, OnAKLinePageUpDownAndPlusGoToThePanelsTableClickedLast)
{
    OpenFirstRowsChart(0x1000);
    kxshelltest::Press(ActiveCutPage(), VK_F5);
    CCutTechAnalysis* chart = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            chart = ActiveCutPage() ? dynamic_cast<CCutTechAnalysis*>(ActiveCutPage()->GetMainObject()) : nullptr;
            return chart && !chart->Stocks().empty() && chart->Stocks().front()->count > 10 && RightPanel() &&
                   RightPanel()->IsWindowVisible();
        },
        15000))
        << "F5 opened no K-line chart beside its panel";
    CViewCutPage* page = ActiveCutPage();
    page->UpdateWindow();
    CTabRight* tabs = RightPanel()->GetTabStrip();
    ASSERT_NE(tabs, nullptr);
    const CDrawRTickDetail* ticks = PanelTables() ? PanelTables()->GetDetailTable() : nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return ticks && ticks->RowsInUse() > 3; }, 10000)) << "the tick list is empty";

    // The user clicks the panel's tick list.
    CRect list = ticks->Rect();
    CPoint at = Middle(list);
    RightPanel()->LPtoDP(&at);
    kxtest::Click(RightPanel()->m_hWnd, at);
    KxPumpMessagesFor(200);

    const float barWidth = chart->FindFigure(kPaneIdMain)->GetBarWidth();
    const int selected = ticks->FirstRow();
    const int tab = tabs->GetCurSel();
    PressFocused(VK_UP);
    EXPECT_EQ(ticks->FirstRow(), selected - 1) << "Up left the tick list's selection";
    PressFocused(VK_DOWN);
    EXPECT_EQ(ticks->FirstRow(), selected) << "Down left the tick list's selection";
    PressFocused(VK_ADD);
    EXPECT_EQ(tabs->GetCurSel(), tab + 1 < tabs->GetItemCount() ? tab + 1 : 0) << "+ picked no next tab";
    EXPECT_EQ(chart->FindFigure(kPaneIdMain)->GetBarWidth(), barWidth) << "the chart zoomed";
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "kline-panel-keys.png");
}

// A click in the middle of the chart, which takes the keyboard.
CViewCutPage* ClickIntoChart()
{
    CViewCutPage* page = ActiveCutPage();
    CRect area;
    page->GetClientRect(&area);
    kxtest::Click(page->m_hWnd, area.CenterPoint());
    KxPumpMessagesFor(200);
    return page;
}

// On the minute chart the panel shows the page's own panel: the chart keeps
// the keyboard, and its Up, Down and "+" go to the panel's tick list and tabs.
TEST_F(RightPanelJourney, OnAMinuteChartItsUpDownAndPlusGoToThePanelThatShowsThePagesPanel)
{
    OpenFirstRowsChart(0x1000);
    CViewCutPage* page = ClickIntoChart();
    ASSERT_EQ(CWnd::FromHandle(::GetFocus()), page) << "the chart does not hold the keyboard";
    CTabRight* tabs = RightPanel()->GetTabStrip();
    ASSERT_NE(tabs, nullptr);
    const CDrawRTickDetail* ticks = PanelTables() ? PanelTables()->GetDetailTable() : nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return ticks && ticks->RowsInUse() > 3; }, 10000)) << "the tick list is empty";

    const int selected = ticks->FirstRow();
    const int tab = tabs->GetCurSel();
    PressFocused(VK_UP);
    EXPECT_EQ(ticks->FirstRow(), selected - 1) << "Up did not reach the tick list";
    PressFocused(VK_DOWN);
    EXPECT_EQ(ticks->FirstRow(), selected) << "Down did not reach the tick list";
    PressFocused(VK_ADD);
    const int next = tab + 1 < tabs->GetItemCount() ? tab + 1 : 0;
    EXPECT_EQ(tabs->GetCurSel(), next) << "+ picked no next tab";
    EXPECT_EQ(CWnd::FromHandle(::GetFocus()), page) << "the chart lost the keyboard";

    // The main keyboard's "-" counts with Ctrl only.
    constexpr UINT kMainMinus = 0xBD;
    PressFocused(kMainMinus);
    EXPECT_EQ(tabs->GetCurSel(), next) << "a bare - moved the panel's tabs";
    {
        const ScopedKeyState control(VK_CONTROL, true);
        PressFocused(kMainMinus);
    }
    EXPECT_EQ(tabs->GetCurSel(), tab) << "Ctrl and - picked no previous tab";
}

// The mini index chart of the "指" tab goes when the user picks "笔" and
// stays away through the next security; "指" brings it back.
TEST_F(RightPanelJourney, TheIndexTabsChartLeavesWithItsTabAndComesBackWithIt)
{
    OpenFirstRowsChart(0x1000);
    ClickIntoChart();
    ClickPanelTab(40004);
    auto* indexChart = dynamic_cast<CCutStockTrend*>(PanelTables() ? PanelTables()->FindKindTable(40004) : nullptr);
    ASSERT_NE(indexChart, nullptr) << "指 showed no index chart";
    CKxBase* indexPane = indexChart->Figure(CCutStockTrend::kPriceFigure);
    ASSERT_NE(indexPane->GetState(), 0) << "指 does not draw the index chart";

    const auto drawnPanes = [&] {
        int drawn = 0;
        for (CKxBase* child : indexChart->LayoutChildren())
            drawn += child->GetState() != 0 ? 1 : 0;
        return drawn;
    };
    ClickPanelTab(40001);
    EXPECT_EQ(drawnPanes(), 0) << "the index chart stays drawn under the tick list";
    kxshelltest::Press(ActiveCutPage(), VK_NEXT);
    KxPumpMessagesFor(500);
    EXPECT_EQ(drawnPanes(), 0) << "the index chart came back with the next security";
    kxshelltest::SaveWindowPicture(RightPanel()->m_hWnd, "panel-ticks-after-index.png");

    ClickPanelTab(40004);
    EXPECT_NE(indexPane->GetState(), 0) << "指 did not bring the index chart back";
}

// A futures contract's minute chart keeps its day once its open-interest
// figure's minutes have come.
TEST_F(RightPanelJourney, AFuturesContractsMinuteChartKeepsItsDay)
{
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"报价", "期货报价"}));
    OpenFirstRowsChart(0x4000);
    CCutStockTrend* trend = nullptr;
    EXPECT_TRUE(KxPumpMessagesUntil(
        [&] {
            trend = dynamic_cast<CCutStockTrend*>(ActiveCutPage()->GetMainObject());
            return trend && trend->Series().filled > 1;
        },
        10000));
    KxPumpMessagesFor(2000);
    ASSERT_NE(trend, nullptr);
    EXPECT_GT(trend->Series().filled, 1) << "the chart lost its minutes";
}

}  // namespace rightpaneljourney
