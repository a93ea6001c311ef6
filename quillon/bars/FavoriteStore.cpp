#include "FavoriteStore.h"

#include "BarServices.h"

#include <TextTools.h>

#include <kxplat/ComboBox.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListBox.h>
#include <kxplat/Profile.h>
#include <kxplat/TreeCtrl.h>
#include <kxplat/WinApp.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr int kFavoriteFolderImage = 0;
constexpr int kFavoriteEntryImage = 5;

const char* FavoriteProfileFile()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pszProfileName && *app->m_pszProfileName ? app->m_pszProfileName : nullptr;
}

CTreeCtrl* NavigationFavorites()
{
    const auto& itemOf = GetBarServices().navigationBarItem;
    return itemOf ? dynamic_cast<CTreeCtrl*>(itemOf(kNavigationFavoritesFolder)) : nullptr;
}

HTREEITEM FindFavoriteItem(const CTreeCtrl& tree, HTREEITEM parent, const std::string& text)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

}  // namespace

int ReadFavoriteKeys(std::vector<std::string>& keys)
{
    const char* file = FavoriteProfileFile();
    if (!file)
        return 0;
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(kx::ResolveNativePath(file), error);
    if (error || fileSize == 0)
        return 0;
    // The key list can never be longer than the file that holds it.
    std::string buffer(size_t(fileSize) + 1, '\0');
    const DWORD length =
        GetPrivateProfileString(kFavoriteSection, nullptr, "", buffer.data(), DWORD(buffer.size()), file);
    for (size_t at = 0; at < length && at < fileSize;) {
        const std::string key(buffer.c_str() + at);
        if (key.empty())
            break;
        keys.push_back(key);
        at += key.size() + 1;
    }
    return int(keys.size());
}

int LoadFavoriteGroups(const std::string& key, std::vector<FavoriteGroup>& groups)
{
    std::string value;
    if (CWinApp* app = AfxGetApp(); app && FavoriteProfileFile())
        value = app->GetProfileString(kFavoriteSection, key.c_str(), "");
    if (value.empty())
        return int(groups.size());
    std::vector<std::string> parts;
    SplitString(value, ";", parts);
    for (const std::string& part : parts) {
        std::vector<std::string> fields;
        SplitString(part, ",", fields);
        if (fields.empty())
            continue;
        FavoriteGroup group;
        group.name = fields.front();
        group.items.assign(fields.begin() + 1, fields.end());
        groups.push_back(std::move(group));
    }
    return int(groups.size());
}

std::string JoinFavoriteGroups(const std::vector<FavoriteGroup>& groups)
{
    std::string value;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].name.empty())
            continue;
        value += groups[i].name;
        for (const std::string& item : groups[i].items)
            value += "," + item;
        if (i + 1 < groups.size())
            value += ";";
    }
    return value;
}

int SaveFavoriteGroups(const std::string& key, const std::vector<FavoriteGroup>& groups)
{
    if (key.empty())
        return 0;
    WriteFavoriteEntry(key.c_str(), JoinFavoriteGroups(groups).c_str());
    return 1;
}

void WriteFavoriteEntry(const char* key, const char* value)
{
    if (CWinApp* app = AfxGetApp(); app && FavoriteProfileFile())
        app->WriteProfileString(kFavoriteSection, key, value);
}

void FillFavoriteList(CListBox* list)
{
    std::vector<std::string> keys;
    if (ReadFavoriteKeys(keys) == 0)
        return;
    if (list) {
        for (const std::string& key : keys)
            list->AddString(key.c_str());
        return;
    }
    CTreeCtrl* tree = NavigationFavorites();
    if (!tree)
        return;
    const HTREEITEM folder = tree->InsertItem(kFavoriteSection, kFavoriteFolderImage, kFavoriteFolderImage);
    for (const std::string& key : keys)
        tree->InsertItem(key.c_str(), kFavoriteEntryImage, kFavoriteEntryImage, folder);
}

void FillFavoriteCombo(CComboBox* combo)
{
    std::vector<std::string> keys;
    if (ReadFavoriteKeys(keys) == 0 || !combo)
        return;
    combo->ResetContent();
    for (const std::string& key : keys)
        combo->AddString(key.c_str());
}

void AddFavoriteToNavigation(const std::string& key)
{
    CTreeCtrl* tree = NavigationFavorites();
    if (!tree)
        return;
    HTREEITEM folder = FindFavoriteItem(*tree, TVI_ROOT, kFavoriteSection);
    if (!folder)
        folder = tree->InsertItem(kFavoriteSection, kFavoriteFolderImage, kFavoriteFolderImage);
    if (!FindFavoriteItem(*tree, folder, key))
        tree->InsertItem(key.c_str(), kFavoriteEntryImage, kFavoriteEntryImage, folder);
}
