// Folder browsing: SHBrowseForFolder returns an item list that
// SHGetPathFromIDList turns into the folder's path; CoTaskMemFree releases it.
#pragma once

#include "kxplat/CommonDialog.h"

#pragma GCC visibility push(default)

struct ITEMIDLIST;  // the layer's record of a chosen folder
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x1;
inline constexpr UINT BIF_EDITBOX = 0x10;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x40;

struct BROWSEINFO {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot = nullptr;
    LPSTR pszDisplayName = nullptr;  // MAX_PATH bytes: the folder's name
    LPCSTR lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
using LPBROWSEINFO = BROWSEINFO*;

// Null when the user cancels.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO lpbi);
// Copies the path (at most MAX_PATH bytes with the NUL, cut on a character).
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath);
void CoTaskMemFree(void* pv);

#pragma GCC visibility pop
