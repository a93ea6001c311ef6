// The system test's feature dialogs, opened by the formula library for its
// open requests with the formula manager as caller.
#pragma once

#include <kxplat/Types.h>

class CWnd;
struct ExpressRequest;

// The system-test sheet (0x950); a failure goes to the run log.
LRESULT OpenSystemTestSheet(CWnd* caller, ExpressRequest& request);
// The trading-system optimiser (0x960) over the manager's trading systems.
LRESULT OpenTradingOptimizer(CWnd* caller, ExpressRequest& request);
