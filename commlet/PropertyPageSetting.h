// The advanced-settings page of the setup sheet: the browser's settings,
// dial-up, the proxy server and automatic reconnection, all kept in the site
// record, and the way in to the connection speed test.
#pragma once

#include <QuorPropertyPage.h>

#include <kxplat/ComboBox.h>

namespace commlet {

class CPropertyPageSetting : public CQuorPropertyPage {
public:
    CPropertyPageSetting();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnUseBrowser();
    afx_msg void OnUseDialUp();
    afx_msg void OnUseProxy();
    afx_msg void OnProxyList();
    afx_msg void OnReconnect();
    afx_msg void OnFastestSite();
    afx_msg void OnCommonAccount();
    afx_msg void OnSpeedTest();
    DECLARE_MESSAGE_MAP()

private:
    // With the browser's settings on, dial-up and proxy follow the browser
    // and cannot be changed here.
    void ApplyBrowserRule();
    void FillDialEntries();
    void Enable(int id, bool on);
    bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

    CComboBox m_dialEntries;
    CComboBox m_providers;
};

} // namespace commlet
