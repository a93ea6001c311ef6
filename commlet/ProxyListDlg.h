// The proxy servers of Communication.ini ("代理1-<name>" sections), the
// default one marked, with the dialog that adds or changes one.
#pragma once

#include <CommRecords.h>
#include <QuorBaseDialog.h>

#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <string>

namespace commlet {

// The section of a proxy the user named.
std::string ProxyKey(const std::string& name);

class VLMDlgProxyList : public CQuorBaseDialog {
public:
    explicit VLMDlgProxyList(CWnd* parent = nullptr);
    CListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void OnSetDefault();
    afx_msg void OnListDoubleClick(NMHDR*, LRESULT*);
    afx_msg void OnListChanged(NMHDR*, LRESULT*);
    DECLARE_MESSAGE_MAP()

private:
    void SetDefaultProxy();
    void UpdateProxyButtons();
    void MakeDefaultRow(int row);
    void FocusRow(int row);
    void MarkRow(int row);
    bool IsDefaultRow(int row) const;
    void AddRow(int row, const std::string& key, const ProxyRecord& record);
    void RefreshRow(int row, const std::string& key, const ProxyRecord& record);

    CListCtrl m_list;
    CImageList m_images;
};

class CProxyEntryDlg : public CQuorBaseDialog {
public:
    explicit CProxyEntryDlg(CWnd* parent = nullptr);

    std::string m_server;
    std::string m_user;
    int m_port = 0;
    std::string m_password;
    std::string m_name;
    int m_type = 0;
    std::string m_previousName;
    std::string m_fullKey;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnTypeButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    bool Refuse(const char* text, int focusId);
};

} // namespace commlet
