#include "NewMessageDlg.h"

#include "MsgCenterResources.h"

#include <TextTools.h>

#include <vector>

namespace newmessage {
constexpr int kTitlePoints = 150;
}

CNewMessageDlg::CNewMessageDlg() : CQuorBaseDialog(IDD_LATEST_MESSAGE, nullptr) { RegisterMsgCenterResources(); }

BOOL CNewMessageDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    CenterWindow();
    std::vector<std::string> fields;
    SplitString(m_text, "|", fields);
    m_title = fields.size() > 0 ? fields[0] : std::string();
    m_time = fields.size() > 1 ? fields[1] : std::string();
    m_message = fields.size() > 2 ? fields[2] : std::string();
    m_titleFont.CreatePointFont(newmessage::kTitlePoints, "宋体");
    if (CWnd* title = GetDlgItem(IDC_NOTICE_TITLE)) {
        title->SetFont(&m_titleFont);
        title->SetWindowText(m_title.c_str());
    }
    SetDlgItemText(IDC_NOTICE_TIME, m_time.c_str());
    SetDlgItemText(IDC_NOTICE_BODY, ("  " + m_message).c_str());
    return TRUE;
}

void CNewMessageDlg::OnOK()
{
    CQuorBaseDialog::OnOK();
    DestroyWindow();
}

void CNewMessageDlg::OnCancel()
{
    CQuorBaseDialog::OnCancel();
    DestroyWindow();
}

void CNewMessageDlg::PostNcDestroy()
{
    if (LatestMessageWindow() == this)
        LatestMessageWindow() = nullptr;
    delete this;
}

CNewMessageDlg*& LatestMessageWindow()
{
    static CNewMessageDlg* latest = nullptr;
    return latest;
}
