#include "DlgSingleExchCalcResult.h"

#include "EvaluationResources.h"
#include "ExchCalcMain.h"
#include "ExchResultLists.h"

#include <Expression.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/TabCtrl.h>

#include <algorithm>

namespace single_result {
constexpr int kRightInset = 6;
constexpr int kBottomInset = 5;
constexpr int kListGap = 10;
const char* const kTabTitles[] = {"摘要", "详细", "明细", "设定", "提示"};
}  // namespace single_result

BEGIN_MESSAGE_MAP(CDlgSingleExchCalcResult, CQuorBaseDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgSingleExchCalcResult::kTabs, &CDlgSingleExchCalcResult::OnTabChange)
    ON_NOTIFY(NM_CLICK, CDlgSingleExchCalcResult::kStocks, &CDlgSingleExchCalcResult::OnStockClick)
    ON_COMMAND(CDlgSingleExchCalcResult::kSave, &CDlgSingleExchCalcResult::OnSave)
    ON_COMMAND(CDlgSingleExchCalcResult::kClose, &CDlgSingleExchCalcResult::OnCloseWindow)
END_MESSAGE_MAP()

CDlgSingleExchCalcResult::CDlgSingleExchCalcResult(CWnd* parent) : CQuorBaseDialog(IDD, parent)
{
    RegisterEvaluationResources();
    Create(IDD, parent);
}

CListCtrl& CDlgSingleExchCalcResult::TradeList() const { return *static_cast<CListCtrl*>(GetDlgItem(kTrades)); }
CListCtrl& CDlgSingleExchCalcResult::StockList() const { return *static_cast<CListCtrl*>(GetDlgItem(kStocks)); }
CTabCtrl& CDlgSingleExchCalcResult::Tabs() const { return *static_cast<CTabCtrl*>(GetDlgItem(kTabs)); }

int CDlgSingleExchCalcResult::Initialise(CExchCalcMain* calc, int32_t runIndex)
{
    m_run = runIndex;
    CTabCtrl& tabs = Tabs();
    tabs.DeleteAllItems();
    for (int i = 0; i < 5; ++i)
        tabs.InsertItem(i, single_result::kTabTitles[i]);
    m_calc = calc ? calc : CurrentExchCalc();
    if (!m_calc)
        return -1;
    const ExchRun* last = m_calc->FindRun(-1);
    if (last && !last->results.stocks.empty()) {
        SetupTradeListColumns(TradeList());
        TradeList().SetImageList(&ExchResultImages(), LVSIL_SMALL);
    }
    if (last) {
        SetupStockSummaryListColumns(StockList());
        StockList().SetImageList(&ExchResultImages(), LVSIL_SMALL);
    }
    if (!m_report.m_hWnd) {
        m_report.Create(this, kReport);
        m_report.CreateTip();
    }
    Layout();
    ShowCurrentTab();
    return 0;
}

void CDlgSingleExchCalcResult::Show(int32_t runIndex)
{
    const ExchRun* run = m_calc ? m_calc->FindRun(runIndex) : nullptr;
    if (!run)
        return;
    m_run = runIndex;
    const CExpression* formula = m_calc->Settings().header.formula;
    SetWindowText((FormulaKindName(formula) + "-" + (formula ? formula->GetName() : std::string()) +
                   RunValueText(run) + "-" + "评测结果")
                      .c_str());
    Tabs().SetCurSel(kSummaryTab);
    FillStockSummaryList(StockList(), run->results);
    StockList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ShowCurrentTab();
    ShowWindow(SW_SHOW);
}

bool CDlgSingleExchCalcResult::ManyStocks() const
{
    return m_calc && m_calc->Settings().test.stocks.size() >= 2;
}

void CDlgSingleExchCalcResult::ShowCurrentTab()
{
    if (!m_calc || !m_report.m_hWnd)
        return;
    const int32_t stock = std::max(StockList().GetSelectionMark(), 0) - 1;
    switch (Tabs().GetCurSel()) {
    case kSummaryTab: m_report.ShowRunResult(m_calc, stock, m_run, true); break;
    case kDetailsTab: m_report.ShowRunResult(m_calc, stock, m_run, false); break;
    case kSettingsTab: m_report.WriteSettings(m_calc, false, m_run, nullptr); break;
    case kNoticeTab: m_report.WriteNotice(); break;
    case kTradesTab:
        if (const ExchRun* run = m_calc->FindRun(m_run))
            FillTradeList(TradeList(), run->results, stock);
        break;
    default: break;
    }
    Layout();
}

void CDlgSingleExchCalcResult::Layout()
{
    if (!m_report.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    CRect upper;
    TradeList().GetWindowRect(&upper);
    ScreenToClient(&upper);
    upper.right = client.right - single_result::kRightInset;
    if (ManyStocks()) {
        CRect lower;
        StockList().GetWindowRect(&lower);
        ScreenToClient(&lower);
        const int height = lower.Height();
        lower.bottom = client.bottom - single_result::kBottomInset;
        lower.top = lower.bottom - height;
        lower.right = client.right - single_result::kRightInset;
        StockList().MoveWindow(&lower);
        StockList().ShowWindow(SW_SHOW);
        upper.bottom = lower.top - single_result::kListGap;
    } else {
        StockList().ShowWindow(SW_HIDE);
        upper.bottom = client.bottom - single_result::kBottomInset;
    }
    const bool trades = Tabs().GetCurSel() == kTradesTab;
    TradeList().MoveWindow(&upper);
    m_report.MoveWindow(&upper);
    TradeList().ShowWindow(trades ? SW_SHOW : SW_HIDE);
    m_report.ShowWindow(trades ? SW_HIDE : SW_SHOW);
}

void CDlgSingleExchCalcResult::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    Layout();
}

void CDlgSingleExchCalcResult::OnTabChange(NMHDR*, LRESULT* result)
{
    ShowCurrentTab();
    *result = 0;
}

void CDlgSingleExchCalcResult::OnStockClick(NMHDR*, LRESULT* result)
{
    ShowCurrentTab();
    *result = 0;
}

void CDlgSingleExchCalcResult::OnSave()
{
    if (m_calc)
        m_calc->SaveResultFile(this);
}

void CDlgSingleExchCalcResult::OnCloseWindow()
{
    ShowWindow(SW_HIDE);
    if (CWnd* parent = GetParent())
        parent->SetFocus();
}

void CDlgSingleExchCalcResult::OnCancel() { OnCloseWindow(); }
