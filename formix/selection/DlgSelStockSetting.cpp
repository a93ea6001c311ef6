#include "DlgSelStockSetting.h"

#include "SelectionSettings.h"

#include <RegisteredMessages.h>
#include <kxplat/Button.h>
#include <kxplat/DateTime.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Time.h>

namespace sel_stock_setting {

SYSTEMTIME ToSystemTime(int32_t date)
{
    SYSTEMTIME time{};
    time.wYear = WORD(date / 10000);
    time.wMonth = WORD(date / 100 % 100);
    time.wDay = WORD(date % 100);
    return time;
}

int32_t PickerDate(CWnd* dialog, UINT id)
{
    SYSTEMTIME time{};
    ::SendMessage(dialog->GetDlgItem(id)->m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return int32_t(time.wYear) * 10000 + time.wMonth * 100 + time.wDay;
}

void ShowDate(CWnd* dialog, UINT id, int32_t date)
{
    if (date == 0)
        return;  // the picker keeps today
    const SYSTEMTIME time = ToSystemTime(date);
    ::SendMessage(dialog->GetDlgItem(id)->m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

}  // namespace sel_stock_setting

using namespace sel_stock_setting;

BEGIN_MESSAGE_MAP(CDlgSelStockSetting, CQuorBaseDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgSelStockSetting::kHistory, CDlgSelStockSetting::kHistory,
                     &CDlgSelStockSetting::OnFlagCheck)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgSelStockSetting::kMarkHits, CDlgSelStockSetting::kMarkHits,
                     &CDlgSelStockSetting::OnFlagCheck)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgSelStockSetting::kExactRights, CDlgSelStockSetting::kExactRights,
                     &CDlgSelStockSetting::OnFlagCheck)
    ON_COMMAND(CDlgSelStockSetting::kChangeRange, &CDlgSelStockSetting::OnChangeRange)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgSelStockSetting::OnCompileData)
END_MESSAGE_MAP()

CDlgSelStockSetting::CDlgSelStockSetting(CWnd* parent, RangeList& ranges, CalcRequest& request, HWND host,
                                         std::string profile)
    : CQuorBaseDialog(IDD, parent), m_ranges(ranges), m_request(request), m_host(host), m_profile(std::move(profile))
{
}

uint16_t CDlgSelStockSetting::FlagOf(UINT checkBox) const
{
    switch (checkBox) {
    case kHistory: return kCalcHistoryMode;
    case kMarkHits: return kCalcMarkHits;
    case kExactRights: return kCalcExRightsMode;
    default: return 0;
    }
}

BOOL CDlgSelStockSetting::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    static constexpr char kDateFormat[] = "yyyy年MM月dd日 dddd";
    for (UINT picker : {kStartDate, kEndDate})
        ::SendMessage(GetDlgItem(picker)->m_hWnd, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(kDateFormat));
    const SYSTEMTIME range[2] = {ToSystemTime(19780101), ToSystemTime(20380101)};
    static_cast<CDateTimeCtrl*>(GetDlgItem(kEndDate))->SetRange(&range[0], &range[1]);

    ShowDate(this, kEndDate, m_request.endDate);
    ShowDate(this, kStartDate, m_request.startDate != 0 ? m_request.startDate : m_request.endDate);
    for (UINT box : {kHistory, kMarkHits, kExactRights})
        CheckDlgButton(box, (m_request.flags & FlagOf(box)) ? BST_CHECKED : BST_UNCHECKED);
    EnableDates((m_request.flags & kCalcHistoryMode) != 0);
    ShowRangeNames();
    return TRUE;
}

void CDlgSelStockSetting::EnableDates(bool enable)
{
    GetDlgItem(kStartDate)->EnableWindow(enable);
    GetDlgItem(kEndDate)->EnableWindow(enable);
}

void CDlgSelStockSetting::ShowRangeNames() { SetDlgItemText(kRangeNames, RangeNames(m_ranges).c_str()); }

void CDlgSelStockSetting::OnFlagCheck(UINT id)
{
    const bool checked = IsDlgButtonChecked(id) == BST_CHECKED;
    m_request.flags = uint16_t(checked ? (m_request.flags | FlagOf(id)) : (m_request.flags & ~FlagOf(id)));
    if (id == kHistory)
        EnableDates(checked);
}

void CDlgSelStockSetting::OnChangeRange()
{
    if (m_host)
        ::SendMessage(m_host, g_msgCompileData, kRangeRequest, reinterpret_cast<LPARAM>(this));
}

LRESULT CDlgSelStockSetting::OnCompileData(WPARAM code, LPARAM argument)
{
    switch (code) {
    case kCurrentRange:
        return reinterpret_cast<LRESULT>(&m_ranges);
    case kReplaceRange:
        if (const auto* chosen = reinterpret_cast<const RangeList*>(argument)) {
            m_ranges = *chosen;
            ShowRangeNames();
        }
        return 0;
    default:
        return 0;
    }
}

void CDlgSelStockSetting::OnCancel()
{
    if (!StoreSelectionDates(m_request, PickerDate(this, kStartDate), PickerDate(this, kEndDate))) {
        ::MessageBox(m_hWnd, "起始时间设置错误。", "提示", MB_OK | MB_ICONINFORMATION);
        GetDlgItem(kStartDate)->SetFocus();
        return;
    }
    SaveSelectionSettings(m_profile, m_request, m_ranges);
    CQuorBaseDialog::OnCancel();
}
