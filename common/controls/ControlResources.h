// The pictures the control library brings itself: the check-box image strip
// (16129), the data tip's lock and close pictures (28594, 28595, 140), the
// list control's and the settings list's images and the drag cursors.
#pragma once

#include "kxplat/Types.h"

enum : UINT {
    kCheckImageStripId = 16129,
    kTipLockedBitmapId = 28594,
    kTipUnlockedBitmapId = 28595,
    kTipCloseBitmapId = 140,
    kListCheckBitmapId = 28604,    // 16-pixel images: 0 unchecked, 1 checked; white is the mask
    kListImagesBitmapId = 28601,   // 16-pixel general list images; 0x808000 is the mask
    kSettingsCheckBitmapId = 311,  // 16-pixel images: 0 clear box, 1 checked box; 0x0000FF is the mask
    kDragInsideCursorId = 28547,
    kDragOutsideCursorId = 28548,
    kDividerCursorId = 28551,      // the pane divider's drag cursor
    kOutBarMaximizeBitmapId = 28618,  // 21 x 22 header buttons of the folder bar; (214,211,206) is transparent
    kOutBarRestoreBitmapId = 28619,
};

// Registers the library's resource table once (later calls do nothing).
void RegisterControlResources();
// Withdraws it: a shared library holding its own copy of this code calls it
// as it unloads, so no table of unloaded memory stays registered.
void UnregisterControlResources();
