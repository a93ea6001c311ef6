#include "KxDlgZiXunSetting.h"

#include <InfoPath.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>

#include "BrowserResources.h"

CKxDlgZiXunSetting::CKxDlgZiXunSetting(CWnd* pParent) : CQuorBaseDialog(IDD_INFO_VENDORS, pParent)
{
    RegisterBrowserResources();
}

BOOL CKxDlgZiXunSetting::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_vendors.SubclassDlgItem(IDC_VENDOR_LIST, this);
    m_vendors.SetExtendedStyle(LVS_EX_CHECKBOXES);
    m_defaultVendor.SubclassDlgItem(IDC_VENDOR_DEFAULT, this);
    std::vector<std::string> vendors;
    ReadProfileSectionNames(nullptr, vendors, (GetSysPath(SysPathSetting) + kDefaultInfoSettingsFile).c_str());
    // The check list keeps its vendors sorted.
    std::sort(vendors.begin(), vendors.end(),
              [](const std::string& a, const std::string& b) { return kx::ToLowerAscii(a) < kx::ToLowerAscii(b); });
    CWinApp* app = AfxGetApp();
    for (const std::string& vendor : vendors) {
        const int item = m_vendors.InsertItem(m_vendors.GetItemCount(), vendor.c_str());
        m_vendors.SetCheck(item, !app || app->GetProfileInt(kSection, vendor.c_str(), 1) != 0);
        m_defaultVendor.AddString(vendor.c_str());
    }
    if (const int current = m_defaultVendor.FindStringExact(-1, GetInfoVendor().c_str()); current >= 0)
        m_defaultVendor.SetCurSel(current);
    return TRUE;
}

void CKxDlgZiXunSetting::OnOK()
{
    if (CWinApp* app = AfxGetApp())
        for (int item = 0; item < m_vendors.GetItemCount(); ++item)
            app->WriteProfileInt(kSection, m_vendors.GetItemText(item, 0).c_str(), m_vendors.GetCheck(item) ? 1 : 0);
    if (const int selected = m_defaultVendor.GetCurSel(); selected >= 0) {
        std::string vendor;
        m_defaultVendor.GetLBText(selected, vendor);
        SetInfoVendor(vendor, true);
    }
    CQuorBaseDialog::OnOK();
}

bool ShowZiXunSettingDlg(CWnd* parent)
{
    CKxDlgZiXunSetting dialog(parent);
    return dialog.DoModal() == IDOK;
}
