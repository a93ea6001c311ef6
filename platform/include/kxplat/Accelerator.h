// Accelerator tables: keys that stand for commands. A frame translates the
// key messages on their way to its windows through its table, so a matching
// key becomes WM_COMMAND (high word 1) to the frame instead of a key message.
#pragma once

#include "kxplat/Messages.h"
#include "kxplat/Resources.h"

using HACCEL = KxHandle<struct HAccelTag>;
static_assert(sizeof(HACCEL) == 4);

#pragma GCC visibility push(default)

// The table of the accelerator resource, shared for the run (null when none).
HACCEL LoadAccelerators(UINT id);
// A table of the caller's, freed by DestroyAcceleratorTable.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to count entries (all when entries is null: returns the count).
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
// A key message (WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR) that matches
// an entry sends WM_COMMAND with the entry's command to hwnd; TRUE then.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

#pragma GCC visibility pop
