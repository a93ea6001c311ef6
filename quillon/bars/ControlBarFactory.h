// The frames' bar maps: the bar of a kind made on demand, looked up and
// torn down. These are the maps' only writers.
#pragma once

#include "BarServices.h"

class CFrameWnd;
class CWnd;

enum BarKind : uint16_t {
    kBarKindRight = 0x1000,
    kBarKindInformation = 0x1001,
    kBarKindMain = 0x1002,
    kBarKindStatus = 0x1003,
    kBarKindSecondStatus = 0x1004,
    kBarKindInfoTree = 0x1005,
    kBarKindPage = 0x1006,
    kBarKindTrading = 0x1007,
};

// The bar of the kind, made when the map has none or one without a window;
// null for another kind or when it cannot be made. parameter: the page view
// the right bar links with.
CControlBar* CreateDialogToolBar(ControlBarMap* bars, CFrameWnd* frame, CWnd* parameter, uint16_t kind);
CControlBar* FindControlBarByID(const ControlBarMap* bars, uint16_t kind);
// With destroy the bar leaves its frame, releases what it hosts and goes;
// the key goes in any case.
void RemoveControlBarFromMap(ControlBarMap* bars, uint16_t kind, bool destroy);
void DestroyControlBars(ControlBarMap* bars, bool destroy);
// What the kit bars of the information tree and the trading container are
// made with, for the frame's client size.
DockingBarDef DockingBarSpecOf(uint16_t kind, CFrameWnd* frame);
