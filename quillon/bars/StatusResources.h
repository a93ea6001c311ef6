// The status window's pictures: the trend glyphs of the breadth bars and its
// icons, and the client title string.
#pragma once

#include <kxplat/Types.h>

enum : UINT {
    IDB_STATUS_TREND_GLYPHS = 10043,  // six 6 x 6 glyphs side by side
    IDB_STATUS_ICONS = 10049,          // 16 x 16 each, by StatusIcon
};

// Pictures of IDB_STATUS_ICONS.
enum StatusIcon : int { kIconConnected, kIconDisconnected, kIconAlarm, kIconAlarmLit, kIconPrompts, kStatusIconCount };
constexpr int kStatusIconSize = 16;
constexpr COLORREF kStatusIconMask = RGB(255, 0, 255);

void RegisterStatusResources();
