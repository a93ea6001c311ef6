// The context menus of a K-line pane, registered with the program's
// resources on first use.
#pragma once

#include <kxplat/Types.h>

// These ids go to LoadMenu; OnRButtonUp also passes some of them to the view as command ids.
enum KLinePaneMenu : UINT {
    kMenuRangeSelection = 26005,
    kMenuIndicator = 26006,
    kMenuMainChart = 26009,
    kMenuValueAxis = 26010,
    kMenuDrawingTool = 26015,
    kMenuOverlay = 26080,
    kMenuPeriods = 26033,
};

// The values from kCommandCandles to kCommandCompressed are also compared with the indicator's
// kind, so they cannot be renumbered alone.
enum KLinePaneCommand : UINT {
    kCommandZoomRange = 28714,
    kCommandCandles = 28724,
    kCommandCompressed = 28728,
    kCommandNormalAxis = 28732,
    kCommandPercentAxis = 28733,
    kCommandInverseRate = 28734,
    kCommandFlipAxis = 28736,
    kCommandAxisLeft = 28737,
    kCommandAxisRight = 28738,
    kCommandCopyRange = 28739,
    kCommandEqualRatioAxis = 28744,
    kCommandEqualPartAxis = 28745,
    kCommandLogAxis = 28746,
    kCommandGoldenAxis = 28747,
    kCommandAxisOption = 30136,
    kCommandForexPeriod = 30063,
    kCommandToolProperties = 30313,
};

// Call it before loading one of these menus; repeated calls add nothing.
void RegisterKLinePaneMenus();
