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

// Puts OpenSelectionDialog in front of the library's open requests; other
// types go on to what was installed before. Registers the templates.
void InstallSelectionDialogs();
