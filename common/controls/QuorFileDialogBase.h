// The base of the program's file dialogs: the framework's file dialog in the
// record form of the system family the program runs on (here always the
// newer one).
#pragma once

#include "kxplat/FileDialog.h"

class CQuorFileDialogBase : public CFileDialog {
public:
    CQuorFileDialogBase(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                        DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                        CWnd* pParentWnd = nullptr);
    ~CQuorFileDialogBase() override;
};
