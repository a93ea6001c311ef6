#include "DlgSelDatetime.h"

#include <GridHost.h>
#include <RegisteredMessages.h>
#include <RunLog.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
constexpr DWORD kDateChild = WS_CHILD | WS_VISIBLE;
constexpr WPARAM kCodeOpenRangeDialog = 2;
constexpr WPARAM kCodeNewRange = 1;
constexpr WPARAM kCodeCurrentRange = 3;

KxDialogResource PeriodDialogTemplate()
{
    KxDialogResource dialog;
    dialog.id = kPeriodDialogTemplate;
    dialog.caption = "设置更改";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "MS Shell Dlg";
    dialog.cx = 230;
    dialog.cy = 146;
    const DWORD picker = kDateChild | WS_TABSTOP | DTS_SHORTDATEFORMAT;
    const DWORD check = kDateChild | WS_TABSTOP | BS_AUTOCHECKBOX;
    dialog.items = {
        {"Button", 0xFFFF, "时间设置", 7, 5, 216, 44, kDateChild | BS_GROUPBOX, 0},
        {"Static", kIdCalcLabel, "计算", 14, 24, 18, 10, kDateChild | SS_LEFT, 0},
        {"Static", kIdFromLabel, "从", 36, 24, 10, 10, kDateChild | SS_LEFT, 0},
        {"SysDateTimePick32", kIdBeginDate, "", 48, 21, 72, 14, picker, 0},
        {"Static", kIdToLabel, "到", 128, 24, 10, 10, kDateChild | SS_LEFT, 0},
        {"SysDateTimePick32", kIdEndDate, "", 142, 21, 72, 14, picker, 0},
        {"Button", 0xFFFF, "股票设置", 7, 54, 216, 64, kDateChild | BS_GROUPBOX, 0},
        {"Static", kIdStockText, "", 14, 67, 150, 30, kDateChild | SS_LEFT, 0},
        {"Button", kIdChooseStocks, "选择", 170, 66, 45, 14, kDateChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Button", kIdExRights, "精确除权", 14, 102, 80, 10, check, 0},
        {"Button", kIdAllHistoryHits, "历史时段中，所有符合条件的全部选出。", 14, 102, 200, 10, DWORD(WS_CHILD) | BS_AUTOCHECKBOX, 0},
        {"Button", kIdAllConditions, "当组合选股或排序时，条件必须同时成立。", 14, 102, 200, 10, DWORD(WS_CHILD) | BS_AUTOCHECKBOX, 0},
        {"Button", IDOK, "确定", 112, 125, 50, 14, kDateChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 168, 125, 50, 14, kDateChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

SYSTEMTIME DateToSystemTime(int32_t date)
{
    SYSTEMTIME time{};
    time.wYear = WORD(date / 10000);
    time.wMonth = WORD(date / 100 % 100);
    time.wDay = WORD(date % 100);
    return time;
}
}  // namespace

void RegisterAnalysisDialogResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {PeriodDialogTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

IMPLEMENT_DYNCREATE(CDlgSelDatetime, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CDlgSelDatetime, CQuorBaseDialog)
    ON_COMMAND(kIdChooseStocks, &CDlgSelDatetime::OnSelectStocks)
    ON_COMMAND(kIdAllHistoryHits, &CDlgSelDatetime::OnAllHistoryHits)
    ON_COMMAND(kIdAllConditions, &CDlgSelDatetime::OnAllConditions)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgSelDatetime::OnCompileData)
END_MESSAGE_MAP()

CDlgSelDatetime::CDlgSelDatetime(CWnd* owner, CalcRequest* request, RangeList* callerRange)
    : CQuorBaseDialog(kPeriodDialogTemplate, owner), m_pCallerRange(callerRange), m_pRequest(request)
{
    RegisterAnalysisDialogResources();
    if (!callerRange)
        return;
    try {
        for (const RangeItem& entry : *callerRange)
            m_arOwnRange.push_back(entry);
    } catch (const std::bad_alloc&) {
        ReportError("Quillon", "DlgSelDatetime", __LINE__, "内存分配错误");
    }
}

void CDlgSelDatetime::SetPickerDate(UINT id, int32_t date)
{
    if (CWnd* picker = GetDlgItem(static_cast<int>(id))) {
        const SYSTEMTIME time = DateToSystemTime(date);
        picker->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    }
}

int32_t CDlgSelDatetime::GetPickerDate(UINT id)
{
    SYSTEMTIME time{};
    CWnd* picker = GetDlgItem(static_cast<int>(id));
    if (!picker || picker->SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return 0;
    return std::atoi(kx::Format("%04d%02d%02d", time.wYear, time.wMonth, time.wDay).c_str());
}

void CDlgSelDatetime::EnterSingleDateMode()
{
    CWnd* from = GetDlgItem(kIdFromLabel);
    CWnd* picker = GetDlgItem(kIdEndDate);
    if (from && picker) {
        RECT label{}, box{};
        from->GetWindowRect(&label);
        picker->GetWindowRect(&box);
        ScreenToClient(&label);
        ScreenToClient(&box);
        picker->MoveWindow(label.left, box.top - 3, box.right - box.left, box.bottom - box.top);
    }
    for (const UINT id : {kIdFromLabel, kIdToLabel, kIdBeginDate})
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->ShowWindow(SW_HIDE);
}

BOOL CDlgSelDatetime::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    const SYSTEMTIME range[2] = {DateToSystemTime(19780101), DateToSystemTime(20380101)};
    for (const UINT id : {kIdEndDate, kIdBeginDate})
        if (CWnd* picker = GetDlgItem(static_cast<int>(id)))
            picker->SendMessage(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    if (m_pRequest) {
        if (m_pRequest->endDate != 0)
            SetPickerDate(kIdEndDate, m_pRequest->endDate);
        if (m_pRequest->startDate != 0)
            SetPickerDate(kIdBeginDate, m_pRequest->startDate);
        else
            EnterSingleDateMode();
    }
    ShowStockList(m_arOwnRange, FALSE);
    // The box shows the request's own setting, so an untouched confirmation
    // changes nothing and recalculates nothing.
    m_nExRights = m_pRequest && (m_pRequest->flags & kCalcExRightsMode) ? 1 : 0;
    CheckDlgButton(kIdExRights, m_nExRights ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgSelDatetime::ShowStockList(const RangeList& list, BOOL take)
{
    std::string text;
    for (size_t i = 0; i < list.size(); ++i)
        text += (i ? "," : "") + list[i].name;
    if (take && &list != &m_arOwnRange)
        m_arOwnRange.insert(m_arOwnRange.end(), list.begin(), list.end());
    if (CWnd* item = GetDlgItem(kIdStockText))
        item->SetWindowText(text.c_str());
}

void CDlgSelDatetime::OnSelectStocks()
{
    const auto& active = GetGridHostHooks().activeChildFrame;
    if (CWnd* frame = active ? active() : nullptr)
        frame->SendMessage(g_msgCompileData, kCodeOpenRangeDialog, reinterpret_cast<LPARAM>(this));
}

LRESULT CDlgSelDatetime::OnCompileData(WPARAM code, LPARAM argument)
{
    if (!m_pCallerRange)
        return 0;
    if (code == kCodeNewRange) {
        m_arOwnRange.clear();
        if (const auto* list = reinterpret_cast<const RangeList*>(argument))
            ShowStockList(*list, TRUE);
        return 1;
    }
    if (code == kCodeCurrentRange)
        return reinterpret_cast<LRESULT>(&m_arOwnRange);
    return 0;
}

void CDlgSelDatetime::ToggleRequestFlag(UINT checkBox, uint16_t bit)
{
    if (!m_pRequest)
        return;
    if (IsDlgButtonChecked(static_cast<int>(checkBox)))
        m_pRequest->flags |= bit;
    else
        m_pRequest->flags &= uint16_t(~bit);
}

int CDlgSelDatetime::ApplySettings()
{
    if (!m_pRequest)
        return 1;
    m_bChanged = 0;
    const int32_t to = GetPickerDate(kIdEndDate);
    const int32_t from = GetPickerDate(kIdBeginDate);
    const bool period = m_pRequest->startDate > 0;
    if (period && from >= to) {
        MessageBox(GetSafeHwnd(), "起始时间设置错误。", "提示", MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (m_pRequest->endDate != to)
        m_bChanged = 1;
    m_pRequest->endDate = to;
    if (period) {
        if (m_pRequest->startDate != from)
            m_bChanged = 1;
        m_pRequest->startDate = from;
    }
    m_nExRights = IsDlgButtonChecked(kIdExRights) ? 1 : 0;
    const bool flagged = (m_pRequest->flags & kCalcExRightsMode) != 0;
    if (bool(m_nExRights) != flagged)
        m_bChanged = 1;
    if (m_nExRights)
        m_pRequest->flags |= kCalcExRightsMode;
    else
        m_pRequest->flags &= uint16_t(~kCalcExRightsMode);
    if (m_pCallerRange) {
        if (m_pCallerRange->size() != m_arOwnRange.size()) {
            m_bChanged = 1;
        } else if (!m_bChanged) {
            for (const RangeItem& entry : *m_pCallerRange) {
                const bool found = std::any_of(m_arOwnRange.begin(), m_arOwnRange.end(),
                                               [&](const RangeItem& own) { return own.name == entry.name; });
                if (!found) {
                    m_bChanged = 1;
                    break;
                }
            }
        }
        *m_pCallerRange = std::move(m_arOwnRange);
        m_arOwnRange.clear();
    }
    return 1;
}

void CDlgSelDatetime::OnOK()
{
    if (!ApplySettings())
        return;
    if (m_bChanged)
        CQuorBaseDialog::OnOK();
    else
        CQuorBaseDialog::OnCancel();
}
