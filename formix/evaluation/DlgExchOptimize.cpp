/*
 * Turns the dialog's controls into the settings of one CExchBatchCalc and follows its run.
 * OnInitDialog gives the batch its list, progress bar and notify window; OnOK then collects
 * stocks, target, period and checked rows before it calls Start. The batch reports back through
 * the registered message that reaches OnCompileData. The caption of the start button is the
 * dialog's record of whether a run is on: OnOK reads it to choose between starting and stopping,
 * so the handlers that end a run must put it back.
 */
#include "DlgExchOptimize.h"

#include "EvaluationResources.h"

#include <RegisteredMessages.h>

#include <kxplat/Button.h>
#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/DateTime.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Progress.h>
#include <kxplat/Time.h>

#include <algorithm>
#include <string>

namespace exch_optimize {
// OnOK compares the button's caption with these two texts, so the button must carry exactly one of
// them; with another caption a click does nothing.
constexpr char kStart[] = "开始";
constexpr char kStop[] = "停止";
constexpr char kDateFormat[] = "yyyy年MM月dd日 dddd";
constexpr char kNoStock[] = "没有测试股票!\n请打开一只股票的画面, 或在\"自定测试策略\"里加入股票。";

// Midnight of the given day; wDayOfWeek stays 0 and is not worked out.
SYSTEMTIME Date(WORD year, WORD month, WORD day)
{
    SYSTEMTIME time{};
    time.wYear = year, time.wMonth = month, time.wDay = day;
    return time;
}
}  // namespace exch_optimize

// The start button has no entry here: its id is IDOK, so its click arrives in OnOK.
BEGIN_MESSAGE_MAP(CDlgExchOptimize, CQuorBaseDialog)
    ON_COMMAND(CDlgExchOptimize::kDefaultStrategy, &CDlgExchOptimize::OnDefaultStrategy)
    ON_COMMAND(CDlgExchOptimize::kOwnStrategy, &CDlgExchOptimize::OnOwnStrategy)
    ON_COMMAND(CDlgExchOptimize::kCheckAll, &CDlgExchOptimize::OnCheckAll)
    ON_COMMAND(CDlgExchOptimize::kAllLocalData, &CDlgExchOptimize::OnAllLocalData)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgExchOptimize::OnCompileData)
END_MESSAGE_MAP()

CDlgExchOptimize::CDlgExchOptimize(CWnd* parent, HWND host, std::vector<ExchFormulaListEntry> formulas)
    : CQuorBaseDialog(IDD, parent), m_host(host), m_formulas(std::move(formulas))
{
    RegisterEvaluationResources();
    m_batch.SetHostWindow(host);
}

BOOL CDlgExchOptimize::OnInitDialog()
{
    using namespace exch_optimize;
    CQuorBaseDialog::OnInitDialog();
    SetDlgItemText(kStartStop, kStart);
    auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress));
    progress->ShowWindow(SW_HIDE);
    m_batch.SetProgressCtrl(progress);
    m_batch.SetNotifyWindow(m_hWnd);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kCandidates));
    m_batch.SetListCtrl(list);
    m_batch.SetFormulas(m_formulas);
    m_batch.FillList(*list);

    // CheckDlgButton sends no click, so EnableDates is called directly; the date fields therefore
    // start disabled.
    CheckDlgButton(kAllLocalData, BST_CHECKED);
    EnableDates();
    auto* target = static_cast<CComboBox*>(GetDlgItem(kTarget));
    int names = 0;
    const char* const* criteria = RunCriterionNames(names);
    // The entries must stay in this order, since TakeChoices turns the selected index back into
    // the criterion's number.
    for (int i = 0; i < names; ++i)
        target->AddString(criteria[i]);
    target->SetCurSel(0);
    auto* period = static_cast<CComboBox*>(GetDlgItem(kPeriod));
    period->AddString("日线");
    period->SetCurSel(0);

    const SYSTEMTIME range[2] = {Date(1978, 1, 1), Date(2038, 1, 1)};
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    SYSTEMTIME yearBack = today;
    yearBack.wYear = WORD(today.wYear - 1);
    // A year before 29 February 2024 would be 29 February 2023, which does not exist and which the
    // picker would refuse; the 28th is used.
    if (yearBack.wMonth == 2 && yearBack.wDay == 29)
        yearBack.wDay = 28;
    // Both pickers get the limits and the format, but only kFrom is given a date afterwards; kTo
    // keeps the current date that a new picker starts with.
    for (UINT id : {UINT(kFrom), UINT(kTo)}) {
        auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id));
        picker->SetRange(&range[0], &range[1]);
        ::SendMessage(picker->m_hWnd, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(kDateFormat));
    }
    ::SendMessage(GetDlgItem(kFrom)->m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&yearBack));
    return TRUE;
}

void CDlgExchOptimize::EnableDates()
{
    const bool all = IsDlgButtonChecked(kAllLocalData) == BST_CHECKED;
    GetDlgItem(kFrom)->EnableWindow(!all);
    GetDlgItem(kTo)->EnableWindow(!all);
}

void CDlgExchOptimize::ShowRunning(bool running)
{
    GetDlgItem(kHint)->ShowWindow(running ? SW_HIDE : SW_SHOW);
    GetDlgItem(kProgress)->ShowWindow(running ? SW_SHOW : SW_HIDE);
}

// An extra stock already set is kept. Otherwise the first of the user's own stocks takes its
// place, or, without any, the stock the host answers with, which may be null. The list is cleared
// last because its front may be needed first: with A and B listed and no extra stock, A becomes
// the extra stock and the list ends up empty.
void CDlgExchOptimize::OnDefaultStrategy()
{
    if (!m_batch.extraStock) {
        m_batch.extraStock = !m_batch.baseStocks.empty()
                                 ? m_batch.baseStocks.front()
                                 : reinterpret_cast<StockCodeInfo*>(SendCompileDataTo(m_host, kCurrentStock, 0));
    }
    m_batch.baseStocks.clear();
}

void CDlgExchOptimize::OnOwnStrategy()
{
    // The stock dialog works on its own list; only IDOK brings that list back, and the fixed stock
    // is not read back.
    CDlgStockList dialog(this, m_host);
    dialog.fixedStock = m_batch.extraStock;
    dialog.stocks = m_batch.baseStocks;
    if (runStockList(dialog) == IDOK)
        m_batch.baseStocks = dialog.stocks;
}

void CDlgExchOptimize::OnCheckAll()
{
    CExchBatchCalc::CheckAll(*static_cast<CListCtrl*>(GetDlgItem(kCandidates)),
                             IsDlgButtonChecked(kCheckAll) == BST_CHECKED);
}

void CDlgExchOptimize::OnAllLocalData() { EnableDates(); }

bool CDlgExchOptimize::HasTestStocks()
{
    // With no stocks at all this comes down to asking the host for its stock. The radio buttons
    // move to the default strategy only if that gave one.
    if (m_batch.baseStocks.empty() && !m_batch.extraStock) {
        OnDefaultStrategy();
        if (m_batch.extraStock)
            CheckRadioButton(kDefaultStrategy, kOwnStrategy, kDefaultStrategy);
    }
    if (!m_batch.baseStocks.empty() || m_batch.extraStock)
        return true;
    ::MessageBox(m_hWnd, exch_optimize::kNoStock, "评测系统提示", MB_OK | MB_ICONWARNING);
    return false;
}

// The target and period the user chose rank and bound the batch's runs.
void CDlgExchOptimize::TakeChoices()
{
    // Criteria count from 1: the third entry has index 2 and gives 3. No selection is -1, which is
    // raised to 0 and gives 1.
    m_batch.criterion = std::max(static_cast<CComboBox*>(GetDlgItem(kTarget))->GetCurSel(), 0) + 1;
    // With all local data the period runs from 1978 to the present; the pickers replace both ends
    // only when the box is not checked.
    SYSTEMTIME from = exch_optimize::Date(1978, 1, 1), to{};
    ::GetLocalTime(&to);
    if (IsDlgButtonChecked(kAllLocalData) != BST_CHECKED) {
        static_cast<CDateTimeCtrl*>(GetDlgItem(kFrom))->GetTime(&from);
        static_cast<CDateTimeCtrl*>(GetDlgItem(kTo))->GetTime(&to);
    }
    TakeTestPeriod(from, to, m_batch.Settings().buy);
}

// The base class's OnOK is not called, so the button, or Enter, never closes the dialog.
void CDlgExchOptimize::OnOK()
{
    std::string caption;
    GetDlgItemText(kStartStop, caption);
    if (caption == exch_optimize::kStart) {
        // Comes before anything is changed, so that a refusal leaves the caption at "开始".
        if (!HasTestStocks())
            return;
        TakeChoices();
        // Set before Start, so that a batch that reports its end at once does not have its "开始"
        // overwritten here.
        SetDlgItemText(kStartStop, exch_optimize::kStop);
        ShowRunning(true);
        m_batch.CollectChecked(*static_cast<CListCtrl*>(GetDlgItem(kCandidates)));
        m_batch.Start();
    } else if (caption == exch_optimize::kStop) {
        SetDlgItemText(kStartStop, exch_optimize::kStart);
        GetDlgItem(kProgress)->ShowWindow(SW_HIDE);
        m_batch.Stop();
    }
}

void CDlgExchOptimize::OnCancel()
{
    // A running batch must stop first; RequestStop is then asked in any case, even with no batch
    // running. A result other than 0 from either keeps the dialog open, as the batch is a member
    // of it and uses its window and controls.
    if ((CExchBatchCalc::BatchFlag() == 1 && m_batch.Stop() != 0) || CExchCalcMain::RequestStop() != 0) {
        ::MessageBox(m_hWnd, "停止交易评测计算失败!", "评测系统提示", MB_OK | MB_ICONWARNING);
        return;
    }
    CQuorBaseDialog::OnCancel();
}

LRESULT CDlgExchOptimize::OnCompileData(WPARAM code, LPARAM value)
{
    // The batch handles its own notice first, and its answer is what the sender gets; the dialog
    // only adjusts its controls afterwards.
    const LRESULT answer = m_batch.OnNotify(uint32_t(code), intptr_t(value));
    if (code == kExchNotifyBatchEnded) {
        SetDlgItemText(kHint, "完成优选!");
        ShowRunning(false);
    }
    // A batch that ended or stopped can be started again with the same button.
    if (code == kExchNotifyBatchEnded || code == kExchNotifyBatchStopped)
        SetDlgItemText(kStartStop, exch_optimize::kStart);
    return answer;
}
