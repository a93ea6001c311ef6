/*
 * Drives the system test as a sheet of five settings pages with a tab strip, a progress bar and a
 * run button whose caption decides what a click does. OnRun starts or stops the calculation, which
 * reports back through g_msgCompileData; OnCompileData turns each notification into a change of
 * caption, progress or results. A run with no selected parameters ends in a single-result window,
 * any other in an extra result page that a tab switch or Back removes again. The formula's values
 * are saved when a run starts and restored when it fails or ends.
 */
#include "SheetExchMain.h"

#include "DlgSingleExchCalcResult.h"
#include "EvaluationResources.h"
#include "ExchBuyPage.h"
#include "ExchClosePage.h"
#include "ExchMethodPage.h"
#include "ExchModelPage.h"
#include "ExchOptResultPage.h"
#include "ExchSettingsPage.h"
#include "ExchPageBase.h"

#include <RegisteredMessages.h>
#include <RunLog.h>

#include <Expression.h>

#include <kxplat/MessageBox.h>

#include <exception>

namespace sheet_exch_main {

constexpr const char* kRunText = "执行";
constexpr const char* kStopText = "停止";
constexpr const char* kDetailsText = "详情";
constexpr const char* kTabTexts[] = {"①", "②", "③", "④", "⑤"};
// Sizes the tab strip and bounds the loop over kTabTexts and kPageIds, so all three must grow
// together when a page is added.
constexpr int kSettingPageCount = 5;

struct ErrorText {
    int code;
    const char* text;
};
constexpr ErrorText kErrorTexts[] = {
    {1, "计算失败:未知的原因!"},
    {100, "计算失败:没有用于计算的数据!"},
    {101, "计算失败:传入无效的参数!"},
    {102, "计算失败:没有指定公式或公式不正确!"},
    {103, "计算失败:单支股票的计算不成功!"},
    {104, "计算失败:系统内存不足或其它内存错误!"},
    {105, "计算失败:对各股票评测结果的统计不成功!"},
};

void Warn(HWND owner, const char* text) { ::MessageBox(owner, text, "评测系统提示", MB_OK | MB_ICONWARNING); }

void LogException(const char* what)
{
    ReportError("DudedozOdiRed", ".\\SheetExchMain.cpp", __LINE__, what);
}

}  // namespace sheet_exch_main

BEGIN_MESSAGE_MAP(CSheetExchMain, CSheetBaseDialog)
    ON_COMMAND(CSheetExchMain::kClose, &CSheetExchMain::OnCloseButton)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CSheetExchMain::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CSheetExchMain::OnCompileDragData)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSheetExchMain::CSheetExchMain(CWnd* parent) : CSheetBaseDialog(IDD, parent) { RegisterEvaluationResources(); }

CSheetExchMain::~CSheetExchMain()
{
    // Destroying the window here, while this class's members still exist, lets OnDestroy run on a
    // complete object.
    if (m_hWnd)
        DestroyWindow();
}

// Returns a new page for a known template id, or null, which ends the page loop in OnInitDialog.
// The page must be given to AddPage.
CExchPageBase* CSheetExchMain::CreatePage(UINT templateId)
{
    switch (templateId) {
    case CExchMethodPage::IDD: return new CExchMethodPage(this);
    case CExchBuyPage::IDD: return new CExchBuyPage(this);
    case CExchClosePage::IDD: return new CExchClosePage(this);
    case CExchModelPage::IDD: return new CExchModelPage(this);
    case CExchSettingsPage::IDD: return new CExchSettingsPage(this);
    default: return nullptr;
    }
}

CExchPageBase* CSheetExchMain::CreateResultPage() { return new CExchOptResultPage(this); }

BOOL CSheetExchMain::OnInitDialog()
{
    SetPlaceholderId(kPageArea);
    // The window handle exists only from here on, so the notification target cannot be set in the
    // constructor.
    Calc().SetNotifyWindow(m_hWnd);
    // Set before the pages are added, because the settings page looks for the current calculation
    // first when it initialises.
    CurrentExchCalc() = &Calc();
    for (UINT id : kPageIds) {
        CExchPageBase* page = CreatePage(id);
        if (!page)
            break;
        AddPage(page, id);
    }
    m_progress.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(), this, kProgress);
    m_progress.ShowWindow(SW_HIDE);
    m_tabs.Create(this, kTabStrip, sheet_exch_main::kSettingPageCount, CRect());
    // Each tab's key is its page's template id, which is how SelectActiveTab finds the tab for the
    // active page.
    for (int i = 0; i < sheet_exch_main::kSettingPageCount; ++i)
        m_tabs.SetItem(i, sheet_exch_main::kTabTexts[i], int32_t(kPageIds[i]), 0);
    m_tabs.SetCallback(&CSheetExchMain::OnTabSwitch, this);
    m_tabs.SelectIndex(0);
    PlaceButtonRowControls();
    return CSheetBaseDialog::OnInitDialog();
}

// Gives the progress bar and the tab strip the same rectangle, left of the Back button; the
// notifications then show one and hide the other. With client.left 0 and a Back button spanning x
// from 200 and y from 300 to 324, the row runs from (4, 301) to (192, 323). Without that button a
// 100 by 10 strip near the bottom edge is used.
void CSheetExchMain::PlaceButtonRowControls()
{
    CRect client;
    GetClientRect(&client);
    CRect row(client.left + 4, client.bottom - 20, client.left + 4 + 100, client.bottom - 10);
    if (CWnd* back = GetDlgItem(kBack)) {
        CRect button;
        back->GetWindowRect(&button);
        ScreenToClient(&button);
        row = CRect(client.left + 4, button.top + 1, button.left - 8, button.bottom - 1);
    }
    m_progress.MoveWindow(row);
    m_tabs.MoveWindow(row);
    m_tabs.Layout();
    m_tabs.ShowWindow(SW_SHOW);
}

std::string CSheetExchMain::RunText() const
{
    CWnd* button = GetDlgItem(kRun);
    std::string text;
    if (button)
        button->GetWindowText(text);
    return text;
}

void CSheetExchMain::ShowErrorText(int code)
{
    // A code that is not in the table shows no message.
    for (const auto& entry : sheet_exch_main::kErrorTexts)
        if (entry.code == code)
            return sheet_exch_main::Warn(m_hWnd, entry.text);
}

// The dialog is created on first use and kept until OnDestroy, so later runs only call Show with
// their index. It is stored only after Initialise succeeds; after a failure the next call tries
// again from the start.
void CSheetExchMain::ShowSingleResult(int32_t runIndex)
{
    if (!m_singleResult) {
        auto dialog = std::make_unique<CDlgSingleExchCalcResult>(GetParent());
        if (dialog->Initialise(&Calc(), runIndex) < 0)
            return;
        dialog->CenterWindow(this);
        m_singleResult = std::move(dialog);
    }
    m_singleResult->Show(runIndex);
}

// Returns 1 when a page with this id was found and removed, and 0 when there was none or an
// exception was caught. OnBack relies on this to tell whether the step back has already been made.
int CSheetExchMain::RemovePage(UINT templateId)
{
    try {
        const int count = GetPageCount();
        for (int i = 0; i < count; ++i) {
            CPageBaseDialog* page = GetPage(i);
            if (page->m_templateId != templateId)
                continue;
            // Read before TakePage, since the page leaves the sheet there and the activity decides
            // below whether the last remaining page must be activated.
            const bool wasActive = page->m_bActive != 0;
            std::unique_ptr<CPageBaseDialog> removed = TakePage(i);
            removed->OnKillActive(CPageBaseDialog::kBack);
            if (removed->m_hWnd)
                removed->DestroyWindow();
            if (wasActive)
                ActivatePage(GetPage(GetPageCount() - 1), CPageBaseDialog::kJump);
            return 1;
        }
    } catch (const std::exception&) {
        sheet_exch_main::LogException("exception...");
    }
    return 0;
}

int CSheetExchMain::OnTabSwitch(void* sheet, int index, int32_t) { return static_cast<CSheetExchMain*>(sheet)->SwitchToTab(index); }

int CSheetExchMain::SwitchToTab(int index)
{
    // The result page goes first, so that the active index compared below refers to the remaining
    // pages. If it was the active one, page ⑤ has just become active, and a click on ⑤ finds
    // nothing left to switch.
    RemovePage(kResultPage);
    const int current = GetActiveIndex();
    if (index == current)
        return 0;
    // A refused switch gives -1 only if the active page is still the old one; if the activation
    // moved elsewhere the result is 0.
    if (!ActivatePage(GetPage(index), index < current ? CPageBaseDialog::kBack : CPageBaseDialog::kNext))
        return GetActiveIndex() == current ? -1 : 0;
    // With five pages, index 4 is the last: Next is disabled and Run enabled. Index 0 never counts
    // as last, even on a sheet with one page.
    const bool last = index > 0 && index >= GetPageCount() - 1;
    EnableBack(index > 0);
    EnableNext(!last);
    EnableRun(last);
    return 0;
}

void CSheetExchMain::SelectActiveTab()
{
    if (CPageBaseDialog* page = GetActivePage())
        m_tabs.SelectKey(int32_t(page->m_templateId));
}

void CSheetExchMain::OnNext()
{
    try {
        CSheetBaseDialog::OnNext();
        SelectActiveTab();
    } catch (const std::exception&) {
        sheet_exch_main::LogException("Other exception...");
    }
}

void CSheetExchMain::OnBack()
{
    try {
        // When the result page exists, removing it is the whole step back; the base class moves
        // one page back only when there was nothing to remove.
        if (!RemovePage(kResultPage))
            CSheetBaseDialog::OnBack();
        SelectActiveTab();
    } catch (const std::exception&) {
        sheet_exch_main::LogException("SetCurTab Other exception...");
    }
}

// False only when RequestStop reports non-zero and the run state is not -1; OnCancel then leaves
// the sheet open.
bool CSheetExchMain::StopRun()
{
    if (CExchCalcMain::RequestStop() && ExchRunState::IsNot(-1)) {
        sheet_exch_main::Warn(m_hWnd, "停止交易评测计算失败!");
        return false;
    }
    return true;
}

void CSheetExchMain::OnRun()
{
    try {
        // The active page's controls are saved and applied before the caption is examined, so
        // edits still on screen are handed over before a run starts.
        if (auto* page = dynamic_cast<CExchPageBase*>(GetActivePage())) {
            page->SaveControls();
            page->Apply();
        }
        // The caption serves as the state: the stop text stops, the run text starts, and anything
        // else, such as the details text, is forwarded to the result page as its own kRun command
        // if that page exists.
        const std::string text = RunText();
        if (text == sheet_exch_main::kStopText) {
            StopRun();
        } else if (text == sheet_exch_main::kRunText) {
            if (StartSheetCalc())
                sheet_exch_main::Warn(m_hWnd, "开始交易评测计算失败!");
        } else if (CPageBaseDialog* results = FindPageById(kResultPage)) {
            results->SendMessage(WM_COMMAND, kRun, 0);
        }
    } catch (const std::exception& error) {
        sheet_exch_main::LogException((std::string("Other Exception: ") + error.what()).c_str());
    }
}

BOOL CSheetExchMain::PreTranslateMessage(MSG* pMsg)
{
    // Enter acts as Next while that button is enabled and as the run button otherwise. Because
    // OnRun goes by the caption, Enter can also stop a run.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* next = GetDlgItem(kNext);
        if (next && next->IsWindowEnabled())
            OnNext();
        else
            OnRun();
        return TRUE;
    }
    CPageBaseDialog* page = GetActivePage();
    if (page && page->PreTranslateMessage(pMsg))
        return TRUE;
    return CSheetBaseDialog::PreTranslateMessage(pMsg);
}

void CSheetExchMain::OnCancel()
{
    if (StopRun())
        CSheetBaseDialog::OnCancel();
}

void CSheetExchMain::ShowIdle()
{
    // Fewer than 6 pages means that only the settings pages are present, so the button offers a
    // run; with the result page as the sixth it offers details. The result page must therefore be
    // added before this call, as the kExchNotifyEnded case does.
    SetRunText(GetPageCount() < 6 ? sheet_exch_main::kRunText : sheet_exch_main::kDetailsText);
    m_progress.ShowWindow(SW_HIDE);
    m_tabs.ShowWindow(SW_SHOW);
    Calc().idle = 1;
}

bool CSheetExchMain::ShowResultPage()
{
    // A result page left from an earlier run is reused and only filled again.
    CPageBaseDialog* page = FindPageById(kResultPage);
    if (!page) {
        CExchPageBase* created = CreateResultPage();
        if (!created)
            return false;
        AddPage(created, kResultPage);
        page = created;
    }
    if (!ActivatePage(page, CPageBaseDialog::kJump))
        return false;
    if (auto* results = dynamic_cast<CExchOptResultPage*>(page)) {
        if (!results->SetupColumns(&Calc()))
            return false;
        results->FillRows(&Calc());
    }
    page->Invalidate();
    return true;
}

void CSheetExchMain::ResetBuyCondition(CExpression* formula)
{
    ExchBuySettings& buy = Calc().Settings().buy;
    buy.condition.op = UnionCompare::kGreater;
    buy.condition.operand1 = "5";
    buy.condition.operand2 = "5";
    std::string params;
    std::vector<OutputLineRecord> lines;
    formula->GetOutputLines(params, lines);
    buy.lineName = !lines.empty() && lines.front().name[0] ? std::string(lines.front().name) : "第1条指标线";
    CPageBaseDialog* page = FindPageById(kPageIds[1]);
    if (auto* buyPage = dynamic_cast<CExchPageBase*>(page)) {
        // The page receives the record even before its window exists; only the repaint needs a
        // window.
        buyPage->SetRecord(&buy);
        if (buyPage->m_hWnd)
            buyPage->Invalidate();
    }
}

// Handles the calculation's notifications and the formula pick, then relays the message to the
// active page, except on the paths that return 0 early. The meaning of value depends on the code:
// a bar position for progress, an error code for a failure, a run index at the end and a
// CExpression pointer for a pick.
LRESULT CSheetExchMain::OnCompileData(WPARAM code, LPARAM value)
{
    CExchCalcMain& calc = Calc();
    switch (code) {
    case kExchNotifyProgress:
        m_progress.SetPos(int(value));
        break;
    case kExchNotifyStarted:
        SetRunText(sheet_exch_main::kStopText);
        m_tabs.ShowWindow(SW_HIDE);
        m_progress.SetPos(0);
        m_progress.ShowWindow(SW_SHOW);
        calc.idle = 0;
        // Pairs with RestoreFormulaValues in the failed and ended cases; a further notification
        // that finishes a run would have to restore as well.
        calc.SaveFormulaValues();
        break;
    case kExchNotifyFailed:
        ShowIdle();
        ShowErrorText(int(value));
        calc.RestoreFormulaValues();
        break;
    case kExchNotifyEnded:
        calc.RestoreFormulaValues();
        if (calc.Settings().params.SelectedCount() == 0) {
            ShowSingleResult(int32_t(value));
        } else if (!ShowResultPage()) {
            sheet_exch_main::Warn(m_hWnd, "显示计算结果失败!");
            return 0;
        }
        ShowIdle();
        break;
    case kExchPickedFormula: {
        auto* formula = reinterpret_cast<CExpression*>(value);
        // Picking no formula, or the one already in the header, keeps the buy condition as it is
        // and is not relayed.
        if (!formula || formula == calc.Settings().header.formula)
            return 0;
        ResetBuyCondition(formula);
        break;
    }
    default:
        break;
    }
    return RelayToActivePage(g_msgCompileData, code, value);
}

LRESULT CSheetExchMain::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    return RelayToActivePage(g_msgCompileDragData, wParam, lParam);
}

LRESULT CSheetExchMain::RelayToActivePage(UINT message, WPARAM wParam, LPARAM lParam)
{
    CPageBaseDialog* page = GetActivePage();
    return page && page->m_hWnd ? page->SendMessage(message, wParam, lParam) : 0;
}

void CSheetExchMain::OnDestroy()
{
    if (m_singleResult && m_singleResult->m_hWnd)
        m_singleResult->DestroyWindow();
    m_singleResult.reset();
    if (m_tabs.m_hWnd)
        m_tabs.DestroyWindow();
    if (m_progress.m_hWnd)
        m_progress.DestroyWindow();
    // Cleared only if it still points to this sheet's calculation, so that another current one is
    // kept and no pointer to this sheet's outlives it.
    if (CurrentExchCalc() == &Calc())
        CurrentExchCalc() = nullptr;
    CSheetBaseDialog::OnDestroy();
}
