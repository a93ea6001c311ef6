#include "KxDirTreeCtrl.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ShellFolders.h>
#include <kxplat/Text.h>
#include <kxplat/UrlHistory.h>

#include <algorithm>

namespace {

constexpr char kDriveRoot[] = "\\";

bool LessPathNoCase(const std::string& a, const std::string& b) { return kx::ToLowerAscii(a) < kx::ToLowerAscii(b); }

std::string LastPathComponent(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/'))
        trimmed.pop_back();
    const size_t separator = trimmed.find_last_of("\\/");
    return separator == std::string::npos ? trimmed : trimmed.substr(separator + 1);
}

bool IsShortcutName(const std::string& name) { return name.size() > 4 && kx::EqualsNoCase(name.substr(name.size() - 4), ".url"); }

}  // namespace

int64_t HistoryTimeNumber(time_t when)
{
    struct tm local {};
    if (when <= 0 || !localtime_r(&when, &local))
        return 0;
    char digits[16] = {};
    if (strftime(digits, sizeof digits, "%Y%m%d%H%M%S", &local) != 14)
        return 0;
    return std::strtoll(digits, nullptr, 10);
}

BEGIN_MESSAGE_MAP(CKxDirTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, &CKxDirTreeCtrl::OnItemExpanded)
END_MESSAGE_MAP()

CKxDirTreeCtrl::CKxDirTreeCtrl() = default;

CKxDirTreeCtrl::~CKxDirTreeCtrl()
{
    m_images.m_hImageList = HIMAGELIST();  // the shared list is not ours to delete
}

BOOL CKxDirTreeCtrl::PrepareTree()
{
    ModifyStyle(TVS_EDITLABELS, 0);
    DeleteAllItems();
    m_images.m_hImageList = KxSystemSmallImageList();
    if (!m_images.m_hImageList) {
        m_strError = "Cannot retrieve the Handle of SystemImageList!";
        return FALSE;
    }
    SetImageList(&m_images, TVSIL_NORMAL);
    return TRUE;
}

BOOL CKxDirTreeCtrl::DisplayTree(const std::string& rootPath, BOOL showLinks)
{
    if (!PrepareTree())
        return FALSE;
    m_nShowLinks = showLinks ? 1 : 0;
    if (rootPath.empty()) {
        m_strRootPath.clear();
        return DisplayDrives();
    }
    m_strRootPath = kx::WithTrailingSeparator(rootPath);
    DisplayPath(TVI_ROOT, m_strRootPath);
    return TRUE;
}

// The file system has one root here.
BOOL CKxDirTreeCtrl::DisplayDrives()
{
    HTREEITEM drive = InsertItem(kDriveRoot, KxFileIconIndex("/", false), KxFileIconIndex("/", true));
    if (!drive) {
        m_strError = "Error Getting Logical DriveStrings!";
        return FALSE;
    }
    SetItemData(drive, kFolderItem);
    if (HasSubEntries(kDriveRoot))
        AddPlaceholder(drive);
    return TRUE;
}

void CKxDirTreeCtrl::DisplayPath(HTREEITEM parent, const std::string& folder)
{
    std::vector<std::string> folders;
    std::vector<std::string> links;
    CFileFind finder;
    BOOL more = finder.FindFile((kx::WithTrailingSeparator(folder) + "*.*").c_str());
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory())
            folders.push_back(finder.GetFilePath());
        else if (m_nShowLinks == 1 && IsShortcutName(finder.GetFileName()))
            links.push_back(finder.GetFilePath());
    }
    std::stable_sort(folders.begin(), folders.end(), LessPathNoCase);
    std::stable_sort(links.begin(), links.end(), LessPathNoCase);
    for (const std::string& path : folders)
        if (HTREEITEM item = AddItem(parent, path, true); item && HasSubEntries(path))
            AddPlaceholder(item);
    if (m_nShowLinks == 1)
        for (const std::string& path : links)
            AddItem(parent, path, false);
}

HTREEITEM CKxDirTreeCtrl::AddItem(HTREEITEM parent, const std::string& path, bool folder)
{
    const std::string shown = folder ? kx::WithTrailingSeparator(path) : path;
    const int icon = KxFileIconIndex(shown, false);
    const int openIcon = KxFileIconIndex(shown, true);
    if (icon < 0 || openIcon < 0) {
        m_strError = "Error Gettting SystemFileInfo!";
        return HTREEITEM();
    }
    std::string text = LastPathComponent(path);
    if (!folder)
        text.resize(text.size() - 4);
    HTREEITEM item = InsertItem(text.c_str(), icon, openIcon, parent);
    if (item)
        SetItemData(item, folder ? kFolderItem : kLinkItem);
    return item;
}

bool CKxDirTreeCtrl::HasSubEntries(const std::string& folder) const
{
    CFileFind finder;
    BOOL more = finder.FindFile((kx::WithTrailingSeparator(folder) + "*.*").c_str());
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory() || (m_nShowLinks == 1 && !finder.IsHidden()))
            return true;
    }
    return false;
}

void CKxDirTreeCtrl::ExpandItem(HTREEITEM item)
{
    while (HTREEITEM child = GetChildItem(item))
        DeleteItem(child);
    DisplayPath(item, GetFullPath(item));
}

void CKxDirTreeCtrl::OnItemExpanded(NMHDR* notify, LRESULT* result)
{
    const auto* info = reinterpret_cast<NMTREEVIEW*>(notify);
    if (m_nMode == kFolderMode && (GetItemState(info->itemNew.hItem, TVIS_EXPANDED) & TVIS_EXPANDED))
        ExpandItem(info->itemNew.hItem);
    *result = 0;
}

std::string CKxDirTreeCtrl::GetFullPath(HTREEITEM item) const
{
    if (!item)
        return {};
    std::string path;
    for (HTREEITEM at = item; at; at = GetParentItem(at))
        path = GetItemText(at) + (path.empty() ? "" : "\\" + path);
    path = m_strRootPath + path;
    while (path.size() > 1 && path.back() == '\\')
        path.pop_back();
    if (GetItemData(item) == kLinkItem && m_nMode == kFolderMode)
        path += ".url";
    return path;
}

const HistoryEntry* CKxDirTreeCtrl::GetHistoryEntry(HTREEITEM item) const
{
    return m_nMode == kHistoryMode && item ? reinterpret_cast<const HistoryEntry*>(GetItemData(item)) : nullptr;
}

HTREEITEM CKxDirTreeCtrl::FindChild(HTREEITEM parent, const std::string& upperText) const
{
    HTREEITEM child = parent ? GetChildItem(parent) : GetRootItem();
    for (; child; child = GetNextSiblingItem(child))
        if (kx::ToUpperAscii(GetItemText(child)) == upperText)
            return child;
    return HTREEITEM();
}

BOOL CKxDirTreeCtrl::SetSelPath(const std::string& path)
{
    const std::string upper = kx::ToUpperAscii(path);
    const std::string upperRoot = kx::ToUpperAscii(m_strRootPath);
    HTREEITEM top = GetRootItem();
    const bool underTop = top && upper.starts_with(upperRoot.empty() ? kx::ToUpperAscii(GetItemText(top)) : upperRoot);
    if (!underTop || !kx::PathExists(path))
        return FALSE;
    std::string rest = kx::WithTrailingSeparator(upper.substr(upperRoot.size()));
    HTREEITEM found = HTREEITEM();
    for (size_t start = 0; start < rest.size();) {
        const size_t end = rest.find('\\', start);
        const std::string component = rest.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        HTREEITEM item = FindChild(found, component);
        if (!item)
            break;
        // Refilled, so that what changed on disk shows.
        while (HTREEITEM child = GetChildItem(item))
            DeleteItem(child);
        AddPlaceholder(item);
        Expand(item, TVE_EXPAND);
        found = item;
    }
    if (found)
        SelectItem(found);
    return found ? TRUE : FALSE;
}

BOOL CKxDirTreeCtrl::DisplayHistory()
{
    if (!PrepareTree())
        return FALSE;
    m_history.clear();
    for (const KxUrlHistoryEntry& visit : KxReadUrlHistory()) {
        auto entry = std::make_unique<HistoryEntry>();
        entry->address = visit.url;
        entry->title = visit.title;
        entry->lastVisited = HistoryTimeNumber(visit.lastVisited);
        entry->lastUpdated = HistoryTimeNumber(visit.lastUpdated);
        entry->expires = HistoryTimeNumber(visit.expires);
        m_history.push_back(std::move(entry));
    }
    // Visits are kept oldest first; equal times list the later visit first.
    std::reverse(m_history.begin(), m_history.end());
    std::stable_sort(m_history.begin(), m_history.end(),
                     [](const auto& a, const auto& b) { return a->lastUpdated > b->lastUpdated; });
    for (const auto& entry : m_history) {
        const std::string& text = entry->title.empty() ? entry->address : entry->title;
        const int icon = KxFileIconIndex(entry->address, false);
        HTREEITEM item = InsertItem(text.c_str(), icon, icon);
        SetItemData(item, reinterpret_cast<DWORD_PTR>(entry.get()));
    }
    return TRUE;
}
