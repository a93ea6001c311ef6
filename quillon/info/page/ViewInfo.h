// The information page: the F10 material, information columns, user-defined
// information pages and web pages of the current security. An index answer
// becomes a strip of tabs; choosing a tab asks for its content, which shows
// as plain text in the text view or, for HTML and web addresses, in the
// embedded browser.
#pragma once

#include <InfoPath.h>
#include <InfoRecords.h>
#include <ViewCutPage.h>

#include <memory>
#include <string>

class CInfoTextCtrl;
class CKxHtmlManView;
class CQuorCoolTab;

inline constexpr int32_t kInfoBrowserSubPage = 28490;
inline constexpr int32_t kEmbeddedF10SubPage = 104;
inline constexpr int32_t kFirstUserDefSubPage = 28513;
inline constexpr int32_t kLastUserDefSubPage = 28690;
inline constexpr UINT kInfoBrowserId = 1001;
inline constexpr UINT kInfoVendorButton = 0x4000;
inline constexpr UINT kInfoSettingsCommand = 1024;

class CViewInfo : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfo)
public:
    CViewInfo();
    ~CViewInfo() override;

    // ---- entries from outside the page
    int OpenUrl(const std::string& url, int addressBar);
    CKxHtmlManView* GetHtmlManView();
    // mode -1 decides from the content; 1 forces the browser.
    void ShowContent(const std::string& content, int mode, const std::string& title = {});
    int OnIndexAnswer(int kind, const CommNotify* notify);
    void SetAddressBar(int flag);
    void SetUrlTemplate(const std::string& url) { m_urlTemplate = url; }
    const std::string& GetUrlTemplate() const { return m_urlTemplate; }
    void GetPageText(std::string& text, int& browserState);
    int ShowIndexListFull(int how);
    int ChangeStock(const StockCodeInfo* stock, BOOL refresh, PageItem* record);
    void ClearInfo(BOOL keepTabs);
    void SetTabMode(int mode) { m_tabMode = mode; }
    // The text view's double click; true when the page took it.
    bool OnTextDoubleClick();

    // ---- the chart-page interface
    void RequestAll() override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void RemoveAllObjects() override;
    void SetPageItem(const PageItem* item) override;
    std::string GetPageTitle() override;
    LRESULT HandlePageData(WPARAM wParam, const CommNotify* notify) override;
    void OnInitialUpdate() override;
    int ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1, LPARAM extra2,
                      bool forceTrend) override;
    // The base objects, then a word of the browser state and the tab mode.
    void SerializeObjects(CArchive& ar) override;
    // Kind 2 writes the page as a picture and tells when that failed.
    BOOL ExportPicture(const std::string& file, CWnd* window, int value) override;
    void OnFilePrintPreview() override;
    LRESULT OnPrintMessage(WPARAM wParam, LPARAM lParam) override;
    // The page as the base prints it; a preview of the text adds the text
    // view's margin guides.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- state the tests and the text view read
    CQuorCoolTab* GetIndexStrip() const { return m_pTabStrip.get(); }
    CInfoTextCtrl* GetTextView() const { return m_pTextView.get(); }
    int GetBrowserState() const { return m_browserState; }
    int GetTabMode() const { return m_tabMode; }
    const InfoRecordList& GetEntries() const { return m_entries; }
    const std::string& GetKeyFormat() const { return m_keyFormat; }
    const std::string& GetTitleText() const { return m_titleText; }
    // The requester key of the page's requests and answers.
    uint32_t RequesterKey() const { return m_hWnd.id; }
    // The local page file ShowContent writes for the current sub-page.
    std::string LocalPageFile() const;

    void FillIndexTabs(BOOL request);
    void RequestSelectedContent();
    // The strip's notice; item is the clicked item for the button codes.
    int OnTabNotify(int code, WPARAM item = 0);
    void RecalcLayout();
    void CreateChildren();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    const InfoRecord* GetSelectedEntry() const;
    PacketBuffer BuildPageRequest(int serial, int16_t* length);
    bool UserDefRequest(std::string& text);
    void EnterBrowserState();
    void EnterTextState();
    void ChooseVendor();
    bool WriteLocalPage(const std::string& content, const std::string& title);

    std::unique_ptr<CQuorCoolTab> m_pTabStrip;
    std::unique_ptr<CInfoTextCtrl> m_pTextView;
    std::string m_titleText;
    uint8_t m_printing = 0;
    // A view: its window deletes it.
    CKxHtmlManView* m_pBrowser = nullptr;
    int32_t m_browserState = 0;
    int32_t m_tabPosition = -1;
    InfoRecordList m_entries;
    std::string m_keyFormat = kF10KeyFormat;
    int32_t m_addressBar = 1;
    int32_t m_tabMode = 0;
    std::string m_urlTemplate;
};
