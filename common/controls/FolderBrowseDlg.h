// The folder-browse dialog: a folder tree, the chosen folder's path in an
// edit field, OK and Cancel. The tree's own behaviour (filling it from the
// desktop, expanding, the path of a selected item) belongs to the shell
// folder tree, which plugs in through the two hooks below.
#pragma once

#include <string>

#include "kxplat/Dialog.h"

enum : UINT {
    kFolderBrowseTemplate = 26114,
    kFolderBrowseTree = 26115,
    kFolderBrowsePath = 26116,
    kFolderBrowseNewFolder = 26117,
};

class CFolderBrowseDlg : public CDialog {
public:
    CFolderBrowseDlg(CWnd* pParent, std::string* pResult);
    ~CFolderBrowseDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    const std::string& GetPath() const { return m_strPath; }

protected:
    // Fills the tree (the folder tree's part).
    virtual void FillTree() {}
    // The file-system path of the selected tree item; false for an item
    // without one (the folder tree's part).
    virtual bool SelectedFolderPath(std::string& path) { (void)path; return false; }

    afx_msg void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnNewFolder() {}
    DECLARE_MESSAGE_MAP()

    std::string* m_pResult;
    std::string m_strPath;
};
