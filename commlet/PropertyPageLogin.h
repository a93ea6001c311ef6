// The login window: a frameless, skinned window with the site list, user and
// password over a background picture. It fills the caller's connect record
// from the chosen server and the typed login; it never connects itself.
#pragma once

#include "MyBitmapButton.h"
#include "PropertyPageAddress.h"

#include <CommRecords.h>
#include <QuorBaseDialog.h>

#include <kxplat/GdiObjects.h>

#include <array>
#include <string>

namespace commlet {

class CPropertyPageLogin : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CPropertyPageLogin)
public:
    explicit CPropertyPageLogin(ConnectParams* target);

    CAddrComboBox& SiteList() { return m_siteList; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSiteChanged();
    afx_msg void OnSettings();
    afx_msg void OnServerTest();
    afx_msg void OnPasswordPage();
    afx_msg void OnSaveUserName();
    afx_msg void OnPaint() override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnNcHitTest(CPoint point) override;
    afx_msg void OnClose() override;
    afx_msg LRESULT OnCommData(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    void StartAutomaticTest();
    // Cancels and destroys the automatic test window when there is one.
    void EndAutomaticTest();
    int MainLoginMarket() const;
    uint8_t AutoSelectSite() const;
    void LoadBackground();
    void PlaceControls();
    void LoadButtonImages();
    void UpdateSiteListEnable();
    void RefillSiteList();
    // The selected entry's server record (any market); false without one.
    bool ReadSelectedServer(ServerRecord& server) const;
    bool FillConnectParams();

    ConnectParams* m_target;
    CBitmap m_background;
    CAddrComboBox m_siteList;
    std::array<CMyBitmapButton, 13> m_buttons;
};

class CSpeedTestDlg;

// The automatic speed test window while it exists.
CSpeedTestDlg* AutomaticSpeedTest();
// What a fresh load of the library starts with: the next login window runs
// the automatic test again.
void RearmAutomaticSpeedTest();

// Reads the site record, runs the login window on the caller's record, marks
// the window as closed and writes the site record back. True on OK.
bool RunLoginWindow(ConnectParams* target);

} // namespace commlet
