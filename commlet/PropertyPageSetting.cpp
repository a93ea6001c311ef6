#include "PropertyPageSetting.h"

#include "CommletResources.h"
#include "ProxyListDlg.h"
#include "PropertyPageAddress.h"
#include "RasRecords.h"
#include "SettingsAccess.h"
#include "SpeedTestDlg.h"

#include <IniProfile.h>
#include <TextTools.h>

#include <kxplat/DataExchange.h>
#include <kxplat/Text.h>

#include <iterator>
#include <string>

namespace commlet {

namespace {

constexpr int kSettingIdUseBrowser = 1011;
constexpr int kSettingIdUseDialUp = 1003;
constexpr int kSettingIdDialEntries = 1005;
constexpr int kSettingIdUseProxy = 1010;
constexpr int kSettingIdProxyList = 1015;
constexpr int kSettingIdReconnect = 11005;
constexpr int kSettingIdFastestSite = 11004;
constexpr int kSettingIdCommonAccount = 11006;
constexpr int kSettingIdSpeedTest = 11035;
constexpr int kSettingIdProviders = 11036;
constexpr int kSettingIdAskProvider = 11037;

constexpr const char* kSettingProviderNames[] = {"电信宽带", "网通宽带", "其他"};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

BEGIN_MESSAGE_MAP(CPropertyPageSetting, CQuorPropertyPage)
    ON_COMMAND(kSettingIdUseBrowser, &CPropertyPageSetting::OnUseBrowser)
    ON_COMMAND(kSettingIdUseDialUp, &CPropertyPageSetting::OnUseDialUp)
    ON_COMMAND(kSettingIdUseProxy, &CPropertyPageSetting::OnUseProxy)
    ON_COMMAND(kSettingIdProxyList, &CPropertyPageSetting::OnProxyList)
    ON_COMMAND(kSettingIdReconnect, &CPropertyPageSetting::OnReconnect)
    ON_COMMAND(kSettingIdFastestSite, &CPropertyPageSetting::OnFastestSite)
    ON_COMMAND(kSettingIdCommonAccount, &CPropertyPageSetting::OnCommonAccount)
    ON_COMMAND(kSettingIdSpeedTest, &CPropertyPageSetting::OnSpeedTest)
END_MESSAGE_MAP()

CPropertyPageSetting::CPropertyPageSetting() : CQuorPropertyPage(kIdPageSetting, 0) {}

void CPropertyPageSetting::Enable(int id, bool on)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on);
}

BOOL CPropertyPageSetting::OnInitDialog()
{
    m_dialEntries.SubclassDlgItem(kSettingIdDialEntries, this);
    m_providers.SubclassDlgItem(kSettingIdProviders, this);
    CQuorPropertyPage::OnInitDialog();
    const SiteCommonRecord& site = Site();
    CheckDlgButton(kSettingIdUseDialUp, site.useDialUp ? BST_CHECKED : BST_UNCHECKED);
    Enable(kSettingIdDialEntries, site.useDialUp != 0);
    FillDialEntries();
    CheckDlgButton(kSettingIdUseProxy, site.useProxy ? BST_CHECKED : BST_UNCHECKED);
    Enable(kSettingIdProxyList, site.useProxy != 0);
    CheckDlgButton(kSettingIdReconnect, site.reconnectOnBreak ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSettingIdFastestSite, site.chooseFastestSite ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSettingIdCommonAccount, site.commonAccount ? BST_CHECKED : BST_UNCHECKED);
    Enable(kSettingIdFastestSite, site.reconnectOnBreak != 0);
    GetDlgItem(kSettingIdCommonAccount)->ShowWindow(SW_HIDE);
    // The user's way in to the speed test.
    GetDlgItem(kSettingIdSpeedTest)->ShowWindow(SW_SHOW);
    for (const char* name : kSettingProviderNames)
        m_providers.AddString(name);
    if (site.providerIndex < std::size(kSettingProviderNames))
        m_providers.SetCurSel(site.providerIndex);
    CheckDlgButton(kSettingIdAskProvider, site.askProvider ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSettingIdUseBrowser, site.useBrowserSettings ? BST_CHECKED : BST_UNCHECKED);
    ApplyBrowserRule();
    return TRUE;
}

void CPropertyPageSetting::FillDialEntries()
{
    const std::vector<std::string> entries = ListDialEntries();
    for (const std::string& entry : entries)
        m_dialEntries.AddString(entry.c_str());
    const std::string wanted = Trimmed(RecordText(Site().dialEntry));
    int selected = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (kx::EqualsNoCase(Trimmed(entries[i]), wanted))
            selected = int(i);
    if (!entries.empty())
        m_dialEntries.SetCurSel(selected);
}

void CPropertyPageSetting::ApplyBrowserRule()
{
    const bool useBrowser = Checked(kSettingIdUseBrowser);
    Site().useBrowserSettings = useBrowser ? 1 : 0;
    Enable(kSettingIdUseDialUp, !useBrowser);
    Enable(kSettingIdUseProxy, !useBrowser);
    if (!useBrowser) {
        Enable(kSettingIdProxyList, Checked(kSettingIdUseProxy));
        Enable(kSettingIdDialEntries, Checked(kSettingIdUseDialUp));
        return;
    }
    int automaticDial = 0;
    std::string entry;
    const bool dials = ReadBrowserDialup(automaticDial, entry);
    CheckDlgButton(kSettingIdUseDialUp, dials ? BST_CHECKED : BST_UNCHECKED);
    m_dialEntries.SelectString(-1, entry.c_str());
    Enable(kSettingIdDialEntries, false);
    ProxySettings proxy;
    CheckDlgButton(kSettingIdUseProxy, ReadBrowserProxy(proxy, kEitherProxyType) ? BST_CHECKED : BST_UNCHECKED);
    Enable(kSettingIdProxyList, false);
}

void CPropertyPageSetting::OnUseBrowser() { ApplyBrowserRule(); }

// A finished test may have put the servers in a new order with the fastest
// current: the address pages show the file as it is now.
void CPropertyPageSetting::OnSpeedTest()
{
    RunSpeedTestWindow(this);
    for (const auto& [market, page] : MarketPages())
        if (page && page->m_hWnd)
            page->ReloadRows();
}

void CPropertyPageSetting::OnUseDialUp()
{
    Site().useDialUp = Checked(kSettingIdUseDialUp) ? 1 : 0;
    Enable(kSettingIdDialEntries, Site().useDialUp != 0);
}

void CPropertyPageSetting::OnUseProxy()
{
    Site().useProxy = Checked(kSettingIdUseProxy) ? 1 : 0;
    Enable(kSettingIdProxyList, Site().useProxy != 0);
}

void CPropertyPageSetting::OnProxyList()
{
    VLMDlgProxyList list(this);
    list.DoModal();
}

void CPropertyPageSetting::OnReconnect()
{
    Site().reconnectOnBreak = Checked(kSettingIdReconnect) ? 1 : 0;
    Enable(kSettingIdFastestSite, Site().reconnectOnBreak != 0);
}

void CPropertyPageSetting::OnFastestSite() { Site().chooseFastestSite = Checked(kSettingIdFastestSite) ? 1 : 0; }

void CPropertyPageSetting::OnCommonAccount() { Site().commonAccount = Checked(kSettingIdCommonAccount) ? 1 : 0; }

void CPropertyPageSetting::DoDataExchange(CDataExchange* pDX)
{
    CQuorPropertyPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    SiteCommonRecord& site = Site();
    if (const int entry = m_dialEntries.GetCurSel(); entry >= 0) {
        std::string name;
        m_dialEntries.GetLBText(entry, name);
        SetRecordText(site.dialEntry, name);
    }
    site.useDialUp = Checked(kSettingIdUseDialUp) ? 1 : 0;
    site.useProxy = Checked(kSettingIdUseProxy) ? 1 : 0;
    const int provider = m_providers.GetCurSel();
    site.providerIndex = static_cast<uint8_t>(provider < 0 ? 0 : provider);
    site.askProvider = Checked(kSettingIdAskProvider) ? 1 : 0;
}

} // namespace commlet
