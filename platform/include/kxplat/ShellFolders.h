// The desktop's special folders and file icons, as the program asks for them.
//
// The Favorites folder is a per-user folder of the layer beside the registry
// file ($XDG_CONFIG_HOME/quillon/Favorites). The registry value "Favorites"
// of "HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"
// names it too, unless the registry file names another.
#pragma once

#include <string>

#include "kxplat/ImageList.h"
#include "kxplat/Window.h"

#pragma GCC visibility push(default)

inline constexpr int CSIDL_FAVORITES = 6;

// path receives the folder (MAX_PATH bytes, no trailing separator); create
// makes it when missing. FALSE for another folder kind or when it is missing.
BOOL SHGetSpecialFolderPath(HWND owner, LPSTR path, int csidl, BOOL create);
// "%NAME%" is replaced by the environment variable's value ("%%" and unknown
// names stay). Returns the size needed with the NUL; nothing is written when
// the buffer is too small.
DWORD ExpandEnvironmentStrings(LPCSTR source, LPSTR destination, DWORD size);

namespace kx {
// The Favorites folder (GBK, native separators), not created.
std::string FavoritesFolderPath();
}  // namespace kx

// The desktop theme's small (16 x 16) icons of drives, folders and files in
// one image list kept for the run; never destroy it.
HIMAGELIST KxSystemSmallImageList();
// The index in that list of a path's icon: the drive root "/" or "\", a
// folder (open or closed), an Internet shortcut ".url", a web address or any
// other file. A path ending in a separator is a folder.
int KxFileIconIndex(const std::string& path, bool open);

#pragma GCC visibility pop
