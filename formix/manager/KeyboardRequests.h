// The host's keyboard-wizard requests through QuorOpenExpress: the stock
// slices and page hot keys the list searches (0x500) and showing the popup
// where the user typed (0x600).
#pragma once

#include <FormixExports.h>

class CDlgFormulaMan;
class CWndKeyboard;

// The manager's wizard, made over the host window on first use.
CWndKeyboard& KeyboardWizardOf(CDlgFormulaMan& manager);
LRESULT HandleKeyboardListRequest(CDlgFormulaMan& manager, int command, ExpressRequest& request);
LRESULT HandleKeyboardPlacement(CDlgFormulaMan& manager, ExpressRequest& request);
