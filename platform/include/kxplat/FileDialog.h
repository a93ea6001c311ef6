// File open and save dialogs.
#pragma once

#include <string>
#include <vector>

#include "kxplat/CommonDialog.h"

#pragma GCC visibility push(default)

inline constexpr DWORD OFN_READONLY = 0x1;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
inline constexpr DWORD OFN_HIDEREADONLY = 0x4;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x8;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
inline constexpr DWORD OFN_EXPLORER = 0x80000;

// The dialog's settings a program may change before DoModal.
struct OPENFILENAME {
    HWND hwndOwner;
    LPCSTR lpstrTitle = nullptr;
    LPCSTR lpstrInitialDir = nullptr;
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;  // 1-based: the filter chosen first, and afterwards
};

class CFileDialog : public CCommonDialog {
public:
    // lpszFilter: "描述|*.txt;*.csv|全部文件|*.*||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    OPENFILENAME m_ofn;

    // The chosen file, its name, extension (no dot) and name without extension.
    std::string GetPathName() const;
    std::string GetFileName() const;
    std::string GetFileExt() const;
    std::string GetFileTitle() const;
    std::string GetFolderPath() const;
    // Every file of a multiple selection.
    const std::vector<std::string>& GetPathNames() const { return m_paths; }

private:
    BOOL m_bOpenFileDialog;
    std::string m_defExt;
    std::string m_fileName;
    std::string m_filter;
    std::vector<std::string> m_paths;
};

#pragma GCC visibility pop
