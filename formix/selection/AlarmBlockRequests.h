// The feature requests of the formula library's open export that the alarm
// and block-analysis windows serve: the alarm manager (type & 0xF00 = 0xE00),
// adding a stock to an alarm (type & 0xF000 = 0x1000), block analysis (0xB00)
// and linked analysis (0xC00).
#pragma once

#include <kxplat/Types.h>

class CWnd;

// The opened window as the request's answer; `handled` is false for any other type.
LRESULT OpenAlarmBlockFeature(int32_t requestType, CWnd* managerWindow, bool& handled);

// Destroys the alarm manager and the block-analysis window, kept process-wide,
// before the library that holds their code goes.
void ReleaseAlarmBlockWindows();
