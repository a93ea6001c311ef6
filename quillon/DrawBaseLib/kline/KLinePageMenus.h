// The program resources of the K-line page: its context menus and the two
// cursors of its time axis and cross-cursor handles.
#pragma once

#include <kxplat/Types.h>

struct KxResourceTable;

enum KLinePageMenuId : UINT {
    // The two families: the view adds the stock's market offset 1, 2, 3 or 5.
    kMenuKLineFamily = 24400,
    kMenuKLineLinkedFamily = 24410,
    kMenuKLinePeriods = 26033,
    kMenuKLineSimple = 26034,
    kMenuKLineLinked = 31900,
};
enum KLinePageCursorId : UINT {
    kCursorKLineHandle = 28550,
    kCursorKLineZoom = 28563,
};

const KxResourceTable& GetKLinePageResources();
// Registers the table once.
void RegisterKLinePageResources();
