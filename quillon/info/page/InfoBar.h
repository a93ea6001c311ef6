// The information dialog bar: a split view of information pages in tabs
// ("信息地雷", "分类资料" and the pages of the profile's "InfoTabPage").
#pragma once

#include <DlgToolBarBase.h>
#include <KxSplitViewBase.h>

#include <string>

// A tab page of the information split view.
struct InfoTabPageDescriptor {
    std::string title;
    std::string url;
    PageItem item{};
    int32_t command = -1;
    CRuntimeClass* viewClass = nullptr;
};

class CQuorSplitViewInfo : public CKxSplitViewBase {
    DECLARE_DYNCREATE(CQuorSplitViewInfo)
public:
    CQuorSplitViewInfo();
    // Null without a view class or a title.
    CViewCutPage* AddPage(const InfoTabPageDescriptor& page, BOOL select);
    // The view whose security the tabs follow.
    void SetSourceView(CKxView* view) { m_pSourceView = view; }
    void OnTabChosen(int index) override;
    void ShowPageMenu(int x, int y, UINT menuId) override;

private:
    CKxView* m_pSourceView = nullptr;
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
