// Folder browsing on QFileDialog in directory mode.
#include "kxplat/FolderDialog.h"

#include <QFileDialog>

#include <string>

#include "CommonDialogRun.h"
#include "kxplat/Text.h"
#include "kxplat/WinApp.h"

// The item list that callers hold only by pointer. SHBrowseForFolder creates it with new, and
// CoTaskMemFree deletes it as this same type.
struct ITEMIDLIST {
    std::string path;  // GBK
};

// Returns a new item list that the caller must release with CoTaskMemFree, or null on cancel, a
// null argument or an empty path.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO lpbi)
{
    if (!lpbi)
        return nullptr;
    KxCommonDialogRequest request;
    request.kind = KxCommonDialogKind::Folder;
    request.owner = lpbi->hwndOwner ? lpbi->hwndOwner : KxSafeHwnd(AfxGetMainWnd());
    request.title = lpbi->lpszTitle ? lpbi->lpszTitle : "";
    // The root only supplies the starting folder; the dialog does not confine the user to it.
    if (lpbi->pidlRoot)
        request.path = lpbi->pidlRoot->path;
    int answer = IDCANCEL;
    if (!kx::dialogs::AskHook(request, &answer)) {
        QFileDialog dialog;
        dialog.setWindowTitle(kx::dialogs::ToQt(request.title));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (!request.path.empty())
            dialog.setDirectory(kx::dialogs::PathToQt(request.path));
        if (kx::dialogs::RunModal(dialog, request.owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return nullptr;
        request.path = kx::dialogs::PathFromQt(dialog.selectedFiles().front());
        answer = IDOK;
    }
    if (answer != IDOK || request.path.empty())
        return nullptr;
    // The display name is just the last path part. It has to be copied before the path is moved
    // into the result.
    if (lpbi->pszDisplayName) {
        const size_t slash = kx::ReverseFindSeparator(request.path);
        const std::string name = slash == std::string::npos ? request.path : request.path.substr(slash + 1);
        kx::CopyTruncated(lpbi->pszDisplayName, MAX_PATH, name);
    }
    return new ITEMIDLIST{std::move(request.path)};
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath)
{
    if (!pidl || !pszPath)
        return FALSE;
    // The buffer must hold MAX_PATH bytes, since no size is passed in. The item list still belongs
    // to the caller.
    kx::CopyTruncated(pszPath, MAX_PATH, pidl->path);
    return TRUE;
}

// Only item lists are allocated by this layer's shell functions.
void CoTaskMemFree(void* pv) { delete static_cast<ITEMIDLIST*>(pv); }
