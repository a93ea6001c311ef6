#include "DlgMassData.h"

#include "PanelResources.h"
#include "PanelServices.h"
#include "GridTableKeys.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>

namespace {

constexpr int kLowestBand = 4;
constexpr int kHighestBand = 30000;
constexpr int kGridInset = 8;
constexpr int kGridGapAboveBand = 24;

}  // namespace

const char* MassBandRefusal(int lower, int upper)
{
    if (lower >= kLowestBand && upper <= kHighestBand && lower < upper)
        return nullptr;
    if (lower < upper)
        return "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕";
    return "您设置的区间不是有效区间，右区间必须大于左区间！";
}

void ShowMassBandRefusal(CWnd* owner, const char* text)
{
    ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, "错误", MB_OK | MB_ICONERROR);
}

// ---------------------------------------------------------------- CDlgMassData

IMPLEMENT_DYNAMIC(CDlgMassData, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CDlgMassData, CQuorBaseDialog)
    ON_COMMAND(IDC_MASS_APPLY, &CDlgMassData::OnApply)
END_MESSAGE_MAP()

CDlgMassData::CDlgMassData(CWnd* parent, CQuorBaseDialog** instance) : CQuorBaseDialog(IDD_MASS_DATA, parent)
{
    RegisterPanelResources();
    m_ppOwnerRef = instance;
}

CDlgMassData::~CDlgMassData() = default;

BOOL CDlgMassData::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (!m_grid.Create(CRect(0, 0, 100, 100), this, IDC_MASS_GRID, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(kGridInset, kGridInset);
    if (CWnd* lower = GetDlgItem(IDC_MASS_BEGIN)) {
        CRect field;
        lower->GetWindowRect(&field);
        ScreenToClient(&field);
        client.bottom = field.top - kGridGapAboveBand;
    }
    m_grid.MoveWindow(&client, TRUE);
    m_grid.RecalcGridRect();
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    state.rows = 1;
    state.columns = 1;
    state.fixedRows = 1;
    state.fixedColumns = 1;
    m_grid.ApplyTableState(state);
    m_grid.RequestData(-1, -1, 2, 0);
    ShowGridBand();
    m_grid.SetFocus();
    return FALSE;
}

void CDlgMassData::ShowGridBand()
{
    m_lower = m_grid.m_massSettings.begin;
    m_upper = m_grid.m_massSettings.end;
    SetDlgItemInt(IDC_MASS_BEGIN, static_cast<UINT>(m_lower));
    SetDlgItemInt(IDC_MASS_END, static_cast<UINT>(m_upper));
}

void CDlgMassData::OnApply()
{
    const int lower = static_cast<int>(GetDlgItemInt(IDC_MASS_BEGIN));
    const int upper = static_cast<int>(GetDlgItemInt(IDC_MASS_END));
    if (lower == m_grid.m_massSettings.begin && upper == m_grid.m_massSettings.end)
        return;
    if (const char* refusal = MassBandRefusal(lower, upper)) {
        ShowMassBandRefusal(this, refusal);
        ShowGridBand();
        return;
    }
    m_grid.SetBand(static_cast<int16_t>(lower), static_cast<int16_t>(upper));
    m_lower = static_cast<int16_t>(lower);
    m_upper = static_cast<int16_t>(upper);
    m_grid.RequestData(-1, -1, 2, 0);
    m_grid.RedrawGrid();
}

BOOL CDlgMassData::PreTranslateMessage(MSG* msg)
{
    const bool key = msg->message >= WM_KEYDOWN && msg->message <= WM_KEYLAST;
    CWnd* lower = GetDlgItem(IDC_MASS_BEGIN);
    CWnd* upper = GetDlgItem(IDC_MASS_END);
    const bool field = (lower && msg->hwnd == lower->GetSafeHwnd()) || (upper && msg->hwnd == upper->GetSafeHwnd());
    if (field || !key || msg->wParam == VK_ESCAPE || !m_grid.GetSafeHwnd())
        return CQuorBaseDialog::PreTranslateMessage(msg);
    if (msg->message == WM_KEYDOWN) {
        m_grid.SetFocus();
        return m_grid.PreTranslateMessage(msg);
    }
    if (msg->wParam == VK_RETURN)
        m_grid.SendMessage(WM_LBUTTONDBLCLK, kKeyOpenFromKeyboard, 0);
    return msg->wParam == VK_RETURN ? TRUE : CQuorBaseDialog::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- CDlgMassSetting

IMPLEMENT_DYNCREATE(CDlgMassSetting, CQuorBaseDialog)

CDlgMassSetting::CDlgMassSetting(CWnd* parent) : CQuorBaseDialog(IDD_MASS_SETTING, parent) { RegisterPanelResources(); }

BOOL CDlgMassSetting::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetDlgItemInt(IDC_MASS_BEGIN, static_cast<UINT>(m_lower));
    SetDlgItemInt(IDC_MASS_END, static_cast<UINT>(m_upper));
    return TRUE;
}

void CDlgMassSetting::OnOK()
{
    const int lower = static_cast<int>(GetDlgItemInt(IDC_MASS_BEGIN));
    const int upper = static_cast<int>(GetDlgItemInt(IDC_MASS_END));
    if (const char* refusal = MassBandRefusal(lower, upper)) {
        ShowMassBandRefusal(this, refusal);
        return;
    }
    m_lower = lower;
    m_upper = upper;
    if (m_pSettings) {
        m_pSettings->begin = static_cast<int16_t>(lower);
        m_pSettings->end = static_cast<int16_t>(upper);
    }
    EndDialog(IDOK);
}
