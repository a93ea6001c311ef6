// The HTML dialog with tabbed pages: one HTML view under a strip of tabs,
// the view's owner, so the command links of its pages come here. It also
// writes the files of download blocks ("QUOR_DOWNLOADDATA_Other_MSG").
#pragma once

#include <QuorBaseDialog.h>
#include <QuorTabCtrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KxHtmlView.h"

class CKxHtmlDlg;

// A tab: flags 0x40 a local page (with 0x100 the target is an HTML resource
// number), 0x10 an index-download page; the caption; the target.
struct HtmlTabItem {
    static constexpr uint16_t kLocal = 0x40;
    static constexpr uint16_t kResource = 0x100;
    static constexpr uint16_t kIndexDownload = 0x10;

    uint16_t flags = 0;
    std::string text;
    std::string target;

    void Open(CKxHtmlDlg* dialog, std::string address) const;
};

// The index-download request of a 0x10 tab (276 bytes).
std::vector<uint8_t> BuildIndexDownloadRequest(const std::string& target);

class CHtmlDlgTabCtrl : public CQuorDrawTabCtrl {
public:
    void OnSelChange(NMHDR* pNotify, LRESULT* pResult) override;
    int HitTest(TCHITTESTINFO* pHitTestInfo) override;
};

class CKxHtmlDlg : public CQuorBaseDialog, public IHtmlCommandOwner {
    DECLARE_DYNAMIC(CKxHtmlDlg)
public:
    static constexpr UINT IDD = 10044;
    static constexpr UINT kTabId = 10163;
    static constexpr UINT kViewId = 10163;
    static constexpr UINT kAddUserPage = 10045;

    CKxHtmlDlg(CWnd* pParent, CKxHtmlDlg** ppHolder);
    ~CKxHtmlDlg() override;

    BOOL OnInitDialog() override;
    CKxHtmlView* EnsureView();
    CKxHtmlView* GetView() const { return m_pView; }
    void OpenSelectedTab();
    void Navigate(const std::string& address);
    CRect GetPageRect();
    void OnExpressCommand(const std::string& argument) override;
    void OnAddUserCommand(const std::string& query) override;
    afx_msg LRESULT OnDownloadData(WPARAM wParam, LPARAM lParam);

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

private:
    CHtmlDlgTabCtrl m_tab;
    CKxHtmlView* m_pView = nullptr;
};

// Shows the one HTML dialog, creating it when missing.
CDialog* ShowHtmlDlg(int nCmdShow);
// The dialog when it exists.
CKxHtmlDlg* GetHtmlDlg();

// Writes the items of a download block (kind 8 or 9) of size bytes; returns
// the paths written. Kind 8 goes to the temporary folder.
std::vector<std::string> SaveDownloadBlock(const uint8_t* block, size_t size);

void RegisterHtmlResources();
