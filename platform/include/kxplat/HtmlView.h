// The HTML view: a view that shows web and local pages with the layer's own
// engine (a DOM of our own, laid out as rich text; scripts are never run).
//
// Every navigation, from a click, a form or the program, is offered once to
// OnBeforeNavigate2, which may cancel it. Pages load from http, https,
// about:blank, res: (the HTML resources) and file: only inside the program's
// page folders; anything else ends in OnNavigateError. Addresses are never
// handed to the shell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kxplat/HtmlDocument.h"
#include "kxplat/View.h"

#pragma GCC visibility push(default)

// Navigate2 flags.
enum : DWORD { navNoHistory = 0x2, navNoReadFromCache = 0x4 };
// CommandStateChange commands.
enum : long { CSC_NAVIGATEFORWARD = 1, CSC_NAVIGATEBACK = 2 };
// ExecWB commands and options.
enum : DWORD { OLECMDID_SAVEAS = 4, OLECMDID_PRINT = 6, OLECMDID_COPY = 12, OLECMDID_ZOOM = 19 };
enum : DWORD { OLECMDEXECOPT_DODEFAULT = 0, OLECMDEXECOPT_DONTPROMPTUSER = 2 };
// Host information flags.
enum : DWORD { DOCHOSTUIFLAG_NO3DBORDER = 0x4, DOCHOSTUIFLAG_SCROLL_NO = 0x8 };
// NavigateError status codes.
enum : DWORD {
    INET_E_INVALID_URL = 0x800C0002, INET_E_CANNOT_CONNECT = 0x800C0004, INET_E_RESOURCE_NOT_FOUND = 0x800C0005,
    INET_E_DOWNLOAD_FAILURE = 0x800C0008, INET_E_UNKNOWN_PROTOCOL = 0x800C000D, INET_E_REDIRECT_FAILED = 0x800C0014,
    INET_E_SECURITY_PROBLEM = 0x800C000E,
};
#ifndef ID_EDIT_COPY
#define ID_EDIT_COPY 0xE122
#endif

struct DOCHOSTUIINFO {
    DWORD cbSize = sizeof(DOCHOSTUIINFO);
    DWORD dwFlags = 0;
};

namespace kx::html {
class Browser;
}

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

class CHtmlView : public CView {
    DECLARE_DYNAMIC(CHtmlView)
public:
    CHtmlView();
    ~CHtmlView() override;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;

    // Post data are sent with POST; headers are "Name: value" lines.
    void Navigate2(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr, LPCSTR lpszHeaders = nullptr,
                   const void* lpvPostData = nullptr, DWORD dwPostDataLen = 0);
    void Navigate(LPCSTR lpszURL, DWORD dwFlags = 0) { Navigate2(lpszURL, dwFlags); }
    BOOL LoadFromResource(UINT nRes);
    void GoBack();
    void GoForward();
    void GoHome();
    void Stop();
    void Refresh();
    BOOL GetBusy() const;
    std::string GetLocationURL() const;
    std::string GetLocationName() const;  // the page's title
    // Zoom (in: level 0 to 4, or -1 to ask; out: the level), print (in: a PDF
    // file, else the printer, chosen by the user unless not prompting),
    // save-as (in: the file name) and copy.
    BOOL ExecWB(DWORD cmdID, DWORD cmdExecOpt, LPARAM in = 0, LPARAM* out = nullptr);
    void SetSilent(BOOL silent);
    BOOL GetSilent() const;
    void SetOffline(BOOL offline);
    BOOL GetOffline() const;

    // The shown document; null before the first page.
    kx::html::Document* GetHtmlDocument() const;
    // The page from which the navigation being offered to OnBeforeNavigate2
    // started; empty when the program asked for it.
    const std::string& GetNavigationSource() const;
    // The browser's window (the view's child 0xE900).
    CWnd* GetBrowserWnd() const;
    // Lays the document out again after the program changed it.
    void RefreshLayout();
    // Renders what the view shows, for tests and previews (PNG).
    BOOL SaveSnapshot(LPCSTR pngPath) const;
    // Clicks the element as a user would (links, buttons, form submission).
    BOOL ClickElement(kx::html::Node& element);
    // The value of a form field as the user set it.
    std::string GetFieldValue(kx::html::Node& field) const;
    void SetFieldValue(kx::html::Node& field, const std::string& value);

    // Events.
    virtual void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                   const std::vector<BYTE>& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel);
    virtual void OnNavigateComplete2(LPCSTR lpszURL);
    virtual void OnDocumentComplete(LPCSTR lpszURL);
    virtual void OnTitleChange(LPCSTR lpszText);
    virtual void OnNavigateError(LPCSTR lpszURL, LPCSTR lpszFrame, DWORD dwError, BOOL* pbCancel);
    // A link or form with another target; the clicked link is the document's
    // active element. Not cancelled, the address opens in this view.
    virtual void OnNewWindow2(LPCSTR lpszURL, BOOL* pbCancel);
    virtual void OnCommandStateChange(long nCommand, BOOL bEnable);
    // S_OK: the view showed (or suppressed) the menu; S_FALSE: the default menu.
    virtual HRESULT OnShowContextMenu(DWORD dwID, LPPOINT ppt);
    virtual HRESULT OnGetHostInfo(DOCHOSTUIINFO* pInfo);

    void OnDraw(CDC* pDC) override;

protected:
    // Creates the browser in the host window (the view by default).
    BOOL CreateBrowser(CWnd* pHost, const RECT& rect);
    void DestroyBrowser();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

private:
    friend class kx::html::Browser;
    std::unique_ptr<kx::html::Browser> m_browser;
};

#pragma GCC visibility pop
