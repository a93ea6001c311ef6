// The favourites and history window of the browser: the Favorites folder's
// shortcuts or the visited addresses as a tree; choosing an entry opens it
// in the program's pages.
#pragma once

#include <QuorBaseDialog.h>

#include <string>

#include "KxDirTreeCtrl.h"

class CKxDialogFavHis : public CQuorBaseDialog {
public:
    static constexpr char kProfileSection[] = "Favorite";

    // The creator keeps the dialog in *holder, cleared when the window goes.
    CKxDialogFavHis(CWnd* pParent, CKxDialogFavHis** holder);

    BOOL OnInitDialog() override;
    CKxDirTreeCtrl& Tree() { return m_tree; }

    std::string m_strRootPath;

    afx_msg void OnFavorites();
    afx_msg void OnHistory();
    afx_msg void OnOrganizeFavorites();

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    afx_msg void OnTreeSelChanged(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void OpenUrl(const std::string& address);

    CKxDirTreeCtrl m_tree;
};
