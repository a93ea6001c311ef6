// The stock-selection dialogs the library's open requests (QuorOpenExpress)
// reach: the condition picker (0x700, 0x800), the condition selection
// (0x900) and its ranking mode (0xA00), the indicator selection (0x920) and
// the batch selection (0x930).
#pragma once

#include <kxplat/Types.h>

class CWnd;
struct ExpressRequest;

// Runs the dialog of the request modally; false (nothing run) for a type
// that is not the selection's.
bool OpenSelectionDialog(ExpressRequest& request, LRESULT& result);

// The openers of the library's feature dialogs (the caller is the formula
// manager): the selection dialogs above, and the alarm and block-analysis
// windows of AlarmBlockRequests.h.
LRESULT OpenSelectionRequest(CWnd* caller, ExpressRequest& request);
LRESULT OpenAlarmBlockRequest(CWnd* caller, ExpressRequest& request);
