// The information-tree browse page (page type 28496): a page that embeds the
// information-mine browser and shows the column a tree item opened.
#pragma once

#include <DlgKxInfoDataBrowse.h>
#include <ViewCutPage.h>

inline constexpr int32_t kInfoTreePageType = 28496;

class CInfoTreeDisp : public CViewCutPage {
    DECLARE_DYNCREATE(CInfoTreeDisp)
public:
    // The embedded browser (template 30872) over the client area, made on first use.
    CDlgKxInfoDataBrowse* GetBrowser();
    // The key the page's column requests carry.
    uint32_t RequesterKey() const { return m_hWnd.id; }
    void OnInitialUpdate() override;
    // A column index with this page's key and the current serial fills the browser.
    LRESULT HandlePageData(WPARAM wParam, const CommNotify* notify) override;
    void ShowPageMenu(int x, int y, UINT menuId) override;

protected:
    void OnSize(UINT nType, int cx, int cy) override;

private:
    void PlaceBrowser();

    CDlgKxInfoDataBrowse* m_pBrowser = nullptr;
    InfoIndexList m_dayGroups;
};

// Opens or activates the tree page, fills its browser with the request and
// activates its frame; the browser, or null.
CDlgKxInfoDataBrowse* ShowInfoTreePage(const InfoListRequest& request);

// The information tree's and browser's ties to the page frame.
void ConnectInfoTreeServices();
