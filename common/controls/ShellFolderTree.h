// The folder tree of the folder-browse dialog: the folders of the file
// system under two roots (the home folder and "/"), each branch filled when
// it is first opened, sorted by name, reporting the selected folder's path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kxplat/ImageList.h"
#include "kxplat/TreeCtrl.h"

class CShellFolderTree : public CTreeCtrl {
public:
    CShellFolderTree();
    ~CShellFolderTree() override;

    // The tree's folder pictures (closed and open).
    void SetSystemImageList();
    // Empties the tree, adds the roots, opens the first and selects it.
    void FillRoot(const std::string& strHome = std::string());
    // TVN_ITEMEXPANDING: a branch is filled when first opened (and its
    // folders one level further, so that they show whether they open).
    void OnItemExpanding(NMHDR* pNotify, LRESULT* pResult);
    // TVN_SELCHANGED: TRUE with the selected folder's path.
    BOOL OnSelChanged(NMHDR* pNotify, LRESULT* pResult, std::string* pPath);
    // NM_RCLICK: the item under the mouse becomes the selection.
    void OnRClick(LRESULT* pResult);

    // Whether the item's folder was read (even when it could not be).
    bool IsFilled(HTREEITEM hItem) const;
    std::string PathOf(HTREEITEM hItem) const;

private:
    struct Folder {
        std::string path;  // absolute, in the program's (Windows) form
        bool filled = false;
    };
    Folder* FolderOf(HTREEITEM hItem) const;
    HTREEITEM AddFolder(const std::string& strName, const std::string& strPath, HTREEITEM hParent);
    void FillFolder(HTREEITEM hItem);

    CImageList m_images;
    std::vector<std::unique_ptr<Folder>> m_folders;  // the items' data
};
