// The condition selection window of the formula library, as the tests find it.
#pragma once

#include <kxplat/Window.h>

namespace selectiontest {

// Its "update quotes" button tells the selection window from other windows.
constexpr UINT kUpdateQuotes = 1813;

// The active window when it is the selection window, else null.
inline CWnd* ActiveSelectionDialog()
{
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    return active && active->GetDlgItem(kUpdateQuotes) ? active : nullptr;
}

}  // namespace selectiontest
