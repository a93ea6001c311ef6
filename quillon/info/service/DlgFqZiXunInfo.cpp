#include "DlgFqZiXunInfo.h"

#include "InfoServiceSend.h"
#include "ServiceResources.h"

#include <CommDataManager.h>
#include <InfoBrowserServices.h>
#include <InfoServiceRequest.h>
#include <InfoUserRights.h>
#include <RegisteredMessages.h>
#include <SysPath.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace columnforms {

constexpr COLORREF kPanel = RGB(247, 247, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr char kHelpSection[] = "FQ_ZXINFO_HELP";
constexpr const char* kHelpKeys[] = {"LMSM", "YYKH", "YJFK"};
constexpr const char* kMobilePrefixes[] = {"13", "14", "15", "17", "18", "19"};
constexpr int kTextLimit = 1024;
constexpr int kContactLimit = 100;
constexpr int kFixedPhoneMinimum = 7;
constexpr int kMobileLength = 11;
constexpr int kGapAbovePhone = 20;
constexpr int kGroupGap = 2;
// Shown only in the reservation and feedback forms.
constexpr UINT kContactControls[] = {IDC_FORM_PHONE_LABEL, IDC_FORM_NAME_LABEL, IDC_FORM_EMAIL_LABEL, IDC_FORM_PHONE,
                                     IDC_FORM_NAME,        IDC_FORM_EMAIL,      IDC_FORM_GROUP,       IDOK};
constexpr char kGroupCaption[] = "请留下您的联系方式";
constexpr char kPhoneMissing[] = "请填写必要的联系电话,以便我们的工作人员及时与你联系";
constexpr char kEmailWrong[] = "请填写正确的邮箱地址,以便我们的工作人员及时与你联系";
constexpr char kFixedPhoneWrong[] = "请填写正确的固定电话号码,以便我们的工作人员及时与你联系";
constexpr char kMobileWrong[] = "请填写正确的手机号码,以便我们的工作人员及时与你联系";
constexpr char kAdviceMissing[] = "请您留下宝贵的意见和建议.";

std::string ProfilePath() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

// Every byte of the set becomes the replacement (empty: removed).
std::string ReplaceBytes(const std::string& text, const char* set, const char* replacement)
{
    std::string result;
    for (size_t i = 0; i < text.size(); i += kx::CharLength(text, i)) {
        const size_t width = kx::CharLength(text, i);
        if (width == 1 && std::strchr(set, text[i]))
            result += replacement;
        else
            result.append(text, i, width);
    }
    return result;
}

}  // namespace columnforms

int& FormTextCleared()
{
    static int cleared = 0;
    return cleared;
}

int ValidatePhone(const std::string& text, int minLength, bool anyPrefix)
{
    if (text.empty() || (minLength > 0 && int(text.size()) < minLength))
        return 0;
    if (!anyPrefix && std::none_of(std::begin(columnforms::kMobilePrefixes), std::end(columnforms::kMobilePrefixes),
                                   [&](const char* prefix) { return text.rfind(prefix, 0) == 0; }))
        return 0;
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '-' || (c >= '0' && c <= '9'); })
               ? 1
               : 0;
}

int ValidateEmail(const std::string& text, int maxLength)
{
    if (text.empty() || (maxLength > 0 && int(text.size()) >= maxLength))
        return 0;
    const size_t at = text.find('@');
    if (at == std::string::npos || at <= 1 || at >= text.size() - 2)
        return 0;
    return text.find('@', at + 1) == std::string::npos && text.find('.', at + 1) != std::string::npos ? 1 : 0;
}

int ReadFormHelp(int form, int& open, std::string& text, COLORREF& colour)
{
    if (form < 1 || form > 3)
        return 0;
    const std::string key = columnforms::kHelpKeys[form - 1];
    const std::string path = columnforms::ProfilePath();
    open = int(GetPrivateProfileInt(columnforms::kHelpSection, (key + "_OPEN").c_str(), 0, path.c_str()));
    char buffer[4096] = {};
    GetPrivateProfileString(columnforms::kHelpSection, (key + "_INFO").c_str(), "", buffer, sizeof buffer,
                            path.c_str());
    text = buffer;
    for (size_t at = text.find("\\r\\n"); at != std::string::npos; at = text.find("\\r\\n", at + 2))
        text.replace(at, 4, "\r\n");
    GetPrivateProfileString(columnforms::kHelpSection, (key + "_COLOR").c_str(), "", buffer, sizeof buffer,
                            path.c_str());
    unsigned value = 0;
    colour = std::sscanf(buffer, "0X%6X", &value) == 1 ? COLORREF(value) : COLORREF(0);
    return 1;
}

IMPLEMENT_DYNAMIC(CDlgFqZiXunInfo, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CDlgFqZiXunInfo, CQuorBaseDialog)
    ON_CONTROL(BN_CLICKED, IDOK, &CDlgFqZiXunInfo::OnSubmit)
    ON_CONTROL(BN_CLICKED, IDC_FORM_REFRESH, &CDlgFqZiXunInfo::OnRefresh)
    ON_CONTROL(EN_SETFOCUS, IDC_FORM_TEXT, &CDlgFqZiXunInfo::OnTextSetFocus)
    ON_NOTIFY(TVN_SELCHANGED, IDC_FORM_TREE, &CDlgFqZiXunInfo::OnTreeSelChanged)
    ON_NOTIFY(NM_CLICK, IDC_FORM_TREE, &CDlgFqZiXunInfo::OnTreeClick)
    ON_NOTIFY(TVN_SELCHANGING, IDC_FORM_TREE, &CDlgFqZiXunInfo::OnTreeIgnored)
    ON_NOTIFY(NM_RCLICK, IDC_FORM_TREE, &CDlgFqZiXunInfo::OnTreeIgnored)
    ON_NOTIFY(NM_DBLCLK, IDC_FORM_TREE, &CDlgFqZiXunInfo::OnTreeIgnored)
    ON_MESSAGE(WM_FORM_MESSAGE, &CDlgFqZiXunInfo::OnFormMessage)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgFqZiXunInfo::OnCommData)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgFqZiXunInfo::CDlgFqZiXunInfo(CWnd* parent) : CQuorBaseDialog(IDD_COLUMN_FORMS, parent)
{
    RegisterInfoServiceResources();
}

CDlgFqZiXunInfo::~CDlgFqZiXunInfo() = default;

BOOL CDlgFqZiXunInfo::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_FORM_TREE, this);
    m_title.SubclassDlgItem(IDC_FORM_TITLE, this);
    m_text.SubclassDlgItem(IDC_FORM_TEXT, this);
    m_phone.SubclassDlgItem(IDC_FORM_PHONE, this);
    m_name.SubclassDlgItem(IDC_FORM_NAME, this);
    m_email.SubclassDlgItem(IDC_FORM_EMAIL, this);
    m_help.SubclassDlgItem(IDC_FORM_HELP, this);
    // Answers reach the dialog through the page frame's broadcast.
    if (const auto& registerWindow = GetInfoBrowserHooks().registerCommDataWindow)
        registerWindow(m_hWnd);
    LayoutForm();
    OnRefresh();
    return TRUE;
}

void CDlgFqZiXunInfo::OnDestroy()
{
    if (const auto& unregisterWindow = GetInfoBrowserHooks().unregisterCommDataWindow)
        unregisterWindow(m_hWnd);
    CQuorBaseDialog::OnDestroy();
}

CRect CDlgFqZiXunInfo::ControlRect(int id) const
{
    CRect rect;
    if (CWnd* control = GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CDlgFqZiXunInfo::PlaceControl(int id, const CRect& rect)
{
    if (CWnd* control = GetDlgItem(id))
        control->MoveWindow(&rect);
}

void CDlgFqZiXunInfo::LayoutForm()
{
    m_text.LimitText(columnforms::kTextLimit);
    m_phone.LimitText(columnforms::kContactLimit);
    m_email.LimitText(columnforms::kContactLimit);
    const bool contact = m_nFormMode == kReservation || m_nFormMode == kFeedback;
    for (const UINT id : columnforms::kContactControls)
        GetDlgItem(int(id))->ShowWindow(contact ? SW_SHOW : SW_HIDE);
    const std::string& personalName = GetInfoUserRights().personalName;
    if (m_nFormMode == kReservation) {
        m_name.SetReadOnly(TRUE);
        m_name.SetWindowText(personalName.c_str());
        SetDlgItemText(IDC_FORM_GROUP, columnforms::kGroupCaption);
        SetDlgItemText(IDOK, "我要预约");
        m_title.SetWindowText("预约说明");
        SetWindowText("预约功能申请");
    } else if (m_nFormMode == kFeedback) {
        SetDlgItemText(IDC_FORM_PHONE_LABEL, "手机号码");
        SetDlgItemText(IDC_FORM_NAME_LABEL, "固定电话");
        m_name.SetReadOnly(FALSE);
        SetDlgItemText(IDC_FORM_GROUP, columnforms::kGroupCaption);
        SetDlgItemText(IDOK, "反馈意见");
        m_title.SetWindowText("请在下面输入您宝贵的意见");
        SetWindowText("栏目意见反馈");
    } else {
        m_name.SetReadOnly(TRUE);
        m_name.SetWindowText(personalName.c_str());
        SetDlgItemText(IDOK, "确定");
        m_title.SetWindowText("栏目介绍");
        SetWindowText("资讯栏目说明");
        CRect text = ControlRect(IDC_FORM_TEXT);
        text.bottom = ControlRect(IDC_FORM_GROUP).bottom;
        PlaceControl(IDC_FORM_TEXT, text);
    }
    ApplyHelp();
    if (contact) {
        // The text ends 20 pixels above the phone edit; the group box fills the gap down to its old bottom.
        CRect text = ControlRect(IDC_FORM_TEXT);
        text.bottom = ControlRect(IDC_FORM_PHONE).top - columnforms::kGapAbovePhone;
        PlaceControl(IDC_FORM_TEXT, text);
        CRect group = ControlRect(IDC_FORM_GROUP);
        group.top = text.bottom + columnforms::kGroupGap;
        PlaceControl(IDC_FORM_GROUP, group);
    }
}

void CDlgFqZiXunInfo::ApplyHelp()
{
    int open = 0;
    std::string text;
    COLORREF colour = 0;
    m_help.SetReadOnly(TRUE);
    if (ReadFormHelp(m_nFormMode, open, text, colour) && open) {
        m_help.SetBkColor(columnforms::kPanel);
        m_help.SetTextColor(colour);
        m_help.SetWindowText(text.c_str());
        return;
    }
    m_help.ShowWindow(SW_HIDE);
    CRect tree = ControlRect(IDC_FORM_TREE);
    tree.bottom = ControlRect(IDC_FORM_HELP).bottom;
    PlaceControl(IDC_FORM_TREE, tree);
}

void CDlgFqZiXunInfo::OnRefresh()
{
    m_tree.SetBkColor(columnforms::kPanel);
    m_text.SetBkColor(columnforms::kPanel);
    if (!GetCommDataManager().GetConnection(1)) {
        m_tree.SetTextColor(columnforms::kRed);
        m_text.SetTextColor(columnforms::kRed);
        m_text.SetWindowText("无法连接到服务器...");
        return;
    }
    m_tree.SetTextColor(columnforms::kBlue);
    m_text.SetTextColor(columnforms::kBlue);
    m_text.SetWindowText("正在更新数据...");
    const uint32_t key = RequesterKey();
    if (m_nFormMode == kReservation) {
        const std::string text = m_reservationKindTable.FormatRequest(0);
        SendInfoRequestQuote(MakeInfoServiceRequest(text, m_reservationKindTable.GetFuncNo(), int32_t(key)), key);
    } else {
        const std::string text = m_userServiceTable.FormatRequest(10000, QuoteLoginUserName(), 0);
        SendInfoRequestQuote(MakeInfoServiceRequest(text, m_userServiceTable.GetFuncNo(), int32_t(key)), key);
    }
}

void CDlgFqZiXunInfo::OnTreeClick(NMHDR*, LRESULT* result)
{
    CPoint point;
    ::GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    if (HTREEITEM item = m_tree.HitTest(point))
        m_tree.SelectItem(item);
    *result = 0;
}

void CDlgFqZiXunInfo::OnTreeIgnored(NMHDR*, LRESULT* result) { *result = 0; }

void CDlgFqZiXunInfo::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    const auto found = m_descriptions.find(uint32_t(m_tree.GetItemData(item)));
    const std::string description = found == m_descriptions.end() || found->second.empty() ? "没有说明" : found->second;
    m_tree.Expand(item, TVE_EXPAND);
    m_text.SetWindowText(
        kx::Format("名称: %s \r\n说明: %s", m_tree.GetItemText(item).c_str(), description.c_str()).c_str());
    FormTextCleared() = 0;
}

void CDlgFqZiXunInfo::OnTextSetFocus()
{
    if (m_nFormMode == kFeedback && FormTextCleared() == 0) {
        m_text.SetWindowText("");
        FormTextCleared() = 1;
    }
}

void CDlgFqZiXunInfo::Refuse(const char* text, int focusId)
{
    ShowMessage(text, 0);
    GetDlgItem(focusId)->SetFocus();
}

void CDlgFqZiXunInfo::OnSubmit()
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    const auto number = uint32_t(m_tree.GetItemData(item));
    if (m_nFormMode == kReservation)
        SubmitReservation(number);
    else if (m_nFormMode == kFeedback)
        SubmitFeedback(number);
}

void CDlgFqZiXunInfo::SubmitReservation(uint32_t item)
{
    std::string phone, email;
    GetDlgItemText(IDC_FORM_PHONE, phone);
    GetDlgItemText(IDC_FORM_EMAIL, email);
    if (!ValidatePhone(phone, columnforms::kFixedPhoneMinimum, true))
        return Refuse(columnforms::kPhoneMissing, IDC_FORM_PHONE);
    if (!ValidateEmail(email, 0))
        return Refuse(columnforms::kEmailWrong, IDC_FORM_EMAIL);
    const uint32_t key = RequesterKey();
    const std::string text =
        m_reservationTable.FormatRequest(GetInfoUserRights().departmentCode, QuoteLoginUserName(), int32_t(item), phone,
                                         columnforms::ReplaceBytes(email, ";,", " "), "", 1);
    SendInfoRequestQuote(MakeInfoServiceRequest(text, m_reservationTable.GetFuncNo(), int32_t(key)), key);
}

void CDlgFqZiXunInfo::SubmitFeedback(uint32_t item)
{
    std::string fixed, mobile, email, advice;
    GetDlgItemText(IDC_FORM_NAME, fixed);
    GetDlgItemText(IDC_FORM_PHONE, mobile);
    GetDlgItemText(IDC_FORM_EMAIL, email);
    GetDlgItemText(IDC_FORM_TEXT, advice);
    if (!ValidatePhone(fixed, columnforms::kFixedPhoneMinimum, true))
        return Refuse(columnforms::kFixedPhoneWrong, IDC_FORM_NAME);
    if (!ValidatePhone(mobile, columnforms::kMobileLength, false))
        return Refuse(columnforms::kMobileWrong, IDC_FORM_PHONE);
    if (!ValidateEmail(email, 0))
        return Refuse(columnforms::kEmailWrong, IDC_FORM_EMAIL);
    if (advice.empty())
        return Refuse(columnforms::kAdviceMissing, IDC_FORM_TEXT);
    const uint32_t key = RequesterKey();
    const std::string text =
        m_adviceTable.FormatRequest(GetInfoUserRights().departmentCode, QuoteLoginUserName(), int32_t(item),
                                    columnforms::ReplaceBytes(advice, ";,", " "), fixed + "，" + mobile,
                                    columnforms::ReplaceBytes(email, ";,", ""), 1);
    SendInfoRequestQuote(MakeInfoServiceRequest(text, m_adviceTable.GetFuncNo(), int32_t(key)), key);
}

void CDlgFqZiXunInfo::ShowMessage(const std::string& text, int send)
{
    std::string caption;
    GetWindowText(caption);
    m_block = {m_hWnd, text, caption, MB_ICONINFORMATION};
    const LPARAM block = reinterpret_cast<LPARAM>(&m_block);
    if (send)
        SendMessage(WM_FORM_MESSAGE, 1, block);
    else
        PostMessage(WM_FORM_MESSAGE, 1, block);
}

LRESULT CDlgFqZiXunInfo::OnFormMessage(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 1)
        return 0;
    const auto* block = reinterpret_cast<const MessageBlock*>(lParam);
    ::MessageBox(block->owner, block->text.c_str(), block->caption.c_str(), block->style);
    return 1;
}

LRESULT CDlgFqZiXunInfo::OnCommData(WPARAM, LPARAM lParam)
{
    int32_t length = 0;
    const uint8_t* payload = UserCenterPayload(reinterpret_cast<const CommNotify*>(lParam), RequesterKey(), length);
    if (!payload)
        return 0;
    CheckAnswer(payload, length);
    return 1;
}

void CDlgFqZiXunInfo::CheckAnswer(const uint8_t* payload, int32_t length)
{
    if (HasMismatchedAnswerLength(payload, length)) {
        ShowMessage("Worning!!!!", 0);
        return;
    }
    InfoServiceAnswerRecord answer;
    if (!ReadInfoServiceAnswer(payload, length, answer))
        return;
    if (answer.function == m_userServiceTable.GetFuncNo() &&
        m_userServiceTable.ParseAnswer(answer.record, answer.length)) {
        FillTree(m_userServiceTable, "vc_service_name", "l_service_no", "vc_service_content");
    } else if (answer.function == m_reservationKindTable.GetFuncNo() &&
               m_reservationKindTable.ParseAnswer(answer.record, answer.length)) {
        FillTree(m_reservationKindTable, "vc_reservation_name", "l_reservation_no", "vc_comments");
    } else if (answer.function == m_reservationTable.GetFuncNo() || answer.function == m_adviceTable.GetFuncNo()) {
        CInfoSrvTable& table = answer.function == m_adviceTable.GetFuncNo() ? static_cast<CInfoSrvTable&>(m_adviceTable)
                                                                            : m_reservationTable;
        table.ParseAnswer(answer.record, answer.length);
        const std::string text = table.IsValid() ? table.GetValue(0, "error_info") : table.GetErrorText();
        if (!text.empty())
            ShowMessage(text, 0);
    }
}

void CDlgFqZiXunInfo::FillTree(const CInfoSrvTable& table, const char* name, const char* number,
                               const char* description)
{
    m_tree.DeleteAllItems();
    m_descriptions.clear();
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const auto item = uint32_t(std::atoi(table.GetValue(row, number).c_str()));
        m_tree.SetItemData(m_tree.InsertItem(table.GetValue(row, name).c_str()), DWORD_PTR(item));
        m_descriptions[item] = table.GetValue(row, description);
    }
    m_text.SetWindowText("");
}
