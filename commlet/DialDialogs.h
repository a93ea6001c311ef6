// The dial-up dialogs of the connect and disconnect path: the dial parameters
// ("连接到"), the dialling progress and the question whether to hang up.
#pragma once

#include "RasRecords.h"

#include <QuorBaseDialog.h>

#include <string>

namespace commlet {

class CDialParamsDlg : public CQuorBaseDialog {
public:
    CDialParamsDlg(RasDialParams& params, CWnd* parent = nullptr);
    int m_savePassword = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPaint() override;
    DECLARE_MESSAGE_MAP()

private:
    RasDialParams& m_params;
    std::string m_user;
    std::string m_password;
    std::string m_phone;
};

class CDialProgressDlg : public CQuorBaseDialog {
public:
    // The new connection goes into *connection; it stays set when the line is up.
    CDialProgressDlg(const RasDialParams& params, HRASCONN* connection, CWnd* parent = nullptr);
    ~CDialProgressDlg() override;

    int FrameIndex() const { return m_frame; }
    bool Connected() const { return m_connected; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id) override;
    afx_msg void OnPaint() override;
    afx_msg void OnDestroy() override;
    afx_msg LRESULT OnDialEvent(WPARAM state, LPARAM error);
    DECLARE_MESSAGE_MAP()

private:
    static void DialCallback(uint32_t message, uint32_t state, uint32_t error);
    void HangUp();
    void SetStatus(UINT stringId);

    RasDialParams m_params;
    HRASCONN* m_connection;
    int m_frame = -1;
    int m_step = 1;
    bool m_connected = false;
};

// "拨号网络正处于连接状态。您想断开它吗？": true on "是".
bool AskHangUp(CWnd* parent = nullptr);

// The dial-up step of a connect: dials the entry the settings or the browser
// name when it is not up yet. False when the user cancels or dialling fails;
// true when there is nothing to dial or no dial-up functions.
bool DialUpStep(bool hostDataGiven, bool useBrowserSettings);
// After a session ended: offers to hang up the line the library dialled.
void OfferHangUp();

} // namespace commlet
