// The page views' own resources: the menus they pop up themselves.
#pragma once

#include <kxplat/Types.h>

// The context menu of the menu page (its first popup).
inline constexpr UINT kMenuPageContextMenu = 26037;

// The bottom indicators of the minute-trend pages when none are set.
inline constexpr UINT kMenuTrendIndicators = 31907;

// Registers the table once; safe to call before every look-up.
void RegisterViewResources();
