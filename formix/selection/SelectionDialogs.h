// The stock-selection dialogs the library's open requests (QuorOpenExpress)
// reach: the condition picker (0x700, 0x800), the condition selection
// (0x900) and its ranking mode (0xA00), the indicator selection (0x920) and
// the batch selection (0x930).
#pragma once

#include <kxplat/Types.h>

struct ExpressRequest;

// Runs the dialog of the request modally; false (nothing run) for a type
// that is not the selection's.
bool OpenSelectionDialog(ExpressRequest& request, LRESULT& result);

// Registers the selection's openers among the library's feature dialogs
// and the templates.
void InstallSelectionDialogs();
