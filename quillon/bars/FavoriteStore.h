// Named favourite groups of the application profile (the indicator
// combinations of chart pages), and the lists and boxes showing their names.
#pragma once

#include <string>
#include <vector>

class CComboBox;
class CListBox;

// One group: a name and its items; a value holds groups as "name,item,item"
// joined by ";".
struct FavoriteGroup {
    std::string name;
    std::vector<std::string> items;
};

constexpr const char* kFavoriteSection = "我的收藏夹";

// Appends the section's keys in file order; the size of keys afterwards, 0
// without an application profile or with a missing or empty file.
int ReadFavoriteKeys(std::vector<std::string>& keys);
// Appends the groups of the key's value; the size of groups afterwards.
int LoadFavoriteGroups(const std::string& key, std::vector<FavoriteGroup>& groups);
// 0 and nothing written for an empty key.
int SaveFavoriteGroups(const std::string& key, const std::vector<FavoriteGroup>& groups);
// A null value deletes the key; nothing without an application object.
void WriteFavoriteEntry(const char* key, const char* value);
// The value SaveFavoriteGroups writes: groups without a name are left out,
// a ";" follows every other group but the array's last.
std::string JoinFavoriteGroups(const std::vector<FavoriteGroup>& groups);

// Every key into the list box; with no box, into the navigation bar's
// favourites tree under "我的收藏夹". Nothing without keys.
void FillFavoriteList(CListBox* list);
void FillFavoriteCombo(CComboBox* combo);
// The navigation bar's favourites tree gets "我的收藏夹" and the key under it
// when they are missing.
void AddFavoriteToNavigation(const std::string& key);
