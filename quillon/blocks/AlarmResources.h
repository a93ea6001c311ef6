// The price alarm's dialog templates and the pictures of its lists.
#pragma once

#include <kxplat/Types.h>

enum : UINT {
    IDD_ALARM_LIST = 10064,
    IDD_ALARM_PARAM = 10066,
    IDD_ALARM_CONDITIONS = 10072,
    IDD_ALARM_STOCKS = 10073,
    IDB_ALARM_IMAGES = 7107,

    IDC_ALARM_LIST = 10158,
    IDC_ALARM_CLEAR = 7,
    IDC_ALARM_SETTINGS = 10167,
    IDC_ALARM_NOTE = 10186,

    IDC_ALARM_POPUP = 10177,
    IDC_ALARM_ADD = 4,
    IDC_ALARM_DELETE = 5,
    IDC_ALARM_EDIT = 6,
    IDC_ALARM_CLEAR_STOCKS = 7,
    IDC_ALARM_DEFAULTS = 8,

    IDC_ALARM_PARAM_STOCK = 10168,
    IDC_ALARM_PARAM_UPPER = 10169,
    IDC_ALARM_PARAM_LOWER = 10170,
};

// Images of IDB_ALARM_IMAGES, 16 pixels wide, white the mask.
enum AlarmImage : int { kAlarmImageRow = 0, kAlarmImageStock = 1, kAlarmImageSeen = 2, kAlarmImageNew = 3, kAlarmImageCount };
constexpr int kAlarmImageSize = 16;

// One row of the condition page: its checkbox, kind bit, edit and unit.
struct AlarmConditionRow {
    UINT check;
    const char* label;
    int32_t kind;
    UINT edit;  // 0: a switch without threshold
    const char* unit;
};
extern const AlarmConditionRow kAlarmConditionRows[11];

void RegisterAlarmResources();
