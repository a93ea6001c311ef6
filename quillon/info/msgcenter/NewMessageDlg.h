// The latest message ("最新消息", dialog 10309): a pushed message's title,
// time and text in full. Each window deletes its object when it goes.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/GdiObjects.h>

#include <string>

class CNewMessageDlg;
// The latest one opened, null once it has gone.
CNewMessageDlg*& LatestMessageWindow();

class CNewMessageDlg : public CQuorBaseDialog {
public:
    CNewMessageDlg();
    void SetNoticeText(const std::string& text) { m_text = text; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    const std::string& Title() const { return m_title; }
    const std::string& Time() const { return m_time; }
    const std::string& Message() const { return m_message; }

protected:
    void PostNcDestroy() override;

private:
    std::string m_text, m_title, m_time, m_message;
    CFont m_titleFont;
};
