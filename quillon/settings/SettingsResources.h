// The resources of the display settings: the profile names of the string
// table and the chart cursors.
#pragma once

#include <kxplat/Types.h>

struct KxResourceTable;

enum SettingsCursorId : UINT {
    kIdcCursorMove = 28542,
    kIdcCursorSizeWE = 28543,
    kIdcCursorSizeNS = 28544,
    kIdcCursorCross = 28545,
    kIdcCursorDrag = 28546,
    kIdcCursorSplitVertical = 28549,    // dragging a vertical splitter bar of a chart
    kIdcCursorSplitHorizontal = 28551,  // dragging a horizontal one
    kIdcCursorExtra = 28562,  // asked for by the schema; the program has none
};

const KxResourceTable& GetSettingsResources();
// Registers the table once; the program calls it before the settings schema.
void RegisterSettingsResources();
