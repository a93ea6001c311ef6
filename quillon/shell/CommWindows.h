// The communication library's own windows that the 系统 menu opens beside
// 通讯设置: the server test and the data-interface window. (Its traffic
// monitor is the frame's command 30143.)
#pragma once

#include <kxplat/Types.h>

// The library's server test on the quote servers of Communication.ini; it
// returns when its window closes. 0 without a connection.
int RunServerTest();

// The library's data-interface window, made on first use. False when the
// library or its export is missing.
bool OpenDataInterfaceWindow();
