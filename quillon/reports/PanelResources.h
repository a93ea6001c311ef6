// The templates, picture and menu of the right-panel windows' dialogs.
#pragma once

#include <kxplat/Types.h>

enum : UINT {
    IDD_HIS_BUYSELL_DATE = 10109,
    IDC_HIS_BUYSELL_PICKER = 10268,
    IDD_MASS_DATA = 10152,
    IDD_MASS_SETTING = 10104,
    IDC_MASS_BEGIN = 10266,
    IDC_MASS_END = 10267,
    IDC_MASS_APPLY = 10314,
    IDC_MASS_GRID = 10312,
    IDB_MASS_SETTING = 10105,
    IDR_MASS_MENU = 26007,
    IDD_BROKER_LIST = 10162,
    IDC_BROKER_SEAT = 10036,
    IDC_BROKER_NAME = 10318,
    IDC_BROKER_OTHER_NAME = 10319,
    IDC_BROKER_SEATS = 10317,
    IDC_BROKER_BUY_LIST = 10158,
    IDC_BROKER_SELL_LIST = 16134,
    IDC_BROKER_SELL_LABEL = 10186,
    IDC_BROKER_ENTER = 10070,
};

// Registers them once; every window of this group calls it.
void RegisterPanelResources();
