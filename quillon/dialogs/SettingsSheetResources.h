// The templates of the settings sheet "系统设置" and its pages; each page's
// template id is also its key in the sheet.
#pragma once

#include <kxplat/Types.h>

enum : UINT {
    // Colour (130) and font (30853) pages.
    IDD_COLOR_SETTING = 130,
    IDD_FONT_SETTING = 30853,
    IDC_SCHEME_LIST = 1005,
    IDC_SCHEME_COMBO = 1219,
    IDC_SCHEME_SAVE = 1294,
    IDC_SCHEME_DELETE = 1218,
    IDC_SCHEME_SAVE_AS = 10071,
    IDC_SCHEME_DEFAULTS = 1221,
    // The system pages; their controls are the option items' control ids.
    IDD_SYSTEM_BASIC = 294,
    IDD_SYSTEM_ADVANCED = 10102,
    // Real-time commentary page.
    IDD_REALTIME_INFO = 10161,
    IDC_REALTIME_LIST = 1002,
    IDC_REALTIME_QUIET = 10319,
    // External programs page.
    IDD_EXTERNAL_PROGRAMS = 10020,
    IDC_EXTERNAL_LIST = 10140,
    IDC_EXTERNAL_TITLE = 10141,
    IDC_EXTERNAL_COMMAND = 10142,
    IDC_EXTERNAL_PARAMETERS = 10062,
    IDC_EXTERNAL_FOLDER = 10143,
    IDC_EXTERNAL_IDENT = 10144,
    IDC_EXTERNAL_ADD = 10009,
    IDC_EXTERNAL_DELETE = 10071,
    IDC_EXTERNAL_UP = 10072,
    IDC_EXTERNAL_DOWN = 10073,
    IDC_EXTERNAL_BROWSE = 10074,
    // Common indicators page.
    IDD_COMMON_INDICATORS = 30849,
    IDC_INDICATORS_ALL = 10004,
    IDC_INDICATORS_SELECTED = 10008,
    IDC_INDICATORS_ADD = 10009,
    IDC_INDICATORS_ADD_ALL = 10139,
    IDC_INDICATORS_REMOVE = 1218,
    IDC_INDICATORS_REMOVE_ALL = 1219,
    IDC_INDICATORS_UP = 10010,
    IDC_INDICATORS_DOWN = 10011,
    // Keyboard page and the key dialog.
    IDD_KEYBOARD_SET = 30851,
    IDC_KEYBOARD_COMBO = 10219,
    IDC_KEYBOARD_SAVE = 10060,
    IDC_KEYBOARD_DELETE = 10057,
    IDC_KEYBOARD_SAVE_AS = 10213,
    IDC_KEYBOARD_LIST = 10158,
    IDC_KEYBOARD_EDIT = 10070,
    IDD_KEY_SET = 30852,
    IDC_KEY_SET_PAGE = 10186,
    IDC_KEY_SET_KEY = 10036,
    IDC_KEY_SET_WIZARD = 10037,
    IDI_KEYBOARD_ROW = 10157,
};

// Registers the templates once; every page calls it.
void RegisterSettingsSheetResources();
