#include "WaitProgressDlg.h"

#include "DialogResources.h"
#include "LongJobState.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Messages.h>
#include <kxplat/WinApp.h>

#include <bit>
#include <cstring>

IMPLEMENT_DYNAMIC(CWaitProgressDlg, CQuorBaseDialog)

namespace {

// A progress fraction that reaches the window's thread from another.
constexpr UINT kSetProgressMessage = WM_APP + 0x124;
// Progress reports of other threads are waiting.
constexpr UINT kProgressReportsMessage = WM_APP + 0x125;

}  // namespace

BEGIN_MESSAGE_MAP(CWaitProgressDlg, CQuorBaseDialog)
    ON_WM_DESTROY()
    ON_COMMAND(IDC_WAIT_DETAILS_BUTTON, &CWaitProgressDlg::OnDetailsButton)
    ON_MESSAGE(kSetProgressMessage, &CWaitProgressDlg::OnSetProgressMessage)
    ON_MESSAGE(kProgressReportsMessage, &CWaitProgressDlg::OnProgressReportsMessage)
END_MESSAGE_MAP()

BOOL ProgressSink::ReportProgress(unsigned, unsigned, BOOL, const char*) { return TRUE; }
BOOL ProgressSink::NotifyText(const char*) { return TRUE; }
void ProgressSink::NotifyMessage(const char*) {}

CWaitProgressDlg::CWaitProgressDlg(CWaitProgressDlg** ownerSlot, CWnd* parentFrame, signed char showDetails)
    : CQuorBaseDialog(IDD_WAIT_PROGRESS, parentFrame), m_bShowDetails(showDetails), m_ppSelf(ownerSlot)
{
    RegisterDialogResources();
    Create(IDD_WAIT_PROGRESS, parentFrame ? parentFrame : AfxGetMainWnd());
}

CWaitProgressDlg::~CWaitProgressDlg() { LongJobFlag().store(0); }

void CWaitProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WAIT_STATUS, m_status);
    DDX_Control(pDX, IDC_WAIT_PROGRESS, m_progress);
}

BOOL CWaitProgressDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (CWnd* details = GetDlgItem(IDC_WAIT_DETAILS_BUTTON))
        details->ShowWindow(m_bShowDetails ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDCANCEL, "关闭");
    // The details box starts folded away below the visible part.
    if (CWnd* details = GetDlgItem(IDC_WAIT_DETAILS_BUTTON)) {
        CRect button;
        details->GetWindowRect(&button);
        SetBottom(button.bottom + 10);
    }
    return TRUE;
}

void CWaitProgressDlg::SetBottom(int bottom)
{
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWaitProgressDlg::OnDetailsButton()
{
    CWnd* details = GetDlgItem(IDC_WAIT_DETAILS);
    if (!details)
        return;
    CRect window, box;
    GetWindowRect(&window);
    details->GetWindowRect(&box);
    SetBottom(window.bottom < box.bottom ? box.bottom + 5 : box.top - 5);
}

BOOL CWaitProgressDlg::SetProgress(float fraction)
{
    if (!m_progress.m_hWnd || !::IsWindow(m_progress.m_hWnd))
        return FALSE;
    const WPARAM bits = std::bit_cast<uint32_t>(fraction);
    if (!OnWindowThread())
        return PostMessage(kSetProgressMessage, bits, 0);
    m_progress.SetPosition(fraction);
    return TRUE;
}

LRESULT CWaitProgressDlg::OnSetProgressMessage(WPARAM wParam, LPARAM)
{
    if (m_progress.m_hWnd)
        m_progress.SetPosition(std::bit_cast<float>(static_cast<uint32_t>(wParam)));
    return 0;
}

void CWaitProgressDlg::ShowStopButton(BOOL show)
{
    m_bStopEnabled = show;
    if (CWnd* stop = GetDlgItem(IDCANCEL))
        stop->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CWaitProgressDlg::AddDetailText(const char* text)
{
    if (m_status.m_hWnd)
        m_status.SetWindowText(text);
    CWnd* details = GetDlgItem(IDC_WAIT_DETAILS);
    if (!details)
        return;
    std::string all;
    details->GetWindowText(all);
    all += text;
    all += "\r\n";
    details->SetWindowText(all.c_str());
    const LRESULT lines = details->SendMessage(EM_GETLINECOUNT);
    details->SendMessage(EM_LINESCROLL, 0, lines - 1);
}

bool CWaitProgressDlg::OnWindowThread() const
{
    return GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId();
}

BOOL CWaitProgressDlg::ReportProgress(unsigned current, unsigned total, BOOL finished, const char* text)
{
    if (m_bDestroyed)
        return FALSE;
    Report report{current, total, finished, text ? text : ""};
    if (OnWindowThread()) {
        ShowReport(report);
        return TRUE;
    }
    // The child windows belong to the window's thread: a worker never
    // touches them, nor waits for that thread.
    bool first = false;
    {
        const std::lock_guard lock(m_pendingMutex);
        first = m_pendingReports.empty();
        m_pendingReports.push_back(std::move(report));
    }
    return !first || PostMessage(kProgressReportsMessage, 0, 0);
}

LRESULT CWaitProgressDlg::OnProgressReportsMessage(WPARAM, LPARAM)
{
    std::deque<Report> reports;
    {
        const std::lock_guard lock(m_pendingMutex);
        reports.swap(m_pendingReports);
    }
    for (const Report& report : reports)
        ShowReport(report);
    return 0;
}

void CWaitProgressDlg::ShowReport(const Report& report)
{
    if (!report.text.empty())
        AddDetailText(report.text.c_str());
    if (report.finished)
        SetProgress(0.0f);
    else if (report.total > 0)
        SetProgress(static_cast<float>(static_cast<double>(report.current) / static_cast<double>(report.total)));
}

bool CWaitProgressDlg::ConfirmStop()
{
    switch (m_nStopMode) {
    case kStopLongJob:
        if (!LongJobFlag().load())
            return true;
        if (::MessageBox(AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : HWND(), "当前正在处理，是否终止？", "提示：",
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return false;
        LongJobFlag().store(0);
        return true;
    case kStopPartialCalc:
        if (!m_bNoConfirm && ::MessageBox(m_hWnd, "这将导致计算结果不完整甚至错误!\n确实要停止吗?", "提示",
                                          MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
        AcknowledgeCalcStop();
        return true;
    case kStopFormulaCalc: AcknowledgeCalcStop(); return true;
    default: return true;
    }
}

void CWaitProgressDlg::OnCancel()
{
    if (!m_bStopEnabled || !ConfirmStop())
        return;
    if (m_nStopMode == kStopHideForReuse) {
        ShowWindow(SW_HIDE);
        return;
    }
    const bool openLogin = m_nStopMode != kStopFormulaCalc && m_nStopMode != kStopLongJob &&
                           m_nStopMode != kStopPlain && m_nStopMode != kStopPartialCalc;
    if (m_hWnd)
        DestroyWindow();  // deletes this object
    if (openLogin && ActivePageFrameCommand())
        ActivePageFrameCommand()(kLoginSheetCommand);
}

void CWaitProgressDlg::OnOK()
{
    DestroyWindow();
}

void CWaitProgressDlg::OnDestroy()
{
    m_bDestroyed = TRUE;
    if (m_nStopMode == kStopLongJob)
        LongJobFlag().store(0);
    CQuorBaseDialog::OnDestroy();
}

void CWaitProgressDlg::PostNcDestroy()
{
    BeforePostNcDestroy();
    if (m_ppSelf && *m_ppSelf == this)
        *m_ppSelf = nullptr;
    delete this;
}

BOOL IsWaitDialogOpen(const CWaitProgressDlg* dialog)
{
    return dialog && dialog->m_hWnd && ::IsWindow(dialog->m_hWnd);
}
