#include "InputMultiPeriod.h"

#include <ApplicationProfile.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Resources.h>

#include <string>

IMPLEMENT_DYNAMIC(CInputMultiPeriod, CQuorBaseDialog)

namespace {

enum : UINT {
    IDD_INPUT_MULTI_PERIOD = 7109,
    IDC_MULTI_PERIOD_NUMBER = 10036,
    IDC_MULTI_PERIOD_MINUTES = 10353,
    IDC_MULTI_PERIOD_UNIT = 10354,
};

constexpr char kSection[] = "多日线天数";
constexpr char kKindKey[] = "多周期类型";
constexpr char kDaysKey[] = "多日线天数";
constexpr char kMinutesKey[] = "多分钟";
constexpr int kDefaultDays = 10;
constexpr int kDefaultMinutes = 3;

const KxResourceTable& MultiPeriodTable()
{
    static const KxResourceTable table = [] {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        KxDialogResource dialog;
        dialog.id = IDD_INPUT_MULTI_PERIOD;
        dialog.caption = "请输入分析周期";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        dialog.fontFace = "宋体";
        dialog.cx = 170;
        dialog.cy = 62;
        dialog.items = {
            {"Static", 0xFFFF, "周期:", 8, 11, 24, 10, child | SS_LEFT, 0},
            {"Edit", IDC_MULTI_PERIOD_NUMBER, "", 34, 9, 50, 13,
             child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, 0},
            {"Static", IDC_MULTI_PERIOD_UNIT, "日", 88, 11, 14, 10, child | SS_LEFT, 0},
            {"Button", IDC_MULTI_PERIOD_MINUTES, "多分钟线", 106, 10, 56, 10, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
            {"Button", IDOK, "确定", 56, 40, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
            {"Button", IDCANCEL, "取消", 112, 40, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
        };
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {dialog};
        return t;
    }();
    return table;
}

int ReadPeriodInt(const char* key, int defaultValue)
{
    ApplicationProfile* profile = GetApplicationProfile();
    return profile ? profile->GetProfileInt(kSection, key, defaultValue) : defaultValue;
}

void WritePeriodInt(const char* key, int value)
{
    if (ApplicationProfile* profile = GetApplicationProfile())
        profile->WriteProfileString(kSection, key, std::to_string(value).c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CInputMultiPeriod, CQuorBaseDialog)
ON_COMMAND(IDC_MULTI_PERIOD_MINUTES, &CInputMultiPeriod::OnMultiMinuteClicked)
END_MESSAGE_MAP()

CInputMultiPeriod::CInputMultiPeriod(CWnd* pParent) : CQuorBaseDialog(IDD_INPUT_MULTI_PERIOD, pParent)
{
    static const bool registered = (KxRegisterResources(&MultiPeriodTable()), true);
    (void)registered;
}

void CInputMultiPeriod::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MULTI_PERIOD_NUMBER, m_nNumber);
    DDX_Check(pDX, IDC_MULTI_PERIOD_MINUTES, m_bMultiMinute);
}

void CInputMultiPeriod::LoadStoredNumber()
{
    m_nNumber = m_bMultiMinute ? ReadPeriodInt(kMinutesKey, kDefaultMinutes) : ReadPeriodInt(kDaysKey, kDefaultDays);
    SetDlgItemText(IDC_MULTI_PERIOD_UNIT, m_bMultiMinute ? "分" : "日");
}

BOOL CInputMultiPeriod::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_bMultiMinute = ReadPeriodInt(kKindKey, 0) ? 1 : 0;
    LoadStoredNumber();
    UpdateData(FALSE);
    return TRUE;
}

// The stored number of the new kind replaces what was typed.
void CInputMultiPeriod::OnMultiMinuteClicked()
{
    m_bMultiMinute = IsDlgButtonChecked(IDC_MULTI_PERIOD_MINUTES) == BST_CHECKED ? 1 : 0;
    LoadStoredNumber();
    UpdateData(FALSE);
}

void CInputMultiPeriod::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    WritePeriodInt(kKindKey, m_bMultiMinute);
    WritePeriodInt(m_bMultiMinute ? kMinutesKey : kDaysKey, m_nNumber);
    CQuorBaseDialog::OnOK();
}
