// The templates and menus of the in-program browser: the address bar, the
// favourites and history dialog, the vendor and association dialogs and the
// tab-page menu.
#pragma once

#include <kxplat/Types.h>

// Template and control ids.
enum : UINT {
    IDD_FAVORITES_HISTORY = 145,
    IDC_FAVHIS_TREE = 1015,
    IDC_FAVHIS_FAVORITES = 10274,
    IDC_FAVHIS_HISTORY = 10275,
    IDC_FAVHIS_OPTIONS = 10276,
    IDC_FAVHIS_ORGANIZE = 10277,
    IDD_ASSOCIATION = 10117,
    IDC_ASSOC_DELETE = 10145,
    IDC_ASSOC_NAME = 10278,
    IDC_ASSOC_ADD = 10279,
    IDC_ASSOC_TEXT = 10280,
    IDD_INFO_VENDORS = 10118,
    IDC_VENDOR_LIST = 10281,
    IDC_VENDOR_DEFAULT = 10282,
    IDR_TAB_PAGE_MENU = 10114,
};

// Tab-page menu commands.
enum : UINT { kTabPageBackCommand = 30219, kTabTopCommand = 40520, kTabCloseCommand = 40508, kAssociationCommand = 100 };

struct KxResourceTable;

void RegisterBrowserResources();
// The table itself, for templates whose numbers other tables use too.
const KxResourceTable* BrowserResourceTable();
