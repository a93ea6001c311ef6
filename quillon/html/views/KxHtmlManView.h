// The in-program web browser: a tab manager whose pages are information page
// views, with an address bar, page, context and Favorites menus, an
// association (a name and an address template saved with the page) and the
// export of information texts to Setting\OutTxt\.
#pragma once

#include <KxSplitViewBase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CHtmlAddressBar;
class CKxDialogFavHis;
class CKxIEView;
class CMenu;

#pragma pack(push, 1)
// The page record fields of a browser page, as page files keep them.
struct HtmlPageRecord {
    char address[256];
    char associationName[128];
    char associationAddress[256];
};
#pragma pack(pop)
static_assert(sizeof(HtmlPageRecord) == 640);

// The page menu's commands.
enum HtmlPageMenuCommand : UINT {
    kPageMenuBack = 1,
    kPageMenuForward = 2,
    kPageMenuStop = 3,
    kPageMenuRefresh = 4,
    kPageMenuPrint = 6,
    kPageMenuSaveAs = 7,
    kPageMenuClose = 10,
    kPageMenuLargest = 11,
    kPageMenuSmallest = 15,
    kPageMenuActivateNew = 16,
    kPageMenuCopy = 17,
};

class CKxHtmlManView : public CKxTabManagerView {
    DECLARE_DYNCREATE(CKxHtmlManView)
public:
    static constexpr UINT kFavoritesDialogCommand = 4096;
    // Page option: a right click shows the page menu in place of the tab-page menu.
    static constexpr uint32_t kPageMenuOption = 0x20000;

    CKxHtmlManView();
    ~CKxHtmlManView() override;

    void ShowAddressBar(int flag);
    CHtmlAddressBar* GetAddressBar() const { return m_pAddressBar; }
    // Opens the address in the current page (a new one when there is none):
    // empty means the page's own address, and with none the home page; the
    // page's own address (any case) does nothing; login pages get the login,
    // other addresses the current code for "%S" (else "%s").
    void OpenUrl(const std::string& address, DWORD flags = 0, LPCSTR targetFrame = nullptr, LPCSTR headers = nullptr,
                 const void* postedData = nullptr, DWORD postedLength = 0);
    void OpenInCurrentPage(const std::string& address);
    std::string GetAssociationAddress() const { return m_strAssociationAddress; }
    const std::string& GetAssociationName() const { return m_strAssociationName; }
    void SetAssociation(const std::string& name, const std::string& address);
    void SetFromPageRecord(const HtmlPageRecord& record);
    void FillPageRecord(HtmlPageRecord& record, int flag);
    std::string GetPageTitle() override;
    void SerializePage(CArchive& ar);
    void ClosePage();
    void AddFavorite();
    // The current tab when it is an information page.
    CKxIEView* GetCurrentPage() const;
    // A new page (WM_USER+20); null when it cannot be made.
    CKxIEView* NewPage(BOOL activate);

    // The page menu of the page: its entries and states as shown.
    void BuildPageMenu(CMenu& menu, CKxIEView& page);
    void RunPageMenuCommand(UINT command, CKxIEView& page);
    void ShowPageMenu(int x, int y, UINT menuId) override;
    void ShowContextMenu(CPoint screenPoint);
    void ShowFavoritesMenu();
    void ShowFavoritesDialog();
    static CKxDialogFavHis* GetFavoritesDialog();

    // The answer to "HTML_MSG_CLICKURL".
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);
    void MoveMainObject(RECT rect, int mode) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void LayoutTabPages() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    afx_msg LRESULT OnNewPageMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBrowserCommand(UINT id);
    afx_msg void OnUpdateBrowserCommand(CCmdUI* pCmdUI);
    afx_msg void OnFavoritesMenu() { ShowFavoritesMenu(); }
    afx_msg void OnAddFavorite() { AddFavorite(); }
    afx_msg void OnIdleCommand() {}
    afx_msg void OnContextCommand();
    afx_msg void OnFavoritesDialog() { ShowFavoritesDialog(); }
    DECLARE_MESSAGE_MAP()

private:
    void CreateAddressBar();
    std::string CompleteAddress(const std::string& address);
    // The text behind an address with "KXINFOKXURL" at 2 or later, to
    // Setting\OutTxt\<last field>.txt; opened when it holds text.
    LRESULT ExportInformationText(const std::string& address, size_t keywordAt);
    void ShowTabContextMenu(CPoint screenPoint);
    void RunAssociationDialog();
    bool InHelpPointerMode() const;

    CHtmlAddressBar* m_pAddressBar = nullptr;
    int m_bShowAddressBar = 1;
    std::string m_strAssociationName;
    std::string m_strAssociationAddress;
    std::string m_strHelpKey;
};

// The login page of the information site, before the user name.
std::string InfoLoginPageAddress();
