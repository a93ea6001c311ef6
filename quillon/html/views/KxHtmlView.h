// The program's web page view: the main-menu page, the search pages' base,
// and the view embedded in the HTML dialogs. Links in its pages may be
// commands to the program (the command-URL protocol of HtmlLinks.h); before
// any navigation the owner window is asked with "HTML_MSG_CLICKURL".
#pragma once

#include <SharedRecords.h>

#include <kxplat/HtmlView.h>

#include <functional>
#include <string>

class CDlgHtmlShow;
class CPageFrame;

// The window the browser lives in; the view lays it over its client area.
class CKxBrowseWnd : public CWnd {
    DECLARE_DYNCREATE(CKxBrowseWnd)
};

// An owner that carries out the express and add-account commands itself.
class IHtmlCommandOwner {
public:
    virtual void OnExpressCommand(const std::string& argument) = 0;
    virtual void OnAddUserCommand(const std::string& query) = 0;

protected:
    ~IHtmlCommandOwner() = default;
};

// What the view needs of windows built elsewhere.
struct HtmlViewSeams {
    // The stock chooser (mode 0x800 or 0x1000); fills the item, false on Cancel.
    std::function<bool(CWnd* parent, int mode, PageItem& item)> chooseStock;
};
HtmlViewSeams& CurrentHtmlViewSeams();

// The registered messages of the HTML views.
const UINT& HtmlClickUrlMessage();    // "HTML_MSG_CLICKURL"
const UINT& HtmlTitleChangeMessage(); // "OnTitleChange"

// A link or form aimed at another window: a sized pop-up link ("BLANK" and
// "FORMTOP" in its href) opens in the holder's pop-up, made anew; any other
// goes ahead in the view.
void OpenNewWindowLink(CHtmlView& view, LPCSTR lpszURL, BOOL* pbCancel, CDlgHtmlShow*& popupHolder);

// The shared home address text.
std::string& HomeAddressText();

class CKxHtmlView : public CHtmlView {
    DECLARE_DYNCREATE(CKxHtmlView)
public:
    CKxHtmlView();
    ~CKxHtmlView() override;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    void OnInitialUpdate() override;
    void FocusBrowser();
    static void SetMainMenuTitle(CView* view);
    BOOL OpenPageLink(const std::string& text);
    BOOL HandleLinkCommand(const std::string& address);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnPageCommand(UINT id);

    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, const std::vector<BYTE>& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;
    void OnNewWindow2(LPCSTR lpszURL, BOOL* pbCancel) override;
    void OnDocumentComplete(LPCSTR lpszURL) override;
    HRESULT OnShowContextMenu(DWORD dwID, LPPOINT ppt) override;

    // The one pop-up all HTML views share (null until a sized pop-up link).
    static CDlgHtmlShow* GetSharedPopup();

    PageItem m_pageItem{};
    CKxBrowseWnd* m_pBrowseWnd = nullptr;
    CWnd* m_pOwner = nullptr;
    BYTE m_bForwardFunctionKeys = 0;
    std::string m_strStartUrl;

protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;

private:
    void SendExpressRequest(const std::string& argument);
    void SendAddUserRequest(const std::string& query);
    BOOL ShowLinkItem(PageItem& item, int pageType);
};
