// The small dialog that adds or changes one server entry of an address page.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>

#include <cstdint>
#include <string>

namespace commlet {

class CServerEntryDlg : public CQuorBaseDialog {
public:
    enum Mode : int { kAdd = 1, kFull = 2, kModify = 3 };

    CServerEntryDlg(int mode, int market, CWnd* parent = nullptr);

    std::string m_name;          // the entry name as typed
    std::string m_previousName;  // modify: the name the entry had
    int m_port = 0;
    std::string m_address;
    std::string m_user;
    std::string m_password;
    int m_savePassword = 0;
    uint8_t m_provider = 0;

    // After OK: market word, "-", name.
    const std::string& FullKey() const { return m_fullKey; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // The port box as the user left it: refused when not a number from 1 to 65535.
    bool CheckPort(CDataExchange* pDX);

    int m_mode;
    int m_market;
    std::string m_fullKey;
    CComboBox m_providerBox;
};

} // namespace commlet
