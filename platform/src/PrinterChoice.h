// The printer of a print command: the one the user chose in the print dialog
// (or the test hook's answer), null when cancelled. Direct printing
// (CPrintInfo::m_bDirect) asks nothing.
#pragma once

#include <QPrinter>

#include <memory>

#include "kxplat/Print.h"

namespace kx::printing {

std::unique_ptr<QPrinter> AskForPrinter(HWND owner, CPrintInfo* pInfo);

}  // namespace kx::printing
