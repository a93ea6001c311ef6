// The formula library's resource table (dialog templates 139, 141, 143, 223,
// 239, 307, 314, 338, 339, 7002 and 7073, menus 130, 133, 7014 and 7125, bitmaps 133, 134, 264, 311 and 28601,
// cursor 28548).
#pragma once

#include <kxplat/Resources.h>

const KxResourceTable& FormixResourceTable();
// Registers the table once; the library does it when it loads.
void RegisterFormixResources();
