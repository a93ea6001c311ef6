// The templates, menu and pictures of the formula alarm windows.
#pragma once

#include <kxplat/Resources.h>

const KxResourceTable& AlarmResourceTable();
// Registers the table once.
void RegisterAlarmResources();
