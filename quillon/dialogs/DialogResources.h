// The templates of the common dialogs of this folder.
#pragma once

#include <kxplat/Types.h>

enum : UINT {
    IDD_PUBLIC_INPUT = 10096,
    IDC_PUBLIC_INPUT_PROMPT = 10245,
    IDC_PUBLIC_INPUT_EDIT = 10246,
    IDD_INPUT_NAME = 10301,
    IDC_INPUT_NAME_EDIT = 10036,
    IDD_WAIT_PROGRESS = 102,
    IDC_WAIT_STATUS = 1003,
    IDC_WAIT_PROGRESS = 1000,
    IDC_WAIT_DETAILS_BUTTON = 10321,
    IDC_WAIT_DETAILS = 10320,
    IDD_CHANGE_PASSWORD = 10192,
    IDC_PASSWORD_USER = 10345,
    IDC_PASSWORD_OLD = 10346,
    IDC_PASSWORD_NEW = 10347,
    IDC_PASSWORD_CONFIRM = 10348,
};

// Registers the templates once; every dialog of this folder calls it.
void RegisterDialogResources();
