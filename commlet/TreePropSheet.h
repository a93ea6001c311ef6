// A property sheet whose pages are chosen in a tree on its left instead of
// tabs. A page's title is its path in the tree: levels separated by "::",
// "\::" a literal "::" and "\\" a literal backslash. Right of the tree a page
// frame shows the chosen item as a caption, or a note when the item has no page.
#pragma once

#include "SheetPageFrame.h"

#include <KxPropertySheetBase.h>

#include <kxplat/ImageList.h>
#include <kxplat/TreeCtrl.h>

#include <memory>
#include <string>
#include <utility>

namespace commlet {

// The first level of a tree path with its escapes resolved, and the rest
// (empty when the path had one level).
std::pair<std::string, std::string> SplitTreePath(const std::string& path);

class CTreePropSheet : public CKxPropertySheetBase {
public:
    CTreePropSheet(LPCSTR caption, CWnd* parent = nullptr, UINT startPage = 0);
    ~CTreePropSheet() override;

    // Refused once the window exists.
    bool ChooseTreeMode(bool treeMode, bool showCaption = true, bool treeImages = false);
    bool SetTreePaneWidth(int pixels);
    void SetPageImageList(CImageList& images);
    // A format with one "%s" for the chosen item's text.
    void SetEmptyPageText(const std::string& text) { m_emptyPageText = text; }

    void SelectTreeItemOfPage(int page);
    void SyncTreeWithCurrentPage();
    void StepToPreviousPage();
    void StepToNextPage();

    CTreeCtrl* TreeControl() { return m_tree.get(); }
    CSheetPageFrame* PageFrame() { return m_frame.get(); }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual std::string FormatEmptyPageText(const std::string& format, const std::string& caption);
    virtual std::unique_ptr<CTreeCtrl> MakeTreeControl();
    virtual std::unique_ptr<CSheetPageFrame> MakePageFrame();

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void RebuildPageTree();
    HTREEITEM InsertTreePath(const std::string& path, HTREEITEM parent);
    void RefreshPageCaption();
    // Asks the shown page to let go and hides it; false when it refuses.
    bool LeaveCurrentPage();
    bool OnSelChanging(const NMTREEVIEW& info);
    HTREEITEM FindItemOfPage(HTREEITEM item, int page) const;
    HTREEITEM LastItem(HTREEITEM item) const;
    int MeasureCaptionHeight(const CRect& place);
    void StepPage(bool forward);
    void FitClientToChildren();

    CImageList m_pageImages;
    bool m_treeMode = true;
    std::unique_ptr<CTreeCtrl> m_tree;
    std::unique_ptr<CSheetPageFrame> m_frame;
    bool m_selectionGuard = false;
    bool m_showCaption = true;
    bool m_treeImages = false;
    CImageList m_captionImages;
    std::string m_emptyPageText;
    int m_treePaneWidth = 150;
};

} // namespace commlet
