#include "ZiXunUserGrade.h"

#include "DivOdozudModule.h"
#include "DlgAgreement.h"
#include "InfoServiceSend.h"
#include "InfoServiceTables.h"
#include "ServiceResources.h"

#include <InfoBrowserServices.h>
#include <InfoServiceRequest.h>
#include <InfoUserRights.h>
#include <RegisteredMessages.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <commlet/Commlet.h>

#include <kxplat/Button.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace usergrade {

constexpr char kPromptSection[] = "GradeAutoUpdatePrompt";
constexpr char kPromptKey[] = "AutoUpdatePrompt";
constexpr char kAgreementCaption[] = "资讯等级申请协议";
constexpr char kAssetsMode[] = "日均资产（万元）";
constexpr char kMembershipMode[] = "会员模式（元）";
constexpr int kAssetsModeData = 1;
constexpr int kMembershipModeData = 2;
constexpr uint32_t kIgnoredKey = 0x0C0A;
constexpr char kIntroduction[] =
    "Solvane资讯服务由Harbrook证券面向全体投资者推出的证券投资资讯分级服务，您可以在允许的范围内申请相应的服务等级，"
    "一旦申请成功后即可浏览相应的资讯信息。\r\n\r\n";
constexpr char kLegend[] = "※:表示不提供此项服务  △:表示只能浏览资讯标题  ●:表示可以查看资讯内容\r\n\r\n";
constexpr char kNotOffered[] = "※";
constexpr char kTitlesOnly[] = "△";
constexpr char kContent[] = "●";

// Hidden at every step change; each step shows its own.
constexpr UINT kStepControls[] = {IDC_GRADE_FEE_LIST,   IDC_GRADE_COMMISSION_LIST, IDC_GRADE_SERVICE_LIST,
                                  IDC_GRADE_COMBO,      IDC_GRADE_MODE_COMBO,      IDC_GRADE_PERIOD_COMBO,
                                  IDC_GRADE_MODE_LABEL, IDC_GRADE_GRADE_LABEL,     IDC_GRADE_UPDATE_INFO,
                                  IDC_GRADE_RELOGIN};

std::string ProfilePath() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

std::vector<std::string> GradesOpenToApplication()
{
    std::vector<std::string> lines;
    SplitAnswerText(GetInfoUserRights().gradesOpenToApplication, lines, "\r\n");
    return lines;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void SetColumns(CListCtrl& list, const std::vector<std::string>& headings, int width)
{
    while (list.DeleteColumn(0)) {
    }
    for (size_t i = 0; i < headings.size(); ++i)
        list.InsertColumn(int(i), headings[i].c_str(), LVCFMT_LEFT, width);
}

void AppendRow(CListCtrl& list, const std::vector<std::string>& cells)
{
    const int row = list.InsertItem(list.GetItemCount(), cells.empty() ? "" : cells[0].c_str());
    for (size_t i = 1; i < cells.size(); ++i)
        list.SetItemText(row, int(i), cells[i].c_str());
}

// One grade of the rank answer.
struct RankRow {
    int32_t number = 0;
    int32_t level = 0;
    std::string name, indexMin, indexMax, commission, agreement;
    std::string fees[3];  // quarter, half year, year
};

}  // namespace usergrade

IMPLEMENT_DYNAMIC(CZiXunUserGrade, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CZiXunUserGrade, CQuorBaseDialog)
    ON_CONTROL(BN_CLICKED, IDC_GRADE_BACK, &CZiXunUserGrade::OnBack)
    ON_CONTROL(BN_CLICKED, IDC_GRADE_NEXT, &CZiXunUserGrade::OnNext)
    ON_CONTROL(BN_CLICKED, IDCANCEL, &CZiXunUserGrade::OnExit)
    ON_CONTROL(BN_CLICKED, IDC_GRADE_UPDATE_INFO, &CZiXunUserGrade::OnUpdateInfo)
    ON_CONTROL(BN_CLICKED, IDC_GRADE_RELOGIN, &CZiXunUserGrade::RequestRanks)
    ON_CONTROL(BN_CLICKED, IDC_GRADE_AUTO_PROMPT, &CZiXunUserGrade::OnAutoPromptClicked)
    ON_CONTROL(CBN_SELCHANGE, IDC_GRADE_MODE_COMBO, &CZiXunUserGrade::OnSelchangeMode)
    ON_CONTROL(CBN_SELCHANGE, IDC_GRADE_COMBO, &CZiXunUserGrade::OnSelchangeGrade)
    ON_NOTIFY(NM_CLICK, IDC_GRADE_FEE_LIST, &CZiXunUserGrade::OnFeeListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_GRADE_FEE_LIST, &CZiXunUserGrade::OnFeeListClick)
    ON_NOTIFY(NM_CLICK, IDC_GRADE_COMMISSION_LIST, &CZiXunUserGrade::OnCommissionListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_GRADE_COMMISSION_LIST, &CZiXunUserGrade::OnCommissionListClick)
    ON_NOTIFY(NM_CLICK, IDC_GRADE_SERVICE_LIST, &CZiXunUserGrade::OnServiceListNotify)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_GRADE_SERVICE_LIST, &CZiXunUserGrade::OnServiceListNotify)
    ON_MESSAGE(WM_WIZARD_MESSAGE, &CZiXunUserGrade::OnWizardMessage)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CZiXunUserGrade::OnCommData)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

HWND& RunningWizard()
{
    static HWND window;
    return window;
}

}  // namespace

HWND RunningGradeWizardWindow() { return RunningWizard(); }

int32_t& WizardCurrentGrade()
{
    static int32_t grade = 0;
    return grade;
}

int32_t& WizardDepartment()
{
    static int32_t department = 0;
    return department;
}

CZiXunUserGrade::CZiXunUserGrade(CWnd* parent) : CQuorBaseDialog(IDD_USER_GRADE, parent)
{
    RegisterInfoServiceResources();
    CDivOdozudModule& container = GetDivOdozudModule();
    if (container.Load("DivOdozud.dll") == 1)
        container.SetContainerWindow(container.CreateContainer(0));
}

CZiXunUserGrade::~CZiXunUserGrade() = default;

INT_PTR CZiXunUserGrade::RunModal(CCommDataManager* manager, CWnd* launcher)
{
    InfoConnectionManager() = manager;
    m_pLauncher = launcher;
    return DoModal();
}

BOOL CZiXunUserGrade::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_feeList.SubclassDlgItem(IDC_GRADE_FEE_LIST, this);
    m_commissionList.SubclassDlgItem(IDC_GRADE_COMMISSION_LIST, this);
    m_serviceList.SubclassDlgItem(IDC_GRADE_SERVICE_LIST, this);
    m_modeCombo.SubclassDlgItem(IDC_GRADE_MODE_COMBO, this);
    m_gradeCombo.SubclassDlgItem(IDC_GRADE_COMBO, this);
    m_periodCombo.SubclassDlgItem(IDC_GRADE_PERIOD_COMBO, this);
    if (const auto& registerWindow = GetInfoBrowserHooks().registerCommDataWindow)
        registerWindow(m_hWnd);
    RunningWizard() = m_hWnd;

    const InfoUserRights& rights = GetInfoUserRights();
    if (rights.assetsModeOffered == 1)
        m_modeCombo.SetItemData(m_modeCombo.SetCurSel(m_modeCombo.AddString(usergrade::kAssetsMode)),
                                usergrade::kAssetsModeData);
    if (rights.membershipModeOffered == 1)
        m_modeCombo.SetItemData(m_modeCombo.SetCurSel(m_modeCombo.AddString(usergrade::kMembershipMode)),
                                usergrade::kMembershipModeData);
    for (int period = 1; period <= 3; ++period)
        m_periodCombo.AddString(FeePeriodNames[size_t(period)].c_str());
    m_periodCombo.SetCurSel(0);

    WizardCurrentGrade() = m_pLauncher ? 0 : std::atoi(rights.gradeNumberText.c_str());
    WizardDepartment() = rights.departmentCode;
    m_strUserNo = rights.userNumberText;
    SetItemText(IDC_GRADE_USER, "用户：" + m_strUserNo, 0);
    SetItemText(IDC_GRADE_NAME, "名称：" + rights.personalName, 0);
    SetItemText(IDC_GRADE_CURRENT, "您目前等级：" + rights.gradeName, 0);
    const std::vector<std::string> open = usergrade::GradesOpenToApplication();
    SetItemText(IDC_GRADE_HIGHEST, "您可申请最高等级：" + (open.empty() ? std::string() : open[0]), 0);
    SelectHighestOpenGrade(false);

    for (CListCtrl* list : {&m_feeList, &m_commissionList, &m_serviceList})
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    usergrade::SetColumns(m_feeList, {"等级", FeePeriodNames[1], FeePeriodNames[2], FeePeriodNames[3]}, 120);
    usergrade::SetColumns(m_commissionList,
                          {"等级", RankFeeColumnNames[1] + "-" + RankFeeColumnNames[2], RankFeeColumnNames[3]}, 160);

    m_nStep = 0;
    m_nMode = m_nGradePosition = m_nPeriodPosition = -1;
    int prompt = 0;
    const bool found =
        ReadProfileInt(usergrade::kPromptSection, usergrade::kPromptKey, prompt, usergrade::ProfilePath().c_str());
    CheckDlgButton(IDC_GRADE_AUTO_PROMPT, !found || prompt == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_nStep = -1;
    ShowStep();
    PostWizardMessage("", 0, kIndexQuery);
    RequestRanks();
    CenterWindowOnScreen(this);
    GetWindowText(m_strTitle);
    return TRUE;
}

void CZiXunUserGrade::OnDestroy()
{
    if (const auto& unregisterWindow = GetInfoBrowserHooks().unregisterCommDataWindow)
        unregisterWindow(m_hWnd);
    if (RunningWizard() == m_hWnd)
        RunningWizard() = HWND();
    CQuorBaseDialog::OnDestroy();
}

LRESULT CZiXunUserGrade::PostWizardMessage(const std::string& text, int send, int code)
{
    m_block = {m_hWnd, text, usergrade::kAgreementCaption, MB_ICONINFORMATION};
    const LPARAM block = reinterpret_cast<LPARAM>(&m_block);
    return send ? SendMessage(WM_WIZARD_MESSAGE, WPARAM(code), block)
                : LRESULT(PostMessage(WM_WIZARD_MESSAGE, WPARAM(code), block));
}

void CZiXunUserGrade::SetItemText(UINT id, const std::string& text, int mode)
{
    CWnd* item = GetDlgItem(int(id));
    if (!item)
        return;
    std::string current;
    if (mode != 0)
        item->GetWindowText(current);
    if (mode == 2 && !current.empty())
        current += "\r\n";
    item->SetWindowText((current + text).c_str());
}

void CZiXunUserGrade::ShowControl(UINT id, bool show)
{
    if (CWnd* item = GetDlgItem(int(id)))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CZiXunUserGrade::EnableControl(UINT id, bool enable)
{
    if (CWnd* item = GetDlgItem(int(id)))
        item->EnableWindow(enable ? TRUE : FALSE);
}

void CZiXunUserGrade::HideStepControls()
{
    for (UINT id : usergrade::kStepControls)
        ShowControl(id, false);
    EnableControl(IDC_GRADE_BACK, false);
    EnableControl(IDC_GRADE_NEXT, false);
    ShowControl(IDOK, false);
}

void CZiXunUserGrade::SelectHighestOpenGrade(bool exact)
{
    const std::vector<std::string> open = usergrade::GradesOpenToApplication();
    if (open.empty())
        return;
    if (!exact) {
        m_gradeCombo.SelectString(-1, open[0].c_str());
        return;
    }
    for (int i = 0; i < m_gradeCombo.GetCount(); ++i) {
        std::string text;
        m_gradeCombo.GetLBText(i, text);
        if (kx::EqualsNoCase(text, open[0])) {
            m_gradeCombo.SetCurSel(i);
            return;
        }
    }
}

void CZiXunUserGrade::ShowServiceIntroduction()
{
    std::string text = std::string(usergrade::kIntroduction) + usergrade::kLegend;
    for (int index = 0; index < m_services.GetCount(); ++index)
        if (int32_t code; m_services.CodeMapFindByIndex(index, code)) {
            const infoservice::CodeMapEntry* entry = m_services.Lookup(code);
            text += entry->name + ":\r\n\t" + entry->text + "\r\n\r\n";
        }
    SetItemText(IDC_GRADE_EXPLAIN, text, 0);
}

int CZiXunUserGrade::ShowStep()
{
    bool loading = m_nStep == -1;
    if (m_nStep < -1 || m_nStep > 2) {
        m_nStep = 0;
        loading = true;
    }
    if (m_nStep == 1) {
        OnSelchangeMode();
        return 1;
    }
    if (m_nStep == 2)
        return ShowConfirmation();
    if (loading && m_serviceList.GetItemCount() > 0) {
        m_nStep = 0;
        loading = false;
    }
    HideStepControls();
    ShowControl(IDC_GRADE_SERVICE_LIST, true);
    SetItemText(IDC_GRADE_NEXT, "下一步", 0);
    if (loading) {
        SetItemText(IDC_GRADE_STEP_TITLE, "正在下载...等级对应服务明细表", 0);
        SetItemText(IDC_GRADE_EXPLAIN, "正在下载相应数据.请耐心等待.....", 0);
        return 1;
    }
    SetItemText(IDC_GRADE_STEP_TITLE, "等级对应服务明细表", 0);
    EnableControl(IDC_GRADE_NEXT, true);
    ShowServiceIntroduction();
    return 1;
}

int CZiXunUserGrade::ShowConfirmation()
{
    m_nGradePosition = m_gradeCombo.GetCurSel() + 1;
    std::string gradeText, fee, prompt;
    if (m_nGradePosition >= 1)
        m_gradeCombo.GetLBText(m_nGradePosition - 1, gradeText);
    if (m_nMode == usergrade::kMembershipModeData) {
        m_nPeriodPosition = m_periodCombo.GetCurSel() + 1;
        if (m_nGradePosition < 1 || m_nPeriodPosition < 1)
            return 0;
        for (size_t row = 1; row < m_fees.size(); ++row)
            if (kx::EqualsNoCase(m_fees[row][0], gradeText)) {
                fee = size_t(m_nPeriodPosition) < m_fees[row].size() ? m_fees[row][size_t(m_nPeriodPosition)] : "";
                break;
            }
        prompt = usergrade::ReplaceAll("您选择的申请等级是：%%s1，缴费时间是%%s2，缴费金额为：%%s3", "%%s1", gradeText);
        prompt = usergrade::ReplaceAll(prompt, "%%s2", FeePeriodNames[size_t(m_nPeriodPosition)]);
        prompt = usergrade::ReplaceAll(prompt, "%%s3", fee);
    } else if (m_nMode == usergrade::kAssetsModeData) {
        if (m_nGradePosition < 1)
            return 0;
        m_nPeriodPosition = 0;
        prompt = usergrade::ReplaceAll("您选择的申请等级是：%%s1", "%%s1", gradeText);
    } else {
        return 0;
    }
    SetItemText(IDC_GRADE_EXPLAIN, prompt, 2);
    std::string modeText;
    m_modeCombo.GetLBText(m_modeCombo.GetCurSel(), modeText);
    const std::string question = usergrade::ReplaceAll("您选择的申请方式是：%%s", "%%s", modeText) + "\r\n" + prompt;
    if (::MessageBox(m_hWnd, question.c_str(), m_strTitle.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 0;
    const int32_t grade = int32_t(m_gradeCombo.GetItemData(m_nGradePosition - 1));
    const infoservice::CodeMapEntry* entry = m_grades.Lookup(grade);
    if (!entry)
        return 0;
    std::string agreement = entry->text + "\r\n\r\n";
    if (const auto columns = m_gradeColumns.find(gradeText); columns != m_gradeColumns.end())
        agreement += "您可浏览的栏目列表为：\r\n" + columns->second;
    CDlgAgreement dialog(this);
    if (dialog.ShowText(usergrade::kAgreementCaption, agreement) != IDOK) {
        m_nStep = 1;
        ShowStep();
        return 1;
    }
    SendApplication(grade, fee);
    return 1;
}

void CZiXunUserGrade::SendApplication(int32_t grade, const std::string& fee)
{
    const std::string text = m_applyTable.FormatRequest(WizardDepartment(), m_strUserNo, char('1' + m_nPeriodPosition),
                                                        fee, '3', std::to_string(WizardCurrentGrade()),
                                                        std::to_string(grade), '2', char('0' + m_nMode), 1);
    SendInfoRequest(MakeInfoServiceRequest(text, m_applyTable.GetFuncNo(), int32_t(RequesterKey())), RequesterKey());
}

void CZiXunUserGrade::OnSelchangeMode()
{
    if (m_modeCombo.GetCurSel() < 0)
        m_modeCombo.SetCurSel(0);
    HideStepControls();
    for (UINT id : {IDC_GRADE_MODE_COMBO, IDC_GRADE_MODE_LABEL, IDC_GRADE_COMBO, IDC_GRADE_GRADE_LABEL})
        ShowControl(id, true);
    const int selection = m_modeCombo.GetCurSel();
    m_nMode = selection >= 0 ? int(m_modeCombo.GetItemData(selection)) : -1;
    if (m_nMode == usergrade::kAssetsModeData) {
        ShowControl(IDC_GRADE_COMMISSION_LIST, true);
        SetItemText(IDC_GRADE_STEP_TITLE, "等级对应佣金明细表", 0);
    } else if (m_nMode == usergrade::kMembershipModeData) {
        ShowControl(IDC_GRADE_PERIOD_COMBO, true);
        ShowControl(IDC_GRADE_FEE_LIST, true);
        SetItemText(IDC_GRADE_STEP_TITLE, "等级对应费用明细表", 0);
    }
    SetItemText(IDC_GRADE_NEXT, "申请", 0);
    EnableControl(IDC_GRADE_NEXT, true);
    EnableControl(IDC_GRADE_BACK, true);
    m_modeCombo.SetFocus();
}

void CZiXunUserGrade::OnNext()
{
    ++m_nStep;
    if (!ShowStep()) {
        --m_nStep;
        ShowStep();
    }
    SelectHighestOpenGrade(true);
}

void CZiXunUserGrade::OnBack()
{
    --m_nStep;
    ShowStep();
}

void CZiXunUserGrade::OnExit()
{
    if (::MessageBox(m_hWnd, "您确定退出申请？", m_strTitle.c_str(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) ==
        IDYES)
        CQuorBaseDialog::OnCancel();
}

void CZiXunUserGrade::OnAutoPromptClicked()
{
    const bool checked = IsDlgButtonChecked(IDC_GRADE_AUTO_PROMPT) == BST_CHECKED;
    WriteProfileIntTo(usergrade::kPromptSection, usergrade::kPromptKey, checked ? 0 : 1,
                      usergrade::ProfilePath().c_str());
}

void CZiXunUserGrade::OnUpdateInfo()
{
    PostWizardMessage("", 0, kIndexQuery);
    RequestRanks();
}

void CZiXunUserGrade::OnSelchangeGrade()
{
    const int position = m_gradeCombo.GetCurSel();
    if (position < 0)
        return;
    for (CListCtrl* list : {&m_commissionList, &m_feeList}) {
        const int row = list->GetItemCount() - position - 1;
        list->EnsureVisible(row, TRUE);
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void CZiXunUserGrade::OnFeeListClick(NMHDR* notify, LRESULT* result)
{
    const auto* item = reinterpret_cast<const NMLISTVIEW*>(notify);
    const int count = m_gradeCombo.GetCount();
    if (item->iItem >= 0 && item->iItem < count)
        m_gradeCombo.SetCurSel(count - item->iItem - 1);
    if (item->iSubItem >= 1 && item->iSubItem <= m_periodCombo.GetCount())
        m_periodCombo.SetCurSel(item->iSubItem - 1);
    *result = 0;
}

void CZiXunUserGrade::OnCommissionListClick(NMHDR* notify, LRESULT* result)
{
    const auto* item = reinterpret_cast<const NMLISTVIEW*>(notify);
    const int count = m_gradeCombo.GetCount();
    if (item->iItem >= 0 && item->iItem < count)
        m_gradeCombo.SetCurSel(count - item->iItem - 1);
    *result = 0;
}

void CZiXunUserGrade::OnServiceListNotify(NMHDR*, LRESULT* result) { *result = 0; }

LRESULT CZiXunUserGrade::OnWizardMessage(WPARAM code, LPARAM lParam)
{
    switch (int(code)) {
    case kNothing: return 1;
    case kShowAndClose:
    case kAskAndClose: {
        const auto* block = reinterpret_cast<const WizardMessageBlock*>(lParam);
        ::MessageBox(block->owner, block->text.c_str(), block->caption.c_str(),
                     code == kShowAndClose ? block->style : MB_ICONQUESTION);
        CQuorBaseDialog::OnCancel();
        return 1;
    }
    case kAgreement: {
        const auto* agreement = reinterpret_cast<const WizardAgreement*>(lParam);
        if (agreement->text.empty())
            return 1;
        CDlgAgreement dialog(agreement->parent);
        if (dialog.ShowText(agreement->title, agreement->text) == IDOK) {
            const int32_t grade = int32_t(m_gradeCombo.GetItemData(m_nGradePosition - 1));
            SendActionText(
                kx::Format("Action=doagreement\r\nMobilecode=%s\r\nrank_no=%d\r\n", m_strUserNo.c_str(), grade),
                RequesterKey());
        }
        return 1;
    }
    case kDataIn:
        // Each answer posts this code: only the first with both in leaves the
        // loading step, a later one must not pull the user back.
        if (m_nStateA == 2 && m_nStateB == 2 && m_nStep == -1) {
            m_nStep = 0;
            ShowStep();
        }
        return 1;
    case kIndexQuery:
        m_nStateB = 1;
        RequestIndexRank(-1.0);
        return 1;
    default: return 0;
    }
}

void CZiXunUserGrade::RequestRanks()
{
    const uint32_t key = RequesterKey();
    const std::string ranks = m_rankTable.FormatRequest(WizardDepartment(), 0, '0', 3, "", 0);
    SendInfoRequest(MakeInfoServiceRequest(ranks, m_rankTable.GetFuncNo(), int32_t(key)), key);
    const std::string services = m_rankServiceTable.FormatRequest(WizardDepartment(), 0, 0, 0, "", 0);
    SendInfoRequest(MakeInfoServiceRequest(services, m_rankServiceTable.GetFuncNo(), int32_t(key)), key);
}

void CZiXunUserGrade::RequestIndexRank(double value)
{
    const InfoUserRights& rights = GetInfoUserRights();
    CIndexRankTable table;
    const std::string text = table.FormatRequest(rights.departmentCode, rights.userNumberText, float(value));
    SendInfoRequest(MakeInfoServiceRequest(text, table.GetFuncNo(), int32_t(RequesterKey())), RequesterKey());
}

LRESULT CZiXunUserGrade::OnCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    int32_t length = 0;
    if (!notify || notify->event != 4 || !notify->data || notify->currentLength < 20 ||
        kx::ReadAt<uint16_t>(notify->data, 0) != usergrade::kIgnoredKey)
        return 0;
    if (kx::ReadAt<uint32_t>(notify->data, 4) == usergrade::kIgnoredKey)
        return 1;
    const uint8_t* payload = UserCenterPayload(notify, RequesterKey(), length);
    if (!payload)
        return 0;
    CheckAnswer(payload, length);
    return 1;
}

int CZiXunUserGrade::CheckAnswer(const uint8_t* payload, int32_t length)
{
    if (!payload || length < 1)
        return 0;
    if (HasMismatchedAnswerLength(payload, length)) {
        PostWizardMessage("Worning!!!!", 0, kShowAndClose);
        return 0;
    }
    if (length < 8 && std::memcmp(payload, "2003", size_t(std::min(length, 4))) == 0)
        return 0;
    StoreAnswer(payload, length);
    return 0;
}

bool CZiXunUserGrade::TakeTable(CInfoSrvTable& table, const uint8_t* record, int32_t length)
{
    if (table.ParseAnswer(record, length))
        return true;
    if (kx::ReadAt<int32_t>(record, 15) != 0)
        PostWizardMessage(table.GetErrorText(), 0, kShowAndClose);
    return false;
}

void CZiXunUserGrade::StoreAnswer(const uint8_t* payload, int32_t length)
{
    InfoServiceAnswerRecord answer;
    if (!ReadInfoServiceAnswer(payload, length, answer))
        return;
    if (answer.function == m_rankTable.GetFuncNo()) {
        if (!TakeTable(m_rankTable, answer.record, answer.length))
            return;
        FillGrades();
        m_nStateA = 2;
    } else if (answer.function == m_rankServiceTable.GetFuncNo()) {
        if (TakeTable(m_rankServiceTable, answer.record, answer.length))
            FillServices();
        return;
    } else if (answer.function == 20111) {
        CIndexRankTable table;
        if (!TakeTable(table, answer.record, answer.length))
            return;
        m_nStateB = 2;
    } else {
        return;
    }
    PostWizardMessage("", 0, kDataIn);
}

void CZiXunUserGrade::FillGrades()
{
    std::vector<usergrade::RankRow> ranks;
    for (int row = 0; row < m_rankTable.GetRowCount(); ++row) {
        usergrade::RankRow rank;
        rank.number = std::atoi(m_rankTable.GetValue(row, "l_rank_no").c_str());
        rank.level = std::atoi(m_rankTable.GetValue(row, "l_level").c_str());
        rank.name = m_rankTable.GetValue(row, "vc_rank_name");
        rank.indexMin = m_rankTable.GetValue(row, "en_index_min");
        rank.indexMax = m_rankTable.GetValue(row, "en_index_max");
        rank.commission = m_rankTable.GetValue(row, "en_commision");
        rank.agreement = m_rankTable.GetValue(row, "vc_agreement");
        rank.fees[0] = m_rankTable.GetValue(row, "en_rank_fee1");
        rank.fees[1] = m_rankTable.GetValue(row, "en_rank_fee2");
        rank.fees[2] = m_rankTable.GetValue(row, "en_rank_fee3");
        ranks.push_back(std::move(rank));
    }
    // The lists end with the highest grade; the grade combo starts with it.
    std::stable_sort(ranks.begin(), ranks.end(), [](const usergrade::RankRow& a, const usergrade::RankRow& b) {
        return a.level != b.level ? a.level < b.level : a.number < b.number;
    });
    m_grades.RemoveAll();
    m_gradeCombo.ResetContent();
    m_feeList.DeleteAllItems();
    m_commissionList.DeleteAllItems();
    m_fees.SizeTo(4, int(ranks.size()) + 1);
    if (!m_fees.empty())
        m_fees[0] = {"等级", FeePeriodNames[1], FeePeriodNames[2], FeePeriodNames[3]};
    for (size_t i = 0; i < ranks.size(); ++i) {
        const usergrade::RankRow& rank = ranks[i];
        m_grades[rank.number] = infoservice::CodeMapEntry(int32_t(i), rank.name, 0, rank.agreement);
        m_fees[i + 1] = {rank.name, rank.fees[0], rank.fees[1], rank.fees[2]};
        usergrade::AppendRow(m_feeList, m_fees[i + 1]);
        usergrade::AppendRow(m_commissionList,
                             {rank.name, rank.indexMin + "-" + rank.indexMax + "元", rank.commission});
        m_gradeCombo.SetItemData(m_gradeCombo.InsertString(0, rank.name.c_str()), DWORD_PTR(uint32_t(rank.number)));
    }
    m_gradeCombo.SetCurSel(-1);
    SelectHighestOpenGrade(false);
}

void CZiXunUserGrade::FillServices()
{
    std::map<int32_t, std::string> gradeNames;
    std::map<std::pair<int32_t, int32_t>, bool> titlesOnly;  // (service, grade)
    m_services.RemoveAll();
    m_gradeColumns.clear();
    for (int row = 0; row < m_rankServiceTable.GetRowCount(); ++row) {
        const int32_t grade = std::atoi(m_rankServiceTable.GetValue(row, "l_rank_no").c_str());
        const int32_t service = std::atoi(m_rankServiceTable.GetValue(row, "l_service_no").c_str());
        const std::string gradeName = m_rankServiceTable.GetValue(row, "vc_rank_name");
        const std::string serviceName = m_rankServiceTable.GetValue(row, "vc_service_name");
        gradeNames[grade] = gradeName;
        if (!m_services.Lookup(service))
            m_services[service] = infoservice::CodeMapEntry(m_services.GetCount(), serviceName, 0,
                                                            m_rankServiceTable.GetValue(row, "vc_service_content"));
        titlesOnly[{service, grade}] = std::atoi(m_rankServiceTable.GetValue(row, "l_title").c_str()) != 0;
        std::string& columns = m_gradeColumns[gradeName];
        columns += (columns.empty() ? "" : "\r\n") + serviceName;
    }
    std::vector<std::string> headings{"服务"};
    for (const auto& [grade, name] : gradeNames)
        headings.push_back(name);
    usergrade::SetColumns(m_serviceList, headings, 90);
    m_serviceList.DeleteAllItems();
    for (int index = 0; index < m_services.GetCount(); ++index) {
        int32_t service;
        if (!m_services.CodeMapFindByIndex(index, service))
            continue;
        std::vector<std::string> cells{m_services.Lookup(service)->name};
        for (const auto& [grade, name] : gradeNames) {
            const auto mark = titlesOnly.find({service, grade});
            cells.push_back(mark == titlesOnly.end() ? usergrade::kNotOffered
                            : mark->second           ? usergrade::kTitlesOnly
                                                     : usergrade::kContent);
        }
        usergrade::AppendRow(m_serviceList, cells);
    }
    if (m_nStep == 0)
        ShowServiceIntroduction();
}
