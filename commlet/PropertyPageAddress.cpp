#include "PropertyPageAddress.h"

#include "CommletApp.h"
#include "CommletResources.h"
#include "ServerEntryDlg.h"
#include "SettingsAccess.h"

#include <TextTools.h>

#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <array>

namespace commlet {

namespace {

constexpr int kAddressIdList = 11018;
constexpr int kAddressIdAdd = 1071;
constexpr int kAddressIdModify = 1074;
constexpr int kAddressIdDelete = 1002;
constexpr int kAddressIdSetDefault = 11043;
constexpr int kAddressIdMainLogin = 11013;
constexpr int kAddressIdAutoSelectSite = 11012;
constexpr int kAddressMarkerImage = 0;
constexpr int kAddressNoImage = -1;
constexpr uint16_t kAddressDefaultPort = 9988;

struct AddressPageKind {
    UINT templateId;
    int market;
};
constexpr std::array<AddressPageKind, 7> kAddressPages{{{kIdPageQuote, 1},
                                                        {kIdPageFutures, 2},
                                                        {kIdPageInformation, 3},
                                                        {kIdPageForex, 4},
                                                        {kIdPageHongKong, 5},
                                                        {kIdPageForeign, 6},
                                                        {kIdPageTrade, kMarketTrade}}};

int MarketOfTemplate(UINT templateId)
{
    for (const AddressPageKind& kind : kAddressPages)
        if (kind.templateId == templateId)
            return kind.market;
    return 0;
}

void StoreEntryValues(ServerRecord& record, const CServerEntryDlg& dialog, bool tradePage)
{
    SetRecordText(record.key, dialog.FullKey());
    SetRecordText(record.address, dialog.m_address);
    record.port = static_cast<uint16_t>(dialog.m_port);
    record.savePassword = static_cast<uint8_t>(dialog.m_savePassword);
    SetRecordText(record.user, dialog.m_user);
    SetRecordText(record.password, dialog.m_password);
    record.providerIndex = dialog.m_provider;
    if (tradePage)
        record.userChanged = 1;
}

} // namespace

std::map<int, CPropertyPageAddress*>& MarketPages()
{
    static std::map<int, CPropertyPageAddress*> pages;
    return pages;
}

BEGIN_MESSAGE_MAP(CPropertyPageAddress, CQuorPropertyPage)
    ON_COMMAND(kAddressIdAdd, &CPropertyPageAddress::OnAdd)
    ON_COMMAND(kAddressIdModify, &CPropertyPageAddress::OnModify)
    ON_COMMAND(kAddressIdDelete, &CPropertyPageAddress::OnDelete)
    ON_COMMAND(kAddressIdSetDefault, &CPropertyPageAddress::OnSetDefault)
    ON_COMMAND(kAddressIdMainLogin, &CPropertyPageAddress::OnMainLogin)
    ON_COMMAND(kAddressIdAutoSelectSite, &CPropertyPageAddress::OnAutoSelectSite)
    ON_NOTIFY(NM_DBLCLK, kAddressIdList, &CPropertyPageAddress::OnListDoubleClick)
    ON_NOTIFY(NM_CLICK, kAddressIdList, &CPropertyPageAddress::OnListChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, kAddressIdList, &CPropertyPageAddress::OnListChanged)
END_MESSAGE_MAP()

CPropertyPageAddress::CPropertyPageAddress(UINT templateId, UINT flags)
    : CQuorPropertyPage(templateId, 0),
      m_templateId(templateId),
      m_editable((flags & kAddressPageReadOnly) == 0),
      m_market(MarketOfTemplate(templateId))
{
}

CPropertyPageAddress::~CPropertyPageAddress() = default;

bool CPropertyPageAddress::IsTradePage() const { return m_market == kMarketTrade; }

uint8_t& CPropertyPageAddress::MainLoginFlag()
{
    return IsTradePage() ? Site().mainLogin7 : Site().mainLogin[m_market - 1];
}

uint8_t& CPropertyPageAddress::AutoSelectSiteFlag()
{
    return IsTradePage() ? Site().autoSelectSite7 : Site().autoSelectSite[m_market - 1];
}

void CPropertyPageAddress::DoDataExchange(CDataExchange* pDX)
{
    CQuorPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kAddressIdList, m_list);
}

BOOL CPropertyPageAddress::OnInitDialog()
{
    CQuorPropertyPage::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (m_editable) {
        m_list.InsertColumn(0, "服务器名称", LVCFMT_LEFT, 128);
        m_list.InsertColumn(1, "服务器地址", LVCFMT_LEFT, 104);
        m_list.InsertColumn(2, "端口", LVCFMT_LEFT, 36);
    } else {
        m_list.InsertColumn(0, "服务器名称", LVCFMT_LEFT, 268);
    }
    m_images.Create(kIdBitmapRowMarker, 16, 1, RGB(255, 255, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetImageList(&m_images, LVSIL_NORMAL);
    FillRows();
    m_list.SetFocus();
    CheckDlgButton(kAddressIdAutoSelectSite, AutoSelectSiteFlag() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAddressIdMainLogin, MainLoginFlag() ? BST_CHECKED : BST_UNCHECKED);
    if (MainLoginFlag())
        GetDlgItem(kAddressIdMainLogin)->EnableWindow(FALSE);
    UpdateEntryButtons();
    if (!m_editable)
        for (int id : {kAddressIdAdd, kAddressIdModify, kAddressIdDelete})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    return FALSE;
}

void CPropertyPageAddress::ReloadRows()
{
    FillRows();
    UpdateEntryButtons();
}

void CPropertyPageAddress::FillRows()
{
    m_list.DeleteAllItems();
    const std::string currentKey = GetCurrentServer(m_market);
    int currentRow = -1;
    for (const std::string& section : SettingsSections()) {
        ServerRecord record{};
        if (!CommletApp().ReadServerRecord(section.c_str(), record, m_market))
            continue;
        const int row = m_list.GetItemCount();
        AddRow(row, ShortName(RecordText(record.key)), RecordText(record.address), record.port);
        const bool current = IsTradePage() ? row == Site().tradeServerRow : kx::EqualsNoCase(section, currentKey);
        if (current)
            currentRow = row;
    }
    if (currentRow < 0 && m_list.GetItemCount() > 0)
        currentRow = 0;
    if (currentRow >= 0) {
        FocusRow(currentRow);
        SetDefault();
    }
}

void CPropertyPageAddress::AddRow(int index, const std::string& name, const std::string& address, int port)
{
    m_list.InsertItem(index, name.c_str(), kAddressNoImage);
    RefreshRow(index, name, address, port);
}

void CPropertyPageAddress::RefreshRow(int index, const std::string& name, const std::string& address, int port)
{
    m_list.SetItemText(index, 0, name.c_str());
    if (!m_editable)
        return;
    m_list.SetItemText(index, 1, address.c_str());
    m_list.SetItemText(index, 2, kx::Format("%i", port).c_str());
    // The port's column, the last, takes the list's spare width so that a
    // five-digit port is never cut.
    m_list.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
}

void CPropertyPageAddress::FocusRow(int row)
{
    m_list.EnsureVisible(row, FALSE);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
}

bool CPropertyPageAddress::IsCurrentRow(int row) const
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return m_list.GetItem(&item) && item.iImage == kAddressMarkerImage;
}

void CPropertyPageAddress::MarkRow(int row)
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        item.iImage = i == row ? kAddressMarkerImage : kAddressNoImage;
        m_list.SetItem(&item);
    }
}

bool CPropertyPageAddress::ReadRowRecord(int row, ServerRecord& record) const
{
    const std::string key = EntryKey(m_market, m_list.GetItemText(row, 0));
    return CommletApp().ReadServerRecord(key.c_str(), record, kAnyServerMarket);
}

void CPropertyPageAddress::SetDefault()
{
    const int mark = m_list.GetSelectionMark();
    if (mark < 0)
        return;
    MarkRow(mark);
    SetCurrentServer(m_market, m_list.GetItemText(mark, 0));
    if (IsTradePage())
        Site().tradeServerRow = static_cast<uint8_t>(mark);
}

void CPropertyPageAddress::SelectEntryAsCurrent(const std::string& name)
{
    if (m_list.m_hWnd)
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            if (kx::EqualsNoCase(m_list.GetItemText(i, 0), name))
                MarkRow(i);
    SetCurrentServer(m_market, name);
}

void CPropertyPageAddress::UpdateEntryButtons()
{
    bool enabled = m_list.GetSelectedCount() > 0;
    const int mark = m_list.GetSelectionMark();
    ServerRecord record{};
    if (mark >= 0 && ReadRowRecord(mark, record))
        enabled = !(IsTradePage() && record.userChanged == 0);
    for (int id : {kAddressIdModify, kAddressIdDelete})
        GetDlgItem(id)->EnableWindow(enabled);
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    GetDlgItem(kAddressIdSetDefault)->EnableWindow(enabled && selected >= 0 && !IsCurrentRow(selected));
}

void CPropertyPageAddress::OnSetDefault()
{
    SetDefault();
    UpdateEntryButtons();
}

void CPropertyPageAddress::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    OnSetDefault();
    *result = 0;
}

void CPropertyPageAddress::OnListChanged(NMHDR*, LRESULT* result)
{
    UpdateEntryButtons();
    *result = 0;
}

void CPropertyPageAddress::OnMainLogin()
{
    if (!IsTradePage()) {
        for (uint8_t& flag : Site().mainLogin)
            flag = 0;
        Site().mainLogin7 = 0;
        MainLoginFlag() = IsDlgButtonChecked(kAddressIdMainLogin) ? static_cast<uint8_t>(m_market) : 0;
    }
    for (const auto& [market, page] : MarketPages()) {
        if (page == this || !page->m_hWnd)
            continue;
        page->CheckDlgButton(kAddressIdMainLogin, BST_UNCHECKED);
        page->GetDlgItem(kAddressIdMainLogin)->EnableWindow(TRUE);
    }
}

void CPropertyPageAddress::OnAutoSelectSite() { AutoSelectSiteFlag() = IsDlgButtonChecked(kAddressIdAutoSelectSite) ? 1 : 0; }

void CPropertyPageAddress::OnAdd()
{
    if (!m_editable)
        return;
    const SiteCommonRecord& site = Site();
    CServerEntryDlg dialog(CServerEntryDlg::kAdd, m_market, this);
    dialog.m_port = kAddressDefaultPort;
    dialog.m_user = RecordText(site.commonUser);
    dialog.m_savePassword = site.commonSavePassword;
    if (site.commonSavePassword)
        dialog.m_password = RecordText(site.commonPassword);
    if (dialog.DoModal() != IDOK)
        return;
    ServerRecord record{};
    StoreEntryValues(record, dialog, IsTradePage());
    CommletApp().WriteServerRecord(dialog.FullKey().c_str(), record);
    const int row = m_list.GetItemCount();
    AddRow(row, dialog.m_name, dialog.m_address, record.port);
    m_list.SetSelectionMark(row);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetDefault();
    UpdateEntryButtons();
}

void CPropertyPageAddress::OnModify()
{
    const int mark = m_list.GetSelectionMark();
    ServerRecord record{};
    if (!m_editable || mark < 0 || !ReadRowRecord(mark, record))
        return;
    const std::string oldKey = RecordText(record.key);
    CServerEntryDlg dialog(CServerEntryDlg::kModify, m_market, this);
    dialog.m_name = dialog.m_previousName = ShortName(oldKey);
    dialog.m_address = RecordText(record.address);
    dialog.m_port = record.port;
    dialog.m_user = RecordText(record.user);
    dialog.m_savePassword = record.savePassword;
    if (record.savePassword)
        dialog.m_password = RecordText(record.password);
    dialog.m_provider = record.providerIndex;
    if (dialog.DoModal() != IDOK)
        return;

    const bool renamed = !kx::EqualsNoCase(dialog.FullKey(), oldKey);
    bool wasCurrent = false;
    if (renamed) {
        DeleteSettingsSection(oldKey);
        wasCurrent = IsCurrentRow(mark);
        m_list.DeleteItem(mark);
    }
    StoreEntryValues(record, dialog, IsTradePage());
    CommletApp().WriteServerRecord(dialog.FullKey().c_str(), record);
    if (renamed)
        AddRow(mark, dialog.m_name, dialog.m_address, record.port);
    else
        RefreshRow(mark, dialog.m_name, dialog.m_address, record.port);
    FocusRow(mark);
    m_list.SetFocus();
    if (wasCurrent)
        SetDefault();
    UpdateEntryButtons();
}

void CPropertyPageAddress::OnDelete()
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (!m_editable || selected < 0)
        return;
    if (MessageBox(m_hWnd, "您真的确定删除选中项？", "提示：", MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    DeleteSettingsSection(EntryKey(m_market, m_list.GetItemText(selected, 0)));
    const bool wasCurrent = IsCurrentRow(selected);
    m_list.DeleteItem(selected);
    const int count = m_list.GetItemCount();
    if (wasCurrent && count > 0) {
        FocusRow(selected < count ? selected : count - 1);
        SetDefault();
    } else if (wasCurrent) {
        // No row is left to take over: the key must not name the deleted entry.
        ClearCurrentServer(m_market);
    }
    UpdateEntryButtons();
}

// ---------------------------------------------------------------- the login window's list

BEGIN_MESSAGE_MAP(CAddrComboBox, CComboBox)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CAddrComboBox::OnPaint() { ValidateRect(nullptr); }

} // namespace commlet
