// The templates, menus and pictures of the formula alarm and block analysis windows.
#pragma once

#include <kxplat/Resources.h>

const KxResourceTable& AlarmBlockResourceTable();
// Registers the table once.
void RegisterAlarmBlockResources();
