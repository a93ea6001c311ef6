// The pictures the control library brings itself: the check-box image strip
// (16129) and the data tip's lock and close pictures (28594, 28595, 140).
#pragma once

#include "kxplat/Types.h"

enum : UINT {
    kCheckImageStripId = 16129,
    kTipLockedBitmapId = 28594,
    kTipUnlockedBitmapId = 28595,
    kTipCloseBitmapId = 140,
};

// Registers the library's resource table once (later calls do nothing).
void RegisterControlResources();
