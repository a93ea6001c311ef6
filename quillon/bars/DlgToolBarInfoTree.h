// The docking bar on the left of the main window with a tab strip over the
// formula library's tree ("公式") and the information tree ("资讯"): the
// user's own folders and the information columns of Setting\InfoTree.ini.
#pragma once

#include "ExtControlBarQuor.h"

#include <NewsTreeCtrl.h>

#include <kxplat/TabCtrl.h>
#include <kxplat/TreeCtrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDlgToolBarInfoTree;

// The information tree: the information service's column tree, which opens
// what its items name; it tells the bar which item the mouse rests on.
class CInfoTreeCtrl : public CNewsTreeCtrl {
    DECLARE_DYNAMIC(CInfoTreeCtrl)
public:
    CDlgToolBarInfoTree* m_pOwnerBar = nullptr;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) override;
    DECLARE_MESSAGE_MAP()
};

class CDlgToolBarInfoTree : public CExtControlBarQuor {
    DECLARE_DYNCREATE(CDlgToolBarInfoTree)
public:
    enum : UINT { kInfoTreeId = 1001, kTabStripId = 1002, kHoverTimer = 11111, kHoverDelayMs = 1500 };
    static constexpr UINT kToggleCommand = 28508;
    enum : int32_t { kFormulaTab = 0, kInfoTab = 1 };
    static constexpr const char* kSettingsFile = "InfoTree.ini";
    static constexpr const char* kRootText = "我的资讯";

    CDlgToolBarInfoTree();
    ~CDlgToolBarInfoTree() override;

    int OnCreateBar() override;
    void LayoutChildren() override;

    void SelectTreeByID(int32_t tabData);
    void SelectTreeWindow(CWnd* window, bool show);
    void AddFormulaTree();
    void AddInfoTree();
    // category empty: "我的资讯".
    void UpdateInfoNode(const std::string& category, const std::string& child);
    // A list under the category folder, found at any depth; none when the
    // folder is missing or already holds the name.
    HTREEITEM AddInfoItem(const std::string& category, const std::string& name, int kind, const std::string& path,
                          bool select);
    void AddUserFolder(const std::string& folder, const std::string& caption, HTREEITEM parent);
    void LoadTrees(CNewsTreeCtrl& tree, const std::string& fileName, HTREEITEM parent);
    // The information columns again from Setting\InfoTree.ini (new
    // information configuration arrived).
    void ReloadInfoColumns();
    // The bar's own close: the active page frame toggles it.
    void CloseBar();
    // The mouse rests on an item (null: on none).
    void OnTreeHover(HTREEITEM item);

    CInfoTreeCtrl m_infoTree;
    CWnd* m_pFormulaTree = nullptr;  // a child: destroyed with the bar
    CTabCtrl m_tabs;
    CWnd* m_pCurrentWnd = nullptr;
    std::vector<CWnd*> m_windows;  // in tab order

    // The hover prompt.
    CWnd* m_pPromptWnd = nullptr;  // owned
    std::string m_strPromptText;
    std::string m_strHoverText;
    UINT_PTR m_nHoverTimer = UINT_PTR(-1);
    HTREEITEM m_hHoverItem;

protected:
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent) override;
    afx_msg void OnDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTabChanged(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void AddTab(const char* text, int32_t data);
    int FindTab(int32_t data) const;
    CWnd* WindowOfTab(int index) const;
    HTREEITEM FolderOfSection(CTreeCtrl& tree, const std::string& section, HTREEITEM parent);
    void StopHover();
    void ShowPrompt();

    bool m_bRegistered = false;
};
