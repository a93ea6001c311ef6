#include "ProxyListDlg.h"

#include "CommletApp.h"
#include "CommletResources.h"
#include "SettingsAccess.h"

#include <IniProfile.h>
#include <TextTools.h>

#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <array>
#include <cstring>

namespace commlet {

namespace {

constexpr int kProxyIdList = 11018;
constexpr int kProxyIdAdd = 1071;
constexpr int kProxyIdModify = 1074;
constexpr int kProxyIdDelete = 1002;
constexpr int kProxyIdSetDefault = 11043;
constexpr int kProxyIdName = 1070;
constexpr int kProxyIdServer = 1068;
constexpr int kProxyIdPort = 1069;
constexpr int kProxyIdUser = 1036;
constexpr int kProxyIdPassword = 1016;
constexpr int kProxyMarkerImage = 0;
constexpr int kProxyNoImage = -1;
constexpr const char* kProxyProxyWord = "代理";
constexpr const char* kProxyLockedPrefix = "代理0";
constexpr const char* kProxyEntryCaption = "设置代理服务器";

// The radio button of each proxy type.
struct ProxyTypeButton {
    int id;
    int type;
};
constexpr std::array<ProxyTypeButton, 5> kTypeButtons{{{1093, 0}, {1092, 1}, {11002, 2}, {1094, 3}, {1095, 5}}};
constexpr int kProxyHttpGetType = 3;
constexpr int kProxyIdHttpGet = 1094;
constexpr int kProxyIdHttpConnect = 1092;

bool ReadProxy(const std::string& key, ProxyRecord& record)
{
    if (!key.starts_with(kProxyProxyWord))
        return false;
    return ReadProfileStruct(key.c_str(), key.c_str(), &record, sizeof record, SettingsFile().c_str()) > 0;
}

bool WriteProxy(const std::string& key, const ProxyRecord& record)
{
    return WriteProfileStruct(key.c_str(), key.c_str(), &record, sizeof record, SettingsFile().c_str());
}

bool SameProxy(const ProxyRecord& a, const ProxyRecord& b)
{
    return kx::EqualsNoCase(RecordText(a.address), RecordText(b.address)) && a.port == b.port && a.type == b.type;
}

} // namespace

std::string ProxyKey(const std::string& name) { return std::string(kProxyProxyWord) + "1-" + name; }

// ---------------------------------------------------------------- the list

BEGIN_MESSAGE_MAP(VLMDlgProxyList, CQuorBaseDialog)
    ON_COMMAND(kProxyIdAdd, &VLMDlgProxyList::OnAdd)
    ON_COMMAND(kProxyIdModify, &VLMDlgProxyList::OnModify)
    ON_COMMAND(kProxyIdDelete, &VLMDlgProxyList::OnDelete)
    ON_COMMAND(kProxyIdSetDefault, &VLMDlgProxyList::OnSetDefault)
    ON_NOTIFY(NM_DBLCLK, kProxyIdList, &VLMDlgProxyList::OnListDoubleClick)
    ON_NOTIFY(NM_CLICK, kProxyIdList, &VLMDlgProxyList::OnListChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, kProxyIdList, &VLMDlgProxyList::OnListChanged)
END_MESSAGE_MAP()

VLMDlgProxyList::VLMDlgProxyList(CWnd* parent) : CQuorBaseDialog(kIdDialogProxyList, parent) {}

void VLMDlgProxyList::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kProxyIdList, m_list);
}

BOOL VLMDlgProxyList::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "服务器名称", LVCFMT_LEFT, 128);
    m_list.InsertColumn(1, "服务器地址", LVCFMT_LEFT, 104);
    m_list.InsertColumn(2, "端口", LVCFMT_LEFT, 36);
    m_list.InsertColumn(3, "登录用户", LVCFMT_LEFT, 62);
    m_images.Create(kIdBitmapRowMarker, 16, 1, RGB(255, 255, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetImageList(&m_images, LVSIL_NORMAL);

    const ProxyRecord defaultProxy = Site().defaultProxy;
    bool matched = false;
    for (const std::string& section : SettingsSections()) {
        ProxyRecord record{};
        if (!ReadProxy(section, record))
            continue;
        const int row = m_list.GetItemCount();
        AddRow(row, section, record);
        if (SameProxy(record, defaultProxy)) {
            MakeDefaultRow(row);
            matched = true;
        }
    }
    if (!matched && m_list.GetItemCount() > 0) {
        MakeDefaultRow(0);
    } else if (m_list.GetItemCount() == 0 && defaultProxy.address[0] != '\0') {
        // A default proxy from before the list existed gets a row of its own.
        const std::string key = ProxyKey(RecordText(defaultProxy.address));
        if (WriteProxy(key, defaultProxy)) {
            AddRow(0, key, defaultProxy);
            MakeDefaultRow(0);
        }
    }
    m_list.SetFocus();
    UpdateProxyButtons();
    return FALSE;
}

void VLMDlgProxyList::AddRow(int row, const std::string& key, const ProxyRecord& record)
{
    m_list.InsertItem(row, key.c_str(), kProxyNoImage);
    RefreshRow(row, key, record);
}

void VLMDlgProxyList::RefreshRow(int row, const std::string& key, const ProxyRecord& record)
{
    m_list.SetItemText(row, 0, key.c_str());
    m_list.SetItemText(row, 1, RecordText(record.address).c_str());
    m_list.SetItemText(row, 2, kx::Format("%i", record.port).c_str());
    m_list.SetItemText(row, 3, RecordText(record.user).c_str());
}

void VLMDlgProxyList::FocusRow(int row)
{
    m_list.EnsureVisible(row, FALSE);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
}

void VLMDlgProxyList::MakeDefaultRow(int row)
{
    FocusRow(row);
    SetDefaultProxy();
}

void VLMDlgProxyList::MarkRow(int row)
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        item.iImage = i == row ? kProxyMarkerImage : kProxyNoImage;
        m_list.SetItem(&item);
    }
}

bool VLMDlgProxyList::IsDefaultRow(int row) const
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return m_list.GetItem(&item) && item.iImage == kProxyMarkerImage;
}

void VLMDlgProxyList::SetDefaultProxy()
{
    const int mark = m_list.GetSelectionMark();
    if (mark < 0)
        return;
    MarkRow(mark);
    ProxyRecord record{};
    if (ReadProxy(m_list.GetItemText(mark, 0), record)) {
        Site().defaultProxy = record;
        Site().proxyBlockMarker = 1;  // the block, not the old fields, now holds the proxy
        WriteSite();
    }
}

void VLMDlgProxyList::UpdateProxyButtons()
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    // The proxies numbered 0 come with the program and stay as they are.
    const bool enabled = selected >= 0 && !m_list.GetItemText(selected, 0).starts_with(kProxyLockedPrefix);
    for (int id : {kProxyIdModify, kProxyIdDelete})
        GetDlgItem(id)->EnableWindow(enabled);
    GetDlgItem(kProxyIdSetDefault)->EnableWindow(enabled && !IsDefaultRow(selected));
}

void VLMDlgProxyList::OnSetDefault()
{
    SetDefaultProxy();
    UpdateProxyButtons();
}

void VLMDlgProxyList::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    OnSetDefault();
    *result = 0;
}

void VLMDlgProxyList::OnListChanged(NMHDR*, LRESULT* result)
{
    UpdateProxyButtons();
    *result = 0;
}

void VLMDlgProxyList::OnAdd()
{
    CProxyEntryDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    ProxyRecord record{};
    SetRecordText(record.address, dialog.m_server);
    SetRecordText(record.user, dialog.m_user);
    SetRecordText(record.password, dialog.m_password);
    record.port = dialog.m_port;
    record.type = dialog.m_type;
    WriteProxy(dialog.m_fullKey, record);
    const int row = m_list.GetItemCount();
    AddRow(row, dialog.m_fullKey, record);
    MakeDefaultRow(row);
    UpdateProxyButtons();
}

void VLMDlgProxyList::OnModify()
{
    const int mark = m_list.GetSelectionMark();
    ProxyRecord record{};
    const std::string rowName = mark >= 0 ? m_list.GetItemText(mark, 0) : std::string();
    if (mark < 0 || !ReadProxy(rowName, record))
        return;
    CProxyEntryDlg dialog(this);
    dialog.m_server = RecordText(record.address);
    dialog.m_user = RecordText(record.user);
    dialog.m_password = RecordText(record.password);
    dialog.m_port = record.port;
    dialog.m_type = record.type;
    // "代理" and the two characters after it are not part of the typed name.
    constexpr size_t kProxyPrefixBytes = 6;
    dialog.m_name = rowName.starts_with(kProxyProxyWord) ? rowName.substr(std::min(kProxyPrefixBytes, rowName.size())) : rowName;
    if (dialog.DoModal() != IDOK)
        return;
    const bool renamed = !kx::EqualsNoCase(dialog.m_fullKey, rowName);
    const bool wasDefault = IsDefaultRow(mark);
    if (renamed) {
        DeleteSettingsSection(rowName);
        m_list.DeleteItem(mark);
    }
    SetRecordText(record.address, dialog.m_server);
    SetRecordText(record.user, dialog.m_user);
    SetRecordText(record.password, dialog.m_password);
    record.port = dialog.m_port;
    record.type = dialog.m_type;
    WriteProxy(dialog.m_fullKey, record);
    if (renamed)
        AddRow(mark, dialog.m_fullKey, record);
    else
        RefreshRow(mark, dialog.m_fullKey, record);
    FocusRow(mark);
    m_list.SetFocus();
    if (wasDefault)
        SetDefaultProxy();
    UpdateProxyButtons();
}

void VLMDlgProxyList::OnDelete()
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0)
        return;
    if (MessageBox(m_hWnd, "您真的确定删除选中项？", "提示：", MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    DeleteSettingsSection(m_list.GetItemText(selected, 0));
    const bool wasDefault = IsDefaultRow(selected);
    m_list.DeleteItem(selected);
    const int count = m_list.GetItemCount();
    if (wasDefault && count > 0)
        MakeDefaultRow(selected < count ? selected : count - 1);
    UpdateProxyButtons();
}

// ---------------------------------------------------------------- one proxy

BEGIN_MESSAGE_MAP(CProxyEntryDlg, CQuorBaseDialog)
    ON_COMMAND_RANGE(1092, 11002, &CProxyEntryDlg::OnTypeButton)
END_MESSAGE_MAP()

CProxyEntryDlg::CProxyEntryDlg(CWnd* parent) : CQuorBaseDialog(kIdDialogProxyEntry, parent) {}

BOOL CProxyEntryDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // The trade window's connections cannot go through a GET tunnel.
    const bool noTunnel = TradeWindowActive();
    if (noTunnel)
        GetDlgItem(kProxyIdHttpGet)->ShowWindow(SW_HIDE);
    GetDlgItem(kProxyIdName)->SetFocus();
    int checkedId = 0;
    for (const ProxyTypeButton& button : kTypeButtons)
        if (button.type == m_type)
            checkedId = noTunnel && button.type == kProxyHttpGetType ? kProxyIdHttpConnect : button.id;
    for (const ProxyTypeButton& button : kTypeButtons)
        CheckDlgButton(button.id, button.id == checkedId ? BST_CHECKED : BST_UNCHECKED);
    m_previousName = m_name;
    return FALSE;
}

void CProxyEntryDlg::OnTypeButton(UINT id)
{
    for (const ProxyTypeButton& button : kTypeButtons)
        if (UINT(button.id) == id)
            m_type = button.type;
}

void CProxyEntryDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kProxyIdServer, m_server);
    DDX_Text(pDX, kProxyIdUser, m_user);
    std::string port = kx::Format("%d", m_port);
    DDX_Text(pDX, kProxyIdPort, port);
    m_port = std::atoi(port.c_str());
    DDX_Text(pDX, kProxyIdPassword, m_password);
    DDX_Text(pDX, kProxyIdName, m_name);
}

bool CProxyEntryDlg::Refuse(const char* text, int focusId)
{
    MessageBox(m_hWnd, text, kProxyEntryCaption, MB_ICONINFORMATION);
    if (CWnd* control = GetDlgItem(focusId))
        control->SetFocus();
    return false;
}

void CProxyEntryDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_server.empty()) {
        Refuse("请输入代理服务器的IP地址!", kProxyIdServer);
        return;
    }
    if (m_port <= 0) {
        Refuse("请输入代理服务器的端口号!", kProxyIdPort);
        return;
    }
    if (m_name.empty()) {
        Refuse("请输入代理服务器的代理名称!", kProxyIdName);
        return;
    }
    m_fullKey = ProxyKey(m_name);
    if (!kx::EqualsNoCase(m_name, m_previousName) && SectionExistsNoCase(m_fullKey)) {
        MessageBox(m_hWnd, "该名称已经存在!", nullptr, MB_OK);
        GetDlgItem(kProxyIdName)->SetFocus();
        return;
    }
    EndDialog(IDOK);
}

} // namespace commlet
