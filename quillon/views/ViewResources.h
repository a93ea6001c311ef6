// The page views' own resources: the menus they pop up themselves.
#pragma once

#include <kxplat/Types.h>

// The context menu of the menu page (its first popup).
inline constexpr UINT kMenuPageContextMenu = 26037;

// Registers the table once; safe to call before every look-up.
void RegisterViewResources();
