#include "KxDialogFavHis.h"

#include <ExchangeRecords.h>
#include <PageFrame.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/WinApp.h>

#include <unistd.h>

#include "BrowserResources.h"
#include "FavoritesFolder.h"
#include "KxHtmlManView.h"
#include "KxIEView.h"

namespace {

constexpr WPARAM kOpenAddressDragCode = 4105;
constexpr size_t kCurrentDirectoryChars = 256;

struct RectKey {
    const char* key;
    int fallback;
    LONG RECT::*side;
};
constexpr RectKey kFavoritesRectKeys[] = {
    {"NormalLeft", 400, &RECT::left},
    {"NormalTop", 200, &RECT::top},
    {"NormalRight", 650, &RECT::right},
    {"NormalBottom", 500, &RECT::bottom},
};

std::string CurrentDirectoryText()
{
    char buffer[kCurrentDirectoryChars + 1] = {};
    return getcwd(buffer, kCurrentDirectoryChars) ? kx::FromNativePath(buffer) : std::string();
}

}  // namespace

BEGIN_MESSAGE_MAP(CKxDialogFavHis, CQuorBaseDialog)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_CONTROL(BN_CLICKED, IDC_FAVHIS_FAVORITES, &CKxDialogFavHis::OnFavorites)
    ON_CONTROL(BN_CLICKED, IDC_FAVHIS_HISTORY, &CKxDialogFavHis::OnHistory)
    ON_CONTROL(BN_CLICKED, IDC_FAVHIS_ORGANIZE, &CKxDialogFavHis::OnOrganizeFavorites)
    ON_NOTIFY(TVN_SELCHANGED, IDC_FAVHIS_TREE, &CKxDialogFavHis::OnTreeSelChanged)
END_MESSAGE_MAP()

CKxDialogFavHis::CKxDialogFavHis(CWnd* pParent, CKxDialogFavHis** holder)
    : CQuorBaseDialog(IDD_FAVORITES_HISTORY, pParent)
{
    RegisterBrowserResources();
    m_ppOwnerRef = reinterpret_cast<CQuorBaseDialog**>(holder);
    if (holder)
        *holder = this;
}

BOOL CKxDialogFavHis::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_FAVHIS_TREE, this);
    m_tree.DisplayTree(m_strRootPath, TRUE);
    CRect rect;
    CWinApp* app = AfxGetApp();
    for (const RectKey& key : kFavoritesRectKeys)
        rect.*key.side = app ? LONG(app->GetProfileInt(kProfileSection, key.key, key.fallback)) : key.fallback;
    MoveWindow(rect);
    m_tree.SetSelPath(CurrentDirectoryText());
    return TRUE;
}

void CKxDialogFavHis::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    if (!m_tree.GetSafeHwnd())
        return;
    CRect tree;
    m_tree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    m_tree.MoveWindow(tree.left, tree.top, cx - 1, cy - tree.top);
}

void CKxDialogFavHis::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && !IsIconic()) {
        CRect rect;
        GetWindowRect(&rect);
        for (const RectKey& key : kFavoritesRectKeys)
            app->WriteProfileInt(kProfileSection, key.key, int(rect.*key.side));
    }
    CQuorBaseDialog::OnClose();
}

void CKxDialogFavHis::OnFavorites()
{
    m_tree.m_nMode = CKxDirTreeCtrl::kRefilling;
    m_tree.DisplayTree(m_strRootPath, TRUE);
    m_tree.m_nMode = CKxDirTreeCtrl::kFolderMode;
}

void CKxDialogFavHis::OnHistory()
{
    m_tree.m_nMode = CKxDirTreeCtrl::kRefilling;
    m_tree.DisplayHistory();
    m_tree.m_nMode = CKxDirTreeCtrl::kHistoryMode;
}

void CKxDialogFavHis::OnOrganizeFavorites()
{
    if (dynamic_cast<CKxHtmlManView*>(GetParent()))
        OrganizeFavorites(this);
}

void CKxDialogFavHis::OnTreeSelChanged(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(notify)->itemNew.hItem;
    if (!item)
        return;
    if (m_tree.m_nMode == CKxDirTreeCtrl::kHistoryMode) {
        if (const HistoryEntry* entry = m_tree.GetHistoryEntry(item))
            OpenUrl(entry->address);
        return;
    }
    if (m_tree.m_nMode != CKxDirTreeCtrl::kFolderMode)
        return;
    if (m_tree.GetItemData(item) == CKxDirTreeCtrl::kFolderItem) {
        m_tree.Expand(item, TVE_EXPAND);
        return;
    }
    const std::string address = ReadUrlShortcut(m_tree.GetFullPath(item));
    if (address.empty()) {
        AfxMessageBox("不能打开！", MB_OK);
        return;
    }
    OpenUrl(address);
}

void CKxDialogFavHis::OpenUrl(const std::string& address)
{
    CPageFrame* frame = GetActiveChildFrame(nullptr);
    if (!frame)
        return;
    DragDataRecord record;
    record.command = -1;
    record.SetText(address);
    frame->SendMessage(g_msgCompileDragData, kOpenAddressDragCode, reinterpret_cast<LPARAM>(&record));
}
