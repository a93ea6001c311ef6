#include "DlgHisBuySellSetDate.h"

#include "PanelResources.h"

#include <kxplat/DateTime.h>
#include <kxplat/MessageLoop.h>

namespace {

constexpr int kFlagPasses = 100;
constexpr DWORD kFlagPassMs = 200;

SYSTEMTIME ToSystemTime(int64_t value)
{
    const time_t time = static_cast<time_t>(value);
    tm local{};
    localtime_r(&time, &local);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(local.tm_year + 1900);
    st.wMonth = static_cast<WORD>(local.tm_mon + 1);
    st.wDay = static_cast<WORD>(local.tm_mday);
    st.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    st.wHour = static_cast<WORD>(local.tm_hour);
    st.wMinute = static_cast<WORD>(local.tm_min);
    st.wSecond = static_cast<WORD>(local.tm_sec);
    return st;
}

int64_t FromSystemTime(const SYSTEMTIME& st)
{
    tm local{};
    local.tm_year = st.wYear - 1900;
    local.tm_mon = st.wMonth - 1;
    local.tm_mday = st.wDay;
    local.tm_hour = st.wHour;
    local.tm_min = st.wMinute;
    local.tm_sec = st.wSecond;
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

CDateTimeCtrl* Picker(CWnd& dialog) { return static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(IDC_HIS_BUYSELL_PICKER)); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgHisBuySellSetDate, CQuorBaseDialog)

CDlgHisBuySellSetDate::CDlgHisBuySellSetDate(CWnd* parent) : CQuorBaseDialog(IDD_HIS_BUYSELL_DATE, parent)
{
    RegisterPanelResources();
}

BOOL CDlgHisBuySellSetDate::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (CDateTimeCtrl* picker = Picker(*this)) {
        const SYSTEMTIME earliest{1978, 1, 0, 1, 0, 0, 0, 0};
        const SYSTEMTIME latest{2038, 1, 0, 1, 0, 0, 0, 0};
        picker->SetRange(&earliest, &latest);
        picker->SetFormat("yyyy-MM-dd dddd");
        if (m_time > 0) {
            const SYSTEMTIME shown = ToSystemTime(m_time);
            picker->SetTime(&shown);
        }
    }
    return TRUE;
}

void CDlgHisBuySellSetDate::OnOK()
{
    if (CDateTimeCtrl* picker = Picker(*this)) {
        SYSTEMTIME chosen{};
        if (picker->GetTime(&chosen) == GDT_VALID)
            m_time = FromSystemTime(chosen);
    }
    CQuorBaseDialog::OnOK();
}

std::atomic<int32_t>& AlarmWaitFlag()
{
    static std::atomic<int32_t> flag{0};
    return flag;
}

void WaitForFlagValue(int32_t value)
{
    std::atomic<int32_t>& flag = AlarmWaitFlag();
    for (int pass = 0; pass < kFlagPasses && flag.load() != value; ++pass) {
        flag.store(value);
        KxPumpMessagesFor(kFlagPassMs);
    }
}
