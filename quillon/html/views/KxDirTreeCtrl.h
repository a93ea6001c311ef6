// A tree of a folder hierarchy with the desktop's small icons (drives,
// folders and, optionally, Internet shortcut files), filled as folders are
// expanded; or, in a second mode, the visited-address history.
#pragma once

#include <kxplat/ImageList.h>
#include <kxplat/TreeCtrl.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

// A visited address; times as the number whose digits are "%Y%m%d%H%M%S"
// of the local time (0 for a time that cannot be converted).
struct HistoryEntry {
    std::string address;
    std::string title;
    int64_t lastVisited = 0;
    int64_t lastUpdated = 0;
    int64_t expires = 0;
};
int64_t HistoryTimeNumber(time_t when);

class CKxDirTreeCtrl : public CTreeCtrl {
public:
    enum Mode : int { kRefilling = -1, kFolderMode = 0, kHistoryMode = 1 };
    // Item data of folder mode.
    enum : DWORD_PTR { kLinkItem = 0, kFolderItem = 1 };

    CKxDirTreeCtrl();
    ~CKxDirTreeCtrl() override;

    BOOL DisplayTree(const std::string& rootPath, BOOL showLinks);
    BOOL DisplayHistory();
    BOOL SetSelPath(const std::string& path);
    std::string GetFullPath(HTREEITEM item) const;
    // The history entry of an item in history mode, else null.
    const HistoryEntry* GetHistoryEntry(HTREEITEM item) const;

    int m_nShowLinks = 0;
    std::string m_strError;
    std::string m_strRootPath;
    int m_nMode = kFolderMode;

protected:
    afx_msg void OnItemExpanded(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    BOOL PrepareTree();
    BOOL DisplayDrives();
    void DisplayPath(HTREEITEM parent, const std::string& folder);
    HTREEITEM AddItem(HTREEITEM parent, const std::string& path, bool folder);
    bool HasSubEntries(const std::string& folder) const;
    void ExpandItem(HTREEITEM item);
    void AddPlaceholder(HTREEITEM item) { InsertItem("", item); }
    HTREEITEM FindChild(HTREEITEM parent, const std::string& upperText) const;

    CImageList m_images;
    std::vector<std::unique_ptr<HistoryEntry>> m_history;
};
