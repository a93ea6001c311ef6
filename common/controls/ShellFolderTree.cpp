/*
 * Shows the folders of the disk as a tree that is read from the file system bit by bit. Each
 * item's data points to a Folder record owned by m_folders, which holds the path and whether the
 * children have been read. FillRoot starts the tree, and OnItemExpanding keeps it read one level
 * ahead of what is open. OnSelChanged hands the selected path to the caller.
 */
#include "ShellFolderTree.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kxplat/Dc.h"
#include "kxplat/FileSystem.h"
#include "kxplat/GdiObjects.h"
#include "kxplat/Text.h"

namespace shellfoldertree {

constexpr int kClosedImage = 0, kOpenImage = 1;
constexpr int kImageSize = 16;

// A plain folder picture; the open one with its flap down.
void DrawFolderPicture(CDC& dc, int left, bool open)
{
    const COLORREF body = RGB(240, 200, 80), edge = RGB(160, 120, 30);
    // Fills the picture with the colour that m_images.Add later takes as transparent; the two
    // values must match.
    dc.FillSolidRect(left, 0, kImageSize, kImageSize, RGB(255, 0, 255));
    dc.FillSolidRect(left + 1, 3, 6, 2, body);
    dc.FillSolidRect(left + 1, 5, 14, 9, body);
    dc.Draw3dRect(left + 1, 5, 14, 9, edge, edge);
    if (open)
        dc.FillSolidRect(left + 3, 8, 12, 6, RGB(250, 225, 130));
}

// The folders inside the path, by name; empty when it cannot be read.
std::vector<std::filesystem::path> SubFolders(const std::string& windowsPath)
{
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    std::filesystem::directory_iterator it(kx::ToNativePath(windowsPath), std::filesystem::directory_options::skip_permission_denied,
                                           error);
    // If opening fails, the loop never runs; if a later step fails, the folders found so far are
    // kept. is_directory follows links, so linked folders need the separate symlink test to be
    // left out.
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error))
        if (std::error_code isDir; it->is_directory(isDir) && !isDir && !it->is_symlink(isDir))
            folders.push_back(it->path());
    // By the names as the program shows them (GBK).
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
        return kx::Utf8ToGbk(a.filename().string()) < kx::Utf8ToGbk(b.filename().string());
    });
    return folders;
}

}  // namespace shellfoldertree

CShellFolderTree::CShellFolderTree() = default;
CShellFolderTree::~CShellFolderTree() = default;

void CShellFolderTree::SetSystemImageList()
{
    using namespace shellfoldertree;
    // The pictures are drawn once; a later call only sets the same list again.
    if (!m_images.GetSafeHandle()) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap strip;
        strip.CreateCompatibleBitmap(&dc, 2 * kImageSize, kImageSize);
        CBitmap* old = dc.SelectObject(&strip);
        DrawFolderPicture(dc, 0, false);
        DrawFolderPicture(dc, kImageSize, true);
        // The strip must be out of the DC before Add, as a bitmap selected into a DC cannot be
        // used by the image list.
        dc.SelectObject(old);
        m_images.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 2, 0);
        m_images.Add(&strip, RGB(255, 0, 255));
    }
    SetImageList(&m_images, TVSIL_NORMAL);
}

CShellFolderTree::Folder* CShellFolderTree::FolderOf(HTREEITEM hItem) const
{
    // Null for a null item, which the callers rely on instead of testing the handle themselves.
    return hItem ? reinterpret_cast<Folder*>(GetItemData(hItem)) : nullptr;
}

bool CShellFolderTree::IsFilled(HTREEITEM hItem) const
{
    const Folder* folder = FolderOf(hItem);
    return folder && folder->filled;
}

std::string CShellFolderTree::PathOf(HTREEITEM hItem) const
{
    const Folder* folder = FolderOf(hItem);
    return folder ? folder->path : std::string();
}

HTREEITEM CShellFolderTree::AddFolder(const std::string& strName, const std::string& strPath, HTREEITEM hParent)
{
    using namespace shellfoldertree;
    const HTREEITEM item = InsertItem(strName.c_str(), kClosedImage, kOpenImage, hParent, TVI_LAST);
    if (!item)
        return item;
    // Each record is allocated on its own, so the pointer kept in the item stays valid when
    // m_folders grows.
    auto& folder = m_folders.emplace_back(std::make_unique<Folder>());
    folder->path = strPath;
    SetItemData(item, reinterpret_cast<DWORD_PTR>(folder.get()));
    return item;
}

void CShellFolderTree::FillFolder(HTREEITEM hItem)
{
    Folder* folder = FolderOf(hItem);
    if (!folder || folder->filled)
        return;
    folder->filled = true;  // also when the folder cannot be read
    for (const auto& sub : shellfoldertree::SubFolders(folder->path))
        AddFolder(kx::Utf8ToGbk(sub.filename().string()), kx::FromNativePath(sub.string()), hItem);
}

void CShellFolderTree::FillRoot(const std::string& strHome)
{
    // The items go before the records, because their data points into m_folders.
    DeleteAllItems();
    m_folders.clear();
    const char* env = std::getenv("HOME");
    // A given start folder wins over HOME; only HOME needs converting from a native path. With
    // neither, "/" is the only root and is the one opened.
    const std::string home = !strHome.empty() ? strHome : env ? kx::FromNativePath(env) : std::string();
    HTREEITEM first = home.empty() ? HTREEITEM() : AddFolder(home, home, TVI_ROOT);
    const HTREEITEM root = AddFolder("/", kx::FromNativePath("/"), TVI_ROOT);
    if (!first)
        first = root;
    // Reads the first level under each root now, so that the roots have children to expand.
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
        FillFolder(item);
    Expand(first, TVE_EXPAND);
    SelectItem(first);
}

void CShellFolderTree::OnItemExpanding(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(pNotify)->itemNew.hItem;
    FillFolder(item);
    // Reads the children's folders too, so that the tree knows which of the newly shown items can
    // be expanded. Folders already read return at once.
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        FillFolder(child);
}

BOOL CShellFolderTree::OnSelChanged(NMHDR*, LRESULT* pResult, std::string* pPath)
{
    *pResult = 0;
    // With nothing selected the caller's path stays as it was and the answer is FALSE.
    const Folder* folder = FolderOf(GetSelectedItem());
    if (!folder || !pPath)
        return FALSE;
    *pPath = folder->path;
    return TRUE;
}

void CShellFolderTree::OnRClick(LRESULT* pResult)
{
    *pResult = 0;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The cursor comes in screen coordinates, and HitTest takes client ones.
    ScreenToClient(&cursor);
    UINT flags = 0;
    // A right click does not by itself move the selection, so the item under the mouse is selected
    // here; a click beside the items keeps the old one.
    if (const HTREEITEM item = HitTest(cursor, &flags))
        SelectItem(item);
}
