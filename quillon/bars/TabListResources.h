// Templates, ids and the source-tree pictures of the report tab dialogs.
#pragma once

#include <kxplat/Types.h>

enum : UINT {
    IDD_TAB_MANAGE = 30863,
    IDD_NEW_TAB = 10282,
    IDD_TAB_PROPERTY = 30868,
    IDB_TAB_SOURCE_TREE = 28601,

    // CVlmTabManageSet
    IDC_TAB_SOURCE_TREE = 10305,
    IDC_TAB_CHOSEN_LIST = 10366,
    IDC_TAB_MARKET_COMBO = 10367,
    IDC_TAB_ADD = 10009,
    IDC_TAB_REMOVE = 1218,
    IDC_TAB_REMOVE_ALL = 1219,
    IDC_TAB_UP = 10010,
    IDC_TAB_DOWN = 10011,
    IDC_TAB_PROPERTY = 10005,
    IDC_TAB_RESTORE = 10417,
    IDC_TAB_NEW_SECTION = 10418,
    IDC_TAB_ADD_ALL = 10139,
    IDC_TAB_CLASS_LABEL = 10182,
    // CNewTabDlg
    IDC_NEW_TAB_NAME = 10419,
    // VlmTabPropertySet
    IDC_TAB_PAGE_TAG = 10008,
    IDC_TAB_MARKET_CLASS = 10407,
    IDC_TAB_POPUP_MENU = 10010,
};

// Source-tree pictures: 16-pixel cells.
enum : int { kTabImageFolder = 0, kTabImageItem = 1 };

void RegisterTabListResources();
