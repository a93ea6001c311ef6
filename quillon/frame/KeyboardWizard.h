// The keyboard wizard's side in the program: the market order it offers
// (Setting\KeyboardOrder.ini, one section per window style) and the key
// filter that opens it on the first key typed in a dialog or a control.
#pragma once

#include <kxplat/Messages.h>

#include <cstdint>

class CWnd;

// Builds the market order and hands it to the formula library; 0 when the
// library is not bound.
int LoadKeyboardOrder();
// The dialog's filter: the wizard opens at the window's screen rectangle.
// A keypad digit's WM_KEYDOWN is turned into the digit in message->wParam.
// Returns the wizard's answer, 0 when it does not open.
LRESULT OpenKeyboardWizard(CWnd* window, MSG* message);
// The same for a control: the wizard is owned by the control.
LRESULT OpenKeyboardWizardFor(CWnd* window, MSG* message);
// A dialog's stock field ("Compile Data" 23): the wizard opens at the
// dialog, which receives the chosen stock as "Compile Drag Data".
LRESULT OpenKeyboardWizardAt(CWnd* dialog, MSG* message);
