// The page frames' and the main frame's own docking bars, kept in a map by
// bar kind. The bars own their objects: destroying the window deletes them.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <map>

class CControlBar;
class CFrameWnd;
class CWnd;

using ControlBarMap = std::map<uint16_t, CControlBar*>;

// The bar of the kind from the map, made (docked on the frame) when it is
// missing or its window has gone; null when it cannot be made.
CControlBar* CreateDialogToolBar(ControlBarMap& bars, CFrameWnd* frame, CWnd* view, uint16_t kind);
CControlBar* FindControlBarByID(const ControlBarMap& bars, uint16_t kind);
// With destroy, each bar leaves its frame and its window goes; the map is emptied.
void DestroyControlBars(ControlBarMap& bars, bool destroy);
