// The registered message "Open DataTip": one number per process. A dialog
// answers it with its help key (lParam: std::string*); with wParam equal to
// the message number it runs the dialog's own modal loop (lParam: its flags).
// Sent to the data tip window it shows a text (lParam: DataTipRequest*).
#pragma once

#include <string>

#include "kxplat/Types.h"

UINT OpenDataTipMessage();

// What "Open DataTip" hands the tip window: title and text.
struct DataTipRequest {
    DWORD reserved = 0;
    std::string title;
    std::string text;
};
