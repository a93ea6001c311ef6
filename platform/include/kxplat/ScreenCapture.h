// Pictures of windows as the screen shows them.
#pragma once

#include "kxplat/GdiObjects.h"

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

// A new bitmap (the caller deletes it) of the window with its visible child
// windows, frame included, after the window has painted what was invalid.
// It works for hidden windows too (they paint for the picture) and under the
// offscreen platform; null for a window without a widget.
HBITMAP KxCaptureWindow(HWND hwnd);
// A new bitmap of the whole primary screen as it shows once the windows have
// painted what a closed pop-up uncovered (blank under the offscreen
// platform); null without a screen.
HBITMAP KxCaptureScreen();

#pragma GCC visibility pop
