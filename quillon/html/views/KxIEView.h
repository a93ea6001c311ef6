// The information page view: the page in each tab of the browser manager and
// in the information dialogs. It filters addresses, turns the information
// links into actions, reports its title and back/forward states, falls back
// to the local page Setting\default.htm when a page cannot be loaded, and
// takes Esc, Ctrl+N and Ctrl+Shift+X.
#pragma once

#include <kxplat/Dialog.h>

#include <string>

#include "MoreHtmlView.h"

class CDlgDownloadAttachFile;
class CDlgHtmlShow;
class CDlgKxInfoDataBrowse;
class CKxHtmlManView;
class CQuorBaseDialog;

// The browser commands of the page and manager menus.
enum : UINT {
    kBrowserBackCommand = 16130,
    kBrowserForwardCommand = 16131,
    kBrowserStopCommand = 16132,
    kBrowserRefreshCommand = 16133,
    kFavoritesMenuCommand = 33161,
    kAddFavoriteCommand = 33162,
    kBrowserIdleCommand = 33165,
    kBrowserContextCommand = 33166,
};
// Sent to the parent for a new page (wParam: activate); the answer is the new view.
inline constexpr UINT kNewPageMessage = WM_USER + 20;
// Sent to the parent when a document is complete.
inline constexpr UINT kDocumentCompleteMessage = WM_USER + 21;

// The address an Internet shortcut file names: [DEFAULT] BASEURL, else
// [InternetShortcut] URL; empty when neither.
std::string ReadUrlShortcut(const std::string& fileName);

class CKxIEView : public CMoreHtmlView {
    DECLARE_DYNCREATE(CKxIEView)
public:
    CKxIEView();
    ~CKxIEView() override;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    std::string GetTitle() const { return m_strTitle; }
    BOOL CanGoBack() const { return m_bCanGoBack; }
    BOOL CanGoForward() const { return m_bCanGoForward; }
    void Navigate(const std::string& address);
    void PrintPage();
    void OnInitialUpdate() override;

    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, const std::vector<BYTE>& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;
    void OnTitleChange(LPCSTR lpszText) override;
    void OnDocumentComplete(LPCSTR lpszURL) override;
    void OnCommandStateChange(long nCommand, BOOL bEnable) override;
    void OnNavigateError(LPCSTR lpszURL, LPCSTR lpszFrame, DWORD dwError, BOOL* pbCancel) override;
    void OnNewWindow2(LPCSTR lpszURL, BOOL* pbCancel) override;
    HRESULT OnShowContextMenu(DWORD dwID, LPPOINT ppt) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The view's surroundings; null when missing.
    CKxHtmlManView* GetManagerView() const;
    CQuorBaseDialog* GetEnclosingDialog() const;
    CDlgKxInfoDataBrowse* GetInfoMineBrowser() const;

    // The pop-up and the attachment dialog all information pages share.
    static CDlgHtmlShow* GetSharedPopup();
    static CDlgDownloadAttachFile* GetAttachmentDialog();

protected:
    // WM_MOUSEACTIVATE: the view's own behaviour when the top-level window
    // of the message is a view, else 0.
    virtual bool TakesMouseActivation(CWnd* topLevel);
    afx_msg LRESULT OnMouseActivateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFallbackPageMessage(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    afx_msg void OnBrowserCommand(UINT id);
    afx_msg void OnIdleCommand(UINT id);
    afx_msg void OnUpdateBack(CCmdUI* pCmdUI);
    afx_msg void OnUpdateForward(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    bool HandleSpecialLink(const std::string& address);
    void OpenAttachmentDialog(const std::string& address);
    bool OpenFallbackPage();

    std::string m_strTitle;
    BYTE m_bCanGoBack = 0;
    BYTE m_bCanGoForward = 0;
};
