// Resource and command ids of the shell.
#pragma once

#include <kxplat/Types.h>

enum ShellResourceId : UINT {
    IDR_MAINFRAME = 128,
    // Page menus by view class (26028: the default page menu).
    IDR_MENU_SPLIT = 26018,
    IDR_MENU_REPORT = 26019,
    IDR_MENU_MULTI = 26020,
    IDR_MENU_MENUPAGE = 26021,
    IDR_MENU_INFO = 26022,
    IDR_MENU_DETAIL = 26023,
    IDR_MENU_ANALYSIS = 26024,
    IDR_MENU_DEFAULT_PAGE = 26028,
    IDR_MENU_SPLIT_PAGE = 26043,
    IDD_PAGE_TITLE_BAR = 30877,  // an empty template without caption or controls
    IDD_EMPTY_BAR = 30878,
    // Tray icons: connected and its two blink variants, disconnected, pending, idle.
    IDI_TRAY_CONNECTED = 30880,
    IDI_TRAY_BLINK2 = 30881,
    IDI_TRAY_BLINK3 = 30882,
    IDI_TRAY_DISCONNECTED = 30883,
    IDI_TRAY_PENDING = 30884,
    IDI_TRAY_IDLE = 30885,
    // The picture strips of the main, left and drawing tool bars.
    IDB_MAIN_TOOLBAR = 30886,
    IDB_LEFT_TOOLBAR = 30887,
    IDB_DRAW_TOOLBAR = 30888,
};

enum ShellCommandId : UINT {
    ID_CONNECT_SERVER = 30214,
    ID_DISCONNECT_SERVER = 30215,
    ID_LOGIN_SHEET = 30256,
    ID_IMPORT_BLOCK_TEXT = 30276,
    ID_CLOSE_ALL_PAGES = 30216,
    ID_FILE_PRINT_PAGE = 57607,
    ID_FILE_PRINT_PREVIEW_PAGE = 57609,
    ID_APP_EXIT_COMMAND = 57665,
    ID_APP_ABOUT_COMMAND = 57664,
    ID_PAGE_TITLE_ZOOM = 33002,  // 0x80EA: asks a page frame for its page name
    // Our own menu commands for windows no command of the system names: the
    // formula library's add-to-alarm request and three windows of the
    // information service (in the information pop-up range, which leaves
    // these ids free).
    ID_ADD_TO_ALARM = 30036,
    ID_MESSAGE_CENTRE = 28697,
    ID_STOCK_REPORTS = 28698,
    ID_INFO_WINDOW = 28699,
    // The communication library's server test and data-interface window,
    // which only the library's exports open: ids the page frame's main range
    // leaves free.
    ID_SERVER_TEST = 30497,
    ID_DATA_INTERFACE = 30498,
};

// The ids of the page's own control bars.
enum PageBarId : uint16_t { kRightPanelBar = 4096, kSecondPageBar = 4097, kStatusBarId = 4099 };
