#include "FavoritesFolder.h"

#include <DlgPublicInput.h>
#include <InfoPath.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/Profile.h>
#include <kxplat/Registry.h>
#include <kxplat/ShellFolders.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Text.h>

#include <algorithm>

namespace {

constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr DWORD kShortcutAddressBytes = 2048;

struct FavoriteFolderEntries {
    std::vector<std::string> folders;
    std::vector<std::string> links;
};

bool FavoriteNameLess(const std::string& a, const std::string& b) { return kx::ToLowerAscii(a) < kx::ToLowerAscii(b); }

FavoriteFolderEntries ListFavoriteFolder(const std::string& folder)
{
    FavoriteFolderEntries entries;
    CFileFind finder;
    BOOL more = finder.FindFile((kx::WithTrailingSeparator(folder) + "*.*").c_str());
    while (more) {
        more = finder.FindNextFile();
        const std::string name = finder.GetFileName();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory())
            entries.folders.push_back(name);
        else if (!finder.IsHidden() && name.size() > 4 && name.ends_with(".url"))
            entries.links.push_back(name);
    }
    // A new name goes after equal ones.
    std::stable_sort(entries.folders.begin(), entries.folders.end(), FavoriteNameLess);
    std::stable_sort(entries.links.begin(), entries.links.end(), FavoriteNameLess);
    return entries;
}

bool FillFavoritesMenu(const std::string& folder, CMenu& menu, std::vector<std::string>& addresses)
{
    const FavoriteFolderEntries entries = ListFavoriteFolder(folder);
    const std::string base = kx::WithTrailingSeparator(folder);
    bool any = false;
    for (const std::string& sub : entries.folders) {
        CMenu popup;
        popup.CreatePopupMenu();
        if (!FillFavoritesMenu(base + sub, popup, addresses))
            continue;
        menu.AppendMenu(MF_POPUP, UINT_PTR(popup.Detach().id), sub.c_str());
        any = true;
    }
    for (const std::string& link : entries.links) {
        char address[kShortcutAddressBytes] = {};
        GetPrivateProfileString("InternetShortcut", "URL", "", address, sizeof address, (base + link).c_str());
        addresses.emplace_back(address);
        menu.AppendMenu(MF_STRING, addresses.size(), link.substr(0, link.size() - 4).c_str());
        any = true;
    }
    return any;
}

}  // namespace

std::string ReadFavoritesFolder()
{
    HKEY key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char value[MAX_PATH] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG result = RegQueryValueEx(key, "Favorites", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    value[sizeof value - 1] = '\0';
    char expanded[MAX_PATH] = {};
    if (ExpandEnvironmentStrings(value, expanded, sizeof expanded) > sizeof expanded)
        return {};
    return expanded;
}

bool BuildFavoritesMenu(const std::string& folder, CMenu& menu, std::vector<std::string>& addresses)
{
    addresses.clear();
    return !folder.empty() && kx::DirectoryExists(folder) && FillFavoritesMenu(folder, menu, addresses);
}

bool WriteFavoriteShortcut(const std::string& folder, const std::string& name, const std::string& address)
{
    std::string fileName = name + ".url";
    SanitizeFileName(fileName);
    fileName = FileNamePart(fileName);
    if (!IsSafeFileName(fileName) || fileName.size() <= 4 || folder.empty())
        return false;
    const std::string path = kx::WithTrailingSeparator(folder) + fileName;
    return kx::ReplaceFileAtomically(path, "[InternetShortcut]\r\nURL=" + address + "\r\n");
}

std::function<bool(CWnd* parent, std::string& name)>& FavoriteNameAsker()
{
    static std::function<bool(CWnd*, std::string&)> asker = [](CWnd* parent, std::string& name) {
        CDlgPublicInput dialog(parent);
        if (dialog.DoModalInput("添加到收藏夹", "名称：", name.c_str(), nullptr, 0) != IDOK)
            return false;
        name = dialog.m_strText;
        return true;
    };
    return asker;
}

void OrganizeFavorites(CWnd* window)
{
    char folder[MAX_PATH] = {};
    if (SHGetSpecialFolderPath(window ? window->GetSafeHwnd() : HWND(), folder, CSIDL_FAVORITES, TRUE))
        ShellExecute(window ? window->GetSafeHwnd() : HWND(), "explore", folder, nullptr, nullptr, SW_SHOWNORMAL);
}
