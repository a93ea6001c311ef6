// The selection dialogs' templates.
#pragma once

#include <kxplat/Resources.h>

const KxResourceTable& SelectionResourceTable();
// Registers the table once.
void RegisterSelectionResources();
