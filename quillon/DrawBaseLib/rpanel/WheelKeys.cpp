/*
 * Replays wheel movement as key presses, so scrolling follows the object's own key handling.
 */
#include "WheelKeys.h"

#include <KxDrawObj.h>

#include <kxplat/Input.h>

#include <cstdlib>

namespace wheelkeys {
constexpr int kWheelStep = 120;
}

int WheelAsArrowKeys(CKxDrawObj& object, short delta, int x, int y)
{
    if (!object.Rect().PtInRect(POINT{x, y}))
        return 0;
    // Integer division drops the rest: -300 gives two Down keys, 100 gives none.
    for (int step = std::abs(int(delta)) / wheelkeys::kWheelStep; step > 0; --step)
        object.OnKeyDown(delta > 0 ? VK_UP : VK_DOWN, 1, 0, object.GetOwnerView());
    return 1;
}
