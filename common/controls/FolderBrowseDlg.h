// The folder-browse dialog: a folder tree, the chosen folder's path in an
// edit field, OK and Cancel. The tree fills itself and reports the path of
// the selected folder; the dialog passes it the tree's notifications.
#pragma once

#include <string>

#include "ShellFolderTree.h"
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
    CShellFolderTree& Tree() { return m_tree; }

protected:
    afx_msg void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnItemExpanding(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnRClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnNewFolder() {}
    DECLARE_MESSAGE_MAP()

    std::string* m_pResult;
    std::string m_strPath;
    CShellFolderTree m_tree;
};
