// The user's Favorites: the folder the desktop names, its Internet shortcut
// files as a menu, adding a page to it and opening it for organising.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CMenu;
class CWnd;

// The folder of the registry value "Favorites" (User Shell Folders, with
// environment variables expanded); empty when there is none.
std::string ReadFavoritesFolder();

// A pop-up menu of the folder's shortcuts: sub-folders first as sub-menus
// (left out when they hold no shortcut at any depth), then the ".url" files
// that are not hidden, each level in ascending order without regard to case.
// Entries are numbered from 1 across the tree; addresses[command - 1] is the
// address of an entry. False when nothing was found.
bool BuildFavoritesMenu(const std::string& folder, CMenu& menu, std::vector<std::string>& addresses);

// Writes "<name>.url" with the address into the folder; the name is cut at
// its first character a file name cannot hold. False when it cannot be written.
bool WriteFavoriteShortcut(const std::string& folder, const std::string& name, const std::string& address);

// Asks the name of a new favourite, the title given; false when cancelled.
std::function<bool(CWnd* parent, std::string& name)>& FavoriteNameAsker();

// Opens the Favorites folder (made when missing) with the desktop's handler.
void OrganizeFavorites(CWnd* window);
