// The information dialog bar: a split view of information pages in tabs
// ("信息地雷", "分类资料" and the pages of the profile's "InfoTabPage").
#pragma once

#include <DlgToolBarBase.h>
#include <KxSplitViewBase.h>
#include <QuorCoolTab.h>

#include <memory>
#include <string>

// A tab page of the information split view.
struct InfoTabPageDescriptor {
    std::string title;
    std::string url;
    PageItem item{};
    int32_t command = -1;
    CRuntimeClass* viewClass = nullptr;
};

// The information split view's tab strip: its list button lists the tabs,
// its configure button opens the menu of the bar that holds the view. Dark
// as every page's strip, which its light tab texts are drawn for.
class CInfoSplitTab : public CQuorCoolTab {
public:
    static constexpr uint32_t kStyle = kTabDefaultStyle | kTabDark | kTabMenuButton | kTabSettingButton;
    CInfoSplitTab() : CQuorCoolTab(kStyle) {}

protected:
    afx_msg void OnConfigure();
    DECLARE_MESSAGE_MAP()
};

class CQuorSplitViewInfo : public CKxSplitViewBase {
    DECLARE_DYNCREATE(CQuorSplitViewInfo)
public:
    CQuorSplitViewInfo();
    ~CQuorSplitViewInfo() override;
    // Null without a view class or a title.
    CViewCutPage* AddPage(const InfoTabPageDescriptor& page, BOOL select);
    // The view whose security the tabs follow.
    void SetSourceView(CKxView* view) { m_pSourceView = view; }
    void OnTabChosen(int index) override;
    void ShowPageMenu(int x, int y, UINT menuId) override;
    CQuorCoolTab* GetTabStrip() const { return m_pStrip.get(); }
    // What the strip reports: a hover, a button's choice, a chosen tab.
    int OnTabNotify(int code, WPARAM item);

protected:
    void LayoutTabPages() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void EnsureTabStrip();
    int TabOfView(const CWnd* view) const;
    // The full title of a browser page whose tab shows it cut; "" otherwise.
    std::string HoverTitle(const CoolTabItem& tab) const;

    CKxView* m_pSourceView = nullptr;
    std::unique_ptr<CInfoSplitTab> m_pStrip;
};

class CDialogBarBaseEx : public CDlgToolBarBase {
public:
    static constexpr UINT kSplitViewId = 0xE900;

    CDialogBarBaseEx();
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) override;
    CQuorSplitViewInfo* GetSplitView() const { return m_pSplitView; }
    void LayoutChildren() override;
    void ReleaseChildren() override;
    void DrawBackground(CDC* pDC) override;
    CSize GetDefaultSize() override { return CSize(200, 200); }

protected:
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void AddProfilePages();

    CQuorSplitViewInfo* m_pSplitView = nullptr;
};
