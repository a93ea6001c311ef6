#include "ServerEntryDlg.h"

#include "CommletResources.h"
#include "SettingsAccess.h"

#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <cstdlib>

namespace commlet {

namespace {

constexpr int kEntryIdName = 1036;
constexpr int kEntryIdAddress = 1068;
constexpr int kEntryIdPort = 1069;
constexpr int kEntryIdUser = 1083;
constexpr int kEntryIdPassword = 1016;
constexpr int kEntryIdSavePassword = 1017;
constexpr int kEntryIdProvider = 11036;
constexpr int kEntryMaxPort = 65535;
constexpr int kEntryMaxNameChars = 64;

constexpr const char* kEntryProviders[] = {"电信宽带", "网通宽带", "其他"};

} // namespace

CServerEntryDlg::CServerEntryDlg(int mode, int market, CWnd* parent)
    : CQuorBaseDialog(mode == kFull ? kIdDialogServerEntryFull : kIdDialogServerEntry, parent),
      m_mode(mode),
      m_market(market)
{
}

BOOL CServerEntryDlg::OnInitDialog()
{
    m_providerBox.SubclassDlgItem(kEntryIdProvider, this);
    for (const char* provider : kEntryProviders)
        m_providerBox.AddString(provider);
    if (m_provider >= std::size(kEntryProviders))
        m_provider = 0;
    m_providerBox.SetCurSel(m_provider);
    return CQuorBaseDialog::OnInitDialog();
}

bool CServerEntryDlg::CheckPort(CDataExchange* pDX)
{
    CWnd* portBox = GetDlgItem(kEntryIdPort);
    if (!portBox)
        return true;
    std::string text;
    portBox->GetWindowText(text);
    // A port past 65535 would be stored cut to 16 bits, naming another port.
    const long port = std::strtol(text.c_str(), nullptr, 10);
    if (port >= 1 && port <= kEntryMaxPort)
        return true;
    MessageBox(m_hWnd, "请输入端口!", "提示", MB_ICONINFORMATION);
    pDX->PrepareCtrl(kEntryIdPort);
    pDX->Fail();
    return false;
}

void CServerEntryDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate && !CheckPort(pDX))
        return;
    DDX_Text(pDX, kEntryIdName, m_name);
    DDV_MaxChars(pDX, m_name, kEntryMaxNameChars);
    if (pDX->m_failed)
        return;
    DDX_Text(pDX, kEntryIdPort, m_port);
    DDX_Text(pDX, kEntryIdAddress, m_address);
    DDX_Text(pDX, kEntryIdUser, m_user);
    DDX_Text(pDX, kEntryIdPassword, m_password);
    DDX_Check(pDX, kEntryIdSavePassword, m_savePassword);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (m_name.empty()) {
        MessageBox(m_hWnd, "请输入名称!", "提示", MB_ICONINFORMATION);
        pDX->PrepareCtrl(kEntryIdName);
        pDX->Fail();
        return;
    }
    m_fullKey = EntryKey(m_market, m_name);
    if (m_address.empty()) {
        MessageBox(m_hWnd, "请输入地址!", "提示", MB_ICONINFORMATION);
        pDX->PrepareCtrl(kEntryIdAddress);
        pDX->Fail();
        return;
    }
    const int selected = m_providerBox.GetCurSel();
    m_provider = static_cast<uint8_t>(selected < 0 ? 0 : selected);
}

void CServerEntryDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Keeping its own name is no clash with itself.
    const bool sameName = m_mode == kModify && kx::EqualsNoCase(m_fullKey, EntryKey(m_market, m_previousName));
    if (!sameName && SectionExistsNoCase(m_fullKey)) {
        MessageBox(m_hWnd, "名称已经存在!", "提示", MB_ICONWARNING);
        if (CWnd* name = GetDlgItem(kEntryIdName))
            name->SetFocus();
        return;
    }
    EndDialog(IDOK);
}

} // namespace commlet
